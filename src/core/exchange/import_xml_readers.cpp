// The XML listing readers. A listing is joined into one text; the walk goes from one record
// element to the next, and each record's values are looked up inside that record's inner text
// only, so that reading time grows with the size of the file, not with its square. A record
// element left open, or a root element never closed, is a cut-off file: an error, never a record
// dropped or two records read as one. Inside a record, an element never closed or closed by
// another's end tag, and a value holding markup, are errors too: the record's values could not be
// told apart from the markup, and nothing of the file is imported.

#include <optional>
#include <string>
#include <string_view>

#include "exchange/import_readers.h"
#include "exchange/import_record_check.h"
#include "exchange/import_xml.h"
#include "foundation/value_forms.h"

namespace dk {
namespace {

// A value line cut at the listing line limit has lost its closing tag, and the next line of the
// listing follows it on the same line: the value is what the cut left, up to the next tag,
// without that next line's indentation. Empty when the element is closed or empty.
std::string_view CutValue(std::string_view inner, std::string_view name, size_t at) {
  const size_t gt = inner.find('>', at);
  if (gt == kXmlNone || inner[gt - 1] == '/') return {};
  if (inner.find("</" + std::string(name) + ">", gt) != kXmlNone) return {};
  size_t end = inner.find('<', gt + 1);
  if (end == kXmlNone) end = inner.size();
  while (end > gt + 1 && inner[end - 1] == ' ') --end;
  return inner.substr(gt + 1, end - gt - 1);
}

// A station's location and equipment set lists as written: "#3#7", one code per linked item.
bool CodeListOf(std::string_view text, std::string& out) {
  std::string codes;
  while (!text.empty()) {
    if (text.front() != '#') return false;
    text.remove_prefix(1);
    size_t digits = 0;
    while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') {
      ++digits;
    }
    int32_t code = 0;
    if (digits == 0 || !ImportInteger(text.substr(0, digits), code) || code > 255) return false;
    codes += static_cast<char>(code);
    text.remove_prefix(digits);
  }
  out = codes;
  return true;
}

// The values of one record element, looked up in its inner text. An element left out keeps the
// record's cleared value; an element written empty ("<callSign/>") reads as empty. The first
// value that cannot be converted becomes the record's failure, and later reads change nothing.
class XmlRecord {
 public:
  XmlRecord(const XmlJoinedText& doc, size_t at, std::string_view inner)
      : m_doc(doc), m_at(at), m_inner(inner) {}

  const ImportReadResult& Result() const { return m_result; }

  // The record's identifier into oldId, and into id in unique mode (0 otherwise).
  void Identifier(std::string_view name, bool unique, int32_t& id, int32_t& oldId) {
    const std::optional<std::string_view> value = Value(name);
    int32_t read = 0;
    if (!value || ImportTrim(*value).empty()) {
      Fail(m_at, m_inner, kMissingIdentifier);
    } else if (!ImportInteger(*value, read)) {
      Fail(*value, kNotInteger);
    }
    oldId = read;
    id = unique ? read : 0;
  }

  void Text(std::string_view name, std::string& out, std::string_view alias = {}) {
    if (const auto value = Value(name, alias)) out = ImportXmlText(*value);
  }
  void Date(std::string_view name, std::string& out, std::string_view alias = {}) {
    if (const auto value = Value(name, alias)) out = ImportXmlDate(*value);
  }
  void CodeList(std::string_view name, std::string& out) {
    const auto value = Value(name);
    if (value && !CodeListOf(*value, out)) out = ImportXmlText(*value);
  }
  // True exactly when the element holds "Yes" (a missing element reads as "No").
  bool IsYes(std::string_view name) {
    const auto value = Value(name);
    return value && ImportFlag(*value, "Yes");
  }

  void Integer(std::string_view name, int32_t& out, std::string_view alias = {}) {
    Convert(name, alias, out, ImportInteger, kNotInteger);
  }
  void Real(std::string_view name, double& out) { Convert(name, {}, out, ImportReal, kNotReal); }
  void EquipType(std::string_view name, uint8_t& out) {
    Convert(name, {}, out, ImportEquipType, kNotEquipType);
  }
  void FrequencyUnit(std::string_view name, uint8_t& out, std::string_view alias = {}) {
    Convert(name, alias, out, ImportFrequencyUnit, kNotUnit);
  }
  void PowerUnit(std::string_view name, uint8_t& out) {
    Convert(name, {}, out, ImportPowerUnit, kNotUnit);
  }

