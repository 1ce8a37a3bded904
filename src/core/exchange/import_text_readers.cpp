// The text listing readers. A listing is a header of "#" lines followed by one block per record:
// a record line that names the record's identifier, then "label = value" lines, the block ending
// at an empty line (stations: at the next record line). A line of a block that is neither a record
// line nor holds "=" is refused with its line. Every value is read back in the form the
// text listing writer gave it, so that a listing read and written again gives the same bytes.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "exchange/import_readers.h"
#include "exchange/import_record_check.h"
#include "exchange/import_text_fields.h"
#include "exchange/listing_values.h"
#include "foundation/value_forms.h"

namespace dk {
namespace {

using namespace text_import;

// ---- the kinds -------------------------------------------------------------------------------

std::optional<std::string_view> After(std::string_view line, char c) {
  // Nothing when c is absent, an empty view when c is the last character; StartRecord treats both
  // as a missing identifier.
  const size_t at = line.find(c);
  if (at == std::string_view::npos) return std::nullopt;
  return line.substr(at + 1);
}

// Each kind tells ReadListing how its listing looks: the word that opens a record line, where the
// identifier stands, and what a short or unknown line does to the record. Here both are ignored,
// so a location ends only at an empty line, the next record line or the end of the listing.
struct LocationText {
  using Rec = LocationRec;
  static constexpr std::string_view kWord = "Location";
  static constexpr Then kShort = Then::kIgnore;
  static constexpr Then kUnknown = Then::kIgnore;
  static constexpr int32_t Rec::*kId = &Rec::locId;
  // The identifier follows "#" rather than "=": "Location #12" gives "12".
  static std::optional<std::string_view> IdText(std::string_view line) { return After(line, '#'); }
  static void Finish(Rec&) {}

  static Field Read(std::string_view line, Rec& rec, Problem&) {
    // The table holds pointers to members, not to one record's data, so a single static copy
    // serves every record.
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
    // Labels and values stand at fixed columns with the separator in column 20. A trimmed line
    // with an empty value ends there, so exactly 20 characters are enough and the member is set
    // from an empty value.
    if (line.size() < 20) return Field::kTooShort;
    return ReadText(kFields, SplitAt(line, 20), rec) ? Field::kRead : Field::kUnknown;
  }
};

// A line too short to reach the separator column ends a network, while an unknown label is only
// passed over. After such an end, the rest of the block is skipped up to the next record line.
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
    // The separator is in column 14, and a line ending there is a field with an empty value.
    // Anything shorter is reported as kTooShort, which closes the record.
    if (line.size() < 14) return Field::kTooShort;
    return ReadText(kFields, SplitAt(line, 14), rec) ? Field::kRead : Field::kUnknown;
  }
};

// The record word "Equipment" also begins the field label "Equipment Type". ReadListing therefore
// offers a line to Read first and takes it as a new record only when Read does not know it.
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
    // This field is handled outside the table because its value becomes a type code and can be
    // refused, whereas the table's text fields cannot fail.
    if (split.label != "Equipment Type") return Field::kUnknown;
    return ImportEquipType(split.value, rec.equipType) ? Field::kRead
                                                       : Fail(problem, split.value, kNotEquipType);
  }
};

// Each part of the set is a name with its link, "name (#id)", so one line fills two members. The
// set's own name has no link and is read separately.
struct EquipSetText {
  using Rec = EquipSetRec;
  static constexpr std::string_view kWord = "Equipment Set";
  static constexpr Then kShort = Then::kEndRecord;
  static constexpr Then kUnknown = Then::kIgnore;
  static constexpr int32_t Rec::*kId = &Rec::equipSetId;
  static std::optional<std::string_view> IdText(std::string_view line) { return After(line, '='); }
  static void Finish(Rec&) {}

