// Restore as one step that is never seen half done, backup names that follow time and are never
// given twice, and a start-up that tells what is missing and finishes what a stop left.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "backups_fixture.h"
#include "session/backup_command.h"
#include "session/backups.h"
#include "session/lifecycle.h"
#include "storage/store_check.h"

namespace dk {
namespace {

namespace fs = std::filesystem;
using test::FolderBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The names in folder that are not the program's ordinary files: what a restore or a backup
// that stopped half way could leave.
std::vector<std::string> Leftovers(const fs::path& workingDir) {
  std::vector<std::string> found;
  for (const fs::path& folder : {workingDir, workingDir / "Backups", workingDir / "Data"}) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.starts_with(".") || name.starts_with("dialkeeper.restore") ||
          name.ends_with(".restoring"))
        found.push_back(name);
    }
  }
  return found;
}

class RestoreTest : public test::BackupsFixture {
 protected:
  fs::path DataDir() const { return dir.Path() / "Data"; }
  // A folder with a station and a report, backed up; then changed after the backup. Leaves the
  // folder shut down; returns the backup's name.
  std::string BackedUpThenChanged() {
    const int32_t bbc = AddStation(5975000, "BBC");
    AddReport(bbc, "2026-12-01@21:00");
    Flush();
    SetTime(9, 0, 0);
    const BackupOutcome backup = MakeBackup(*ctx, "test");
    EXPECT_TRUE(backup.ok) << backup.message;
    AddStation(6070000, "CFRX");
    ShutDown(*ctx);
    ctx.reset();
    return backup.name;
  }
  RestoreOutcome Restore(const std::string& name) {
    Context restoring(dir.Path(), std::make_unique<FixedClock>(LocalDateTime{2026, 12, 15, 13}));
    return RestoreBackup(restoring, name);
  }
  int32_t StoredStations() {
    Start();
    const int32_t n = db().Stations().RecordCount();
    ShutDown(*ctx);
    ctx.reset();
    return n;
  }
};

TEST_F(RestoreTest, ABackupThatIsNotACompleteSoundFolderIsRefusedAndNothingChanges) {
  struct Case {
    const char* what;
    void (*spoil)(const fs::path& backup);
    const char* said;
  };
  const Case cases[] = {
      {"empty",
       [](const fs::path& b) {
         fs::remove_all(b);
         fs::create_directory(b);
       },
       "is not complete"},
      {"without its stations file", [](const fs::path& b) { fs::remove(b / "Stations.DB"); },
       "has no Stations.DB"},
      {"without Operator.txt", [](const fs::path& b) { fs::remove(b / "Operator.txt"); },
       "has no Operator.txt"},
      {"a record file cut inside its header",
       [](const fs::path& b) { test::WriteBytes(b / "Stations.DB", "1.0"); }, "not a sound"},
      {"a report whose station is not stored",
       [](const fs::path& b) {
         const std::string bytes = test::ReadBytes(b / "Stations.DB");
         test::WriteBytes(b / "Stations.DB", bytes.substr(0, kRecordHeaderSize));
       },
       "not a sound"},
      {"a FIFO in place of a record file",
       [](const fs::path& b) {
         fs::remove(b / "Stations.DB");
         ::mkfifo((b / "Stations.DB").c_str(), 0644);
       },
       "has no Stations.DB"},
  };
  const std::string name = BackedUpThenChanged();
  const fs::path pristine = dir.Path() / "pristine";
  fs::copy(Backups() / name, pristine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Backups());
    fs::create_directories(Backups());
    fs::copy(pristine, Backups() / name);
    c.spoil(Backups() / name);
    const auto before = FolderBytes(DataDir());
    const RestoreOutcome outcome = Restore(name);
    EXPECT_EQ(outcome.status, 1) << outcome.message;
    EXPECT_THAT(outcome.message, HasSubstr("Nothing was restored"));
    EXPECT_THAT(outcome.message, HasSubstr(c.said));
    EXPECT_EQ(FolderBytes(DataDir()), before);
    EXPECT_THAT(Leftovers(dir.Path()), IsEmpty());
    EXPECT_EQ(StoredStations(), 2);
  }
}

TEST_F(RestoreTest, ARestoreLeavesTheBackupsFolderAndNothingBesideTheDataFolder) {
  const std::string name = BackedUpThenChanged();
  const RestoreOutcome outcome = Restore(name);
  ASSERT_EQ(outcome.status, 0) << outcome.message;
  EXPECT_THAT(outcome.checkLines, ::testing::Not(IsEmpty()));
  EXPECT_THAT(Leftovers(dir.Path()), IsEmpty());
  EXPECT_EQ(StoredStations(), 1);
  EXPECT_THAT(Names(), ElementsAre(name, outcome.savedAs));
}

