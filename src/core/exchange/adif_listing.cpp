#include "exchange/adif_listing.h"

#include <optional>
#include <unordered_map>

#include "editing/coordinates.h"
#include "exchange/adif_values.h"
#include "foundation/text_file.h"
#include "foundation/text_utils.h"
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
  std::string name;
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
      it->second.name = AdifAscii(s.name);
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

// The reports' station label, Digits16 of the hertz, "-" and the call sign: all a report whose
// station is gone still tells of it.
StationFields StationOfLabel(std::string_view label) {
  StationFields fields;
  const size_t dash = label.find('-');
  if (dash == std::string_view::npos) return fields;
  if (IsDecimalInteger(label.substr(0, dash))) fields.hz = IntegerOf(label.substr(0, dash));
  fields.callSign = AdifAscii(label.substr(dash + 1));
  return fields;
}

// Who was heard, for a hearing without a call sign: the station's name, or for a station without
// one either its frequency; empty when there is a call sign, which names the station itself.
std::string UncalledName(std::string_view callSign, const StationFields* station, int64_t hz) {
  if (!callSign.empty()) return {};
  if (station != nullptr && !station->name.empty()) return station->name;
  const std::string mhz = AdifMegahertz(hz);
  return mhz.empty() ? std::string("a station without call sign or frequency") : mhz + " MHz";
}

// A stamp that was cleared, or never set: it holds no moment at all.
bool IsClearedStamp(std::string_view stamp) {
  const std::string trimmed = Trim(stamp);
  return trimmed.empty() || trimmed.starts_with(kZeroStamp.substr(0, 10));
}

// QSO_DATE and TIME_ON, each when the stamp holds a real one; what was left out and why, or an
// empty text when both went out.
std::string AppendStamp(std::string& out, std::string_view stamp) {
  const std::optional<AdifDateTime> when = AdifDateTimeOf(stamp);
  const std::string shown = "\"" + Trim(stamp) + "\"";
  if (!when)
    return IsClearedStamp(stamp) ? "no date and time (cleared); QSO_DATE and TIME_ON left out"
                                 : shown + " is no date and time; QSO_DATE and TIME_ON left out";
  AppendAdifField(out, "QSO_DATE", when->date);
  AppendAdifField(out, "TIME_ON", when->time);
  if (when->date.empty() && when->time.empty())
    return shown +
           " holds no day of the calendar and no time of day; QSO_DATE and TIME_ON left out";
  if (when->date.empty()) return shown + " holds no day of the calendar; QSO_DATE left out";
  if (when->time.empty()) return shown + " holds no time of day; TIME_ON left out";
  return {};
}

// The records written without a date or time they could not hold, named for the operator.
class LeftOutStamps {
 public:
  void Add(std::string record, const std::string& why) {
    if (!why.empty()) m_named.push_back(std::move(record) + ": " + why);
  }
  // The count and the first records into notes, every record into the activity log.
  void Report(Context& ctx, std::vector<std::string>& notes) const {
    if (m_named.empty()) return;
    const size_t n = m_named.size();
    notes.push_back(std::to_string(n) + (n == 1 ? " record was" : " records were") +
                    " written without a date or time it could not hold (ADIF takes only real "
                    "ones); mend them in the log and export again:");
    for (size_t i = 0; i < n; ++i) {
      ctx.Log().Warning("ADIF export: " + m_named[i]);
      if (i < kNamedInNotes) notes.push_back(m_named[i]);
    }
    if (n > kNamedInNotes)
      notes.push_back("... and " + std::to_string(n - kNamedInNotes) +
                      " more, each named in the activity log");
  }

 private:
  // A full log may hold thousands: the notes name this many, the activity log every one.
  static constexpr size_t kNamedInNotes = 20;
  std::vector<std::string> m_named;
};

// The fields every hearing has in the same form, from SWL to MY_ANTENNA; what the stamp could
// not give (see AppendStamp).
std::string AppendHearing(std::string& out, std::string_view callSign, int64_t hz,
                          std::string_view stamp, const StationFields* station,
                          std::string_view qth, const LocationFields* location,
                          const RigFields* rig) {
  AppendAdifField(out, "SWL", "Y");
  AppendAdifField(out, "CALL", callSign);
  AppendAdifField(out, "NAME", UncalledName(callSign, station, hz));
  AppendAdifField(out, "FREQ", AdifMegahertz(hz));
  if (const auto band = AdifBandOf(hz)) AppendAdifField(out, "BAND", *band);
  std::string leftOut = AppendStamp(out, stamp);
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
  return leftOut;
}

