// What spreadsheets write into a sheet when they save it again: dates and stamps in their own
// forms (seconds rounded to the minute), numbers with spaces or "-" for none, rows of empty
// cells, texts with spaces inside quotes, and report labels read as numbers. Reports find their
// station by stationId first; one that finds none refuses the file by its line.

#include <gtest/gtest.h>

#include <sstream>

#include "exchange/data_center_screen.h"
#include "exchange/export_command.h"
#include "exchange/import_command.h"
#include "exchange/import_session.h"
#include "exchange/import_sheet_values.h"
#include "exchange/listing_driver.h"
#include "fake_host.h"
#include "import_command_fixture.h"

namespace dk {
namespace {

TEST(SheetStampOfTest, TheFormsSpreadsheetsWrite) {
  const struct {
    const char* text;
    SheetForm form;
    const char* stored;  // empty: refused
  } cases[] = {
      // The date alone: ISO, with slashes (Gnumeric in the C locale), with dots (day first).
      {"2024-03-05", SheetForm::kStamp, "2024-03-05@00:00"},
      {"2024-03-05", SheetForm::kDate, "2024-03-05"},
      {"2024/03/05", SheetForm::kDate, "2024-03-05"},
      {"05.03.2024", SheetForm::kDate, "2024-03-05"},
      {"5.3.2024", SheetForm::kStamp, "2024-03-05@00:00"},
      {"2024/3/5", SheetForm::kDate, "2024-03-05"},
      {"  2024-03-05  ", SheetForm::kDate, "2024-03-05"},
      // With a time: a space, "T" or "@" between, with or without seconds.
      {"2024-03-05 21:30", SheetForm::kStamp, "2024-03-05@21:30"},
      {"2024-03-05T21:30", SheetForm::kStamp, "2024-03-05@21:30"},
      {"2024-03-05@21:30", SheetForm::kStamp, "2024-03-05@21:30"},
      {"2024/03/05 21:30:00", SheetForm::kStamp, "2024-03-05@21:30"},  // Gnumeric's CSV
      {"2024-12-30 13:59:00", SheetForm::kStamp, "2024-12-30@13:59"},  // LibreOffice's CSV
      {"05.03.2024 21:30", SheetForm::kStamp, "2024-03-05@21:30"},
      {"2024-03-05T21:30:00", SheetForm::kStamp, "2024-03-05@21:30"},
      {"2024-03-05 9:05", SheetForm::kStamp, "2024-03-05@09:05"},
      // Seconds round to the nearest minute.
      {"2024-03-05 15:24:59", SheetForm::kStamp, "2024-03-05@15:25"},
      {"2024-03-05 15:24:30", SheetForm::kStamp, "2024-03-05@15:25"},
      {"2024-03-05 15:24:29", SheetForm::kStamp, "2024-03-05@15:24"},
      {"2024-03-05 15:24:29.9", SheetForm::kStamp, "2024-03-05@15:24"},
      {"2024-03-05T09:59:30.500", SheetForm::kStamp, "2024-03-05@10:00"},
      // ... and carry into the next day, month and year.
      {"2024-01-10 23:59:30", SheetForm::kStamp, "2024-01-11@00:00"},
      {"31.03.2024 23:59:30", SheetForm::kStamp, "2024-04-01@00:00"},
      {"2024-04-30 23:59:59", SheetForm::kStamp, "2024-05-01@00:00"},
      {"2024-02-28 23:59:30", SheetForm::kStamp, "2024-02-29@00:00"},
      {"2024-02-29 23:59:45", SheetForm::kStamp, "2024-03-01@00:00"},
      {"2023-02-28 23:59:30", SheetForm::kStamp, "2023-03-01@00:00"},
      {"2024-12-31T23:59:59", SheetForm::kStamp, "2025-01-01@00:00"},
      {"2024-03-31 23:59:29", SheetForm::kStamp, "2024-03-31@23:59"},
      // A date column: midnight is only how the spreadsheet shows a date cell.
      {"2024/03/05 00:00:00", SheetForm::kDate, "2024-03-05"},
      {"2024-03-31 23:59:30", SheetForm::kDate, "2024-04-01"},
      // Refused: no such day, no such time, other orders or separators, trailing text.
      {"2024-02-30", SheetForm::kStamp, ""},
      {"2023-02-29", SheetForm::kDate, ""},
      {"2024-04-31 10:00", SheetForm::kStamp, ""},
      {"2024-13-01", SheetForm::kStamp, ""},
      {"32.01.2024", SheetForm::kDate, ""},
      {"2024-03-05 24:00", SheetForm::kStamp, ""},
      {"2024-03-05 12:60", SheetForm::kStamp, ""},
      {"2024-03-05 12:00:60", SheetForm::kStamp, ""},
      {"2024-03-05 12", SheetForm::kStamp, ""},
      {"2024-03-05 1:2", SheetForm::kStamp, ""},
      {"2024-03-05T", SheetForm::kStamp, ""},
      {"2024-03-05x", SheetForm::kDate, ""},
      {"03/05/2024", SheetForm::kDate, ""},
      {"24-03-05", SheetForm::kDate, ""},
      {"2024.03.05", SheetForm::kDate, ""},
      {"2024/03-05", SheetForm::kDate, ""},
      {"20240305", SheetForm::kDate, ""},
      {"2024-003-05", SheetForm::kDate, ""},
      {"9999-12-31 23:59:30", SheetForm::kStamp, ""},
  };
  for (const auto& c : cases) {
    std::string stored = "untouched";
    const bool read = SheetStampOf(c.text, c.form, stored);
    EXPECT_EQ(read, *c.stored != '\0') << c.text;
    if (read) {
      EXPECT_EQ(stored, c.stored) << c.text;
    }
  }
}

class ImportSheetFormsTest : public test::ImportCommandFixture {
 protected:
  Run Import(const std::string& kind, const std::string& name, const std::string& content,
             bool unique = false) {
    std::vector<std::string> args = {kind, name};
    if (unique) args.push_back("--unique");
    return ImportCommandFixture::Import(args, name, content);
  }
  const LogEntryRec* EntryCalled(const std::string& call) {
    auto& entries = db().LogEntries();
    for (int32_t n = 1; n <= entries.SlotsUsed(); ++n)
      if (entries.At(n).logId > 0 && entries.At(n).callSign == call) return &entries.At(n);
    return nullptr;
  }
  std::vector<ReceptionReportRec> Reports() {
    std::vector<ReceptionReportRec> out;
    auto& reports = db().Reports();
    for (int32_t n = 1; n <= reports.SlotsUsed(); ++n)
      if (reports.At(n).receptionId > 0) out.push_back(reports.At(n));
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.receptionId < b.receptionId; });
    return out;
  }
};

