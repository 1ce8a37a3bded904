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

// Each case starts from an imported record that holds just the key fields, and states its outcome
// as changes to a copy of the stored station. Whole records are compared, so a merge that also
// touches a field the case does not mention fails, including the recNo of 4, which has to stay the
// stored station's.
TEST(MergedStationTest, TheStoredStationTakesWhatTheFileFills) {
  const StationRec stored = [] {
    StationRec s = test::FullStation();
    s.recNo = 4;
    s.firstHeard = "2024-03-05@21:30";
    return s;
  }();
  const struct {
    const char* what;
    // Lambdas without captures convert to plain function pointers, so a case can alter a record
    // but cannot hold state or refer to the stored station.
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
         // The unit is not set on this side, so the case holds only if the merged unit equals the
         // one the stored station already has. The amount and its Mw value have to move together:
         // 10 in unit 3 goes with 10000000.
         s.daytimePower = 10;
         s.daytimePowerMw = 10000000;
       }},
      {"a network",
       [](StationRec& s) {
         s.netId = 9;
         s.network = "CBC";
       },
       [](StationRec& s) {
         // The identifier and the name are taken as a pair; a merge that moved just one would
         // leave a station whose netId and network disagree.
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
         // The stored first hearing is 2024-03-05@21:30, so 2023-01-02@03:04 is earlier and
         // replaces it. First Heard may only move back and Last Received only forward, which makes
         // the outcome independent of the order in which listings are merged.
         s.firstHeard = "2023-01-02@03:04";
         s.lastReceived = "2025-06-07@08:09";
       },
       [](StationRec& s) {
         s.firstHeard = "2023-01-02@03:04";
         s.lastReceived = "2025-06-07@08:09";
       }},
      {"a later first hearing and an earlier last one",
       [](StationRec& s) {
         // The reverse of the case before: 2025-01-01 lies after the stored first hearing of
         // 2024-03-05, so a filled date is not enough to be taken and both stored dates stay.
         s.firstHeard = "2025-01-01@00:00";
         s.lastReceived = "2020-01-01@00:00";
       },
       [](StationRec&) {}},
      {"the identity and the lists stay the stored station's",
       [](StationRec& s) {
         s.stationId = 77;
         s.frequency = 1.01;
         s.frequencyType = 4;
         // The braces make a string of one byte whose value is the identifier 9, the form in which
         // a station keeps its lists, and not the text "9".
         s.locations = std::string{9};
         s.equipSets = std::string{8};
       },
       [](StationRec&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StationRec imported;
    // These fields give the import something to be matched by. MergedStation() gets both records
    // directly and does no matching here, so the cases are about fields alone.
    imported.frequency = 1010;
    imported.frequencyType = 2;
    imported.frequencyHz = 1010000;
    imported.callSign = "CFRB";
    // A station without a network carries this text rather than an empty one. It has to count as
    // not filled, or the first case would overwrite the stored network with "(None)".
    imported.network = "(None)";
    c.imported(imported);
    StationRec expected = stored;
    c.expected(expected);
    EXPECT_EQ(MergedStation(stored, imported), expected);
  }
}

// The name enters the key only when there is no call sign: a and b differ in name and still match.
// The active flag is part of the key, so an inactive station is not merged into an active one on
// the same frequency.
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
  // A call sign of one space counts as none, so from here on the names decide whether the two keys
  // are equal.
  named1.callSign = named2.callSign = " ";
  named2.name = "Other name";
  EXPECT_NE(StationMergeKey(named1), StationMergeKey(named2));
  // Both records are named "Newstalk" on one frequency, yet the one with a call sign must not
  // match the one without.
  EXPECT_NE(StationMergeKey(named1), StationMergeKey(a));
  named2.name = "Newstalk";
  EXPECT_EQ(StationMergeKey(named1), StationMergeKey(named2));
}

