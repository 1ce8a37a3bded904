/*
 * Runs the backup, backups and restore commands: each handler checks its arguments, hands the work
 * to the backup functions and turns the outcome into text and an exit code. Results go to out;
 * refusals and failures go to err with the program's name in front.
 */
#include "session/backup_command.h"

#include "session/backups.h"

namespace dk {

namespace {

// RunRestoreCommand compares the restore status with kOk, so 0 has to remain the success value on
// both sides.
constexpr int kOk = 0, kFailed = 1, kBadUsage = 2;

}  // namespace

int RunBackupCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
  if (!args.empty()) {
    err << "dialkeeper: backup takes no arguments\n";
    return kBadUsage;
  }
  const BackupOutcome outcome = MakeBackup(ctx, "backup command");
  (outcome.ok ? out : err) << (outcome.ok ? "" : "dialkeeper: ") << outcome.message << "\n";
  return outcome.ok ? kOk : kFailed;
}

int RunBackupsCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err) {
  if (!args.empty()) {
    err << "dialkeeper: backups takes no arguments\n";
    return kBadUsage;
  }
  // Checked before listing, so that a refused folder ends as a failure and not as "No backups",
  // which counts as success.
  if (const std::string refusal = BackupsFolderRefusal(BackupsFolder(ctx)); !refusal.empty()) {
    err << "dialkeeper: " << refusal << ".\n";
    return kFailed;
  }
  const std::vector<BackupEntry> entries = ListBackups(BackupsFolder(ctx));
  if (entries.empty()) {
    out << "No backups in " << BackupsFolder(ctx).string() << ".\n";
    return kOk;
  }
  out << "Backups in " << BackupsFolder(ctx).string() << ", oldest first:\n";
  for (const BackupEntry& entry : entries)
    out << entry.name << "  " << SizeText(entry.bytes) << "  " << RecordsText(entry) << "\n";
  return kOk;
}

int RunRestoreCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err) {
  // The size test comes first because front() needs an element. A leading dash is taken as an
  // option, not a name.
  if (args.size() != 1 || args.front().starts_with("-")) {
    err << "dialkeeper: restore takes the name of one backup (dialkeeper backups lists them)\n";
    return kBadUsage;
  }
  const RestoreOutcome outcome = RestoreBackup(ctx, args.front());
  // The check lines are printed whether or not the restore succeeded.
  for (const std::string& line : outcome.checkLines) out << line << "\n";
  (outcome.status == kOk ? out : err) << (outcome.status == kOk ? "" : "dialkeeper: ")
                                      << outcome.message << "\n";
  return outcome.status;
}

}  // namespace dk
