/*
 * Checks the values of one imported record, chosen by overload on its type, and rewrites
 * coordinates and date stamps in the form they are stored in. The first value that fails ends the
 * check and comes back as a problem naming its field; an empty result means the record passed.
 * ImportValueFailure joins such a problem to a line number to make a read result. Separately,
 * ImportCuts shortens texts that are too long for their fields and tallies them by field name, and
 * Notes turns the tally into messages.
 */
#include "exchange/import_record_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "editing/calendar.h"
#include "editing/entry_rules.h"
#include "exchange/import_sheet_values.h"
#include "foundation/value_forms.h"
#include "storage/record_layout.h"

namespace dk {
namespace {

// Unit codes run from 1 (Hz or mW) to 5 (THz or GW), each 1000 times the one before; 0 means no
// unit.
constexpr int kLastUnit = 5;

ImportValueProblem Problem(std::string_view field, std::string text, std::string_view message) {
  return {std::string(field), std::move(text), std::string(message), true};
}

// Base units (hertz, milliwatts) must fit the stored 64-bit numbers.
bool NumberFits(double value, uint8_t unit) {
  // The finite test comes first because a NaN would pass the test for negative numbers.
  if (!std::isfinite(value) || value < 0) return false;
  const double multiplier = unit >= 1 && unit <= kLastUnit ? std::pow(1000.0, unit - 1) : 1;
  // The limit lies a little under the signed 64-bit maximum of about 9.22e18. In unit 5 the
  // multiplier is 1000^4 = 1e12, so 8,999,999 fits and 9,000,000 is refused.
  return value * multiplier < 9e18;
}

// A frequency with its unit; 0 with no unit is a cleared frequency.
std::optional<ImportValueProblem> CheckFrequency(std::string_view field, double value,
                                                 std::string_view unitField, uint8_t unit) {
  // The unit is tested before the number because NumberFits treats a code above 5 as a multiplier
  // of 1 and would judge the value on the wrong scale.
  if (unit > kLastUnit)
    return Problem(unitField, std::to_string(unit),
                   "not a frequency unit (Hz, kHz, MHz, GHz or THz, or their codes 1 to 5)");
  if (!NumberFits(value, unit))
    return Problem(field, RealText(value), "not a frequency (0 or above, in the unit given)");
  // Only a frequency other than 0 needs a unit; 0 passes with or without one.
  if (value != 0 && unit == 0)
    return Problem(unitField, "(None)", "no unit for the frequency (Hz, kHz, MHz, GHz or THz)");
  return std::nullopt;
}

// Unlike a frequency, a power other than 0 is accepted with unit 0, so a listing that gives a bare
// number still imports.
std::optional<ImportValueProblem> CheckPower(std::string_view field, double value,
                                             std::string_view unitField, uint8_t unit) {
  if (unit > kLastUnit)
    return Problem(unitField, std::to_string(unit),
                   "not a power unit (mW, W, kW, MW or GW, or their codes 1 to 5)");
  if (!NumberFits(value, unit))
    return Problem(field, RealText(value), "not a power (0 or above, in the unit given)");
  return std::nullopt;
}

// Empty, or any of the coordinate forms an import takes, within range: rewritten as stored.
std::optional<ImportValueProblem> CheckCoordinate(std::string_view field, std::string& text,
                                                  bool latitude) {
  // Blank text passes untouched, spaces included. Whoever needs a stored form for "no position"
  // must set it afterwards, as the station check does.
  if (ImportTrim(text).empty()) return std::nullopt;
  std::string stored;
  bool outOfRange = false;
  const SheetForm form = latitude ? SheetForm::kLatitude : SheetForm::kLongitude;
  if (!SheetCoordinateOf(text, form, stored, outOfRange))
    return Problem(field, text,
                   latitude ? "not a latitude (043N3900.0000, 43.65 or 43 39 00 N)"
                            : "not a longitude (079W2300.0000, -79.38 or 79 23 00 W)");
  // Text that reads as a coordinate but lies out of range gets its own message. The caller's text
  // is replaced only after both tests, so a problem quotes what the file held.
  if (outOfRange)
    return Problem(field, text,
                   latitude ? "outside the latitudes (90 S to 90 N, minutes and seconds below 60)"
                            : "outside the longitudes (180 W to 180 E, minutes and seconds below "
                              "60)");
  text = stored;
  return std::nullopt;
}

// A report date or log entry date-time: empty, the cleared stamp, or a real date (years 1900 to
// 2099, as the date fields take them) with a time; "YYYY-MM-DD HH:MM" and a bare date are
// rewritten as stored.
std::optional<ImportValueProblem> CheckStamp(std::string_view field, std::string& text) {
  if (text.empty() || text == kZeroStamp) return std::nullopt;
  std::string stored;
  if (SheetStampOf(text, SheetForm::kStamp, stored)) {
    // The positions are those of YYYY-MM-DD: year at 0, month at 5, day at 8. The day is held
    // against its own month, so 2023-02-29 is refused (29 > 28) while 2024-02-29 passes.
    const int year = std::stoi(stored.substr(0, 4));
    const int month = std::stoi(stored.substr(5, 2));
    const int day = std::stoi(stored.substr(8, 2));
    if (year >= 1900 && year <= 2099 && day <= DaysInMonth(year, month)) {
      text = stored;
      return std::nullopt;
    }
  }
  return Problem(field, text, "not a date and time (YYYY-MM-DD@HH:MM, years 1900 to 2099)");
}

// The codes 13 to 98 and 100 to 254 are refused.
bool IsEquipType(uint8_t type) { return type <= 12 || type == 99 || type == 255; }

}  // namespace

// The latitude is rewritten before the longitude is looked at, so a record refused for its
// longitude may already hold a changed latitude.
std::optional<ImportValueProblem> CheckImportedRecord(LocationRec& rec) {
  if (auto p = CheckCoordinate("latitude", rec.latitude, true)) return p;
  return CheckCoordinate("longitude", rec.longitude, false);
}

// Networks, like equipment sets below, have no value to check here; the overload lets code
// templated on the record type call the same name for every kind.
std::optional<ImportValueProblem> CheckImportedRecord(NetworkRec&) { return std::nullopt; }

std::optional<ImportValueProblem> CheckImportedRecord(EquipmentRec& rec) {
  if (IsEquipType(rec.equipType)) return std::nullopt;
  return Problem("equipType", std::to_string(rec.equipType),
                 "not an equipment type (0 to 12, 99 for other, 255 for undefined)");
}

std::optional<ImportValueProblem> CheckImportedRecord(EquipSetRec&) { return std::nullopt; }

// Order matters: the base-unit figures are computed last, from numbers NumberFits has already held
// below the 64-bit limit. StationMergeKey is built from frequencyHz, so take a station's key after
// this check.
std::optional<ImportValueProblem> CheckImportedRecord(StationRec& rec) {
  if (auto p = CheckFrequency("frequency", rec.frequency, "frequencyType", rec.frequencyType))
    return p;
  if (auto p =
          CheckPower("daytimePower", rec.daytimePower, "daytimePowerType", rec.daytimePowerType))
    return p;
  if (auto p = CheckPower("nighttimePower", rec.nighttimePower, "nighttimePowerType",
                          rec.nighttimePowerType))
    return p;
  if (auto p = CheckCoordinate("latitude", rec.latitude, true)) return p;
  if (auto p = CheckCoordinate("longitude", rec.longitude, false)) return p;
  // MergedStation takes any latitude or longitude that differs from the unset value as a position.
  // A blank left here would therefore overwrite a stored station's position with nothing.
  if (ImportTrim(rec.latitude).empty()) rec.latitude = std::string(kUnsetLatitude);
  if (ImportTrim(rec.longitude).empty()) rec.longitude = std::string(kUnsetLongitude);
  // The values derived from the checked ones, as a saved station carries them.
  rec.frequencyHz = ToBaseUnits(rec.frequency, rec.frequencyType);
  rec.daytimePowerMw = ToBaseUnits(rec.daytimePower, rec.daytimePowerType);
  rec.nighttimePowerMw = ToBaseUnits(rec.nighttimePower, rec.nighttimePowerType);
  return std::nullopt;
}

// An empty date passes, so a report without one is not refused here.
std::optional<ImportValueProblem> CheckImportedRecord(ReceptionReportRec& rec) {
  return CheckStamp("date", rec.date);
}

std::optional<ImportValueProblem> CheckImportedRecord(LogEntryRec& rec) {
  if (auto p = CheckStamp("dateTime", rec.dateTime)) return p;
  return CheckFrequency("freq", rec.freq, "freqType", rec.freqType);
}

ImportReadResult ImportValueFailure(int line, const ImportValueProblem& problem) {
  ImportReadResult failure = problem.hasText
                                 ? ImportReadResult::Failure(line, problem.text, problem.message)
                                 : ImportReadResult::Problem(line, problem.message);
  // The field is set afterwards because neither factory call is given it.
  failure.field = problem.field;
  return failure;
}

// Walks the kind's layout and shortens in place each text longer than its field holds, counting
// one cut per value. Counts add up over calls and are keyed by field name alone, so kinds that
// share a field name would share a count if one object served both.
template <class Rec>
void ImportCuts::Cut(Rec& rec) {
  int order = 0;
  for (const RecordField<Rec>& field : RecordLayout<Rec>::kFields) {
    // Counted before any field is skipped, so the number is the field's place in the whole layout,
    // which Notes sorts by.
    ++order;
    // This test also guards the std::get below, which throws when the member is not a text.
    if (field.Type() != FieldType::kText) continue;
    // A station's location and equipment set lists are rebuilt from its reports.
    if constexpr (std::is_same_v<Rec, StationRec>)
      if (field.name == "locations" || field.name == "equipSets") continue;
    std::string& text = rec.*std::get<std::string Rec::*>(field.member);
    // The width is one more than the characters kept: a width of 31 keeps 30, and a text of
    // exactly 30 is neither cut nor counted.
    const size_t capacity = field.width - 1;
    if (text.size() <= capacity) continue;
    text.resize(capacity);
    Count& count = m_cuts[std::string(field.name)];
    count.order = order;
    count.capacity = capacity;
    ++count.values;
  }
}

// Gives one line per field that was cut, such as "city: 3 values cut to 30 characters". The tally
// is left as it was, so calling this again repeats the notes.
std::vector<std::string> ImportCuts::Notes() const {
  std::vector<std::pair<int, std::string>> lines;
  for (const auto& [name, count] : m_cuts)
    lines.emplace_back(count.order, name + ": " + std::to_string(count.values) +
                                        (count.values == 1 ? " value" : " values") + " cut to " +
                                        std::to_string(count.capacity) + " characters");
  // Pairs compare by their first member, which puts the notes in layout order whatever order the
  // map yields.
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> notes;
  for (auto& line : lines) notes.push_back(std::move(line.second));
  return notes;
}

// The body of Cut is in this source file, so each record type other files pass to it needs an
// instantiation here; without one, the program fails to link.
template void ImportCuts::Cut(LocationRec&);
template void ImportCuts::Cut(NetworkRec&);
template void ImportCuts::Cut(EquipmentRec&);
template void ImportCuts::Cut(EquipSetRec&);
template void ImportCuts::Cut(StationRec&);
template void ImportCuts::Cut(ReceptionReportRec&);
template void ImportCuts::Cut(LogEntryRec&);

}  // namespace dk
