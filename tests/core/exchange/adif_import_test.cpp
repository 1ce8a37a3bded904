// Importing ADIF that other loggers write, as log entries: tags and names in any case, fields in
// any order, type indicators, no header, unknown fields counted, UTF-8 or Latin-1 text, records
// without date, time or frequency skipped and named; a malformed file stores nothing and names
// the byte offset or the record.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "exchange/adif_reader.h"
#include "import_command_fixture.h"

namespace dk {
namespace {

class AdifImportTest : public test::ImportCommandFixture {
 protected:
  // The stored log entries, oldest identifier first.
  std::vector<LogEntryRec> Entries() {
    std::vector<LogEntryRec> out;
    EntityStore<LogEntryRec>& entries = db().LogEntries();
    for (int32_t n = 1; n <= entries.SlotsUsed(); ++n)
      if (entries.At(n).logId > 0) out.push_back(entries.At(n));
    return out;
  }
};

// As a contest logger writes it: its own header, lower-case tags and names, the fields in its
// order, type indicators, fields we do not keep, UTF-8 text, a length that counts the space after
// the data, and one record without a date.
constexpr const char* kOtherLogger =
    "ADIF export from SomeLog 5.2\r\n"
    "<adif_ver:5>3.1.2 <programid:7>SomeLog\r\n"
    "<eoh>\r\n"
    "<qso_date:8:d>20240305 <time_on:6>213015 <Call:4:s>W1AW <band:3>40m <mode:2>CW\r\n"
    "<freq:8:n>7.047500 <rst_sent:3>599 <qth:8>Z\xC3\xBCrich <comment:11>Loud & good <eor>\r\n"
    "<call:5>DL1AB <freq:5>14.07 <time_on:4>0700 <mode:3>FT8 <eor>\r\n"
    "<TIME_ON:4>1200 <FREQ:5>0.198 <QSO_DATE:8>20240307 <CALL:6>BBC R4 <SWL:1>N <EoR:0>\r\n";

TEST_F(AdifImportTest, AnotherLoggersFileImportsWithTheBrokenRecordSkipped) {
  const Run run = Import({"log-entries", "other.adi"}, "other.adi", kOtherLogger);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Staged 2 records from other.adi; 0 broken links\n"
            "other.adi: record 2: no QSO_DATE; skipped\n"
            "other.adi: 3 unknown fields ignored (MODE, RST_SENT)\n"
            "Imported 2 records into log-entries\n");
  const std::vector<LogEntryRec> entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  const LogEntryRec& w1aw = entries[0];
  EXPECT_EQ(w1aw.callSign, "W1AW");
  EXPECT_EQ(w1aw.dateTime, "2024-03-05@21:30");  // the stamp keeps no seconds
  EXPECT_EQ(w1aw.freq, 7047.5);
  EXPECT_EQ(w1aw.freqType, 2);  // kHz below 10 MHz, as a typed frequency
  EXPECT_EQ(w1aw.city, "Z\xFCrich");
  EXPECT_EQ(w1aw.observations, "Loud & good");
  EXPECT_FALSE(w1aw.posted);
  EXPECT_EQ(w1aw.flag, "");
  // No location or set in the file: none, as a log listing without them imports.
  EXPECT_EQ(w1aw.locId, 0);
  EXPECT_EQ(w1aw.location, "(None)");
  EXPECT_EQ(w1aw.equipSetId, 0);
  EXPECT_EQ(entries[1].callSign, "BBC R4");
  EXPECT_EQ(entries[1].freq, 198);
  EXPECT_EQ(entries[1].freqType, 2);
}

TEST_F(AdifImportTest, FileWithoutHeaderLatin1TextAndOurOwnFields) {
  const Run run = Import({"log-entries", "bare.adi"}, "bare.adi",
                         "<CALL:7>WXYZ-FM<FREQ:4>99.5<QSO_DATE:8>20240306<TIME_ON:4>0200"
                         "<QTH:4>K\xF6ln<APP_DIALKEEPER_POSTED:1>Y<APP_DIALKEEPER_FLAG:1>*"
                         "<GRIDSQUARE:6>FN03hp<MY_CITY:8>Montreal<EOR>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("unknown"), std::string::npos) << run.out;
  const std::vector<LogEntryRec> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].freq, 99.5);
  EXPECT_EQ(entries[0].freqType, 3);      // MHz from 10 MHz on
  EXPECT_EQ(entries[0].city, "K\xF6ln");  // not UTF-8: Latin-1 as it stands
  EXPECT_TRUE(entries[0].posted);
  EXPECT_EQ(entries[0].flag, "*");
}

