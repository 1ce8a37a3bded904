#include "session/backups.h"

#include <algorithm>
#include <cstdio>

#include "foundation/text_utils.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "storage/record_file.h"
#include "storage/store_check.h"
#include "storage/store_kinds.h"

namespace dk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLockFile = "dialkeeper.lock";
// A backup being written; renamed to its own name once whole, and removed when it fails.
constexpr std::string_view kPartialPrefix = ".partial-";

// "2026-12-18_031500": a backup's name is the local time it was made.
bool IsBackupName(std::string_view name) {
  constexpr std::string_view kShape = "dddd-dd-dd_dddddd";
  if (name.size() < kShape.size()) return false;
  for (size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = name[i] >= '0' && name[i] <= '9';
    if (kShape[i] == 'd' ? !digit : name[i] != kShape[i]) return false;
  }
  // Two backups in one second: the second gets "-2", "-3" ...
  const std::string_view rest = name.substr(kShape.size());
  return rest.empty() || (rest.size() > 1 && rest[0] == '-' && DigitsValue(rest.substr(1)));
}

std::string StampName(const LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

std::vector<std::string> BackupNames(const fs::path& backupsFolder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(backupsFolder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && IsBackupName(it->path().filename().string()))
      names.push_back(it->path().filename().string());
  // The names are times, so their order is the order the backups were made in; a "-2" after a
  // name sorts after it and before the next second's.
  std::sort(names.begin(), names.end());
  return names;
}

// The files of the folder that a backup holds, in name order.
std::vector<fs::path> BackedUpFiles(const fs::path& folder, std::error_code& ec) {
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError) && IsBackedUpFile(it->path().filename().string()))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Copies every backed-up file of from into the new folder to; false with the reason.
bool CopyFolder(const fs::path& from, const fs::path& to, BackupFileCopier copy,
                std::string* error) {
  std::error_code ec;
  const std::vector<fs::path> files = BackedUpFiles(from, ec);
  if (ec) {
    *error = "cannot read " + from.string() + ": " + ec.message();
    return false;
  }
  for (const fs::path& file : files)
    if (!copy(file, to / file.filename(), error)) return false;
  return true;
}

void RemoveOldest(const fs::path& backupsFolder, int keep, std::string_view spare,
                  ActivityLog& log) {
  std::vector<std::string> names = BackupNames(backupsFolder);
  std::erase(names, spare);
  for (size_t i = 0; i + static_cast<size_t>(keep) < names.size(); ++i) {
    std::error_code ec;
    fs::remove_all(backupsFolder / names[i], ec);
    if (ec)
      log.Warning("Backups: cannot remove the old backup " + names[i] + ": " + ec.message());
    else
      log.Info("Backups: removed the old backup " + names[i] + ".");
  }
}

template <class... Rec>
std::vector<std::pair<std::string, int32_t>> RecordCounts(const fs::path& folder) {
  std::vector<std::pair<std::string, int32_t>> counts;
  auto add = [&](std::string_view file, std::string_view word) {
    if (const auto n = RecordCountInHeader(folder / file)) counts.emplace_back(std::string(word), *n);
  };
  (add(StoreKind<Rec>::kFile, StoreKind<Rec>::kName), ...);
  return counts;
}

