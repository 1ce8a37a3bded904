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
// A backup being removed; renamed so before its files go.
constexpr std::string_view kRemovingPrefix = ".removing-";

// "2026-12-18_031500": a backup's name is the local time it was made; a second backup in the
// same second (or made while the clock stands behind the newest) counts on: "...-002".
constexpr std::string_view kStampShape = "dddd-dd-dd_dddddd";

// The name's place in time: its stamp and its counter (1 for a name without one).
struct BackupKey {
  std::string stamp;
  int counter = 1;
  auto operator<=>(const BackupKey&) const = default;
};

std::optional<BackupKey> ParseBackupName(std::string_view name) {
  if (name.size() < kStampShape.size()) return std::nullopt;
  for (size_t i = 0; i < kStampShape.size(); ++i) {
    const bool digit = name[i] >= '0' && name[i] <= '9';
    if (kStampShape[i] == 'd' ? !digit : name[i] != kStampShape[i]) return std::nullopt;
  }
  BackupKey key{std::string(name.substr(0, kStampShape.size()))};
  const std::string_view rest = name.substr(kStampShape.size());
  if (rest.empty()) return key;
  if (rest.size() < 2 || rest[0] != '-') return std::nullopt;
  const std::optional<int> counter = DigitsValue(rest.substr(1));
  if (!counter || *counter < 1) return std::nullopt;
  key.counter = *counter;
  return key;
}

std::string NameOf(const BackupKey& key) {
  if (key.counter == 1) return key.stamp;
  char counter[16];
  std::snprintf(counter, sizeof counter, "-%03d", key.counter);
  return key.stamp + counter;
}

std::string StampName(const LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// The backups of the folder, oldest first. Hidden folders (a backup being made or removed) are
// never listed, so nothing half made or half removed is ever offered.
std::vector<std::string> BackupNames(const fs::path& backupsFolder) {
  std::vector<std::pair<BackupKey, std::string>> keyed;
  std::error_code ec;
  for (fs::directory_iterator it(backupsFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    const std::string name = it->path().filename().string();
    if (!fs::is_directory(it->symlink_status(typeError))) continue;
    if (auto key = ParseBackupName(name)) keyed.emplace_back(std::move(*key), name);
  }
  // By time, not as text: "...-010" after "...-009", and a name without counter first.
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> names;
  for (auto& [key, name] : keyed) names.push_back(std::move(name));
  return names;
}

// The name for a backup made now: the clock's stamp, unless a backup as new or newer exists (a
// second backup in one second, or a clock set back), when the counter goes on past the newest.
// A name is never given twice, even after the backup that had it was removed, because the newest
// backup is never removed.
std::string NewBackupName(const fs::path& folder, const std::string& stamp) {
  BackupKey key{stamp};
  const std::vector<std::string> names = BackupNames(folder);
  if (!names.empty()) {
    const BackupKey newest = *ParseBackupName(names.back());
    if (key <= newest) key = {newest.stamp, newest.counter + 1};
  }
  std::error_code ec;
  while (fs::exists(fs::symlink_status(folder / NameOf(key), ec))) ++key.counter;
  return NameOf(key);
}

// Whether path names a regular file itself (not through a link): only those are copied or read,
// so that a FIFO or a device can never hold up a backup or the list of backups.
bool IsPlainFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(path, ec));
}

// The files of the folder that a backup holds, in name order.
std::vector<fs::path> BackedUpFiles(const fs::path& folder, std::error_code& ec) {
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (fs::is_regular_file(it->symlink_status(typeError)) &&
        IsBackedUpFile(it->path().filename().string()))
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

// A backup is taken out of the list by one rename before its files go, so that no list and no
// restore ever sees it half removed; what a failure leaves under the hidden name is removed with
// the other leftovers.
void RemoveOldest(const fs::path& backupsFolder, int keep, std::string_view spare,
                  ActivityLog& log) {
  std::vector<std::string> names = BackupNames(backupsFolder);
  // The newest is never removed, whatever is spared.
  if (!names.empty()) names.pop_back();
  std::erase(names, spare);
  const size_t keepOlder = static_cast<size_t>(keep) - 1;
  for (size_t i = 0; i + keepOlder < names.size(); ++i) {
    std::error_code ec;
    const fs::path hidden = backupsFolder / (std::string(kRemovingPrefix) + names[i]);
    fs::rename(backupsFolder / names[i], hidden, ec);
    if (ec) {
      log.Warning("Backups: cannot remove the old backup " + names[i] + ": " + ec.message());
      continue;
    }
    log.Info("Backups: removed the old backup " + names[i] + ".");
    fs::remove_all(hidden, ec);
    if (ec)
      log.Warning("Backups: the files of the old backup " + names[i] + " are left under " +
                  hidden.string() + " (" + ec.message() +
                  "); the next backup or start removes them.");
  }
}

template <class... Rec>
std::vector<std::pair<std::string, int32_t>> RecordCounts(const fs::path& folder) {
  std::vector<std::pair<std::string, int32_t>> counts;
  auto add = [&](std::string_view file, std::string_view word) {
    if (!IsPlainFile(folder / file)) return;
    if (const auto n = RecordCountInHeader(folder / file))
      counts.emplace_back(std::string(word), *n);
  };
  (add(StoreKind<Rec>::kFile, StoreKind<Rec>::kName), ...);
  return counts;
}

}  // namespace

bool IsBackupName(std::string_view name) { return ParseBackupName(name).has_value(); }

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

std::string BackupsFolderRefusal(const fs::path& folder) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(folder, ec);
  if (fs::is_symlink(status))
    return folder.string() + " is a symbolic link; Dialkeeper keeps backups only in a folder of " +
           "its own there, so remove the link";
  if (fs::exists(status) && !fs::is_directory(status)) return folder.string() + " is not a folder";
  return {};
}

void RemoveBackupLeftovers(Context& ctx) {
  std::error_code ec;
  const fs::path folder = BackupsFolder(ctx);
  if (BackupsFolderRefusal(folder).empty()) {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!name.starts_with(kPartialPrefix) && !name.starts_with(kRemovingPrefix)) continue;
      std::error_code removeError;
      fs::remove_all(it->path(), removeError);
      if (removeError)
        ctx.Log().Warning("Backups: cannot remove the leftover " + it->path().string() + ": " +
                          removeError.message());
    }
  }
  // What a restore of an earlier version was writing when it stopped.
  for (fs::directory_iterator it(ctx.DataDir(), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".restoring") continue;
    std::error_code removeError;
    fs::remove(it->path(), removeError);
  }
}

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

  if (const std::string refusal = BackupsFolderRefusal(folder); !refusal.empty())
    return failed(refusal);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return failed("cannot create " + folder.string() + ": " + ec.message());
  RemoveBackupLeftovers(ctx);
  const std::string name = NewBackupName(folder, StampName(ctx.GetClock().Now()));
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
  if (!BackupsFolderRefusal(backupsFolder).empty()) return entries;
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
    if (n != 1)
      counted =
          counted.ends_with("y") ? counted.substr(0, counted.size() - 1) + "ies" : counted + "s";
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

}  // namespace dk
