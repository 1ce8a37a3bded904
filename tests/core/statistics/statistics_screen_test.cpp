// The Statistics Center's logic on a real store, with a scripted host for the save dialog.

#include "statistics/statistics_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_host.h"
#include "stats_fixture.h"

namespace dk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The tests act on the screen's controls as the window would, by setting fields and calling the
// handlers. FakeHost supplies the dialog answers and records the questions and messages.
class StatisticsScreenTest : public StatsFixture {
 protected:
  // The base SetUp has to run first, because the screen is built on the context that ctx points
  // to.
  void SetUp() override {
    StatsFixture::SetUp();
    screen = std::make_unique<StatisticsScreen>(*ctx, host);
  }
  // The place in the result is the button's number less one. Comparing the whole list in one check
  // shows every button's state when it fails.
  std::vector<bool> Enabled() const {
    const StatisticsScreen& s = *screen;
    return {s.RadioButton1.enabled, s.RadioButton2.enabled, s.RadioButton3.enabled,
            s.RadioButton4.enabled, s.RadioButton5.enabled, s.RadioButton6.enabled,
            s.RadioButton7.enabled, s.RadioButton8.enabled, s.RadioButton9.enabled,
            s.RadioButton10.enabled};
  }

  // The host is declared before the screen that is built on it. Members are destroyed in reverse
  // order, so the host outlives the screen.
  FakeHost host;
  std::unique_ptr<StatisticsScreen> screen;
};

TEST_F(StatisticsScreenTest, ShowResetsTheScreenAndOffersOnlyReportsWhoseRecordsExist) {
  AddPlaced(1010000, "CFRB", "Canada", "Ontario");
  screen->Activate();
  // The choice, the limit and the output are all moved away from their starting values, so that
  // the second Activate has something to reset.
  screen->SelectReport(StatsReport::kLogByDate);
  screen->Edit1.text = "50";
  screen->Submit();
  screen->Activate();
  EXPECT_TRUE(screen->RadioButton1.checked);
  EXPECT_FALSE(screen->RadioButton8.checked);
  EXPECT_EQ(screen->Edit1.text, "10");
  EXPECT_FALSE(screen->Edit1.enabled);
  EXPECT_EQ(screen->Edit1.maxLength, 3);
  EXPECT_EQ(screen->Memo1.text, "");
  EXPECT_EQ(screen->KeptText(), "");
  EXPECT_FALSE(screen->Button3.enabled);
  // Only a station is stored, so the five station reports are offered and the five on reception
  // reports and log entries are not.
  EXPECT_EQ(Enabled(),
            (std::vector<bool>{true, true, true, true, true, false, false, false, false, false}));
  // No band stored: the list stays empty and filters nothing.
  EXPECT_THAT(screen->ListBox1.items, IsEmpty());
  EXPECT_FALSE(screen->Settings().band);

  AddLog("2024-03-01@05:30", 1010, 2, "CFRB");
  // The report is attached to station id 1, the only station stored in this test. Together with
  // the log entry there is now a record of each kind.
  AddReport(1, "2024-03-01@05:30");
  // The new records show in the buttons after another Activate, which is where the screen works
  // out what it can offer.
  screen->Activate();
  EXPECT_EQ(Enabled(), std::vector<bool>(10, true));
}

TEST_F(StatisticsScreenTest, TheBandListFollowsTheFrequencyIndexAndFiltersBySelection) {
  // Shortwave is stored first but listed last, since the list goes by frequency and not by the
  // order of storing.
  AddBand("Shortwave", 2300000, 26100000);
  const RadioBandRec mw = AddBand("Medium Wave", 530000, 1700000);
  screen->Activate();
  EXPECT_THAT(screen->ListBox1.items, ElementsAre("(None)", "Medium Wave", "Shortwave"));
  EXPECT_EQ(screen->ListBox1.itemIndex, 0);
  EXPECT_FALSE(screen->Settings().band);
  // Entry 0 is "(None)" and filters nothing, so the bands start at index 1. Comparing the id
  // proves that the selection leads to the right record despite that shift.
  screen->ListBox1.itemIndex = 1;
  ASSERT_TRUE(screen->Settings().band);
  EXPECT_EQ(screen->Settings().band->bandId, mw.bandId);
}

