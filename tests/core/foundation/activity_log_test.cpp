/*
 * Runs the activity log against real files in a temporary directory, under a fixed clock that
 * makes the time stamps known in advance. A line that passes its channel's level and announce
 * switches gets the channel's next number. Before the channel is opened the line waits as pending
 * text, Open writes the waiting lines to the file, and after Close the file is reopened for each
 * line. At the archive threshold the file moves to a numbered name and a fresh one starts. The
 * expected numbers therefore depend on the exact order of calls in a test.
 */
#include "foundation/activity_log.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace dk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const LocalDateTime kNoon{2024, 3, 5, 14, 7, 9, 42};

// Splits at CR LF only. The line end of the last line adds no empty entry, and a bare line feed
// would stay inside its line, so a wrong line end makes the comparison fail.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Gives each test a log whose files lie in a directory of its own. The clock is declared before
// the log that is built on it, so it is constructed first and destroyed last of the two.
class ActivityLogTest : public ::testing::Test {
 protected:
  ActivityLogTest() : clock(kNoon), log(clock) {
    log.SetDirectoryPrefix((dir.Path() / "").string());
  }
  std::vector<std::string> FileLines(const std::string& name) {
    return Lines(test::ReadBytes(dir / name));
  }

  test::TempDir dir;
  FixedClock clock;
  ActivityLog log;
};

TEST(ActivityLogTimeStamp, MillisecondsArePaddedToThreeDigits) {
  const struct {
    int ms;
    const char* expected;
  } cases[] = {
      {7, "2024-03-05 @ 14:07:09.007"},
      {42, "2024-03-05 @ 14:07:09.042"},
      {999, "2024-03-05 @ 14:07:09.999"},
      {0, "2024-03-05 @ 14:07:09.000"},
  };
  for (const auto& c : cases) {
    LocalDateTime t = kNoon;
    t.millisecond = c.ms;
    EXPECT_EQ(ActivityLog::FormatTimeStamp(t), c.expected) << c.ms;
  }
  EXPECT_EQ(ActivityLog::FormatTimeStamp({2024, 12, 31, 9, 5, 3, 1}), "2024-12-31 @ 09:05:03.001");
}

TEST_F(ActivityLogTest, PendingLinesBecomeTheFirstLinesOfTheFile) {
  log.Debug("Initializing I/O module.");
  log.Info("System Properties:  initialize");
  EXPECT_EQ(log.PendingText(1),
            "(1)2024-03-05 @ 14:07:09.042 :DEBUG: Initializing I/O module.\n"
            "(2)2024-03-05 @ 14:07:09.042 :INFO: System Properties:  initialize\n");
  // Opening drains the pending text into the file, with CR LF in place of the line feeds, and
  // numbering goes on at 3.
  log.Open(1, "Debug.log", false);
  log.Warning("third");
  EXPECT_TRUE(log.PendingText(1).empty());
  EXPECT_EQ(test::ReadBytes(dir / "Debug.log"),
            "(1)2024-03-05 @ 14:07:09.042 :DEBUG: Initializing I/O module.\r\n"
            "(2)2024-03-05 @ 14:07:09.042 :INFO: System Properties:  initialize\r\n"
            "(3)2024-03-05 @ 14:07:09.042 :WARNING: third\r\n");
}

TEST_F(ActivityLogTest, OpeningEmptiesTheFileUnlessAppending) {
  test::WriteBytes(dir / "Debug.log", "old line\r\n");
  test::WriteBytes(dir / "IO.log", "kept\r\n");
  log.Open(1, "Debug.log", false);
  log.Open(3, "IO.log", true);
  log.Write(3, LogLevel::kDebug, "more");
  EXPECT_EQ(test::ReadBytes(dir / "Debug.log"), "");
  EXPECT_THAT(FileLines("IO.log"), ElementsAre("kept", StartsWith("(1)2024")));
}

TEST_F(ActivityLogTest, OpenOnlyActsOnAChannelNeverOpened) {
  log.Open(1, "Debug.log", false);
  log.Debug("one");
  log.Open(1, "Other.log", false);
  log.Debug("two");
  EXPECT_EQ(FileLines("Debug.log").size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(dir / "Other.log"));
}

