#pragma once
// The text side of spreadsheet CSV files: RFC 4180 values (comma separated, double quotes around a
// value that holds a comma, a quote or a line end, a quote inside doubled), UTF-8 with a
// byte-order mark on the way out, and UTF-8 (with or without the mark) or Latin-1 on the way in.
// Records hold Latin-1; a character Latin-1 cannot hold is folded to its letter without accent.

#include <string>
#include <string_view>
#include <vector>

namespace dk {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The Latin-1 text as UTF-8.
std::string Utf8OfLatin1(std::string_view latin1);
// One value as a sheet writes it: quoted (quotes doubled) only when it holds a comma, a double
// quote, a CR or an LF, or begins or ends with a space; otherwise as it stands.
std::string SheetValue(std::string_view text);

// True when content is valid UTF-8 (an empty or plain ASCII content is).
bool IsUtf8(std::string_view content);
// The offset of the first byte that does not belong to a UTF-8 character; npos when there is none.
size_t FirstNonUtf8(std::string_view content);
// The UTF-8 content as Latin-1: code points up to U+00FF as themselves, letters beyond with
// accents as the letter without ("Ł" as "L", "ő" as "o"), typographic quotes and dashes as their
// plain forms, anything else as "?". replaced counts the characters that were not kept.
std::string Latin1OfUtf8(std::string_view utf8, int& replaced);
// What the import tells of them: "3 characters that Latin-1 cannot hold replaced by ...".
std::string ReplacedNote(int replaced);

// A ".csv" file is a spreadsheet file, not a CSV listing, when its first line that is not blank
// (after a UTF-8 byte-order mark) does not start with "#" (every CSV listing opens with "#"
// comment lines; a sheet starts with its header row).
bool IsSheetContent(std::string_view content);

// One record of a sheet: its values, whether each began with a double quote (its spaces are
// then the value's own), and the 1-based line it starts on.
struct SheetRow {
  std::vector<std::string> values;
  std::vector<bool> quoted;
  int line = 0;
};
// The records of content (the mark already removed), the header first. A quoted value may hold
// line ends; records end at LF or CR LF. A blank line is a row of one empty value, except the
// blank lines that end the content, which are no rows. False with problemLine set when a quoted
// value never closes.
bool SplitSheet(std::string_view content, std::vector<SheetRow>& rows, int& problemLine);

}  // namespace dk