// "<NAME:LENGTH>DATA" with the length counted here, so that the cases stay readable.
std::string Field(const std::string& name, const std::string& data) {
  return "<" + name + ":" + std::to_string(data.size()) + ">" + data;
}

TEST_F(AdifImportTest, NotesAndQslMessageFollowTheCommentInTheObservations) {
  const std::string forty = std::string(36, 'c') + " end";
  const struct {
    std::string fields;
    std::string observations;
  } cases[] = {
      {Field("COMMENT", "Loud") + Field("NOTES", "Fading at 2200") + Field("QSLMSG", "TNX QSL"),
       "Loud; Fading at 2200; TNX QSL"},
      {Field("NOTES", "Heard again"), "Heard again"},
      // The order of the file does not matter: COMMENT leads, QSLMSG ends.
      {Field("QSLMSG", "PSE QSL") + Field("COMMENT", "OK"), "OK; PSE QSL"},
      {Field("QSLMSG", "Only the card"), "Only the card"},
      // Cut to the observations' 40 characters: counted in the note below.
      {Field("COMMENT", "Strong signal all evening") + Field("NOTES", "then QSB, QRM later"),
       "Strong signal all evening; then QSB, QRM"},
      {Field("COMMENT", forty) + Field("QSLMSG", "lost"), forty},
      // A COMMENT cut on its own is no remark of another field lost.
      {Field("COMMENT", forty + "!"), forty},
  };
  std::string content = "<EOH>\n";
  for (size_t i = 0; i < std::size(cases); ++i)
    content += Field("CALL", "C" + std::to_string(i)) + Field("FREQ", "6.1") +
               Field("QSO_DATE", "20240301") + Field("TIME_ON", "0100") + cases[i].fields +
               "<EOR>\n";
  const Run run = Import({"log-entries", "notes.adi"}, "notes.adi", content);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("notes.adi: NOTES or QSLMSG of 2 records cut: the observations hold 40 "
                         "characters, COMMENT first (records 5, 6)\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("unknown"), std::string::npos) << run.out;
  const std::vector<LogEntryRec> entries = Entries();
  ASSERT_EQ(entries.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(entries[i].observations, cases[i].observations) << cases[i].fields;
}

TEST_F(AdifImportTest, TheStationNameOfOurOwnExportIsNoUnknownField) {
  const std::string hearing =
      Field("FREQ", "1.431") + Field("QSO_DATE", "20240301") + Field("TIME_ON", "0100");
  const struct {
    std::string fields;
    const char* unknown;  // the note on unknown fields, or "" for none
  } cases[] = {
      {Field("NAME", "Radio Sawa") + Field("APP_DIALKEEPER_STATION", "Radio Sawa"), ""},
      {Field("APP_DIALKEEPER_STATION", "Radio Sawa"), ""},
      // Another logger's NAME is its operator's, which a log entry does not keep.
      {Field("NAME", "Bob"), "1 unknown field ignored (NAME)"},
  };
  for (const auto& c : cases) {
    const Run run = Import({"log-entries", "own.adi"}, "own.adi", hearing + c.fields + "<EOR>");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string note = *c.unknown == '\0' ? "unknown" : c.unknown;
    EXPECT_EQ(run.out.find(note) != std::string::npos, *c.unknown != '\0') << run.out;
  }
  for (const LogEntryRec& e : Entries()) EXPECT_EQ(e.callSign, "");
}

TEST_F(AdifImportTest, UnreadableValuesSkipTheirRecordsAndNameThem) {
  const std::string good = "<CALL:3>ONE<FREQ:3>6.1<QSO_DATE:8>20240301<TIME_ON:4>0100<EOR>\n";
  const struct {
    const char* record;
    const char* note;
  } cases[] = {
      {"<CALL:3>TWO<FREQ:3>6.1<TIME_ON:4>0100<EOR>", "record 2: no QSO_DATE; skipped"},
      {"<CALL:3>TWO<FREQ:3>6.1<QSO_DATE:8>20240301<EOR>", "record 2: no TIME_ON; skipped"},
      {"<CALL:3>TWO<QSO_DATE:8>20240301<TIME_ON:4>0100<EOR>", "record 2: no FREQ; skipped"},
      {"<FREQ:3>6.1<QSO_DATE:8>20241301<TIME_ON:4>0100<EOR>",
       "record 2: QSO_DATE \"20241301\" is not a date (YYYYMMDD, 1900 to 2099); skipped"},
      {"<FREQ:3>6.1<QSO_DATE:8>18991231<TIME_ON:4>0100<EOR>",
       "record 2: QSO_DATE \"18991231\" is not a date (YYYYMMDD, 1900 to 2099); skipped"},
      {"<FREQ:3>6.1<QSO_DATE:8>20240301<TIME_ON:4>2460<EOR>",
       "record 2: TIME_ON \"2460\" is not a time (HHMM or HHMMSS); skipped"},
      {"<FREQ:3>6,1<QSO_DATE:8>20240301<TIME_ON:4>0100<EOR>",
       "record 2: FREQ \"6,1\" is not a frequency in megahertz; skipped"},
      {"<FREQ:1>0<QSO_DATE:8>20240301<TIME_ON:4>0100<EOR>",
       "record 2: FREQ \"0\" is not a frequency in megahertz; skipped"},
  };
  for (const auto& c : cases) {
    const Run run = Import({"log-entries", "some.adi"}, "some.adi", good + c.record);
    EXPECT_EQ(run.status, 0) << c.record << run.err;
    EXPECT_NE(run.out.find("some.adi: " + std::string(c.note) + "\n"), std::string::npos)
        << c.record << "\n"
        << run.out;
    EXPECT_NE(run.out.find("Imported 1 record into"), std::string::npos) << run.out;
  }
  // With every record skipped there is nothing to import, and the first reason says why.
  const Run none = Import({"log-entries", "none.adi"}, "none.adi",
                          std::string(cases[0].record) + cases[2].record);
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no record of the file can be imported: record 1: no QSO_DATE; "
                          "skipped (and 1 more skipped)"),
            std::string::npos)
      << none.err;
}

