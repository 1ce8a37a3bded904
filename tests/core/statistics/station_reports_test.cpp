// The five station reports on hand-built stores, against texts written out here.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "stats_fixture.h"

namespace dk::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The fixture adds nothing of its own; the separate class gives these tests their own suite name.
// They call the text functions directly and compare whole texts, so line ends and indentation
// count as well.
class StationReportsTest : public StatsFixture {};

TEST_F(StationReportsTest, CountryTotalsLineIsFollowedByProvincesIndentedByTheCountryLength) {
  // Canada's stations all name a province, and its line shows the total of 3. The provinces below
  // it are indented by six spaces, the length of "Canada"; those of USA by three.
  AddPlaced(1010000, "CFRB", "Canada", "Ontario");
  AddPlaced(680000, "CFTR", " Canada ", " Ontario");  // trimmed into the same entry
  AddPlaced(690000, "CKGM", "Canada", "Quebec");
  // The station without a province is stored before the one in Texas. That case decides the form
  // of the USA line, which shows 1 although the country has two stations.
  AddPlaced(1080000, "KRLD", "USA", "");
  AddPlaced(820000, "WBAP", "USA", "Texas");
  EXPECT_EQ(StationsByCountryText(*ctx, {}),
            Head("Stations Listing by Country, Prov/State:") +
                "Total Countries Found: 2\r\n"
                "\r\n"
                "Canada: 3\r\n"
                "      Ontario: 2\r\n"
                "      Quebec: 1\r\n"
                // Without province first: the line holds that count alone, no total.
                "USA: 1\r\n"
                "   Texas: 1\r\n");
}

TEST_F(StationReportsTest, CountriesAreCountedAfterTheBandFilterAndEmptyGivesNothingFound) {
  // The four stations sit on the band's two edges and 1 Hz outside each of them. Only the two on
  // the edges are counted, so both limits belong to the band.
  AddPlaced(999999, "LOW", "Mexico", "");
  AddPlaced(1000000, "EDGE1", "Canada", "");
  AddPlaced(1100000, "EDGE2", "USA", "");
  AddPlaced(1100001, "HIGH", "Cuba", "");
  const RadioBandRec band = AddBand("Part", 1000000, 1100000);
  EXPECT_EQ(StationsByCountryText(*ctx, InBand(band)),
            Head("Stations Listing by Country, Prov/State:") +
                "Total Countries Found: 2\r\n\r\nCanada: 1\r\nUSA: 1\r\n");
  EXPECT_THAT(StationsByCountryText(*ctx, {}), HasSubstr("Total Countries Found: 4\r\n"));
  // No station lies between 1 and 2 Hz. The answer is then the bare message, without the heading
  // that a filled report starts with.
  EXPECT_EQ(StationsByCountryText(*ctx, InBand(AddBand("Empty", 1, 2))), "Nothing found.");
}

TEST_F(StationReportsTest, LocationsWithoutStationsShowZeroOnceAStationCounted) {
  const int32_t home = AddLocation("Home");
  const int32_t park = AddLocation("Park");
  AddLocation("Unused");
  // This location is deleted further down, but its id is kept so that a station can still refer to
  // it.
  const int32_t gone = AddLocation("Gone");
  StationRec a = MakeStation(1010000, "CFRB");
  a.locations = {static_cast<char>(home), static_cast<char>(park)};
  SaveStation(a);
  StationRec b = MakeStation(680000, "CFTR");
  b.locations = {static_cast<char>(home)};
  SaveStation(b);
  // Only the location record goes. The id stays usable in a station's list, which is the case the
  // next station sets up.
  ASSERT_EQ(db().Delete<LocationRec>(gone), 0);
  // A list still naming the deleted location counts nothing for it.
  StationRec c = MakeStation(690000, "CKGM");
  c.locations = {static_cast<char>(gone)};
  SaveStation(c);
  EXPECT_EQ(StationsByLocationText(*ctx, {}), Head("Listing of Stations by Location") +
                                                  "Home: 2\r\n"
                                                  "Park: 1\r\n"
                                                  "Unused: 0\r\n");
  // The band's limits are the same frequency, so it holds CKGM alone. Its only location no longer
  // exists, nothing is counted, and the report gives the message instead of a list of zeros.
  const RadioBandRec band = AddBand("Only CKGM", 690000, 690000);
  EXPECT_EQ(StationsByLocationText(*ctx, InBand(band)), "No data to report on");
}

TEST_F(StationReportsTest, EquipmentSetsAreCountedFromEachStationsSetList) {
  const int32_t portable = AddSet("Portable");
  AddSet("Shack");
  StationRec a = MakeStation(1010000, "CFRB");
  // The only station lists Portable and not Shack. Shack still gets its line with 0, because at
  // least one station was counted.
  a.equipSets = {static_cast<char>(portable)};
  SaveStation(a);
  EXPECT_EQ(StationsByEquipSetText(*ctx, {}),
            Head("Listing of Stations by Equipment Set") + "Portable: 1\r\nShack: 0\r\n");
}