// From DISTANCE to APP_DIALKEEPER_STATION, which repeats NAME for a hearing without call sign.
void AppendEnd(std::string& out, int distanceKm, std::string_view comment, bool posted,
               std::string_view uncalled) {
  if (distanceKm > 0) AppendAdifField(out, "DISTANCE", std::to_string(distanceKm));
  AppendAdifField(out, "COMMENT", comment);
  AppendAdifField(out, kAdifPostedField, posted ? "Y" : "N");
  AppendAdifField(out, kAdifStationField, uncalled);
}

// "log entry 12 (CFRB)": a record as the notes name it.
std::string Named(std::string_view kind, int32_t id, std::string_view callSign,
                  std::string_view uncalled) {
  return std::string(kind) + " " + std::to_string(id) + " (" +
         std::string(callSign.empty() ? uncalled : callSign) + ")";
}

void AppendReport(std::string& out, const ReceptionReportRec& r, AdifPlaces& places,
                  LeftOutStamps& leftOut) {
  // A report whose station is gone still tells when and where it was heard, and of the station
  // what its label kept.
  const StationFields* station = places.StationById(r.stationId);
  const StationFields gone = station == nullptr ? StationOfLabel(r.station) : StationFields{};
  const StationFields& heard = station != nullptr ? *station : gone;
  const std::string uncalled = UncalledName(heard.callSign, station, heard.hz);
  leftOut.Add(Named("reception report", r.receptionId, heard.callSign, uncalled),
              AppendHearing(out, heard.callSign, heard.hz, r.date, station, heard.city,
                            places.Location(r.locId), places.Rig(r.equipSetId)));
  std::string comment = AdifAscii(r.signalQuality);
  if (const std::string activity = AdifAscii(r.activityReport); !activity.empty())
    comment += (comment.empty() ? "" : "; ") + activity;
  AppendEnd(out, r.distance, comment, r.posted, uncalled);
  out += "<EOR>";
  out += kLineEnd;
}

void AppendLogEntry(std::string& out, const LogEntryRec& e, AdifPlaces& places,
                    LeftOutStamps& leftOut) {
  const int64_t hz = ToBaseUnits(e.freq, e.freqType);
  const StationFields* station = places.StationOf(hz, e.callSign);
  const LocationFields* location = places.Location(e.locId);
  const std::string callSign = AdifAscii(e.callSign);
  const std::string uncalled = UncalledName(callSign, station, hz);
  leftOut.Add(Named("log entry", e.logId, callSign, uncalled),
              AppendHearing(out, callSign, hz, e.dateTime, station, AdifAscii(e.city), location,
                            places.Rig(e.equipSetId)));
  // A log entry keeps no distance of its own: the program's figure for the two places.
  int distance = 0;
  if (station != nullptr && station->position && location != nullptr && location->position)
    distance = DistanceKm(location->position->latitude, location->position->longitude,
                          station->position->latitude, station->position->longitude);
  AppendEnd(out, distance, AdifAscii(e.observations), e.posted, uncalled);
  AppendAdifField(out, kAdifFlagField, AdifAscii(e.flag));
  out += "<EOR>";
  out += kLineEnd;
}

template <class Rec>
std::string AdifOf(Context& ctx, const Selected<Rec>& selected, const ListingChoices& choices,
                   std::vector<std::string>& notes,
                   void (*append)(std::string&, const Rec&, AdifPlaces&, LeftOutStamps&)) {
  if (selected.records.empty() && selected.total == 0) return {};
  std::string out = Header(choices);
  AdifPlaces places(ctx);
  LeftOutStamps leftOut;
  AppendRecords(out, selected, [&places, &leftOut, append](std::string& into, const Rec& rec) {
    append(into, rec, places, leftOut);
  });
  leftOut.Report(ctx, notes);
  // The driver's file ends with a line end of its own.
  if (out.size() >= kLineEnd.size()) out.resize(out.size() - kLineEnd.size());
  return out;
}

}  // namespace

std::string AdifListing(Context& ctx, const Selected<ReceptionReportRec>& selected,
                        const ListingChoices& choices, std::vector<std::string>& notes) {
  return AdifOf(ctx, selected, choices, notes, &AppendReport);
}

std::string AdifListing(Context& ctx, const Selected<LogEntryRec>& selected,
                        const ListingChoices& choices, std::vector<std::string>& notes) {
  return AdifOf(ctx, selected, choices, notes, &AppendLogEntry);
}

}  // namespace dk
