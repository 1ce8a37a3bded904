// The text listing readers. A listing is a header of "#" lines followed by one block per record:
// a record line that names the record's identifier, then "label = value" lines, the block ending
// at an empty line (stations: at the next record line). Every value is read back in the form the
// text listing writer gave it, so that a listing read and written again gives the same bytes.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "exchange/import_readers.h"
#include "exchange/listing_values.h"
#include "foundation/value_forms.h"

namespace dk {
namespace {

// One line as the readers see it: spaces removed from both ends, with its number in the file.
struct TextLine {
  int number = 0;
  std::string_view text;
};

// What a field line did to the record being read.
enum class Field { kRead, kTooShort, kUnknown, kFailed };
// What a line that is too short, or has a label the reader does not know, does to the record.
enum class Then { kIgnore, kEndRecord };

// The value a conversion refused, for the reader's failure.
struct Problem {
  std::string text;
  std::string_view message;
};

Field Fail(Problem& problem, std::string_view text, std::string_view message) {
  problem.text = std::string(text);
  problem.message = message;
  return Field::kFailed;
}

// The writer cuts an optional line longer than kListingLineLimit there and so loses its line end:
// the next written line (indented by two or four spaces) then follows on the same line of the
// file. Such a line is read as the two lines it was written as.
bool IsJoinedLine(std::string_view rest) {
  const size_t indent = rest.find_first_not_of(' ');
  return indent != std::string_view::npos && (indent == 2 || indent == 4);
}

std::vector<TextLine> ListingLines(std::string_view content) {
  std::vector<TextLine> lines;
  int number = 0;
  for (std::string_view raw : ImportLines(content)) {
    ++number;
    while (raw.size() > kListingLineLimit && IsJoinedLine(raw.substr(kListingLineLimit))) {
      lines.push_back({number, ImportTrim(raw.substr(0, kListingLineLimit))});
      raw.remove_prefix(kListingLineLimit);
    }
    lines.push_back({number, ImportTrim(raw)});
  }
  return lines;
}

struct Split {
  std::string_view label;
  std::string_view value;
};

// The label is characters 1 to p-1, the value characters p+1 to the end, both trimmed.
Split SplitAt(std::string_view line, size_t p) {
  Split split;
  split.label = ImportTrim(line.substr(0, std::min(p - 1, line.size())));
  if (line.size() > p) split.value = ImportTrim(line.substr(p));
  return split;
}

// Split at the line's first "=" (labels never hold one), or at p for a line without one.
Split SplitAtEquals(std::string_view line, size_t p) {
  const size_t equals = line.find('=');
  return SplitAt(line, equals == std::string_view::npos ? p : equals + 1);
}

// How the writer put a text into the listing: escaped, as it stands, or as a date ("nodate").
enum class Form { kEscaped, kRaw, kDate };

std::string Converted(std::string_view value, Form form) {
  switch (form) {
    case Form::kEscaped: return ImportText(value);
    case Form::kRaw: return std::string(value);
    case Form::kDate: return ImportDate(value);
  }
  return std::string(value);
}

template <class Rec>
struct TextField {
  std::string_view label;
  std::string Rec::*member;
  Form form;
};

// Fills the text field that the label names; false when no field of the table has that label.
template <class Rec, size_t N>
bool ReadText(const TextField<Rec> (&fields)[N], const Split& split, Rec& rec) {
  for (const TextField<Rec>& field : fields) {
    if (split.label == field.label) {
      rec.*field.member = Converted(split.value, field.form);
      return true;
    }
  }
  return false;
}

// A copied name beside the identifier it came from, "name (#id)": the link is the number in the
// last "(#" ... ")" of the value and the name the text before it, so that a name holding "(#"
// itself reads back whole. Without such a part the whole value is the name.
Field ReadLinked(std::string_view value, Form form, std::string& name, int32_t& link,
                 Problem& problem) {
  size_t open = value.rfind("(#");
  while (open != std::string_view::npos && value.find(')', open) == std::string_view::npos)
    open = open == 0 ? std::string_view::npos : value.rfind("(#", open - 1);
  if (open == std::string_view::npos) {
    name = Converted(value, form);
    return Field::kRead;
  }
  const size_t close = value.find(')', open);
  const std::string_view number = value.substr(open + 2, close - open - 2);
  if (!ImportInteger(number, link)) return Fail(problem, number, kNotInteger);
  std::string_view text = value.substr(0, open);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  name = Converted(text, form);
  return Field::kRead;
}

Field ReadInteger(std::string_view value, int32_t& out, Problem& problem) {
  return ImportInteger(value, out) ? Field::kRead : Fail(problem, value, kNotInteger);
}

Field ReadReal(std::string_view value, double& out, Problem& problem) {
  return ImportReal(value, out) ? Field::kRead : Fail(problem, value, kNotReal);
}

Field ReadFrequencyUnit(std::string_view value, uint8_t& out, Problem& problem) {
  return ImportFrequencyUnit(value, out) ? Field::kRead : Fail(problem, value, kNotUnit);
}

Field ReadPowerUnit(std::string_view value, uint8_t& out, Problem& problem) {
  return ImportPowerUnit(value, out) ? Field::kRead : Fail(problem, value, kNotUnit);
}

// "#3#7" back into the characters with codes 3 and 7. A value that is not such a list (or a
// list the writer cut inside a code) leaves what it cannot read out.
std::string CodeList(std::string_view value) {
  std::string codes;
  if (value.empty() || value.front() != '#') return codes;
  value.remove_prefix(1);
  while (!value.empty()) {
    const size_t hash = value.find('#');
    const std::string_view number = value.substr(0, hash);
    if (number.empty() || number.size() > 3 ||
        number.find_first_not_of("0123456789") != std::string_view::npos)
      return codes;
    const int code = std::stoi(std::string(number));
    if (code > 255) return codes;
    codes += static_cast<char>(code);
    if (hash == std::string_view::npos) break;
    value.remove_prefix(hash + 1);
  }
  return codes;
}

// ---- the kinds -------------------------------------------------------------------------------

std::optional<std::string_view> After(std::string_view line, char c) {
  const size_t at = line.find(c);
  if (at == std::string_view::npos) return std::nullopt;
  return line.substr(at + 1);
}

struct LocationText {
  using Rec = LocationRec;
  static constexpr std::string_view kWord = "Location";
  static constexpr Then kShort = Then::kIgnore;
  static constexpr Then kUnknown = Then::kIgnore;
  static constexpr int32_t Rec::*kId = &Rec::locId;
  static std::optional<std::string_view> IdText(std::string_view line) { return After(line, '#'); }
  static void Finish(Rec&) {}

