#include "exchange/xml_listing.h"

#include <string_view>
#include <utility>

#include "exchange/listing_values.h"
#include "foundation/text_file.h"
#include "foundation/text_utils.h"
#include "foundation/value_forms.h"

namespace dk {
namespace {

// The Import Center's reader expects one element a line: records at four spaces, values at eight.
constexpr std::string_view kRecordIndent = "    ";
constexpr std::string_view kValueIndent = "        ";
// The bytes are the records' own Latin-1, so the declaration says so.
constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";

std::string Line(std::string_view text) { return std::string(text) + std::string(kLineEnd); }

// What a character takes in the file: the five characters XML reserves as their standard
// entities, any other as itself.
std::string_view EntityOf(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\'': return "&apos;";
    case '"': return "&quot;";
    default: return {};
  }
}

size_t EscapedSize(char c) {
  const std::string_view entity = EntityOf(c);
  return entity.empty() ? 1 : entity.size();
}

// The longest beginning of text whose escaped form takes at most budget characters: a value is
// cut before it is escaped, so that no entity and no closing tag is ever cut.
std::string_view Fit(std::string_view text, size_t budget) {
  size_t used = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    used += EscapedSize(text[i]);
    if (used > budget) return text.substr(0, i);
  }
  return text;
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    const std::string_view entity = EntityOf(c);
    if (entity.empty())
      out += c;
    else
      out += entity;
  }
}

// A value line: the indent, the element (empty as "<name/>") and the line end; the text is
// escaped here and cut first so that the whole line stays within budget characters.
std::string ValueLine(std::string_view name, std::string_view text, size_t budget) {
  const size_t markup = kValueIndent.size() + 2 * name.size() + 5 + kLineEnd.size();
  const std::string_view value = Fit(text, budget > markup ? budget - markup : 0);
  std::string out;
  out.reserve(markup + value.size() + 16);
  out += kValueIndent;
  out += '<';
  out += name;
  if (value.empty()) {
    out += "/>";
  } else {
    out += '>';
    AppendEscaped(out, value);
    out += "</";
    out += name;
    out += '>';
  }
  out += kLineEnd;
  return out;
}

// A value line that is always written; a text longer than the listing's limit is cut to it.
std::string Fixed(std::string_view name, std::string_view text) {
  return ValueLine(name, Fit(text, kListingLineLimit), static_cast<size_t>(-1));
}

// A value line left out when keep is false, and kept within the listing line limit otherwise.
std::string Optional(bool keep, std::string_view name, std::string_view text) {
  return keep ? ValueLine(name, text, kListingLineLimit) : std::string();
}

// The common optional line: a text, tested itself.
std::string OptionalText(bool condensed, std::string_view name, std::string_view text) {
  return Optional(KeepOptional(condensed, text), name, text);
}

// The filter lines as comments before the root. A comment cannot hold "--" nor end in "-", so a
// list entry holding them gets a space between.
std::string FilterComments(const ListingChoices& choices) {
  const std::string lines = ListingFilterLines("", choices);
  std::string out;
  size_t from = 0;
  while (from < lines.size()) {
    size_t end = lines.find(kLineEnd, from);
    if (end == std::string::npos) end = lines.size();
    std::string text = lines.substr(from, end - from);
    for (size_t dash = text.find("--"); dash != std::string::npos; dash = text.find("--", dash))
      text.insert(dash + 1, " ");
    if (!text.empty() && text.back() == '-') text += ' ';
    out += Line("<!-- " + text + " -->");
    from = end + kLineEnd.size();
  }
  return out;
}

// The declaration and the filter comments, then the root holding one record element per listed
// record. With nothing listed: a root without records when the store holds records (so that
// the operator still gets a file saying how it was filtered), nothing when the store is empty.
template <class Rec>
std::string Document(const Selected<Rec>& selected, const std::string& prefix,
                     std::string_view root, std::string_view record, bool condensed,
                     std::string (*values)(const Rec&, bool)) {
  if (selected.records.empty() && selected.total == 0) return std::string();
  const std::string rootName(root), recordName(record);
  std::string out = Line(kDeclaration) + prefix + Line("<" + rootName + ">");
  for (const Rec* rec : selected.records) {
    out += std::string(kRecordIndent) + Line("<" + recordName + ">");
    out += values(*rec, condensed);
    out += std::string(kRecordIndent) + Line("</" + recordName + ">");
  }
  return out + Line("</" + rootName + ">");
}

std::string StationPowerValues(const StationRec& s, bool c) {
  const bool day = KeepOptional(c, s.daytimePower);
  const bool night = KeepOptional(c, s.nighttimePower);
  return Optional(day, "daytimePower", ListingReal(s.daytimePower)) +
         Optional(day, "daytimePowerType", ListingPowerUnit(s.daytimePowerType)) +
         Optional(night, "nighttimePower", ListingReal(s.nighttimePower)) +
         Optional(night, "nighttimePowerType", ListingPowerUnit(s.nighttimePowerType));
}

