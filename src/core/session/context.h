#pragma once
// Everything the program holds for its whole run: the working directory, the clock, the activity
// log, the system properties and quotas, the operator settings, the colour table, the index
// module and the eight stores. Start-up
// fills it in a fixed order and shut-down closes it; tests build their own on a temporary folder
// with a fixed clock. There is no global instance.

#include <filesystem>
#include <memory>
#include <string_view>

#include "foundation/activity_log.h"
#include "foundation/clock.h"
#include "foundation/system_properties.h"
#include "session/backups.h"
#include "settings/colour_table.h"
#include "settings/operator_settings.h"
#include "storage/database.h"
#include "storage/line_index.h"

namespace dk {

class Context {
 public:
  // Initializes the modules in their order; their start notices wait in the log's pending text
  // until start-up opens "Debug.log". Nothing is read or written on disk here.
  explicit Context(std::filesystem::path workingDir,
                   std::unique_ptr<Clock> clock = std::make_unique<SystemClock>());
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  const std::filesystem::path& WorkingDir() const { return m_workingDir; }
  // The data folder, "Data" below the working directory.
  std::filesystem::path DataDir() const { return m_workingDir / kDataFolderName; }
  std::filesystem::path DataFile(std::string_view name) const { return DataDir() / name; }

  Clock& GetClock() { return *m_clock; }
  ActivityLog& Log() { return m_log; }
  SystemProperties& Properties() { return m_properties; }
  RecordQuotas& Quotas() { return m_quotas; }
  OperatorRec& Operator() { return m_operator; }
  ColourTable& Colours() { return m_colours; }
  LineIndex& Index() { return m_index; }
  Database& Stores() { return m_stores; }
  // The open lock file of the data folder, -1 when none is held.
  int& DataFolderLock() { return m_lockFd; }
  // Whether shut-down backs the data folder up when this run changed it. The program's windows
  // and commands turn it on; tests and tools that start and stop the folder leave it off.
  bool& BackUpAtShutDown() { return m_backUpAtShutDown; }
  // The data folder's files as start-up left them (FolderFingerprint).
  std::string& StartFingerprint() { return m_startFingerprint; }
  // Why the backup at shut-down failed; empty when it was made or not needed.
  std::string& ShutDownBackupNotice() { return m_shutDownBackupNotice; }
  // The backup the operator chose in the windows to put back once they have closed.
  std::string& RestoreAfterWindows() { return m_restoreAfterWindows; }
  // How a backup copies each file.
  BackupFileCopier& BackupCopier() { return m_backupCopier; }
  ~Context();

  static constexpr std::string_view kDataFolderName = "Data";

 private:
  std::filesystem::path m_workingDir;
  std::unique_ptr<Clock> m_clock;
  ActivityLog m_log;
  SystemProperties m_properties;
  RecordQuotas m_quotas;
  OperatorRec m_operator;
  ColourTable m_colours;
  LineIndex m_index;
  Database m_stores;
  // Held from start-up to shut-down so that a second program cannot open the same data folder.
  int m_lockFd = -1;
  bool m_backUpAtShutDown = false;
  std::string m_startFingerprint;
  std::string m_shutDownBackupNotice;
  std::string m_restoreAfterWindows;
  BackupFileCopier m_backupCopier = &CopyBackupFile;
};

}  // namespace dk
