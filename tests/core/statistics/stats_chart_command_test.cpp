// Handing a report's chart to a chart writer: stats --png and the screen's "Save Chart...", with
// a writer that records what it was asked to draw instead of drawing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "fake_host.h"
#include "statistics/statistics_screen.h"
#include "statistics/stats_command.h"
#include "stats_fixture.h"

namespace dk::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The writer made by Recorder stores its arguments in the fixture, so a test can check chart, file
// and size without any picture being made.
class StatsChartCommandTest : public StatsFixture {
 protected:
  void SetUp() override {
    StatsFixture::SetUp();
    // Both reports fall in hour 05 on different days, so bar 5 of the hour chart is 2. No log
    // entry is stored, which a later test relies on.
    const int32_t wins = AddStation(1010000, "WINS");
    AddReport(wins, "2024-03-01@05:30");
    AddReport(wins, "2024-03-02@05:50");
  }
  // A writer that keeps its call and answers with `succeed`.
  ChartWriter Recorder(bool succeed = true) {
    // The lambda holds the fixture's address and must not be used after the test ends. Each call
    // overwrites what the one before it recorded; only the call count adds up.
    return [this, succeed](const ReportChart& chart, const std::filesystem::path& file, int width,
                           int height, std::string* error) {
      drawn = chart;
      drawnFile = file;
      size = {width, height};
      ++calls;
      // The error text is set only on failure. The callers are expected to pass it on in their own
      // message.
      if (!succeed) *error = "No space left on device";
      return succeed;
    };
  }
  int Run(const std::vector<std::string>& args, const ChartWriter& writer) {
    // Both streams are emptied before each run, so a test that runs several commands sees only the
    // output of the last one.
    out.str("");
    err.str("");
    return RunStatsCommand(*ctx, args, out, err, writer);
  }