 private:
  // The value of the element name (or, when there is none, of alias); nothing when neither is
  // in the record.
  std::optional<std::string_view> Value(std::string_view name, std::string_view alias = {}) const {
    size_t at = LocateXmlNode(m_inner, name);
    if (at == kXmlNone && !alias.empty()) {
      name = alias;
      at = LocateXmlNode(m_inner, name);
    }
    if (at == kXmlNone) return std::nullopt;
    const std::string_view value = GetXmlNodeValue(m_inner, name);
    if (!value.empty()) return value;
    const std::string_view cut = CutValue(m_inner, name, at);
    return cut.empty() ? value : cut;
  }

  // A number or code: an empty element keeps the cleared value as a missing one does.
  template <class T>
  void Convert(std::string_view name, std::string_view alias, T& out,
               bool (*convert)(std::string_view, T&), std::string_view message) {
    const auto value = Value(name, alias);
    if (!value || ImportTrim(*value).empty()) return;
    if (!convert(*value, out)) Fail(*value, message);
  }

  void Fail(std::string_view value, std::string_view message) {
    Fail(static_cast<size_t>(value.data() - m_doc.text.data()), value, message);
  }
  void Fail(size_t pos, std::string_view text, std::string_view message) {
    if (m_result.ok) m_result = ImportReadResult::Failure(m_doc.LineOf(pos), text, message);
  }

