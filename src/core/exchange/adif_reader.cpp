#include "exchange/adif_reader.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "editing/calendar.h"
#include "exchange/adif_listing.h"
#include "exchange/adif_values.h"
#include "exchange/import_record_check.h"
#include "exchange/sheet_text.h"
#include "foundation/text_utils.h"
#include "foundation/value_forms.h"
#include "storage/record_layout.h"

namespace dk {
namespace {

// The fields our own export writes that a log entry takes from the catalogue, the location and
// the equipment set instead: read back without a word.
constexpr std::string_view kDerivedFields[] = {
    "SWL",           "BAND",    "COUNTRY",    "STATE",    "GRIDSQUARE",     "MY_RIG",
    "MY_GRIDSQUARE", "MY_CITY", "MY_ANTENNA", "DISTANCE", kAdifStationField};
// Other loggers keep more remarks than COMMENT: they follow it in the observations, in this
// order, each set off from the one before.
constexpr std::string_view kRemarkFields[] = {"COMMENT", "NOTES", "QSLMSG"};
constexpr std::string_view kRemarkSeparator = "; ";
// The records named in the note on remarks cut by the observations' width.
constexpr size_t kNamedCutRecords = 8;
// A longer length cannot fit in a file the import reads (see kImportFileLimit).
constexpr size_t kLongestLengthDigits = 10;
// The unknown field names a note lists before it says "...".
constexpr size_t kNamedUnknownFields = 8;
// Frequencies below this many hertz are stored in kilohertz, as a typed frequency (at most four
// digits before the point) would be; up to the next step in megahertz, then in gigahertz.
constexpr int64_t kKilohertzBelow = 10'000'000;
constexpr int64_t kMegahertzBelow = 10'000'000'000;
constexpr uint8_t kKilohertzUnit = 2, kMegahertzUnit = 3, kGigahertzUnit = 4;

std::string At(size_t offset) { return "at byte offset " + std::to_string(offset); }

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view digits) { return static_cast<int>(IntegerOf(digits)); }

// The text after the last tag of a file whose fields never met <EOR>: a cut file.
ImportReadResult Unclosed(size_t recordNo, size_t offset) {
  return ImportReadResult::Problem(0, "record " + std::to_string(recordNo) + " (its first field " +
                                          At(offset) +
                                          ") is not closed by <EOR>: the file is cut or malformed");
}

// "YYYYMMDD" as "YYYY-MM-DD" within the years the date fields take.
std::optional<std::string> DateOf(std::string_view d) {
  if (d.size() != 8 || !AllDigits(d)) return std::nullopt;
  const int year = Number(d.substr(0, 4)), month = Number(d.substr(4, 2)),
            day = Number(d.substr(6, 2));
  if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return std::nullopt;
  return std::string(d.substr(0, 4)) + "-" + std::string(d.substr(4, 2)) + "-" +
         std::string(d.substr(6, 2));
}

// "HHMM" or "HHMMSS" as "HH:MM": the stored stamp keeps no seconds.
std::optional<std::string> TimeOf(std::string_view t) {
  if ((t.size() != 4 && t.size() != 6) || !AllDigits(t)) return std::nullopt;
  if (Number(t.substr(0, 2)) > 23 || Number(t.substr(2, 2)) > 59 ||
      (t.size() == 6 && Number(t.substr(4, 2)) > 59))
    return std::nullopt;
  return std::string(t.substr(0, 2)) + ":" + std::string(t.substr(2, 2));
}

void SetFrequency(int64_t hz, LogEntryRec& rec) {
  if (hz < kKilohertzBelow) {
    rec.freq = static_cast<double>(hz) / 1e3;
    rec.freqType = kKilohertzUnit;
  } else if (hz < kMegahertzBelow) {
    rec.freq = static_cast<double>(hz) / 1e6;
    rec.freqType = kMegahertzUnit;
  } else {
    rec.freq = static_cast<double>(hz) / 1e9;
    rec.freqType = kGigahertzUnit;
  }
}

// The characters a log entry's observations hold.
size_t ObservationsCapacity() {
  for (const RecordField<LogEntryRec>& field : RecordLayout<LogEntryRec>::kFields)
    if (field.name == "observations") return field.width - 1;
  return 0;
}

// Turns the fields of one record into a log entry; what makes it unusable otherwise.
class EntryOfRecord {
 public:
  EntryOfRecord(bool utf8, int& replaced, std::set<std::string>& unknownNames, int& unknown)
      : m_utf8(utf8), m_replaced(replaced), m_unknownNames(unknownNames), m_unknown(unknown) {}

  // True when the record's NOTES or QSLMSG did not fit into the observations after COMMENT (the
  // entry holds them cut, as every text longer than its field is).
  bool RemarksCut() const { return m_remarksCut; }