TEST_F(ImportSheetFormsTest, StampsOfSpreadsheetsArriveRounded) {
  const Run run = Import("log-entries", "log.csv",
                         "logId,dateTime,freq,FreqType,callSign\n"
                         "1,2024/03/05 21:30:00,1010,kHz,A\n"
                         "2,\"31.12.2024 23:59:30\",1010,kHz,B\n"
                         "3,2024-12-30T13:59:00,1010,kHz,C\n"
                         "4,2024-03-05 15:24:59,1010,kHz,D\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(EntryCalled("A")->dateTime, "2024-03-05@21:30");
  EXPECT_EQ(EntryCalled("B")->dateTime, "2025-01-01@00:00");
  EXPECT_EQ(EntryCalled("C")->dateTime, "2024-12-30@13:59");
  EXPECT_EQ(EntryCalled("D")->dateTime, "2024-03-05@15:25");

  const Run wrong = Import("log-entries", "wrong.csv",
                           "logId,dateTime,freq\n"
                           "1,03/05/2024 21:30,1010\n");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("wrong.csv:2: column dateTime: \"03/05/2024 21:30\" is not a date "
                           "(YYYY-MM-DD, YYYY/MM/DD or DD.MM.YYYY"),
            std::string::npos)
      << wrong.err;
}

TEST_F(ImportSheetFormsTest, EmptyRowsAreSkippedAndCounted) {
  const Run run = Import("log-entries", "log.csv",
                         ",,\r\n"
                         "dateTime,freq,callSign,FreqType\r\n"
                         "2024-03-05 21:30,1010,A,kHz\r\n"
                         "\r\n"
                         ",,\r\n"
                         " , ,\r\n"
                         "2024-03-06 21:30,1010,B,kHz\r\n"
                         ",,\r\n"
                         "\r\n"
                         "\r\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Imported 2 records into log-entries"), std::string::npos) << run.out;
  // The blank lines that end the file are no rows.
  EXPECT_NE(run.out.find("log.csv: 5 empty rows skipped (lines 1, 4, 5, 6, 8)"), std::string::npos)
      << run.out;
  EXPECT_EQ(db().LogEntries().RecordCount(), 2);
}