// Rows of one import that share a key: each takes what the group fills, in row order, and keeps
// its own identity; rows whose key is their own are left as read.
TEST(MergeRowsSharingAKeyTest, RowsWithOneKeyTakeWhatTheGroupFills) {
  // Rows made here share one frequency and the default active flag, so the call sign, or the name
  // when the call sign is empty, is what tells their keys apart.
  const auto row = [](int32_t id, const char* call, const char* name, const char* city) {
    StationRec s;
    s.stationId = id;
    s.frequency = 1010;
    s.frequencyType = 2;
    s.frequencyHz = 1010000;
    s.callSign = call;
    s.name = name;
    s.city = city;
    return s;
  };
  const struct {
    const char* what;
    std::vector<StationRec> rows;
    // Row numbers counted from 0, ascending, of the rows whose fields changed, not of those that
    // share a key. In the case without call signs, "Uno" is in rows 0 and 2; the city becomes
    // "Milano", which row 2 already has, so just row 0 is listed.
    std::vector<size_t> changed;
    std::vector<std::string> names, cities;  // per row, after
  } cases[] = {
      {"keys of their own",
       {row(1, "CFRB", "One", "Toronto"), row(2, "CJBC", "Two", "")},
       {},
       {"One", "Two"},
       {"Toronto", ""}},
      {"the later row's filled fields win, its empty ones keep the earlier",
       {row(1, "CFRB", "One", "Toronto"), row(2, "CFRB", "Two", "")},
       {0, 1},
       {"Two", "Two"},
       {"Toronto", "Toronto"}},
      {"three rows, one apart",
       {row(1, "CFRB", "", "Toronto"), row(2, "CJBC", "Other", ""), row(3, "CFRB", "", "Oakville"),
        row(4, "CFRB", "Newstalk", "")},
       {0, 2, 3},
       {"Newstalk", "Other", "Newstalk", "Newstalk"},
       {"Oakville", "", "Oakville", "Oakville"}},
      {"rows holding the group's fields already",
       {row(1, "CFRB", "One", "Toronto"), row(2, "CFRB", "One", "Toronto")},
       {},
       {"One", "One"},
       {"Toronto", "Toronto"}},
      {"no call sign: the name is the key",
       {row(1, "", "Uno", "Roma"), row(2, "", "Dos", "Madrid"), row(3, "", "Uno", "Milano")},
       {0},
       {"Uno", "Dos", "Uno"},
       {"Milano", "Madrid", "Milano"}},
  };
  // In "three rows, one apart" the CFRB rows are 0, 2 and 3. Row 2 replaces "Toronto" with
  // "Oakville", row 3 brings the name and leaves the city empty, and the group ends as "Newstalk"
  // in "Oakville" in all three rows, while CJBC in row 1 is untouched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The merge works in place, so it gets a copy; c.rows keeps the rows as read for the identity
    // checks below.
    std::vector<StationRec> rows = c.rows;
    EXPECT_EQ(MergeRowsSharingAKey(rows), c.changed);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t n = 0; n < rows.size(); ++n) {
      EXPECT_EQ(rows[n].name, c.names[n]) << n;
      EXPECT_EQ(rows[n].city, c.cities[n]) << n;
      EXPECT_EQ(rows[n].stationId, c.rows[n].stationId) << n;
      EXPECT_EQ(rows[n].callSign, c.rows[n].callSign) << n;
    }
  }
  // The hearing dates of a group span its rows: First Heard the earliest, Last Received the latest.
  std::vector<StationRec> dated = {row(1, "CFRB", "", ""), row(2, "CFRB", "", "")};
  // The later row holds the earlier dates on purpose. If the last filled field simply won, as it
  // does for texts, Last Received would go back to 2023-05-05; instead both rows get that date as
  // First Heard and keep 2024-01-01 as Last Received.
  dated[0].firstHeard = "2024-01-01@10:00";
  dated[0].lastReceived = "2024-01-01@10:00";
  dated[1].firstHeard = "2023-05-05@05:05";
  dated[1].lastReceived = "2023-05-05@05:05";
  MergeRowsSharingAKey(dated);
  for (const StationRec& s : dated) {
    EXPECT_EQ(s.firstHeard, "2023-05-05@05:05");
    EXPECT_EQ(s.lastReceived, "2024-01-01@10:00");
  }
}

class ImportMergeTest : public test::ImportCommandFixture {
 protected:
  std::map<std::string, std::string> StationFiles() {
    std::map<std::string, std::string> files;
    // Keeps the files whose name starts with s in either case. front() needs a name that is not
    // empty.
    for (const auto& [name, bytes] : Snapshot())
      if (name.front() == 's' || name.front() == 'S') files[name] = bytes;
    return files;
  }
};