  static Field Read(std::string_view line, Rec& rec, Problem& problem) {
    // The slots refer to members of this very record, so the table is built on each call and must
    // not be made static like the member pointer tables of the other kinds.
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
    // Any line shorter than 16 characters ends the record, even one holding "=", because this test
    // comes before the split.
    if (line.size() < 16) return Field::kTooShort;
    // The listing puts its "=" after the longest label (a line without one never gets here).
    const Split split = SplitAtEquals(line, 15);
    if (split.label == "Name") {
      rec.name = ImportText(split.value);
      return Field::kRead;
    }
    // "ReceiverName" and "Receiver Name" lead to the same two members, so either spelling is read;
    // if both occur, the later line wins.
    for (const auto& slot : slots) {
      if (split.label == slot.label)
        return ReadLinked(split.value, Form::kEscaped, slot.text, slot.link, problem);
    }
    return Field::kUnknown;
  }
};

// Read never returns kTooShort for a station, so only kUnknown decides about lines it does not
// take. A "StationId" line matches no field label and in that way starts the next station.
struct StationText {
  using Rec = StationRec;
  static constexpr std::string_view kWord = "StationId";
  static constexpr Then kShort = Then::kIgnore;
  static constexpr Then kUnknown = Then::kIgnore;
  static constexpr int32_t Rec::*kId = &Rec::stationId;
  static std::optional<std::string_view> IdText(std::string_view line) { return After(line, '='); }

  // The base-unit values the store keeps beside each value and its unit.
  static void Finish(Rec& rec) {
    // This has to wait for the end of the block: a value and its unit come on separate lines, and
    // neither is complete until both have been read.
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
    // Splitting at "=" is needed because some labels reach past column 17: "Nighttime Power Type"
    // has 20 characters. Column 17 serves only a record line without "=", since other lines
    // lacking it are refused before Read.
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
      // The flag and the two code lists report no problem, unlike the numbers and units above:
      // whatever the value is, the line counts as read.
      rec.active = ImportFlag(v, "Yes");
    } else if (s.label == "Locations List") {
      // "#3#7" becomes a string of two characters with the codes 3 and 7, not readable text.
      rec.locations = CodeList(v);
    } else if (s.label == "EquipSets List") {
      rec.equipSets = CodeList(v);
    } else {
      return Field::kUnknown;
    }
    return Field::kRead;
  }
};

// An unknown label ends a report, and the remaining lines of its block are then skipped; a short
// line is ignored. Adding a field to the listing therefore needs its label here, or everything
// after it in the block is lost.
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
    // The separator is in column 17, so a line of exactly 17 characters has an empty value. A
    // record line "Reception Report ID = 5" splits into "Reception Report" and "ID = 5"; no field
    // has that label, so it starts the next report.
    const Split s = SplitAt(line, 17);
    if (ReadText(kFields, s, rec)) return Field::kRead;
    const std::string_view v = s.value;
    // The three copied names are taken as they stand, while the station and equipment set kinds
    // read theirs as escaped text.
    if (s.label == "Location") return ReadLinked(v, Form::kRaw, rec.location, rec.locId, problem);
    if (s.label == "EquipSet")
      return ReadLinked(v, Form::kRaw, rec.equipSet, rec.equipSetId, problem);
    if (s.label == "Station") return ReadLinked(v, Form::kRaw, rec.station, rec.stationId, problem);
    if (s.label == "Distance") return ReadInteger(v, rec.distance, problem);
    if (s.label != "Posted") return Field::kUnknown;
    // Two spellings of a set flag are accepted here; the log entry kind tests only "Yes".
    rec.posted = ImportFlag(v, "Yes") || ImportFlag(v, "true");
    return Field::kRead;
  }
};

