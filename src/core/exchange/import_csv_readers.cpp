// The CSV listing readers. A record line is cut into values at commas; a value that opens with an
// apostrophe runs to the apostrophe that closes it before a comma or the line end (the listings
// write an apostrophe inside a value as "&apo;", so the first such one is the closing one) and
// comes back without its apostrophes, so that a comma inside a name stays in the name. The
// remaining differences between the listings as the Data Center writes them and the older
// layouts are told apart by the number of values or by the shape of the line.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_readers.h"
#include "exchange/import_record_check.h"
#include "foundation/value_forms.h"

namespace dk {
namespace {

// The position of a delimiter was once held in one byte: no value may be longer than this. The
// listings write every value within it except a station's location and equipment set lists
// ("#3#7#12" for up to 200 codes), which are read without the limit.
constexpr size_t kValueLimit = 255;
constexpr std::string_view kValueTooLong = "longer than 255 characters";

// One value of a record line: its text without the apostrophes around it, and where it stood in
// the line (apostrophes included), so that neighbouring values can be joined again.
struct CsvValue {
  std::string_view text;
  size_t from = 0;
  size_t to = 0;
};

// A value that opens with an apostrophe: to the first apostrophe after it that only spaces
// separate from a comma or the end of the line; to the end of the line when there is none.
// Returns the position after the value's comma.
size_t TakeQuoted(std::string_view line, size_t from, CsvValue& value) {
  for (size_t close = line.find('\'', from + 1); close != std::string_view::npos;
       close = line.find('\'', close + 1)) {
    size_t after = close + 1;
    while (after < line.size() && line[after] == ' ') ++after;
    if (after == line.size() || line[after] == ',') {
      value.text = line.substr(from + 1, close - from - 1);
      value.to = close + 1;
      return after + 1;
    }
  }
  value.text = line.substr(from + 1);
  value.to = line.size();
  return line.size() + 1;
}

// The values of a record line, left to right, each with its spaces removed from both ends.
std::vector<CsvValue> SplitRecordLine(std::string_view line) {
  std::vector<CsvValue> values;
  size_t at = 0;
  while (at <= line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    CsvValue value;
    value.from = at;
    if (at < line.size() && line[at] == '\'') {
      at = TakeQuoted(line, at, value);
    } else {
      size_t comma = line.find(',', at);
      if (comma == std::string_view::npos) comma = line.size();
      value.text = ImportTrim(line.substr(at, comma - at));
      value.to = comma;
      at = comma + 1;
    }
    values.push_back(value);
  }
  return values;
}

// The "#3#7" form of a station's location or equipment set list back into the characters with
// codes 3 and 7; a text of any other form is kept as it stands.
std::string CodeList(std::string_view text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] != '#') return std::string(text);
    size_t end = at + 1;
    while (end < text.size() && text[end] != '#') ++end;
    int32_t code = 0;
    const std::string_view digits = text.substr(at + 1, end - at - 1);
    if (digits.empty() || !ImportInteger(digits, code) || code < 0 || code > 255)
      return std::string(text);
    out += static_cast<char>(code);
    at = end;
  }
  return out;
}

// The values of one record line with their conversions. The first conversion that fails is kept
// as the line's result; later conversions then do nothing, and a missing value reads as empty.
class CsvRecord {
 public:
  CsvRecord(std::string_view line, int lineNo)
      : m_line(line), m_lineNo(lineNo), m_values(SplitRecordLine(line)) {}

  size_t Count() const { return m_values.size(); }
  bool Failed() const { return !m_result.ok; }
  const ImportReadResult& Result() const { return m_result; }

  // Values beyond count (left by commas inside an unquoted value) are joined to the value at
  // index, as they stood in the line.
  void Fit(size_t count, size_t index) {
    if (m_values.size() <= count || index >= count) return;
    const size_t extra = m_values.size() - count;
    CsvValue& joined = m_values[index];
    joined.to = m_values[index + extra].to;
    std::string_view text = ImportTrim(m_line.substr(joined.from, joined.to - joined.from));
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
      text = text.substr(1, text.size() - 2);
    joined.text = text;
    const auto first = m_values.begin() + static_cast<std::ptrdiff_t>(index) + 1;
    m_values.erase(first, first + static_cast<std::ptrdiff_t>(extra));
  }

  // Value i as it stands; an error when it is longer than the value limit.
  std::string_view Raw(size_t i) {
    const std::string_view text = Unlimited(i);
    if (text.size() > kValueLimit) Fail(text, kValueTooLong);
    return text;
  }
  // Value i as it stands, whatever its length (a code list).
  std::string_view Unlimited(size_t i) const { return i < m_values.size() ? m_values[i].text : ""; }
  std::string Text(size_t i) { return ImportText(Raw(i)); }
  std::string Date(size_t i) { return ImportDate(Raw(i)); }
  bool Flag(size_t i) { return ImportFlag(Raw(i), "Yes"); }