// A stop at any point of a restore leaves what start-up needs to see how far it got: the marker
// and the folders beside the data folder. Each case lays out what a stop at one point leaves.
TEST_F(RestoreTest, AStartAfterAnInterruptedRestoreHasTheOneFolderOrTheOther) {
  enum Holds { kNothing, kAsItWas, kTheBackup, kLogsOnly };
  struct Case {
    const char* stoppedAt;
    const char* marker;  // nullptr: none
    Holds data, staged, aside;
    int32_t stations;  // 2: the folder as it was; 1: the backup's
  };
  const Case cases[] = {
      {"while copying", "copying", kAsItWas, kTheBackup, kNothing, 2},
      {"after the check, before the swap", "ready", kAsItWas, kTheBackup, kNothing, 1},
      {"between the two renames", "ready", kNothing, kTheBackup, kAsItWas, 1},
      {"after the swap, before tidying", "ready", kTheBackup, kLogsOnly, kAsItWas, 1},
      {"before the marker went", "ready", kTheBackup, kNothing, kNothing, 1},
      {"after the marker went", nullptr, kTheBackup, kLogsOnly, kAsItWas, 1},
  };
  const std::string name = BackedUpThenChanged();
  const fs::path work = dir.Path();
  const fs::path asItWas = work / "as-it-was";
  fs::copy(DataDir(), asItWas);
  auto lay = [&](Holds holds, const fs::path& at) {
    fs::remove_all(at);
    if (holds == kAsItWas) fs::copy(asItWas, at);
    if (holds == kTheBackup) fs::copy(Backups() / name, at);
    if (holds == kLogsOnly) test::WriteBytes(at.parent_path() / "Debug.log", "");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stoppedAt);
    lay(c.data, DataDir());
    fs::create_directories(work / ".restore-new");
    lay(c.staged, work / ".restore-new" / "Data");
    lay(c.aside, work / ".restore-old");
    test::WriteBytes(work / "dialkeeper.restore.tmp", "rea");
    if (c.marker)
      test::WriteBytes(work / "dialkeeper.restore", std::string(c.marker) + " " + name + "\r\n");

    Start();
    EXPECT_THAT(report.problems, IsEmpty());
    EXPECT_EQ(db().Stations().RecordCount(), c.stations);
    EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
    ShutDown(*ctx);
    ctx.reset();
    EXPECT_THAT(Leftovers(work), IsEmpty());
  }
}

TEST_F(RestoreTest, AStartFindingARestoreUnderWayLeavesEverythingAlone) {
  const std::string name = BackedUpThenChanged();
  test::WriteBytes(dir.Path() / "dialkeeper.restore", "copying " + name + "\r\n");
  fs::create_directories(dir.Path() / ".restore-new" / "Data");
  // The program restoring holds the working directory.
  const int fd = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  Context second(dir.Path());
  const StartupReport started = Startup(second);
  ::close(fd);
  EXPECT_FALSE(started.ok);
  EXPECT_THAT(started.problems.front(), HasSubstr("restoring a backup"));
  EXPECT_TRUE(fs::exists(dir.Path() / ".restore-new" / "Data"));
  EXPECT_TRUE(fs::exists(dir.Path() / "dialkeeper.restore"));
}

TEST_F(RestoreTest, NamesFollowTimeAndAreNeverGivenTwiceAcrossPruning) {
  test::WriteBytes(Data("systemproperties.ini"), "keepBackups=1\r\n");
  Restart();
  SetTime(9, 0, 0);
  std::vector<std::string> made;
  for (int i = 0; i < 3; ++i) {
    const BackupOutcome b = MakeBackup(*ctx, "test");
    ASSERT_TRUE(b.ok) << b.message;
    made.push_back(b.name);
  }
  EXPECT_THAT(made,
              ElementsAre("2026-12-15_090000", "2026-12-15_090000-002", "2026-12-15_090000-003"));
  EXPECT_THAT(Names(), ElementsAre("2026-12-15_090000-003"));

  // A clock set back (or an hour that repeats at the end of summer time) never makes a name
  // that sorts before the newest, which would be pruned at once.
  SetTime(8, 30, 0);
  const BackupOutcome behind = MakeBackup(*ctx, "test");
  ASSERT_TRUE(behind.ok);
  EXPECT_EQ(behind.name, "2026-12-15_090000-004");
  EXPECT_THAT(Names(), ElementsAre("2026-12-15_090000-004"));
}

