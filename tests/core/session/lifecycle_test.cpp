/*
 * Runs Startup and ShutDown on a temporary folder and checks the files they leave and the values
 * they load. Each test plants its files first, then makes a context and starts it, since start-up
 * is when they are read. The context outlives ShutDown, so loaded values can still be checked
 * afterwards. Log files are read only after ShutDown, when their lines have been written out.
 */
#include "session/lifecycle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"

namespace dk {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The last field is milliseconds: 5 appears as ".005" in the log lines.
const LocalDateTime kMorning{2026, 12, 15, 9, 30, 0, 5};

class LifecycleTest : public ::testing::Test {
 protected:
  // Returns a context that has not been started, so that a test can look at the report of Startup,
  // even a failed one. Each context gets its own clock fixed at the same moment.
  std::unique_ptr<Context> MakeContext() {
    return std::make_unique<Context>(dir.Path(), std::make_unique<FixedClock>(kMorning));
  }
  test::TempDir dir;
};

TEST_F(LifecycleTest, FirstStartOnAnEmptyFolderWritesClearedSettingsAndTheLog) {
  auto ctx = MakeContext();
  const StartupReport report = Startup(*ctx);
  ASSERT_TRUE(report.ok);
  ShutDown(*ctx);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Data"));
  // Cleared settings are still 24 lines: nine empty, two zeros, two False, seven zeros and four
  // empty.
  EXPECT_EQ(
      test::ReadBytes(dir / "Data" / "Operator.txt"),
      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n0\r\n0\r\nFalse\r\nFalse\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
      "0\r\n0\r\n\r\n\r\n\r\n\r\n");
  const std::string debugLog = test::ReadBytes(dir / "Debug.log");
  EXPECT_THAT(debugLog,
              StartsWith("(1)2026-12-15 @ 09:30:00.005 :DEBUG: Initializing I/O module.\r\n"
                         "(2)2026-12-15 @ 09:30:00.005 :INFO: System Properties:  initialize\r\n"));
  EXPECT_THAT(debugLog, HasSubstr(":ANNOUNCE: Entering procedure ShutDown()\r\n"));
  EXPECT_THAT(debugLog, HasSubstr(":ShutDown() :DEBUG: Done.\r\n"));
  // A missing properties file is only logged; the start still succeeds and default values apply,
  // such as the archive threshold below.
  EXPECT_THAT(debugLog, HasSubstr("systemproperties.ini is missing or unreadable"));
  EXPECT_TRUE(std::filesystem::exists(dir / "special.log"));
  EXPECT_TRUE(std::filesystem::exists(dir / "IO.log"));
  EXPECT_EQ(ctx->Log().ArchiveThreshold(), 1000000u);
}

TEST_F(LifecycleTest, EachStartEmptiesTheLogFiles) {
  test::WriteBytes(dir / "special.log", "left over\r\n");
  test::WriteBytes(dir / "IO.log", "left over\r\n");
  for (int run = 0; run < 2; ++run) {
    auto ctx = MakeContext();
    ASSERT_TRUE(Startup(*ctx).ok);
    ShutDown(*ctx);
  }
  EXPECT_EQ(test::ReadBytes(dir / "special.log"), "");
  EXPECT_EQ(test::ReadBytes(dir / "IO.log"), "");
  // Only the second run's lines are left: line 1 appears once.
  const std::string debugLog = test::ReadBytes(dir / "Debug.log");
  EXPECT_THAT(debugLog, StartsWith("(1)"));
  // The search starts at 1 to pass over the "(1)" that opens the file. Numbering begins again with
  // each run, so lines kept from the first run would bring a second "(1)".
  EXPECT_EQ(debugLog.find("(1)", 1), std::string::npos);
}

TEST_F(LifecycleTest, StartUpReadsQuotasSettingsAndColours) {
  test::WriteBytes(dir / "Data" / "systemproperties.ini", "maximumLocations=12\r\n");
  test::WriteBytes(dir / "Data" / "ColourDefs.txt", "Canada=0000FF\r\n");
  test::WriteBytes(dir / "Data" / "Operator.txt",
                   "Ann\r\nLee\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n3\r\n4\r\nTrue\r\nFalse\r\n1\r\n2\r\n"
                   "3\r\n4\r\n5\r\n6\r\n7\r\n\r\n\r\n\r\n\r\n");
  const std::string before = test::ReadBytes(dir / "Data" / "Operator.txt");
  auto ctx = MakeContext();
  ASSERT_TRUE(Startup(*ctx).ok);
  ShutDown(*ctx);
  EXPECT_EQ(ctx->Quotas().maximumLocations, 12);
  EXPECT_EQ(ctx->Operator().firstName, "Ann");
  EXPECT_EQ(ctx->Operator().logEntryCount, 7);
  EXPECT_TRUE(ctx->Operator().autoPostRR);
  EXPECT_EQ(ctx->Colours().Lookup("Canada"), "0000FF");
  // A sound settings file is read, not rewritten.
  EXPECT_EQ(test::ReadBytes(dir / "Data" / "Operator.txt"), before);
}

TEST_F(LifecycleTest, AnUnusableDataFolderStopsTheStart) {
  test::WriteBytes(dir / "Data", "a file where the folder should be");
  auto ctx = MakeContext();
  const StartupReport report = Startup(*ctx);
  EXPECT_FALSE(report.ok);
  // Stops here if the list is empty, because the next line reads its first element.
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_THAT(report.problems[0], HasSubstr("Cannot create the data folder"));
  // The file in the way is left as it was, neither removed nor replaced by a folder.
  EXPECT_EQ(test::ReadBytes(dir / "Data"), "a file where the folder should be");
}

}  // namespace
}  // namespace dk