  bool Identifier(int32_t& out) {
    if (!ImportInteger(Raw(0), out)) Fail(Raw(0), kMissingIdentifier);
    return !Failed();
  }
  int32_t Integer(size_t i) {
    int32_t out = 0;
    if (!ImportInteger(Raw(i), out)) Fail(Raw(i), kNotInteger);
    return out;
  }
  double Real(size_t i) {
    double out = 0;
    if (!ImportReal(Raw(i), out)) Fail(Raw(i), kNotReal);
    return out;
  }
  uint8_t FrequencyUnit(size_t i) {
    uint8_t out = 0;
    if (!ImportFrequencyUnit(Raw(i), out)) Fail(Raw(i), kNotUnit);
    return out;
  }
  uint8_t PowerUnit(size_t i) {
    uint8_t out = 0;
    if (!ImportPowerUnit(Raw(i), out)) Fail(Raw(i), kNotUnit);
    return out;
  }
  uint8_t EquipType(size_t i) {
    uint8_t out = 0;
    if (!ImportEquipType(Raw(i), out)) Fail(Raw(i), kNotEquipType);
    return out;
  }

 private:
  void Fail(std::string_view text, std::string_view message) {
    if (m_result.ok) m_result = ImportReadResult::Failure(m_lineNo, text, message);
  }

  std::string_view m_line;
  int m_lineNo;
  std::vector<CsvValue> m_values;
  ImportReadResult m_result;
};

// Every line that is neither empty nor a comment is one record: its identifier first, then the
// values fill reads. A stop request ends the reading after the record it came with.
template <class Rec>
ImportReadResult ReadCsv(std::string_view content, bool unique, const ImportCommit<Rec>& commit,
                         int32_t Rec::*id, void (*fill)(CsvRecord&, Rec&)) {
  const std::vector<std::string_view> lines = ImportLines(content);
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = ImportTrim(lines[n]);
    if (line.empty() || line.front() == '#') continue;
    CsvRecord values(line, static_cast<int>(n + 1));
    Rec rec;
    int32_t oldId = 0;
    if (!values.Identifier(oldId)) return values.Result();
    rec.oldId = oldId;
    rec.*id = unique ? oldId : 0;
    fill(values, rec);
    if (values.Failed()) return values.Result();
    if (const auto problem = CheckImportedRecord(rec))
      return ImportValueFailure(static_cast<int>(n + 1), *problem);
    if (!commit(rec)) break;
  }
  return {};
}

void FillLocation(CsvRecord& v, LocationRec& r) {
  v.Fit(10, 9);  // the country takes the rest of the line
  r.name = v.Text(1);
  r.latitude = std::string(v.Raw(2));
  r.longitude = std::string(v.Raw(3));
  r.address1 = v.Text(4);
  r.address2 = v.Text(5);
  r.city = v.Text(6);
  r.provState = v.Text(7);
  r.postalZip = v.Text(8);
  r.country = v.Text(9);
}

void FillNetwork(CsvRecord& v, NetworkRec& r) {
  v.Fit(3, 2);
  r.name = v.Text(1);
  r.abbreviation = v.Text(2);
}

// The older layout has an operator value after the name; the listings write none.
void FillEquipment(CsvRecord& v, EquipmentRec& r) {
  const size_t skip = v.Count() >= 6 ? 1 : 0;
  v.Fit(5 + skip, 4 + skip);
  r.name = v.Text(1);
  r.make = v.Text(2 + skip);
  r.model = v.Text(3 + skip);
  r.equipType = v.EquipType(4 + skip);
}

void FillEquipSet(CsvRecord& v, EquipSetRec& r) {
  const size_t skip = v.Count() >= 19 ? 1 : 0;
  v.Fit(18 + skip, 17 + skip);
  r.name = v.Text(1);
  const struct {
    std::string EquipSetRec::*text;
    int32_t EquipSetRec::*link;
  } slots[] = {
      {&EquipSetRec::receiver, &EquipSetRec::receiverId},
      {&EquipSetRec::antenna, &EquipSetRec::antennaId},
      {&EquipSetRec::preamp, &EquipSetRec::preampId},
      {&EquipSetRec::recorder, &EquipSetRec::recorderId},
      {&EquipSetRec::headphones, &EquipSetRec::headphonesId},
      {&EquipSetRec::rfAmp, &EquipSetRec::rfAmpId},
      {&EquipSetRec::filter, &EquipSetRec::filterId},
      {&EquipSetRec::other, &EquipSetRec::otherId},
  };
  size_t at = 2 + skip;
  for (const auto& slot : slots) {
    r.*slot.text = v.Text(at++);
    r.*slot.link = v.Integer(at++);
  }
}

