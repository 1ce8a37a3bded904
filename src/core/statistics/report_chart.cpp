/*
 * Turns the sorted tallies of the statistics reports into labelled bars, axis titles and a note on
 * what was left out. Dated tallies pass through a chain: key texts become day numbers, are counted
 * in an ordered map, folded into months or years when the span is long, and filled so that empty
 * steps stand at 0. Country and ranked tallies are cut to their largest bars, hours go into fixed
 * slots and distances into classes of equal width. Nothing is kept between calls, and the tallies
 * are only read, but the country and distance charts depend on the order of their entries.
 */
#include "statistics/report_chart.h"

#include <algorithm>
#include <map>
#include <optional>

#include "editing/calendar.h"
#include "foundation/text_utils.h"

namespace dk {

namespace {

constexpr int kHours = 24;
constexpr std::string_view kNoCountry = "(no country)";

// The largest kRankedBars of bars, largest first; a stable sort keeps equal values in the order
// they came in, which is the text's.
std::vector<ChartBar> Largest(std::vector<ChartBar> bars) {
  std::stable_sort(bars.begin(), bars.end(),
                   [](const ChartBar& a, const ChartBar& b) { return a.value > b.value; });
  // Only ever shrinks the list; fewer bars than the limit are returned as they are, without
  // padding.
  if (bars.size() > kRankedBars) bars.resize(kRankedBars);
  return bars;
}

// Takes the number of bars before the cut: 23 gives "The 20 largest of 23.", while 20 or fewer
// give an empty note.
std::string LargestNote(size_t all) {
  if (all <= kRankedBars) return {};
  return "The " + std::to_string(kRankedBars) + " largest of " + std::to_string(all) + ".";
}

std::string LeftOutNote(int64_t leftOut, std::string_view what) {
  if (leftOut == 0) return {};
  return std::to_string(leftOut) + " " + std::string(what) + " not shown.";
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The date of a "yyyy-mm-dd" text, strictly: four-digit year from 1801, a real month and day.
std::optional<CalendarDate> DateOf(std::string_view text) {
  // The length is tested first because the separators are then read by index, which a shorter text
  // would not allow.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::string_view year = text.substr(0, 4), month = text.substr(5, 2),
                         day = text.substr(8, 2);
  // Signs and blanks are refused here, so "+202" or " 3" is never converted as a year or month.
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return std::nullopt;
  CalendarDate date{static_cast<int>(IntegerOf(year)), static_cast<int>(IntegerOf(month)),
                    static_cast<int>(IntegerOf(day))};
  if (date.year < 1801 || date.day < 1 || date.day > DaysInMonth(date.year, date.month))
    return std::nullopt;
  return date;
}

std::string FourDigits(int year) { return PadLeftWith(std::to_string(year), 4, '0'); }
// Undoes year * 12 + month - 1: 24290 / 12 is 2024 and 24290 % 12 is 2, which gives "2024-03".
std::string MonthText(int32_t month) {  // months counted from year 0
  return FourDigits(month / 12) + "-" + TwoDigitText(month % 12 + 1);
}

// Counts per date key, the keys that are no date counted in *leftOut.
std::map<int32_t, int64_t> CountsPerDay(const SortList2& tally, int64_t* leftOut) {
  // The map keeps the days in order, so callers read the first and last date from its two ends.
  // *leftOut is added to, not set, and must start at a value the caller chose.
  std::map<int32_t, int64_t> days;
  for (int32_t i = 0; i < tally.Count(); ++i) {
    const std::optional<CalendarDate> date = DateOf(tally[i].key);
    if (date)
      days[DayNumber(date->year, date->month, date->day)] += tally[i].total;
    else
      *leftOut += tally[i].total;
  }
  return days;
}

// Counts per month (year * 12 + month - 1) of the days.
std::map<int32_t, int64_t> PerMonth(const std::map<int32_t, int64_t>& days) {
  std::map<int32_t, int64_t> months;
  for (const auto& [day, count] : days) {
    const CalendarDate date = DateOfDayNumber(day);
    // Numbering months without a gap at the year's end lets Filled step by one: 2024-12 is 24299
    // and 2025-01 is 24300.
    months[date.year * 12 + date.month - 1] += count;
  }
  return months;
}

// One bar per step from the first key to the last, a step without entries at 0.
template <class Label>
std::vector<ChartBar> Filled(const std::map<int32_t, int64_t>& counts, Label label) {
  std::vector<ChartBar> bars;
  // An empty map has no first or last key to read, so this must come before the loop.
  if (counts.empty()) return bars;
  for (int32_t k = counts.begin()->first; k <= counts.rbegin()->first; ++k) {
    const auto at = counts.find(k);
    bars.push_back({label(k), at == counts.end() ? 0 : at->second});
  }
  return bars;
}

ReportChart Chart(ChartKind kind, std::string title, std::string axisX, std::string axisY) {
  ReportChart chart;
  chart.kind = kind;
  chart.title = std::move(title);
  chart.axisX = std::move(axisX);
  chart.axisY = std::move(axisY);
  return chart;
}

}  // namespace

// Drops one closing colon so that the band can follow the title directly; without a band filter
// the rest of the title stays as it is.
std::string ChartTitle(std::string_view reportTitle, const StatsSettings& settings) {
  std::string title(reportTitle);
  if (!title.empty() && title.back() == ':') title.pop_back();
  if (settings.band) title += ", band " + settings.band->name;
  return title;
}

ReportChart CountryChart(std::string title, const SortList1& tally) {
  ReportChart chart = Chart(ChartKind::kHorizontalBars, std::move(title), "Country", "Stations");
  std::vector<ChartBar> countries;
  for (int32_t i = 0; i < tally.Count(); ++i) {
    // Merges only neighbouring entries, so the tally must hold all entries of a country together;
    // otherwise one country would get several bars.
    if (countries.empty() || countries.back().label != tally[i].key1)
      countries.push_back({tally[i].key1, 0});
    countries.back().value += tally[i].count;
  }
  // The text's line ": 5" names no country; an axis needs a label.
  for (ChartBar& bar : countries)
    if (bar.label.empty()) bar.label = kNoCountry;
  // The note has to be made before the next line moves the list away, and it counts the countries,
  // not the tally's entries.
  chart.note = LargestNote(countries.size());
  chart.bars = Largest(std::move(countries));
  return chart;
}

ReportChart RankedChart(std::string title, std::string axisX, const SortList1& tally) {
  ReportChart chart =
      Chart(ChartKind::kHorizontalBars, std::move(title), std::move(axisX), "Stations");
  std::vector<ChartBar> bars;
  for (int32_t i = 0; i < tally.Count(); ++i) bars.push_back({tally[i].key1, tally[i].count});
  chart.note = LargestNote(bars.size());
  chart.bars = Largest(std::move(bars));
  return chart;
}

ReportChart HourChart(std::string title, std::string axisY, const SortList1& hours) {
  ReportChart chart =
      Chart(ChartKind::kVerticalBars, std::move(title), "Hour (UTC)", std::move(axisY));
  // All the slots exist before counting, so the position of a bar equals its hour and hours
  // without entries keep their 0.
  for (int hour = 0; hour < kHours; ++hour) chart.bars.push_back({TwoDigitText(hour), 0});
  int64_t leftOut = 0;
  for (int32_t i = 0; i < hours.Count(); ++i) {
    const std::string& key = hours[i].key1;
    // A key that is not exactly two digits becomes -1 and fails the range test below, as "24"
    // does; both go to the note instead of a bar.
    const int64_t hour = key.size() == 2 && AllDigits(key) ? IntegerOf(key) : -1;
    if (hour >= 0 && hour < kHours)
      chart.bars[static_cast<size_t>(hour)].value += hours[i].count;
    else
      leftOut += hours[i].count;
  }
  chart.note = LeftOutNote(leftOut, "entries without a valid hour");
  return chart;
}

ReportChart DatedTimeLine(std::string title, std::string axisY, const SortList2& tally) {
  int64_t leftOut = 0;
  const std::map<int32_t, int64_t> days = CountsPerDay(tally, &leftOut);
  // Compares the difference of the day numbers, so a difference of 92 still counts per day and
  // draws 93 points. Without any valid date the chart stays daily and has no bars.
  const bool daily = days.empty() || days.rbegin()->first - days.begin()->first <= kMaxDailySpan;
  ReportChart chart =
      Chart(ChartKind::kTimeLine, std::move(title), daily ? "Day" : "Month", std::move(axisY));
  chart.bars = daily ? Filled(days, DateTextOfDayNumber) : Filled(PerMonth(days), MonthText);
  chart.note = LeftOutNote(leftOut, "entries without a valid date");
  return chart;
}

ReportChart FirstHeardChart(std::string title, const SortList2& tally, int32_t undated) {
  int64_t leftOut = 0;
  std::map<int32_t, int64_t> days = CountsPerDay(tally, &leftOut);
  // Stations without a date stand under 1970-01-01 in the text; a bar there would stretch the
  // chart back to 1970.
  if (undated > 0) {
    const int32_t placeholder = DayNumber(1970, 1, 1);
    // Stations really first heard on that day keep their bar: 7 under the placeholder with 5
    // undated leaves 2. With nothing left the day is erased, or its 0 would still set the start of
    // the chart.
    if ((days[placeholder] -= undated) <= 0) days.erase(placeholder);
    leftOut += undated;
  }
  const std::map<int32_t, int64_t> months = PerMonth(days);
  const bool monthly =
      months.empty() || months.rbegin()->first - months.begin()->first <= kMaxMonthlySpan;
  ReportChart chart = Chart(ChartKind::kVerticalBars, std::move(title),
                            monthly ? "Month first heard" : "Year first heard", "Stations");
  if (monthly) {
    chart.bars = Filled(months, MonthText);
  } else {
    std::map<int32_t, int64_t> years;
    // Whole division of the month number gives the year: 24290 / 12 is 2024.
    for (const auto& [month, count] : months) years[month / 12] += count;
    chart.bars = Filled(years, FourDigits);
  }
  chart.note = LeftOutNote(leftOut, "stations without a date first heard");
  return chart;
}

ReportChart DistanceHistogram(std::string title, const SortList1& tally) {
  ReportChart chart =
      Chart(ChartKind::kHistogram, std::move(title), "Distance (km)", "Reception reports");
  if (tally.Count() == 0) return chart;
  // A ranked tally: the first entry is the farthest.
  const int64_t farthest = tally[0].count;
  // Stays in force when no width fits, which happens from 100000 km on; the histogram then has
  // more classes than the usual limit.
  int32_t width = kDistanceWidths[std::size(kDistanceWidths) - 1];
  for (const int32_t w : kDistanceWidths) {
    // The quotient is the index of the last class, so it must stay below the limit: 999 / 50 is 19
    // and fits in 20 classes, while 1000 / 50 is 20 and moves on to width 100 with 11 classes.
    if (static_cast<size_t>(farthest / w) < kMaxDistanceClasses) {
      width = w;
      break;
    }
  }
  // Runs until the class holding the farthest report exists, so each index computed below has its
  // bar, provided no entry exceeds the first one and none is negative.
  for (int64_t from = 0; from <= farthest; from += width)
    chart.bars.push_back({std::to_string(from) + "-" + std::to_string(from + width - 1), 0});
  for (int32_t i = 0; i < tally.Count(); ++i)
    chart.bars[static_cast<size_t>(tally[i].count / width)].value += 1;
  return chart;
}

}  // namespace dk