  const XmlJoinedText& m_doc;
  size_t m_at;
  std::string_view m_inner;
  ImportReadResult m_result;
};

std::string Tag(std::string_view name) { return "<" + std::string(name) + ">"; }

// The root element's name: the first element that is no declaration ("<?xml") or comment; empty
// when there is none.
std::string_view RootName(std::string_view text) {
  for (size_t at = text.find('<'); at != kXmlNone; at = text.find('<', at + 1)) {
    if (at + 1 < text.size() && (text[at + 1] == '?' || text[at + 1] == '!')) continue;
    return GetXmlNodeName(text, at);
  }
  return {};
}

// After the last record element (ending just before end): no record element may follow what
// ended the walk (its records would be lost), and a root element must be closed.
ImportReadResult CheckXmlEnd(const XmlJoinedText& doc, std::string_view recordName, size_t end) {
  const std::string_view text = doc.text;
  if (LocateXmlNode(text, recordName, end) != kXmlNone)
    return ImportReadResult::Problem(doc.LineOf(end),
                                     "what stands here is no " + Tag(recordName) +
                                         " element, yet more of them follow: the file is damaged");
  const std::string_view root = RootName(text);
  if (root.empty() || root == recordName) return {};
  if (text.find("</" + std::string(root) + ">", end) != kXmlNone) return {};
  return ImportReadResult::Problem(
      doc.LineOf(text.size()), "the file ends before </" + std::string(root) + ">: it is cut off");
}

// The walk common to every kind: from the first record element to each next sibling, until there
// is none, a value fails or the commit asks to stop. An empty record element holds no record and
// is passed over; one that is not closed (before the next one starts, or at all) fails.
template <class Rec>
ImportReadResult ReadXmlListing(std::string_view content, std::string_view recordName, bool unique,
                                void (*read)(XmlRecord&, bool, Rec&),
                                const ImportCommit<Rec>& commit) {
  const XmlJoinedText doc = JoinXmlLines(content);
  const std::string_view text = doc.text;
  const std::string closing = "</" + std::string(recordName) + ">";
  size_t end = 0;
  for (size_t at = LocateXmlNode(text, recordName); at != kXmlNone;
       at = LocateXmlSibling(text, at)) {
    if (GetXmlNodeName(text, at) != recordName) break;
    const size_t gt = text.find('>', at);
    const size_t close = gt == kXmlNone ? kXmlNone : text.find(closing, gt + 1);
    if (gt != kXmlNone && text[gt - 1] == '/') {
      end = gt + 1;
      continue;
    }
    if (close == kXmlNone)
      return ImportReadResult::Problem(doc.LineOf(at), "the " + Tag(recordName) +
                                                           " element that starts here is never "
                                                           "closed: the file is cut off");
    const std::string_view inner = text.substr(gt + 1, close - gt - 1);
    if (LocateXmlNode(inner, recordName) != kXmlNone)
      return ImportReadResult::Problem(
          doc.LineOf(at),
          "the " + Tag(recordName) + " element that starts here is not closed before the next one");
    end = close + closing.size();
    if (inner.empty()) continue;
    if (const XmlFault fault = CheckXmlRecordMarkup(doc, inner); !fault.message.empty())
      return ImportReadResult::Problem(doc.LineOf(fault.pos), fault.message);
    XmlRecord record(doc, at, inner);
    Rec rec;
    read(record, unique, rec);
    if (!record.Result().ok) return record.Result();
    if (const auto problem = CheckImportedRecord(rec))
      return ImportValueFailure(doc.LineOf(at), *problem);
    if (!commit(rec)) return {};
  }
  return CheckXmlEnd(doc, recordName, end);
}

void ReadLocation(XmlRecord& r, bool unique, LocationRec& rec) {
  r.Identifier("locId", unique, rec.locId, rec.oldId);
  r.Text("name", rec.name);
  r.Text("latitude", rec.latitude);
  r.Text("longitude", rec.longitude);
  r.Text("address1", rec.address1);
  r.Text("address2", rec.address2);
  r.Text("city", rec.city);
  r.Text("provState", rec.provState);
  r.Text("postalZip", rec.postalZip);
  r.Text("country", rec.country);
}

void ReadNetwork(XmlRecord& r, bool unique, NetworkRec& rec) {
  r.Identifier("netId", unique, rec.netId, rec.oldId);
  r.Text("name", rec.name);
  r.Text("abbreviation", rec.abbreviation);
}

void ReadEquipment(XmlRecord& r, bool unique, EquipmentRec& rec) {
  r.Identifier("equipId", unique, rec.equipId, rec.oldId);
  r.Text("name", rec.name);
  r.Text("make", rec.make);
  r.Text("model", rec.model);
  r.EquipType("equipType", rec.equipType);
}

void ReadEquipSet(XmlRecord& r, bool unique, EquipSetRec& rec) {
  r.Identifier("equipSetId", unique, rec.equipSetId, rec.oldId);
  r.Text("name", rec.name);
  // The listings name the slots in lower case; the capitalised names are accepted as well.
  const struct {
    std::string_view name, id, capitalName, capitalId;
    std::string& text;
    int32_t& link;
  } slots[] = {
      {"receiver", "receiverId", "receiver", "receiverId", rec.receiver, rec.receiverId},
      {"antenna", "antennaId", "Antenna", "AntennaId", rec.antenna, rec.antennaId},
      {"preamp", "preampId", "Preamp", "PreampId", rec.preamp, rec.preampId},
      {"recorder", "recorderId", "Recorder", "RecorderId", rec.recorder, rec.recorderId},
      {"headphones", "headphonesId", "Headphones", "HeadphonesId", rec.headphones,
       rec.headphonesId},
      {"rfAmp", "rfAmpId", "RfAmp", "RfAmpId", rec.rfAmp, rec.rfAmpId},
      {"filter", "filterId", "Filter", "FilterId", rec.filter, rec.filterId},
      {"other", "otherId", "Other", "OtherId", rec.other, rec.otherId},
  };
  for (const auto& slot : slots) {
    r.Text(slot.name, slot.text, slot.capitalName);
    r.Integer(slot.id, slot.link, slot.capitalId);
  }
}

void ReadStationPlace(XmlRecord& r, StationRec& rec) {
  r.Text("address1", rec.address1);
  r.Text("address2", rec.address2);
  r.Text("city", rec.city);
  r.Text("provState", rec.provState);
  r.Text("postalZip", rec.postalZip);
  r.Text("country", rec.country);
  r.Text("telephone", rec.telephone);
  r.Text("fax", rec.fax);
  r.Text("schedule", rec.schedule);
  r.Text("latitude", rec.latitude);
  r.Text("longitude", rec.longitude);
}

void ReadStation(XmlRecord& r, bool unique, StationRec& rec) {
  r.Identifier("stationId", unique, rec.stationId, rec.oldId);
  rec.active = r.IsYes("active");
  r.Real("frequency", rec.frequency);
  r.FrequencyUnit("frequencyType", rec.frequencyType);
  r.Text("callSign", rec.callSign);
  r.Text("name", rec.name);
  r.Text("slogans", rec.slogans);
  r.Text("format", rec.format);
  r.Integer("netId", rec.netId);
  r.Text("network", rec.network);
  r.Real("daytimePower", rec.daytimePower);
  r.PowerUnit("daytimePowerType", rec.daytimePowerType);
  r.Real("nighttimePower", rec.nighttimePower);
  r.PowerUnit("nighttimePowerType", rec.nighttimePowerType);
  ReadStationPlace(r, rec);
  r.CodeList("locations", rec.locations);
  r.CodeList("equipSets", rec.equipSets);
  r.Date("firstHeard", rec.firstHeard, "firstReceived");
  r.Date("lastReceived", rec.lastReceived);
  r.Date("defunctDate", rec.defunctDate);
  rec.frequencyHz = ToBaseUnits(rec.frequency, rec.frequencyType);
  rec.daytimePowerMw = ToBaseUnits(rec.daytimePower, rec.daytimePowerType);
  rec.nighttimePowerMw = ToBaseUnits(rec.nighttimePower, rec.nighttimePowerType);
}

void ReadReceptionReport(XmlRecord& r, bool unique, ReceptionReportRec& rec) {
  r.Identifier("receptionId", unique, rec.receptionId, rec.oldId);
  r.Integer("locId", rec.locId);
  r.Text("location", rec.location);
  r.Integer("equipSetId", rec.equipSetId);
  r.Text("equipSet", rec.equipSet);
  r.Integer("stationId", rec.stationId);
  r.Text("station", rec.station);
  r.Date("date", rec.date);
  r.Text("signalQuality", rec.signalQuality);
  r.Text("activityReport", rec.activityReport);
  r.Integer("distance", rec.distance);
  rec.posted = r.IsYes("posted");
}

void ReadLogEntry(XmlRecord& r, bool unique, LogEntryRec& rec) {
  r.Identifier("logId", unique, rec.logId, rec.oldId);
  r.Date("dateTime", rec.dateTime);
  r.Real("freq", rec.freq);
  // The listings write "FreqType"; "freqType" is accepted as well.
  r.FrequencyUnit("FreqType", rec.freqType, "freqType");
  r.Text("callSign", rec.callSign);
  r.Text("city", rec.city);
  r.Text("observations", rec.observations);
  r.Integer("locId", rec.locId);
  r.Text("location", rec.location);
  r.Integer("equipSetId", rec.equipSetId);
  r.Text("equipSet", rec.equipSet);
  r.Text("flag", rec.flag);
  rec.posted = r.IsYes("posted");
}

}  // namespace

