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

std::string Line(std::string_view text) { return std::string(text) + std::string(kLineEnd); }

std::string Element(std::string_view name, std::string_view value) {
  const std::string tag(name);
  if (value.empty()) return "<" + tag + "/>";
  return "<" + tag + ">" + std::string(value) + "</" + tag + ">";
}

// A value line that is always written, whatever its length.
std::string Fixed(std::string_view name, std::string_view value) {
  return std::string(kValueIndent) + Line(Element(name, value));
}

// A value line left out when keep is false, cut to the listing line limit otherwise.
std::string Optional(bool keep, std::string_view name, std::string_view value) {
  return keep ? OptionalLine(kValueIndent, Element(name, value)) : std::string();
}

// The common optional line: the escaped text, tested itself.
std::string OptionalText(bool condensed, std::string_view name, std::string_view text) {
  const std::string escaped = ListingEscaped(text);
  return Optional(KeepOptional(condensed, escaped), name, escaped);
}

// The prefix, then the root holding one record element per listed record. With nothing listed:
// the prefix alone when the store holds records (so that the operator still gets a file saying
// how it was filtered), nothing when the store is empty.
template <class Rec>
std::string Document(const Selected<Rec>& selected, const std::string& prefix,
                     std::string_view root, std::string_view record, bool condensed,
                     std::string (*values)(const Rec&, bool)) {
  if (selected.records.empty()) return selected.total > 0 ? prefix : std::string();
  const std::string rootName(root), recordName(record);
  std::string out = prefix + Line("<" + rootName + ">");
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
         Fixed("active", ListingYesNo(s.active)) + Fixed("callSign", ListingEscaped(s.callSign)) +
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
         Fixed("station", ListingEscaped(r.station)) + Fixed("posted", ListingYesNo(r.posted)) +
         Fixed("date", r.date) + Optional(loc, "locId", ListingInteger(r.locId)) +
         Optional(loc, "location", ListingEscaped(r.location)) +
         Optional(set, "equipSetId", ListingInteger(r.equipSetId)) +
         Optional(set, "equipSet", ListingEscaped(r.equipSet)) +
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
         Optional(loc, "location", ListingEscaped(e.location)) +
         Optional(set, "equipSetId", ListingInteger(e.equipSetId)) +
         Optional(set, "equipSet", ListingEscaped(e.equipSet)) + OptionalText(c, "flag", e.flag);
}

std::string LocationValues(const LocationRec& l, bool c) {
  return Fixed("locId", ListingInteger(l.locId)) + Fixed("name", ListingEscaped(l.name)) +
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
      Fixed("equipSetId", ListingInteger(e.equipSetId)) + Fixed("name", ListingEscaped(e.name));
  for (const auto& slot : slots) {
    const std::string escaped = ListingEscaped(slot.text);
    if (!KeepOptional(c, escaped)) continue;
    // A slot's name and link stay together: one unit under the listing line limit.
    const std::string unit =
        Fixed(slot.name, escaped) + Fixed(std::string(slot.name) + "Id", ListingInteger(slot.link));
    out += Left(unit, static_cast<int>(kListingLineLimit));
  }
  return out;
}

std::string EquipmentValues(const EquipmentRec& e, bool c) {
  const std::string make = ListingTrimmedEscaped(e.make);
  const std::string model = ListingTrimmedEscaped(e.model);
  return Fixed("equipId", ListingInteger(e.equipId)) +
         Fixed("name", ListingTrimmedEscaped(e.name)) +
         Optional(KeepOptional(c, make), "make", make) +
         Optional(KeepOptional(c, model), "model", model) +
         Fixed("equipType", ListingInteger(e.equipType));
}

std::string NetworkValues(const NetworkRec& n, bool) {
  return Fixed("netId", ListingInteger(n.netId)) + Fixed("name", ListingTrimmedEscaped(n.name)) +
         Fixed("abbreviation", ListingTrimmedEscaped(n.abbreviation));
}

std::string RadioBandValues(const RadioBandRec& b, bool c) {
  const bool low = KeepOptional(c, b.lowFreqVal);
  const bool high = KeepOptional(c, b.highFreqVal);
  return Fixed("bandId", ListingInteger(b.bandId)) + Fixed("name", ListingTrimmedEscaped(b.name)) +
         Optional(KeepOptional(c, b.comments), "comments", ListingTrimmedEscaped(b.comments)) +
         Optional(low, "lowFreqVal", ListingReal(b.lowFreqVal)) +
         Optional(low, "lowFreqType", ListingFrequencyUnit(b.lowFreqType)) +
         Optional(high, "highFreqVal", ListingReal(b.highFreqVal)) +
         Optional(high, "highFreqType", ListingFrequencyUnit(b.highFreqType));
}

}  // namespace

std::string XmlListing(const Selected<StationRec>& selected, const ListingChoices& choices,
                       const OperatorRec&) {
  return Document(selected, ListingFilterLines("# ", choices), "stations", "station",
                  choices.condensed, StationValues);
}

std::string XmlListing(const Selected<ReceptionReportRec>& selected, const ListingChoices& choices,
                       const OperatorRec&) {
  return Document(selected, ListingFilterLines("# ", choices), "receptionReports",
                  "receptionReport", choices.condensed, ReceptionReportValues);
}

std::string XmlListing(const Selected<LogEntryRec>& selected, const ListingChoices& choices,
                       const OperatorRec&) {
  return Document(selected, ListingFilterLines("# ", choices), "log", "logEntry", choices.condensed,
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
