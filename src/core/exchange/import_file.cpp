/*
 * Loads a file into memory in one go, or gives the reason why not. The checks run from cheapest to
 * costliest: kind of file, reported size, opening, then a read in blocks that counts for itself.
 * Each refusal returns a result with a problem and no content.
 */
#include "exchange/import_file.h"

#include <fstream>
#include <system_error>

namespace dk {
namespace {

// "256 MB" for whole megabytes, a byte count otherwise.
std::string LimitText(uintmax_t limit) {
  constexpr uintmax_t kMegabyte = 1024 * 1024;
  // 268435456 gives "256 MB"; 1572864 is one and a half megabytes and gives "1572864 bytes".
  if (limit >= kMegabyte && limit % kMegabyte == 0)
    return std::to_string(limit / kMegabyte) + " MB";
  return std::to_string(limit) + " bytes";
}

ImportFileContent Refused(std::string problem) {
  ImportFileContent result;
  result.problem = std::move(problem);
  return result;
}

std::string TooLarge(uintmax_t limit) {
  return "the file is larger than " + LimitText(limit) +
         ", more than any listing holds; nothing was read";
}

}  // namespace

ImportFileContent ReadImportFile(const std::filesystem::path& file, uintmax_t limit) {
  std::error_code error;
  // Links are followed, so a link to a regular file is accepted. An error from this call is
  // reported as a missing file.
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (error || !std::filesystem::exists(status)) return Refused(kImportFileMissing);
  if (!std::filesystem::is_regular_file(status))
    return Refused(
        "not a regular file (a FIFO, a device or a folder); only a listing file can "
        "be imported");
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return Refused("the file cannot be read");
  if (size > limit) return Refused(TooLarge(limit));
  std::ifstream in(file, std::ios::binary);
  if (!in) return Refused("the file cannot be opened for reading");
  // The size may change between the look and the read: never read more than the limit allows.
  std::string content;
  // The size has passed the limit check by now, so the reservation is bounded too.
  content.reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last block is usually short and sets the stream's fail state, but its bytes still count
    // and must be appended before the loop tests the stream.
    const auto got = static_cast<size_t>(in.gcount());
    if (content.size() + got > limit) return Refused(TooLarge(limit));
    content.append(buffer, got);
  }
  // Reaching the end also sets the fail bit, so only the bad bit marks a real read error.
  if (in.bad()) return Refused("the file cannot be read");
  ImportFileContent result;
  // An empty file yields an empty string, which is still content, unlike a refusal.
  result.content = std::move(content);
  return result;
}

}  // namespace dk
