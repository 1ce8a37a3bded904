/*
 * Takes a data folder into use and lets it go again, with the Context carrying the state between
 * the two. Startup settles an unfinished restore, takes an exclusive lock on the folder, and only
 * then opens the logs, clears leftovers, loads the settings and opens the stores. A failure up to
 * the lock returns with ok false; what is found later goes into the report and leaves ok true.
 * ShutDown flushes and closes the stores, backs the folder up if it differs from the fingerprint
 * Startup took, and gives up the lock last.
 */
#include "session/lifecycle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "foundation/text_file.h"

namespace dk {

namespace {

constexpr uint64_t kStartupArchiveThreshold = 1000000;

// Files an interrupted import may have left behind, removed at every start.
constexpr std::array<std::string_view, 30> kStagingFiles = {
    "aLocations.DB",    "alIdxId.idx",      "alIdxOldId.idx", "aNetworks.DB",    "anIdxId.idx",
    "anIdxOldId.idx",   "anIdxA.idx",       "aEquipSets.DB",  "aesIdxId.idx",    "aesIdxOldId.idx",
    "aEquipment.DB",    "aeIdxId.idx",      "aeIdxOldId.idx", "aStations.DB",    "asIdxId.idx",
    "asIdxOldId.idx",   "aRecepReports.DB", "arIdxId.idx",    "arIdxOldId.idx",  "aLogEntry.DB",
    "aNewLogEntry.DB",  "anLogEntry.DB",    "aleIdxId.idx",   "aleIdxOldId.idx", "anleIdxId.idx",
    "anleIdxOldId.idx", "arbIdxN.idx",      "arbIdxId.idx",   "arbIdxF.idx",     "arbIdxOldId.idx"};

// Called only once the lock is held, so a second program that is turned away never opens the log
// files of the first.
void OpenLogs(Context& ctx) {
  ActivityLog& log = ctx.Log();
  log.Open(1, "Debug.log", false);
  log.SetArchiveThreshold(kStartupArchiveThreshold);
  log.Open(2, "special.log", false);
  log.Open(3, "IO.log", false);
}

// The data folder is made when missing so that a first start on an empty folder just works.
bool EnsureDataFolder(Context& ctx, StartupReport& report) {
  std::error_code ec;
  if (std::filesystem::is_directory(ctx.DataDir(), ec)) return true;
  if (std::filesystem::create_directories(ctx.DataDir(), ec) && !ec) {
    ctx.Log().Info("Created the data folder " + ctx.DataDir().string());
    return true;
  }
  report.ok = false;
  report.problems.push_back("Cannot create the data folder " + ctx.DataDir().string() + ": " +
                            (ec ? ec.message() : "a file of that name is in the way"));
  return false;
}

// A second program on the same data folder would overwrite the first one's records and log. The
// lock is on the folder itself, so that no file can be removed or replaced to get past it.
bool LockDataFolder(Context& ctx, StartupReport& report) {
  const auto path = ctx.DataDir();
  // O_DIRECTORY refuses anything but a folder. O_CLOEXEC keeps the descriptor out of programs
  // started from this one, which would otherwise go on holding the lock after it is closed here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    report.ok = false;
    report.problems.push_back("Cannot open the data folder " + path.string() + " to hold it.");
    return false;
  }
  // LOCK_NB makes a held lock fail at once instead of waiting. The system drops the lock when the
  // process ends, even in a crash, so no stale lock is left to clear.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    report.ok = false;
    report.problems.push_back("Another Dialkeeper is already working on " + ctx.DataDir().string() +
                              "; close it first. Nothing was changed.");
    return false;
  }
  // From here the Context owns the descriptor: ShutDown closes it, or the destructor if ShutDown
  // never ran.
  ctx.DataFolderLock() = fd;
  return true;
}

// The essential files a folder that is in use lacks. A brand-new folder (none of them) lacks
// nothing: its files are made quietly.
std::vector<std::string_view> MissingDataFiles(Context& ctx) {
  std::vector<std::string_view> missing;
  for (std::string_view file : EssentialDataFiles()) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(ctx.DataFile(file), ec)))
      missing.push_back(file);
  }
  // All nine missing means a new folder and gives an empty list; eight of nine missing gives eight
  // reports.
  if (missing.size() == EssentialDataFiles().size()) missing.clear();
  return missing;
}

// Runs after the stores are opened, since the text says that the empty file has already been made.
void ReportMissingFiles(Context& ctx, const std::vector<std::string_view>& missing,
                        StartupReport& report) {
  for (std::string_view file : missing) {
    const std::string problem =
        "The file " + ctx.DataFile(file).string() + " was missing; " +
        (file == kOperatorFileName ? "the operator settings start empty"
                                   : "an empty one was made, so its records are gone") +
        ". If a backup holds them, put it back (dialkeeper backups lists them).";
    ctx.Log().Warning(problem);
    report.problems.push_back(problem);
  }
}

// Only a missing file is replaced by an empty one; after any other result nothing is written here.
void LoadOperator(Context& ctx) {
  OperatorRec& rec = ctx.Operator();
  if (LoadOperatorSettings(ctx.DataDir(), rec, ctx.Log()) == kOperatorFileMissing) {
    ClearOperatorRec(rec);
    SaveOperatorSettings(ctx.DataDir(), rec, ctx.Log());
  }
}