ImportReadResult ImportLocsXML(std::string_view content, bool unique,
                               const ImportCommit<LocationRec>& commit) {
  return ReadXmlListing(content, "location", unique, ReadLocation, commit);
}

ImportReadResult ImportNetsXML(std::string_view content, bool unique,
                               const ImportCommit<NetworkRec>& commit) {
  return ReadXmlListing(content, "network", unique, ReadNetwork, commit);
}

ImportReadResult ImportEquipXML(std::string_view content, bool unique,
                                const ImportCommit<EquipmentRec>& commit) {
  return ReadXmlListing(content, "equipment", unique, ReadEquipment, commit);
}

ImportReadResult ImportESXML(std::string_view content, bool unique,
                             const ImportCommit<EquipSetRec>& commit) {
  return ReadXmlListing(content, "equipSet", unique, ReadEquipSet, commit);
}

ImportReadResult ImportStnXML(std::string_view content, bool unique,
                              const ImportCommit<StationRec>& commit) {
  return ReadXmlListing(content, "station", unique, ReadStation, commit);
}

ImportReadResult ImportRRXML(std::string_view content, bool unique,
                             const ImportCommit<ReceptionReportRec>& commit) {
  return ReadXmlListing(content, "receptionReport", unique, ReadReceptionReport, commit);
}

ImportReadResult ImportLEXML(std::string_view content, bool unique,
                             const ImportCommit<LogEntryRec>& commit) {
  return ReadXmlListing(content, "logEntry", unique, ReadLogEntry, commit);
}

}  // namespace dk
