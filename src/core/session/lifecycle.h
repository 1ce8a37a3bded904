#pragma once
// Start-up and shut-down of the program around a Context: opening the activity log, loading the
// operator settings, deriving the quotas and loading the country colours, and closing it all in
// the reverse order at the end.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "session/context.h"

namespace dk {

inline constexpr std::string_view kVersionCaption = "Dialkeeper v1.00 Beta 7 (2022-04-10)";

struct StartupReport {
  // False when the program cannot run on this working directory; problems say why.
  bool ok = true;
  // Messages for the operator: what failed and what was kept.
  std::vector<std::string> problems;
  // What start-up repaired after an interrupted run (the folder is sound again).
  std::vector<std::string> repairs;
};

// Runs the start-up sequence on ctx. Requires a freshly constructed Context.
StartupReport Startup(Context& ctx);
// The files every data folder in use holds: the eight record files and Operator.txt. A folder
// that has some of them and lacks others has lost data; a folder with none of them is new.
const std::array<std::string_view, 9>& EssentialDataFiles();
// Whether a file of the data folder is one that an unfinished import stages (removed at start).
bool IsStagingFile(std::string_view fileName);

// Writes what lags behind the records and closes what start-up opened. Lines written to the log
// afterwards still reach "Debug.log". False when something could not be written; *error says
// what (the next start-up repairs it from the records). When the run changed the data folder and
// ctx.BackUpAtShutDown() is on, the folder is backed up before it is let go; a backup that fails
// leaves its reason in ctx.ShutDownBackupNotice() and does not stop the shut-down.
bool ShutDown(Context& ctx, std::string* error = nullptr);

}  // namespace dk
