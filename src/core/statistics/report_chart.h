#pragma once
// The chart beside a Statistics Center report: what to draw, made from the very tally the report's
// text is written from, so that the picture and the text cannot disagree. Drawing it is the
// windows' business (a ChartWriter); this file knows no toolkit.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "statistics/stats_reports.h"
#include "statistics/tallies.h"

namespace dk {

enum class ChartKind {
  kNone,            // no chart: the report found nothing
  kVerticalBars,    // one bar per label, left to right
  kHorizontalBars,  // one bar per label, the first at the top
  kTimeLine,        // one point per label ("yyyy-mm-dd" or "yyyy-mm"), oldest first, no gaps
  kHistogram,       // touching bars, one per class, smallest class first
};

struct ChartBar {
  std::string label;
  int64_t value = 0;

  friend bool operator==(const ChartBar&, const ChartBar&) = default;
};

struct ReportChart {
  ChartKind kind = ChartKind::kNone;
  std::string title;
  std::string axisX;  // the axis of the labels
  std::string axisY;  // the axis of the values
  std::vector<ChartBar> bars;
  // What the chart leaves out that the text holds (entries beyond the largest, texts that are no
  // date or hour); empty when it shows everything.
  std::string note;

  friend bool operator==(const ReportChart&, const ReportChart&) = default;
};

// The size of a saved chart, in pixels, unless the command is told another.
inline constexpr int kChartWidth = 1200;
inline constexpr int kChartHeight = 800;
// The most bars a ranked chart shows.
inline constexpr size_t kRankedBars = 20;
// Dated charts count per day up to this many days from first to last date, per month beyond.
inline constexpr int32_t kMaxDailySpan = 92;
// Stations first heard are counted per month up to this many months, per year beyond.
inline constexpr int32_t kMaxMonthlySpan = 24;
// The class widths a distance histogram chooses from: the smallest that needs at most
// kMaxDistanceClasses classes.
inline constexpr int32_t kDistanceWidths[] = {50, 100, 200, 250, 500, 1000, 2000, 2500, 5000};
inline constexpr size_t kMaxDistanceClasses = 20;

// Draws chart into a PNG file of width x height pixels. Returns false with *error saying why
// when the file could not be written.
using ChartWriter = std::function<bool(const ReportChart& chart, const std::filesystem::path& file,
                                       int width, int height, std::string* error)>;

// Titles: the report's title, and ", band NAME" when the settings filter by band.
std::string ChartTitle(std::string_view reportTitle, const StatsSettings& settings);

// Stations by country: one bar per country with its stations summed over its provinces; the
// kRankedBars largest, largest first, equal counts in country order (the text's order).
ReportChart CountryChart(std::string title, const SortList1& tally);
// A "name: count" report: the kRankedBars largest entries, largest first, equal counts in the
// text's order (entries without stations included, as the text lists them).
ReportChart RankedChart(std::string title, std::string axisX, const SortList1& tally);
// The 24 hours 00 to 23 UTC, left to right, an hour without entries at 0. Keys that are no hour
// are left out and counted in the note.
ReportChart HourChart(std::string title, std::string axisY, const SortList1& hours);
// Entries per date of a dated listing (every entry of a date, whatever the limit folds in the
// text): per day when the dates span at most kMaxDailySpan days, otherwise per month, the days
// or months between without entries at 0. Keys that are no date are left out and counted in the
// note.
ReportChart DatedTimeLine(std::string title, std::string axisY, const SortList2& tally);
// Stations per month of first hearing when the months span at most kMaxMonthlySpan, otherwise
// per year, as vertical bars with the empty months or years at 0. Stations without a date first
// heard (skipped of them) are left out and named in the note.
ReportChart FirstHeardChart(std::string title, const SortList2& tally, int32_t undated);
// Reception reports per distance class (the tally's counts are the distances): classes of equal
// width from 0, the width the first of kDistanceWidths that needs at most kMaxDistanceClasses
// classes (the largest width otherwise).
ReportChart DistanceHistogram(std::string title, const SortList1& tally);

}  // namespace dk
