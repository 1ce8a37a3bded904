// The five station reports of the Statistics Center.

#include <set>
#include <string>

#include "foundation/text_utils.h"
#include "statistics/report_chart.h"
#include "statistics/report_pieces.h"
#include "statistics/stats_reports.h"

namespace dk {

namespace {

constexpr size_t kPlaceIndex = 1;         // sIdxP.idx among the station text indexes
constexpr size_t kAbbreviationIndex = 1;  // nIdxA.idx among the network text indexes
constexpr std::string_view kCountryTitle = "Stations Listing by Country, Prov/State:";
constexpr std::string_view kCountryMarker = "<@>";

// Calls visit(station) for every station in use of the place index that passes the band.
template <class Visit>
void ForEachPlacedStation(Context& ctx, const StatsSettings& settings, Visit visit) {
  EntityStore<StationRec>& stations = ctx.Stores().Stations();
  const std::vector<int>& handles = stations.TextIndexes(Instance::kMain);
  if (handles.size() <= kPlaceIndex) return;
  LineIndex& index = ctx.Index();
  const int h = handles[kPlaceIndex];
  // Bounded by the index's own length, so that a damaged index cannot loop forever.
  int32_t steps = index.EntryCount(h);
  for (int rn = index.Idx_First(h); rn >= 0 && steps-- > 0; rn = index.Idx_Skip(h, 1)) {
    if (rn <= 0 || rn > stations.SlotsUsed()) continue;
    const StationRec& station = stations.At(rn);
    if (station.stationId > 0 && PassesBand(settings, station.frequencyHz)) visit(station);
  }
}

// Calls visit(station) for every station in use that passes the band, in slot order.
template <class Visit>
void ForEachStation(Context& ctx, const StatsSettings& settings, Visit visit) {
  ForEachInUse(ctx.Stores().Stations(), [&](const StationRec& station) {
    if (PassesBand(settings, station.frequencyHz)) visit(station);
  });
}

void ReplaceAll(std::string& text, std::string_view marker, const std::string& value) {
  for (size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
}

// The entries of one country from entry `first` on: the country line (with the country's total
// when its first entry has a province) and the province lines indented by the country's length.
// Returns the index after the country's last entry.
int32_t WriteCountry(const SortList1& tally, int32_t first, std::string& text) {
  const std::string& country = tally[first].key1;
  const std::string indent(country.size(), ' ');
  int32_t end = first;
  int64_t sum = 0;
  while (end < tally.Count() && tally[end].key1 == country) sum += tally[end++].count;
  const SortRec1& head = tally[first];
  if (head.key2.empty()) {
    // The country's stations without province; no total line.
    text += country + ": " + std::to_string(head.count);
    text += kReportLineEnd;
  } else {
    text += country + ": " + std::to_string(sum);
    text += kReportLineEnd;
    text += indent + head.key2 + ": " + std::to_string(head.count);
    text += kReportLineEnd;
  }
  for (int32_t i = first + 1; i < end; ++i) {
    text += indent + tally[i].key2 + ": " + std::to_string(tally[i].count);
    text += kReportLineEnd;
  }
  return end;
}

// "name: count" per entry under the header.
std::string CountLines(Context& ctx, std::string_view title, const SortList1& tally) {
  std::string text = ReportHeader(ctx.GetClock(), title);
  for (int32_t i = 0; i < tally.Count(); ++i) {
    text += tally[i].key1 + ": " + std::to_string(tally[i].count);
    text += kReportLineEnd;
  }
  return text;
}

// Every record in use enters its name with count 0. A second record of the same name enters
// nothing: counting it would show a station that does not exist.
template <class Rec>
void SeedNames(SortList1& tally, EntityStore<Rec>& store) {
  std::set<std::string> seen;
  ForEachInUse(store, [&](const Rec& rec) {
    if (seen.insert(rec.name).second) tally.KeyedCount({rec.name, "", 0});
  });
}

// Stations by location or by equipment set: every record in use with count 0, then one count
// per station and linked record that is stored.
template <class Rec>
std::string StationsByLinkText(Context& ctx, const StatsSettings& settings, std::string_view title,
                               std::string StationRec::*list, std::string axisX,
                               ReportChart* chart) {
  EntityStore<Rec>& store = ctx.Stores().Of<Rec>();
  SortList1 tally;
  SeedNames(tally, store);
  bool counted = false;
  ForEachStation(ctx, settings, [&](const StationRec& station) {
    for (const char c : station.*list) {
      const Rec* linked = FindInUse(store, static_cast<unsigned char>(c));
      if (linked && tally.KeyedCount({linked->name, "", 1})) counted = true;
    }
  });
  NoteOverflow(ctx.Log(), tally.Overflowed(), title);
  if (chart)
    *chart =
        counted ? RankedChart(ChartTitle(title, settings), std::move(axisX), tally) : ReportChart{};
  if (!counted) return std::string(kNoDataToReport);
  return CountLines(ctx, title, tally);
}

}  // namespace

std::string StationsByCountryText(Context& ctx, const StatsSettings& settings, ReportChart* chart) {
  SortList1 tally;
  ForEachPlacedStation(ctx, settings, [&](const StationRec& station) {
    tally.KeyedCount({Trim(station.country), Trim(station.provState), 1});
  });
  NoteOverflow(ctx.Log(), tally.Overflowed(), kCountryTitle);
  if (chart)
    *chart = tally.Count() > 0 ? CountryChart(ChartTitle(kCountryTitle, settings), tally)
                               : ReportChart{};
  if (tally.Count() == 0) return std::string(kNothingFound);
  std::string text = ReportHeader(ctx.GetClock(), kCountryTitle);
  text += "Total Countries Found: ";
  text += kCountryMarker;
  text += kReportLineEnd;
  text += kReportLineEnd;
  int countries = 0;
  for (int32_t i = 0; i < tally.Count(); ++countries) i = WriteCountry(tally, i, text);
  ReplaceAll(text, kCountryMarker, std::to_string(countries));
  return text;
}

std::string StationsByLocationText(Context& ctx, const StatsSettings& settings,
                                   ReportChart* chart) {
  return StationsByLinkText<LocationRec>(ctx, settings, "Listing of Stations by Location",
                                         &StationRec::locations, "Location", chart);
}

std::string StationsByEquipSetText(Context& ctx, const StatsSettings& settings,
                                   ReportChart* chart) {
  return StationsByLinkText<EquipSetRec>(ctx, settings, "Listing of Stations by Equipment Set",
                                         &StationRec::equipSets, "Equipment set", chart);
}

std::string StationsByNetworkText(Context& ctx, const StatsSettings& settings, ReportChart* chart) {
  constexpr std::string_view kTitle = "Listing of Stations by Network";
  EntityStore<NetworkRec>& networks = ctx.Stores().Networks();
  SortList1 tally;
  SeedNames(tally, networks);
  const std::vector<int>& handles = networks.TextIndexes(Instance::kMain);
  bool counted = false;
  if (handles.size() > kAbbreviationIndex) {
    const int h = handles[kAbbreviationIndex];
    ForEachStation(ctx, settings, [&](const StationRec& station) {
      if (station.network.empty()) return;
      const int rn = ctx.Index().Idx_Find_Str(h, station.network);
      if (rn <= 0 || rn > networks.SlotsUsed() || networks.At(rn).netId <= 0) return;
      if (tally.KeyedCount({networks.At(rn).name, "", 1})) counted = true;
    });
  }
  NoteOverflow(ctx.Log(), tally.Overflowed(), kTitle);
  if (chart)
    *chart = counted ? RankedChart(ChartTitle(kTitle, settings), "Network", tally) : ReportChart{};
  if (!counted) return std::string(kNoDataToReport);
  return CountLines(ctx, kTitle, tally);
}

std::string StationsByFirstHeardText(Context& ctx, const StatsSettings& settings,
                                     ReportChart* chart) {
  constexpr std::string_view kTitle = "Listing of Stations by Date First Heard";
  SortList2 tally;
  bool counted = false;
  int32_t undated = 0;
  ForEachStation(ctx, settings, [&](const StationRec& station) {
    const bool dated = !Trim(station.firstHeard).empty();
    const std::string day = dated ? Left(station.firstHeard, 10) : "1970-01-01";
    if (!dated) ++undated;
    const std::string item =
        FrequencyText(station.frequency, station.frequencyType) + "-" + ReportStationLabel(station);
    if (tally.GroupedInsert(day, item)) counted = true;
  });
  NoteOverflow(ctx.Log(), tally.Overflowed(), kTitle);
  if (chart)
    *chart =
        counted ? FirstHeardChart(ChartTitle(kTitle, settings), tally, undated) : ReportChart{};
  if (!counted) return std::string(kNoDataToReport);
  std::string text = ReportHeader(ctx.GetClock(), kTitle);
  text += std::to_string(ctx.Stores().Stations().RecordCount()) + " stations found.";
  text += kReportLineEnd;
  text += kReportLineEnd;
  return text + DatedListing(tally, settings, "+ stations heard.");
}

}  // namespace dk
