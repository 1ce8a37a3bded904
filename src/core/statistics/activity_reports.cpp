// The reception report and log entry reports of the Statistics Center, and the choice of report.

#include <string>

#include "editing/entry_rules.h"
#include "foundation/text_utils.h"
#include "foundation/value_forms.h"
#include "statistics/report_chart.h"
#include "statistics/report_pieces.h"
#include "statistics/stats_reports.h"

namespace dk {

namespace {

// Serves both as the shortest date text the dated reports accept and as the length of their group
// key: "2024-03-01@18:30" is grouped under "2024-03-01".
constexpr int kDateLength = 10;   // "yyyy-mm-dd"
// The hour reports ask for the whole stamp although the hour ends at character 13, so a text cut
// short such as "2024-03-01@18" is not counted.
constexpr int kStampLength = 16;  // "yyyy-mm-dd@hh:nn"
// Counted from 1: the date fills characters 1-10, the separator is character 11 and the hour is
// 12-13.
constexpr int kHourPosition = 12;
constexpr int kLocationWidth = 30;

// Calls visit(report, station) for every report in use whose station is stored and passes the
// band, in slot order.
template <class Visit>
void ForEachHeardReport(Context& ctx, const StatsSettings& settings, Visit visit) {
  // Reports dropped here still count in the headings, which take RecordCount of the whole store,
  // so a heading's total can exceed the rows listed below it.
  EntityStore<StationRec>& stations = ctx.Stores().Stations();
  ForEachInUse(ctx.Stores().Reports(), [&](const ReceptionReportRec& report) {
    // The lookup result must be tested before the band, because the frequency compared is the
    // station's; a report holds only the station's id here.
    const StationRec* station = FindInUse(stations, report.stationId);
    if (station && PassesBand(settings, station->frequencyHz)) visit(report, *station);
  });
}

// Calls visit(entry) for every log entry in use whose own frequency passes the band.
template <class Visit>
void ForEachLogEntry(Context& ctx, const StatsSettings& settings, Visit visit) {
  // An entry stores its frequency as a value with a unit code, while PassesBand compares hertz,
  // hence the conversion first. No station is looked up, so entries need none to be listed.
  ForEachInUse(ctx.Stores().LogEntries(), [&](const LogEntryRec& entry) {
    if (PassesBand(settings, ToBaseUnits(entry.freq, entry.freqType))) visit(entry);
  });
}

// Takes "18" from "2024-03-01@18:30". The callers check the length first, but nobody checks for
// digits here; HourChart sorts out keys that are no hour.
std::string HourOf(std::string_view stamp) { return Mid(stamp, kHourPosition, 2); }

}  // namespace

// Fills one tally with a finished text row per report, ranked by distance, then draws the
// histogram and writes the listing from that same tally. The chart pointer may be null when only
// the text is wanted.
std::string ReportsByDistanceText(Context& ctx, const StatsSettings& settings, ReportChart* chart) {
  constexpr std::string_view kTitle = "Listing of Reception Reports by Distance";
  ProcedureScope procedure(ctx.Log(), "RRByDist");
  EntityStore<LocationRec>& locations = ctx.Stores().Locations();
  SortList1 tally;
  bool counted = false;
  ForEachHeardReport(ctx, settings, [&](const ReceptionReportRec& report, const StationRec& s) {
    const LocationRec* location = FindInUse(locations, report.locId);
    // Besides dropping reports without a distance, this keeps negative values out of
    // DistanceHistogram, which uses distance divided by class width as an index. The location test
    // must come before its name is read below.
    if (report.distance <= 0 || !location) return;
    const std::string heard = Trim(s.callSign).empty() ? s.name : PadRight(s.callSign, 10);
    SortRec1 rec;
    // Padded to line up, never cut: cutting "15770 kHz" to eight characters would show another
    // frequency.
    rec.key1 = Left(report.date, kDateLength) + ": " +
               PadLeftWith(FrequencyText(s.frequency, s.frequencyType), 8, ' ') + "-" + heard;
    rec.key2 =
        PadRight("- " + location->name, 30) + "  " + PadLeft(std::to_string(report.distance), 5);
    // The count field carries kilometres here, not a number of reports: it is what the tally ranks
    // by, what the histogram sorts into classes and what key2 shows as text.
    rec.count = report.distance;
    if (tally.RankedInsert(rec)) counted = true;
  });
  NoteOverflow(ctx.Log(), tally.Overflowed(), kTitle);
  // The chart is assigned in both cases, so an object the caller uses again does not keep the bars
  // of an earlier report.
  if (chart)
    *chart = counted ? DistanceHistogram(ChartTitle(kTitle, settings), tally) : ReportChart{};
  if (!counted) return std::string(kNoDataToReport);
  std::string text = ReportHeader(ctx.GetClock(), kTitle);
  text += std::to_string(ctx.Stores().Reports().RecordCount()) + " Reception Reports total.";
  text += kReportLineEnd;
  text += std::to_string(tally.Count()) + " qualifying entries found.";
  text += kReportLineEnd;
  text += kReportLineEnd;
  for (int32_t i = 0; i < tally.Count(); ++i) {
    text += tally[i].key1 + tally[i].key2;
    text += kReportLineEnd;
  }
  return text;
}

std::string ReportsByDateText(Context& ctx, const StatsSettings& settings, ReportChart* chart) {
  constexpr std::string_view kTitle = "Listing of Reception Reports by Date";
  SortList2 tally;
  bool counted = false;
  ForEachHeardReport(ctx, settings, [&](const ReceptionReportRec& report, const StationRec& s) {
    // Only the length is checked. A ten-character text that is no real date still gets its group
    // in the listing, while the chart leaves it out and counts it in its note.
    if (report.date.size() < kDateLength) return;
    const std::string item =
        FrequencyText(s.frequency, s.frequencyType) + "-" + ReportStationLabel(s);
    // The item is stored under its date, so several reports of one day share one key and
    // DatedListing can print the date once in front of them.
    if (tally.GroupedInsert(Left(report.date, kDateLength), item)) counted = true;
  });
  NoteOverflow(ctx.Log(), tally.Overflowed(), kTitle);
  if (chart)
    *chart = counted ? DatedTimeLine(ChartTitle(kTitle, settings), "Reception reports", tally)
                     : ReportChart{};
  if (!counted) return std::string(kNoDataToReport);
  std::string text = ReportHeader(ctx.GetClock(), kTitle);
  text += std::to_string(ctx.Stores().Reports().RecordCount()) + " entries found.";
  text += kReportLineEnd;
  text += kReportLineEnd;
  return text + DatedListing(tally, settings, "+ loggings.");
}

// Each report adds 1 under its two-character hour, so reports at 18:05, 18:30 and 18:59 become one
// row "18" with count 3. The date itself plays no part.
std::string ReportsByHourText(Context& ctx, const StatsSettings& settings, ReportChart* chart) {
  constexpr std::string_view kTitle = "Counts of Reception Reports by Hour";
  ProcedureScope procedure(ctx.Log(), "RRByH");
  SortList1 tally;
  int32_t validTimes = 0;
  ForEachHeardReport(ctx, settings, [&](const ReceptionReportRec& report, const StationRec&) {
    if (report.date.size() < kStampLength) return;
    // Counts stamps that are long enough, whatever their hour characters hold, and is printed as
    // the number of valid times.
    ++validTimes;
    tally.KeyedCount({HourOf(report.date), "", 1});
  });
  if (chart)
    *chart = tally.Count() > 0 ? HourChart(ChartTitle(kTitle, settings), "Reception reports", tally)
                               : ReportChart{};
  if (tally.Count() == 0) return std::string(kNoDataToReport);
  return HourCountsText(ctx.GetClock(), kTitle, ctx.Stores().Reports().RecordCount(),
                        " Reception Reports total.", validTimes, tally);
}

std::string LogByDateText(Context& ctx, const StatsSettings& settings, ReportChart* chart) {
  constexpr std::string_view kTitle = "Listing of Log Entries by Date";
  EntityStore<LocationRec>& locations = ctx.Stores().Locations();
  SortList2 tally;
  bool counted = false;
  ForEachLogEntry(ctx, settings, [&](const LogEntryRec& entry) {
    if (entry.dateTime.size() < kDateLength) return;
    const LocationRec* location = FindInUse(locations, entry.locId);
    // A missing location does not drop the entry, unlike in the distance report. Blanks as wide as
    // the name column and its gap (30 + 2) keep the frequency column in line.
    std::string item = location ? PadRight(location->name, kLocationWidth) + "  "
                                : std::string(kLocationWidth + 2, ' ');
    item += PadLeft(RealText(entry.freq), 7) + " " + FrequencyUnitName(entry.freqType) + "-" +
            PadRight(entry.callSign, 10);
    if (tally.GroupedInsert(Left(entry.dateTime, kDateLength), item)) counted = true;
  });
  NoteOverflow(ctx.Log(), tally.Overflowed(), kTitle);
  if (chart)
    *chart =
        counted ? DatedTimeLine(ChartTitle(kTitle, settings), "Log entries", tally) : ReportChart{};
  if (!counted) return std::string(kNoDataToReport);
  std::string text = ReportHeader(ctx.GetClock(), kTitle);
  text += std::to_string(ctx.Stores().LogEntries().RecordCount()) + " entries found.";
  text += kReportLineEnd;
  text += kReportLineEnd;
  return text + DatedListing(tally, settings, "+ loggings.");
}

std::string LogByHourText(Context& ctx, const StatsSettings& settings, ReportChart* chart) {
  constexpr std::string_view kTitle = "Counts of Log Entries by Hour";
  ProcedureScope procedure(ctx.Log(), "LEByH");
  SortList1 tally;
  int32_t validTimes = 0;
  ForEachLogEntry(ctx, settings, [&](const LogEntryRec& entry) {
    // The length test must precede HourOf, which cuts at a fixed position and would otherwise
    // produce an incomplete hour key.
    if (entry.dateTime.size() < kStampLength) return;
    ++validTimes;
    tally.KeyedCount({HourOf(entry.dateTime), "", 1});
  });
  if (chart)
    *chart = tally.Count() > 0 ? HourChart(ChartTitle(kTitle, settings), "Log entries", tally)
                               : ReportChart{};
  if (tally.Count() == 0) return std::string(kNoDataToReport);
  return HourCountsText(ctx.GetClock(), kTitle, ctx.Stores().LogEntries().RecordCount(),
                        " Log Entries total.", validTimes, tally);
}

// Passes the same settings and chart pointer on to the chosen report. The switch has no default,
// so a compiler can warn when a new StatsReport value is not handled here.
std::string StatsReportText(Context& ctx, StatsReport report, const StatsSettings& settings,
                            ReportChart* chart) {
  switch (report) {
    case StatsReport::kStationsByCountry: return StationsByCountryText(ctx, settings, chart);
    case StatsReport::kStationsByLocation: return StationsByLocationText(ctx, settings, chart);
    case StatsReport::kStationsByEquipSet: return StationsByEquipSetText(ctx, settings, chart);
    case StatsReport::kStationsByNetwork: return StationsByNetworkText(ctx, settings, chart);
    case StatsReport::kStationsByFirstHeard: return StationsByFirstHeardText(ctx, settings, chart);
    case StatsReport::kReportsByDistance: return ReportsByDistanceText(ctx, settings, chart);
    case StatsReport::kReportsByDate: return ReportsByDateText(ctx, settings, chart);
    case StatsReport::kReportsByHour: return ReportsByHourText(ctx, settings, chart);
    case StatsReport::kLogByDate: return LogByDateText(ctx, settings, chart);
    case StatsReport::kLogByHour: return LogByHourText(ctx, settings, chart);
  }
  // Reached only by a value that matches no case; it answers just as a report without data does,
  // with an empty chart and the no-data text.
  if (chart) *chart = ReportChart{};
  return std::string(kNoDataToReport);
}

// Looks only at the store a report is mainly read from, not at band, dates or distances, so true
// can still be followed by the no-data text. The station reports share the default, where a newly
// added report would land too.
bool ReportHasRecords(Context& ctx, StatsReport report) {
  switch (report) {
    case StatsReport::kReportsByDistance:
    case StatsReport::kReportsByDate:
    case StatsReport::kReportsByHour: return ctx.Stores().Reports().RecordCount() > 0;
    case StatsReport::kLogByDate:
    case StatsReport::kLogByHour: return ctx.Stores().LogEntries().RecordCount() > 0;
    default: return ctx.Stores().Stations().RecordCount() > 0;
  }
}

}  // namespace dk
