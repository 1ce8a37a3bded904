/*
 * Checks that the 24 lines of Operator.txt and an OperatorRec turn into each other without loss,
 * and what happens to lines that are bad, missing, surplus or too long. kFileLines and
 * ExpectedRecord() describe the same operator, once as text and once as fields; many tests change
 * one line and the matching field and compare whole records, so damage to a neighbouring field
 * shows too. Some tests go through the disk with Load and Save, others call the parsing and
 * rendering directly. Warnings are read back from the log.
 */
#include "settings/operator_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/clock.h"
#include "temp_dir.h"

namespace dk {
namespace {

using ::testing::HasSubstr;

// A 30-character first name: the longest that fits.
constexpr char kLongFirstName[] = "Maximiliana-Theodora Wellesley";

// The 24 lines of a filled-in Operator.txt, as a user of the program would find it on disk.
const std::vector<std::string> kFileLines = {kLongFirstName,       // 1 firstName
                                             "O'Brien",            // 2 lastName
                                             "kept by nobody",     // 3 spareText
                                             "12 Harbour Road",    // 4 address1
                                             "",                   // 5 address2
                                             "St. John's",         // 6 city
                                             "NL",                 // 7 provState
                                             "A1C 5K2",            // 8 postalZip
                                             "Canada",             // 9 country
                                             "3",                  // 10 defaultLocId
                                             "65535",              // 11 defaultEquipSetId
                                             "True",               // 12 autoPostRR
                                             "True",               // 13 spareFlag
                                             "120",                // 14 stationCount
                                             "45",                 // 15 receptionReportCount
                                             "2",                  // 16 locationCount
                                             "4",                  // 17 equipSetCount
                                             "9",                  // 18 equipmentCount
                                             "0",                  // 19 networkCount
                                             "1234",               // 20 logEntryCount
                                             "1999-01-02@03:04",   // 21 firstLogDate
                                             "2024-12-31@23:59",   // 22 latestLogDate
                                             "0000-00-00@00:00",   // 23 firstRRDate
                                             "2001-05-06@07:08"};  // 24 latestRRDate

// The line end also follows the last line, as in a saved file, so 24 lines give 24 line ends.
std::string Joined(const std::vector<std::string>& lines, const std::string& lineEnd) {
  std::string out;
  for (const auto& line : lines) out += line + lineEnd;
  return out;
}

OperatorRec ExpectedRecord() {
  OperatorRec rec;
  rec.firstName = kLongFirstName;
  rec.lastName = "O'Brien";
  rec.spareText = "kept by nobody";
  rec.address1 = "12 Harbour Road";
  rec.address2 = "";
  rec.city = "St. John's";
  rec.provState = "NL";
  rec.postalZip = "A1C 5K2";
  rec.country = "Canada";
  rec.defaultLocId = 3;
  rec.defaultEquipSetId = 65535;
  rec.autoPostRR = true;
  rec.spareFlag = true;
  rec.logEntryCount = 1234;
  rec.stationCount = 120;
  rec.receptionReportCount = 45;
  rec.locationCount = 2;
  rec.equipSetCount = 4;
  rec.equipmentCount = 9;
  rec.networkCount = 0;
  rec.firstLogDate = "1999-01-02@03:04";
  rec.latestLogDate = "2024-12-31@23:59";
  rec.firstRRDate = "0000-00-00@00:00";
  rec.latestRRDate = "2001-05-06@07:08";
  return rec;
}

class OperatorSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir / "Operator.txt"; }
  // What the program warned about so far.
  const std::string& Warnings() const { return log.PendingText(1); }

  test::TempDir dir;
  FixedClock clock{LocalDateTime{2024, 3, 5, 14, 7, 9, 42}};
  // Takes clock when it is constructed, so clock has to be declared first.
  ActivityLog log{clock};
};