TEST_F(StatisticsScreenTest, OnlyTheThreeByDateReportsEnableTheLimit) {
  screen->Activate();
  const struct {
    StatsReport report;
    bool limit;
  } cases[] = {
      {StatsReport::kStationsByFirstHeard, true},
      {StatsReport::kReportsByDate, true},
      {StatsReport::kLogByDate, true},
      {StatsReport::kStationsByCountry, false},
      {StatsReport::kStationsByNetwork, false},
      {StatsReport::kReportsByDistance, false},
      {StatsReport::kReportsByHour, false},
      {StatsReport::kLogByHour, false},
  };
  for (const auto& c : cases) {
    screen->SelectReport(c.report);
    EXPECT_EQ(screen->Edit1.enabled, c.limit) << static_cast<int>(c.report);
    EXPECT_EQ(screen->ChosenReport(), c.report);
  }
  // The radio buttons as the window sets them, then the click.
  screen->SelectReport(StatsReport::kStationsByCountry);
  // These lines change the checked flags directly, without SelectReport. The old button has to be
  // cleared by hand, so that only one is checked when ReportChoice reads them.
  screen->RadioButton1.checked = false;
  screen->RadioButton10.checked = true;
  screen->ReportChoice();
  EXPECT_EQ(screen->ChosenReport(), StatsReport::kReportsByDistance);
}

TEST_F(StatisticsScreenTest, LeavingTheLimitKeepsOnlyIntegersFromZeroToHundred) {
  // A valid entry stays exactly as typed, so "007" does not become "7". Anything else falls back
  // to "10": a number over 100, a negative one, no digits, a fraction, or a leading space.
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {{"0", "0"},   {"100", "100"}, {"007", "007"}, {"55", "55"},  {"101", "10"},
               {"-1", "10"}, {"", "10"},     {"abc", "10"},  {"1.5", "10"}, {" 5", "10"}};
  for (const auto& c : cases) {
    screen->Edit1.text = c.typed;
    screen->OnEdit1Exit();
    EXPECT_EQ(screen->Edit1.text, c.kept) << c.typed;
  }
}

TEST_F(StatisticsScreenTest, SubmitShowsAndKeepsTheChosenReportInTheChosenBand) {
  AddHeard(1010000, "CFRB", "2024-02-01");
  AddHeard(610000, "CKYE", "2024-02-01");
  AddBand("Upper", 1000000, 1700000);
  screen->Activate();
  screen->SelectReport(StatsReport::kStationsByFirstHeard);
  // The day has two stations, but the band that starts at 1000 kHz leaves only CFRB. One item does
  // not exceed a limit of 1, so it is listed.
  screen->Edit1.text = "1";
  screen->ListBox1.itemIndex = 1;
  screen->Submit();
  // The header says 2 although one station is listed: its count takes in the stations outside the
  // band as well.
  const std::string expected = Head("Listing of Stations by Date First Heard") +
                               "2 stations found.\r\n\r\n2024-02-01: 1010 kHz-CFRB\r\n";
  EXPECT_EQ(screen->Memo1.text, expected);
  EXPECT_EQ(screen->KeptText(), expected);
  EXPECT_TRUE(screen->Button3.enabled);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Submit"));

  // Without the band CKYE comes back, the day has two items against a limit of 1, and the same
  // report now folds it.
  screen->ListBox1.itemIndex = 0;
  screen->Submit();
  EXPECT_THAT(screen->Memo1.text, HasSubstr("2024-02-01: 1+ stations heard.\r\n"));
}

