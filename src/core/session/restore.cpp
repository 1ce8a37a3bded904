// Putting a backup back in place of the data folder, and finishing one that a stop interrupted.
//
// A restore never writes into the data folder. It copies the backup into "Data" inside the
// staging folder ".restore-new" beside it, checks that copy as a fresh start would, and only
// then swaps the folders by two renames: "Data" becomes ".restore-old", the checked copy becomes
// "Data". The marker "dialkeeper.restore" in the working directory says how far it got ("copying
// NAME" until the copy is checked, "ready NAME" from then on), so that the next start takes a
// restore that stopped while copying back (the data folder was never touched) and finishes one
// that stopped while swapping. While a restore runs it holds a lock on the working directory;
// a start that finds the marker and cannot take that lock leaves everything alone.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include "foundation/text_file.h"
#include "session/backups.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "storage/store_check.h"

namespace dk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarkerFile = "dialkeeper.restore";
constexpr std::string_view kStagingFolder = ".restore-new";
constexpr std::string_view kOldFolder = ".restore-old";
constexpr std::string_view kCopying = "copying";
constexpr std::string_view kReady = "ready";

// An advisory lock on a folder, held while the object lives.
class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { Release(); }
  // False when the folder cannot be opened or another program holds it.
  bool Take(const fs::path& folder) {
    Release();
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return true;
    Release();
    return false;
  }
  void Release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd = -1;
};

struct Places {
  explicit Places(const fs::path& workingDir)
      : marker(workingDir / kMarkerFile),
        staging(workingDir / kStagingFolder),
        stagedData(staging / Context::kDataFolderName),
        data(workingDir / Context::kDataFolderName),
        old(workingDir / kOldFolder) {}
  fs::path marker, staging, stagedData, data, old;
};

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool WriteMarker(const Places& at, std::string_view state, const std::string& name,
                 std::string* error) {
  return WriteFileAtomically(at.marker, std::string(state) + " " + name + std::string(kLineEnd),
                             error);
}

// Removes the staging and old folders and then the marker, in that order, so that a marker is
// never missing while anything of the restore is left; false with the reason.
bool Tidy(const Places& at, std::string* error) {
  std::error_code ec;
  for (const fs::path& folder : {at.old, at.staging}) {
    fs::remove_all(folder, ec);
    if (ec) {
      *error = "cannot remove " + folder.string() + ": " + ec.message();
      return false;
    }
  }
  fs::remove(at.marker, ec);
  if (ec) {
    *error = "cannot remove " + at.marker.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// The checked copy takes the data folder's place: the data folder moves aside, the copy moves
// in. Each step is one rename and every step already taken is seen from what exists, so this
// runs again after a stop at any point.
bool Swap(const Places& at, std::string* error) {
  std::error_code ec;
  if (Exists(at.stagedData)) {
    if (Exists(at.data)) {
      if (Exists(at.old)) {
        *error = "both " + at.data.string() + " and " + at.old.string() + " exist";
        return false;
      }
      fs::rename(at.data, at.old, ec);
      if (ec) {
        *error = "cannot move " + at.data.string() + " aside: " + ec.message();
        return false;
      }
    }
    fs::rename(at.stagedData, at.data, ec);
    if (ec) {
      *error = "cannot move the restored folder into place: " + ec.message();
      return false;
    }
  } else if (!Exists(at.data) && Exists(at.old)) {
    // The copy is gone and so is the data folder: the folder as it was goes back.
    fs::rename(at.old, at.data, ec);
    if (ec) {
      *error = "cannot move " + at.old.string() + " back: " + ec.message();
      return false;
    }
  }
  return true;
}

// The record files and Operator.txt that every data folder in use holds; the first one the
// backup lacks, or empty.
std::string MissingFile(const fs::path& backup) {
  for (std::string_view file : EssentialDataFiles()) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(backup / file, ec))) return std::string(file);
  }
  return {};
}