  static Field Read(std::string_view line, Rec& rec, Problem&) {
    static const TextField<Rec> kFields[] = {
        {"Name", &Rec::name, Form::kEscaped},
        {"GPS Latitude", &Rec::latitude, Form::kRaw},
        {"GPS Longitude", &Rec::longitude, Form::kRaw},
        {"Address 1", &Rec::address1, Form::kEscaped},
        {"Address 2", &Rec::address2, Form::kEscaped},
        {"City", &Rec::city, Form::kEscaped},
        {"Prov / State", &Rec::provState, Form::kEscaped},
        {"Postal / ZIP Code", &Rec::postalZip, Form::kEscaped},
        {"Country", &Rec::country, Form::kEscaped},
    };
    if (line.size() < 20) return Field::kTooShort;
    return ReadText(kFields, SplitAt(line, 20), rec) ? Field::kRead : Field::kUnknown;
  }
};

struct NetworkText {
  using Rec = NetworkRec;
  static constexpr std::string_view kWord = "Network";
  static constexpr Then kShort = Then::kEndRecord;
  static constexpr Then kUnknown = Then::kIgnore;
  static constexpr int32_t Rec::*kId = &Rec::netId;
  static std::optional<std::string_view> IdText(std::string_view line) { return After(line, '='); }
  static void Finish(Rec&) {}

  static Field Read(std::string_view line, Rec& rec, Problem&) {
    static const TextField<Rec> kFields[] = {
        {"Name", &Rec::name, Form::kEscaped},
        {"Abbreviation", &Rec::abbreviation, Form::kEscaped},
    };
    if (line.size() < 14) return Field::kTooShort;
    return ReadText(kFields, SplitAt(line, 14), rec) ? Field::kRead : Field::kUnknown;
  }
};

struct EquipmentText {
  using Rec = EquipmentRec;
  static constexpr std::string_view kWord = "Equipment";
  static constexpr Then kShort = Then::kEndRecord;
  static constexpr Then kUnknown = Then::kIgnore;
  static constexpr int32_t Rec::*kId = &Rec::equipId;
  static std::optional<std::string_view> IdText(std::string_view line) { return After(line, '='); }
  static void Finish(Rec&) {}