// The CSV and the XML pass run on the same data. The CSV pass adds CJBC and updates CFRB; by the
// XML pass both are stored, so its first import has nothing to add and the summary of that import
// is checked for CSV alone.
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
    // Taken between the two imports, so the comparison below covers just what the second one
    // wrote.
    const auto after = StationFiles();
    const Run second = Import({"stations", name, "--merge"}, name, listing);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("Merged 2 records into stations: 0 added, 0 updated, 2 unchanged"),
              std::string::npos)
        << second.out;
    EXPECT_EQ(StationFiles(), after);
    // A row that failed to find its station would be added as a third record.
    EXPECT_EQ(db().Stations().RecordCount(), 2);
    ASSERT_NE(StationCalled("CFRB"), nullptr);
    // The listing has its own identifier for CFRB, but the merged station keeps the one it was
    // stored under, so whatever links to it stays valid.
    EXPECT_EQ(StationCalled("CFRB")->stationId, cfrb);
    EXPECT_EQ(StationCalled("CFRB")->city, "Mississauga");
    EXPECT_EQ(StationCalled("CFRB")->name, update.name);
  }
  // Without --merge the same list is added again.
  const Run plain = Import({"stations", "s.csv"}, "s.csv",
                           test::ListedAs<StationRec>(ListingFormat::kCsv, {update}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  // Matching is tied to --merge: the plain import stores a second CFRB beside the two merged
  // stations.
  EXPECT_EQ(db().Stations().RecordCount(), 3);
}

// Every file of the data folder, read byte for byte.
std::map<std::string, std::string> DataFolderBytes(const std::filesystem::path& data) {
  // Paths are kept relative to the folder and the map sorts them, so two readings compare equal
  // whatever order the directory is walked in.
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(data))
    if (e.is_regular_file())
      files[std::filesystem::relative(e.path(), data).string()] = test::ReadBytes(e.path());
  return files;
}

// A list that names a station on several rows (a schedule lists each transmission): the rows are
// one station with the fields the later rows fill, and merging the list again changes nothing,
// neither a count nor a byte.
TEST_F(ImportMergeTest, RowsSharingAKeyAreOneStationAndASecondMergeChangesNoByte) {
  AddStation(1010000, "CFRB");
  // CFRB is on three rows, CJBC on two and CHIN on one. CFRB takes its city from its first row,
  // its slogans from the second and its name from the third, which replaces "Newstalk" with
  // "Newstalk 1010"; the empty fields in between erase nothing.
  const std::string sheet =
      "callSign,frequency,name,city,slogans\r\n"
      "CFRB,1010,Newstalk,Toronto,\r\n"
      "CJBC,860,Ici Premiere,,\r\n"
      "CFRB,1010,,,Classic\r\n"
      "CJBC,860,,Toronto,\r\n"
      "CFRB,1010,Newstalk 1010,,\r\n"
      "CHIN,1540,Chin,Toronto,\r\n";
  const Run first = Import({"stations", "list.csv", "--merge"}, "list.csv", sheet);
  ASSERT_EQ(first.status, 0) << first.err;
  // A station counts once as added or updated and its further rows count as unchanged: CJBC and
  // CHIN are added, CFRB is updated, and the other three rows make up the six.
  EXPECT_NE(first.out.find("Merged 6 records into stations: 2 added, 1 updated, 3 unchanged"),
            std::string::npos)
      << first.out;
  EXPECT_EQ(db().Stations().RecordCount(), 3);
  const struct {
    const char* call;
    const char* name;
    const char* city;
    const char* slogans;
  } expected[] = {{"CFRB", "Newstalk 1010", "Toronto", "Classic"},
                  {"CJBC", "Ici Premiere", "Toronto", ""},
                  {"CHIN", "Chin", "Toronto", ""}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.call);
    const StationRec* s = StationCalled(e.call);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, e.name);
    EXPECT_EQ(s->city, e.city);
    EXPECT_EQ(s->slogans, e.slogans);
  }
  // Both readings of the folder follow a Flush(), so they compare the data at the same point, with
  // nothing left to be written later.
  Flush();
  const auto before = DataFolderBytes(dir.Path() / "Data");
  // The second repeat catches a change that would build up or alternate from one import to the
  // next.
  for (int again = 0; again < 2; ++again) {
    const Run next = Import({"stations", "list.csv", "--merge"}, "list.csv", sheet);
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.out.find("Merged 6 records into stations: 0 added, 0 updated, 6 unchanged"),
              std::string::npos)
        << next.out;
    Flush();
    EXPECT_EQ(DataFolderBytes(dir.Path() / "Data"), before);
  }
}