TEST_F(StationReportsTest, NetworksCountStationsWhoseAbbreviationIsFound) {
  AddNetwork("Radio Canada", "CBC");
  // The two networks of this name have different abbreviations, yet the report has a single line
  // for the name, and its count stays 0.
  AddNetwork("Unheard Network", "UN");
  AddNetwork("Unheard Network", "UN2");  // a second network of that name adds no station
  int64_t hz = 1000000;
  // Two stations match the abbreviation CBC. The other two match no network; they add no line and
  // change no count.
  for (const char* network : {"CBC", "CBC", "XYZ", ""}) {
    // The frequency is raised before each use, so the stations stand on 1010, 1020, 1030 and 1040
    // kHz and no two share one.
    StationRec s = MakeStation(hz += 10000, "C");
    s.network = network;
    SaveStation(s);
  }
  EXPECT_EQ(StationsByNetworkText(*ctx, {}), Head("Listing of Stations by Network") +
                                                 "Radio Canada: 2\r\n"
                                                 "Unheard Network: 0\r\n");
}

TEST_F(StationReportsTest, NetworksWithoutAnyStationCountedGiveNoData) {
  AddNetwork("Radio Canada", "CBC");
  StationRec s = MakeStation(1010000, "C");
  // The station exists, but its abbreviation belongs to no stored network. With every count at
  // zero the report gives the message rather than "Radio Canada: 0".
  s.network = "XYZ";
  SaveStation(s);
  EXPECT_EQ(StationsByNetworkText(*ctx, {}), "No data to report on");
}

TEST_F(StationReportsTest, FirstHeardListsItemsByDayWithBlankDatesUnder1970) {
  // What follows the date is ignored, so this station falls on the same day as CKYE.
  AddHeard(1010000, "CFRB", "2024-02-01 extra");
  AddHeard(610000, "CKYE", "2024-02-01");
  // The call is blank, so the listing uses the station's name in its place: "6070 kHz-Radio Nord".
  StationRec named = MakeStation(6070000, "  ");
  named.name = "Radio Nord";
  named.frequency = 6070;
  named.firstHeard = "2024-02-01";
  SaveStation(named);
  AddHeard(530000, "CJLO", "   ");
  // Within a day the items are ordered as text, not by number: "6070 kHz" comes before "610 kHz"
  // because 0 sorts before 1 in the second place. Further items of a day stand on lines of their
  // own, indented by 23 spaces.
  EXPECT_EQ(StationsByFirstHeardText(*ctx, {}), Head("Listing of Stations by Date First Heard") +
                                                    "4 stations found.\r\n"
                                                    "\r\n"
                                                    "1970-01-01: 530 kHz-CJLO\r\n"
                                                    "2024-02-01: 1010 kHz-CFRB\r\n"
                                                    "                       6070 kHz-Radio Nord\r\n"
                                                    "                       610 kHz-CKYE\r\n");
}

TEST_F(StationReportsTest, ADayWithMoreStationsThanTheLimitShowsTheLimitText) {
  // Ten stations on one day meet the limit of 10 exactly. The frequencies 1000 to 1090 kHz all
  // have four digits, so their order as text is also their order by number.
  for (int i = 0; i < 10; ++i) AddHeard(1000000 + i * 10000, "S" + std::to_string(i), "2024-01-01");
  std::string tenListed = "2024-01-01: 1000 kHz-S0\r\n";
  for (int i = 1; i < 10; ++i)
    tenListed += std::string(23, ' ') + std::to_string(1000 + i * 10) + " kHz-S" +
                 std::to_string(i) + "\r\n";
  const std::string head =
      Head("Listing of Stations by Date First Heard") + "10 stations found.\r\n\r\n";
  // A day that just reaches the limit is still listed in full; folding starts with one item more.
  EXPECT_EQ(StationsByFirstHeardText(*ctx, Limit("10")), head + tenListed);

  // This is the eleventh station of the day, so the whole day shrinks to one line and none of its
  // items remain. The next day is judged by itself and keeps its item, and the header goes on
  // counting all 12.
  AddHeard(2000000, "S10", "2024-01-01");
  AddHeard(3000000, "S11", "2024-01-02");
  EXPECT_EQ(StationsByFirstHeardText(*ctx, Limit("10")),
            Head("Listing of Stations by Date First Heard") +
                "12 stations found.\r\n"
                "\r\n"
                "2024-01-01: 10+ stations heard.\r\n"
                "2024-01-02: 3000 kHz-S11\r\n");
  // The limit's text is printed as it stands.
  EXPECT_THAT(StationsByFirstHeardText(*ctx, Limit("007")),
              HasSubstr("2024-01-01: 007+ stations heard.\r\n"));
  // With a limit of 0 even a day with a single station is over the limit and gets folded.
  EXPECT_THAT(StationsByFirstHeardText(*ctx, Limit("0")),
              HasSubstr("2024-01-02: 0+ stations heard.\r\n"));
}

TEST_F(StationReportsTest, DeletedStationsAreLeftOutButStillCountedInTheHeaderUntilGone) {
  AddHeard(1010000, "CFRB", "2024-02-01");
  const int32_t gone = AddHeard(680000, "CFTR", "2024-02-01");
  // After the deletion the expected header count is 1, for CFRB alone, and the listing no longer
  // has CFTR.
  ASSERT_EQ(db().Delete<StationRec>(gone), 0);
  const std::string text = StationsByFirstHeardText(*ctx, {});
  EXPECT_THAT(text, HasSubstr("1 stations found."));
  EXPECT_THAT(text, Not(HasSubstr("CFTR")));
  // The remaining station has no country. It still counts as one entry, whose name is empty, so
  // its line starts with the colon.
  EXPECT_THAT(StationsByCountryText(*ctx, {}),
              HasSubstr("Total Countries Found: 1\r\n\r\n: 1\r\n"));
}

}  // namespace
}  // namespace dk::test