std::string StationPlaceValues(const StationRec& s, bool c) {
  const std::pair<std::string_view, const std::string*> texts[] = {
      {"address1", &s.address1},   {"address2", &s.address2},
      {"city", &s.city},           {"provState", &s.provState},
      {"postalZip", &s.postalZip}, {"country", &s.country},
      {"telephone", &s.telephone}, {"fax", &s.fax},
      {"schedule", &s.schedule}};
  std::string out;
  for (const auto& [name, text] : texts) out += OptionalText(c, name, *text);
  // The unset coordinates mean "no position", so they are not exported even in a full listing.
  if (s.latitude != kUnsetLatitude) {
    out += Optional(KeepOptional(c, s.latitude), "latitude", s.latitude);
  }
  if (s.longitude != kUnsetLongitude) {
    out += Optional(KeepOptional(c, s.longitude), "longitude", s.longitude);
  }
  return out;
}

std::string StationValues(const StationRec& s, bool c) {
  const bool net = KeepOptional(c, static_cast<double>(s.netId));
  return Fixed("stationId", ListingInteger(s.stationId)) +
         Fixed("frequency", ListingReal(s.frequency)) +
         Fixed("frequencyType", ListingFrequencyUnit(s.frequencyType)) +
         Fixed("active", ListingYesNo(s.active)) + Fixed("callSign", std::string_view(s.callSign)) +
         OptionalText(c, "name", s.name) + OptionalText(c, "slogans", s.slogans) +
         OptionalText(c, "format", s.format) + Optional(net, "netId", ListingInteger(s.netId)) +
         Optional(net, "network", s.network) + StationPowerValues(s, c) + StationPlaceValues(s, c) +
         Optional(KeepOptional(c, s.locations), "locations", ListingCodeList(s.locations)) +
         Optional(KeepOptional(c, s.equipSets), "equipSets", ListingCodeList(s.equipSets)) +
         Optional(KeepOptional(c, s.firstHeard), "firstHeard", ListingDate(s.firstHeard)) +
         Optional(KeepOptional(c, s.lastReceived), "lastReceived", ListingDate(s.lastReceived)) +
         Optional(KeepOptional(c, s.defunctDate), "defunctDate", ListingDate(s.defunctDate));
}

std::string ReceptionReportValues(const ReceptionReportRec& r, bool c) {
  const bool loc = KeepOptional(c, static_cast<double>(r.locId));
  const bool set = KeepOptional(c, static_cast<double>(r.equipSetId));
  return Fixed("receptionId", ListingInteger(r.receptionId)) +
         Fixed("stationId", ListingInteger(r.stationId)) +
         Fixed("station", std::string_view(r.station)) + Fixed("posted", ListingYesNo(r.posted)) +
         Fixed("date", r.date) + Optional(loc, "locId", ListingInteger(r.locId)) +
         Optional(loc, "location", std::string_view(r.location)) +
         Optional(set, "equipSetId", ListingInteger(r.equipSetId)) +
         Optional(set, "equipSet", std::string_view(r.equipSet)) +
         OptionalText(c, "signalQuality", r.signalQuality) +
         OptionalText(c, "activityReport", r.activityReport) +
         Optional(KeepOptional(c, static_cast<double>(r.distance)), "distance",
                  ListingInteger(r.distance));
}

std::string LogEntryValues(const LogEntryRec& e, bool c) {
  const bool loc = KeepOptional(c, static_cast<double>(e.locId));
  const bool set = KeepOptional(c, static_cast<double>(e.equipSetId));
  return Fixed("logId", ListingInteger(e.logId)) + Fixed("dateTime", e.dateTime) +
         Fixed("freq", ListingReal(e.freq)) + Fixed("FreqType", ListingFrequencyUnit(e.freqType)) +
         Fixed("posted", ListingYesNo(e.posted)) + OptionalText(c, "callSign", e.callSign) +
         OptionalText(c, "city", e.city) + OptionalText(c, "observations", e.observations) +
         Optional(loc, "locId", ListingInteger(e.locId)) +
         Optional(loc, "location", std::string_view(e.location)) +
         Optional(set, "equipSetId", ListingInteger(e.equipSetId)) +
         Optional(set, "equipSet", std::string_view(e.equipSet)) + OptionalText(c, "flag", e.flag);
}

