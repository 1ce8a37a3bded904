#include "exchange/listing_driver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "store_fixture.h"

namespace dk {
namespace {

TEST(ListingDriverTest, FilterIdentifierComesFromTheLastEntryNumber) {
  const struct {
    const char* entry;
    int32_t id;
  } cases[] = {
      {"Radio Net (#7)", 7}, {"My (#1) Home (#12)", 12}, {"", 0},         {"(All)", 0}, {"Home", 0},
      {"Home (#)", 0},       {"Home (#x)", 0},           {"Home (3)", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FilterIdOfEntry(c.entry), c.id) << c.entry;
}

TEST(ListingDriverTest, BoundsTakeTheWholeChosenDays) {
  const struct {
    CalendarDate date;
    const char* start;
    const char* end;
  } cases[] = {
      {{2024, 3, 10}, "2024-03-09@23:59", "2024-03-11@00:00"},
      {{2024, 3, 1}, "2024-02-29@23:59", "2024-03-02@00:00"},
      {{2023, 12, 31}, "2023-12-30@23:59", "2024-01-01@00:00"},
      {{2024, 1, 1}, "2023-12-31@23:59", "2024-01-02@00:00"},
      {{1800, 2, 28}, "1800-02-27@23:59", "1800-03-01@00:00"},  // 1800 was no leap year
      {{1752, 10, 1}, "1752-09-30@23:59", "1752-10-02@00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartBound(c.date), c.start) << c.start;
    EXPECT_EQ(EndBound(c.date), c.end) << c.end;
  }
  EXPECT_EQ(StartBound(std::nullopt), "-");
  EXPECT_EQ(EndBound(std::nullopt), "-");
  // The day after the last day the end picker offers would have a five-digit year.
  EXPECT_EQ(EndBound(CalendarDate{9999, 12, 31}), "-");
  EXPECT_EQ(EndBound(CalendarDate{9999, 12, 30}), "9999-12-31@00:00");
  EXPECT_EQ(ExportStamp(FixedClock({2024, 3, 2, 14, 5, 9, 0})), "20240302_140509");
}

ListingChoices Choices(bool condensed, const std::string& location = "",
                       const std::string& band = "", const std::string& start = "-",
                       const std::string& end = "-") {
  ListingChoices c;
  c.condensed = condensed;
  c.locationEntry = location;
  c.bandEntry = band;
  c.startBound = start;
  c.endBound = end;
  c.exportStamp = "20240302_140509";
  return c;
}

TEST(ListingDriverTest, BaseNames) {
  OperatorRec op;
  op.firstName = "A";
  op.lastName = "B";
  using K = ListingKind;
  using F = ListingFormat;
  const struct {
    ListingKind kind;
    ListingFormat format;
    ListingChoices choices;
    const char* name;
  } cases[] = {
      {K::kReceptionReports, F::kText, Choices(true),
       "AB-ReceptionReports-Condensed-20240302_140509"},
      {K::kReceptionReports, F::kCsv, Choices(true), "AB-ReceptionReports-20240302_140509"},
      {K::kReceptionReports, F::kText, Choices(false, "", "", "2024-03-09@23:59"),
       "AB-ReceptionReports-From_2024-03-09@23:59-20240302_140509"},
      {K::kReceptionReports, F::kXml,
       Choices(true, "Home (#3)", "", "2024-03-09@23:59", "2024-03-13@00:00"),
       "AB-ReceptionReports-From_2024-03-09@23:59-To_2024-03-13@00:00-Condensed-Filtered-20240302_"
       "140509"},
      {K::kLogEntries, F::kText, Choices(true, "", "MW (#1)", "-", "2024-03-13@00:00"),
       "AB-LogEntries-To_2024-03-13@00:00-Condensed-Filtered-20240302_140509"},
      {K::kLogEntries, F::kXml, Choices(true, "", "MW (#1)", "-", "2024-03-13@00:00"),
       "AB-LogEntries-To_2024-03-13@00:00-Filtered-Condensed-20240302_140509"},
      {K::kLogEntries, F::kCsv, Choices(true, "(All)", "MW (#1)"),
       "AB-LogEntries-Filtered-20240302_140509"},
      {K::kStations, F::kText, Choices(true, "Home (#3)"),
       "AB-Stations-Condensed-Filtered-20240302_140509"},
      {K::kStations, F::kXml, Choices(false, "(All)"), "AB-Stations-20240302_140509"},
      // Reference listings ignore filters and dates.
      {K::kLocations, F::kText, Choices(true, "Home (#3)", "", "2024-03-09@23:59"),
       "AB-Locations-Condensed-20240302_140509"},
      {K::kEquipmentSets, F::kXml, Choices(true), "AB-EquipmentSets-Condensed-20240302_140509"},
      {K::kEquipment, F::kCsv, Choices(true), "AB-Equipment-20240302_140509"},
      {K::kNetworks, F::kText, Choices(false), "AB-Networks-20240302_140509"},
      {K::kRadioBands, F::kText, Choices(true), "AB-RadioBands-Condensed-20240302_140509"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ListingBaseName(c.kind, c.format, c.choices, op), c.name) << c.name;
  EXPECT_EQ(ListingExtension(F::kText), ".txt");
  EXPECT_EQ(ListingExtension(F::kCsv), ".csv");
  EXPECT_EQ(ListingExtension(F::kXml), ".xml");
  // The Import Center tells a networks file by this word in its name.
  EXPECT_EQ(ListingKindPart(K::kRadioBands).find("Networks"), std::string::npos);
}

// A file name that starts with "-" reads as an option to command-line tools: without an operator
// name (or with only blanks) the kind leads; a single name still leads with its dash.
TEST(ListingDriverTest, BaseNamesWithoutAnOperatorNameStartWithTheKind) {
  using K = ListingKind;
  using F = ListingFormat;
  const struct {
    const char* firstName;
    const char* lastName;
    ListingKind kind;
    ListingChoices choices;
    const char* name;
  } cases[] = {
      {"", "", K::kLogEntries, Choices(false), "LogEntries-20240302_140509"},
      {"", "", K::kReceptionReports, Choices(true, "", "", "2024-03-09@23:59"),
       "ReceptionReports-From_2024-03-09@23:59-Condensed-20240302_140509"},
      {"", "", K::kNetworks, Choices(false), "Networks-20240302_140509"},
      {" ", "", K::kStations, Choices(false), "Stations-20240302_140509"},
      {"", "Smith", K::kStations, Choices(false), "Smith-Stations-20240302_140509"},
      {"Ann", "", K::kLocations, Choices(false), "Ann-Locations-20240302_140509"},
  };
  for (const auto& c : cases) {
    OperatorRec op;
    op.firstName = c.firstName;
    op.lastName = c.lastName;
    EXPECT_EQ(ListingBaseName(c.kind, F::kText, c.choices, op), c.name) << c.name;
  }
}

// The operator's name is typed freely: the default name made from it is one plain file name in
// the working folder, so that "AC/DC" does not fail the export and "../outside/pwn" writes nowhere
// else.
TEST(ListingDriverTest, BaseNamesFromAnyOperatorNameArePlainFileNames) {
  const struct {
    const char* firstName;
    const char* lastName;
    const char* name;
  } cases[] = {
      {"AC/", "DC", "AC_DC-Networks-20240302_140509"},
      {"../outside/", "pwn", "__outside_pwn-Networks-20240302_140509"},
      {"..", "", "_-Networks-20240302_140509"},
      {"Ann:", "Lee?", "Ann_Lee_-Networks-20240302_140509"},
      {"Ann\t", "Lee\n", "Ann_Lee_-Networks-20240302_140509"},
      {"/", "", "_-Networks-20240302_140509"},
  };
  for (const auto& c : cases) {
    OperatorRec op;
    op.firstName = c.firstName;
    op.lastName = c.lastName;
    const std::string name =
        ListingBaseName(ListingKind::kNetworks, ListingFormat::kText, Choices(false), op);
    EXPECT_EQ(name, c.name) << c.firstName << c.lastName;
  }
}

TEST(ListingDriverTest, ProposalKeepsTheFolderAndNumbersTakenNames) {
  std::set<std::string> taken = {"/home/ann/lists/AB-X.txt", "/home/ann/lists/AB-X(1).txt"};
  const auto exists = [&](const std::string& name) { return taken.count(name) > 0; };
  EXPECT_EQ(ProposedFileName("/home/ann/lists/old.csv", "AB-X", ".txt", exists),
            "/home/ann/lists/AB-X(2).txt");
  EXPECT_EQ(ProposedFileName("/home/ann/lists/old.csv", "AB-Y", ".txt", exists),
            "/home/ann/lists/AB-Y.txt");
  EXPECT_EQ(ProposedFileName("", "AB-X", ".txt", exists), "AB-X.txt");
  EXPECT_EQ(ProposedFileName("old.txt", "AB-X", ".txt", exists), "AB-X.txt");

  // Two Submits in the same second: the file saved first makes the second proposal "(1)".
  test::TempDir dir;
  const std::string saved = (dir.Path() / "AB-X.txt").string();
  test::WriteBytes(saved, "x");
  const auto onDisk = [](const std::string& name) { return std::filesystem::exists(name); };
  EXPECT_EQ(ProposedFileName(saved, "AB-X", ".txt", onDisk), (dir.Path() / "AB-X(1).txt").string());
}

class ListingSelectionTest : public test::StoreFixture {
 protected:
  int32_t AddStationIn(int64_t hz, const std::string& call, std::string locations,
                       bool active = true) {
    StationRec s = MakeStation(hz, call);
    s.locations = std::move(locations);
    s.active = active;
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  int32_t AddBand(const std::string& name, int64_t lowHz, int64_t highHz) {
    RadioBandRec b;
    b.name = name;
    b.lowFreqVal = static_cast<double>(lowHz) / 1000;
    b.lowFreqType = 2;
    b.lowFreqHz = lowHz;
    b.highFreqVal = static_cast<double>(highHz) / 1000;
    b.highFreqType = 2;
    b.highFreqHz = highHz;
    EXPECT_GT(db().Save(Instance::kMain, b), 0);
    return b.bandId;
  }
  template <class Rec>
  static std::vector<std::string> Calls(const Selected<Rec>& selected) {
    std::vector<std::string> calls;
    for (const Rec* r : selected.records) calls.push_back(r->callSign);
    return calls;
  }
  static std::vector<std::string> Dates(const Selected<ReceptionReportRec>& selected) {
    std::vector<std::string> dates;
    for (const ReceptionReportRec* r : selected.records) dates.push_back(r->date);
    return dates;
  }
  static std::string Entry(const std::string& name, int32_t id) {
    return name + " (#" + std::to_string(id) + ")";
  }
};

TEST_F(ListingSelectionTest, ReportsInsideBothBoundsNewestFirst) {
  const int32_t station = AddStation(1010000, "CFRB");
  for (const char* date :
       {"2024-03-10@00:00", "2024-03-09@23:59", "2024-03-13@00:00", "2024-03-12@23:59"})
    AddReport(station, date);
  const ListingChoices both = Choices(false, "", "", StartBound(CalendarDate{2024, 3, 10}),
                                      EndBound(CalendarDate{2024, 3, 12}));
  const Selected<ReceptionReportRec> selected = SelectReports(*ctx, both);
  EXPECT_EQ(Dates(selected), (std::vector<std::string>{"2024-03-12@23:59", "2024-03-10@00:00"}));
  EXPECT_EQ(selected.total, 4);

  // Only a start date: everything after it, the end day included.
  const ListingChoices from = Choices(false, "", "", StartBound(CalendarDate{2024, 3, 10}));
  EXPECT_EQ(Dates(SelectReports(*ctx, from)),
            (std::vector<std::string>{"2024-03-13@00:00", "2024-03-12@23:59", "2024-03-10@00:00"}));
}

TEST_F(ListingSelectionTest, StationsFilteredByLocationAndBandInCatalogueOrder) {
  AddStationIn(1010000, "CFRB", std::string{1, 3});
  AddStationIn(690000, "CBF", std::string{3});
  AddStationIn(690000, "CBU", std::string{3}, false);
  AddStationIn(740000, "CBL", std::string{1});
  AddStationIn(1700000, "WEUP", std::string{4, 3});
  AddStationIn(580000, "CFRA", "");
  const int32_t gone = AddStationIn(600000, "CFCF", std::string{3});
  ASSERT_EQ(db().Delete<StationRec>(gone), 0);

  const ListingChoices byLocation = Choices(false, Entry("Home", 3));
  const Selected<StationRec> located = SelectStations(*ctx, byLocation);
  EXPECT_EQ(Calls(located), (std::vector<std::string>{"CBF", "CBU", "CFRB", "WEUP"}));
  EXPECT_EQ(located.total, 6);

  // The band's edges are part of it.
  const int32_t mw = AddBand("MW", 690000, 1010000);
  const Selected<StationRec> inBand =
      SelectStations(*ctx, Choices(false, Entry("Home", 3), Entry("MW", mw)));
  EXPECT_EQ(Calls(inBand), (std::vector<std::string>{"CBF", "CBU", "CFRB"}));
  // No filter: every live station.
  EXPECT_EQ(SelectStations(*ctx, Choices(false)).records.size(), 6u);
}

TEST_F(ListingSelectionTest, ReportOfAMissingStationPassesTheBandFilter) {
  const int32_t mw = AddBand("MW", 530000, 1700000);
  const int32_t inside = AddStation(1010000, "CFRB");
  const int32_t outside = AddStation(6070000, "CFRX");
  AddReport(inside, "2024-03-10@00:00");
  AddReport(outside, "2024-03-11@00:00");
  AddReport(9999, "2024-03-12@00:00");
  EXPECT_EQ(Dates(SelectReports(*ctx, Choices(false, "", Entry("MW", mw)))),
            (std::vector<std::string>{"2024-03-12@00:00", "2024-03-10@00:00"}));
}

TEST_F(ListingSelectionTest, LogEntriesUseTheirOwnFrequencyAndPlace) {
  const int32_t home = AddLocation("Home");
  const int32_t cottage = AddLocation("Cottage");
  const int32_t mw = AddBand("MW", 1005000, 1700000);
  const struct {
    const char* dateTime;
    double freq;
    uint8_t freqType;
    int32_t locId;
    const char* call;
  } entries[] = {
      {"2024-03-01@10:00", 1.005, 3, home, "AT-EDGE"},  // 1.005 MHz is 1005000 Hz
      {"2024-03-02@10:00", 1004.9, 2, home, "BELOW"},
      {"2024-03-03@10:00", 1600, 2, cottage, "ELSEWHERE"},
      {"2024-03-04@10:00", 1600, 2, home, "INSIDE"},
  };
  for (const auto& e : entries) {
    LogEntryRec rec;
    rec.dateTime = e.dateTime;
    rec.freq = e.freq;
    rec.freqType = e.freqType;
    rec.locId = e.locId;
    rec.callSign = e.call;
    ASSERT_GT(db().Save(Instance::kMain, rec), 0);
  }
  const Selected<LogEntryRec> selected =
      SelectLogEntries(*ctx, Choices(false, Entry("Home", home), Entry("MW", mw)));
  EXPECT_EQ(Calls(selected), (std::vector<std::string>{"INSIDE", "AT-EDGE"}));
}

TEST_F(ListingSelectionTest, ReferenceKindsInTheirIndexOrder) {
  AddLocation("Zulu");
  AddLocation("Alpha");
  const int32_t gone = AddLocation("Mike");
  ASSERT_EQ(db().Delete<LocationRec>(gone), 0);
  const Selected<LocationRec> locations = SelectLocations(*ctx);
  ASSERT_EQ(locations.records.size(), 2u);
  EXPECT_EQ(locations.records[0]->name, "Alpha");
  EXPECT_EQ(locations.total, 2);

  // Identifier order differs here from slot, low edge and name order.
  for (const auto& [id, name, lowHz] :
       {std::tuple{7, "Alpha", 530000}, std::tuple{3, "Zulu", 150000},
        std::tuple{5, "Mike", 100000}}) {
    RadioBandRec b;
    b.bandId = id;
    b.name = name;
    b.lowFreqHz = lowHz;
    b.highFreqHz = lowHz + 1000;
    ASSERT_GT(db().Save(Instance::kMain, b), 0);
  }
  const Selected<RadioBandRec> bands = SelectRadioBands(*ctx);
  std::vector<std::string> names;
  for (const RadioBandRec* b : bands.records) names.push_back(b->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Zulu", "Mike", "Alpha"}));
}

TEST_F(ListingSelectionTest, MakeListingNamesAndWritesTheExample) {
  op().firstName = "A";
  op().lastName = "B";
  const int32_t station = AddStation(1010000, "CFRB");
  AddReport(station, "2024-03-10@00:00");
  const ListingChoices choices = Choices(true);
  const Listing listing =
      MakeListing(*ctx, ListingKind::kReceptionReports, ListingFormat::kText, choices);
  EXPECT_EQ(listing.baseName, "AB-ReceptionReports-Condensed-20240302_140509");
  EXPECT_EQ(listing.extension, ".txt");
  EXPECT_EQ(listing.content.rfind("# Reception Reports listing for Operator A B\r\n", 0), 0u);
  EXPECT_NE(listing.content.find("#  Found 1 matching Reception Reports:"), std::string::npos);

  // No networks: nothing to write.
  const Listing empty = MakeListing(*ctx, ListingKind::kNetworks, ListingFormat::kText, choices);
  EXPECT_EQ(empty.content, "");
  EXPECT_EQ(empty.baseName, "AB-Networks-Condensed-20240302_140509");
}

}  // namespace
}  // namespace dk