TEST_F(ActivityLogTest, ProcedureStackNamesTheEnclosingProcedure) {
  log.Open(1, "Debug.log", false);
  log.Enter("A()");
  log.Debug("inside");
  log.Exit();
  log.Exit();  // empty stack: nothing
  EXPECT_THAT(FileLines("Debug.log"),
              ElementsAre("(1)2024-03-05 @ 14:07:09.042 :ANNOUNCE: Entering procedure A()",
                          "(2)2024-03-05 @ 14:07:09.042 :A() :DEBUG: inside",
                          "(3)2024-03-05 @ 14:07:09.042 :A() :ANNOUNCE: Exiting procedure A()"));
  EXPECT_EQ(log.ProcedureDepth(), 0);
}

TEST_F(ActivityLogTest, StackKeepsAtMost255Names) {
  // Names P0 to P254 fill the stack; the 45 after them are not kept, so the line below still names
  // P254.
  for (int i = 0; i < 300; ++i) log.Enter("P" + std::to_string(i) + "()");
  EXPECT_EQ(log.ProcedureDepth(), 255);
  log.Debug("deep");
  EXPECT_THAT(log.PendingText(1), HasSubstr(":P254() :DEBUG: deep"));
}

TEST_F(ActivityLogTest, LevelThresholdAndAnnounceSwitchDropLines) {
  // At 3 Debug is dropped and Info passes; at 4 Info is dropped and Warning passes. Dropped lines
  // use up no number, which is why the two survivors are (1) and (2).
  log.SetLevelThreshold(1, 3);
  log.Debug("dropped");
  log.Info("kept info");
  log.SetLevelThreshold(1, 4);
  log.Info("dropped too");
  log.Warning("kept warning");
  log.SetAnnounce(1, false);
  log.Announce("dropped announce");
  log.SetEnabled(1, false);
  log.Warning("disabled");
  EXPECT_EQ(log.LineCounter(1), 2u);
  EXPECT_THAT(log.PendingText(1), HasSubstr("(1)2024-03-05 @ 14:07:09.042 :INFO: kept info\n"));
  EXPECT_THAT(log.PendingText(1), HasSubstr("(2)2024-03-05 @ 14:07:09.042 :WARNING: kept warning"));
}

TEST_F(ActivityLogTest, LinesAfterCloseAreAppendedOneByOne) {
  log.Open(1, "Debug.log", false);
  log.Debug("Done.");
  log.Close(1);
  EXPECT_EQ(log.State(1), ChannelState::kClosed);
  log.Debug("Quitting");
  EXPECT_THAT(FileLines("Debug.log"), ElementsAre(HasSubstr("DEBUG: Done."),
                                                  "(2)2024-03-05 @ 14:07:09.042 :DEBUG: Quitting"));
}

TEST_F(ActivityLogTest, ArchivingAtTheThresholdStartsAFreshFile) {
  log.Open(1, "Debug.log", false);
  // The third line reaches the threshold. The closing notice goes into the old file as (4), that
  // file becomes Debug.log.1, and the new one starts over at (1) with its own notice, so "d" gets
  // (2).
  log.SetArchiveThreshold(3);
  log.Debug("a");
  log.Debug("b");
  log.Debug("c");
  EXPECT_THAT(FileLines("Debug.log.1"),
              ElementsAre(HasSubstr(":DEBUG: a"), HasSubstr(":DEBUG: b"), HasSubstr(":DEBUG: c"),
                          "(4)2024-03-05 @ 14:07:09.042 :ANNOUNCE: ----- Auto-closing and "
                          "archiving logfile."));
  EXPECT_THAT(FileLines("Debug.log"),
              ElementsAre("(1)2024-03-05 @ 14:07:09.042 :ANNOUNCE: ----- Opening fresh logfile "
                          "after archiving older file."));
  log.Debug("d");
  EXPECT_THAT(FileLines("Debug.log"), ElementsAre(StartsWith("(1)"), StartsWith("(2)")));
}

TEST_F(ActivityLogTest, ArchivingShiftsFiveGenerationsAndDropsTheOldest) {
  // Five old generations: gen1 to gen4 move up to .2 to .5, gen5 is lost and no .6 appears. With a
  // threshold of 1 the notice in the fresh file reaches it too, yet no second archiving follows,
  // or that notice would be what Debug.log.1 holds.
  for (int n = 1; n <= 5; ++n)
    test::WriteBytes(dir / ("Debug.log." + std::to_string(n)), "gen" + std::to_string(n));
  log.Open(1, "Debug.log", false);
  log.SetArchiveThreshold(1);
  log.Debug("current");
  EXPECT_THAT(FileLines("Debug.log.1"), ElementsAre(HasSubstr("current"), HasSubstr("archiving")));
  for (int n = 2; n <= 5; ++n)
    EXPECT_EQ(test::ReadBytes(dir / ("Debug.log." + std::to_string(n))),
              "gen" + std::to_string(n - 1));
  EXPECT_FALSE(std::filesystem::exists(dir / "Debug.log.6"));
}

