// The charts of the ten reports on a small hand-built log, checked against the report texts made
// in the same run, and the rules of each kind of chart (all hours, the 20 largest, days or
// months, distance classes).

#include "statistics/report_chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "editing/calendar.h"
#include "stats_fixture.h"

namespace dk {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in dk, the
// namespace of ChartBar, and not in dk::test. With it a failed comparison of bars prints each as
// label and value, such as "Land K 3", instead of raw bytes.
void PrintTo(const ChartBar& bar, std::ostream* os) { *os << bar.label << " " << bar.value; }
}  // namespace dk

namespace dk::test {
namespace {

using ::testing::HasSubstr;

// Each test stores its records through the StatsFixture helpers, gets text and chart from one call
// of Run and then checks the two against each other.
class ReportChartTest : public StatsFixture {
 protected:
  // The report's text, its chart filled on the way.
  std::string Run(StatsReport report, const StatsSettings& settings, ReportChart& chart) {
    return StatsReportText(*ctx, report, settings, &chart);
  }
  // The returned reference points into the chart, so the chart must outlive it. Callers assert
  // that there are bars first, because an empty list would make this dereference the end iterator.
  static const ChartBar& Largest(const ReportChart& chart) {
    // max_element gives the first of equal bars, so a tie goes to the one that stands earlier in
    // the chart.
    return *std::max_element(
        chart.bars.begin(), chart.bars.end(),
        [](const ChartBar& a, const ChartBar& b) { return a.value < b.value; });
  }
  // A small log: three stations in two countries, on two networks, at two locations and with
  // one equipment set; reports and log entries on three days.
  void MakeSmallLog() {
    // The add helpers return the new record's id. The ids are kept because stations refer to
    // locations and equipment sets by id, while they refer to networks by abbreviation.
    const int32_t home = AddLocation("Home");
    const int32_t park = AddLocation("Riverside Park");
    const int32_t portable = AddSet("Portable");
    AddNetwork("CBC Radio One", "CBC");
    AddNetwork("Radio Canada International", "RCI");
    StationRec cbk = MakeStation(540000, "CBK");
    cbk.country = "Canada";
    cbk.provState = "SK";
    cbk.network = "CBC";
    cbk.firstHeard = "2024-03-01";
    // A station's list holds one char for each id, which is why the ids are narrowed here. CBK
    // stands at both locations and CBL only at Home, so Home counts 2 and Riverside Park 1.
    cbk.locations = {static_cast<char>(home), static_cast<char>(park)};
    cbk.equipSets = {static_cast<char>(portable)};
    StationRec cbl = MakeStation(740000, "CBL");
    cbl.country = "Canada";
    cbl.provState = "ON";
    cbl.network = "CBC";
    cbl.firstHeard = "2024-03-01";
    cbl.locations = {static_cast<char>(home)};
    // WINS gets no network, location or equipment set, so it adds nothing to those three reports.
    // Its first-heard date in April gives the first-heard chart a second month.
    StationRec wins = MakeStation(1010000, "WINS");
    wins.country = "United States";
    wins.provState = "NY";
    wins.firstHeard = "2024-04-12";
    const int32_t cbkId = SaveStation(cbk);
    SaveStation(cbl);
    const int32_t winsId = SaveStation(wins);
    // Three reports fall on two days with an empty day between them, so the time line needs three
    // bars. Two of them lie in hour 05, which makes that hour the largest.
    AddDistance(cbkId, "2024-03-01@05:30", home, 2100);
    AddDistance(winsId, "2024-03-01@05:45", home, 450);
    AddDistance(winsId, "2024-03-03@23:10", park, 550);
    // Three entries fall on the first day and one on the second. By hour the split is different:
    // one entry in hour 05 and three in hour 06.
    AddLog("2024-03-01@05:30", 540, 2, "CBK", home);
    AddLog("2024-03-01@06:10", 1010, 2, "WINS", home);
    AddLog("2024-03-01@06:40", 740, 2, "CBL", home);
    AddLog("2024-03-02@06:05", 1010, 2, "WINS", park);
  }
};

TEST_F(ReportChartTest, EveryReportsChartAgreesWithItsText) {
  MakeSmallLog();
  struct Case {
    StatsReport report;
    ChartKind kind;
    size_t bars;
    std::string largestLabel;
    int64_t largestValue;
    std::string textShowing;  // the text's line that gives the largest bar
  };
  // Each row's largest value is either unique or the chart's only bar, so the label expected from
  // Largest does not depend on how ties are ordered. Where a row's text shows two stations, it
  // also pins their order within the day: "1010 kHz" comes before "540 kHz" because the items are
  // ordered as text.
  const Case cases[] = {
      {StatsReport::kStationsByCountry, ChartKind::kHorizontalBars, 2, "Canada", 2, "Canada: 2"},
      {StatsReport::kStationsByLocation, ChartKind::kHorizontalBars, 2, "Home", 2, "Home: 2"},
      {StatsReport::kStationsByEquipSet, ChartKind::kHorizontalBars, 1, "Portable", 1,
       "Portable: 1"},
      {StatsReport::kStationsByNetwork, ChartKind::kHorizontalBars, 2, "CBC Radio One", 2,
       "CBC Radio One: 2"},
      {StatsReport::kStationsByFirstHeard, ChartKind::kVerticalBars, 2, "2024-03", 2,
       "2024-03-01: 540 kHz-CBK\r\n                       740 kHz-CBL"},
      // Classes of 200 km up to 2100; 450 and 550 km share one. The text has no classes.
      {StatsReport::kReportsByDistance, ChartKind::kHistogram, 11, "400-599", 2, ""},
      {StatsReport::kReportsByDate, ChartKind::kTimeLine, 3, "2024-03-01", 2,
       "2024-03-01: 1010 kHz-WINS\r\n                       540 kHz-CBK"},
      {StatsReport::kReportsByHour, ChartKind::kVerticalBars, 24, "05", 2, "05       2"},
      {StatsReport::kLogByDate, ChartKind::kTimeLine, 2, "2024-03-01", 3, "2024-03-01: Home"},
      {StatsReport::kLogByHour, ChartKind::kVerticalBars, 24, "06", 3, "06       3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.report));
    ReportChart chart;
    // No day of the small log has more than three items, so a limit of 10 folds nothing and the
    // listed lines can be compared in full.
    const std::string text = Run(c.report, Limit("10"), chart);
    EXPECT_EQ(chart.kind, c.kind);
    EXPECT_EQ(chart.bars.size(), c.bars);
    // This has to be an ASSERT: Largest must not run on a chart without bars.
    ASSERT_FALSE(chart.bars.empty());
    EXPECT_EQ(Largest(chart).label, c.largestLabel);
    EXPECT_EQ(Largest(chart).value, c.largestValue);
    // With no distance classes in the text there is no line to match the largest bar, so the
    // number of entries is compared instead: one for each AddDistance call.
    if (c.report == StatsReport::kReportsByDistance)
      EXPECT_THAT(text, HasSubstr("3 qualifying entries found."));
    else
      EXPECT_THAT(text, HasSubstr(c.textShowing));
    EXPECT_TRUE(chart.note.empty()) << chart.note;
  }
}

TEST_F(ReportChartTest, HourChartsShowAllTwentyFourHoursAndLeaveOutTimesThatAreNoHour) {
  AddLog("2024-03-01@05:30", 540, 2, "CBK");
  AddLog("2024-03-01@05:50", 540, 2, "CBK");
  AddLog("2024-03-01@23:59", 540, 2, "CBK");
  // The date is good but the hour is not a number, so this entry is counted in the text and left
  // out of the bars.
  AddLog("2024-03-01@xx:10", 540, 2, "CBK");
  ReportChart chart;
  const std::string text = Run(StatsReport::kLogByHour, {}, chart);
  ASSERT_EQ(chart.bars.size(), 24u);
  // The bar's index is the hour itself. 05:30 and 05:50 give bar 5 the value 2, 23:59 gives bar 23
  // the value 1, and the other hours stay in the chart with 0.
  for (int hour = 0; hour < 24; ++hour) {
    const ChartBar& bar = chart.bars[static_cast<size_t>(hour)];
    EXPECT_EQ(bar.label, TwoDigitText(hour));
    EXPECT_EQ(bar.value, hour == 5 ? 2 : hour == 23 ? 1 : 0) << bar.label;
  }
  EXPECT_EQ(chart.axisX, "Hour (UTC)");
  // The text counts the stamp under "xx"; the chart has no such hour and says so.
  EXPECT_THAT(text, HasSubstr("xx       1"));
  EXPECT_EQ(chart.note, "1 entries without a valid hour not shown.");
}

TEST_F(ReportChartTest, RankedChartsKeepTheTwentyLargestWithTiesInTheTextsOrder) {
  // The letters A to Y without K make 24 countries with one station each. Land K, added below, is
  // the 25th that the note speaks of.
  for (char c = 'A'; c <= 'Y'; ++c)
    if (c != 'K') AddPlaced(540000, "X", std::string("Land ") + c, "");
  // Land K's three stations stand under two provinces; the bar is the country's total.
  AddPlaced(540000, "X", "Land K", "North");
  AddPlaced(540000, "X", "Land K", "North");
  AddPlaced(540000, "X", "Land K", "South");
  // Land T already has one station from the loop, so this second one lifts it above the ties and
  // into second place.
  AddPlaced(540000, "X", "Land T", "");
  ReportChart chart;
  const std::string text = Run(StatsReport::kStationsByCountry, {}, chart);
  // Land K and Land T take the first two places, which leaves 18 for the 23 countries with one
  // station. Land U to Land Y and one more before them, Land T being ranked already, do not all
  // fit, so the cut falls right after Land S.
  ASSERT_EQ(chart.bars.size(), 20u);
  EXPECT_EQ(chart.bars[0], (ChartBar{"Land K", 3}));
  EXPECT_EQ(chart.bars[1], (ChartBar{"Land T", 2}));
  EXPECT_EQ(chart.bars[2], (ChartBar{"Land A", 1}));
  // A to S without K: the eighteen first of the countries with one station.
  EXPECT_EQ(chart.bars[19], (ChartBar{"Land S", 1}));
  EXPECT_EQ(chart.note, "The 20 largest of 25.");
  EXPECT_THAT(text, HasSubstr("Land K: 3\r\n"));
}

TEST_F(ReportChartTest, NamesWithoutStationsAreBarsOfZeroAsInTheText) {
  AddNetwork("Alpha Network", "ALP");
  AddNetwork("Beta Network", "BET");
  AddNetwork("Gamma Network", "GAM");
  // One station has to count for some network, or the report would have no data at all. Once it
  // does, the two networks without a station appear as zeros, in the order the text lists them.
  StationRec s = MakeStation(540000, "CBK");
  s.network = "GAM";
  SaveStation(s);
  ReportChart chart;
  const std::string text = Run(StatsReport::kStationsByNetwork, {}, chart);
  EXPECT_EQ(chart.bars, (std::vector<ChartBar>{
                            {"Gamma Network", 1}, {"Alpha Network", 0}, {"Beta Network", 0}}));
  EXPECT_THAT(text, HasSubstr("Alpha Network: 0\r\n"));
}

TEST_F(ReportChartTest, TheChartFollowsTheBandFilterAndNamesTheBand) {
  // The band ends at 1700 kHz, so WINS on 1010 kHz is inside and CFRX on 6070 kHz is outside. The
  // report of CFRX at 06:30 must therefore leave bar 6 at zero.
  const RadioBandRec mw = AddBand("MW", 530000, 1700000);
  AddReport(AddStation(1010000, "WINS"), "2024-03-01@05:30");
  AddReport(AddStation(6070000, "CFRX"), "2024-03-01@06:30");
  ReportChart chart;
  const std::string text = Run(StatsReport::kReportsByHour, InBand(mw), chart);
  EXPECT_EQ(chart.bars[5].value, 1);
  EXPECT_EQ(chart.bars[6].value, 0);
  EXPECT_EQ(chart.title, "Counts of Reception Reports by Hour, band MW");
  EXPECT_THAT(text, HasSubstr("1 entries found with valid times."));
}

TEST_F(ReportChartTest, DatedChartsCountEveryEntryWhateverTheLimitFolds) {
  // More entries on one day than the listing holds items for.
  for (int i = 0; i < 105; ++i) AddLog("2024-03-01@05:30", 540 + i, 2, "X");
  AddLog("2024-03-04@05:30", 540, 2, "X");
  ReportChart chart;
  const std::string text = Run(StatsReport::kLogByDate, Limit("10"), chart);
  // The text folds the day to "10+", while the bar below still carries the exact 105. The two days
  // without entries are filled in with zero, so the bars keep an even scale of days.
  EXPECT_THAT(text, HasSubstr("2024-03-01: 10+ loggings.\r\n"));
  EXPECT_EQ(chart.axisX, "Day");
  EXPECT_EQ(chart.bars,
            (std::vector<ChartBar>{
                {"2024-03-01", 105}, {"2024-03-02", 0}, {"2024-03-03", 0}, {"2024-03-04", 1}}));
}

TEST_F(ReportChartTest, DatedChartsCountPerMonthOverALongSpanAndLeaveOutTextsThatAreNoDate) {
  const int32_t wins = AddStation(1010000, "WINS");
  AddReport(wins, "2023-09-30@05:30");
  // Both January reports go into one bar. The months from October to December have no report and
  // still get a bar of zero, because the axis runs without gaps from the first month to the last.
  AddReport(wins, "2024-01-02@05:30");
  AddReport(wins, "2024-01-31@05:30");
  // The text looks like a date, but February has no 30th. The entry is only counted in the note;
  // it does not stretch the axis to a bar for 2024-02.
  AddReport(wins, "2024-02-30@05:30");  // no such day
  ReportChart chart;
  Run(StatsReport::kReportsByDate, {}, chart);
  EXPECT_EQ(chart.axisX, "Month");
  EXPECT_EQ(chart.bars,
            (std::vector<ChartBar>{
                {"2023-09", 1}, {"2023-10", 0}, {"2023-11", 0}, {"2023-12", 0}, {"2024-01", 2}}));
  EXPECT_EQ(chart.note, "1 entries without a valid date not shown.");
}

TEST_F(ReportChartTest, FirstHeardCountsPerYearOverLongSpansAndLeavesOutUndatedStations) {
  // The dated stations span about two and a half years, which is too long for the monthly bars
  // that the small log's March and April got. 2020 has no station and is shown as zero.
  AddHeard(540000, "CBK", "2019-06-01");
  AddHeard(740000, "CBL", "2021-02-03");
  AddHeard(1010000, "WINS", "2021-12-24");
  // If the chart took over the text's 1970-01-01, its axis would start in 1970 and need 52 bars up
  // to 2021 instead of three.
  AddHeard(6070000, "CFRX", "");  // listed under 1970-01-01 in the text
  ReportChart chart;
  const std::string text = Run(StatsReport::kStationsByFirstHeard, {}, chart);
  EXPECT_THAT(text, HasSubstr("1970-01-01: 6070 kHz-CFRX"));
  EXPECT_EQ(chart.axisX, "Year first heard");
  EXPECT_EQ(chart.bars, (std::vector<ChartBar>{{"2019", 1}, {"2020", 0}, {"2021", 2}}));
  EXPECT_EQ(chart.note, "1 stations without a date first heard not shown.");
}

TEST_F(ReportChartTest, DistanceClassesWidenUntilTwentyHoldTheFarthest) {
  struct Case {
    int32_t farthest;
    size_t classes;
    std::string lastLabel;
  };
  // The number of classes is the farthest distance divided by the class width, rounded down, plus
  // one. At 50 km, 999 gives 19 + 1 = 20 and still fits, while 1000 would give 21, so the width
  // grows to 100 and 11 classes remain. The last row shows that widening stops at 5000 km: 140000
  // needs 28 + 1 = 29 classes, more than twenty.
  const Case cases[] = {{40, 1, "0-49"},
                        {999, 20, "950-999"},
                        {1000, 11, "1000-1099"},
                        {19999, 20, "19000-19999"},
                        {140000, 29, "140000-144999"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.farthest);
    // The tally is built by hand, with the distance as the third member, so the class rule is
    // tested without any stored records.
    SortList1 tally;
    tally.RankedInsert({"far", "", c.farthest});
    // A distance of 1 km always lands in the first class, which gives the front bar a known value
    // in each row.
    tally.RankedInsert({"near", "", 1});
    const ReportChart chart = DistanceHistogram("Distances", tally);
    ASSERT_EQ(chart.bars.size(), c.classes);
    // For 40 km the only class, 0-49, is both first and last and holds 40 and 1 together, so its
    // value is 2.
    const int64_t both = c.classes == 1 ? 2 : 1;  // one class holds both distances
    EXPECT_EQ(chart.bars.back(), (ChartBar{c.lastLabel, both}));
    EXPECT_EQ(chart.bars.front().value, both);
  }
}

TEST_F(ReportChartTest, AReportThatFoundNothingHasNoChart) {
  AddLog("2024-03", 540, 2, "CBK");  // no time: the hour report finds nothing
  ReportChart chart;
  // The chart is given a kind beforehand so that the check for kNone proves the run resets it and
  // does not merely leave it untouched.
  chart.kind = ChartKind::kVerticalBars;
  EXPECT_EQ(Run(StatsReport::kLogByHour, {}, chart), "No data to report on");
  EXPECT_EQ(chart.kind, ChartKind::kNone);
  EXPECT_TRUE(chart.bars.empty());
}

}  // namespace
}  // namespace dk::test