TEST_F(RestoreTest, PastTenInOneSecondTheListIsStillInTheOrderTheyWereMade) {
  test::WriteBytes(Data("systemproperties.ini"), "keepBackups=20\r\n");
  Restart();
  SetTime(9, 0, 0);
  std::vector<std::string> made;
  for (int i = 0; i < 12; ++i) made.push_back(MakeBackup(*ctx, "test").name);
  // Backups named by an earlier version ("-2") sort among them by number, not as text.
  fs::create_directories(Backups() / "2026-12-15_085959-10");
  fs::create_directories(Backups() / "2026-12-15_085959-9");
  std::vector<std::string> expected = {"2026-12-15_085959-9", "2026-12-15_085959-10"};
  expected.insert(expected.end(), made.begin(), made.end());
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(made[10], "2026-12-15_090000-011");
}

TEST_F(RestoreTest, LeftoversOfAStoppedBackupOrRemovalAreGoneAtTheNextStart) {
  fs::create_directories(Backups() / ".partial-2026-12-15_090000");
  fs::create_directories(Backups() / ".removing-2026-12-14_090000");
  test::WriteBytes(Backups() / ".removing-2026-12-14_090000" / "Stations.DB", "x");
  test::WriteBytes(Data("Stations.DB.restoring"), "half");
  // The marker of a restore that was stopped while it wrote it.
  test::WriteBytes(dir.Path() / "dialkeeper.restore.tmp", "copy");
  Restart();
  EXPECT_THAT(Leftovers(dir.Path()), IsEmpty());
  EXPECT_THAT(Names(), IsEmpty());
}

TEST_F(RestoreTest, ABackupsFolderThatIsALinkIsRefused) {
  const fs::path elsewhere = dir.Path() / "elsewhere";
  fs::create_directories(elsewhere / "2026-12-01_000000");
  fs::create_directory_symlink(elsewhere, Backups());
  const BackupOutcome backup = MakeBackup(*ctx, "test");
  EXPECT_FALSE(backup.ok);
  EXPECT_THAT(backup.message, HasSubstr("symbolic link"));
  EXPECT_THAT(ListBackups(Backups()), IsEmpty());
  std::ostringstream out, err;
  EXPECT_EQ(RunBackupsCommand(*ctx, {}, out, err), 1);
  EXPECT_THAT(err.str(), HasSubstr("symbolic link"));
  // Nothing was made or pruned where the link points.
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
  ShutDown(*ctx);
  ctx.reset();
  const RestoreOutcome outcome = Restore("2026-12-01_000000");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_THAT(outcome.message, HasSubstr("symbolic link"));
}

TEST_F(RestoreTest, AFifoInABackupNeitherHoldsUpTheListNorIsCopied) {
  AddStation(5975000, "BBC");
  Flush();
  const BackupOutcome backup = MakeBackup(*ctx, "test");
  ASSERT_TRUE(backup.ok);
  fs::remove(Backups() / backup.name / "Stations.DB");
  ASSERT_EQ(::mkfifo((Backups() / backup.name / "Stations.DB").c_str(), 0644), 0);
  std::ostringstream out, err;
  EXPECT_EQ(RunBackupsCommand(*ctx, {}, out, err), 0);
  EXPECT_THAT(out.str(), HasSubstr(backup.name));
  EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("1 station")));
  // A FIFO in the data folder is never copied into a backup either.
  ASSERT_EQ(::mkfifo(Data("notes.fifo").c_str(), 0644), 0);
  SetTime(11, 0, 0);
  const BackupOutcome second = MakeBackup(*ctx, "test");
  ASSERT_TRUE(second.ok) << second.message;
  EXPECT_FALSE(fs::exists(fs::symlink_status(Backups() / second.name / "notes.fifo")));
}

TEST_F(RestoreTest, AMissingRecordFileInAFolderInUseIsReported) {
  AddStation(5975000, "BBC");
  ShutDown(*ctx);
  ctx.reset();
  for (const char* file : {"RadioBand.DB", "Stations.DB", "Operator.txt"}) {
    SCOPED_TRACE(file);
    fs::remove(Data(file));
    Start();
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_THAT(report.problems.front(), HasSubstr(file));
    EXPECT_THAT(report.problems.front(), HasSubstr("missing"));
    EXPECT_THAT(PendingLog() + DebugLog(), HasSubstr("missing"));
    ShutDown(*ctx);
    ctx.reset();
  }
  // A brand-new folder starts quietly.
  fs::remove_all(DataDir());
  Start();
  EXPECT_THAT(report.problems, IsEmpty());
}

TEST_F(RestoreTest, TheFolderStaysHeldWhenAFileInItIsRemoved) {
  // Removing whatever file a lock could live in does not let a second program in.
  for (const auto& e : fs::directory_iterator(DataDir()))
    if (e.path().filename().string().find("lock") != std::string::npos) fs::remove(e.path());
  Context second(dir.Path());
  const StartupReport started = Startup(second);
  EXPECT_FALSE(started.ok);
  EXPECT_THAT(started.problems.front(), HasSubstr("Another Dialkeeper"));
}

}  // namespace
}  // namespace dk