TEST_F(ActivityLogTest, AClosedChannelArchivesToo) {
  log.Open(1, "Debug.log", false);
  log.Close(1);
  log.SetArchiveThreshold(3);
  log.Debug("a");
  log.Debug("b");
  log.Debug("c");
  EXPECT_THAT(FileLines("Debug.log.1"), ElementsAre(HasSubstr(": a"), HasSubstr(": b"),
                                                    HasSubstr(": c"), HasSubstr("Auto-closing")));
  EXPECT_THAT(FileLines("Debug.log"), ElementsAre(HasSubstr("Opening fresh logfile")));
  log.Debug("d");
  EXPECT_THAT(FileLines("Debug.log"), ElementsAre(HasSubstr("Opening"), StartsWith("(2)")));
  EXPECT_EQ(log.State(1), ChannelState::kClosed);
}

TEST_F(ActivityLogTest, PendingLinesNeverArchiveFilesOfTheWorkingDirectory) {
  test::WriteBytes(dir / "debug.txt", "someone else's file");
  // Two lines reach the threshold with no file opened. The count staying at 2 shows that no
  // archiving ran, since that would restart the numbers.
  log.SetArchiveThreshold(2);
  log.Debug("a");
  log.Debug("b");
  EXPECT_EQ(test::ReadBytes(dir / "debug.txt"), "someone else's file");
  EXPECT_EQ(log.LineCounter(1), 2u);
}

// Something other than a regular file named Debug.log (a FIFO, with or without a reader, or a
// link) must neither hang the program nor take its lines elsewhere: it is refused with one line
// on standard error, and the log goes on without a file. A hang here shows as the test's
// timeout.
TEST_F(ActivityLogTest, ALogFileThatIsNoRegularFileIsRefusedOnceAndNeverBlocks) {
  const std::filesystem::path outside = dir / "outside";
  std::filesystem::create_directories(outside);
  test::WriteBytes(outside / "victim", "kept\r\n");
  std::vector<int> readers;
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> plant;
  } cases[] = {
      {"FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"FIFO with a reader",
       [&](const auto& p) {
         ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
         // Opening a FIFO for reading blocks until a writer comes unless O_NONBLOCK is given. With
         // the reader kept open to the end, a writer's open would succeed at once, so only a check
         // of the file's kind can refuse it.
         readers.push_back(::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
         ASSERT_GE(readers.back(), 0);
       }},
      {"dangling link",
       [&](const auto& p) { std::filesystem::create_symlink(outside / "target", p); }},
      {"link to a file",
       [&](const auto& p) { std::filesystem::create_symlink(outside / "victim", p); }},
  };
  for (const auto& c : cases) {
    test::TempDir work;
    ActivityLog planted(clock);
    planted.SetDirectoryPrefix((work.Path() / "").string());
    c.plant(work.Path() / "Debug.log");
    testing::internal::CaptureStderr();
    planted.Info("before");
    planted.Open(1, "Debug.log", false);
    planted.Info("while open");
    planted.Close(1);
    planted.Info("after closing");  // a closed channel reopens its file for each line
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "dialkeeper: " + (work.Path() / "Debug.log").string() +
                        " is not a regular file; the activity log is off for this run.\n")
        << c.what;
    EXPECT_EQ(planted.LineCounter(1), 3u) << c.what;
    // symlink_status looks at the link itself; following it would report the link to victim as a
    // regular file.
    EXPECT_FALSE(std::filesystem::is_regular_file(
        std::filesystem::symlink_status(work.Path() / "Debug.log")))
        << c.what;
  }
  for (const int fd : readers) ::close(fd);
  // A write through the dangling link would have created target.
  EXPECT_FALSE(std::filesystem::exists(outside / "target"));
  EXPECT_EQ(test::ReadBytes(outside / "victim"), "kept\r\n");
}

}  // namespace
}  // namespace dk