void LoadQuotas(Context& ctx) {
  const auto file = ctx.DataFile(kSystemPropertiesFile);
  if (!ctx.Properties().ReadFile(file, ctx.Log()))
    ctx.Log().Info("System Properties: " + file.string() +
                   " is missing or unreadable; the default quotas hold.");
  ctx.Quotas() = DeriveQuotas(ctx.Properties());
}

// Errors are ignored, as most starts find none of these files. The lock guarantees that no other
// running program is still staging an import here.
void RemoveStagingFiles(Context& ctx) {
  std::error_code ec;
  for (std::string_view name : kStagingFiles) std::filesystem::remove(ctx.DataFile(name), ec);
}

// An earlier form of the location Id index's name. When both names exist, the current index is
// kept and the old file is left alone rather than replacing it.
void RenameOldLocationIndex(Context& ctx) {
  const auto old = ctx.DataFile("lIdxID.idx");
  const auto current = ctx.DataFile("lIdxId.idx");
  std::error_code ec;
  if (!std::filesystem::exists(old, ec)) return;
  ctx.Log().Warning("Changed filename detected!");
  // On a file system that ignores case both names reach one file, so both seem to exist;
  // equivalent() detects that and lets the rename correct the spelling.
  if (std::filesystem::exists(current, ec) && !std::filesystem::equivalent(old, current, ec)) {
    ctx.Log().Warning("Both lIdxID.idx and lIdxId.idx exist; lIdxId.idx is kept.");
    return;
  }
  std::filesystem::rename(old, current, ec);
}

}  // namespace

// The match is exact, including case. Backups use it too, so a name added to the list is both
// deleted at start and left out of copies and fingerprints.
bool IsStagingFile(std::string_view fileName) {
  return std::find(kStagingFiles.begin(), kStagingFiles.end(), fileName) != kStagingFiles.end();
}

const std::array<std::string_view, 9>& EssentialDataFiles() {
  static constexpr std::array<std::string_view, 9> kFiles = {StoreKind<StationRec>::kFile,
                                                             StoreKind<LocationRec>::kFile,
                                                             StoreKind<NetworkRec>::kFile,
                                                             StoreKind<EquipSetRec>::kFile,
                                                             StoreKind<EquipmentRec>::kFile,
                                                             StoreKind<ReceptionReportRec>::kFile,
                                                             StoreKind<LogEntryRec>::kFile,
                                                             StoreKind<RadioBandRec>::kFile,
                                                             kOperatorFileName};
  return kFiles;
}

StartupReport Startup(Context& ctx) {
  StartupReport report;
  // Comes before EnsureDataFolder, because a restore stopped between its two renames can leave no
  // data folder, and an empty one must not be made in its place.
  const RestoreRecovery restore = FinishInterruptedRestore(ctx.WorkingDir());
  if (!restore.ok) {
    report.ok = false;
    report.problems.push_back(restore.problem);
    return report;
  }
  if (!EnsureDataFolder(ctx, report) || !LockDataFolder(ctx, report)) return report;
  OpenLogs(ctx);
  if (!restore.repair.empty()) {
    ctx.Log().Warning(restore.repair);
    report.repairs.push_back(restore.repair);
  }
  RemoveBackupLeftovers(ctx);
  // Must precede LoadOperator and OpenAll, which create the missing files and so would hide the
  // loss.
  const std::vector<std::string_view> missing = MissingDataFiles(ctx);
  LoadOperator(ctx);
  LoadQuotas(ctx);
  RemoveStagingFiles(ctx);
  RenameOldLocationIndex(ctx);
  // Needs the quotas loaded and the location index already under its current name.
  auto opened = ctx.Stores().OpenAll(ctx.Quotas().refreshDatesAtStartup);
  ReportMissingFiles(ctx, missing, report);
  for (auto& problem : opened.problems) report.problems.push_back(std::move(problem));
  for (auto& repair : opened.repairs) report.repairs.push_back(std::move(repair));
  ctx.Colours().Clear();
  ctx.Colours().Load(ctx.DataDir(), ctx.Log());
  // Taken last, so that files made or repaired during start-up do not count as changes and cause a
  // backup at shut-down.
  ctx.StartFingerprint() = FolderFingerprint(ctx.DataDir());
  return report;
}

bool ShutDown(Context& ctx, std::string* error) {
  ActivityLog& log = ctx.Log();
  log.Enter("ShutDown()");
  // A failed flush does not stop the closing, the backup or the release of the lock; it is only
  // returned at the end.
  const bool flushed = ctx.Stores().Flush(error);
  ctx.Stores().CloseAll();
  // Still holding the folder, so that no other program changes it while it is copied.
  ctx.ShutDownBackupNotice().clear();
  // A context that failed to get the lock has an empty fingerprint, which would look like a
  // change; the lock test keeps it from copying a folder it does not hold.
  if (ctx.BackUpAtShutDown() && ctx.DataFolderLock() >= 0 &&
      FolderFingerprint(ctx.DataDir()) != ctx.StartFingerprint()) {
    const BackupOutcome backup = MakeBackup(ctx, "shut-down");
    if (!backup.ok) ctx.ShutDownBackupNotice() = backup.message;
  }
  log.Debug("Done.");
  log.Exit();
  // The logs close after the backup, which writes its outcome to them.
  log.Close(3);
  log.Close(2);
  log.Close(1);
  if (ctx.DataFolderLock() >= 0) {
    ::close(ctx.DataFolderLock());
    // Keeps the destructor from closing the same number again, when it might already belong to
    // another file.
    ctx.DataFolderLock() = -1;
  }
  return flushed;
}

}  // namespace dk
