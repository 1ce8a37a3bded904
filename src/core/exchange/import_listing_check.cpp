#include "exchange/import_listing_check.h"

#include <algorithm>
#include <string>

#include "exchange/listing_values.h"
#include "exchange/sheet_text.h"

namespace dk {
namespace {

constexpr std::string_view kCutLine =
    "the file ends inside this line, which has no line end: the file is cut off";
constexpr std::string_view kCutRecord =
    "the file ends inside a record (no empty line closes the last one): the file is cut off";
constexpr std::string_view kCutStation =
    "the last station ends before its Callsign line: the file is cut off";

// The kinds as listings name them: in their title ("# Locations listing for Operator ...") and
// as XML elements (the root and the record). A kind that cannot be imported has no category.
struct KindName {
  std::string_view name;
  std::optional<ImportCategory> category;
};

constexpr std::string_view kRadioBands = "radio bands";

constexpr KindName kTitles[] = {
    {"Stations", ImportCategory::kStations},
    {"Reception Reports", ImportCategory::kReceptionReports},
    {"Log Entries", ImportCategory::kLogEntries},
    {"Logs", ImportCategory::kLogEntries},
    {"Locations", ImportCategory::kLocations},
    {"Equipment Sets", ImportCategory::kEquipSets},
    {"Equipment Items", ImportCategory::kEquipment},
    {"Networks", ImportCategory::kNetworks},
    {"Radio Bands", std::nullopt},
};

constexpr KindName kElements[] = {
    {"stations", ImportCategory::kStations},
    {"station", ImportCategory::kStations},
    {"receptionReports", ImportCategory::kReceptionReports},
    {"receptionReport", ImportCategory::kReceptionReports},
    {"log", ImportCategory::kLogEntries},
    {"logEntries", ImportCategory::kLogEntries},
    {"logEntry", ImportCategory::kLogEntries},
    {"locations", ImportCategory::kLocations},
    {"location", ImportCategory::kLocations},
    {"equipSets", ImportCategory::kEquipSets},
    {"equipSet", ImportCategory::kEquipSets},
    {"equipmentRecs", ImportCategory::kEquipment},
    {"equipment", ImportCategory::kEquipment},
    {"networks", ImportCategory::kNetworks},
    {"network", ImportCategory::kNetworks},
    {"radioBands", std::nullopt},
    {"radioBand", std::nullopt},
};

// The reference kinds list every record they hold, so their "total" count is the listed count.
bool ListsEveryRecord(ImportCategory category) { return category <= ImportCategory::kEquipSets; }

int LineAt(std::string_view content, size_t pos) {
  return 1 + static_cast<int>(std::count(content.begin(), content.begin() + pos, '\n'));
}

// The file's lines one by one, with their numbers, a CR before the LF dropped.
class LineCursor {
 public:
  explicit LineCursor(std::string_view content) : m_content(content) {}
  bool Next(std::string_view& line) {
    if (m_at >= m_content.size()) return false;
    size_t end = m_content.find('\n', m_at);
    if (end == std::string_view::npos) end = m_content.size();
    line = m_content.substr(m_at, end - m_at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    m_at = end + 1;
    ++m_number;
    return true;
  }
  int Number() const { return m_number; }

 private:
  std::string_view m_content;
  size_t m_at = 0;
  int m_number = 0;
};

ImportReadResult CheckEncoding(std::string_view content) {
  if (content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF"))
    return ImportReadResult::Problem(
        1, "the file is UTF-16 text; listings are 8-bit text: save it as ANSI (Latin-1) text");
  if (const size_t nul = content.find('\0'); nul != std::string_view::npos)
    return ImportReadResult::Problem(
        LineAt(content, nul),
        "the file holds NUL bytes: it is UTF-16 text or no text at all, and listings are 8-bit "
        "text");
  if (content.find('\r') != std::string_view::npos && content.find('\n') == std::string_view::npos)
    return ImportReadResult::Problem(
        1, "the lines end in CR alone (an old Mac text file): save it with CR LF or LF line ends");
  return {};
}

std::string WrongKind(std::optional<ImportCategory> theirs, ImportCategory ours) {
  return "the file is a listing of " + std::string(theirs ? CategoryWord(*theirs) : kRadioBands) +
         ", not of " + std::string(CategoryWord(ours));
}

// The kind a title line names ("# Locations listing for Operator Ann"); nothing when the line is
// no title or names no kind that listings have.
std::optional<KindName> TitleKind(std::string_view line) {
  std::string_view words = ImportTrim(line.substr(1));
  const size_t listing = words.find(" listing");
  if (listing == std::string_view::npos) return std::nullopt;
  const std::string_view after = words.substr(listing + 8);
  if (!after.empty() && !after.starts_with(" for")) return std::nullopt;
  words = words.substr(0, listing);
  for (const KindName& kind : kTitles)
    if (kind.name == words) return kind;
  return std::nullopt;
}

// A count line of the header: "#  Found 12 matching stations:" or "#  Found 3 Locations total.".
struct CountLine {
  int32_t count = 0;
  bool matching = false;
};

std::optional<CountLine> CountOf(std::string_view line) {
  std::string_view words = ImportTrim(line.substr(1));
  if (!words.starts_with("Found ")) return std::nullopt;
  words.remove_prefix(6);
  const size_t space = words.find(' ');
  CountLine count;
  if (space == std::string_view::npos || !ImportInteger(words.substr(0, space), count.count))
    return std::nullopt;
  const std::string_view rest = words.substr(space + 1);
  count.matching = rest.starts_with("matching ");
  if (!count.matching && !rest.ends_with(" total.")) return std::nullopt;
  return count;
}

// The header of a text or CSV listing (its first lines, empty or "#"): the kind its title names
// and the count of listed records.
ImportListingCheck ReadHeader(ImportCategory category, std::string_view content) {
  ImportListingCheck check;
  LineCursor lines(content);
  std::string_view line;
  std::optional<CountLine> total;
  int totalLine = 0;
  while (lines.Next(line)) {
    line = ImportTrim(line);
    if (line.empty()) continue;
    if (line.front() != '#') break;
    if (const auto kind = TitleKind(line); kind && kind->category != category) {
      check.result = ImportReadResult::Problem(lines.Number(), WrongKind(kind->category, category));
      return check;
    }
    if (const auto count = CountOf(line)) {
      if (count->matching) {
        check.listed = count->count;
        check.listedLine = lines.Number();
      } else {
        total = count;
        totalLine = lines.Number();
      }
    }
  }
  if (!check.listed && total && ListsEveryRecord(category)) {
    check.listed = total->count;
    check.listedLine = totalLine;
  }
  return check;
}

// The kind the first element of an XML listing names, when it is another one.
ImportReadResult CheckXmlKind(ImportCategory category, std::string_view content) {
  LineCursor lines(content);
  std::string_view line;
  while (lines.Next(line)) {
    line = ImportTrim(line);
    // The declaration and the filter lines (comments, or "#" lines in older listings).
    if (line.empty() || line.front() == '#' || line.starts_with("<?") || line.starts_with("<!--"))
      continue;
    if (line.front() != '<') return {};
    const size_t end = std::min(line.find_first_of(">/ ", 1), line.size());
    const std::string_view name = line.substr(1, end - 1);
    for (const KindName& kind : kElements)
      if (kind.name == name && kind.category != category)
        return ImportReadResult::Problem(lines.Number(), WrongKind(kind.category, category));
    return {};
  }
  return {};
}

// The last line of content that ends with a line end, and its number; content ends with LF.
struct LastLine {
  std::string_view text;
  int number = 0;
};

LastLine LastEndedLine(std::string_view content) {
  LastLine last;
  last.number = static_cast<int>(std::count(content.begin(), content.end(), '\n'));
  const std::string_view before = content.substr(0, content.size() - 1);
  const size_t start = before.rfind('\n');
  last.text = before.substr(start == std::string_view::npos ? 0 : start + 1);
  if (!last.text.empty() && last.text.back() == '\r') last.text.remove_suffix(1);
  return last;
}

// Every text listing block but a station's ends with an empty line. A block whose last line the
// writer cut at the line limit lost that line's end, and the empty line ends the cut line instead.
ImportReadResult CheckTextEnd(ImportCategory category, std::string_view content) {
  if (category == ImportCategory::kStations) {
    // Walk back to the last station's record line: its Callsign line (always written) must follow.
    bool callSign = false;
    size_t end = content.size();
    // The walk starts at the empty text after the last line end, one past the last line.
    int number = static_cast<int>(std::count(content.begin(), content.end(), '\n')) + 1;
    while (end > 0) {
      const size_t start = content.rfind('\n', end - 1);
      const size_t from = start == std::string_view::npos ? 0 : start + 1;
      const std::string_view line = ImportTrim(content.substr(from, end - from));
      if (line.starts_with("Callsign")) callSign = true;
      if (line.starts_with("StationId"))
        return callSign ? ImportReadResult{} : ImportReadResult::Problem(number, kCutStation);
      if (start == std::string_view::npos) break;
      end = start;
      --number;
    }
    return {};
  }
  const LastLine last = LastEndedLine(content);
  const std::string_view text = ImportTrim(last.text);
  if (text.empty() || text.front() == '#' || last.text.size() >= kListingLineLimit) return {};
  return ImportReadResult::Problem(last.number, kCutRecord);
}

}  // namespace

ImportListingCheck CheckImportListing(ImportCategory category, ListingFormat format,
                                      std::string_view content) {
  ImportListingCheck check;
  check.result = CheckEncoding(content);
  if (!check.result.ok) return check;
  if (format == ListingFormat::kXml) {
    check.result = CheckXmlKind(category, content);
    return check;
  }
  // A sheet or an ADIF file has no comment lines to check: its reader checks its header and
  // every record.
  if (format == ListingFormat::kSheet || format == ListingFormat::kAdif) return check;
  check = ReadHeader(category, content);
  if (!check.result.ok || content.empty()) return check;
  if (content.back() != '\n') {
    const size_t start = content.rfind('\n');
    const std::string_view last = content.substr(start == std::string_view::npos ? 0 : start + 1);
    if (!ImportTrim(last).empty()) {
      check.result = ImportReadResult::Problem(LineAt(content, content.size()), kCutLine);
      return check;
    }
    content = content.substr(0, start == std::string_view::npos ? 0 : start + 1);
    if (content.empty()) return check;
  }
  if (format == ListingFormat::kText) check.result = CheckTextEnd(category, content);
  return check;
}

ImportReadResult ListingTextOf(std::string_view content, std::optional<std::string>& latin1) {
  latin1.reset();
  if (content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF") ||
      content.find('\0') != std::string_view::npos)
    return {};
  const bool marked = content.starts_with(kUtf8Mark);
  const std::string_view body = marked ? content.substr(kUtf8Mark.size()) : content;
  const bool wide = std::any_of(body.begin(), body.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (!marked && !wide) return {};
  const size_t bad = FirstNonUtf8(body);
  const size_t offset = marked ? kUtf8Mark.size() : 0;
  if (bad == std::string_view::npos) {
    int replaced = 0;
    latin1 = Latin1OfUtf8(body, replaced);
    ImportReadResult result;
    result.notes.push_back("read as UTF-8 text");
    if (replaced > 0) result.notes.push_back(ReplacedNote(replaced));
    return result;
  }
  if (marked)
    return ImportReadResult::Problem(
        LineAt(content, offset + bad),
        "the file starts with the UTF-8 byte-order mark, but this line is not UTF-8 text: save "
        "the file again as UTF-8 or as Latin-1 (ANSI) text");
  const auto control = std::find_if(body.begin(), body.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 && b <= 0x9F;
  });
  if (control == body.end()) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto b = static_cast<unsigned char>(*control);
  return ImportReadResult::Problem(
      LineAt(content, static_cast<size_t>(control - body.begin())),
      std::string("the file is neither UTF-8 nor Latin-1 text: byte 0x") + kHex[b >> 4] +
          kHex[b & 15] +
          " on this line is no Latin-1 character (Windows-1252 quotes and dashes are): save the "
          "file as UTF-8 or as Latin-1 (ANSI) text");
}

ImportReadResult CheckListedCount(const ImportListingCheck& check, size_t records) {
  if (!check.listed || static_cast<size_t>(*check.listed) == records) return {};
  return ImportReadResult::Problem(check.listedLine,
                                   "the header counts " + std::to_string(*check.listed) +
                                       " records but the file holds " + std::to_string(records) +
                                       ": the file is cut off or was changed");
}

}  // namespace dk