TEST_F(ImportSheetFormsTest, DashOrSpacesInNumberColumns) {
  const Run run = Import("stations", "stations.csv",
                         "stationId,frequency,frequencyType,callSign,daytimePower,"
                         "daytimePowerType,netId,nighttimePower\r\n"
                         " 7 , 1010 ,kHz,CFRB,\" 50 \",kW,-,-\r\n"
                         "-,99.5,MHz,CHOM,-,,  -  ,\r\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const StationRec* cfrb = StationCalled("CFRB");
  const StationRec* chom = StationCalled("CHOM");
  ASSERT_TRUE(cfrb && chom);
  EXPECT_EQ(cfrb->frequencyHz, 1010000);
  EXPECT_EQ(cfrb->daytimePowerMw, 50000000);
  EXPECT_EQ(cfrb->netId, 0);
  EXPECT_EQ(cfrb->nighttimePower, 0);
  EXPECT_EQ(chom->frequencyHz, 99500000);
  EXPECT_EQ(chom->daytimePower, 0);

  // A station cannot be without its frequency.
  const Run none = Import("stations", "none.csv", "frequency,callSign\r\n-,X\r\n");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("none.csv:2: column frequency: \"\" is no frequency"), std::string::npos)
      << none.err;
  // Elsewhere "-" is no number.
  const Run text = Import("stations", "text.csv", "frequency,callSign,daytimePower\r\n1,X,5-\r\n");
  EXPECT_EQ(text.status, 1);
  EXPECT_NE(text.err.find("\"5-\" is not a number"), std::string::npos) << text.err;
}

TEST_F(ImportSheetFormsTest, QuotedTextsKeepTheirSpaces) {
  const Run run = Import("stations", "stations.csv",
                         "frequency,callSign,name,city,slogans\r\n"
                         "1010,CFRB,\"  Radio  One \",  Toronto  ,\"\"\r\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const StationRec* cfrb = StationCalled("CFRB");
  ASSERT_NE(cfrb, nullptr);
  EXPECT_EQ(cfrb->name, "  Radio  One ");
  EXPECT_EQ(cfrb->city, "Toronto");  // unquoted: the spaces are the file's, not the text's
  EXPECT_EQ(cfrb->slogans, "");

  // The sheet writes them back inside quotes.
  std::ostringstream out, err;
  ASSERT_EQ(RunExportCommand(*ctx, {"stations", "sheet", "-o", "again.csv"}, out, err), 0)
      << err.str();
  EXPECT_NE(test::ReadBytes(dir.Path() / "again.csv").find(",CFRB,\"  Radio  One \","),
            std::string::npos);
}

TEST_F(ImportSheetFormsTest, SheetEndsWithItsLastRow) {
  AddLocation("Home");
  AddLocation("Cabin");
  for (const char* format : {"sheet", "csv"}) {
    std::ostringstream out, err;
    const std::string file = std::string("locations-") + format + ".csv";
    ASSERT_EQ(RunExportCommand(*ctx, {"locations", format, "-o", file}, out, err), 0) << err.str();
    const std::string bytes = test::ReadBytes(dir.Path() / file);
    ASSERT_GE(bytes.size(), 4u);
    const bool sheet = std::string(format) == "sheet";
    // A sheet: the last record's CR LF ends the file. The older listings keep their empty line.
    EXPECT_EQ(bytes.substr(bytes.size() - 4) == "\r\n\r\n", !sheet) << format;
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << format;
    if (sheet) {
      EXPECT_NE(bytes.rfind("Cabin"), std::string::npos);
    }
  }
  const Listing sheet = MakeListing(*ctx, ListingKind::kLocations, ListingFormat::kSheet, {});
  EXPECT_EQ(ListingFileBytes(sheet), sheet.content);
  const Listing text = MakeListing(*ctx, ListingKind::kLocations, ListingFormat::kText, {});
  EXPECT_EQ(ListingFileBytes(text), text.content + "\r\n");
}

// Two stations on one frequency without call signs share their label, "0000000001430000-", which
// a spreadsheet turns into the number -1430000: the stationId tells them apart.
const char kTwinStations[] =
    "stationId,frequency,frequencyType,active,callSign,name\r\n"
    "40,1430,kHz,Yes,,First\r\n"
    "41,1430,kHz,Yes,,Second\r\n";
const char kTwinReports[] =
    "receptionId,stationId,station,posted,date\r\n"
    "1,41,-1430000,No,2024/03/05 21:30:00\r\n"
    "2,40,-1430000,No,2024/03/06 21:30:00\r\n";

TEST_F(ImportSheetFormsTest, ReportsOfTheSameImportFindTheirStationById) {
  test::FakeHost host;
  ImportSession session(*ctx, host);
  session.Begin();
  ASSERT_TRUE(session.Stage(ImportCategory::kStations, ListingFormat::kSheet, kTwinStations, false)
                  .read.ok);
  const ImportFileResult staged =
      session.Stage(ImportCategory::kReceptionReports, ListingFormat::kSheet, kTwinReports, false);
  ASSERT_TRUE(staged.read.ok) << staged.read.Describe();
  EXPECT_EQ(session.BrokenLinks(ImportCategory::kReceptionReports), 0);
  ASSERT_TRUE(session.Finalize().ok);
  const std::vector<ReceptionReportRec> reports = Reports();
  ASSERT_EQ(reports.size(), 2u);
  for (const ReceptionReportRec& r : reports) {
    const StationRec station = Stored<StationRec>(r.stationId);
    EXPECT_EQ(station.name, r.date.starts_with("2024-03-05") ? "Second" : "First");
    EXPECT_EQ(r.station, "0000000001430000-");  // the label as the stores write it
  }
}

TEST_F(ImportSheetFormsTest, ReportsFindStoredStationsByIdAndFrequency) {
  ASSERT_EQ(Import("stations", "stations.csv", kTwinStations, true).status, 0);
  const int32_t cfrb = AddStation(1010000, "CFRB");
  // A stored station with the identifier counts when the label's frequency is its own: report 3
  // names station 40 but a label of 1010 kHz, and finds CFRB by the label.
  const Run run =
      Import("reception-reports", "reports.csv",
             std::string(kTwinReports) + "3,40,0000000001010000-CFRB,Yes,2024-03-07 21:30\r\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("; 0 broken links"), std::string::npos) << run.out;
  const std::vector<ReceptionReportRec> reports = Reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].stationId, 41);
  EXPECT_EQ(reports[1].stationId, 40);
  EXPECT_EQ(reports[2].stationId, cfrb);
  EXPECT_EQ(reports[0].station, "0000000001430000-");
  EXPECT_EQ(reports[2].station, "0000000001010000-CFRB");

  // A sheet that names the station by its identifier alone.
  const Run bare = Import("reception-reports", "bare.csv",
                          "receptionId,stationId,date\r\n9,41,2024-03-08 21:30\r\n", true);
  ASSERT_EQ(bare.status, 0) << bare.err;
  EXPECT_NE(bare.out.find("Imported 1 record into reception-reports"), std::string::npos)
      << bare.out;
  const ReceptionReportRec nine = Stored<ReceptionReportRec>(9);
  EXPECT_EQ(nine.stationId, 41);
  EXPECT_EQ(nine.station, "0000000001430000-");
}

