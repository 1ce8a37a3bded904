// The station query: which stations pass the filters and the search, in which order, how the
// grid shows them, and the reselection of a station just added.

#include "catalogue/station_query.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// Unit codes as the records store them. Frequencies and powers are numbered separately, so 2 and 3
// mean different units in the two kinds of field. The code shown as "kW" is kKw, not kW.
constexpr uint8_t kKHz = 2, kMHz = 3, kMw = 1, kW = 2, kKw = 3;

// Owns one query and one grid that are reused within a test, so rows, selection and any reselect
// key carry over from one fill to the next.
class StationQueryTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    query = std::make_unique<StationQuery>(*ctx);
  }

  // The entered value and the hertz are given separately and are not checked against each other.
  // The value with its unit is what a row shows, while the hertz decide the order and the band.
  StationRec Station(double value, uint8_t unit, int64_t hz, const std::string& call) {
    StationRec s;
    s.frequency = value;
    s.frequencyType = unit;
    s.frequencyHz = hz;
    s.callSign = call;
    return s;
  }
  // Takes a copy, so the caller's record stays as it was, and returns the identifier that the
  // saved copy carries.
  int32_t Save(StationRec s) {
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  int32_t AddBand(const std::string& name, int64_t lowHz, int64_t highHz) {
    RadioBandRec b;
    b.name = name;
    b.lowFreqHz = lowHz;
    b.highFreqHz = highHz;
    EXPECT_GT(db().Save(Instance::kMain, b), 0);
    return b.bandId;
  }

  // Runs the query and the grid fill; returns column col of every row.
  std::vector<std::string> Column(const StationFilter& filter, size_t col = 1) {
    // Fills the shared grid and not a local one; the selection tests depend on that.
    query->Fill(filter, grid, count);
    std::vector<std::string> cells;
    for (const auto& row : grid.rows) cells.push_back(row.at(col));
    return cells;
  }
  // When nothing matches, the result is not empty but holds "(No", the callsign cell of the
  // placeholder row.
  std::vector<std::string> Calls(const std::string& search) {
    StationFilter filter;
    filter.searchText = search;
    return Column(filter);
  }

  std::unique_ptr<StationQuery> query;
  GridState grid;
  LabelState count;
};

// The grid has one row while the query counts 0 stations. The placeholder cannot be the current
// row, so the selection is -1.
TEST_F(StationQueryTest, AnEmptyStoreShowsThePlaceholderRow) {
  query->Fill({}, grid, count);
  EXPECT_THAT(grid.headers,
              ElementsAre("Freq", "Callsign", "Slogan", "Station Name", "City", "Prov/State",
                          "Country", "DTP", "NTP", "Network", "Format", "Last Received"));
  ASSERT_EQ(grid.rows.size(), 1u);
  EXPECT_THAT(grid.rows[0],
              ElementsAre("", "(No", "Stations", "Entered)", "", "", "", "", "", "", "", ""));
  EXPECT_EQ(count.caption, "0 stations found");
  EXPECT_EQ(grid.selectedRow, -1);
  EXPECT_EQ(query->Count(), 0);
}

// Four stations share 1500000 Hz, whether entered as kHz or MHz, so the other rules decide among
// them. Active ones come first, which puts the inactive AAA after zzz. Callsigns compare by bytes:
// empty, then ZZZ, then zzz.
TEST_F(StationQueryTest, StationsListByHertzThenActiveThenCallSignBytes) {
  Save(Station(1600, kKHz, 1600000, "AAA"));
  StationRec inactive = Station(1500, kKHz, 1500000, "AAA");
  inactive.active = false;
  Save(inactive);
  Save(Station(1500, kKHz, 1500000, "zzz"));
  Save(Station(1.5, kMHz, 1500000, "ZZZ"));
  Save(Station(1500, kKHz, 1500000, ""));
  EXPECT_THAT(Column({}), ElementsAre("", "ZZZ", "zzz", "AAA", "AAA"));
  EXPECT_THAT(Column({}, 0),
              ElementsAre("1500 kHz", "1.5 MHz", "1500 kHz", "1500 kHz", "1600 kHz"));
  EXPECT_EQ(count.caption, "5 stations found");
  EXPECT_FALSE(query->Entry(4).active);
}