TEST_F(StatisticsScreenTest, SubmitWithoutRecordsOfTheKindKeepsTheOutput) {
  AddPlaced(1010000, "CFRB", "Canada", "");
  screen->Activate();
  screen->Submit();
  const std::string shown = screen->Memo1.text;
  ASSERT_THAT(shown, HasSubstr("Canada: 1"));
  // The store has a station but no reception report. Submit then leaves both the shown and the
  // kept text from the run before, so the two still agree.
  screen->SelectReport(StatsReport::kReportsByHour);
  screen->Submit();
  EXPECT_EQ(screen->Memo1.text, shown);
  EXPECT_EQ(screen->KeptText(), shown);
}

TEST_F(StatisticsScreenTest, SaveAsTextWritesTheKeptReportAndALineEndOverTheFile) {
  AddPlaced(1010000, "CFRB", "Canada", "");
  screen->Activate();
  screen->Submit();
  const auto file = dir.Path() / "stats.txt";
  // The older content is longer than the report, so a write that did not cut the file first would
  // leave a tail of it behind.
  WriteBytes(file, "an older and much longer content that must go away entirely\r\n");
  // Each SaveAsText call uses up one file answer and, as the file exists, one choice. The two
  // calls below need two of each.
  host.fileAnswers = {file.string(), file.string()};
  host.choiceAnswers = {1, 0};  // "No", then "Yes"
  screen->SaveAsText();  // No to replacing the file: the older content stays
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(ReadBytes(file), "an older and much longer content that must go away entirely\r\n");
  screen->SaveAsText();  // Yes: replaced whole
  EXPECT_EQ(host.questions.size(), 2u);
  // The file ends with one line end more than the kept text, hence the double "\\r\\n" after the
  // last country.
  EXPECT_EQ(ReadBytes(file), Head("Stations Listing by Country, Prov/State:") +
                                 "Total Countries Found: 1\r\n\r\nCanada: 1\r\n\r\n");
  EXPECT_THAT(host.informations, IsEmpty());
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Save as Text"));

  host.fileAnswers = {std::nullopt};  // cancelled: nothing written
  // The file is removed first, so that finding it absent afterwards proves the cancelled dialog
  // wrote nothing.
  std::filesystem::remove(file);
  screen->SaveAsText();
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(StatisticsScreenTest, AFileThatCannotBeWrittenIsToldAndTheReportStays) {
  AddPlaced(1010000, "CFRB", "Canada", "");
  screen->Activate();
  screen->Submit();
  const std::string shown = screen->Memo1.text;
  // The folder in this path was never made, so the file cannot be opened for writing. The test
  // needs no special permissions for that.
  host.fileAnswers = {(dir.Path() / "no such folder" / "stats.txt").string()};
  screen->SaveAsText();
  ASSERT_THAT(host.informations, SizeIs(1));
  EXPECT_EQ(host.informations[0].caption, "Dialkeeper: Stats Center");
  EXPECT_THAT(host.informations[0].text, HasSubstr("no such folder"));
  // The report and the save button stay as they were, so the user can try again with another file.
  EXPECT_EQ(screen->Memo1.text, shown);
  EXPECT_TRUE(screen->Button3.enabled);
}

TEST_F(StatisticsScreenTest, BackEmptiesTheOutputReleasesTheBandsAndCloses) {
  AddPlaced(1010000, "CFRB", "Canada", "");
  AddBand("Medium Wave", 530000, 1700000);
  screen->Activate();
  screen->Submit();
  screen->Back();
  EXPECT_TRUE(screen->closeRequested);
  EXPECT_EQ(screen->Memo1.text, "");
  EXPECT_THAT(screen->ListBox1.items, IsEmpty());
  // Back has to drop the loaded band records as well as the lines of the list that show them.
  EXPECT_THAT(screen->Bands(), IsEmpty());
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Back"));
  // The same screen object is used again after Back. Activate clears the close request and loads
  // the bands anew: "(None)" and Medium Wave make two entries.
  screen->Activate();
  EXPECT_FALSE(screen->closeRequested);
  EXPECT_THAT(screen->ListBox1.items, SizeIs(2));
}

}  // namespace
}  // namespace dk::test
