#pragma once
// The one question every screen asks before a file the operator chose replaces one that exists,
// so that the Data Center and the Stats Center ask alike.

#include <filesystem>

#include "foundation/host.h"

namespace dk {

inline constexpr const char* kExistsCaption = "File exists";
inline constexpr const char* kExistsQuestion =
    "The filename you have selected already exists. Overwrite the file?";

// True when file does not exist, or when the operator answers "Yes" to the question ("No" is the
// default, so that a stray Return keeps the old file).
bool MayReplaceFile(Host& host, const std::filesystem::path& file);

}  // namespace dk
