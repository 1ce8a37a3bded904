#pragma once
// Reading a listing file for an import: only a regular file is opened (a FIFO would block the
// open, a device like /dev/zero never ends), its size is checked before it is read, and the read
// itself stops past the limit, so that no input can hang the program or exhaust its memory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace dk {

// No listing the Data Center writes comes near this: a full log is about 20 MB.
inline constexpr uintmax_t kImportFileLimit = uintmax_t{256} * 1024 * 1024;

// The message when the file does not exist (the Import Center's own words).
inline constexpr const char* kImportFileMissing = "The file cannot be located.";

struct ImportFileContent {
  std::optional<std::string> content;  // the whole file; empty when it was not read
  std::string problem;                 // why it was not read, without the file's name
};

// The whole file when it is a regular file of at most limit bytes; otherwise no content and a
// problem: kImportFileMissing, not a regular file, larger than the limit, or unreadable.
ImportFileContent ReadImportFile(const std::filesystem::path& file,
                                 uintmax_t limit = kImportFileLimit);

}  // namespace dk