void FillStation(CsvRecord& v, StationRec& r) {
  v.Fit(30, 29);  // the defunct date takes the rest of the line
  // The listings put the active flag after the frequency and its unit; the older layout first.
  const bool listed = v.Raw(3) == "Yes" || v.Raw(3) == "No";
  r.active = v.Flag(listed ? 3 : 1);
  r.frequency = v.Real(listed ? 1 : 2);
  r.frequencyType = v.FrequencyUnit(listed ? 2 : 3);
  r.callSign = v.Text(4);
  r.name = v.Text(5);
  r.slogans = v.Text(6);
  r.format = v.Text(7);
  r.netId = v.Raw(8).empty() ? 0 : v.Integer(8);
  r.network = v.Text(9);
  r.daytimePower = v.Real(10);
  r.daytimePowerType = v.PowerUnit(11);
  r.nighttimePower = v.Real(12);
  r.nighttimePowerType = v.PowerUnit(13);
  r.address1 = v.Text(14);
  r.address2 = v.Text(15);
  r.city = v.Text(16);
  r.provState = v.Text(17);
  r.postalZip = v.Text(18);
  r.country = v.Text(19);
  r.telephone = v.Text(20);
  r.fax = v.Text(21);
  r.schedule = v.Text(22);
  r.latitude = std::string(v.Raw(23));
  r.longitude = std::string(v.Raw(24));
  r.locations = CodeList(v.Unlimited(25));
  r.equipSets = CodeList(v.Unlimited(26));
  r.firstHeard = v.Date(27);
  r.lastReceived = v.Date(28);
  r.defunctDate = v.Date(29);
  r.frequencyHz = ToBaseUnits(r.frequency, r.frequencyType);
  r.daytimePowerMw = ToBaseUnits(r.daytimePower, r.daytimePowerType);
  r.nighttimePowerMw = ToBaseUnits(r.nighttimePower, r.nighttimePowerType);
}

void FillReceptionReport(CsvRecord& v, ReceptionReportRec& r) {
  v.Fit(12, 7);  // the date is the one value written without apostrophes that holds free text
  r.locId = v.Integer(1);
  r.location = v.Text(2);
  r.equipSetId = v.Integer(3);
  r.equipSet = v.Text(4);
  r.stationId = v.Integer(5);
  r.station = v.Text(6);
  r.date = v.Date(7);
  r.signalQuality = v.Text(8);
  r.activityReport = v.Text(9);
  r.distance = v.Integer(10);
  r.posted = v.Flag(11);
}

void FillLogEntry(CsvRecord& v, LogEntryRec& r) {
  v.Fit(13, 1);  // as for reports, the date-time
  r.dateTime = v.Date(1);
  r.freq = v.Real(2);
  r.freqType = v.FrequencyUnit(3);
  r.callSign = v.Text(4);
  r.city = v.Text(5);
  r.observations = v.Text(6);
  r.locId = v.Integer(7);
  r.location = v.Text(8);
  r.equipSetId = v.Integer(9);
  r.equipSet = v.Text(10);
  r.flag = v.Text(11);
  r.posted = v.Flag(12);
}

}  // namespace

ImportReadResult ImportLocsCSV(std::string_view content, bool unique,
                               const ImportCommit<LocationRec>& commit) {
  return ReadCsv(content, unique, commit, &LocationRec::locId, FillLocation);
}

ImportReadResult ImportNetsCSV(std::string_view content, bool unique,
                               const ImportCommit<NetworkRec>& commit) {
  return ReadCsv(content, unique, commit, &NetworkRec::netId, FillNetwork);
}

ImportReadResult ImportEquipCSV(std::string_view content, bool unique,
                                const ImportCommit<EquipmentRec>& commit) {
  return ReadCsv(content, unique, commit, &EquipmentRec::equipId, FillEquipment);
}

ImportReadResult ImportESCSV(std::string_view content, bool unique,
                             const ImportCommit<EquipSetRec>& commit) {
  return ReadCsv(content, unique, commit, &EquipSetRec::equipSetId, FillEquipSet);
}

ImportReadResult ImportStnCSV(std::string_view content, bool unique,
                              const ImportCommit<StationRec>& commit) {
  return ReadCsv(content, unique, commit, &StationRec::stationId, FillStation);
}

ImportReadResult ImportRRCSV(std::string_view content, bool unique,
                             const ImportCommit<ReceptionReportRec>& commit) {
  return ReadCsv(content, unique, commit, &ReceptionReportRec::receptionId, FillReceptionReport);
}

ImportReadResult ImportLECSV(std::string_view content, bool unique,
                             const ImportCommit<LogEntryRec>& commit) {
  return ReadCsv(content, unique, commit, &LogEntryRec::logId, FillLogEntry);
}

}  // namespace dk