  ReportChart drawn;
  std::filesystem::path drawnFile;
  std::pair<int, int> size;
  int calls = 0;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(StatsChartCommandTest, PngDrawsTheReportsChartInTheWorkingDirectoryInsteadOfPrinting) {
  EXPECT_EQ(Run({"reports-by-hour", "--png", "hours.png"}, Recorder()), 0);
  EXPECT_EQ(calls, 1);
  // The name was given without a folder and comes out under the test's folder, which serves as the
  // working directory here.
  EXPECT_EQ(drawnFile, dir.Path() / "hours.png");
  // This is the size used when --size is not given.
  EXPECT_EQ(size, std::make_pair(1200, 800));
  ASSERT_EQ(drawn.bars.size(), 24u);
  EXPECT_EQ(drawn.bars[5].value, 2);
  EXPECT_THAT(out.str(), IsEmpty());
  // -o still writes the text beside the picture.
  EXPECT_EQ(
      Run({"reports-by-hour", "--png", "h.png", "--size", "640x480", "-o", "h.txt"}, Recorder()),
      0);
  EXPECT_EQ(size, std::make_pair(640, 480));
  EXPECT_THAT(ReadBytes(dir.Path() / "h.txt"), HasSubstr("Counts of Reception Reports by Hour"));
}

TEST_F(StatsChartCommandTest, BadSizesAreBadUsageAndDrawNothing) {
  // The rows cover --size without --png, a missing height, a width just too small (199), a height
  // just too large (8001), a negative width, and --png without a file name.
  const std::vector<std::string> sizes[] = {{"--size", "640x480"},  // without --png
                                            {"--png", "a.png", "--size", "640"},
                                            {"--png", "a.png", "--size", "199x480"},
                                            {"--png", "a.png", "--size", "640x8001"},
                                            {"--png", "a.png", "--size", "-640x480"},
                                            {"--png"}};
  for (const auto& words : sizes) {
    std::vector<std::string> args = {"reports-by-hour"};
    args.insert(args.end(), words.begin(), words.end());
    SCOPED_TRACE(args.back());
    // Bad usage ends with 2, while a failure to draw ends with 1, as the next test shows.
    EXPECT_EQ(Run(args, Recorder()), 2);
    EXPECT_THAT(err.str(), HasSubstr("dialkeeper: "));
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(StatsChartCommandTest, FailuresToDrawAreErrorsNamingTheFile) {
  EXPECT_EQ(Run({"reports-by-hour", "--png", "hours.png"}, Recorder(false)), 1);
  EXPECT_THAT(err.str(), HasSubstr((dir.Path() / "hours.png").string()));
  EXPECT_THAT(err.str(), HasSubstr("No space left on device"));

  // A default-made ChartWriter stands for a program that has no means of drawing. The command has
  // to notice that and report it instead of calling the writer.
  EXPECT_EQ(Run({"reports-by-hour", "--png", "hours.png"}, ChartWriter()), 1);
  EXPECT_THAT(err.str(), HasSubstr("cannot draw charts"));

  // Reports without a time: the report finds nothing, so there is no chart to draw.
  EXPECT_EQ(Run({"log-by-hour", "--png", "hours.png"}, Recorder()), 1);
  // The log is no longer empty, but its one entry has no hour, so the report runs and still leaves
  // no chart.
  AddLog("2024-03", 540, 2, "CBK");
  // The failing writer at the start of this test was called once, so the count must go back to
  // zero before the final check means anything.
  calls = 0;
  EXPECT_EQ(Run({"log-by-hour", "--png", "hours.png"}, Recorder()), 1);
  EXPECT_THAT(err.str(), HasSubstr("nothing to chart"));
  EXPECT_EQ(calls, 0);
}

TEST_F(StatsChartCommandTest, SaveChartWritesTheKeptChartAndTellsAFailureNamingTheFile) {
  FakeHost host;
  StatisticsScreen screen(*ctx, host);
  screen.Activate();
  // The button is off until a Submit has produced a chart to keep.
  EXPECT_FALSE(screen.bSaveChart.enabled);
  screen.SelectReport(StatsReport::kReportsByHour);
  screen.Submit();
  ASSERT_TRUE(screen.bSaveChart.enabled);
  EXPECT_EQ(screen.KeptChart().bars[5].value, 2);

  const std::string file = (dir.Path() / "chart.png").string();
  host.fileAnswers = {file};
  screen.SaveChart(Recorder());
  EXPECT_EQ(drawnFile, file);
  // What is drawn equals the chart kept by Submit, so the picture matches the report on the
  // screen.
  EXPECT_EQ(drawn, screen.KeptChart());
  EXPECT_EQ(size, std::make_pair(kChartWidth, kChartHeight));
  EXPECT_THAT(host.informations, IsEmpty());

  host.fileAnswers = {file};
  // The same file is chosen again, but now the writer fails. The user gets one message that names
  // the file.
  screen.SaveChart(Recorder(false));
  ASSERT_EQ(host.informations.size(), 1u);
  EXPECT_THAT(host.informations[0].text, HasSubstr(file));
  EXPECT_THAT(host.informations[0].text, HasSubstr("could not be saved"));

  // A cancelled dialog draws nothing; Back forgets the chart.
  calls = 0;
  host.fileAnswers = {std::nullopt};
  screen.SaveChart(Recorder());
  EXPECT_EQ(calls, 0);
  screen.Back();
  EXPECT_EQ(screen.KeptChart().kind, ChartKind::kNone);
  EXPECT_FALSE(screen.bSaveChart.enabled);
}

// -o and --png never name a live store or a backup, nor anything that is not a regular file:
// refused as bad usage naming the path and why, with nothing drawn or written.
TEST_F(StatsChartCommandTest, OutputFilesOfTheProgramOrNotRegularFilesAreRefused) {
  test::WriteBytes(dir.Path() / "Backups" / "2026-12-15_090000" / "Stations.DB", "records");
  std::filesystem::create_directory(dir.Path() / "folder");
  // Opening a FIFO for writing normally waits until something reads from it. The refusal must
  // therefore come before the file is opened, or the test would hang.
  ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0644), 0);
  // The snapshot is taken after the files above are made, so that any difference at the end comes
  // from the commands.
  const auto before = Snapshot();
  const struct {
    const char* option;
    std::string file;
    const char* why;
  } cases[] = {
      {"-o", "Data/Stations.DB", "inside the data folder"},
      {"--png", "Data/Stations.DB", "inside the data folder"},
      {"--png", "./Data/../Data/ReceptionReport.DB", "inside the data folder"},
      {"-o", "Backups/2026-12-15_090000/Stations.DB", "inside the backups"},
      {"--png", "Backups/chart.png", "inside the backups"},
      {"-o", "pipe", "is a FIFO"},
      {"--png", "/dev/null", "is a device"},
      {"-o", "folder", "is a folder"},
  };
  // The message must start with the option at fault and hold the path as it was typed, even for
  // the row that reaches the data folder by way of "..".
  for (const auto& c : cases) {
    EXPECT_EQ(Run({"reports-by-hour", c.option, c.file}, Recorder()), 2) << c.file;
    EXPECT_THAT(err.str(), ::testing::StartsWith(std::string("dialkeeper: ") + c.option + " "))
        << c.file;
    EXPECT_THAT(err.str(), HasSubstr(c.file)) << c.file;
    EXPECT_THAT(err.str(), HasSubstr(c.why)) << c.file;
    EXPECT_THAT(out.str(), IsEmpty());
  }
  // Together with the unchanged snapshot this shows that each refusal came before any drawing or
  // writing, and not after a first attempt.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Backups" / "chart.png"));
  EXPECT_EQ(std::filesystem::status(dir.Path() / "pipe").type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "folder"));
}

}  // namespace
}  // namespace dk::test