// Like a report, a log entry is ended by an unknown label but not by a short line. Location and
// equipment set come as separate name and identifier fields, not in the "name (#id)" form.
struct LogEntryText {
  using Rec = LogEntryRec;
  static constexpr std::string_view kWord = "Log Entry #";
  static constexpr Then kShort = Then::kIgnore;
  static constexpr Then kUnknown = Then::kEndRecord;
  static constexpr int32_t Rec::*kId = &Rec::logId;
  static std::optional<std::string_view> IdText(std::string_view line) {
    // The identifier follows the word directly: "Log Entry #12" gives "12". The line must already
    // have passed IsRecordLine, as substr throws on a line shorter than the word.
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
    // The separator is in column 18, one further than in a report, so the shortest line accepted
    // has 18 characters and an empty value.
    const Split s = SplitAt(line, 18);
    if (ReadText(kFields, s, rec)) return Field::kRead;
    const std::string_view v = s.value;
    if (s.label == "Frequency") return ReadReal(v, rec.freq, problem);
    if (s.label == "Frequency Type") return ReadFrequencyUnit(v, rec.freqType, problem);
    // Both labels fill the same member, so either spelling of the location's identifier is read.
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
  // Only the beginning is compared, and a line shorter than the word simply does not match. A
  // match inside a record is not yet proof of a new one, as "Equipment Type" shows.
  return line.substr(0, Kind::kWord.size()) == Kind::kWord;
}

// A fresh record with the identifier of its record line; false when the identifier is missing or
// not a number.
template <class Kind>
bool StartRecord(std::string_view line, bool unique, typename Kind::Rec& rec, Problem& problem) {
  // The caller uses one record object for the whole listing; without this reset, a field absent
  // from this block would keep the previous record's value.
  rec = typename Kind::Rec{};
  const std::optional<std::string_view> text = Kind::IdText(line);
  // A missing identifier is reported with the whole line, a malformed one below with just the
  // identifier's text.
  if (!text || ImportTrim(*text).empty()) {
    Fail(problem, line, kMissingIdentifier);
    return false;
  }
  int32_t id = 0;
  if (!ImportInteger(ImportTrim(*text), id)) {
    Fail(problem, ImportTrim(*text), kNotInteger);
    return false;
  }
  // The listing's identifier is always kept in oldId, but becomes the record's own only when
  // unique is set. "Network = 12" without unique gives oldId 12 and netId 0.
  rec.oldId = id;
  rec.*Kind::kId = unique ? id : 0;
  return true;
}

// Hands the finished record on once its values are checked. Nothing: read on; a result: stop the
// reading with it (a refused value, or ok when the commit asked to stop).
template <class Kind>
std::optional<ImportReadResult> Deliver(typename Kind::Rec& rec,
                                        const ImportCommit<typename Kind::Rec>& commit, int line) {
  // Finish comes first so that both the check and the commit see the derived values.
  Kind::Finish(rec);
  // The failure carries the line that opened the record, not the line of the refused value,
  // because the check runs after the whole block has been read.
  if (const auto problem = CheckImportedRecord(rec)) return ImportValueFailure(line, *problem);
  if (!commit(rec)) return ImportReadResult{};
  return std::nullopt;
}

// Reads every block of the listing; a stop request ends the reading as a success.
template <class Kind>
ImportReadResult ReadListing(std::string_view content, bool unique,
                             const ImportCommit<typename Kind::Rec>& commit) {
  typename Kind::Rec rec;
  bool inRecord = false;
  int recordLine = 0;  // the line that started the record being read
  Problem problem;
  for (const TextLine& line : ListingLines(content)) {
    const std::string_view text = line.text;
    if (inRecord) {
      // An empty line closes the block. The flag is cleared before delivery, so the same record is
      // not handed on again at the end of the listing.
      if (text.empty()) {
        inRecord = false;
        if (auto stop = Deliver<Kind>(rec, commit, recordLine)) return *stop;
        continue;
      }
      // Lines are already trimmed, so an indented "#" line is skipped too, and it does not end the
      // record.
      if (text.front() == '#') continue;
      // Record lines are let through without "=", since some kinds have none in theirs, as in "Log
      // Entry #12".
      if (!IsRecordLine<Kind>(text) && !IsFieldLine(text))
        return ImportReadResult::Failure(line.number, text, kNotFieldLine);
      // Read must see the line before the record word is allowed to count, or an "Equipment Type"
      // field would cut its own record in two.
      const Field field = Kind::Read(text, rec, problem);
      if (field == Field::kFailed)
        return ImportReadResult::Failure(line.number, problem.text, problem.message);
      if (field == Field::kRead) continue;
      // A record line the reader does not take for a field starts the next record.
      const bool starts = IsRecordLine<Kind>(text);
      // The kind's choice applies only to lines that do not start a record; a starting line closes
      // the current record even where the kind says kIgnore.
      const Then then = field == Field::kTooShort ? Kind::kShort : Kind::kUnknown;
      if (!starts && then == Then::kIgnore) continue;
      inRecord = false;
      if (auto stop = Deliver<Kind>(rec, commit, recordLine)) return *stop;
      // A record ended by a short or unknown line leaves inRecord false, so the lines after it are
      // skipped until a record line comes. A starting line goes on below and is used a second
      // time, now to open the new record.
      if (!starts) continue;
    } else if (text.empty() || text.front() == '#' || !IsRecordLine<Kind>(text)) {
      // Outside a record nothing is refused: header lines, stray text and the rest of an ended
      // block are passed over without a failure.
      continue;
    }
    // Reached both from outside a record and straight after closing one, so consecutive blocks
    // need no empty line between them.
    if (!StartRecord<Kind>(text, unique, rec, problem))
      return ImportReadResult::Failure(line.number, problem.text, problem.message);
    inRecord = true;
    recordLine = line.number;
  }
  // The last block may end with the listing instead of an empty line and is delivered here. A
  // listing without any record line commits nothing and still succeeds.
  if (inRecord)
    if (auto stop = Deliver<Kind>(rec, commit, recordLine)) return *stop;
  return {};
}

}  // namespace