// Copies the backup into the staging folder and checks it there as a fresh start would (the
// start's repairs are made in the copy). False when the copy is not whole and sound; lines get
// the check's lines, *why the reason.
bool StageAndCheck(Context& ctx, const fs::path& backup, const Places& at,
                   std::vector<std::string>& lines, std::string* why) {
  std::error_code ec;
  fs::create_directories(at.stagedData, ec);
  if (ec) {
    *why = "cannot create " + at.stagedData.string() + ": " + ec.message();
    return false;
  }
  for (fs::directory_iterator it(backup, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!fs::is_regular_file(it->symlink_status(typeError))) continue;
    const std::string file = it->path().filename().string();
    if (IsBackedUpFile(file) && !ctx.BackupCopier()(it->path(), at.stagedData / file, why))
      return false;
  }
  if (ec) {
    *why = "cannot read the backup " + backup.string() + ": " + ec.message();
    return false;
  }
  Context check(at.staging);
  const StartupReport started = Startup(check);
  if (!started.ok) {
    *why = started.problems.empty() ? "it cannot be opened" : started.problems.front();
    return false;
  }
  const StoreCheckReport report = CheckStores(check.Stores());
  lines = report.summary;
  for (const auto& line : started.repairs) lines.push_back("repaired: " + line);
  for (const auto& line : started.problems) lines.push_back("problem: " + line);
  for (const auto& line : report.problems) lines.push_back("problem: " + line);
  std::string flushError;
  if (!ShutDown(check, &flushError)) lines.push_back("problem: " + flushError);
  if (std::any_of(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.starts_with("problem: "); })) {
    *why = "the check found problems (above)";
    return false;
  }
  return true;
}

}  // namespace

RestoreOutcome RestoreBackup(Context& ctx, const std::string& name) {
  RestoreOutcome outcome;
  const fs::path backupsFolder = BackupsFolder(ctx);
  const fs::path backup = backupsFolder / name;
  const Places at(ctx.WorkingDir());
  std::error_code ec;
  if (const std::string refusal = BackupsFolderRefusal(backupsFolder); !refusal.empty()) {
    outcome.status = 2;
    outcome.message = "Nothing was restored: " + refusal + ".";
    return outcome;
  }
  // Only a backup's own name: never a path that leads elsewhere.
  if (!IsBackupName(name) || !fs::is_directory(fs::symlink_status(backup, ec))) {
    outcome.status = 2;
    outcome.message = "There is no backup " + name + " in " + backupsFolder.string() +
                      " (dialkeeper backups lists them).";
    return outcome;
  }
  const std::string nothing = "Nothing was restored: the data folder is as it was. ";
  if (const std::string missing = MissingFile(backup); !missing.empty()) {
    outcome.message =
        nothing + "The backup " + name + " is not complete: it has no " + missing + ".";
    return outcome;
  }
  const StartupReport started = Startup(ctx);
  if (!started.ok) {
    outcome.message =
        started.problems.empty() ? "The data folder cannot be opened." : started.problems.front();
    return outcome;
  }
  // What this run writes is the restore's; a backup at its end would only copy the backup back.
  ctx.BackUpAtShutDown() = false;
  ActivityLog& log = ctx.Log();
  FolderLock workLock;
  auto giveUp = [&](const std::string& message) {
    std::string why;
    if (!Tidy(at, &why)) log.Warning("Restore: " + why + "; the next start removes it.");
    log.Warning("Restore: " + message);
    ShutDown(ctx);
    outcome.message = message;
    return outcome;
  };
  if (!workLock.Take(ctx.WorkingDir())) {
    ShutDown(ctx);
    outcome.message = nothing + "Another Dialkeeper is restoring a backup into " +
                      ctx.WorkingDir().string() + ".";
    return outcome;
  }
  log.Info("Restore: putting back the backup " + name + ".");
  const BackupOutcome saved = MakeBackup(ctx, "before restore", name);
  if (!saved.ok) {
    ShutDown(ctx);
    outcome.message =
        "Nothing was restored: the current data folder could not be saved first. " + saved.message;
    return outcome;
  }
  outcome.savedAs = saved.name;
  std::string why;
  // Leftovers of a restore taken back by hand are not this one's.
  if (!Tidy(at, &why) || !WriteMarker(at, kCopying, name, &why))
    return giveUp(nothing + "(" + why + ")");
  if (!StageAndCheck(ctx, backup, at, outcome.checkLines, &why))
    return giveUp(nothing + "The backup " + name + " is not a sound data folder: " + why + ".");
  // Everything this run still holds goes to disk before the folder it belongs to moves away.
  std::string flushError;
  if (!ctx.Stores().Flush(&flushError)) return giveUp(nothing + flushError);
  ctx.Stores().CloseAll();
  // The copy is held from here on, so that once it is the data folder no other program gets in.
  FolderLock stagedLock;
  if (!stagedLock.Take(at.stagedData) || !WriteMarker(at, kReady, name, &why))
    return giveUp(nothing + "(" + (why.empty() ? "cannot lock the copy" : why) + ")");
  if (!Swap(at, &why)) {
    log.Warning("Restore: " + why);
    ShutDown(ctx);
    outcome.message = "The backup " + name + " could not be put in place (" + why +
                      "). The next start of Dialkeeper finishes the restore or takes it back; " +
                      "the folder as it was is also in the backup " + saved.name + ".";
    return outcome;
  }
  if (!Tidy(at, &why)) log.Warning("Restore: " + why + "; the next start removes it.");
  log.Info("Restore: the data folder is the backup " + name + "; the folder before it is in the " +
           "backup " + saved.name + ".");
  ShutDown(ctx);
  outcome.status = 0;
  outcome.message = "Restored the backup " + name + "; the data folder is sound. The folder as it" +
                    " was before is in the backup " + saved.name + ".";
  return outcome;
}

