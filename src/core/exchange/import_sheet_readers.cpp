// The spreadsheet reader: one for every kind, driven by the kind's column table. A header row
// names the columns; each name is matched to a field by the column names the sheets write (in any
// letter case), then by a small set of names that public station lists use (kSynonyms).

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "exchange/import_readers.h"
#include "exchange/import_record_check.h"
#include "exchange/import_sheet_values.h"
#include "exchange/sheet_columns.h"
#include "exchange/sheet_text.h"
#include "foundation/value_forms.h"

namespace dk {
namespace {

constexpr uint8_t kKhz = 2, kMhz = 3;

// Header names of outside lists and the fields they stand for, the first field the kind has
// winning; unit is the frequency unit a column implies (0: none).
struct Synonym {
  std::string_view header;
  std::string_view fields[2];
  uint8_t unit = 0;
};
constexpr Synonym kSynonyms[] = {
    {"call", {"callSign"}},
    {"callsign", {"callSign"}},
    {"call sign", {"callSign"}},
    {"call_sign", {"callSign"}},
    {"freq", {"frequency", "freq"}},
    {"frequency", {"frequency", "freq"}},
    {"frequency_khz", {"frequency", "freq"}, kKhz},
    {"freq_khz", {"frequency", "freq"}, kKhz},
    {"khz", {"frequency", "freq"}, kKhz},
    {"frequency_mhz", {"frequency", "freq"}, kMhz},
    {"freq_mhz", {"frequency", "freq"}, kMhz},
    {"mhz", {"frequency", "freq"}, kMhz},
    {"unit", {"frequencyType", "FreqType"}},
    {"lat", {"latitude"}},
    {"lon", {"longitude"}},
    {"lng", {"longitude"}},
    {"long", {"longitude"}},
    {"station", {"name"}},
    {"state", {"provState"}},
    {"province", {"provState"}},
    {"zip", {"postalZip"}},
    {"postal code", {"postalZip"}},
    {"phone", {"telephone"}},
};

std::string Lower(std::string_view text) {
  std::string out(ImportTrim(text));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

template <class Rec>
constexpr bool HasPathColumns() {
  return std::is_same_v<Rec, ReceptionReportRec> || std::is_same_v<Rec, LogEntryRec>;
}

// What a header cell chose: the column's index in the kind's table (none: left out), the header
// as written (for messages) and the unit its name implies.
struct Mapped {
  std::optional<size_t> column;
  std::string header;
  uint8_t unit = 0;
};

template <class Rec>
std::optional<size_t> ColumnNamed(std::string_view name) {
  const auto columns = SheetColumnsOf<Rec>();
  for (size_t i = 0; i < columns.size(); ++i)
    if (Lower(columns[i].name) == Lower(name)) return i;
  return std::nullopt;
}

template <class Rec>
Mapped MapHeader(std::string_view header) {
  Mapped m;
  m.header = std::string(ImportTrim(header));
  if ((m.column = ColumnNamed<Rec>(header))) return m;
  const std::string lower = Lower(header);
  for (const Synonym& s : kSynonyms) {
    if (s.header != lower) continue;
    for (const std::string_view field : s.fields) {
      if (field.empty()) continue;
      if ((m.column = ColumnNamed<Rec>(field))) {
        m.unit = s.unit;
        return m;
      }
    }
  }
  return m;
}

// A frequency with its unit after it ("98.1 MHz"): the number, and the unit into unit.
bool SplitUnit(std::string_view& text, uint8_t& unit) {
  const size_t space = text.rfind(' ');
  if (space == std::string_view::npos) return false;
  uint8_t code = 0;
  if (!SheetUnitOf(text.substr(space + 1), SheetForm::kFreqUnit, code)) return false;
  unit = code;
  text = ImportTrim(text.substr(0, space));
  return true;
}

// Reads one cell into the record; the message of what it is not, or empty.
template <class Rec>
std::string_view ReadCell(const SheetColumn<Rec>& c, std::string_view text, bool unique, Rec& rec) {
  switch (c.form) {
    case SheetForm::kId: {
      int32_t id = 0;
      if (!ImportInteger(text, id)) return kNotInteger;
      rec.oldId = id;
      rec.*c.integer = unique ? id : 0;
      return {};
    }
    case SheetForm::kInteger: return ImportInteger(text, rec.*c.integer) ? "" : kNotInteger;
    case SheetForm::kReal: return ImportReal(text, rec.*c.real) ? "" : kNotReal;
    case SheetForm::kFreqUnit:
    case SheetForm::kPowerUnit: return SheetUnitOf(text, c.form, rec.*c.code) ? "" : kNotUnit;
    case SheetForm::kEquipType: return ImportEquipType(text, rec.*c.code) ? "" : kNotEquipType;
    case SheetForm::kYesNo: return SheetFlagOf(text, rec.*c.flag) ? "" : "not Yes or No";
    case SheetForm::kText: rec.*c.text = std::string(text); return {};
    case SheetForm::kDate:
    case SheetForm::kStamp:
      return SheetStampOf(text, c.form, rec.*c.text)
                 ? ""
                 : "not a date (YYYY-MM-DD, YYYY/MM/DD or DD.MM.YYYY, a time HH:MM or HH:MM:SS "
                   "may follow)";
    case SheetForm::kLatitude:
    case SheetForm::kLongitude: {
      bool outOfRange = false;
      const bool latitude = c.form == SheetForm::kLatitude;
      if (!SheetCoordinateOf(text, c.form, rec.*c.text, outOfRange))
        return latitude ? "not a latitude (43.65, 43 39 00 N or 043N3900.0000)"
                        : "not a longitude (-79.38, 79 23 00 W or 079W2300.0000)";
      if (outOfRange)
        return latitude ? "outside the latitudes (90 S to 90 N, minutes and seconds below 60)"
                        : "outside the longitudes (180 W to 180 E, minutes and seconds below 60)";
      return {};
    }
    // The import links a station to its locations and equipment sets through its reports.
    case SheetForm::kCodeList: return {};
  }
  return {};
}

ImportReadResult CellFailure(int line, const std::string& column, std::string_view text,
                             std::string_view message) {
  ImportReadResult failure = ImportReadResult::Failure(line, text, message);
  failure.column = column;
  return failure;
}

// The units derived from the values, and the station's frequency that it cannot be without.
template <class Rec>
void Finish(Rec& rec) {
  if constexpr (std::is_same_v<Rec, StationRec>) {
    rec.frequencyHz = ToBaseUnits(rec.frequency, rec.frequencyType);
    rec.daytimePowerMw = ToBaseUnits(rec.daytimePower, rec.daytimePowerType);
    rec.nighttimePowerMw = ToBaseUnits(rec.nighttimePower, rec.nighttimePowerType);
  } else if constexpr (std::is_same_v<Rec, LocationRec>) {
    // A location without a position holds the unset coordinates, as the screens store it.
    if (rec.latitude.empty()) rec.latitude = std::string(kUnsetLatitude);
    if (rec.longitude.empty()) rec.longitude = std::string(kUnsetLongitude);
  }
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

// True when the row holds nothing but empty cells (or spaces): a blank line, or only commas.
bool EmptyRow(const SheetRow& row) {
  for (const std::string& value : row.values)
    if (!ImportTrim(value).empty()) return false;
  return true;
}

// A number column: "-" in it is what spreadsheets show for no value.
bool NumberForm(SheetForm form) {
  return form == SheetForm::kId || form == SheetForm::kInteger || form == SheetForm::kReal;
}

// The cell's text as the column reads it: a quoted text as it stands between its quotes, anything
// else without spaces at its ends; a "-" in a number column as empty.
std::string_view CellText(const SheetRow& row, size_t i, SheetForm form) {
  const std::string_view trimmed = ImportTrim(row.values[i]);
  if (form == SheetForm::kText && row.quoted[i] && !trimmed.empty()) return row.values[i];
  if (NumberForm(form) && trimmed == "-") return {};
  return trimmed;
}

// What the summary tells of the empty rows passed over: "2 empty rows skipped (lines 3, 7)".
std::string EmptyRowsNote(const std::vector<int>& lines) {
  std::string out =
      std::to_string(lines.size()) +
      (lines.size() == 1 ? " empty row skipped (line " : " empty rows skipped (lines ");
  constexpr size_t kNamed = 10;
  for (size_t i = 0; i < lines.size() && i < kNamed; ++i)
    out += (i > 0 ? ", " : "") + std::to_string(lines[i]);
  if (lines.size() > kNamed) out += ", ...";
  return out + ")";
}

// The content as Latin-1: the byte-order mark removed, UTF-8 folded, anything else taken as
// Latin-1 already.
std::string Latin1Content(std::string_view content, int& replaced) {
  const bool marked = content.starts_with(kUtf8Mark);
  if (marked) content.remove_prefix(kUtf8Mark.size());
  if (marked || IsUtf8(content)) return Latin1OfUtf8(content, replaced);
  return std::string(content);
}

}  // namespace

template <class Rec>
ImportReadResult ImportSheet(std::string_view content, bool unique,
                             const ImportCommit<Rec>& commit) {
  int replaced = 0;
  const std::string text = Latin1Content(content, replaced);
  std::vector<SheetRow> rows;
  int open = 0;
  if (!SplitSheet(text, rows, open))
    return ImportReadResult::Problem(
        open, "a quoted value opens here and never closes: the file is cut or a quote is missing");
  // Rows of empty cells (a blank line, or commas alone, as spreadsheets write the empty rows of a
  // range) are passed over wherever they are, and named in the summary.
  std::vector<int> emptyRows;
  size_t header = 0;
  while (header < rows.size() && EmptyRow(rows[header])) emptyRows.push_back(rows[header++].line);
  if (header == rows.size())
    return ImportReadResult::Problem(0, "the file is empty: no header row");
  const auto columns = SheetColumnsOf<Rec>();
  std::vector<Mapped> mapped;
  std::vector<bool> taken(columns.size(), false);
  std::vector<std::string> ignored;
  size_t pathColumns = 0;
  for (size_t i = 0; i < rows[header].values.size(); ++i) {
    Mapped m = MapHeader<Rec>(rows[header].values[i]);
    if (m.column && taken[*m.column]) m.column.reset();  // a second column for one field
    if (m.column)
      taken[*m.column] = true;
    else if (HasPathColumns<Rec>() && IsSheetPathColumn(m.header))
      ++pathColumns;  // worked out when written, nothing to store
    else
      ignored.push_back(m.header.empty() ? "(unnamed column " + std::to_string(i + 1) + ")"
                                         : m.header);
    mapped.push_back(std::move(m));
  }
  if (ignored.size() + pathColumns == mapped.size())
    return ImportReadResult::Problem(
        rows[header].line, "the first row names no field (such as " + std::string(columns[0].name) +
                               ", " + columns[1].name + " or " + columns[2].name +
                               "): a sheet starts with a header row of column names");
  std::optional<size_t> frequency;
  if constexpr (std::is_same_v<Rec, StationRec>) {
    for (size_t i = 0; i < mapped.size(); ++i)
      if (mapped[i].column && columns[*mapped[i].column].real == &StationRec::frequency)
        frequency = i;
    if (!frequency)
      return ImportReadResult::Problem(
          rows[header].line,
          "no frequency column (frequency, freq, frequency_khz or frequency_mhz): every station "
          "needs a frequency");
  }
  for (size_t r = header + 1; r < rows.size(); ++r) {
    const SheetRow& row = rows[r];
    if (EmptyRow(row)) {
      emptyRows.push_back(row.line);
      continue;
    }
    Rec rec;
    uint8_t impliedUnit = 0;
    bool unitGiven = false;
    for (size_t i = 0; i < row.values.size(); ++i) {
      if (i >= mapped.size()) {
        const std::string_view value = ImportTrim(row.values[i]);
        if (value.empty()) continue;
        return CellFailure(row.line, "(past the last header)", value,
                           "a value in a column that the header row does not name");
      }
      if (!mapped[i].column) continue;
      const SheetColumn<Rec>& column = columns[*mapped[i].column];
      std::string_view value = CellText(row, i, column.form);
      if (value.empty()) continue;
      if (column.form == SheetForm::kFreqUnit) unitGiven = true;
      const std::string_view name = column.name;
      if (name == "frequency" || name == "freq") {
        // "98.1 MHz": the unit came with the number; else the column's name may imply one.
        if (!SplitUnit(value, impliedUnit)) impliedUnit = mapped[i].unit;
      }
      const std::string_view wrong = ReadCell(column, value, unique, rec);
      if (!wrong.empty()) return CellFailure(row.line, mapped[i].header, value, wrong);
    }
    if constexpr (std::is_same_v<Rec, StationRec>) {
      if (*frequency >= row.values.size() || CellText(row, *frequency, SheetForm::kReal).empty())
        return CellFailure(row.line, mapped[*frequency].header, "",
                           "no frequency: every station needs one");
      // A list without a unit column gives kilohertz, the unit of AM and shortwave lists.
      if (!unitGiven) rec.frequencyType = impliedUnit != 0 ? impliedUnit : kKhz;
    } else if constexpr (std::is_same_v<Rec, LogEntryRec>) {
      if (!unitGiven && impliedUnit != 0) rec.freqType = impliedUnit;
    }
    Finish(rec);
    if (const auto problem = CheckImportedRecord(rec)) {
      // Named by the header of the column that holds the field, when the file has one.
      ImportReadResult failure = ImportValueFailure(row.line, *problem);
      for (const Mapped& m : mapped)
        if (m.column && columns[*m.column].name == problem->field) failure.column = m.header;
      if (!failure.column.empty()) failure.field.clear();
      return failure;
    }
    // The line the row starts on goes along with the record until it is staged (which gives
    // recNo its own meaning): a report whose station cannot be found is named by it.
    rec.recNo = row.line;
    if (!commit(rec)) break;
  }
  ImportReadResult result;
  if (!ignored.empty()) result.notes.push_back("columns ignored: " + Joined(ignored));
  if (!emptyRows.empty()) result.notes.push_back(EmptyRowsNote(emptyRows));
  if (replaced > 0) result.notes.push_back(ReplacedNote(replaced));
  return result;
}

template ImportReadResult ImportSheet(std::string_view, bool, const ImportCommit<LocationRec>&);
template ImportReadResult ImportSheet(std::string_view, bool, const ImportCommit<NetworkRec>&);
template ImportReadResult ImportSheet(std::string_view, bool, const ImportCommit<EquipmentRec>&);
template ImportReadResult ImportSheet(std::string_view, bool, const ImportCommit<EquipSetRec>&);
template ImportReadResult ImportSheet(std::string_view, bool, const ImportCommit<StationRec>&);
template ImportReadResult ImportSheet(std::string_view, bool,
                                      const ImportCommit<ReceptionReportRec>&);
template ImportReadResult ImportSheet(std::string_view, bool, const ImportCommit<LogEntryRec>&);

}  // namespace dk
