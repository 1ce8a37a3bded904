#pragma once
// The ten reports of the Statistics Center: each a function from the stores (and the clock, for
// the "Generated" line) and the two settings, band and limit, to the report text. Lines end with
// CR LF. A report over records that do not exist gives its empty-report text; callers that must
// tell "no records" apart ask ReportHasRecords first. Given a chart, a report also fills it from
// the same tally its text comes from (report_chart.h); a report that found nothing leaves it
// without bars.

#include <optional>
#include <string>
#include <string_view>

#include "session/context.h"
#include "storage/records.h"

namespace dk {

struct ReportChart;

enum class StatsReport {
  kStationsByCountry,
  kStationsByLocation,
  kStationsByEquipSet,
  kStationsByNetwork,
  kStationsByFirstHeard,
  kReportsByDistance,
  kReportsByDate,
  kReportsByHour,
  kLogByDate,
  kLogByHour,
};

struct StatsSettings {
  // The band filter: none, or the band whose edges (both included) a frequency must lie between.
  std::optional<RadioBandRec> band;
  // The limit field's text. REQUIRES: an integer from 0 to 100; the dated listings compare its
  // value and print the text as it stands.
  std::string limit = "10";
};

// The texts of a report that found nothing.
inline constexpr std::string_view kNothingFound = "Nothing found.";
inline constexpr std::string_view kNoDataToReport = "No data to report on";

// Station reports (station_reports.cpp).
std::string StationsByCountryText(Context& ctx, const StatsSettings& settings,
                                  ReportChart* chart = nullptr);
std::string StationsByLocationText(Context& ctx, const StatsSettings& settings,
                                   ReportChart* chart = nullptr);
std::string StationsByEquipSetText(Context& ctx, const StatsSettings& settings,
                                   ReportChart* chart = nullptr);
std::string StationsByNetworkText(Context& ctx, const StatsSettings& settings,
                                  ReportChart* chart = nullptr);
std::string StationsByFirstHeardText(Context& ctx, const StatsSettings& settings,
                                     ReportChart* chart = nullptr);
// Reception report and log entry reports (activity_reports.cpp). The distance and hour reports
// bracket their work with the procedure lines "RRByDist", "RRByH" and "LEByH".
std::string ReportsByDistanceText(Context& ctx, const StatsSettings& settings,
                                  ReportChart* chart = nullptr);
std::string ReportsByDateText(Context& ctx, const StatsSettings& settings,
                              ReportChart* chart = nullptr);
std::string ReportsByHourText(Context& ctx, const StatsSettings& settings,
                              ReportChart* chart = nullptr);
std::string LogByDateText(Context& ctx, const StatsSettings& settings,
                          ReportChart* chart = nullptr);
std::string LogByHourText(Context& ctx, const StatsSettings& settings,
                          ReportChart* chart = nullptr);

// The text of any of the ten reports.
std::string StatsReportText(Context& ctx, StatsReport report, const StatsSettings& settings,
                            ReportChart* chart = nullptr);
// Whether the store the report reads its records from (stations, reception reports or log
// entries) holds any record.
bool ReportHasRecords(Context& ctx, StatsReport report);

}  // namespace dk