TEST_F(ImportSheetFormsTest, ReportWithoutStationRefusesTheFileByItsLine) {
  ASSERT_EQ(Import("stations", "stations.csv", kTwinStations, true).status, 0);
  const Run run = Import("reception-reports", "reports.csv",
                         "receptionId,stationId,station,date\r\n"
                         "1,40,-1430000,2024-03-05 21:30\r\n"
                         "2,99,-999000,2024-03-05 21:31\r\n"
                         "\r\n"
                         "3,,0000000000999000-XYZ,2024-03-05 21:32\r\n"
                         "4,41,-1430000,2024-03-05 21:33\r\n"
                         // Station 40 with another frequency, and no station has that one.
                         "5,40,-1010000,2024-03-05 21:34\r\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("reports.csv:3: the report finds no station: stationId 99 is no station "
                         "of this import nor a stored one of the label's frequency, and its label "
                         "(station) \"-999000\" names none; 3 reports find no station, on lines "
                         "3, 5 and 7; nothing was imported"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(db().Reports().RecordCount(), 0);

  // In the Import Center: the same refusal, nothing staged.
  test::FakeHost host;
  ImportSession session(*ctx, host);
  session.Begin();
  const ImportFileResult staged = session.Stage(
      ImportCategory::kReceptionReports, ListingFormat::kSheet,
      "receptionId,station,date\r\n1,0000000000999000-XYZ,2024-03-05 21:32\r\n", false);
  EXPECT_FALSE(staged.read.ok);
  EXPECT_EQ(staged.read.line, 2);
  EXPECT_EQ(staged.read.Describe(),
            "the report finds no station: it has no stationId, and its label (station) "
            "\"0000000000999000-XYZ\" names none");
  EXPECT_EQ(staged.staged, 0);
  EXPECT_FALSE(session.IsStaged(ImportCategory::kReceptionReports));
}

}  // namespace
}  // namespace dk
