// The reception report and log entry reports on hand-built stores, against texts written out
// here.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "stats_fixture.h"

namespace dk::test {
namespace {

using ::testing::HasSubstr;

// Checks the texts of the reports on reception reports and log entries. Each test fills a store
// through the StatsFixture helpers, calls one report function with a filter that is empty, limits
// the entries per day or picks a band, and compares the result with literal text, so column
// padding and line ends count too. Records that a report cannot use are left out of its lines but
// can still be part of its total. When nothing qualifies, the whole text is a short no data
// message.
class ActivityReportsTest : public StatsFixture {};

// The two reports at 500 keep the order in which they were saved, 1 March before 3 March, so the
// sort must not reorder equal distances.
TEST_F(ActivityReportsTest, DistancesAreListedLongestFirstWithEqualOnesInSlotOrder) {
  const int32_t home = AddLocation("Home");
  const int32_t park = AddLocation("Riverside Park");
  const int32_t cfrb = AddStation(1010000, "CFRB");
  // Without a call sign the station's name is printed in that column instead.
  StationRec named = MakeStation(6070000, "");
  named.name = "Radio Nord";
  const int32_t nord = SaveStation(named);
  AddDistance(cfrb, "2024-03-01@05:30", home, 500);
  AddDistance(nord, "2024-03-02@22:10", park, 1200);
  AddDistance(cfrb, "2024-03-03@06:00", park, 500);
  AddDistance(cfrb, "2024-03-04@06:00", home, 0);  // distance 0: never listed
  AddDistance(cfrb, "2024-03-05@06:00", 0, 900);   // no location: left out
  // The total of 5 counts every report, including the two that are not listed; 3 is what remains
  // after leaving out the zero distance and the missing location.
  EXPECT_EQ(ReportsByDistanceText(*ctx, {}),
            Head("Listing of Reception Reports by Distance") +
                "5 Reception Reports total.\r\n"
                "3 qualifying entries found.\r\n"
                "\r\n"
                "2024-03-02: 6070 kHz-Radio Nord- Riverside Park                 1200\r\n"
                "2024-03-01: 1010 kHz-CFRB      - Home                            500\r\n"
                "2024-03-03: 1010 kHz-CFRB      - Riverside Park                  500\r\n");
  EXPECT_THAT(DebugLog(), HasSubstr("Entering procedure RRByDist"));
  EXPECT_THAT(DebugLog(), HasSubstr("Exiting procedure RRByDist"));
}

// 6070 kHz fills the eight characters exactly. 15770 kHz has nine, so it pushes the rest of the
// line one place to the right instead of losing a digit.
TEST_F(ActivityReportsTest, DistanceFrequencyTextIsPaddedToEightButNeverCut) {
  const int32_t home = AddLocation("Home");
  AddDistance(AddStation(15770000, "WRMI"), "2024-03-01@05:30", home, 2100);
  EXPECT_THAT(ReportsByDistanceText(*ctx, {}),
              HasSubstr("\r\n2024-03-01: 15770 kHz-WRMI      - Home"));
}

// A report is stored, but its distance is 0. The message then replaces the heading and the totals
// as well.
TEST_F(ActivityReportsTest, NoQualifyingDistanceGivesNoData) {
  const int32_t home = AddLocation("Home");
  AddDistance(AddStation(1010000, "CFRB"), "2024-03-01@05:30", home, 0);
  EXPECT_EQ(ReportsByDistanceText(*ctx, {}), "No data to report on");
}

// Days run from oldest to newest whatever the order of saving, and the date is printed only on the
// first line of a day; further stations are indented beneath it.
TEST_F(ActivityReportsTest, ReportsByDateListStationsPerDayAndSkipShortDates) {
  const int32_t cfrb = AddStation(1010000, "CFRB");
  const int32_t ckye = AddStation(610000, "CKYE");
  AddReport(ckye, "2024-03-01@05:30");
  AddReport(cfrb, "2024-03-01@23:59");
  AddReport(cfrb, "2024-02-29@01:00");
  AddReport(cfrb, "2024-03");  // shorter than a date: left out, still in the total
  EXPECT_EQ(ReportsByDateText(*ctx, Limit("10")), Head("Listing of Reception Reports by Date") +
                                                      "4 entries found.\r\n"
                                                      "\r\n"
                                                      "2024-02-29: 1010 kHz-CFRB\r\n"
                                                      "2024-03-01: 1010 kHz-CFRB\r\n"
                                                      "                       610 kHz-CKYE\r\n");
  // 1 March has two reports, more than the limit of 1, so its stations give way to a single line
  // with the limit and a plus sign. Under the limit of 10 above, the same day is listed in full.
  EXPECT_THAT(ReportsByDateText(*ctx, Limit("1")), HasSubstr("2024-03-01: 1+ loggings.\r\n"));
}

// A full stamp such as 2024-03-01@23:10 has 16 characters, while a date alone has 10 and no hour
// to count. It stays in the total of 4 but not among the 3 valid times.
TEST_F(ActivityReportsTest, HourCountsLeaveOutStampsShorterThanSixteenCharacters) {
  const int32_t cfrb = AddStation(1010000, "CFRB");
  AddReport(cfrb, "2024-03-01@23:10");
  AddReport(cfrb, "2024-03-01@05:30");
  AddReport(cfrb, "2024-03-02@05:45");
  AddReport(cfrb, "2024-03-02");
  // The 05 line adds up reports from two different days, and hours without any report get no line.
  EXPECT_EQ(ReportsByHourText(*ctx, {}), Head("Counts of Reception Reports by Hour") +
                                             "4 Reception Reports total.\r\n"
                                             "3 entries found with valid times.\r\n"
                                             "\r\n"
                                             "Hour Beginning   Count\r\n"
                                             "----------------------\r\n"
                                             "\r\n"
                                             "            05       2\r\n"
                                             "            23       1\r\n");
  EXPECT_THAT(DebugLog(), HasSubstr("Entering procedure RRByH"));
}

TEST_F(ActivityReportsTest, ReportsUseTheirStationsFrequencyForTheBand) {
  // One frequency just below the band, one on each edge and one just above. Both edges belong to
  // the band, so two qualify.
  for (const int64_t hz : {999999, 1000000, 1100000, 1100001})
    AddReport(AddStation(hz, "S" + std::to_string(hz)), "2024-03-01@05:30");
  const RadioBandRec band = AddBand("Part", 1000000, 1100000);
  // The total is taken before the band is applied, hence 4 beside 2.
  EXPECT_THAT(ReportsByHourText(*ctx, InBand(band)),
              HasSubstr("4 Reception Reports total.\r\n2 entries found with valid times.\r\n"));
  // No station lies between 1 and 2 Hz, and a band that leaves nothing gives the same message as a
  // store without usable records.
  EXPECT_EQ(ReportsByHourText(*ctx, InBand(AddBand("None", 1, 2))), "No data to report on");
}

TEST_F(ActivityReportsTest, LogByDateShowsLocationFrequencyAndCallSignColumns) {
  const int32_t home = AddLocation("Home");
  const int32_t gone = AddLocation("Gone");
  // The third argument is the unit of the frequency: 2 prints as kHz and 3 as MHz. The value is
  // shown in the unit it was logged in, so 6.07 stays 6.07 MHz.
  AddLog("2024-03-01@05:30", 1010, 2, "CFRB", home);
  AddLog("2024-03-01@06:00", 6.07, 3, "Nord", gone);
  AddLog("2024-03-02@06:00", 15770, 2, "WRMI");
  // Deleted only after the entry refers to it, which leaves that entry pointing at a location that
  // no longer exists.
  ASSERT_EQ(db().Delete<LocationRec>(gone), 0);
  // The location column is 32 characters wide. It is blank both for the deleted location and for
  // the entry logged without one, so the columns after it stay in line.
  const std::string none(32, ' ');
  EXPECT_EQ(LogByDateText(*ctx, {}), Head("Listing of Log Entries by Date") +
                                         "3 entries found.\r\n"
                                         "\r\n"
                                         "2024-03-01: " +
                                         none +
                                         "   6.07 MHz-Nord      \r\n"
                                         "                       "
                                         "Home                            "
                                         "   1010 kHz-CFRB      \r\n"
                                         "2024-03-02: " +
                                         none + "  15770 kHz-WRMI      \r\n");
}

TEST_F(ActivityReportsTest, LogEntriesUseTheirOwnFrequencyForTheBandAndSkipDeletedEntries) {
  // 999.999 kHz is 999999 Hz, one below the lower edge, so the value has to be converted to Hz
  // before it is compared.
  AddLog("2024-03-01@05:30", 999.999, 2, "LOW");
  AddLog("2024-03-01@06:30", 1000, 2, "EDGE1");
  AddLog("2024-03-01@07:30", 1.1, 3, "EDGE2");  // 1.1 MHz is 1100000 Hz
  AddLog("2024-03-01@08:30", 1100001, 1, "HIGH");
  // 1050 kHz lies inside the band, so only the deletion can keep this entry out. It is missing
  // from the total too, which is 4 and not 5.
  const int32_t gone = AddLog("2024-03-01@09:30", 1050, 2, "GONE");
  ASSERT_EQ(db().Delete<LogEntryRec>(gone), 0);
  const RadioBandRec band = AddBand("Part", 1000000, 1100000);
  EXPECT_EQ(LogByHourText(*ctx, InBand(band)), Head("Counts of Log Entries by Hour") +
                                                   "4 Log Entries total.\r\n"
                                                   "2 entries found with valid times.\r\n"
                                                   "\r\n"
                                                   "Hour Beginning   Count\r\n"
                                                   "----------------------\r\n"
                                                   "\r\n"
                                                   "            06       1\r\n"
                                                   "            07       1\r\n");
  EXPECT_THAT(DebugLog(), HasSubstr("Exiting procedure LEByH"));
}

TEST_F(ActivityReportsTest, EachReportSaysWhetherItsRecordsExist) {
  // Asked on an empty store, with one report from each of the three kinds of record.
  EXPECT_FALSE(ReportHasRecords(*ctx, StatsReport::kStationsByNetwork));
  EXPECT_FALSE(ReportHasRecords(*ctx, StatsReport::kReportsByDistance));
  EXPECT_FALSE(ReportHasRecords(*ctx, StatsReport::kLogByDate));
  AddLog("2024-03-01@05:30", 1010, 2, "CFRB");
  // The log entry carries a call sign, but that creates neither a station nor a reception report,
  // so only the log reports gain something to show.
  EXPECT_FALSE(ReportHasRecords(*ctx, StatsReport::kStationsByCountry));
  EXPECT_FALSE(ReportHasRecords(*ctx, StatsReport::kReportsByHour));
  EXPECT_TRUE(ReportHasRecords(*ctx, StatsReport::kLogByHour));
}

}  // namespace
}  // namespace dk::test
