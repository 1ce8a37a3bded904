// Station lists from spreadsheets and public sources: a CSV file with a header row, UTF-8 or
// Latin-1, read by its column names, with coordinates in the forms such lists use. A bad value
// names its file, line, column and text, and nothing of the file is stored.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "editing/coordinates.h"
#include "exchange/import_command.h"
#include "exchange/import_sheet_values.h"
#include "exchange/sheet_text.h"
#include "import_command_fixture.h"

namespace dk {
namespace {

class ImportSheetTest : public test::ImportCommandFixture {
 protected:
  Run Import(const std::string& name, const std::string& content,
             const std::string& kind = "stations") {
    return ImportCommandFixture::Import({kind, name}, name, content);
  }
};

// A public list as a spreadsheet saves it: a byte-order mark, UTF-8 accents, decimal and
// degrees-minutes-seconds coordinates, columns the program has no field for, and on line 5 a
// latitude no place has.
std::string OutsideList(const std::string& lastLatitude) {
  return "\xEF\xBB\xBF"
         "Call,Frequency_kHz,Station,City,State,Country,Lat,Lon,Power (kW),Notes\r\n"
         "CXA20,1010,Radio Educaci\xC3\xB3n,Montevideo,,Uruguay,-34.9011,-56.1645,10,\"Talk, "
         "news\"\r\n"
         "ZYK686,1200,R\xC3\xA1"
         "dio Bandeirantes,S\xC3\xA3o Paulo,SP,Brasil,-23.5505,-46.6333,"
         "100,\r\n"
         "LRA1,870,Radio Nacional \xC5\x81\xC3\xB3"
         "d\xC5\xBA,Buenos Aires,,Argentina,34 36 12 S,"
         "58 22 54 W,100,relay\r\n"
         "XEW,900,La Voz,Ciudad de M\xC3\xA9xico,CDMX,M\xC3\xA9xico," +
         lastLatitude + ",-99.13,250,\r\n";
}

TEST_F(ImportSheetTest, BadLineNamesFileLineColumnAndTextAndStoresNothing) {
  const Run run = Import("stations.csv", OutsideList("95.5"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("stations.csv:5: column Lat: \"95.5\" is outside the latitudes"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << run.err;
  // The three rows before the bad one are good, so a count of 0 shows that one refused value holds
  // back the whole file and not just its own row.
  EXPECT_EQ(db().Stations().RecordCount(), 0);
}

TEST_F(ImportSheetTest, MendedListArrivesWithAccentsAndPositions) {
  const Run run = Import("stations.csv", OutsideList("19.4326"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Imported 4 records into stations"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("columns ignored: Power (kW), Notes"), std::string::npos) << run.out;
  // "Ł" and "ź" have no Latin-1 form; "ó" has.
  EXPECT_NE(run.out.find("2 characters that Latin-1 cannot hold"), std::string::npos) << run.out;

  const StationRec* cxa = StationCalled("CXA20");
  const StationRec* zyk = StationCalled("ZYK686");
  const StationRec* lra = StationCalled("LRA1");
  ASSERT_TRUE(cxa && zyk && lra);
  EXPECT_EQ(cxa->name, "Radio Educaci\xF3n");
  EXPECT_EQ(zyk->city, "S\xE3o Paulo");
  EXPECT_EQ(zyk->provState, "SP");
  EXPECT_EQ(lra->name,
            "Radio Nacional L\xF3"
            "dz");
  EXPECT_EQ(cxa->frequencyType, 2);  // the column's name says kHz
  // 1010 in a column named for kHz becomes 1010 x 1000 = 1010000 Hz.
  EXPECT_EQ(cxa->frequencyHz, 1010000);
  // Stored positions are three digits of degrees, the hemisphere letter, two digits of minutes and
  // then seconds with four decimals, so 34 36 12 S becomes 034S3612.0000.
  EXPECT_EQ(lra->latitude, "034S3612.0000");
  EXPECT_EQ(lra->longitude, "058W2254.0000");
  const auto at = [](const StationRec* s) {
    return std::pair{ParseCoordinate(s->latitude, Axis::kLatitude),
                     ParseCoordinate(s->longitude, Axis::kLongitude)};
  };
  // -34.9011 is 34 degrees, 54 minutes and 3.96 seconds south. A step in the fourth decimal of the
  // seconds is about 2.8e-8 degrees, so storing a value as text and parsing it back stays within
  // 1e-7.
  EXPECT_NEAR(at(cxa).first, -34.9011, 1e-7);
  EXPECT_NEAR(at(cxa).second, -56.1645, 1e-7);
  // Montevideo to Sao Paulo as the decimal degrees of the list give it.
  EXPECT_EQ(DistanceKm(at(cxa).first, at(cxa).second, at(zyk).first, at(zyk).second),
            DistanceKm(-34.9011, -56.1645, -23.5505, -46.6333));
}

TEST_F(ImportSheetTest, MendedListMergedTwiceIsHeldOnce) {
  test::WriteBytes(dir.Path() / "stations.csv", OutsideList("19.4326"));
  // The order of the two texts matters: the first run meets an empty table and adds all four, the
  // second reads the same bytes and must find nothing to change.
  for (const char* expected : {"Merged 4 records into stations: 4 added, 0 updated, 0 unchanged",
                               "Merged 4 records into stations: 0 added, 0 updated, 4 unchanged"}) {
    std::ostringstream out, err;
    ASSERT_EQ(RunImportCommand(*ctx, {"stations", "stations.csv", "--merge"}, out, err), 0)
        << err.str();
    EXPECT_NE(out.str().find(expected), std::string::npos) << out.str();
  }
  EXPECT_EQ(db().Stations().RecordCount(), 4);
  ASSERT_NE(StationCalled("CXA20"), nullptr);
  EXPECT_EQ(StationCalled("CXA20")->name, "Radio Educaci\xF3n");
}

TEST_F(ImportSheetTest, RefusedListsSayWhatIsWrong) {
  // Messages quote the header as the file spells it, lon or LAT, and the value as it stands. An
  // unclosed quote is reported on the line where it opens, and 61 minutes counts as outside the
  // range, unlike north, which is no latitude at all.
  const struct {
    const char* content;
    const char* message;
  } cases[] = {
      {"Call,Name\nX,Y\n", "stations.csv:1: no frequency column"},
      {"call,freq\nX,\n", "stations.csv:2: column freq: \"\" is no frequency"},
      {"call,freq\nX,\"1010,5\"\n", "stations.csv:2: column freq: \"1010,5\" is not a number"},
      {"call,freq\nA,1010\nX,\"10\n", "stations.csv:3: a quoted value opens here"},
      {"freq,lon\n1010,181\n", "stations.csv:2: column lon: \"181\" is outside the longitudes"},
      {"freq,LAT\n1010,north\n", "stations.csv:2: column LAT: \"north\" is not a latitude"},
      {"freq,lat\n1010,43 61 00 N\n", "column lat: \"43 61 00 N\" is outside the latitudes"},
      {"freq,unit\n1010,kc\n", "stations.csv:2: column unit: \"kc\" is not a unit"},
      {"a,b\n1,2\n", "stations.csv:1: the first row names no field"},
      {"freq\n1010,extra\n", "stations.csv:2: column (past the last header): \"extra\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    const Run run = Import("stations.csv", c.content);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(db().Stations().RecordCount(), 0);
}

TEST_F(ImportSheetTest, LatinOneListWithUnitsInAnyCase) {
  // No byte-order mark and bytes that are no UTF-8: the file is Latin-1 already.
  const Run run = Import("list.csv",
                         "callsign;x,frequency,frequencytype,city\r\n"
                         "A,1010,khz,Bogot\xE1\r\n"
                         "\"B\",98.1 MHz,,Medell\xEDn\r\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("columns ignored: callsign;x"), std::string::npos) << run.out;
  ASSERT_EQ(db().Stations().RecordCount(), 2);
  const auto& stations = db().Stations();
  // The call sign column is headed callsign;x and so is ignored, which leaves the city to tell the
  // two stations apart. Slots are numbered from 1.
  for (int32_t n = 1; n <= stations.SlotsUsed(); ++n) {
    const StationRec& s = db().Stations().At(n);
    if (s.city == "Bogot\xE1") {
      EXPECT_EQ(s.frequencyHz, 1010000);
    } else {
      EXPECT_EQ(s.city, "Medell\xEDn");
      // The frequencytype cell is empty here, so the unit comes from the value itself: 98.1 MHz
      // gives type 3 and 98100000 Hz.
      EXPECT_EQ(s.frequencyType, 3);
      EXPECT_EQ(s.frequencyHz, 98100000);
    }
  }
}

TEST(SheetCoordinateOfTest, TheFormsListsUse) {
  const struct {
    const char* text;
    SheetForm form;
    const char* stored;  // empty: refused
    // Set for text that reads as a position but lies past what the axis allows, such as -90.0001;
    // text for the wrong axis, such as 43 39 00 E for a latitude, is simply not read.
    bool outOfRange;
  } cases[] = {
      {"043N3900.0000", SheetForm::kLatitude, "043N3900.0000", false},
      {"43.65", SheetForm::kLatitude, "043N3900.0000", false},
      {"-79.383333", SheetForm::kLongitude, "079W2259.9988", false},
      {"43 39 00 N", SheetForm::kLatitude, "043N3900.0000", false},
      {"43\xB0"
       "39'00\"N",
       SheetForm::kLatitude, "043N3900.0000", false},
      {"W79:23", SheetForm::kLongitude, "079W2300.0000", false},
      {"12.5s", SheetForm::kLatitude, "012S3000.0000", false},
      {"180", SheetForm::kLongitude, "180E0000.0000", false},
      {"-90.0001", SheetForm::kLatitude, "", true},
      {"091N0000.0000", SheetForm::kLatitude, "", true},
      {"43 39 00 E", SheetForm::kLatitude, "", false},
      {"043E3900.0000", SheetForm::kLatitude, "", false},
      {"north", SheetForm::kLatitude, "", false},
  };
  for (const auto& c : cases) {
    std::string stored;
    bool outOfRange = false;
    const bool read = SheetCoordinateOf(c.text, c.form, stored, outOfRange);
    if (*c.stored) {
      EXPECT_TRUE(read && !outOfRange) << c.text;
      // For -79.383333 the fraction gives 22.99998 minutes, and 0.99998 x 60 = 59.9988 seconds,
      // hence 079W2259.9988 with no rounding up to 23 minutes.
      EXPECT_EQ(stored, c.stored) << c.text;
    } else {
      // An out-of-range position still returns true and raises the flag, while unreadable text
      // returns false, so for refused cases the return value and the flag agree.
      EXPECT_EQ(read, c.outOfRange) << c.text;
      EXPECT_EQ(outOfRange, c.outOfRange) << c.text;
    }
  }
}

TEST(SheetTextTest, UnicodeFoldsToLatinOne) {
  int replaced = 0;
  EXPECT_EQ(Latin1OfUtf8("S\xC3\xA3o \xC5\x81\xC3\xB3"
                         "d\xC5\xBA \xE2\x80\x9Cq\xE2\x80\x9D \xE4\xB8\xAD",
                         replaced),
            "S\xE3o L\xF3"
            "dz \"q\" ?");
  // Ł, ź, the two curly quotes and the Chinese character count, 5 in all; ã and ó have an exact
  // Latin-1 byte and do not.
  EXPECT_EQ(replaced, 5);
}

TEST(SheetTextTest, SheetOrCsvListing) {
  EXPECT_TRUE(
      IsSheetContent("\xEF\xBB\xBF"
                     "call,freq\r\n"));
  // A CSV listing that an editor saved again as UTF-8 with the mark.
  EXPECT_FALSE(IsSheetContent("\xEF\xBB\xBF# Stations listing for Ann Lee\r\n"));
  EXPECT_TRUE(IsSheetContent("call,freq\r\n"));
  EXPECT_FALSE(IsSheetContent("# Stations listing for Ann Lee\r\n"));
  // Blank lines and leading spaces are passed over before the first character is judged; a # there
  // marks a listing.
  EXPECT_FALSE(IsSheetContent("\r\n  # Stations listing\r\n"));
}

}  // namespace
}  // namespace dk
