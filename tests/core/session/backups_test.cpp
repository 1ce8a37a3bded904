/*
 * Makes backups of a real temporary folder and restores them, then compares the folders file by
 * file. Backups come from three directions: ShutDown with the backup setting on, direct calls to
 * MakeBackup, and the maintenance screens. Names are built from the clock, so tests call SetTime
 * before each backup whose name they check. A running context holds the folder, so most restore
 * tests shut down and drop ctx before a second Context restores.
 */
#include "session/backups.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sstream>

#include "backups_fixture.h"
#include "fake_host.h"
#include "maintenance/maintain_dataset_screen.h"
#include "maintenance/search_replace_screen.h"
#include "maintenance/wait_screen.h"
#include "session/backup_command.h"
#include "session/lifecycle.h"

namespace dk {
namespace {

namespace fs = std::filesystem;
using test::FolderBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;

// A disk that fills up after the first file of a backup.
int g_copiesBeforeFull = 0;
// Takes the place of CopyBackupFile through ctx->BackupCopier(). With the counter at 1, the first
// call copies and leaves 0, and the second fails with the system's text for a full disk. The
// counter keeps falling below zero, so later calls fail too; a test must set it before use.
bool CopyUntilFull(const fs::path& from, const fs::path& to, std::string* error) {
  if (g_copiesBeforeFull-- <= 0) {
    *error = "cannot write " + to.string() + ": " + std::strerror(ENOSPC);
    return false;
  }
  return CopyBackupFile(from, to, error);
}

class BackupsTest : public test::BackupsFixture {
 protected:
  // Restarts after writing, so that the ctx a test goes on with has started with the new text.
  void WriteProperties(const std::string& text) {
    test::WriteBytes(Data("systemproperties.ini"), text);
    Restart();
  }
  // Shuts the folder down as the program does, with the backup at shut-down turned on.
  void ShutDownAsTheProgram() {
    // Must be set before ShutDown, which makes the backup itself. A failed ASSERT here leaves only
    // this helper, with ctx still in place.
    ctx->BackUpAtShutDown() = true;
    ASSERT_TRUE(ShutDown(*ctx));
    ctx.reset();
  }
};

TEST_F(BackupsTest, AShutDownThatChangedSomethingLeavesABackupOfTheFolderAsItWasLeft) {
  AddStation(5975000, "BBC");
  SetTime(22, 5, 9);
  ShutDownAsTheProgram();
  ASSERT_THAT(Names(), ElementsAre("2026-12-15_220509"));
  // Data is read after the shut-down has finished, so equality means that the backup holds the
  // final state of every file, including whatever the shut-down itself wrote.
  EXPECT_EQ(FolderBytes(Backups() / "2026-12-15_220509"), FolderBytes(dir.Path() / "Data"));

  // A run that only looks changes nothing and backs nothing up.
  Start();
  ShutDownAsTheProgram();
  EXPECT_THAT(Names(), ElementsAre("2026-12-15_220509"));
}

// The added station is a change that would call for a backup, so only the setting holds it back.
// Not even the Backups folder is created.
TEST_F(BackupsTest, ToolsThatLeaveTheSettingOffNeverBackUp) {
  AddStation(5975000, "BBC");
  ShutDown(*ctx);
  ctx.reset();
  EXPECT_FALSE(fs::exists(Backups()));
}

// The loop makes backups from 10:00 to 10:10, eleven in all. With the usual limit of ten, the one
// of 10:00 goes and 100100 becomes the oldest.
TEST_F(BackupsTest, TheEleventhBackupRemovesTheOldestAndASecondInOneSecondGetsItsOwnName) {
  for (int i = 0; i < 11; ++i) {
    SetTime(10, i, 0);
    ASSERT_TRUE(MakeBackup(*ctx, "test").ok);
  }
  std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(names.front(), "2026-12-15_100100");
  EXPECT_EQ(names.back(), "2026-12-15_101000");

  // The clock still stands at 10:10:00, so the plain name is taken and "-002" is added. The
  // suffixed name sorts after the plain one, which keeps the list in order of age. This twelfth
  // backup pushes out 100100.
  const BackupOutcome again = MakeBackup(*ctx, "test");
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.name, "2026-12-15_101000-002");
  names = Names();
  EXPECT_EQ(names.back(), "2026-12-15_101000-002");
  EXPECT_EQ(names.front(), "2026-12-15_100200");
  // Nothing half made is left beside them.
  for (const auto& e : fs::directory_iterator(Backups()))
    EXPECT_THAT(e.path().filename().string(), ::testing::Not(::testing::StartsWith(".")));
}

// Blanks around the number are ignored. 999 is accepted but 1000 is not; zero, negative numbers
// and words also give 10 rather than the nearest allowed value.
TEST_F(BackupsTest, KeepBackupsComesFromTheSystemPropertiesAndFallsBackToTen) {
  const std::pair<std::string, int> cases[] = {
      {"", 10},
      {"keepBackups=3\r\n", 3},
      {"keepBackups= 25 \r\n", 25},
      {"keepBackups=0\r\n", 10},
      {"keepBackups=1000\r\n", 10},
      {"keepBackups=-2\r\n", 10},
      {"keepBackups=many\r\n", 10},
      {"keepBackups=999\r\n", 999},
  };
  for (const auto& [text, keep] : cases) {
    WriteProperties(text);
    EXPECT_EQ(KeepBackups(ctx->Properties()), keep) << text;
  }
  // Four backups under a limit of 2 leave those of 11:02 and 11:03, so the limit read from the
  // file is the one that MakeBackup applies.
  WriteProperties("keepBackups=2\r\n");
  for (int i = 0; i < 4; ++i) {
    SetTime(11, i, 0);
    ASSERT_TRUE(MakeBackup(*ctx, "test").ok);
  }
  EXPECT_THAT(Names(), ElementsAre("2026-12-15_110200", "2026-12-15_110300"));
}

TEST_F(BackupsTest, ABackupIntoAFullDiskIsToldAndTheShutDownStillCompletes) {
  AddStation(5975000, "BBC");
  // One file gets through before the failure, so there is a partly filled backup to clear away.
  g_copiesBeforeFull = 1;
  ctx->BackupCopier() = &CopyUntilFull;
  ctx->BackUpAtShutDown() = true;
  ASSERT_TRUE(ShutDown(*ctx));
  EXPECT_THAT(ctx->ShutDownBackupNotice(), HasSubstr("was not backed up"));
  EXPECT_THAT(ctx->ShutDownBackupNotice(), HasSubstr("No space left on device"));
  EXPECT_THAT(DebugLog(), HasSubstr("No space left on device"));
  // The notice belongs to the context, so it is checked before this.
  ctx.reset();
  // No backup and nothing half written; the folder itself is whole and opens again.
  EXPECT_THAT(Names(), IsEmpty());
  // Looks at the folder itself because ListBackups leaves out entries that are not backups, and a
  // half-made one could hide there. is_empty throws if the folder is missing.
  EXPECT_TRUE(fs::is_empty(Backups()));
  Start();
  EXPECT_EQ(db().Stations().RecordCount(), 1);
}

// The same with a real refusal of the kernel: a file size limit makes every write past 4 KB
// fail, as a full disk does, while the records themselves are already on disk.
TEST_F(BackupsTest, ABackupTheSystemRefusesToWriteLeavesAWholeShutDown) {
  for (int i = 0; i < 6; ++i) AddStation(5975000 + 5000 * i, "BBC" + std::to_string(i));
  Flush();
  // The limit below only bites on files larger than 4096 bytes. If six stations took less, the
  // copy would succeed and the test would prove nothing.
  ASSERT_GT(fs::file_size(Data("Stations.DB")), 4096u);
  auto shutDownOnAFullDisk = [this] {
    // By default this signal ends the process. Ignored, it lets the write return an error that the
    // program can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    ctx->BackUpAtShutDown() = true;
    const bool shutDown = ShutDown(*ctx);
    const bool told = ctx->ShutDownBackupNotice().find("was not backed up") != std::string::npos;
    std::exit(shutDown && told ? 0 : 1);
  };
  // EXPECT_EXIT runs the lambda in a child process, so the size limit and the ignored signal never
  // reach the other tests. The parent can't see the child's ctx, so the exit code carries both
  // results: 0 only if the shut-down succeeded and the notice was given.
  EXPECT_EXIT(shutDownOnAFullDisk(), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(fs::is_empty(Backups()));
  Restart();
  EXPECT_EQ(db().Stations().RecordCount(), 6);
}

// A regular file occupies the path, so the folder can't be created. The station saved afterwards
// shows that the context is still usable.
TEST_F(BackupsTest, ABackupsFolderThatCannotBeMadeIsToldAndTheWorkGoesOn) {
  test::WriteBytes(Backups(), "a file where the folder should be");
  const BackupOutcome outcome = MakeBackup(*ctx, "test");
  EXPECT_FALSE(outcome.ok);
  EXPECT_THAT(outcome.message, HasSubstr("was not backed up"));
  EXPECT_GT(AddStation(5975000, "BBC"), 0);
}

TEST_F(BackupsTest, RestoreBringsBackTheFolderByteForByteAfterBackingUpTheCurrentOne) {
  const int32_t loc = AddLocation("Home");
  const int32_t bbc = AddStation(5975000, "BBC");
  AddReport(bbc, "2026-12-01@21:00", loc);
  Flush();  // as the windows do a moment after a change
  SetTime(12, 0, 0);
  const BackupOutcome before = MakeBackup(*ctx, "test");
  ASSERT_TRUE(before.ok);
  ShutDown(*ctx);
  const auto wanted = FolderBytes(dir.Path() / "Data");

  // A mistake after the backup: a station gone, another added, a location renamed.
  Start();
  ASSERT_EQ(db().Delete<StationRec>(bbc), 0);
  AddStation(6070000, "CFRX");
  // This is a copy of the stored record, so the new name reaches the store only through Save.
  LocationRec home = db().Locations().At(db().Locations().Find(loc));
  home.name = "Cabin";
  ASSERT_EQ(db().Save(Instance::kMain, home), 0);
  ShutDown(*ctx);
  const auto mistaken = FolderBytes(dir.Path() / "Data");
  // If the changes left the files equal, the comparison after the restore would pass without
  // restoring anything.
  ASSERT_NE(mistaken, wanted);
  ctx.reset();

  Context restoring(dir.Path(), std::make_unique<FixedClock>(LocalDateTime{2026, 12, 15, 13}));
  const RestoreOutcome outcome = RestoreBackup(restoring, before.name);
  EXPECT_EQ(outcome.status, 0) << outcome.message;
  EXPECT_THAT(outcome.message, HasSubstr("sound"));
  EXPECT_EQ(outcome.savedAs, "2026-12-15_130000");
  EXPECT_EQ(FolderBytes(dir.Path() / "Data"), wanted);
  // The replaced folder was itself backed up first, under the restoring clock's 13:00, so a
  // restore can be undone.
  EXPECT_EQ(FolderBytes(Backups() / outcome.savedAs), mistaken);
  EXPECT_FALSE(outcome.checkLines.empty());
}

// Right after a change the index files may still lag behind the records: the backup holds the
// dirty marker that says so, and the restored folder is made whole at its first start.
TEST_F(BackupsTest, ABackupTakenWhileIndexesLagRestoresIntoASoundFolder) {
  const int32_t bbc = AddStation(5975000, "BBC");
  AddReport(bbc, "2026-12-01@21:00");
  // Nothing was flushed after the two additions; the case under test exists only while writes are
  // pending.
  ASSERT_TRUE(db().HasPendingWrites());
  const BackupOutcome backup = MakeBackup(*ctx, "test");
  ASSERT_TRUE(backup.ok);
  EXPECT_TRUE(db().HasPendingWrites()) << "a backup must not write into the folder";
  EXPECT_TRUE(fs::exists(Backups() / backup.name / "dialkeeper.dirty"));
  // Removes the station that the restore must bring back. Find at the end shows that the rebuilt
  // index leads to it again.
  ASSERT_EQ(db().Delete<StationRec>(bbc), 0);
  ShutDown(*ctx);
  ctx.reset();

  Context restoring(dir.Path());
  const RestoreOutcome outcome = RestoreBackup(restoring, backup.name);
  EXPECT_EQ(outcome.status, 0) << outcome.message;
  Start();
  EXPECT_EQ(db().Stations().RecordCount(), 1);
  EXPECT_EQ(db().Reports().RecordCount(), 1);
  EXPECT_GT(db().Stations().Find(bbc), 0);
}

TEST_F(BackupsTest, RestoreRefusesWhileAnotherProgramHoldsTheFolder) {
  AddStation(5975000, "BBC");
  const BackupOutcome backup = MakeBackup(*ctx, "test");
  ASSERT_TRUE(backup.ok);
  // Makes the folder differ from the backup, so a restore that went ahead would show in the bytes
  // and in the count of 2.
  AddStation(6070000, "CFRX");
  Flush();
  const auto held = FolderBytes(dir.Path() / "Data");

  Context second(dir.Path());
  const RestoreOutcome outcome = RestoreBackup(second, backup.name);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.message, HasSubstr("Another Dialkeeper"));
  // An empty name means that the refusal came before the current folder was backed up.
  EXPECT_TRUE(outcome.savedAs.empty());
  EXPECT_EQ(FolderBytes(dir.Path() / "Data"), held);
  EXPECT_EQ(db().Stations().RecordCount(), 2);
}

// Seen from Backups, "../Data" and "../Elsewhere" are folders that exist, so existence alone must
// not be enough. The dated name has the right form but no folder.
TEST_F(BackupsTest, RestoreTakesOnlyTheNameOfABackup) {
  ASSERT_TRUE(MakeBackup(*ctx, "test").ok);
  ShutDown(*ctx);
  ctx.reset();
  fs::create_directories(dir.Path() / "Elsewhere");
  for (const std::string name : {"2026-12-14_100000", "../Data", "Elsewhere", "../Elsewhere", ""}) {
    Context restoring(dir.Path());
    const RestoreOutcome outcome = RestoreBackup(restoring, name);
    EXPECT_EQ(outcome.status, 2) << name;
    EXPECT_THAT(outcome.message, HasSubstr("There is no backup")) << name;
  }
  // Still one backup: a refused name doesn't cause the current folder to be backed up either.
  EXPECT_EQ(Names().size(), 1u);
}

// The restore first backs up the current folder, which makes a third backup under a limit of 2.
// Removing the oldest at that moment would delete 090000, the very one being restored.
TEST_F(BackupsTest, RestoringTheOldestOfAFullSetKeepsItUntilItIsBack) {
  WriteProperties("keepBackups=2\r\n");
  SetTime(9, 0, 0);
  ASSERT_TRUE(MakeBackup(*ctx, "test").ok);
  SetTime(9, 1, 0);
  ASSERT_TRUE(MakeBackup(*ctx, "test").ok);
  ShutDown(*ctx);
  ctx.reset();
  Context restoring(dir.Path());
  const RestoreOutcome outcome = RestoreBackup(restoring, "2026-12-15_090000");
  EXPECT_EQ(outcome.status, 0) << outcome.message;
}

TEST_F(BackupsTest, TheListGivesSizesAndTheRecordsOfEachKind) {
  AddLocation("Home");
  AddStation(5975000, "BBC");
  AddStation(6070000, "CFRX");
  SetTime(8, 0, 0);
  ASSERT_TRUE(MakeBackup(*ctx, "test").ok);
  // A folder whose name is not that of a backup must be neither listed nor counted.
  fs::create_directories(Backups() / "notes");
  const std::vector<BackupEntry> entries = ListBackups(Backups());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_GT(entries[0].bytes, 0u);
  EXPECT_THAT(entries[0].records, ::testing::Contains(Pair("station", 2)));
  EXPECT_THAT(entries[0].records, ::testing::Contains(Pair("location", 1)));
  EXPECT_THAT(entries[0].records, ::testing::Contains(Pair("reception report", 0)));

  std::ostringstream out, err;
  EXPECT_EQ(RunBackupsCommand(*ctx, {}, out, err), 0);
  EXPECT_THAT(out.str(), HasSubstr("2026-12-15_080000  "));
  EXPECT_THAT(out.str(), HasSubstr("2 stations, 0 reception reports, 0 log entries, 1 location"));
  EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("notes")));
}