// The quota counts the stations a merge would add: rows that merge into a stored station, or
// into one an earlier row adds, take no room.
TEST_F(ImportMergeTest, TheQuotaCountsTheStationsTheMergeAdds) {
  const std::string header = "callSign,frequency,city\r\n";
  // The same three stations the loop below stores, with the same city, so these rows alone neither
  // add nor update anything.
  const std::string stored = "CFRB,1010,Toronto\r\nCJBC,860,Toronto\r\nCHIN,1540,Toronto\r\n";
  const struct {
    const char* what;
    uint16_t quota;
    std::string rows;
    int status;
    int32_t stations;  // stored after
    const char* out;   // in the summary, or the error's end
  } cases[] = {
      {"at the quota, adding nothing", 3, stored + stored, 0, 3, "0 added, 0 updated, 6 unchanged"},
      {"at the quota, updating", 3, stored + "CFRB,1010,Oakville\r\n", 0, 3,
       "0 added, 1 updated, 3 unchanged"},
      {"one below it, one station on many rows", 4,
       stored + "CKTB,610,St Catharines\r\nCKTB,610,\r\nCKTB,610,Niagara\r\n", 0, 4,
       "1 added, 0 updated, 5 unchanged"},
      {"at the quota, one that would add", 3, stored + "CKTB,610,St Catharines\r\n" + stored, 1, 3,
       "the records after the first 3 were not imported\n"},
  };
  // In the third case the quota of 4 leaves room for one station: CKTB's three rows need one place
  // and give 1 added, while its two further rows and the three stored ones give 5 unchanged. In
  // the last case CKTB is the fourth row and would be a fourth station, so the import stops after
  // 3 records.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestartEmpty();
    for (const auto& [hz, call] :
         {std::pair{1010000, "CFRB"}, std::pair{860000, "CJBC"}, std::pair{1540000, "CHIN"}}) {
      StationRec s = MakeStation(hz, call);
      s.city = "Toronto";
      ASSERT_GT(db().Save(Instance::kMain, s), 0);
    }
    // Set after the restart and after the three saves, so the limit bears on the import alone.
    ctx->Quotas().maximumStationRecords = c.quota;
    const Run run = Import({"stations", "list.csv", "--merge"}, "list.csv", header + c.rows);
    EXPECT_EQ(run.status, c.status) << run.err;
    // A successful import reports on the output stream and a refused one on the error stream, so
    // the text is looked for in the one that fits the status.
    EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.out), std::string::npos)
        << run.out << run.err;
    if (c.status != 0) {
      EXPECT_NE(run.err.find("dialkeeper: Reached the allowable limit (3"), std::string::npos)
          << run.err;
    }
    EXPECT_EQ(db().Stations().RecordCount(), c.stations);
  }
}

// In the Import Center, the box ticked before the stations are imported holds until Done: the
// quota counts what the merge adds, and the rows sharing a key are one station.
TEST_F(ImportMergeTest, TheImportCenterMergesAtTheQuotaWhenTickedBeforeTheStations) {
  AddStation(1010000, "CFRB");
  AddStation(860000, "CJBC");
  // The quota equals the number of stations already stored, so an import that counted rows, or
  // added even one station, would hit the limit.
  ctx->Quotas().maximumStationRecords = 2;
  const auto path = dir.Path() / "AB-Stations.csv";
  test::WriteBytes(path,
                   "callSign,frequency,city\r\nCFRB,1010,Toronto\r\nCJBC,860,\r\n"
                   "CFRB,1010,\r\n");
  test::FakeHost host;
  WaitScreen wait;
  ImportCenterScreen screen(*ctx, host, wait);
  // The same file goes through the same screen twice. In the first round CFRB gains its city,
  // CJBC's empty city changes nothing and CFRB's second row adds nothing, which gives 1 updated
  // and 2 unchanged; the second round finds all of it in place.
  for (const char* expected : {"Stations merged: 0 added, 1 updated, 2 unchanged.",
                               "Stations merged: 0 added, 0 updated, 3 unchanged."}) {
    SCOPED_TRACE(expected);
    screen.Activate();
    // Ticked before Import(), because importing the stations locks the box and Done() releases it
    // again.
    screen.cbMerge.checked = true;
    screen.RowOf(ImportCategory::kStations).fileName.text = path.string();
    // The answer has to be queued before Import() asks its question.
    host.yesNoAnswers.push_back(true);  // "This may take a few moments. Proceed?"
    screen.Import(ImportCategory::kStations);
    // This field counts the rows read from the file, not the two stations they stand for.
    EXPECT_EQ(screen.RowOf(ImportCategory::kStations).records.text, "3");
    EXPECT_FALSE(screen.cbMerge.enabled);
    screen.Done();
    EXPECT_TRUE(screen.cbMerge.enabled);
    ASSERT_FALSE(host.informations.empty());
    EXPECT_EQ(host.informations.back().text, expected);
    EXPECT_EQ(db().Stations().RecordCount(), 2);
    ASSERT_NE(StationCalled("CFRB"), nullptr);
    EXPECT_EQ(StationCalled("CFRB")->city, "Toronto");
  }
}