TEST_F(AdifImportTest, MalformedFileStoresNothingAndNamesWhere) {
  AddLogEntry("2024-01-01@00:00");
  const std::string rec = "<CALL:4>W1AW<FREQ:3>7.2<QSO_DATE:8>20240305<TIME_ON:4>2130<EOR>\n";
  const struct {
    std::string content;
    const char* message;
  } cases[] = {
      {rec + "<CALL:4>W1AW<FREQ:30>7.2<EOR>",
       "the field FREQ at byte offset 76 (length 30) runs past the end of the file"},
      {rec + "<CALL:four>W1AW<EOR>",
       "the length of the field CALL at byte offset 64 is not a number: \"four\""},
      {rec + "<CALL:4>W1AW<EOR", "the tag at byte offset 76 is never closed by \">\""},
      {rec + "<CALL>W1AW<EOR>", "the field CALL at byte offset 64 has no length (<CALL:LENGTH>)"},
      {rec + "<:4>W1AW<EOR>", "the tag at byte offset 64 has no field name"},
      {rec + rec + "<CALL:4>W1AW",
       "record 3 (its first field at byte offset 128) is not closed by <EOR>"},
      {"Exported by SomeLog\n" + rec,
       "the header is not ended by <EOH> (a file without a header starts with \"<\")"},
  };
  for (const auto& c : cases) {
    const Run run = Import({"log-entries", "bad.adi"}, "bad.adi", c.content);
    EXPECT_EQ(run.status, 1) << c.content;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.content << "\n" << run.err;
    EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << run.err;
    EXPECT_EQ(db().LogEntries().RecordCount(), 1) << c.content;
  }
}

TEST_F(AdifImportTest, AdifIsForLogEntriesOnly) {
  const std::string rec = "<CALL:4>W1AW<FREQ:3>7.2<QSO_DATE:8>20240305<TIME_ON:4>2130<EOR>";
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"stations", "x.adi"}, "an ADIF file (.adi) imports as log-entries only"},
      {{"reception-reports", "x.adi"}, "an ADIF file (.adi) imports as log-entries only"},
      {{"log-entries", "x.adi", "--unique"}, "an ADIF file has none"},
  };
  for (const auto& c : cases) {
    const Run run = Import(c.args, "x.adi", rec);
    EXPECT_EQ(run.status, 2) << c.args[0];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(db().LogEntries().RecordCount(), 0);
}

TEST(AdifRecordsTest, TextBetweenFieldsIsIgnoredAndLengthsCountBytes) {
  std::vector<AdifRecord> records;
  // "Zürich" in UTF-8 is seven bytes; "<" inside data belongs to the data.
  const ImportReadResult read = ReadAdifRecords(
      "<EOH> junk <qth:7>Z\xC3\xBCrich and more <comment:5>a<b>c<EOR> trailing text", records);
  ASSERT_TRUE(read.ok) << read.Describe();
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].size(), 2u);
  EXPECT_EQ(records[0][0].name, "QTH");
  EXPECT_EQ(records[0][0].data, "Z\xC3\xBCrich");
  EXPECT_EQ(records[0][1].name, "COMMENT");
  EXPECT_EQ(records[0][1].data, "a<b>c");
}

}  // namespace
}  // namespace dk
