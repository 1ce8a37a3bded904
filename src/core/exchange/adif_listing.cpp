#include "exchange/adif_listing.h"

#include <optional>
#include <unordered_map>

#include "editing/coordinates.h"
#include "exchange/adif_values.h"
#include "foundation/text_file.h"
#include "foundation/value_forms.h"
#include "propagation/path_facts.h"
#include "session/lifecycle.h"
#include "storage/entity_store.h"

namespace dk {
namespace {

// What a record's fields take from a station, already in ADIF's ASCII.
struct StationFields {
  int64_t hz = 0;
  std::string callSign;
  std::string country;
  std::string state;
  std::string city;
  std::string grid;
  std::optional<GeoPosition> position;
};

struct LocationFields {
  std::string city;
  std::string grid;
  std::optional<GeoPosition> position;
};

struct RigFields {
  std::string receiver;
  std::string antenna;
};

std::string GridOf(const std::optional<GeoPosition>& position) {
  if (!position) return {};
  return MaidenheadLocator(position->latitude, position->longitude).value_or("");
}

// An equipment set slot's copy of its item's name, when the slot holds an item.
std::string SlotName(int32_t link, const std::string& name) {
  return link == 0 || name == kNoneText ? std::string() : AdifAscii(name);
}

// The places and equipment of a whole listing, each read from its store once: a listing of a
// full log looks nothing up through the indexes record by record.
class AdifPlaces {
 public:
  explicit AdifPlaces(Context& ctx) : m_ctx(ctx) {
    EntityStore<LocationRec>& locations = ctx.Stores().Locations();
    for (int32_t n = 1; n <= locations.SlotsUsed(); ++n) {
      const LocationRec& l = locations.At(n);
      if (l.locId <= 0) continue;
      const std::optional<GeoPosition> position = PositionOf(l);
      m_locations.emplace(l.locId, LocationFields{AdifAscii(l.city), GridOf(position), position});
    }
    EntityStore<EquipSetRec>& sets = ctx.Stores().EquipSets();
    for (int32_t n = 1; n <= sets.SlotsUsed(); ++n) {
      const EquipSetRec& s = sets.At(n);
      if (s.equipSetId <= 0) continue;
      m_rigs.emplace(s.equipSetId, RigFields{SlotName(s.receiverId, s.receiver),
                                             SlotName(s.antennaId, s.antenna)});
    }
  }

  const LocationFields* Location(int32_t id) const { return Found(m_locations, id); }
  const RigFields* Rig(int32_t id) const { return Found(m_rigs, id); }

  // The station of a reception report, by its identifier.
  const StationFields* StationById(int32_t id) {
    if (m_recNoById.empty()) {
      EntityStore<StationRec>& stations = m_ctx.Stores().Stations();
      for (int32_t n = 1; n <= stations.SlotsUsed(); ++n)
        if (const int32_t stationId = stations.At(n).stationId; stationId > 0)
          m_recNoById.emplace(stationId, n);
    }
    const auto it = m_recNoById.find(id);
    return it == m_recNoById.end() ? nullptr : StationAt(it->second);
  }
  // The catalogue station of a log entry: the same frequency in hertz and call sign.
  const StationFields* StationOf(int64_t hz, std::string_view callSign) {
    if (!m_finder) m_finder.emplace(m_ctx);
    const int32_t recNo = m_finder->Find(hz, callSign);
    return recNo > 0 ? StationAt(recNo) : nullptr;
  }

 private:
  template <class T>
  static const T* Found(const std::unordered_map<int32_t, T>& map, int32_t id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
  }
  const StationFields* StationAt(int32_t recNo) {
    const auto [it, added] = m_stations.try_emplace(recNo);
    if (added) {
      const StationRec& s = m_ctx.Stores().Stations().At(recNo);
      it->second.hz = s.frequencyHz;
      it->second.callSign = AdifAscii(s.callSign);
      it->second.country = AdifAscii(s.country);
      it->second.state = AdifAscii(s.provState);
      it->second.city = AdifAscii(s.city);
      it->second.position = PositionOf(s);
      it->second.grid = GridOf(it->second.position);
    }
    return &it->second;
  }

