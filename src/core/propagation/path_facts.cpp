#include "propagation/path_facts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

#include "editing/calendar.h"
#include "editing/coordinates.h"
#include "foundation/text_utils.h"
#include "foundation/value_forms.h"
#include "session/context.h"
#include "storage/entity_store.h"

namespace dk {

namespace {

std::string ClockText(int minuteOfDay) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60 % 24, minuteOfDay % 60);
  return text;
}

std::string DateText(const UtcMoment& m) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", m.year, m.month, m.day);
  return text;
}

std::string StationKey(int64_t hz, std::string_view callSign) {
  return std::to_string(hz) + '\x01' + Trim(callSign);
}

// A coordinate text in degrees, as ParseCoordinate reads it. The stored form "045N2500.0000" is
// read digit by digit without making texts: a whole log's positions are read for every pass of a
// grid. Each part is the same number either way (ten-thousandths divided by 10000 are the decimal
// correctly rounded, as reading it is), summed in the same order, so the degrees are identical.
double CoordinateDegrees(std::string_view text, Axis axis) {
  int digits[13] = {};
  bool storedForm = text.size() == 13 && text[8] == '.';
  for (size_t i : {0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12}) {
    if (!storedForm) break;
    storedForm = text[i] >= '0' && text[i] <= '9';
    digits[i] = text[i] - '0';
  }
  if (!storedForm) return ParseCoordinate(text, axis);
  const double degrees = digits[0] * 100 + digits[1] * 10 + digits[2];
  const double minutes = digits[4] * 10 + digits[5];
  const double seconds = (digits[6] * 100000 + digits[7] * 10000 + digits[9] * 1000 +
                          digits[10] * 100 + digits[11] * 10 + digits[12]) /
                         10000.0;
  const double magnitude = degrees + minutes / 60.0 + seconds / 3600.0;
  const bool negative = axis == Axis::kLatitude ? text[3] == 'S' : text[3] != 'E';
  return negative ? -magnitude : magnitude;
}

// The geodesic of a pair of places, remembered: a log holds many hearings of one station from
// one location. A small table indexed by the places' hash keeps the last pair of each slot, so
// the memory stays fixed however long the log.
PathGeometry RememberedGeodesic(GeoPosition listener, GeoPosition station) {
  struct Slot {
    GeoPosition listener{NAN, NAN};
    GeoPosition station{NAN, NAN};
    PathGeometry geometry;
  };
  constexpr size_t kSlots = 4096;
  thread_local std::vector<Slot> slots(kSlots);
  const size_t hash = std::hash<double>{}(listener.latitude) ^
                      (std::hash<double>{}(listener.longitude) * 31) ^
                      (std::hash<double>{}(station.latitude) * 961) ^
                      (std::hash<double>{}(station.longitude) * 29791);
  Slot& slot = slots[hash % kSlots];
  if (slot.listener == listener && slot.station == station) return slot.geometry;
  slot = Slot{listener, station, GeodesicPath(listener, station)};
  return slot.geometry;
}

// The facts of a path, but for the program's own distance, which a hearing may keep.
PathFacts FactsBesideStoredDistance(GeoPosition listener, GeoPosition station,
                                    const UtcMoment& moment, int greyLineMinutes,
                                    bool withTwilight) {
  PathFacts facts;
  facts.geometry = RememberedGeodesic(listener, station);
  facts.moment = moment;
  facts.listenerSun = SunOnDate(listener, moment.year, moment.month, moment.day, withTwilight);
  facts.stationSun = SunOnDate(station, moment.year, moment.month, moment.day, withTwilight);
  const PathStates states = PathStatesAt(listener, station, moment, greyLineMinutes);
  facts.listenerState = states.listener;
  facts.stationState = states.station;
  return facts;
}

}  // namespace

int GreyLineMinutes(const SystemProperties& properties) {
  for (const PropertyEntry& entry : properties.Entries()) {
    if (entry.name != kGreyLineMinutesKey) continue;
    const std::optional<int> minutes = DigitsValue(Trim(entry.value));
    if (!minutes || *minutes > kLongestGreyLineMinutes) return kDefaultGreyLineMinutes;
    return *minutes;
  }
  return kDefaultGreyLineMinutes;
}

std::optional<GeoPosition> PositionOf(std::string_view latitude, std::string_view longitude) {
  const double lat = CoordinateDegrees(latitude, Axis::kLatitude);
  const double lon = CoordinateDegrees(longitude, Axis::kLongitude);
  if (lat == 0.0 && lon == 0.0) return std::nullopt;
  // A text damaged beyond the axis tells no place on the earth.
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::abs(lat) > 90.0 || std::abs(lon) > 180.0)
    return std::nullopt;
  return GeoPosition{lat, lon};
}