  // Empty when rec holds the entry; otherwise why the record is skipped.
  std::string Fill(const AdifRecord& record, LogEntryRec& rec) {
    std::optional<std::string_view> date, time, freq, name, station;
    std::string remarks[std::size(kRemarkFields)];
    for (const AdifField& f : record) {
      const auto remark = std::find(std::begin(kRemarkFields), std::end(kRemarkFields), f.name);
      if (remark != std::end(kRemarkFields)) {
        remarks[remark - std::begin(kRemarkFields)] = Text(f.data);
        continue;
      }
      if (f.name == "QSO_DATE")
        date = ImportTrim(f.data);
      else if (f.name == "TIME_ON")
        time = ImportTrim(f.data);
      else if (f.name == "FREQ")
        freq = f.data;
      else if (f.name == "CALL")
        rec.callSign = Text(f.data);
      else if (f.name == "QTH")
        rec.city = Text(f.data);
      else if (f.name == "NAME")
        name = ImportTrim(f.data);
      else if (f.name == kAdifStationField)
        station = ImportTrim(f.data);
      else if (f.name == kAdifFlagField)
        rec.flag = Text(f.data);
      else if (f.name == kAdifPostedField)
        rec.posted = UpperAscii(ImportTrim(f.data)) == "Y";
      else if (!Derived(f.name))
        Unknown(f.name);
    }
    // Our own export repeats the station's name from APP_DIALKEEPER_STATION in NAME; another
    // logger's NAME (its operator's) has no place in a log entry.
    if (name && name != station) Unknown("NAME");
    Observe(remarks, rec);
    if (!date) return "no QSO_DATE";
    if (!time) return "no TIME_ON";
    if (!freq) return "no FREQ";
    const std::optional<std::string> d = DateOf(*date);
    if (!d) return "QSO_DATE \"" + std::string(*date) + "\" is not a date (YYYYMMDD, 1900 to 2099)";
    const std::optional<std::string> t = TimeOf(*time);
    if (!t) return "TIME_ON \"" + std::string(*time) + "\" is not a time (HHMM or HHMMSS)";
    const std::optional<int64_t> hz = HertzOfAdifMegahertz(*freq);
    if (!hz) return "FREQ \"" + std::string(*freq) + "\" is not a frequency in megahertz";
    rec.dateTime = *d + "@" + *t;
    SetFrequency(*hz, rec);
    if (const auto problem = CheckImportedRecord(rec))
      return problem->field + " \"" + problem->text + "\" is " + problem->message;
    return {};
  }

 private:
  // Spaces at the ends are dropped: some programs count the space after the data in its length.
  std::string Text(std::string_view data) {
    data = ImportTrim(data);
    return m_utf8 ? Latin1OfUtf8(data, m_replaced) : std::string(data);
  }
  // COMMENT, NOTES and QSLMSG joined into the observations.
  void Observe(const std::string (&remarks)[std::size(kRemarkFields)], LogEntryRec& rec) {
    rec.observations.clear();
    bool others = false;
    for (size_t i = 0; i < std::size(kRemarkFields); ++i) {
      if (remarks[i].empty()) continue;
      if (!rec.observations.empty()) rec.observations += kRemarkSeparator;
      rec.observations += remarks[i];
      others = others || i > 0;
    }
    m_remarksCut = others && rec.observations.size() > ObservationsCapacity();
  }
  static bool Derived(std::string_view name) {
    return std::find(std::begin(kDerivedFields), std::end(kDerivedFields), name) !=
           std::end(kDerivedFields);
  }
  void Unknown(const std::string& name) {
    ++m_unknown;
    m_unknownNames.insert(name);
  }

