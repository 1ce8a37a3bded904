/*
 * Converts an OperatorRec to the lines of a text file and back, driven by one table, kLayout,
 * whose order is the line order. Each row points to a record member, and the pointer's type
 * selects how that line is written and read. Loading parses into a fresh record that replaces the
 * caller's at the end; saving renders the whole text before the file is touched. A bad count line
 * or a missing line clears only its own field, with a warning in the log.
 */
#include "settings/operator_settings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>
#include <variant>

#include "foundation/text_file.h"
#include "foundation/text_utils.h"

namespace dk {
namespace {

using TextField = std::string OperatorRec::*;
using CountField = uint16_t OperatorRec::*;
using SwitchField = bool OperatorRec::*;

// One line of Operator.txt: the field it holds and, for texts, the field's capacity.
struct LineLayout {
  // Used only in the warning about a bad number; it is never written to the file, which has values
  // alone.
  std::string_view fieldName;
  // The three pointer types differ, so the member named in a row picks the alternative, and no
  // separate kind marker is needed.
  std::variant<TextField, CountField, SwitchField> field;
  // Stays 0 for counts and switches, where it is not read.
  std::size_t capacity = 0;
};

using R = OperatorRec;
// The index is the line number less one, so moving a row makes existing files load into the wrong
// fields. A surplus row does not compile, but a lacking one does and leaves a null member pointer
// at the end; change kOperatorLineCount together with the rows.
const std::array<LineLayout, kOperatorLineCount> kLayout = {{
    {"firstName", &R::firstName, R::kFirstNameCapacity},
    {"lastName", &R::lastName, R::kLastNameCapacity},
    {"spareText", &R::spareText, R::kSpareTextCapacity},
    {"address1", &R::address1, R::kAddressCapacity},
    {"address2", &R::address2, R::kAddressCapacity},
    {"city", &R::city, R::kCityCapacity},
    {"provState", &R::provState, R::kProvStateCapacity},
    {"postalZip", &R::postalZip, R::kPostalZipCapacity},
    {"country", &R::country, R::kCountryCapacity},
    {"defaultLocId", &R::defaultLocId},
    {"defaultEquipSetId", &R::defaultEquipSetId},
    {"autoPostRR", &R::autoPostRR},
    {"spareFlag", &R::spareFlag},
    {"stationCount", &R::stationCount},
    {"receptionReportCount", &R::receptionReportCount},
    {"locationCount", &R::locationCount},
    {"equipSetCount", &R::equipSetCount},
    {"equipmentCount", &R::equipmentCount},
    {"networkCount", &R::networkCount},
    // The log entry count stands after the other counts, although it is the record's first count.
    {"logEntryCount", &R::logEntryCount},
    {"firstLogDate", &R::firstLogDate, R::kStampCapacity},
    {"latestLogDate", &R::latestLogDate, R::kStampCapacity},
    {"firstRRDate", &R::firstRRDate, R::kStampCapacity},
    {"latestRRDate", &R::latestRRDate, R::kStampCapacity},
}};

constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A count line: blanks, one or more decimal digits, blanks; the value 0 to 65535.
std::optional<uint16_t> ParseCount(std::string_view text) {
  // " 42 " gives 42 and "007" gives 7, while "", "-1" and "4 2" give nullopt.
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const std::size_t digitsStart = i;
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    // Tested after each digit, so value is at most 65535 before the next multiplication and cannot
    // overflow uint32_t, however long the line is.
    if (value > 0xFFFF) return std::nullopt;
  }
  if (i == digitsStart) return std::nullopt;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i != text.size()) return std::nullopt;
  return static_cast<uint16_t>(value);
}

// Each break character becomes one space, so CR LF turns into two and the length stays the same.
// The capacity cut made before this call therefore still holds.
std::string OneLine(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\n', ' ');
  std::replace(out.begin(), out.end(), '\r', ' ');
  return out;
}

std::string LineText(const OperatorRec& rec, const LineLayout& line) {
  if (const auto* text = std::get_if<TextField>(&line.field)) {
    return OneLine(Left(rec.*(*text), static_cast<int>(line.capacity)));
  }
  if (const auto* count = std::get_if<CountField>(&line.field)) {
    return std::to_string(rec.*(*count));
  }
  return std::string(rec.*std::get<SwitchField>(line.field) ? kTrue : kFalse);
}

// Stores one line into rec; false when a count line is not a number from 0 to 65535.
bool ReadLine(std::string_view text, const LineLayout& line, OperatorRec& rec) {
  if (const auto* field = std::get_if<TextField>(&line.field)) {
    rec.*(*field) = Left(text, static_cast<int>(line.capacity));
    return true;
  }
  if (const auto* field = std::get_if<SwitchField>(&line.field)) {
    // The comparison is exact: "true" or "True " switches the field off, and no warning is given.
    rec.*(*field) = text == kTrue;
    return true;
  }
  const auto value = ParseCount(text);
  // The field is set even for a bad line; the return value lets the caller log the line and count
  // it.
  rec.*std::get<CountField>(line.field) = value.value_or(0);
  return value.has_value();
}