  static Field Read(std::string_view line, Rec& rec, Problem& problem) {
    static const TextField<Rec> kFields[] = {
        {"Name", &Rec::name, Form::kEscaped},
        {"Make", &Rec::make, Form::kEscaped},
        {"Model", &Rec::model, Form::kEscaped},
    };
    if (line.size() < 16) return Field::kTooShort;
    const Split split = SplitAt(line, 16);
    if (ReadText(kFields, split, rec)) return Field::kRead;
    if (split.label != "Equipment Type") return Field::kUnknown;
    return ImportEquipType(split.value, rec.equipType) ? Field::kRead
                                                       : Fail(problem, split.value, kNotEquipType);
  }
};

struct EquipSetText {
  using Rec = EquipSetRec;
  static constexpr std::string_view kWord = "Equipment Set";
  static constexpr Then kShort = Then::kEndRecord;
  static constexpr Then kUnknown = Then::kIgnore;
  static constexpr int32_t Rec::*kId = &Rec::equipSetId;
  static std::optional<std::string_view> IdText(std::string_view line) { return After(line, '='); }
  static void Finish(Rec&) {}

  static Field Read(std::string_view line, Rec& rec, Problem& problem) {
    const struct {
      std::string_view label;
      std::string& text;
      int32_t& link;
    } slots[] = {
        {"ReceiverName", rec.receiver, rec.receiverId},
        {"Receiver Name", rec.receiver, rec.receiverId},
        {"Antenna Name", rec.antenna, rec.antennaId},
        {"Preamp Name", rec.preamp, rec.preampId},
        {"Recorder Name", rec.recorder, rec.recorderId},
        {"Headphones Name", rec.headphones, rec.headphonesId},
        {"RF Amp Name", rec.rfAmp, rec.rfAmpId},
        {"Filter Name", rec.filter, rec.filterId},
        {"Other Name", rec.other, rec.otherId},
    };
    if (line.size() < 16) return Field::kTooShort;
    // The listing puts its "=" after the longest label; a line without "=" is split at 15.
    const Split split = SplitAtEquals(line, 15);
    if (split.label == "Name") {
      rec.name = ImportText(split.value);
      return Field::kRead;
    }
    for (const auto& slot : slots) {
      if (split.label == slot.label)
        return ReadLinked(split.value, Form::kEscaped, slot.text, slot.link, problem);
    }
    return Field::kUnknown;
  }
};

struct StationText {
  using Rec = StationRec;
  static constexpr std::string_view kWord = "StationId";
  static constexpr Then kShort = Then::kIgnore;
  static constexpr Then kUnknown = Then::kIgnore;
  static constexpr int32_t Rec::*kId = &Rec::stationId;
  static std::optional<std::string_view> IdText(std::string_view line) { return After(line, '='); }

  // The base-unit values the store keeps beside each value and its unit.
  static void Finish(Rec& rec) {
    rec.frequencyHz = ToBaseUnits(rec.frequency, rec.frequencyType);
    rec.daytimePowerMw = ToBaseUnits(rec.daytimePower, rec.daytimePowerType);
    rec.nighttimePowerMw = ToBaseUnits(rec.nighttimePower, rec.nighttimePowerType);
  }