TEST_F(OperatorSettingsTest, HandWrittenFileLoadsAndSavesBackByteForByte) {
  // Guards the test data: the name must fill the field exactly for this test to cover the limit,
  // and the test of cut texts relies on one more letter being too many.
  ASSERT_EQ(std::string(kLongFirstName).size(), OperatorRec::kFirstNameCapacity);
  const std::string bytes = Joined(kFileLines, "\r\n");
  test::WriteBytes(File(), bytes);

  OperatorRec rec;
  ASSERT_EQ(LoadOperatorSettings(dir.Path(), rec, log), kOperatorOk);
  EXPECT_EQ(rec, ExpectedRecord());
  EXPECT_EQ(Warnings(), "");

  // Saving into a second folder makes sure the bytes compared come from the save and not from the
  // file written above.
  test::TempDir other;
  ASSERT_EQ(SaveOperatorSettings(other.Path(), rec, log), kOperatorOk);
  EXPECT_EQ(test::ReadBytes(other / "Operator.txt"), bytes);
}

TEST_F(OperatorSettingsTest, FileWithLineFeedsOnlyLoadsTheSame) {
  test::WriteBytes(File(), Joined(kFileLines, "\n"));
  OperatorRec rec;
  ASSERT_EQ(LoadOperatorSettings(dir.Path(), rec, log), kOperatorOk);
  EXPECT_EQ(rec, ExpectedRecord());
}

TEST_F(OperatorSettingsTest, SwitchIsOnOnlyForExactTrue) {
  const struct {
    const char* line12;
    bool on;
  } cases[] = {{"True", true},   {"true", false},  {"TRUE", false},
               {"False", false}, {"True ", false}, {"", false}};
  for (const auto& c : cases) {
    std::vector<std::string> lines = kFileLines;
    lines[11] = c.line12;
    OperatorRec rec;
    // Any other text quietly means off: it is neither counted as a bad line nor warned about.
    // Switch lines are not trimmed either, so "True " is off.
    EXPECT_EQ(ParseOperatorSettings(lines, rec, log), 0) << c.line12;
    EXPECT_EQ(rec.autoPostRR, c.on) << '"' << c.line12 << '"';
    EXPECT_TRUE(rec.spareFlag);
  }
  EXPECT_EQ(Warnings(), "");
}

TEST_F(OperatorSettingsTest, CountLinesAcceptOnlyNumbersFrom0To65535) {
  // Spaces and tabs round the digits and leading zeros are accepted; signs, inner spaces and
  // trailing letters are not. The range has to be checked before narrowing to 16 bits, where 70000
  // would turn into 4464 and -1 into 65535. The 20-digit number is too large even for 64 bits.
  const struct {
    const char* line14;
    bool good;
    uint16_t value;
  } cases[] = {{"abc", false, 0},
               {"70000", false, 0},
               {"65536", false, 0},
               {"-1", false, 0},
               {"", false, 0},
               {"12abc", false, 0},
               {"1 2", false, 0},
               {"+5", false, 0},
               {"99999999999999999999", false, 0},
               {" 12 ", true, 12},
               {"\t 65535", true, 65535},
               {"007", true, 7}};
  for (const auto& c : cases) {
    // A log for each case, so that a warning from an earlier one can neither satisfy nor spoil the
    // checks below.
    ActivityLog caseLog{clock};
    std::vector<std::string> lines = kFileLines;
    lines[13] = c.line14;
    OperatorRec rec;
    // A value that is in no case, so a bad line is seen to set the field to 0 and not just to
    // leave it alone.
    rec.stationCount = 999;
    // The result is 1 for the single bad line and 0 when all lines are good.
    EXPECT_EQ(ParseOperatorSettings(lines, rec, caseLog), c.good ? 0 : 1) << c.line14;
    OperatorRec expected = ExpectedRecord();
    expected.stationCount = c.value;
    // One bad line must not stop the lines after it from loading.
    EXPECT_EQ(rec, expected) << '"' << c.line14 << '"';
    if (c.good) {
      EXPECT_EQ(caseLog.PendingText(1), "") << c.line14;
    } else {
      EXPECT_THAT(caseLog.PendingText(1),
                  HasSubstr(":WARNING: Operator.txt line 14: \"" + std::string(c.line14) + "\""));
    }
  }
}

