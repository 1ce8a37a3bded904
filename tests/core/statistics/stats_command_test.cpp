// The stats command: its arguments, and output equal to what "Save as Text" writes.

#include "statistics/stats_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "fake_host.h"
#include "statistics/statistics_screen.h"
#include "stats_fixture.h"

namespace dk::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Produces one report by two routes, the command through Run and the screen through SavedByScreen,
// both on the same context, so a test can compare the two texts byte for byte.
class StatsCommandTest : public StatsFixture {
 protected:
  // The streams are emptied first because tests call Run repeatedly and compare whole contents.
  // The result is the exit status: 0 for success, 1 for a report that could not be made or
  // written, 2 for bad usage.
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return RunStatsCommand(*ctx, args, out, err);
  }
  // What the screen's "Save as Text" writes for the report, band item and limit.
  std::string SavedByScreen(StatsReport report, int bandItem, const std::string& limit) {
    FakeHost host;
    StatisticsScreen screen(*ctx, host);
    screen.Activate();
    screen.SelectReport(report);
    // The band is chosen by its place in the list, not by its identifier: in these tests 1 stands
    // for Medium Wave, and -1 goes with a command that gets no --band.
    screen.ListBox1.itemIndex = bandItem;
    screen.Edit1.text = limit;
    screen.OnEdit1Exit();
    screen.Submit();
    const auto file = dir.Path() / "saved.txt";
    // The answer is put in place before SaveAsText, which gets its file name from the host.
    host.fileAnswers = {file.string()};
    screen.SaveAsText();
    return ReadBytes(file);
  }

  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(StatsCommandTest, BadArgumentsAreBadUsageWithOneLine) {
  // A band and a heard station exist, so a refusal comes from the arguments and not from an empty
  // store. The name "Medium Wave" is refused although that band exists, because --band takes an
  // identifier.
  AddBand("Medium Wave", 530000, 1700000);
  AddHeard(1010000, "CFRB", "2024-02-01");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"stations-by-planet"},
      {"stations-by-country", "log-by-hour"},
      {"stations-by-country", "--band"},
      {"stations-by-country", "--band", "99"},
      {"stations-by-country", "--band", "Medium Wave"},
      {"stations-by-country", "--band", "0"},
      {"stations-by-first-heard", "--limit", "101"},
      {"stations-by-first-heard", "--limit", "-1"},
      {"stations-by-first-heard", "--limit", "ten"},
      {"stations-by-first-heard", "--limit"},
      {"stations-by-country", "-o"},
      {"stations-by-country", "-o", ""},
      {"stations-by-country", "--verbose"},
  };
  for (const auto& args : cases) {
    // An empty argument list has no back(), so it gets a label of its own.
    const std::string shown = args.empty() ? "(none)" : args.back();
    EXPECT_EQ(Run(args), 2) << shown;
    EXPECT_THAT(err.str(), StartsWith("dialkeeper: ")) << shown;
    EXPECT_THAT(err.str(), EndsWith("\n")) << shown;
    const std::string message = err.str();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << shown;
    EXPECT_EQ(out.str(), "") << shown;
  }
}

TEST_F(StatsCommandTest, OutputEqualsTheScreensSaveAsTextInTheSameBandAndLimit) {
  const RadioBandRec mw = AddBand("Medium Wave", 530000, 1700000);
  AddBand("Shortwave", 2300000, 26100000);
  // The three stations lie at 1000000, 1010000 and 1020000 Hz, inside Medium Wave and one more
  // than the limit of 2, while CFRX falls outside the band.
  for (int i = 0; i < 3; ++i) AddHeard(1000000 + i * 10000, "S" + std::to_string(i), "2024-01-01");
  AddHeard(6070000, "CFRX", "2024-01-01");
  const std::string saved = SavedByScreen(StatsReport::kStationsByFirstHeard, 1, "2");
  // Shows that the limit took effect on the screen, so the comparison below cannot pass on two
  // texts that both ignore it.
  ASSERT_THAT(saved, HasSubstr("2+ stations heard."));
  EXPECT_EQ(Run({"stations-by-first-heard", "--band", std::to_string(mw.bandId), "--limit", "2"}),
            0);
  EXPECT_EQ(out.str(), saved);
  EXPECT_THAT(err.str(), IsEmpty());
}

TEST_F(StatsCommandTest, WritesTheFileRelativeToTheWorkingDirectory) {
  AddPlaced(1010000, "CFRB", "Canada", "Ontario");
  const std::string saved = SavedByScreen(StatsReport::kStationsByCountry, -1, "10");
  // The option may come before the report name. No --band or --limit is given, so the command's
  // defaults have to match the -1 and "10" used on the screen.
  EXPECT_EQ(Run({"-o", "report.txt", "stations-by-country"}), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(ReadBytes(dir.Path() / "report.txt"), saved);
  // The arguments are valid and only the write fails, hence 1 and not 2.
  EXPECT_EQ(Run({"stations-by-country", "-o", (dir.Path() / "missing" / "r.txt").string()}), 1);
  EXPECT_THAT(err.str(), HasSubstr("could not be written"));
}

TEST_F(StatsCommandTest, AReportWithoutItsRecordsFails) {
  AddPlaced(1010000, "CFRB", "Canada", "Ontario");
  // A station alone gives this report nothing to count, and the failure must not leave an output
  // file behind.
  EXPECT_EQ(Run({"log-by-hour", "-o", "report.txt"}), 1);
  EXPECT_EQ(err.str(), "dialkeeper: there are no log entries to report on\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "report.txt"));
  EXPECT_EQ(Run({"reports-by-distance"}), 1);
  EXPECT_EQ(err.str(), "dialkeeper: there are no reception reports to report on\n");
}

}  // namespace
}  // namespace dk::test