// At most fifteen significant digits are shown and trailing zeros are dropped. Very large and very
// small values switch to an exponent, as 0.00001 becomes 1e-05.
TEST_F(StationQueryTest, RealsShowInShortestFormWithTheirUnit) {
  const struct {
    double value;
    std::string_view unit;
    std::string text;
  } cases[] = {
      {1010, "kHz", "1010 kHz"},
      {98.1, "MHz", "98.1 MHz"},
      {0.1 + 0.2, "MHz", "0.3 MHz"},  // 15 digits, not the 17 of a round trip
      {123456789012345678.0, "Hz", "1.23456789012346e+17 Hz"},
      {0.00001, "W", "1e-05 W"},
      {-5.25, "kW", "-5.25 kW"},
      {0, "", "0"},  // unit "(None)": no space after the number
      {2.5, "", "2.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealWithUnit(c.value, c.unit), c.text) << c.text;
}

TEST_F(StationQueryTest, RealsMatchTheCFormatOfFifteenSignificantDigits) {
  // Chosen where the format changes its shape. 1e15 needs an exponent and 1e15 - 1 does not, while
  // 999999999999999.9 rounds up into the exponent form. 0.0001 is still written plainly. The rest
  // cover negative zero, the extreme doubles and infinity.
  std::vector<double> values = {-0.0,
                                1e15,
                                1e15 - 1,
                                999999999999999.9,
                                1e14 + 0.5,
                                0.001,
                                0.0001,
                                0.00012,
                                1e-300,
                                5e-324,
                                1.7976931348623157e308,
                                std::numeric_limits<double>::infinity()};
  for (int i = -200000; i <= 200000; i += 7) {
    for (double scale : {1.0, 10.0, 100.0, 1000.0, 10000.0, 1e-9}) values.push_back(i / scale);
    // The closest doubles above and below a number with three decimals must be rounded back to
    // that number.
    values.push_back(std::nextafter(i / 1000.0, 1e300));
    values.push_back(std::nextafter(i / 1000.0, -1e300));
    values.push_back(i * 123456789.0);
  }
  // The fixed seed makes a failure repeatable. Random bit patterns reach exponents that the
  // regular steps above do not; the ones that are not finite are skipped.
  std::mt19937_64 bits(20240305);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t b = bits();
    double v;
    std::memcpy(&v, &b, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  int wrong = 0;
  for (double v : values) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.15g", v);
    // Only the first five differences are printed, but the counting goes on, so the final check
    // reports the full number.
    if (RealWithUnit(v, "") != expected && ++wrong <= 5)
      ADD_FAILURE() << expected << " shown as " << RealWithUnit(v, "");
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(StationQueryTest, ARowShowsTheTwelveColumns) {
  StationRec s = Station(6.07, kMHz, 6070000, "CFRX");
  s.slogans = "Newstalk";
  s.name = "Radio X";
  s.city = "Toronto";
  s.provState = "ON";
  s.country = "Canada";
  s.daytimePower = 1;
  s.daytimePowerType = kKw;
  s.nighttimePower = 500;
  // Type 0 carries no unit, so the cell shows "500" with no space after it.
  s.nighttimePowerType = 0;
  s.network = "CBC";
  s.format = "News";
  s.lastReceived = "2024-03-05";
  Save(s);
  StationRec other = Station(9, 77, 9000000, "ODD");  // a unit code no form knows
  other.daytimePowerType = kMw;
  Save(other);
  query->Fill({}, grid, count);
  ASSERT_EQ(grid.rows.size(), 2u);
  EXPECT_THAT(grid.rows[0], ElementsAre("6.07 MHz", "CFRX", "Newstalk", "Radio X", "Toronto", "ON",
                                        "Canada", "1 kW", "500", "CBC", "News", "2024-03-05"));
  EXPECT_EQ(grid.rows[1][0], "9");
  // A power of 0 is still shown once it has a unit.
  EXPECT_EQ(grid.rows[1][7], "0 mW");
}

// Each station holds the needle in a single field, so a field left out of the search lowers the
// count by one and a field searched by mistake raises it.
TEST_F(StationQueryTest, TheSearchLooksIntoNineteenTextsWithExactCase) {
  using Field = std::string StationRec::*;
  const Field searched[] = {
      &StationRec::callSign,    &StationRec::name,      &StationRec::firstHeard,
      &StationRec::defunctDate, &StationRec::format,    &StationRec::network,
      &StationRec::latitude,    &StationRec::longitude, &StationRec::slogans,
      &StationRec::address1,    &StationRec::address2,  &StationRec::city,
      &StationRec::provState,   &StationRec::country,   &StationRec::postalZip,
      &StationRec::schedule,    &StationRec::telephone, &StationRec::fax,
      &StationRec::lastReceived};
  int64_t khz = 540;
  for (Field field : searched) {
    StationRec s = Station(static_cast<double>(khz), kKHz, khz * 1000, "");
    // The needle stands inside a longer text, so a match at the start or on the whole field would
    // not be enough.
    s.*field = "xNeedlex";
    Save(s);
    khz += 10;
  }
  StationRec lists = Station(1700, kKHz, 1700000, "");
  lists.locations = "Needle";  // identifier bytes, not text
  lists.equipSets = "Needle";
  Save(lists);
  // One hit per field in the table above. The station whose identifier lists hold the same bytes
  // must not add another.
  EXPECT_EQ(Calls("Needle").size(), std::size(searched));
  EXPECT_EQ(Calls("needle"), std::vector<std::string>{"(No"});
  EXPECT_EQ(Calls("NEEDLE"), std::vector<std::string>{"(No"});
}

// A number is compared with the values as entered, whatever their unit. 1010 finds the frequency
// and both powers, but not 1.01 MHz, although that is the same number of hertz. Texts are searched
// as well, which brings in CK1010X and Radio 10100. "1010.0" is the same number, but no text holds
// it, so only the values match.
TEST_F(StationQueryTest, ANumberFindsValuesAsEnteredAndTextsHoldingIt) {
  Save(Station(1010, kKHz, 1010000, "KHZ"));
  Save(Station(1.01, kMHz, 1010000, "MHZ"));
  Save(Station(1010.5, kKHz, 1010500, "FRACTION"));
  StationRec day = Station(600, kKHz, 600000, "DAY");
  day.daytimePower = 1010;
  day.daytimePowerType = kW;
  Save(day);
  StationRec night = Station(610, kKHz, 610000, "NIGHT");
  night.nighttimePower = 1010;
  night.nighttimePowerType = kMw;
  Save(night);
  Save(Station(620, kKHz, 620000, "CK1010X"));
  StationRec named = Station(630, kKHz, 630000, "NAMED");
  named.name = "Radio 10100";
  Save(named);
  EXPECT_THAT(Calls("1010"), UnorderedElementsAre("KHZ", "DAY", "NIGHT", "CK1010X", "NAMED"));
  // The whole text must be the number; then only the texts can match.
  EXPECT_THAT(Calls("1010.0"), UnorderedElementsAre("KHZ", "DAY", "NIGHT"));
  EXPECT_THAT(Calls("1.01"), UnorderedElementsAre("MHZ"));
  EXPECT_THAT(Calls("1010X"), UnorderedElementsAre("CK1010X"));
  // The trailing space means the text is no longer a number, and no stored text holds it either.
  EXPECT_THAT(Calls("1010 "), ElementsAre("(No"));
  EXPECT_THAT(Calls("1,01"), ElementsAre("(No"));  // "." is the only decimal separator
}

TEST_F(StationQueryTest, OnlyTheFirst255CharactersOfTheSearchCount) {
  const int32_t id = Save(Station(600, kKHz, 600000, "LONG"));
  // No stored text is this long; the table entry is set directly to show where the cut falls.
  db().Stations().At(db().Stations().Find(id)).schedule = std::string(255, 'a');
  // The "b" is character 256 and is cut off, leaving 255 times "a", which matches. In the next
  // search it is character 255, still counts, and nothing matches.
  EXPECT_THAT(Calls(std::string(255, 'a') + "b"), ElementsAre("LONG"));
  EXPECT_THAT(Calls(std::string(254, 'a') + "b"), ElementsAre("(No"));
}

TEST_F(StationQueryTest, TheFiltersHideStationsEvenWhenTheSearchMatches) {
  const int32_t home = AddLocation("Home");
  const int32_t cabin = AddLocation("Cabin");
  const int32_t portable = AddSet("Portable");
  const int32_t base = AddSet("Base");
  AddBand("MW", 530000, 1700000);
  // One hertz below the band; ABOVE lies one hertz over it. Together with CABIN and TOP on the
  // limits themselves, they pin down both ends.
  StationRec atHome = Station(529.999, kKHz, 529999, "HOME");
  atHome.locations = ListWithId("", home);
  atHome.equipSets = ListWithId("", portable);
  Save(atHome);
  StationRec atCabin = Station(530, kKHz, 530000, "CABIN");
  atCabin.locations = ListWithId("", cabin);
  atCabin.equipSets = ListWithId("", base);
  Save(atCabin);
  StationRec top = Station(1700, kKHz, 1700000, "TOP");
  // Belongs to both locations and is inactive, so it is listed under Home but drops out wherever
  // activeOnly is set.
  top.locations = ListWithId(ListWithId("", cabin), home);
  top.active = false;
  Save(top);
  Save(Station(1700.001, kKHz, 1700001, "ABOVE"));

  StationFilter f;
  f.location = "Home";
  EXPECT_THAT(Column(f), ElementsAre("HOME", "TOP"));
  // The Home filter is still set. CABIN matches the search but is heard from the other location,
  // so it stays hidden.
  f.searchText = "CABIN";
  EXPECT_THAT(Column(f), ElementsAre("(No"));
  f = {};
  f.equipSet = "Base";
  EXPECT_THAT(Column(f), ElementsAre("CABIN"));
  f = {};
  f.band = "MW";  // both limits belong to the band
  EXPECT_THAT(Column(f), ElementsAre("CABIN", "TOP"));
  f.activeOnly = true;
  EXPECT_THAT(Column(f), ElementsAre("CABIN"));
  f = {};
  f.location = "Cabin";
  f.activeOnly = true;
  EXPECT_THAT(Column(f), ElementsAre("CABIN"));
}

// An unknown name must not hide the whole list; it is treated as no filter and leaves a line in
// the debug log.
TEST_F(StationQueryTest, AFilterNameNotOnFileFiltersNothingAndIsLogged) {
  Save(Station(1010, kKHz, 1010000, "CFRB"));
  StationFilter f;
  f.location = "Gone";
  EXPECT_THAT(Column(f), ElementsAre("CFRB"));
  EXPECT_THAT(DebugLog(), HasSubstr("the location \"Gone\" is not on file"));
}

TEST_F(StationQueryTest, BadIndexEntriesAndClearedIdentifiersAreSkipped) {
  Save(Station(1010, kKHz, 1010000, "CFRB"));
  const int32_t cleared = Save(Station(600, kKHz, 600000, "CLEARED"));
  Save(Station(700, kKHz, 700000, "CKLW"));
  // Changed directly in the table, so the index still leads to this entry and the query itself has
  // to pass over it.
  db().Stations().At(db().Stations().Find(cleared)).stationId = -1;
  const int h = db().Stations().TextIndexes(Instance::kMain)[0];
  // Plants an index entry with record number 0, which belongs to no station. The query must log it
  // and carry on with the entries after it.
  ASSERT_EQ(ctx->Index().Idx_Insert_Str(h, "0000000000650000ABAD", 0), 0);
  EXPECT_THAT(Calls(""), ElementsAre("CKLW", "CFRB"));
  EXPECT_THAT(DebugLog(), HasSubstr("Home.GetList(); Station RecNo = 0!"));
}

TEST_F(StationQueryTest, ANewStationComesBackSelectedByItsCallSignOrName) {
  Save(Station(1010, kKHz, 1010000, "CFRB"));
  StationRec owl = Station(1010, kKHz, 1010000, "");
  owl.name = "Night Owl";
  owl.city = "Halifax";
  Save(owl);
  Save(Station(1020, kKHz, 1020000, "KDKA"));
  // Puts the selection elsewhere first, so that its move to row 1 can only come from the key.
  grid.selectedRow = 3;
  query->SetReselectKey(1010, "Night Owl", true, "Halifax");
  query->Fill({}, grid, count);
  EXPECT_EQ(grid.selectedRow, 1);  // no callsign sorts first at 1010 kHz
  EXPECT_EQ(query->Entry(1).name, "Night Owl");
  EXPECT_FALSE(query->HasReselectKey());
  // The key was used up: the next query leaves the selection where the operator puts it.
  grid.selectedRow = 3;
  query->Fill({}, grid, count);
  EXPECT_EQ(grid.selectedRow, 3);

  query->SetReselectKey(1020, "KDKA", true, "");
  // Run returns the row of the station the key found, here the third, or -1 when there is no
  // match.
  EXPECT_EQ(query->Run({}), 3);
  // The first four cases differ from the stored station in one part each: the frequency by a
  // ten-millionth, the letter case, the active flag, and a trailing space in the city. All the
  // parts have to match exactly.
  const struct {
    double frequency;
    std::string text;
    bool active;
    std::string city;
  } misses[] = {
      {1010.0000001, "Night Owl", true, "Halifax"},
      {1010, "night owl", true, "Halifax"},
      {1010, "Night Owl", false, "Halifax"},
      {1010, "Night Owl", true, "Halifax "},
      {0, "", true, ""},  // frequency 0: no key, even for a station on 0
  };
  // Gives the last case a station that its values would fit, so the -1 comes from frequency 0 and
  // not from an empty search.
  Save(Station(0, 0, 0, ""));
  for (const auto& m : misses) {
    query->SetReselectKey(m.frequency, m.text, m.active, m.city);
    EXPECT_EQ(query->Run({}), -1) << m.text << " " << m.frequency;
  }
}

TEST_F(StationQueryTest, AStationChangedInPlaceIsShownAnewAndEveryGridIsFilledWhole) {
  const int32_t id = Save(Station(600, kKHz, 600000, "AAA"));
  Save(Station(700, kKHz, 700000, "BBB"));
  query->Fill({}, grid, count);
  StationRec changed = db().Stations().At(db().Stations().Find(id));
  changed.city = "Windsor";
  changed.daytimePower = 50;
  changed.daytimePowerType = kKw;
  // Saving over an existing record returns 0, whereas saving a new one returns a positive number.
  ASSERT_EQ(db().Save(Instance::kMain, changed), 0);
  query->Fill({}, grid, count);
  EXPECT_EQ(grid.rows[0][4], "Windsor");
  EXPECT_EQ(grid.rows[0][7], "50 kW");
  EXPECT_EQ(query->Entry(1).city, "Windsor");
  // Another grid, and a query without one in between: each fill writes what it must.
  GridState other;
  StationFilter onlyB;
  onlyB.searchText = "BBB";
  // Run changes the query's list without writing a grid. The fills that follow therefore cannot
  // assume that a grid still matches the previous result, nor that it was filled before.
  EXPECT_EQ(query->Run(onlyB), -1);
  query->Fill({}, other, count);
  EXPECT_EQ(other.rows, grid.rows);
  query->Fill(onlyB, grid, count);
  query->Fill({}, grid, count);
  EXPECT_EQ(grid.rows, other.rows);
}

TEST_F(StationQueryTest, TheSelectionStaysWithinTheListAndRowsAreReusedCleanly) {
  Save(Station(600, kKHz, 600000, "AAA"));
  Save(Station(700, kKHz, 700000, "BBB"));
  Save(Station(800, kKHz, 800000, "CCC"));
  query->Fill({}, grid, count);
  const auto full = grid.rows;
  EXPECT_EQ(grid.selectedRow, 1);  // a grid always has a current data row
  grid.selectedRow = 3;
  // The list shrinks to one row while row 3 is selected, so the selection has to come back to row
  // 1.
  EXPECT_THAT(Calls("BBB"), ElementsAre("BBB"));
  EXPECT_EQ(grid.selectedRow, 1);
  EXPECT_THAT(Calls("none"), ElementsAre("(No"));
  EXPECT_EQ(grid.selectedRow, -1);
  EXPECT_THAT(grid.rows[0],
              ElementsAre("", "(No", "Stations", "Entered)", "", "", "", "", "", "", "", ""));
  query->Fill({}, grid, count);
  // Compares whole rows, so a text left over from the placeholder or from the shorter list would
  // show up here.
  EXPECT_EQ(grid.rows, full);
  EXPECT_EQ(count.caption, "3 stations found");
  // After Release the query counts no stations, and its caption text agrees with that.
  query->Release();
  EXPECT_EQ(query->Count(), 0);
  EXPECT_EQ(query->CountText(), "0 stations found");
}

}  // namespace
}  // namespace dk::test
