#pragma once
// Backups of the data folder: whole copies of "Data" in "Backups/YYYY-MM-DD_HHMMSS/" beside it,
// made at a shut-down that changed something, before the bulk operations that cannot be undone
// (an import's Done, emptying a dataset, a search and replace) and on request. The newest
// `keepBackups` (systemproperties.ini, default 10) are kept. A backup that fails is told and
// logged but never stops the work it was made for. A backup is put back by Restore, which first
// saves the current folder as a backup of its own and then checks what it restored.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/system_properties.h"

namespace dk {

class Context;

inline constexpr std::string_view kBackupsFolderName = "Backups";
inline constexpr std::string_view kKeepBackupsKey = "keepBackups";
inline constexpr int kDefaultKeepBackups = 10;
inline constexpr int kMostKeptBackups = 999;

// The number of backups to keep: `keepBackups` when it is a whole number from 1 to 999,
// otherwise 10.
int KeepBackups(const SystemProperties& properties);

// The folder that holds the backups of ctx's data folder: "Backups" in the working directory.
std::filesystem::path BackupsFolder(const Context& ctx);
// Why backups cannot be made or read in folder (a symbolic link, which would carry the copies and
// the removal of old ones elsewhere, or a file); empty when they can.
std::string BackupsFolderRefusal(const std::filesystem::path& folder);
// Whether name has the form of a backup's name: "2026-12-18_031500", or with a counter after it
// ("2026-12-18_031500-002") for a later backup in the same second.
bool IsBackupName(std::string_view name);
// Removes what a backup or a removal that stopped half way left in the backups folder, and the
// files an earlier restore was writing into the data folder. Requires the data folder held.
void RemoveBackupLeftovers(Context& ctx);

// Whether a file of the data folder belongs in a backup. The lock file and what an unfinished
// import stages are left out: the one belongs to the running program, the other is removed at
// every start.
bool IsBackedUpFile(std::string_view fileName);

// What the files of a data folder look like on disk (names, sizes and modification times of
// the files a backup would copy), so that shut-down can tell whether anything was written.
std::string FolderFingerprint(const std::filesystem::path& dataDir);

// Copies one file; false with the reason in *error. Replaceable so that tests can make the disk
// refuse a backup.
using BackupFileCopier = bool (*)(const std::filesystem::path& from,
                                  const std::filesystem::path& to, std::string* error);
bool CopyBackupFile(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::string* error);

// What a backup did.
struct BackupOutcome {
  bool ok = false;
  // The backup's folder name ("2026-12-18_031500") when ok.
  std::string name;
  // One sentence for the operator: where the backup went, or why there is none.
  std::string message;
};

// Copies the data folder as it stands on disk into a new backup and removes the oldest past
// `keepBackups`. The copy is made under a temporary name and renamed when whole, so
// a failed backup leaves nothing behind and never displaces an older one. Names follow the time
// they were made in and are never given twice; the newest backup is never removed. reason names
// the occasion in the activity log ("shut-down", "import"); the backup named spare is never
// removed (the one a restore is about to put back).
BackupOutcome MakeBackup(Context& ctx, std::string_view reason, std::string_view spare = {});

// One backup as `backups` lists it.
struct BackupEntry {
  std::string name;
  uintmax_t bytes = 0;
  // The records in use per record file, in the stores' order ("stations 12"); a file missing
  // from the backup is left out.
  std::vector<std::pair<std::string, int32_t>> records;
};
// The backups in the folder, oldest first. Folders that are not backups are not listed.
std::vector<BackupEntry> ListBackups(const std::filesystem::path& backupsFolder);
// "2 stations, 0 reception reports, 1 log entry, ..." in the entry's order.
std::string RecordsText(const BackupEntry& entry);
// "2.4 MB", "812 KB", "96 bytes".
std::string SizeText(uintmax_t bytes);

// What a restore did.
struct RestoreOutcome {
  // 0 restored and checked sound; 1 failed (message says why and what the folder now holds);
  // 2 no such backup (message names it).
  int status = 1;
  // The backup the folder was saved to before it was replaced; empty when none was made.
  std::string savedAs;
  // The lines of the check of the restored folder.
  std::vector<std::string> checkLines;
  std::string message;
};
// Puts the backup `name` back in place of ctx's data folder. ctx must not have been started:
// the restore starts it to hold the folder against a second program and saves the current folder
// as a backup. The backup is copied whole into a folder beside the data folder and checked there
// as a fresh start would; only a complete, sound copy replaces the data folder, by two renames
// under the marker "dialkeeper.restore" in the working directory, so that the folder is always
// wholly the old one or wholly the backup. A backup that is not complete and sound is refused
// with its problems in checkLines and nothing changes.
RestoreOutcome RestoreBackup(Context& ctx, const std::string& name);

// What start-up did about a restore that an earlier run left unfinished.
struct RestoreRecovery {
  // False when the working directory cannot be used now (another program is restoring into it,
  // or the restore could not be finished); problem says why.
  bool ok = true;
  std::string problem;
  // What was finished or taken back; empty when there was nothing to do.
  std::string repair;
};
// Finishes a restore that stopped after its copy was checked, or takes back one that stopped
// before, and removes what either left beside the data folder. Runs before the data folder is
// opened.
RestoreRecovery FinishInterruptedRestore(const std::filesystem::path& workingDir);

}  // namespace dk