TEST_F(OperatorSettingsTest, ShortFileClearsTheMissingFieldsAndKeepsTheRest) {
  const std::vector<std::string> first14(kFileLines.begin(), kFileLines.begin() + 14);
  test::WriteBytes(File(), Joined(first14, "\r\n"));
  OperatorRec rec = ExpectedRecord();
  // The expected record already has 0 here, so without another value the clearing of this field
  // would go unnoticed.
  rec.networkCount = 77;

  ASSERT_EQ(LoadOperatorSettings(dir.Path(), rec, log), kOperatorOk);
  OperatorRec expected = ExpectedRecord();
  expected.receptionReportCount = expected.locationCount = expected.equipSetCount = 0;
  expected.equipmentCount = expected.networkCount = expected.logEntryCount = 0;
  expected.firstLogDate = expected.latestLogDate = "";
  expected.firstRRDate = expected.latestRRDate = "";
  EXPECT_EQ(rec, expected);
  EXPECT_THAT(Warnings(), HasSubstr(":WARNING: Operator.txt line 15: missing"));
}

TEST_F(OperatorSettingsTest, EmptyFileLoadsAsClearedRecord) {
  test::WriteBytes(File(), "");
  OperatorRec rec = ExpectedRecord();
  // An empty file counts as loaded and clears the record, whereas a missing file leaves the record
  // as it was.
  ASSERT_EQ(LoadOperatorSettings(dir.Path(), rec, log), kOperatorOk);
  EXPECT_EQ(rec, OperatorRec{});
  EXPECT_THAT(Warnings(), HasSubstr("Operator.txt line 1: missing"));
}

TEST_F(OperatorSettingsTest, LinesBeyondTheTwentyFourthAreWarnedAboutUnlessEmpty) {
  std::vector<std::string> lines = kFileLines;
  lines.push_back("");
  OperatorRec rec;
  ParseOperatorSettings(lines, rec, log);
  EXPECT_EQ(Warnings(), "");

  lines.push_back("stray");
  ParseOperatorSettings(lines, rec, log);
  EXPECT_EQ(rec, ExpectedRecord());
  EXPECT_THAT(Warnings(), HasSubstr(":WARNING: Operator.txt line 26: \"stray\""));
}

TEST_F(OperatorSettingsTest, LongTextsAreCutToCapacityOnLoadAndOnSave) {
  std::vector<std::string> lines = kFileLines;
  // 31 characters, one more than fits.
  lines[0] = std::string(kLongFirstName) + "X";
  lines[6] = "Newfoundland and Labrador";
  OperatorRec rec;
  ParseOperatorSettings(lines, rec, log);
  EXPECT_EQ(rec.firstName, kLongFirstName);
  // provState holds 10 characters.
  EXPECT_EQ(rec.provState, "Newfoundla");

  // Assigning to the fields directly does not limit their length, so rendering has to cut them
  // itself: country to 20 characters and the date to 16, which drops the seconds.
  OperatorRec unsaved;
  unsaved.country = "The United Kingdom of Great Britain";
  unsaved.latestRRDate = "2024-01-02@03:04:05";
  EXPECT_THAT(RenderOperatorSettings(unsaved),
              HasSubstr("\r\nThe United Kingdom o\r\n"));  // line 9, 20 characters
  EXPECT_THAT(RenderOperatorSettings(unsaved), HasSubstr("\r\n2024-01-02@03:04\r\n"));

  // Cuts the texts in the record itself, where rendering cut them in its output.
  CutOperatorTexts(unsaved);
  EXPECT_EQ(unsaved.country, "The United Kingdom o");
}

TEST_F(OperatorSettingsTest, LineBreakInsideATextCannotShiftTheLinesThatFollow) {
  OperatorRec rec = ExpectedRecord();
  rec.city = "St.\r\nJohn's";
  ASSERT_EQ(SaveOperatorSettings(dir.Path(), rec, log), kOperatorOk);
  OperatorRec loaded;
  ASSERT_EQ(LoadOperatorSettings(dir.Path(), loaded, log), kOperatorOk);
  rec.city = "St.  John's";
  EXPECT_EQ(loaded, rec);
}