  Context& m_ctx;
  std::unordered_map<int32_t, LocationFields> m_locations;
  std::unordered_map<int32_t, RigFields> m_rigs;
  std::unordered_map<int32_t, int32_t> m_recNoById;
  std::unordered_map<int32_t, StationFields> m_stations;  // by record number, as asked for
  std::optional<StationFinder> m_finder;
};

// "1.00 Beta 7" of "Dialkeeper v1.00 Beta 7 (2022-04-10)".
std::string ProgramVersion() {
  std::string_view caption = kVersionCaption;
  const size_t start = caption.find(" v");
  const size_t end = caption.find(" (");
  if (start == std::string_view::npos || end == std::string_view::npos || end < start)
    return std::string(caption);
  return std::string(caption.substr(start + 2, end - start - 2));
}

std::string Header(const ListingChoices& choices) {
  std::string out = "Dialkeeper ADIF export";
  out += kLineEnd;
  std::string stamp = choices.exportStamp;
  if (const size_t gap = stamp.find('_'); gap != std::string::npos) stamp[gap] = ' ';
  const std::pair<std::string_view, std::string> fields[] = {
      {"ADIF_VER", std::string(kAdifVersion)},
      {"PROGRAMID", std::string(kAdifProgramId)},
      {"PROGRAMVERSION", ProgramVersion()},
      {"CREATED_TIMESTAMP", stamp}};
  // One header field a line: its line end in place of the space that follows a record's fields.
  for (const auto& [name, value] : fields) {
    if (value.empty()) continue;
    AppendAdifField(out, name, value);
    out.back() = '\r';
    out += '\n';
  }
  return out + "<EOH>" + std::string(kLineEnd);
}

// The fields every hearing has in the same form, from SWL to MY_ANTENNA.
void AppendHearing(std::string& out, std::string_view callSign, int64_t hz, std::string_view stamp,
                   const StationFields* station, std::string_view qth,
                   const LocationFields* location, const RigFields* rig) {
  AppendAdifField(out, "SWL", "Y");
  AppendAdifField(out, "CALL", callSign);
  AppendAdifField(out, "FREQ", AdifMegahertz(hz));
  if (const auto band = AdifBandOf(hz)) AppendAdifField(out, "BAND", *band);
  if (const auto when = AdifDateTimeOf(stamp)) {
    AppendAdifField(out, "QSO_DATE", when->date);
    AppendAdifField(out, "TIME_ON", when->time);
  }
  if (station != nullptr) {
    AppendAdifField(out, "COUNTRY", station->country);
    AppendAdifField(out, "STATE", station->state);
  }
  AppendAdifField(out, "QTH", qth);
  if (station != nullptr) AppendAdifField(out, "GRIDSQUARE", station->grid);
  if (location != nullptr) {
    AppendAdifField(out, "MY_GRIDSQUARE", location->grid);
    AppendAdifField(out, "MY_CITY", location->city);
  }
  if (rig != nullptr) {
    AppendAdifField(out, "MY_RIG", rig->receiver);
    AppendAdifField(out, "MY_ANTENNA", rig->antenna);
  }
}

void AppendEnd(std::string& out, int distanceKm, std::string_view comment, bool posted) {
  if (distanceKm > 0) AppendAdifField(out, "DISTANCE", std::to_string(distanceKm));
  AppendAdifField(out, "COMMENT", comment);
  AppendAdifField(out, kAdifPostedField, posted ? "Y" : "N");
}

void AppendReport(std::string& out, const ReceptionReportRec& r, AdifPlaces& places) {
  // A report whose station is gone still tells when and where it was heard.
  const StationFields* station = places.StationById(r.stationId);
  AppendHearing(out, station != nullptr ? station->callSign : std::string(),
                station != nullptr ? station->hz : 0, r.date, station,
                station != nullptr ? station->city : std::string(), places.Location(r.locId),
                places.Rig(r.equipSetId));
  std::string comment = AdifAscii(r.signalQuality);
  if (const std::string activity = AdifAscii(r.activityReport); !activity.empty())
    comment += (comment.empty() ? "" : "; ") + activity;
  AppendEnd(out, r.distance, comment, r.posted);
  out += "<EOR>";
  out += kLineEnd;
}

void AppendLogEntry(std::string& out, const LogEntryRec& e, AdifPlaces& places) {
  const int64_t hz = ToBaseUnits(e.freq, e.freqType);
  const StationFields* station = places.StationOf(hz, e.callSign);
  const LocationFields* location = places.Location(e.locId);
  AppendHearing(out, AdifAscii(e.callSign), hz, e.dateTime, station, AdifAscii(e.city), location,
                places.Rig(e.equipSetId));
  // A log entry keeps no distance of its own: the program's figure for the two places.
  int distance = 0;
  if (station != nullptr && station->position && location != nullptr && location->position)
    distance = DistanceKm(location->position->latitude, location->position->longitude,
                          station->position->latitude, station->position->longitude);
  AppendEnd(out, distance, AdifAscii(e.observations), e.posted);
  AppendAdifField(out, kAdifFlagField, AdifAscii(e.flag));
  out += "<EOR>";
  out += kLineEnd;
}

template <class Rec>
std::string AdifOf(Context& ctx, const Selected<Rec>& selected, const ListingChoices& choices,
                   void (*append)(std::string&, const Rec&, AdifPlaces&)) {
  if (selected.records.empty() && selected.total == 0) return {};
  std::string out = Header(choices);
  AdifPlaces places(ctx);
  AppendRecords(out, selected, [&places, append](std::string& into, const Rec& rec) {
    append(into, rec, places);
  });
  // The driver's file ends with a line end of its own.
  if (out.size() >= kLineEnd.size()) out.resize(out.size() - kLineEnd.size());
  return out;
}

}  // namespace

std::string AdifListing(Context& ctx, const Selected<ReceptionReportRec>& selected,
                        const ListingChoices& choices) {
  return AdifOf(ctx, selected, choices, &AppendReport);
}

std::string AdifListing(Context& ctx, const Selected<LogEntryRec>& selected,
                        const ListingChoices& choices) {
  return AdifOf(ctx, selected, choices, &AppendLogEntry);
}

}  // namespace dk