std::string LinePrefix(std::size_t lineNumber) {
  return std::string(kOperatorFileName) + " line " + std::to_string(lineNumber) + ": ";
}

void WarnAboutLineCount(const std::vector<std::string>& lines, ActivityLog& log) {
  const std::size_t count = lines.size();
  if (count < kOperatorLineCount) {
    log.Warning(LinePrefix(count + 1) + "missing (the file has " + std::to_string(count) + " of " +
                std::to_string(kOperatorLineCount) + " lines); the fields of lines " +
                std::to_string(count + 1) + " to " + std::to_string(kOperatorLineCount) +
                " are cleared");
    return;
  }
  const auto extra = std::find_if(lines.begin() + kOperatorLineCount, lines.end(),
                                  [](const std::string& line) { return !line.empty(); });
  if (extra != lines.end()) {
    log.Warning(LinePrefix(static_cast<std::size_t>(extra - lines.begin()) + 1) + "\"" + *extra +
                "\" is beyond the " + std::to_string(kOperatorLineCount) +
                " lines of the file; it is ignored and dropped at the next save");
  }
}

}  // namespace

void ClearOperatorRec(OperatorRec& rec) { rec = OperatorRec{}; }

void CutOperatorTexts(OperatorRec& rec) {
  for (const auto& line : kLayout) {
    if (const auto* field = std::get_if<TextField>(&line.field)) {
      // The size test matters because resize would also lengthen a shorter text, filling it with
      // null characters.
      if ((rec.*(*field)).size() > line.capacity) (rec.*(*field)).resize(line.capacity);
    }
  }
}

std::string RenderOperatorSettings(const OperatorRec& rec) {
  std::string out;
  for (const auto& line : kLayout) {
    out += LineText(rec, line);
    out += kLineEnd;
  }
  return out;
}

int ParseOperatorSettings(const std::vector<std::string>& lines, OperatorRec& rec,
                          ActivityLog& log) {
  // Fields without a line keep the defaults of this new record, so nothing from the caller's
  // earlier record survives.
  OperatorRec parsed;
  int cleared = 0;
  // Bounds the loop by both arrays: a short file must not be read past its end, nor a long one run
  // past kLayout.
  const std::size_t available = std::min<std::size_t>(lines.size(), kOperatorLineCount);
  for (std::size_t i = 0; i < available; ++i) {
    if (!ReadLine(lines[i], kLayout[i], parsed)) {
      log.Warning(LinePrefix(i + 1) + "\"" + lines[i] + "\" is not a number from 0 to 65535; " +
                  std::string(kLayout[i].fieldName) + " is set to 0");
      ++cleared;
    }
  }
  // A file of 20 lines with one bad count returns 1 + 4 = 5.
  cleared += static_cast<int>(kOperatorLineCount - available);
  WarnAboutLineCount(lines, log);
  rec = std::move(parsed);
  return cleared;
}

int LoadOperatorSettings(const std::filesystem::path& dataDir, OperatorRec& rec, ActivityLog& log) {
  const std::filesystem::path file = dataDir / kOperatorFileName;
  std::error_code ec;
  const bool exists = std::filesystem::exists(file, ec);
  // A missing file is not an error for exists, so ec stays clear. If ec is set, it is unknown
  // whether the file is there, and the case is handled as unreadable without trying to read it.
  if (!exists && !ec) return kOperatorFileMissing;
  const auto lines = ec ? std::nullopt : ReadTextLines(file);
  if (!lines) {
    log.Warning("Cannot read " + file.string() +
                "; the operator settings are cleared for this run and the file is left as it is");
    ClearOperatorRec(rec);
    return kOperatorFileUnreadable;
  }
  // The number of cleared fields is dropped here: a partly damaged file still counts as loaded,
  // and only the log tells.
  ParseOperatorSettings(*lines, rec, log);
  return kOperatorOk;
}

int SaveOperatorSettings(const std::filesystem::path& dataDir, const OperatorRec& rec,
                         ActivityLog& log) {
  const std::filesystem::path file = dataDir / kOperatorFileName;
  std::string error;
  if (!WriteFileAtomically(file, RenderOperatorSettings(rec), &error)) {
    log.Warning("Cannot write " + file.string() + " (" + error +
                "); the operator settings stay in memory and the file is not changed");
    // Has the same value as kOperatorFileMissing, so a result can only be understood together with
    // the function that returned it.
    return kOperatorSaveFailed;
  }
  return kOperatorOk;
}

}  // namespace dk