// Records go to commit one by one as their blocks end, so those before a failing line have already
// been handed on when the failure returns. This holds for each of the entry points below, which
// differ only in the kind they choose.
ImportReadResult ImportLocsText(std::string_view content, bool unique,
                                const ImportCommit<LocationRec>& commit) {
  return ReadListing<LocationText>(content, unique, commit);
}

// The record word is "Network" and the identifier is whatever follows the first "=" of that line.
ImportReadResult ImportNetsText(std::string_view content, bool unique,
                                const ImportCommit<NetworkRec>& commit) {
  return ReadListing<NetworkText>(content, unique, commit);
}

// An equipment type that cannot be read stops the whole reading at its line, not just that record.
ImportReadResult ImportEquipText(std::string_view content, bool unique,
                                 const ImportCommit<EquipmentRec>& commit) {
  return ReadListing<EquipmentText>(content, unique, commit);
}

// A link that is not an integer stops the reading; a name without a "(#id)" part is accepted and
// leaves the link at its fresh value.
ImportReadResult ImportESText(std::string_view content, bool unique,
                              const ImportCommit<EquipSetRec>& commit) {
  return ReadListing<EquipSetText>(content, unique, commit);
}

// Frequency and power values reach commit together with their base-unit forms, filled in by
// Finish.
ImportReadResult ImportStnText(std::string_view content, bool unique,
                               const ImportCommit<StationRec>& commit) {
  return ReadListing<StationText>(content, unique, commit);
}

// The date is passed on exactly as written, so any judgement of it is left to the record check
// before commit.
ImportReadResult ImportRRText(std::string_view content, bool unique,
                              const ImportCommit<ReceptionReportRec>& commit) {
  return ReadListing<ReportText>(content, unique, commit);
}

// The date and time are likewise taken unconverted, while the frequency and its unit are parsed
// and can stop the reading.
ImportReadResult ImportLEText(std::string_view content, bool unique,
                              const ImportCommit<LogEntryRec>& commit) {
  return ReadListing<LogEntryText>(content, unique, commit);
}

}  // namespace dk