RestoreRecovery FinishInterruptedRestore(const fs::path& workingDir) {
  RestoreRecovery recovery;
  const Places at(workingDir);
  std::string why;
  const fs::path markerTemporary = at.marker.string() + ".tmp";
  const bool marked = Exists(at.marker);
  if (!marked && !Exists(at.staging) && !Exists(at.old) && !Exists(markerTemporary))
    return recovery;
  FolderLock workLock;
  const bool held = workLock.Take(workingDir);
  if (!marked) {
    // A restore whose marker is gone had finished, or had not yet begun: what it left is only a
    // copy, or the marker it was writing. A restore under way holds the working directory, and
    // what it is writing stays.
    std::error_code ec;
    if (held) {
      Tidy(at, &why);
      fs::remove(markerTemporary, ec);
    }
    return recovery;
  }
  if (!held) {
    recovery.ok = false;
    recovery.problem = "Another Dialkeeper is restoring a backup into " + workingDir.string() +
                       "; wait until it has finished. Nothing was changed.";
    return recovery;
  }
  const auto lines = ReadTextLines(at.marker);
  const std::string line = lines && !lines->empty() ? lines->front() : std::string();
  const size_t space = line.find(' ');
  const std::string state = line.substr(0, space);
  const std::string name = space == std::string::npos ? std::string() : line.substr(space + 1);
  bool done = true;
  if (state == kReady) {
    done = Swap(at, &why);
    recovery.repair = "Finished the interrupted restore of the backup " + name + ".";
  } else {
    // The copy was not yet checked: the data folder is the one to keep.
    if (!Exists(at.data) && Exists(at.old)) done = Swap(at, &why);
    recovery.repair = "Took back the interrupted restore of the backup " + name +
                      "; the data folder is as it was before it.";
  }
  if (done) done = Tidy(at, &why);
  std::error_code ec;
  fs::remove(markerTemporary, ec);
  if (!done) {
    recovery.ok = false;
    recovery.repair.clear();
    recovery.problem = "A restore that was interrupted could not be finished (" + why +
                       "); nothing else was changed.";
  }
  return recovery;
}

}  // namespace dk