TEST_F(ImportMergeTest, StationsWithoutACallSignMatchByName) {
  StationRec stored = MakeStation(1010000, "");
  stored.name = "Radio Uno";
  ASSERT_GT(db().Save(Instance::kMain, stored), 0);
  // Both copies get identifiers of their own and share the empty call sign and the frequency, so
  // the name is what makes one match the stored station and the other a new one.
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
  // Status 2 marks a command that was called wrongly; a file refused for its content or for the
  // quota gives 1.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--merge is for stations only"), std::string::npos) << run.err;
}

// Reports imported in the same visit were staged for the file's station; after the merge they
// belong to the stored one, which gains their location.
TEST_F(ImportMergeTest, ReportsFollowTheirStationIntoTheStoredOne) {
  const int32_t home = AddLocation("Home");
  const int32_t cfrb = AddStation(1010000, "CFRB");
  // A second station, so that a report linked to the wrong one would show.
  AddStation(1200000, "CFGO");
  StationRec listed = test::FullStation();  // identifier 12 in the file
  ReceptionReportRec report;
  report.receptionId = 1;
  // The report refers to its station by the file's identifier, which has to be translated to cfrb
  // when the merge stores it.
  report.stationId = listed.stationId;
  report.station = "1010-CFRB";
  report.date = "2024-03-05@21:30";
  // The stored report must carry the identifier of the "Home" added above and not the file's 99,
  // so the location is found by its name.
  report.locId = 99;
  report.location = "Home";
  test::FakeHost host;
  WaitScreen wait;
  ImportCenterScreen screen(*ctx, host, wait);
  screen.Activate();
  // Stations are staged before the reports, so that the report's station is there to be linked to.
  ASSERT_TRUE(screen.Session()
                  .Stage(ImportCategory::kStations, ListingFormat::kCsv,
                         test::ListedAs<StationRec>(ListingFormat::kCsv, {listed}), false)
                  .read.ok);
  ASSERT_TRUE(screen.Session()
                  .Stage(ImportCategory::kReceptionReports, ListingFormat::kCsv,
                         test::ListedAs<ReceptionReportRec>(ListingFormat::kCsv, {report}), false)
                  .read.ok);
  // Staging through Session() goes past the screen's own Import(), so the test sets the button and
  // the merge box itself before Done().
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
  // The list holds one byte for each location identifier, so a single report leaves exactly one
  // byte.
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
  // The identifier is read from the staged record rather than taken from the listing, since the
  // clash must be with the one staging gave it.
  const int32_t staged = db().Stations().File(Instance::kStaging).Entry(1).stationId;
  StationRec other = MakeStation(1200000, "CFGO");
  other.stationId = staged;  // takes the staged station's identifier
  // Has to come after staging and before Finalize(): that is the window in which a staged
  // identifier can be taken by another station.
  ASSERT_GT(db().Save(Instance::kMain, other), 0);
  ASSERT_TRUE(session.Finalize().ok);
  const StationRec* cfrb = StationCalled("CFRB");
  ASSERT_NE(cfrb, nullptr);
  EXPECT_NE(cfrb->stationId, staged);
  ASSERT_EQ(db().Reports().RecordCount(), 1);
  // Compared with the station's new identifier; a report that kept the staged one would now belong
  // to CFGO.
  EXPECT_EQ(db().Reports().At(1).stationId, cfrb->stationId);
}

}  // namespace
}  // namespace dk
