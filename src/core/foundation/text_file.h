#pragma once
// Whole-file reading and writing of the program's text files (Operator.txt, ColourDefs.txt,
// systemproperties.ini, listings). Lines are written with CR LF and read with CR LF or LF.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

inline constexpr std::string_view kLineEnd = "\r\n";

// Reads the file as lines without their line ends (a trailing CR before LF is dropped; a last
// line without a line end counts). Returns nullopt when the file cannot be opened or read.
std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file);

// Reads the whole file as bytes; nullopt when it cannot be opened or read, or is not a regular
// file (a FIFO, device or folder is never read).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Writes content to a temporary file beside `file`, flushes it and renames it over `file`, so that
// a crash or a full disk never leaves a half-written file where a good one stood. On failure the
// old file is untouched, the temporary file is removed, and false is returned with the reason in
// *error when error is not null.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content,
                         std::string* error = nullptr);
// The same for content given in pieces, written one after the other (no joined copy is made).
bool WriteFileAtomically(const std::filesystem::path& file,
                         std::initializer_list<std::string_view> pieces,
                         std::string* error = nullptr);

// A folder whose files only the program itself writes (the data folder, the backups), and what
// to call it in a message.
struct GuardedFolder {
  std::filesystem::path path;
  std::string_view what;
};

// Why file may not be named as an output by the operator: it lies inside one of the guarded
// folders (both compared with links and ".." resolved, so no spelling of a path slips by), or it
// exists and is not a regular file (a folder, a FIFO, a device). Empty when it may be written; a
// path that does not exist yet may.
std::string OutputFileRefusal(const std::filesystem::path& file,
                              std::initializer_list<GuardedFolder> guarded);

// Joins lines, each followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace dk
