// Merging imported stations into the stored ones they match: what a merge takes from the file and
// what it keeps, the key a match is made by, the import command's --merge with its summary, the
// Import Center's merge box, and reports imported with the stations following them to the stored
// station they merged into.

#include "exchange/import_merge.h"

#include <gtest/gtest.h>

#include "exchange/import_center_screen.h"
#include "exchange/import_session.h"
#include "fake_host.h"
#include "import_command_fixture.h"
#include "listing_test_records.h"

namespace dk {
namespace {

TEST(MergedStationTest, TheStoredStationTakesWhatTheFileFills) {
  const StationRec stored = [] {
    StationRec s = test::FullStation();
    s.recNo = 4;
    s.firstHeard = "2024-03-05@21:30";
    return s;
  }();
  const struct {
    const char* what;
    void (*imported)(StationRec&);
    void (*expected)(StationRec&);  // applied to the stored station
  } cases[] = {
      {"nothing filled but the key", [](StationRec&) {}, [](StationRec&) {}},
      {"a text", [](StationRec& s) { s.city = "Mississauga"; },
       [](StationRec& s) { s.city = "Mississauga"; }},
      {"blank texts leave the stored ones", [](StationRec& s) { s.city = "  "; },
       [](StationRec&) {}},
      {"a power with its unit",
       [](StationRec& s) {
         s.daytimePower = 10;
         s.daytimePowerType = 3;
         s.daytimePowerMw = 10000000;
       },
       [](StationRec& s) {
         s.daytimePower = 10;
         s.daytimePowerMw = 10000000;
       }},
      {"a network",
       [](StationRec& s) {
         s.netId = 9;
         s.network = "CBC";
       },
       [](StationRec& s) {
         s.netId = 9;
         s.network = "CBC";
       }},
      {"a position",
       [](StationRec& s) {
         s.latitude = "043N3900.0000";
         s.longitude = "079W2300.0000";
       },
       [](StationRec& s) {
         s.latitude = "043N3900.0000";
         s.longitude = "079W2300.0000";
       }},
      {"an earlier first hearing and a later last one",
       [](StationRec& s) {
         s.firstHeard = "2023-01-02@03:04";
         s.lastReceived = "2025-06-07@08:09";
       },
       [](StationRec& s) {
         s.firstHeard = "2023-01-02@03:04";
         s.lastReceived = "2025-06-07@08:09";
       }},
      {"a later first hearing and an earlier last one",
       [](StationRec& s) {
         s.firstHeard = "2025-01-01@00:00";
         s.lastReceived = "2020-01-01@00:00";
       },
       [](StationRec&) {}},
      {"the identity and the lists stay the stored station's",
       [](StationRec& s) {
         s.stationId = 77;
         s.frequency = 1.01;
         s.frequencyType = 4;
         s.locations = std::string{9};
         s.equipSets = std::string{8};
       },
       [](StationRec&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StationRec imported;
    imported.frequency = 1010;
    imported.frequencyType = 2;
    imported.frequencyHz = 1010000;
    imported.callSign = "CFRB";
    imported.network = "(None)";
    c.imported(imported);
    StationRec expected = stored;
    c.expected(expected);
    EXPECT_EQ(MergedStation(stored, imported), expected);
  }
}

TEST(StationMergeKeyTest, CallSignOrNameWithFrequencyAndActiveFlag) {
  StationRec a;
  a.frequencyHz = 1010000;
  a.callSign = "CFRB";
  a.name = "Newstalk";
  StationRec b = a;
  b.name = "Other name";
  EXPECT_EQ(StationMergeKey(a), StationMergeKey(b));
  b.active = false;
  EXPECT_NE(StationMergeKey(a), StationMergeKey(b));
  StationRec named1 = a, named2 = a;
  named1.callSign = named2.callSign = " ";
  named2.name = "Other name";
  EXPECT_NE(StationMergeKey(named1), StationMergeKey(named2));
  EXPECT_NE(StationMergeKey(named1), StationMergeKey(a));
  named2.name = "Newstalk";
  EXPECT_EQ(StationMergeKey(named1), StationMergeKey(named2));
}

class ImportMergeTest : public test::ImportCommandFixture {
 protected:
  std::map<std::string, std::string> StationFiles() {
    std::map<std::string, std::string> files;
    for (const auto& [name, bytes] : Snapshot())
      if (name.front() == 's' || name.front() == 'S') files[name] = bytes;
    return files;
  }
};

TEST_F(ImportMergeTest, AListingMergedTwiceLeavesTheCatalogueAsAfterTheFirstTime) {
  const int32_t cfrb = AddStation(1010000, "CFRB");
  StationRec update = test::FullStation();
  update.city = "Mississauga";
  StationRec fresh = test::FullStation();
  fresh.stationId = 30;
  fresh.callSign = "CJBC";
  fresh.frequency = 860;
  for (const ListingFormat format : {ListingFormat::kCsv, ListingFormat::kXml}) {
    SCOPED_TRACE(format == ListingFormat::kCsv ? "csv" : "xml");
    const std::string name = format == ListingFormat::kCsv ? "s.csv" : "s.xml";
    const std::string listing = test::ListedAs<StationRec>(format, {update, fresh});
    const Run first = Import({"stations", name, "--merge"}, name, listing);
    ASSERT_EQ(first.status, 0) << first.err;
    if (format == ListingFormat::kCsv) {
      EXPECT_NE(first.out.find("Merged 2 records into stations: 1 added, 1 updated, 0 unchanged"),
                std::string::npos)
          << first.out;
    }
    const auto after = StationFiles();
    const Run second = Import({"stations", name, "--merge"}, name, listing);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("Merged 2 records into stations: 0 added, 0 updated, 2 unchanged"),
              std::string::npos)
        << second.out;
    EXPECT_EQ(StationFiles(), after);
    EXPECT_EQ(db().Stations().RecordCount(), 2);
    ASSERT_NE(StationCalled("CFRB"), nullptr);
    EXPECT_EQ(StationCalled("CFRB")->stationId, cfrb);
    EXPECT_EQ(StationCalled("CFRB")->city, "Mississauga");
    EXPECT_EQ(StationCalled("CFRB")->name, update.name);
  }
  // Without --merge the same list is added again.
  const Run plain = Import({"stations", "s.csv"}, "s.csv",
                           test::ListedAs<StationRec>(ListingFormat::kCsv, {update}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(db().Stations().RecordCount(), 3);
}

TEST_F(ImportMergeTest, StationsWithoutACallSignMatchByName) {
  StationRec stored = MakeStation(1010000, "");
  stored.name = "Radio Uno";
  ASSERT_GT(db().Save(Instance::kMain, stored), 0);
  StationRec same = stored, other = stored;
  same.stationId = 5;
  other.stationId = 6;
  other.name = "Radio Dos";
  const Run run = Import({"stations", "s.csv", "--merge"}, "s.csv",
                         test::ListedAs<StationRec>(ListingFormat::kCsv, {same, other}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("1 added, 0 updated, 1 unchanged"), std::string::npos) << run.out;
  EXPECT_EQ(db().Stations().RecordCount(), 2);
}

TEST_F(ImportMergeTest, MergeIsForStationsOnly) {
  const Run run = Import({"locations", "l.csv", "--merge"}, "l.csv", "");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--merge is for stations only"), std::string::npos) << run.err;
}

// Reports imported in the same visit were staged for the file's station; after the merge they
// belong to the stored one, which gains their location.
TEST_F(ImportMergeTest, ReportsFollowTheirStationIntoTheStoredOne) {
  const int32_t home = AddLocation("Home");
  const int32_t cfrb = AddStation(1010000, "CFRB");
  AddStation(1200000, "CFGO");
  StationRec listed = test::FullStation();  // identifier 12 in the file
  ReceptionReportRec report;
  report.receptionId = 1;
  report.stationId = listed.stationId;
  report.station = "1010-CFRB";
  report.date = "2024-03-05@21:30";
  report.locId = 99;
  report.location = "Home";
  test::FakeHost host;
  WaitScreen wait;
  ImportCenterScreen screen(*ctx, host, wait);
  screen.Activate();
  ASSERT_TRUE(screen.Session()
                  .Stage(ImportCategory::kStations, ListingFormat::kCsv,
                         test::ListedAs<StationRec>(ListingFormat::kCsv, {listed}), false)
                  .read.ok);
  ASSERT_TRUE(screen.Session()
                  .Stage(ImportCategory::kReceptionReports, ListingFormat::kCsv,
                         test::ListedAs<ReceptionReportRec>(ListingFormat::kCsv, {report}), false)
                  .read.ok);
  screen.Button8.enabled = true;
  screen.cbMerge.checked = true;
  screen.Done();
  ASSERT_FALSE(host.informations.empty());
  EXPECT_EQ(host.informations.back().text, "Stations merged: 0 added, 1 updated, 0 unchanged.");
  EXPECT_EQ(db().Stations().RecordCount(), 2);
  ASSERT_EQ(db().Reports().RecordCount(), 1);
  const ReceptionReportRec& stored = db().Reports().At(1);
  EXPECT_EQ(stored.stationId, cfrb);
  EXPECT_EQ(stored.locId, home);
  const StationRec station = Stored<StationRec>(cfrb);
  EXPECT_EQ(station.city, "Toronto");
  EXPECT_EQ(station.locations, std::string(1, static_cast<char>(home)));
}

// Without merging, a staged station whose identifier the catalogue took meanwhile (a station
// saved in another window during the visit) is stored under a fresh one; its reports follow it.
TEST_F(ImportMergeTest, ReportsFollowAStationStoredUnderAFreshIdentifier) {
  test::FakeHost host;
  ImportSession session(*ctx, host);
  session.Begin();
  StationRec listed = test::FullStation();
  ReceptionReportRec report;
  report.receptionId = 1;
  report.stationId = listed.stationId;
  report.station = "1010-CFRB";
  report.date = "2024-03-05@21:30";
  ASSERT_TRUE(session
                  .Stage(ImportCategory::kStations, ListingFormat::kCsv,
                         test::ListedAs<StationRec>(ListingFormat::kCsv, {listed}), false)
                  .read.ok);
  ASSERT_TRUE(session
                  .Stage(ImportCategory::kReceptionReports, ListingFormat::kCsv,
                         test::ListedAs<ReceptionReportRec>(ListingFormat::kCsv, {report}), false)
                  .read.ok);
  const int32_t staged = db().Stations().File(Instance::kStaging).Entry(1).stationId;
  StationRec other = MakeStation(1200000, "CFGO");
  other.stationId = staged;  // takes the staged station's identifier
  ASSERT_GT(db().Save(Instance::kMain, other), 0);
  ASSERT_TRUE(session.Finalize().ok);
  const StationRec* cfrb = StationCalled("CFRB");
  ASSERT_NE(cfrb, nullptr);
  EXPECT_NE(cfrb->stationId, staged);
  ASSERT_EQ(db().Reports().RecordCount(), 1);
  EXPECT_EQ(db().Reports().At(1).stationId, cfrb->stationId);
}

}  // namespace
}  // namespace dk