// Units change at 1024, and values are rounded: 830000 / 1024 is 810.5, shown as 811 KB, and
// 2516582 / 1048576 is just under 2.4, shown with one decimal.
TEST(BackupSizeTest, SizesReadAsAPersonWouldSayThem) {
  const std::pair<uintmax_t, const char*> cases[] = {{0, "0 bytes"},       {1, "1 byte"},
                                                     {1023, "1023 bytes"}, {1024, "1 KB"},
                                                     {830000, "811 KB"},   {2516582, "2.4 MB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes), text) << bytes;
}

TEST_F(BackupsTest, EmptyingADatasetAndASearchAndReplaceBackUpFirst) {
  AddStation(5975000, "BBC");
  test::FakeHost host;
  WaitScreen wait;
  MaintainDatasetScreen maintain(*ctx, host, wait);
  maintain.Activate();
  maintain.cbS.checked = true;
  // The answer is queued before Submit, which can't wait for a person here.
  host.yesNoAnswers.push_back(true);
  SetTime(14, 0, 0);
  maintain.Submit();
  EXPECT_EQ(db().Stations().RecordCount(), 0);
  ASSERT_THAT(Names(), ElementsAre("2026-12-15_140000"));
  // The dataset is empty by now, yet the backup counts one station, so it was made before the
  // records went.
  EXPECT_THAT(ListBackups(Backups())[0].records, ::testing::Contains(Pair("station", 1)));

  SearchReplaceScreen replace(*ctx, host);
  replace.Activate();
  // A minute later, so the second backup gets a plain name of its own.
  SetTime(14, 1, 0);
  replace.Submit(SearchReplaceScreen::Row::kNetworks);
  EXPECT_THAT(Names(), ElementsAre("2026-12-15_140000", "2026-12-15_140100"));
}

}  // namespace
}  // namespace dk