  static Field Read(std::string_view line, Rec& rec, Problem& problem) {
    static const TextField<Rec> kFields[] = {
        {"Callsign", &Rec::callSign, Form::kEscaped},
        {"Station Name", &Rec::name, Form::kEscaped},
        {"Station Slogans", &Rec::slogans, Form::kEscaped},
        {"Format", &Rec::format, Form::kEscaped},
        {"Address 1", &Rec::address1, Form::kEscaped},
        {"Address 2", &Rec::address2, Form::kEscaped},
        {"City", &Rec::city, Form::kEscaped},
        {"Prov/State", &Rec::provState, Form::kEscaped},
        {"Postal/ZIP", &Rec::postalZip, Form::kEscaped},
        {"Country", &Rec::country, Form::kEscaped},
        {"Telephone", &Rec::telephone, Form::kEscaped},
        {"Fax", &Rec::fax, Form::kEscaped},
        {"Schedule", &Rec::schedule, Form::kEscaped},
        {"GPS Latitude", &Rec::latitude, Form::kRaw},
        {"GPS Longitude", &Rec::longitude, Form::kRaw},
        {"First Heard", &Rec::firstHeard, Form::kDate},
        {"Last Received", &Rec::lastReceived, Form::kDate},
        {"Defunct Date", &Rec::defunctDate, Form::kDate},
    };
    const Split s = SplitAtEquals(line, 17);
    if (ReadText(kFields, s, rec)) return Field::kRead;
    const std::string_view v = s.value;
    if (s.label == "Frequency") return ReadReal(v, rec.frequency, problem);
    if (s.label == "Frequency Type") return ReadFrequencyUnit(v, rec.frequencyType, problem);
    if (s.label == "Daytime Power") return ReadReal(v, rec.daytimePower, problem);
    if (s.label == "Daytime Power Type") return ReadPowerUnit(v, rec.daytimePowerType, problem);
    if (s.label == "Nighttime Power") return ReadReal(v, rec.nighttimePower, problem);
    if (s.label == "Nighttime Power Type") return ReadPowerUnit(v, rec.nighttimePowerType, problem);
    if (s.label == "Network") return ReadLinked(v, Form::kEscaped, rec.network, rec.netId, problem);
    if (s.label == "Active") {
      rec.active = ImportFlag(v, "Yes");
    } else if (s.label == "Locations List") {
      rec.locations = CodeList(v);
    } else if (s.label == "EquipSets List") {
      rec.equipSets = CodeList(v);
    } else {
      return Field::kUnknown;
    }
    return Field::kRead;
  }
};

struct ReportText {
  using Rec = ReceptionReportRec;
  static constexpr std::string_view kWord = "Reception Report ID";
  static constexpr Then kShort = Then::kIgnore;
  static constexpr Then kUnknown = Then::kEndRecord;
  static constexpr int32_t Rec::*kId = &Rec::receptionId;
  static std::optional<std::string_view> IdText(std::string_view line) { return After(line, '='); }
  static void Finish(Rec&) {}

  static Field Read(std::string_view line, Rec& rec, Problem& problem) {
    static const TextField<Rec> kFields[] = {
        {"Date", &Rec::date, Form::kRaw},
        {"SignalQuality", &Rec::signalQuality, Form::kEscaped},
        {"Signal Quality", &Rec::signalQuality, Form::kEscaped},
        {"Activity Report", &Rec::activityReport, Form::kEscaped},
    };
    // A short line would give the previous line's label and value again: nothing changes.
    if (line.size() <= 16) return Field::kTooShort;
    const Split s = SplitAt(line, 17);
    if (ReadText(kFields, s, rec)) return Field::kRead;
    const std::string_view v = s.value;
    if (s.label == "Location") return ReadLinked(v, Form::kRaw, rec.location, rec.locId, problem);
    if (s.label == "EquipSet")
      return ReadLinked(v, Form::kRaw, rec.equipSet, rec.equipSetId, problem);
    if (s.label == "Station") return ReadLinked(v, Form::kRaw, rec.station, rec.stationId, problem);
    if (s.label == "Distance") return ReadInteger(v, rec.distance, problem);
    if (s.label != "Posted") return Field::kUnknown;
    rec.posted = ImportFlag(v, "Yes") || ImportFlag(v, "true");
    return Field::kRead;
  }
};

struct LogEntryText {
  using Rec = LogEntryRec;
  static constexpr std::string_view kWord = "Log Entry #";
  static constexpr Then kShort = Then::kIgnore;
  static constexpr Then kUnknown = Then::kEndRecord;
  static constexpr int32_t Rec::*kId = &Rec::logId;
  static std::optional<std::string_view> IdText(std::string_view line) {
    return line.substr(kWord.size());
  }
  static void Finish(Rec&) {}