std::string LocationValues(const LocationRec& l, bool c) {
  return Fixed("locId", ListingInteger(l.locId)) + Fixed("name", std::string_view(l.name)) +
         Fixed("latitude", l.latitude) + Fixed("longitude", l.longitude) +
         OptionalText(c, "address1", l.address1) + OptionalText(c, "address2", l.address2) +
         OptionalText(c, "city", l.city) + OptionalText(c, "provState", l.provState) +
         OptionalText(c, "postalZip", l.postalZip) + OptionalText(c, "country", l.country);
}

std::string EquipSetValues(const EquipSetRec& e, bool c) {
  const struct {
    std::string_view name;
    const std::string& text;
    int32_t link;
  } slots[] = {{"receiver", e.receiver, e.receiverId},
               {"antenna", e.antenna, e.antennaId},
               {"preamp", e.preamp, e.preampId},
               {"recorder", e.recorder, e.recorderId},
               {"headphones", e.headphones, e.headphonesId},
               {"rfAmp", e.rfAmp, e.rfAmpId},
               {"filter", e.filter, e.filterId},
               {"other", e.other, e.otherId}};
  std::string out =
      Fixed("equipSetId", ListingInteger(e.equipSetId)) + Fixed("name", std::string_view(e.name));
  for (const auto& slot : slots) {
    if (!KeepOptional(c, slot.text)) continue;
    // A slot's name and link stay together: one unit under the listing line limit, the name cut
    // to make room for the link.
    const std::string link = Fixed(std::string(slot.name) + "Id", ListingInteger(slot.link));
    out += ValueLine(slot.name, slot.text, kListingLineLimit - link.size()) + link;
  }
  return out;
}

std::string EquipmentValues(const EquipmentRec& e, bool c) {
  const std::string make = Trim(e.make);
  const std::string model = Trim(e.model);
  return Fixed("equipId", ListingInteger(e.equipId)) + Fixed("name", Trim(e.name)) +
         Optional(KeepOptional(c, make), "make", make) +
         Optional(KeepOptional(c, model), "model", model) +
         Fixed("equipType", ListingInteger(e.equipType));
}

std::string NetworkValues(const NetworkRec& n, bool) {
  return Fixed("netId", ListingInteger(n.netId)) + Fixed("name", Trim(n.name)) +
         Fixed("abbreviation", Trim(n.abbreviation));
}

std::string RadioBandValues(const RadioBandRec& b, bool c) {
  const bool low = KeepOptional(c, b.lowFreqVal);
  const bool high = KeepOptional(c, b.highFreqVal);
  return Fixed("bandId", ListingInteger(b.bandId)) + Fixed("name", Trim(b.name)) +
         Optional(KeepOptional(c, b.comments), "comments", Trim(b.comments)) +
         Optional(low, "lowFreqVal", ListingReal(b.lowFreqVal)) +
         Optional(low, "lowFreqType", ListingFrequencyUnit(b.lowFreqType)) +
         Optional(high, "highFreqVal", ListingReal(b.highFreqVal)) +
         Optional(high, "highFreqType", ListingFrequencyUnit(b.highFreqType));
}

}  // namespace

std::string XmlListing(const Selected<StationRec>& selected, const ListingChoices& choices,
                       const OperatorRec&) {
  return Document(selected, FilterComments(choices), "stations", "station", choices.condensed,
                  StationValues);
}

std::string XmlListing(const Selected<ReceptionReportRec>& selected, const ListingChoices& choices,
                       const OperatorRec&) {
  return Document(selected, FilterComments(choices), "receptionReports", "receptionReport",
                  choices.condensed, ReceptionReportValues);
}

std::string XmlListing(const Selected<LogEntryRec>& selected, const ListingChoices& choices,
                       const OperatorRec&) {
  return Document(selected, FilterComments(choices), "log", "logEntry", choices.condensed,
                  LogEntryValues);
}

std::string XmlListing(const Selected<LocationRec>& selected, const ListingChoices& choices,
                       const OperatorRec&) {
  return Document(selected, "", "locations", "location", choices.condensed, LocationValues);
}

std::string XmlListing(const Selected<EquipSetRec>& selected, const ListingChoices& choices,
                       const OperatorRec&) {
  return Document(selected, "", "equipSets", "equipSet", choices.condensed, EquipSetValues);
}

std::string XmlListing(const Selected<EquipmentRec>& selected, const ListingChoices& choices,
                       const OperatorRec&) {
  return Document(selected, "", "equipmentRecs", "equipment", choices.condensed, EquipmentValues);
}

std::string XmlListing(const Selected<NetworkRec>& selected, const ListingChoices& choices,
                       const OperatorRec&) {
  return Document(selected, "", "networks", "network", choices.condensed, NetworkValues);
}

std::string XmlListing(const Selected<RadioBandRec>& selected, const ListingChoices& choices,
                       const OperatorRec&) {
  return Document(selected, "", "radioBands", "radioBand", choices.condensed, RadioBandValues);
}

}  // namespace dk