std::optional<GeoPosition> PositionOf(const StationRec& station) {
  return PositionOf(station.latitude, station.longitude);
}

std::optional<GeoPosition> PositionOf(const LocationRec& location) {
  return PositionOf(location.latitude, location.longitude);
}

std::optional<UtcMoment> MomentOf(std::string_view date, std::string_view time) {
  const std::string d = Trim(date);
  const std::string t = Trim(time);
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return std::nullopt;
  if (t.size() != 5 && !(t.size() == 8 && t[5] == ':')) return std::nullopt;
  if (t[2] != ':') return std::nullopt;
  const auto year = DigitsValue(std::string_view(d).substr(0, 4));
  const auto month = DigitsValue(std::string_view(d).substr(5, 2));
  const auto day = DigitsValue(std::string_view(d).substr(8, 2));
  const auto hour = DigitsValue(std::string_view(t).substr(0, 2));
  const auto minute = DigitsValue(std::string_view(t).substr(3, 2));
  if (!year || !month || !day || !hour || !minute) return std::nullopt;
  if (t.size() == 8) {
    const auto second = DigitsValue(std::string_view(t).substr(6, 2));
    if (!second || *second > 59) return std::nullopt;
  }
  if (*year < 1800 || *year > 2200 || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month) || *hour > 23 || *minute > 59)
    return std::nullopt;
  return UtcMoment{*year, *month, *day, *hour * 60 + *minute};
}

std::optional<UtcMoment> MomentOfStamp(std::string_view stamp) {
  const size_t at = stamp.find('@');
  if (at == std::string_view::npos) return std::nullopt;
  return MomentOf(stamp.substr(0, at), stamp.substr(at + 1));
}

PathFacts PathFactsAt(GeoPosition listener, GeoPosition station, const UtcMoment& moment,
                      int greyLineMinutes, bool withTwilight) {
  PathFacts facts =
      FactsBesideStoredDistance(listener, station, moment, greyLineMinutes, withTwilight);
  facts.storedDistanceKm =
      DistanceKm(listener.latitude, listener.longitude, station.latitude, station.longitude);
  return facts;
}

PathStates PathStatesAt(GeoPosition listener, GeoPosition station, const UtcMoment& moment,
                        int greyLineMinutes) {
  return PathStates{SunStateAt(listener, moment, greyLineMinutes),
                    SunStateAt(station, moment, greyLineMinutes)};
}

// ---- texts -------------------------------------------------------------------------------------

std::string BearingText(double bearing) {
  const long degrees = std::lround(std::isfinite(bearing) ? bearing : 0.0) % 360;
  return std::to_string(degrees < 0 ? degrees + 360 : degrees) + " deg (" + CompassPoint(bearing) +
         ")";
}

std::string DistanceText(const PathFacts& facts) {
  std::string text = std::to_string(facts.storedDistanceKm) + " km";
  const double geodesic = facts.geometry.distanceKm;
  if (std::isfinite(geodesic) && std::abs(geodesic - facts.storedDistanceKm) > 1.0)
    text += " (geodesic " + std::to_string(std::lround(geodesic)) + " km)";
  return text;
}

std::string SunDayText(const SunDay& day) {
  std::vector<std::pair<int, const char*>> events;
  if (day.civilDawn) events.emplace_back(*day.civilDawn, "civil dawn");
  if (day.rise) events.emplace_back(*day.rise, "sunrise");
  if (day.set) events.emplace_back(*day.set, "sunset");
  if (day.civilDusk) events.emplace_back(*day.civilDusk, "civil dusk");
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text;
  if (day.kind == SunDayKind::kUpAllDay) text = "sun up all day";
  if (day.kind == SunDayKind::kDownAllDay) text = "sun down all day";
  if (events.empty()) return text.empty() ? "no sunrise or sunset" : text;
  if (!text.empty()) text += "; ";
  for (size_t i = 0; i < events.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::string(events[i].second) + " " + ClockText(events[i].first);
  }
  return text + " UTC";
}

std::string ShortPathState(const PathStates& states) {
  return std::string(EndStateShortText(states.listener)) + "/" + EndStateShortText(states.station);
}

std::vector<std::string> PathFactLines(const PathFacts& facts) {
  const std::string at = " at " + ClockText(facts.moment.minuteOfDay) + " UTC: ";
  const std::string on = " on " + DateText(facts.moment) + ": ";
  return {
      "Bearing: " + BearingText(facts.geometry.bearingOut) + " out, " +
          BearingText(facts.geometry.bearingBack) + " back",
      "Distance: " + DistanceText(facts),
      "Listener" + on + SunDayText(facts.listenerSun),
      "Station" + on + SunDayText(facts.stationSun),
      "Listener" + at + EndStateText(facts.listenerState) + "; station" + at +
          EndStateText(facts.stationState),
  };
}