  bool m_utf8;
  bool m_remarksCut = false;
  int& m_replaced;
  std::set<std::string>& m_unknownNames;
  int& m_unknown;
};

// Where the records start: past a UTF-8 byte-order mark and a header. A header is free text that
// does not start with "<"; only its <EOH> matters here.
ImportReadResult StartOfRecords(std::string_view content, size_t& pos) {
  pos = content.substr(0, kUtf8Mark.size()) == kUtf8Mark ? kUtf8Mark.size() : 0;
  const size_t first = content.find_first_not_of(" \t\r\n", pos);
  if (first == std::string_view::npos || content[first] == '<') return {};
  const size_t eoh = UpperAscii(content).find("<EOH>", pos);
  if (eoh == std::string::npos)
    return ImportReadResult::Problem(
        0, "the header is not ended by <EOH> (a file without a header starts with \"<\")");
  pos = eoh + 5;
  return {};
}

// The tag opened at content[open] with its data, and in next the position after them. The
// markers <EOR> and <EOH> take no data (some programs still write "<EOR:0>").
ImportReadResult ReadTag(std::string_view content, size_t open, AdifField& field, size_t& next) {
  const size_t close = content.find('>', open);
  if (close == std::string_view::npos)
    return ImportReadResult::Problem(0, "the tag " + At(open) + " is never closed by \">\"");
  const std::string_view inside = content.substr(open + 1, close - open - 1);
  const size_t colon = inside.find(':');
  field.name = UpperAscii(ImportTrim(inside.substr(0, colon)));
  field.offset = open;
  next = close + 1;
  if (field.name.empty())
    return ImportReadResult::Problem(0, "the tag " + At(open) + " has no field name");
  if (field.name == "EOR" || field.name == "EOH") return {};
  const std::string where = "the field " + field.name + " " + At(open);
  if (colon == std::string_view::npos)
    return ImportReadResult::Problem(0, where + " has no length (<" + field.name + ":LENGTH>)");
  const std::string_view lengthAndType = inside.substr(colon + 1);
  const std::string_view length = ImportTrim(lengthAndType.substr(0, lengthAndType.find(':')));
  if (!AllDigits(length))
    return ImportReadResult::Problem(
        0, "the length of " + where + " is not a number: \"" + std::string(length) + "\"");
  const size_t bytes = length.size() > kLongestLengthDigits
                           ? content.size()
                           : static_cast<size_t>(IntegerOf(length));
  if (bytes > content.size() - next)
    return ImportReadResult::Problem(
        0, where + " (length " + std::string(length) + ") runs past the end of the file");
  field.data = content.substr(next, bytes);
  next += bytes;
  return {};
}

std::string UnknownNote(int unknown, const std::set<std::string>& names) {
  std::string note = std::to_string(unknown) +
                     (unknown == 1 ? " unknown field" : " unknown fields") + " ignored (";
  size_t listed = 0;
  for (const std::string& name : names) {
    if (listed == kNamedUnknownFields) {
      note += ", ...";
      break;
    }
    note += (listed++ == 0 ? "" : ", ") + name;
  }
  return note + ")";
}

// "2 records' NOTES or QSLMSG cut ...": the operator learns that other loggers' remarks were
// shortened, and where.
std::string RemarksCutNote(const std::vector<size_t>& records) {
  std::string note = "NOTES or QSLMSG of " + std::to_string(records.size()) +
                     (records.size() == 1 ? " record" : " records") +
                     " cut: the observations hold " + std::to_string(ObservationsCapacity()) +
                     " characters, COMMENT first (record" + (records.size() == 1 ? " " : "s ");
  for (size_t i = 0; i < records.size() && i < kNamedCutRecords; ++i)
    note += (i == 0 ? "" : ", ") + std::to_string(records[i]);
  return note + (records.size() > kNamedCutRecords ? ", ...)" : ")");
}

}  // namespace

ImportReadResult ReadAdifRecords(std::string_view content, std::vector<AdifRecord>& records) {
  records.clear();
  size_t pos = 0;
  if (ImportReadResult start = StartOfRecords(content, pos); !start.ok) return start;
  AdifRecord current;
  while ((pos = content.find('<', pos)) != std::string_view::npos) {
    AdifField tag;
    if (ImportReadResult read = ReadTag(content, pos, tag, pos); !read.ok) {
      records.clear();
      return read;
    }
    if (tag.name == "EOR") {
      if (!current.empty()) records.push_back(std::move(current));
      current.clear();
    } else if (tag.name == "EOH") {
      current.clear();  // the header's own fields
    } else {
      current.push_back(std::move(tag));
    }
  }
  if (!current.empty()) {
    const size_t recordNo = records.size() + 1;
    records.clear();
    return Unclosed(recordNo, current.front().offset);
  }
  return {};
}

ImportReadResult ImportLEAdif(std::string_view content, bool unique,
                              const ImportCommit<LogEntryRec>& commit) {
  (void)unique;  // an ADIF record carries no identifier of ours
  std::vector<AdifRecord> records;
  ImportReadResult result = ReadAdifRecords(content, records);
  if (!result.ok) return result;
  // Text above ASCII is UTF-8 when all of it forms UTF-8 characters, else Latin-1.
  const bool utf8 = IsUtf8(content);
  int replaced = 0, unknown = 0;
  std::set<std::string> unknownNames;
  EntryOfRecord entryOf(utf8, replaced, unknownNames, unknown);
  size_t committed = 0;
  std::vector<size_t> remarksCut;
  for (size_t n = 0; n < records.size(); ++n) {
    LogEntryRec rec;
    const std::string skipped = entryOf.Fill(records[n], rec);
    if (!skipped.empty()) {
      result.notes.push_back("record " + std::to_string(n + 1) + ": " + skipped + "; skipped");
      continue;
    }
    if (entryOf.RemarksCut()) remarksCut.push_back(n + 1);
    ++committed;
    if (!commit(rec)) break;
  }
  // Records that were all skipped leave nothing to import: the first reason says why.
  if (committed == 0 && !result.notes.empty()) {
    const size_t more = result.notes.size() - 1;
    return ImportReadResult::Problem(
        0, "no record of the file can be imported: " + result.notes.front() +
               (more > 0 ? " (and " + std::to_string(more) + " more skipped)" : ""));
  }
  if (!remarksCut.empty()) result.notes.push_back(RemarksCutNote(remarksCut));
  if (unknown > 0) result.notes.push_back(UnknownNote(unknown, unknownNames));
  if (replaced > 0) result.notes.push_back(ReplacedNote(replaced));
  return result;
}

}  // namespace dk