// Makes the data folder's files those of the backup: files the backup lacks go, and each of the
// backup's files is written under a temporary name and renamed over the old one, so that no
// file is ever left half written.
bool ReplaceFiles(const fs::path& dataDir, const fs::path& backup, std::string* error) {
  std::error_code ec;
  const std::vector<fs::path> wanted = BackedUpFiles(backup, ec);
  if (ec) {
    *error = "cannot read the backup " + backup.string() + ": " + ec.message();
    return false;
  }
  for (const fs::path& file : wanted) {
    const fs::path target = dataDir / file.filename();
    const fs::path temporary = dataDir / (file.filename().string() + ".restoring");
    if (!CopyBackupFile(file, temporary, error)) {
      fs::remove(temporary, ec);
      return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
      *error = "cannot replace " + target.string() + ": " + ec.message();
      return false;
    }
  }
  const std::vector<fs::path> present = BackedUpFiles(dataDir, ec);
  for (const fs::path& file : present) {
    const bool inBackup = std::any_of(wanted.begin(), wanted.end(), [&](const fs::path& w) {
      return w.filename() == file.filename();
    });
    if (!inBackup && !fs::remove(file, ec)) {
      *error = "cannot remove " + file.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace

int KeepBackups(const SystemProperties& properties) {
  for (const PropertyEntry& entry : properties.Entries()) {
    if (entry.name != kKeepBackupsKey) continue;
    const std::optional<int> keep = DigitsValue(Trim(entry.value));
    if (!keep || *keep < 1 || *keep > kMostKeptBackups) return kDefaultKeepBackups;
    return *keep;
  }
  return kDefaultKeepBackups;
}

fs::path BackupsFolder(const Context& ctx) { return ctx.WorkingDir() / kBackupsFolderName; }

bool IsBackedUpFile(std::string_view fileName) {
  if (fileName == kLockFile || IsStagingFile(fileName)) return false;
  // What a restore was writing when it stopped.
  return !fileName.ends_with(".restoring");
}

std::string FolderFingerprint(const fs::path& dataDir) {
  std::error_code ec;
  std::string text;
  for (const fs::path& file : BackedUpFiles(dataDir, ec)) {
    std::error_code fileError;
    const auto size = fs::file_size(file, fileError);
    const auto time = fs::last_write_time(file, fileError);
    text += file.filename().string() + ' ' + std::to_string(size) + ' ' +
            std::to_string(time.time_since_epoch().count()) + '\n';
  }
  return text;
}

bool CopyBackupFile(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) *error = "cannot write " + to.string() + ": " + ec.message();
  return !ec;
}

BackupOutcome MakeBackup(Context& ctx, std::string_view reason, std::string_view spare) {
  BackupOutcome outcome;
  ActivityLog& log = ctx.Log();
  const fs::path folder = BackupsFolder(ctx);
  auto failed = [&](const std::string& why) {
    outcome.message = "The data folder was not backed up (" + why + "). Your work goes on.";
    log.Warning("Backups: " + outcome.message);
    return outcome;
  };
  // The folder is copied as it stands: a backup never writes into it, so it cannot change what
  // the work it is made for writes or reports. The records are on disk as they are saved; index
  // files and Operator.txt that still lag behind them are named by the dirty marker, which the
  // copy holds too, so a restore rebuilds them at its first start.
  std::string why;

  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return failed("cannot create " + folder.string() + ": " + ec.message());
  const std::string stamp = StampName(ctx.GetClock().Now());
  std::string name = stamp;
  for (int n = 2; fs::exists(folder / name, ec); ++n) name = stamp + "-" + std::to_string(n);
  const fs::path partial = folder / (std::string(kPartialPrefix) + name);
  fs::remove_all(partial, ec);
  fs::create_directory(partial, ec);
  if (ec) return failed("cannot create " + partial.string() + ": " + ec.message());
  if (!CopyFolder(ctx.DataDir(), partial, ctx.BackupCopier(), &why)) {
    fs::remove_all(partial, ec);
    return failed(why);
  }
  fs::rename(partial, folder / name, ec);
  if (ec) {
    const std::string message = "cannot name it " + name + ": " + ec.message();
    fs::remove_all(partial, ec);
    return failed(message);
  }
  outcome.ok = true;
  outcome.name = name;
  outcome.message = "The data folder was backed up to " + (folder / name).string() + ".";
  log.Info("Backups: " + std::string(reason) + ": backed up to " + name + ".");
  RemoveOldest(folder, KeepBackups(ctx.Properties()), spare, log);
  return outcome;
}

std::vector<BackupEntry> ListBackups(const fs::path& backupsFolder) {
  std::vector<BackupEntry> entries;
  for (const std::string& name : BackupNames(backupsFolder)) {
    BackupEntry entry;
    entry.name = name;
    std::error_code ec;
    for (const fs::path& file : BackedUpFiles(backupsFolder / name, ec)) {
      std::error_code sizeError;
      const auto size = fs::file_size(file, sizeError);
      if (!sizeError) entry.bytes += size;
    }
    entry.records =
        RecordCounts<StationRec, ReceptionReportRec, LogEntryRec, LocationRec, EquipSetRec,
                     EquipmentRec, NetworkRec, RadioBandRec>(backupsFolder / name);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string RecordsText(const BackupEntry& entry) {
  std::string text;
  for (const auto& [word, n] : entry.records) {
    std::string counted = std::to_string(n) + " " + word;
    if (n != 1) counted = counted.ends_with("y") ? counted.substr(0, counted.size() - 1) + "ies"
                                                 : counted + "s";
    text += (text.empty() ? "" : ", ") + counted;
  }
  return text;
}

std::string SizeText(uintmax_t bytes) {
  char text[32];
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  if (bytes < 1024 * 1024)
    std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) / 1024.0);
  else
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

RestoreOutcome RestoreBackup(Context& ctx, const std::string& name) {
  RestoreOutcome outcome;
  const fs::path backup = BackupsFolder(ctx) / name;
  std::error_code ec;
  // Only a backup's own name: never a path that leads elsewhere.
  if (!IsBackupName(name) || !fs::is_directory(backup, ec)) {
    outcome.status = 2;
    outcome.message = "There is no backup " + name + " in " + BackupsFolder(ctx).string() +
                      " (dialkeeper backups lists them).";
    return outcome;
  }
  const StartupReport started = Startup(ctx);
  if (!started.ok) {
    outcome.message = started.problems.empty() ? "The data folder cannot be opened."
                                               : started.problems.front();
    return outcome;
  }
  ctx.Log().Info("Restore: putting back the backup " + name + ".");
  const BackupOutcome saved = MakeBackup(ctx, "before restore", name);
  if (!saved.ok) {
    ShutDown(ctx);
    outcome.message = "Nothing was restored: the current data folder could not be saved first. " +
                      saved.message;
    return outcome;
  }
  outcome.savedAs = saved.name;
  ctx.Stores().CloseAll();
  std::string why;
  const bool replaced = ReplaceFiles(ctx.DataDir(), backup, &why);
  if (!replaced) ctx.Log().Warning("Restore: " + why);
  ShutDown(ctx);
  if (!replaced) {
    outcome.message = "The backup " + name + " was not restored completely (" + why +
                      "). The data folder as it was is in the backup " + saved.name +
                      " (dialkeeper restore " + saved.name + ").";
    return outcome;
  }

  // The restored folder is checked as a fresh start finds it.
  Context check(ctx.WorkingDir());
  const StartupReport checkStart = Startup(check);
  if (!checkStart.ok) {
    outcome.message = "The backup " + name + " was put back but could not be checked: " +
                      (checkStart.problems.empty() ? std::string() : checkStart.problems.front());
    return outcome;
  }
  check.Log().Info("Restore: the data folder is the backup " + name +
                   "; the folder before it is in the backup " + saved.name + ".");
  const StoreCheckReport report = CheckStores(check.Stores());
  outcome.checkLines = report.summary;
  for (const auto& line : checkStart.repairs) outcome.checkLines.push_back("repaired: " + line);
  for (const auto& line : checkStart.problems) outcome.checkLines.push_back("problem: " + line);
  for (const auto& line : report.problems) outcome.checkLines.push_back("problem: " + line);
  std::string flushError;
  const bool flushed = ShutDown(check, &flushError);
  if (!flushed) outcome.checkLines.push_back("problem: " + flushError);
  const bool sound = report.problems.empty() && checkStart.problems.empty() && flushed;
  if (!sound) {
    outcome.message = "The backup " + name + " was put back, but the check found problems (above)." +
                      " The data folder as it was is in the backup " + saved.name + ".";
    return outcome;
  }
  outcome.status = 0;
  outcome.message = "Restored the backup " + name + "; the data folder is sound. The folder as it" +
                    " was before is in the backup " + saved.name + ".";
  return outcome;
}

}  // namespace dk
