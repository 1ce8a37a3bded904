// What the import takes from the program's own listing formats: values the entry screens would
// refuse stop the file (named by file, line, field and text, nothing stored), texts longer than
// their fields are cut and counted per field, and the file's encoding is found: Latin-1 as the
// listings write it, UTF-8 with or without a byte-order mark, and neither refused.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>

#include "exchange/import_values.h"
#include "exchange/sheet_text.h"
#include "import_command_fixture.h"
#include "listing_test_records.h"

namespace dk {
namespace {

// Builds listings from records in the program's three formats, imports them through the command
// fixture, and checks the status, the messages and what the stores hold afterwards. ListedAs turns
// records into a listing and Import writes it under a name and runs the import on it. A refused
// file ends with status 1 and leaves the counts unchanged; an accepted one ends with 0 and reports
// cut texts or UTF-8 input in its output. The last test calls the readers of unit names directly,
// without a store.
const char* Extension(ListingFormat format) {
  return format == ListingFormat::kText ? ".txt" : format == ListingFormat::kCsv ? ".csv" : ".xml";
}

class ImportChecksTest : public test::ImportCommandFixture {
 protected:
  // The name is used twice, as the command's argument and as the file that receives the content.
  // Its extension has to fit the format of the content.
  Run Import(const std::string& kind, const std::string& name, const std::string& content) {
    return ImportCommandFixture::Import({kind, name}, name, content);
  }
};

// A good record, then one the entry screens would refuse.
struct BadValue {
  const char* what;
  const char* kind;
  // Makes the listing for a given format, because each case runs in all three.
  std::function<std::string(ListingFormat)> listing;
  // The part of the message that is the same in every format; the position before it differs and
  // is matched separately.
  const char* described;  // after "FILE:LINE: "
};

// Lists a good station and then a spoiled one. The second has its own id and call sign, so it is a
// record in its own right, and spoil runs last so that its change stands. The good one in front
// shows whether a later error keeps the whole file out.
std::string Stations(ListingFormat format, const std::function<void(StationRec&)>& spoil) {
  StationRec bad = test::FullStation();
  bad.stationId = 13;
  bad.callSign = "CJBC";
  spoil(bad);
  return test::ListedAs<StationRec>(format, {test::FullStation(), bad});
}

TEST_F(ImportChecksTest, AValueTheEntryScreensRefuseStopsTheFileInEveryFormat) {
  const BadValue cases[] = {
      {"negative frequency", "stations",
       [](ListingFormat f) { return Stations(f, [](StationRec& s) { s.frequency = -1010; }); },
       "field frequency: \"-1010\" is not a frequency"},
      {"latitude beyond the pole", "stations",
       [](ListingFormat f) {
         // Written in the proper form, but with 95 degrees. It is reported as outside the
         // latitudes, whereas a text that cannot be read at all, as in the next case, is reported
         // as not a longitude.
         return Stations(f, [](StationRec& s) { s.latitude = "095N0000.0000"; });
       },
       "field latitude: \"095N0000.0000\" is outside the latitudes"},
      {"longitude in words", "stations",
       [](ListingFormat f) { return Stations(f, [](StationRec& s) { s.longitude = "west"; }); },
       "field longitude: \"west\" is not a longitude"},
      {"negative power", "stations",
       [](ListingFormat f) { return Stations(f, [](StationRec& s) { s.nighttimePower = -5; }); },
       "field nighttimePower: \"-5\" is not a power"},
      {"frequency without a unit", "stations",
       [](ListingFormat f) { return Stations(f, [](StationRec& s) { s.frequencyType = 0; }); },
       "field frequencyType: \"(None)\" is no unit for the frequency"},
      {"report dated on a day February lacks", "reception-reports",
       [](ListingFormat f) {
         ReceptionReportRec good, bad;
         good.receptionId = 1;
         good.date = "2024-02-28@21:30";
         good.station = "1010-CFRB";
         bad = good;
         bad.receptionId = 2;
         // February 2024 has 29 days, so the 28th in the good record exists and the 30th does not.
         bad.date = "2024-02-30@21:30";
         return test::ListedAs<ReceptionReportRec>(f, {good, bad});
       },
       "field date: \"2024-02-30@21:30\" is not a date and time"},
      {"log entry frequency without a unit", "log-entries",
       [](ListingFormat f) {
         LogEntryRec good, bad;
         good.logId = 1;
         good.dateTime = "2024-03-01@21:30";
         good.freq = 1010;
         good.freqType = 2;
         good.callSign = "CFRB";
         bad = good;
         bad.logId = 2;
         // Code 0 is listed as the word "(None)", and the message quotes the text of the file, not
         // the code.
         bad.freqType = 0;
         return test::ListedAs<LogEntryRec>(f, {good, bad});
       },
       "field freqType: \"(None)\" is no unit for the frequency"},
      {"equipment type no list holds", "equipment",
       [](ListingFormat f) {
         EquipmentRec good, bad;
         good.equipId = 1;
         good.name = "R-390A";
         good.equipType = 8;
         bad = good;
         bad.equipId = 2;
         bad.name = "Mystery";
         // This code appears in the listing as a plain number, so the message quotes "42".
         bad.equipType = 42;
         return test::ListedAs<EquipmentRec>(f, {good, bad});
       },
       "field equipType: \"42\" is not an equipment type"},
  };
  // Eight cases in three formats make 24 imports into the same stores, which must still be empty
  // at the end.
  for (const ListingFormat format :
       {ListingFormat::kText, ListingFormat::kCsv, ListingFormat::kXml}) {
    for (const BadValue& c : cases) {
      SCOPED_TRACE(std::string(c.what) + Extension(format));
      const std::string name = std::string(c.kind) + Extension(format);
      const Run run = Import(c.kind, name, c.listing(format));
      EXPECT_EQ(run.status, 1);
      // The dot of the file name is escaped so that it matches only a dot: stations.txt becomes
      // stations\.txt. The line number may not begin with 0, so a position that was not filled in
      // fails the test.
      const std::regex where(std::regex_replace(name, std::regex("\\."), "\\.") + ":[1-9][0-9]*: ");
      EXPECT_TRUE(std::regex_search(run.err, where)) << run.err;
      EXPECT_NE(run.err.find(c.described), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << run.err;
    }
  }
  // Every file began with a good record; a count above 0 would mean that one was stored before the
  // error was found.
  EXPECT_EQ(db().Stations().RecordCount(), 0);
  EXPECT_EQ(db().Reports().RecordCount(), 0);
  EXPECT_EQ(db().LogEntries().RecordCount(), 0);
  EXPECT_EQ(db().Equipment().RecordCount(), 0);
}

TEST_F(ImportChecksTest, TheRefusalNamesTheLineOfTheRecordInACsvListing) {
  const std::string csv = Stations(ListingFormat::kCsv, [](StationRec& s) { s.frequency = -1010; });
  // The records are the lines that are neither comments nor empty; the second one is refused.
  int line = 0, records = 0;
  std::istringstream lines(csv);
  // Counts lines independently of the import. getline removes the "\n" but leaves the "\r" of the
  // listing, so an empty line arrives as "\r". Reaching the second record ends the loop with line
  // at its position.
  for (std::string text; std::getline(lines, text);) {
    ++line;
    if (!text.empty() && text != "\r" && text[0] != '#' && ++records == 2) break;
  }
  const Run run = Import("stations", "stations.csv", csv);
  EXPECT_NE(run.err.find("stations.csv:" + std::to_string(line) + ": field frequency:"),
            std::string::npos)
      << run.err;
}

TEST_F(ImportChecksTest, DecimalCoordinatesInAListingAreStoredInTheProgramsForm) {
  const Run run =
      Import("stations", "stations.csv", Stations(ListingFormat::kCsv, [](StationRec& s) {
               // Decimal degrees become degrees, hemisphere letter, minutes and seconds: 43.65 is
               // 43 degrees north and 0.65 * 60 = 39 minutes, 043N3900.0000. The minus sign of
               // -79.5 turns into W, with 30 minutes.
               s.latitude = "43.65";
               s.longitude = "-79.5";
             }));
  ASSERT_EQ(run.status, 0) << run.err;
  bool found = false;
  // Slots are numbered from 1, and SlotsUsed is the last one to visit.
  for (int32_t n = 1; n <= db().Stations().SlotsUsed(); ++n) {
    const StationRec& s = db().Stations().At(n);
    if (s.callSign != "CJBC") continue;
    found = true;
    EXPECT_EQ(s.latitude, "043N3900.0000");
    EXPECT_EQ(s.longitude, "079W3000.0000");
  }
  // Without this the test would pass if the station were missing and the checks in the loop never
  // ran.
  EXPECT_TRUE(found);
}

TEST_F(ImportChecksTest, LongTextsAreCutToTheirFieldsAndCountedPerField) {
  std::vector<StationRec> stations;
  for (int i = 0; i < 13; ++i) {
    StationRec s = test::FullStation();
    s.stationId = i + 1;
    s.callSign = "C" + std::to_string(i);
    // These texts have 38 or 39 characters and a limit of 30, so the numbers at their ends are cut
    // off and all twelve cities are stored alike. The thirteenth station keeps the city it came
    // with, so the count must be 12 and not 13.
    if (i < 12) s.city = "Saint-Jean-sur-Richelieu-et-environs-" + std::to_string(i);
    // One text of 90 characters against a limit of 80, which also tests the singular "1 value".
    if (i == 0) s.address1 = std::string(90, 'a');
    stations.push_back(s);
  }
  for (const ListingFormat format :
       {ListingFormat::kText, ListingFormat::kCsv, ListingFormat::kXml}) {
    SCOPED_TRACE(Extension(format));
    // The three formats go into the same store, and each import adds its 13 stations to those
    // already there, although the ids repeat.
    const size_t before = static_cast<size_t>(db().Stations().RecordCount());
    const Run run = Import("stations", std::string("stations") + Extension(format),
                           test::ListedAs<StationRec>(format, stations));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("address1: 1 value cut to 80 characters"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("city: 12 values cut to 30 characters"), std::string::npos) << run.out;
    // In field order: address1 comes before city.
    EXPECT_LT(run.out.find("address1:"), run.out.find("city:")) << run.out;
    // The log line may still be pending or already be in the debug log, so both are searched.
    EXPECT_NE((PendingLog() + DebugLog()).find("Import: city: 12 values cut to 30 characters"),
              std::string::npos);
    EXPECT_EQ(static_cast<size_t>(db().Stations().RecordCount()), before + 13);
  }
  for (int32_t n = 1; n <= db().Stations().SlotsUsed(); ++n)
    EXPECT_LE(db().Stations().At(n).city.size(), 30u);
}

TEST_F(ImportChecksTest, TheEncodingOfAListingIsFoundOrTheFileRefused) {
  StationRec s = test::FullStation();
  // Byte F3 is the accented o in Latin-1. The letter after it is not a hexadecimal digit, so the
  // escape ends where it should.
  s.name = "Radio Educaci\xF3n";
  const std::string latin1 = test::ListedAs<StationRec>(ListingFormat::kText, {s});
  const std::string pole = Utf8OfLatin1(latin1);
  // Position of the name in the Latin-1 bytes. Cases are made by inserting text here or by
  // replacing the five letters of "Radio", and the expected error line is counted up to it.
  const size_t nameAt = latin1.find("Radio Educaci");
  // A file is taken as UTF-8 if all its bytes fit that encoding. F3 followed by "n" does not, so
  // the plain listing is Latin-1 and the one with a mark in front is refused. Byte 93 cannot begin
  // a UTF-8 character and is a control code in Latin-1, so neither reading is left. Two letters
  // outside Latin-1 are stored without their accents and counted: C5 81 becomes "L" and C5 BA
  // becomes "z".
  const struct {
    const char* what;
    std::string content;
    std::string name;     // stored; empty: refused
    const char* message;  // in the output (stored) or the error (refused)
  } cases[] = {
      {"Latin-1 as written", latin1, "Radio Educaci\xF3n", ""},
      {"UTF-8", pole, "Radio Educaci\xF3n", "read as UTF-8 text"},
      {"UTF-8 with its mark", std::string(kUtf8Mark) + pole, "Radio Educaci\xF3n",
       "read as UTF-8 text"},
      {"UTF-8 with letters Latin-1 lacks",
       std::string(kUtf8Mark) + Utf8OfLatin1(latin1.substr(0, nameAt)) +
           "\xC5\x81"
           "ad\xC5\xBA" +
           Utf8OfLatin1(latin1.substr(nameAt + 5)),
       "Ladz Educaci\xF3n", "2 characters that Latin-1 cannot hold"},
      {"Windows-1252 quotes", latin1.substr(0, nameAt) + "\x93Q\x94" + latin1.substr(nameAt), "",
       "is neither UTF-8 nor Latin-1 text: byte 0x93"},
      {"a mark before Latin-1 bytes", std::string(kUtf8Mark) + latin1, "",
       "starts with the UTF-8 byte-order mark, but this line is not UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t before = db().Stations().RecordCount();
    const Run run = Import("stations", "stations.txt", c.content);
    if (c.name.empty()) {
      EXPECT_EQ(run.status, 1);
      // One more than the line breaks before the name, since the name holds the first byte that
      // fails. A mark in front adds no line.
      const int line = 1 + static_cast<int>(std::count(
                               latin1.begin(), latin1.begin() + static_cast<long>(nameAt), '\n'));
      EXPECT_NE(run.err.find("stations.txt:" + std::to_string(line) + ": the file "),
                std::string::npos)
          << run.err;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(db().Stations().RecordCount(), before);
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    // An empty message is found in any output, so the check above proves nothing for this case. A
    // Latin-1 file must bring no remark about UTF-8.
    if (*c.message == '\0') {
      EXPECT_EQ(run.out.find("UTF-8"), std::string::npos) << run.out;
    }
    // The record just imported is in the last slot, as the cases share one store.
    EXPECT_EQ(db().Stations().At(db().Stations().SlotsUsed()).name, c.name);
  }
}

TEST_F(ImportChecksTest, ACsvListingSavedAgainAsUtf8WithItsMarkIsStillAListing) {
  StationRec s = test::FullStation();
  // Split because "a" is a hexadecimal digit and would be taken into the escape for the accented
  // e.
  s.city =
      "Montr\xE9"
      "al";
  // The mark stands before the first character of the listing, so it has to be set aside before
  // the first line can be recognised.
  const Run run = Import(
      "stations", "stations.csv",
      std::string(kUtf8Mark) + Utf8OfLatin1(test::ListedAs<StationRec>(ListingFormat::kCsv, {s})));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("read as UTF-8 text"), std::string::npos) << run.out;
  ASSERT_EQ(db().Stations().RecordCount(), 1);
  EXPECT_EQ(db().Stations().At(1).city,
            "Montr\xE9"
            "al");
  EXPECT_EQ(db().Stations().At(1).callSign, "CFRB");
}

TEST(ImportUnitsTest, UnitNamesInAnyLetterCase) {
  // Letter case decides only between milliwatts and megawatts: "MW" is 4, while "mW" and "mw" are
  // 1. Surrounding blanks are ignored and a frequency unit's own number is taken too, but "kc" and
  // "watts" are refused.
  const struct {
    const char* text;
    bool power;
    int code;  // -1: refused
  } cases[] = {
      {"kHz", false, 2}, {"khz", false, 2}, {"KHZ", false, 2}, {" mhz ", false, 3},
      {"3", false, 3},   {"kc", false, -1}, {"mW", true, 1},   {"MW", true, 4},
      {"mw", true, 1},   {"Kw", true, 3},   {"gw", true, 5},   {"watts", true, -1},
  };
  for (const auto& c : cases) {
    uint8_t code = 0;
    const bool read = c.power ? ImportPowerUnit(c.text, code) : ImportFrequencyUnit(c.text, code);
    EXPECT_EQ(read, c.code >= 0) << c.text;
    // A refused text has no code to compare.
    if (read) {
      EXPECT_EQ(code, c.code) << c.text;
    }
  }
}

}  // namespace
}  // namespace dk
