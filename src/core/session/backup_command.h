#pragma once
// The backup commands: dialkeeper [-C DIR] backup makes a backup of the data folder now;
// backups lists the backups with their sizes and record counts; restore NAME puts one back.

#include <ostream>
#include <string>
#include <vector>

#include "session/context.h"

namespace dk {

// `backup` on a started context: prints where the backup went. 0 when it was made; 1 when it
// failed (err says why); 2 on bad usage.
int RunBackupCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err);
// `backups`, on a context that need not be started (it only reads the backups folder, so it
// also works while the windows are open): one line per backup, oldest first. 0; 2 on bad usage.
int RunBackupsCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);
// `restore NAME` on a context that has not been started (RestoreBackup starts it): prints the
// check of the restored folder and the outcome. 0 restored and sound; 1 failed or unsound; 2 no
// such backup or bad usage.
int RunRestoreCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);

}  // namespace dk