TEST_F(OperatorSettingsTest, MissingFileLeavesTheRecordUntouched) {
  OperatorRec rec = ExpectedRecord();
  EXPECT_EQ(LoadOperatorSettings(dir.Path(), rec, log), kOperatorFileMissing);
  // The caller's values survive a missing file without a warning; the result code alone tells of
  // it.
  EXPECT_EQ(rec, ExpectedRecord());
  EXPECT_EQ(Warnings(), "");
}

TEST_F(OperatorSettingsTest, UnreadableFileClearsTheRecordAndWarns) {
  std::filesystem::create_directories(File());  // a folder where the file should be
  OperatorRec rec = ExpectedRecord();
  EXPECT_EQ(LoadOperatorSettings(dir.Path(), rec, log), kOperatorFileUnreadable);
  // Unlike a missing file, one that exists but cannot be read leaves a cleared record.
  EXPECT_EQ(rec, OperatorRec{});
  EXPECT_THAT(Warnings(), HasSubstr(":WARNING: Cannot read "));
  EXPECT_THAT(Warnings(), HasSubstr("Operator.txt"));
}

TEST_F(OperatorSettingsTest, UnwritableTargetWarnsAndKeepsTheOldFile) {
  const struct {
    const char* name;
    // Prepares the case's folder and returns the path to save to. It changes the disk, so it is
    // called once per case, before the save.
    std::function<std::filesystem::path(const test::TempDir&)> dataDir;
    std::string oldBytes;
  } cases[] = {
      {"data folder missing", [](const test::TempDir& d) { return d / "NoSuchFolder"; }, ""},
      {"data folder is a file",
       [](const test::TempDir& d) {
         test::WriteBytes(d / "Data", "not a folder");
         return d / "Data";
       },
       ""},
      {"temporary file blocked",
       [](const test::TempDir& d) {
         test::WriteBytes(d / "Operator.txt", "old\r\n");
         // The entry "x" inside keeps this folder from being empty, so a plain remove or a rename
         // over it fails and the temporary file cannot take its place.
         std::filesystem::create_directories(d / "Operator.txt.tmp" / "x");
         return d.Path();
       },
       "old\r\n"},
  };
  for (const auto& c : cases) {
    test::TempDir caseDir;
    ActivityLog caseLog{clock};
    const std::filesystem::path dataDir = c.dataDir(caseDir);
    const OperatorRec rec = ExpectedRecord();
    // Just some failure is asked for, as the cases fail at different points.
    EXPECT_NE(SaveOperatorSettings(dataDir, rec, caseLog), kOperatorOk) << c.name;
    EXPECT_THAT(caseLog.PendingText(1), HasSubstr(":WARNING: Cannot write ")) << c.name;
    EXPECT_THAT(caseLog.PendingText(1), HasSubstr("Operator.txt")) << c.name;
    // In the first two cases there is no file to read, and the expected text is empty; in the last
    // the old line must still be there.
    EXPECT_EQ(test::ReadBytes(dataDir / "Operator.txt"), c.oldBytes) << c.name;
  }
}

TEST_F(OperatorSettingsTest, ClearedRecordIsEmptyTextsZerosAndSwitchesOff) {
  OperatorRec rec = ExpectedRecord();
  ClearOperatorRec(rec);
  EXPECT_EQ(rec, OperatorRec{});
  // Nine empty texts, two ids of 0, two switches, seven counts of 0 and four empty dates make the
  // 24 lines. A cleared date is an empty line, not "0000-00-00@00:00".
  EXPECT_EQ(RenderOperatorSettings(rec),
            "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n0\r\n0\r\nFalse\r\nFalse\r\n"
            "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n\r\n\r\n\r\n\r\n");
}

}  // namespace
}  // namespace dk