// ---- hearings ----------------------------------------------------------------------------------

StationFinder::StationFinder(Context& ctx) {
  EntityStore<StationRec>& stations = ctx.Stores().Stations();
  const int32_t used = stations.SlotsUsed();
  m_byKey.reserve(static_cast<size_t>(std::max(used, 0)));
  for (int32_t n = 1; n <= used; ++n) {
    const StationRec& s = stations.At(n);
    // The first station of a key wins, as the cross-post's own search finds it.
    if (s.stationId != 0) m_byKey.emplace(StationKey(s.frequencyHz, s.callSign), n);
  }
}

int32_t StationFinder::Find(int64_t hz, std::string_view callSign) const {
  const auto it = m_byKey.find(StationKey(hz, callSign));
  return it == m_byKey.end() ? 0 : it->second;
}

HearingEnds EndsOfReport(Context& ctx, const ReceptionReportRec& report) {
  HearingEnds ends;
  if (const LocationRec* location = FindInUse(ctx.Stores().Locations(), report.locId))
    ends.listener = PositionOf(*location);
  if (const StationRec* station = FindInUse(ctx.Stores().Stations(), report.stationId))
    ends.station = PositionOf(*station);
  ends.storedDistanceKm = report.distance;
  return ends;
}

HearingPlaces::HearingPlaces(Context& ctx) {
  EntityStore<LocationRec>& locations = ctx.Stores().Locations();
  for (int32_t n = 1; n <= locations.SlotsUsed(); ++n) {
    const LocationRec& l = locations.At(n);
    if (l.locId <= 0) continue;
    if (const auto position = PositionOf(l)) m_locations.emplace(l.locId, *position);
  }
  EntityStore<StationRec>& stations = ctx.Stores().Stations();
  m_stations.reserve(static_cast<size_t>(std::max(stations.SlotsUsed(), 0)));
  for (int32_t n = 1; n <= stations.SlotsUsed(); ++n) {
    const StationRec& s = stations.At(n);
    if (s.stationId <= 0) continue;
    if (const auto position = PositionOf(s)) m_stations.emplace(s.stationId, *position);
  }
}

HearingEnds HearingPlaces::EndsOfReport(const ReceptionReportRec& report) const {
  HearingEnds ends;
  if (const auto it = m_locations.find(report.locId); it != m_locations.end())
    ends.listener = it->second;
  if (const auto it = m_stations.find(report.stationId); it != m_stations.end())
    ends.station = it->second;
  ends.storedDistanceKm = report.distance;
  return ends;
}

HearingEnds EndsOfLogEntry(Context& ctx, const LogEntryRec& entry, const StationFinder& finder) {
  HearingEnds ends;
  if (const LocationRec* location = FindInUse(ctx.Stores().Locations(), entry.locId))
    ends.listener = PositionOf(*location);
  const int32_t recNo = finder.Find(ToBaseUnits(entry.freq, entry.freqType), entry.callSign);
  if (recNo > 0) ends.station = PositionOf(ctx.Stores().Stations().At(recNo));
  // A log entry keeps no distance of its own: the program's figure for the two places.
  if (ends.listener && ends.station)
    ends.storedDistanceKm = DistanceKm(ends.listener->latitude, ends.listener->longitude,
                                       ends.station->latitude, ends.station->longitude);
  return ends;
}

std::optional<PathFacts> HearingPathFacts(const HearingEnds& ends, std::string_view stamp,
                                          int greyLineMinutes) {
  if (!ends.listener || !ends.station) return std::nullopt;
  const std::optional<UtcMoment> moment = MomentOfStamp(stamp);
  if (!moment) return std::nullopt;
  PathFacts facts =
      FactsBesideStoredDistance(*ends.listener, *ends.station, *moment, greyLineMinutes, false);
  facts.storedDistanceKm = ends.storedDistanceKm;
  return facts;
}

std::optional<HearingSummary> HearingPathSummary(const HearingEnds& ends, std::string_view stamp,
                                                 int greyLineMinutes) {
  if (!ends.listener || !ends.station) return std::nullopt;
  const std::optional<UtcMoment> moment = MomentOfStamp(stamp);
  if (!moment) return std::nullopt;
  return HearingSummary{RememberedGeodesic(*ends.listener, *ends.station).bearingOut,
                        PathStatesAt(*ends.listener, *ends.station, *moment, greyLineMinutes)};
}

std::string HearingPathState(const HearingEnds& ends, std::string_view stamp, int greyLineMinutes) {
  if (!ends.listener || !ends.station) return {};
  const std::optional<UtcMoment> moment = MomentOfStamp(stamp);
  if (!moment) return {};
  return ShortPathState(PathStatesAt(*ends.listener, *ends.station, *moment, greyLineMinutes));
}

}  // namespace dk