  static Field Read(std::string_view line, Rec& rec, Problem& problem) {
    static const TextField<Rec> kFields[] = {
        {"Date and Time", &Rec::dateTime, Form::kRaw},
        {"Callsign", &Rec::callSign, Form::kEscaped},
        {"City", &Rec::city, Form::kEscaped},
        {"Observations", &Rec::observations, Form::kEscaped},
        {"Location", &Rec::location, Form::kEscaped},
        {"Equipment Set", &Rec::equipSet, Form::kEscaped},
        {"Flag", &Rec::flag, Form::kEscaped},
    };
    // A short line would give the previous line's label and value again: nothing changes.
    if (line.size() <= 17) return Field::kTooShort;
    const Split s = SplitAt(line, 18);
    if (ReadText(kFields, s, rec)) return Field::kRead;
    const std::string_view v = s.value;
    if (s.label == "Frequency") return ReadReal(v, rec.freq, problem);
    if (s.label == "Frequency Type") return ReadFrequencyUnit(v, rec.freqType, problem);
    if (s.label == "LocId" || s.label == "Location ID") return ReadInteger(v, rec.locId, problem);
    if (s.label == "Equipment Set ID") return ReadInteger(v, rec.equipSetId, problem);
    if (s.label != "Posted") return Field::kUnknown;
    rec.posted = ImportFlag(v, "Yes");
    return Field::kRead;
  }
};

// ---- the frame shared by every kind ----------------------------------------------------------

template <class Kind>
bool IsRecordLine(std::string_view line) {
  return line.substr(0, Kind::kWord.size()) == Kind::kWord;
}

// A fresh record with the identifier of its record line; false when the identifier is missing or
// not a number.
template <class Kind>
bool StartRecord(std::string_view line, bool unique, typename Kind::Rec& rec, Problem& problem) {
  rec = typename Kind::Rec{};
  const std::optional<std::string_view> text = Kind::IdText(line);
  if (!text || ImportTrim(*text).empty()) {
    Fail(problem, line, kMissingIdentifier);
    return false;
  }
  int32_t id = 0;
  if (!ImportInteger(ImportTrim(*text), id)) {
    Fail(problem, ImportTrim(*text), kNotInteger);
    return false;
  }
  rec.oldId = id;
  rec.*Kind::kId = unique ? id : 0;
  return true;
}

template <class Kind>
bool Deliver(typename Kind::Rec& rec, const ImportCommit<typename Kind::Rec>& commit) {
  Kind::Finish(rec);
  return commit(rec);
}

// Reads every block of the listing; a stop request ends the reading as a success.
template <class Kind>
ImportReadResult ReadListing(std::string_view content, bool unique,
                             const ImportCommit<typename Kind::Rec>& commit) {
  typename Kind::Rec rec;
  bool inRecord = false;
  Problem problem;
  for (const TextLine& line : ListingLines(content)) {
    const std::string_view text = line.text;
    if (inRecord) {
      if (text.empty()) {
        inRecord = false;
        if (!Deliver<Kind>(rec, commit)) return {};
        continue;
      }
      if (text.front() == '#') continue;
      const Field field = Kind::Read(text, rec, problem);
      if (field == Field::kFailed)
        return ImportReadResult::Failure(line.number, problem.text, problem.message);
      if (field == Field::kRead) continue;
      // A record line the reader does not take for a field starts the next record.
      const bool starts = IsRecordLine<Kind>(text);
      const Then then = field == Field::kTooShort ? Kind::kShort : Kind::kUnknown;
      if (!starts && then == Then::kIgnore) continue;
      inRecord = false;
      if (!Deliver<Kind>(rec, commit)) return {};
      if (!starts) continue;
    } else if (text.empty() || text.front() == '#' || !IsRecordLine<Kind>(text)) {
      continue;
    }
    if (!StartRecord<Kind>(text, unique, rec, problem))
      return ImportReadResult::Failure(line.number, problem.text, problem.message);
    inRecord = true;
  }
  if (inRecord) Deliver<Kind>(rec, commit);
  return {};
}

}  // namespace

ImportReadResult ImportLocsText(std::string_view content, bool unique,
                                const ImportCommit<LocationRec>& commit) {
  return ReadListing<LocationText>(content, unique, commit);
}

ImportReadResult ImportNetsText(std::string_view content, bool unique,
                                const ImportCommit<NetworkRec>& commit) {
  return ReadListing<NetworkText>(content, unique, commit);
}

ImportReadResult ImportEquipText(std::string_view content, bool unique,
                                 const ImportCommit<EquipmentRec>& commit) {
  return ReadListing<EquipmentText>(content, unique, commit);
}

ImportReadResult ImportESText(std::string_view content, bool unique,
                              const ImportCommit<EquipSetRec>& commit) {
  return ReadListing<EquipSetText>(content, unique, commit);
}

ImportReadResult ImportStnText(std::string_view content, bool unique,
                               const ImportCommit<StationRec>& commit) {
  return ReadListing<StationText>(content, unique, commit);
}

ImportReadResult ImportRRText(std::string_view content, bool unique,
                              const ImportCommit<ReceptionReportRec>& commit) {
  return ReadListing<ReportText>(content, unique, commit);
}

ImportReadResult ImportLEText(std::string_view content, bool unique,
                              const ImportCommit<LogEntryRec>& commit) {
  return ReadListing<LogEntryText>(content, unique, commit);
}

}  // namespace dk
