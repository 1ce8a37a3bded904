/*
 * Decides whether a chosen path may be written: an absent file passes unasked, otherwise the index
 * of the button decides.
 */
#include "foundation/overwrite_question.h"

#include <system_error>

namespace dk {

bool MayReplaceFile(Host& host, const std::filesystem::path& file) {
  constexpr int kYes = 0, kNo = 1;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  return host.AskChoice(kExistsCaption, kExistsQuestion, {"Yes", "No"}, kNo) == kYes;
}

}  // namespace dk
