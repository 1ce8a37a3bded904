#pragma once
// The value conversions shared by the import readers of every format, and the readers' common
// result. A reader hands each record it read to a commit function; a conversion it cannot make
// stops it with an ImportReadResult that names the line and the offending text.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

// Receives one record read from a file (oldId set; its own identifier oldId in unique mode, 0
// otherwise). Returns false to stop the reader: the rest of the file is read no further.
template <class Rec>
using ImportCommit = std::function<bool(Rec&)>;

struct ImportReadResult {
  bool ok = true;
  int line = 0;         // 1-based line of the file holding the offending text; 0: the whole file
  std::string text;     // the offending text as read (cut to 60 characters); may be empty
  std::string message;  // what was expected, e.g. "not a whole number", or what is wrong
  bool hasText = true;  // false for a failure of the file's structure: message says it all
  std::string column;   // a sheet's column (as its header names it) holding the text; may be empty
  std::string field;    // else the record's field that the entry screens would refuse; may be empty
  // What the operator is told about a file that was read: columns left out, characters replaced.
  std::vector<std::string> notes;

  static ImportReadResult Failure(int line, std::string_view text, std::string_view message);
  // A failure of the file's structure rather than of one value: no offending text.
  static ImportReadResult Problem(int line, std::string_view message);
  // The failure as the operator reads it after the file and line: "\"4q\" is not a whole
  // number" (after "column freq: " or "field frequency: " when one is named), or the message
  // alone when there is no offending text.
  std::string Describe() const;
};

// The lines of a file's content: split at LF, a CR before it dropped; a last line without a line
// end counts; an empty content has no lines.
std::vector<std::string_view> ImportLines(std::string_view content);
// Spaces (and tabs) removed from both ends.
std::string_view ImportTrim(std::string_view text);

// An integer: decimal digits with an optional sign and optional leading spaces. Empty text,
// anything else, or a value outside int32 fails.
bool ImportInteger(std::string_view text, int32_t& out);
// A real in the "." decimal form ("1010", "99.5", "-3", "1e3"); surrounding spaces allowed.
bool ImportReal(std::string_view text, double& out);
// A unit code: an integer from 0 to 255, or the unit's name as the listings write it ("(None)",
// "Hz", "kHz", "MHz", "GHz", "THz" for frequencies; "(None)", "mW", "W", "kW", "MW", "GW" for
// powers), in any letter case ("khz"); "mW" and "MW" are told apart by case, other cases of "mw"
// read as milliwatts.
bool ImportFrequencyUnit(std::string_view text, uint8_t& out);
bool ImportPowerUnit(std::string_view text, uint8_t& out);
// An equipment type code: an integer from 0 to 255.
bool ImportEquipType(std::string_view text, uint8_t& out);
// A flag: true exactly when the text equals the word ("Yes", or "true").
bool ImportFlag(std::string_view text, std::string_view word);
// A listing's text value back as stored: "&apo;" and "&quo;" turned back into apostrophes and
// double quotes.
std::string ImportText(std::string_view text);
// A date-time text: "nodate" (what the listings write for an empty date) reads as empty;
// anything else as ImportText.
std::string ImportDate(std::string_view text);
// An XML listing's text: the five standard entities ("&amp;", "&lt;", "&gt;", "&apos;",
// "&quot;") and the older listings' "&apo;" and "&quo;" back into their characters; any other
// "&" stays as it is (older listings wrote it raw).
std::string ImportXmlText(std::string_view text);
// "nodate" as an empty text, anything else as ImportXmlText.
std::string ImportXmlDate(std::string_view text);

// Messages of the conversions, for ImportReadResult::message.
inline constexpr std::string_view kNotInteger = "not a whole number";
inline constexpr std::string_view kNotReal = "not a number";
inline constexpr std::string_view kNotUnit = "not a unit";
inline constexpr std::string_view kNotEquipType = "not an equipment type";
inline constexpr std::string_view kMissingIdentifier = "no record identifier";

}  // namespace dk
