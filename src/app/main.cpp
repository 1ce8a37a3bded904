// The dialkeeper executable: a command when one is given, otherwise the windows.

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/main_window.h"
#include "exchange/export_command.h"
#include "exchange/import_command.h"
#include "foundation/app_windows.h"
#include "foundation/command_line.h"
#include "foundation/terminal_text.h"
#include "maintenance/reindex_command.h"
#include "propagation/path_command.h"
#include "session/backup_command.h"
#include "session/backups.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "statistics/report_chart_view.h"
#include "statistics/stats_command.h"
#include "storage/store_check.h"

namespace {

// Commands print record texts, which are Latin-1, to a terminal whose locale may read UTF-8:
// while this lives, standard output and standard error are converted for such a terminal.
class TerminalEncoding {
 public:
  TerminalEncoding() {
    if (!dk::LocaleReadsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")))
      return;
    m_out.emplace(std::cout.rdbuf());
    m_err.emplace(std::cerr.rdbuf());
    m_plainOut = std::cout.rdbuf(&*m_out);
    m_plainErr = std::cerr.rdbuf(&*m_err);
  }
  TerminalEncoding(const TerminalEncoding&) = delete;
  TerminalEncoding& operator=(const TerminalEncoding&) = delete;
  ~TerminalEncoding() {
    if (m_plainOut == nullptr) return;
    std::cout.flush();
    std::cerr.flush();
    std::cout.rdbuf(m_plainOut);
    std::cerr.rdbuf(m_plainErr);
  }

 private:
  std::optional<dk::Utf8TerminalBuffer> m_out, m_err;
  std::streambuf* m_plainOut = nullptr;
  std::streambuf* m_plainErr = nullptr;
};

int BadUsage(const std::string& what) {
  std::cerr << "dialkeeper: " << what << "\n\n" << dk::UsageText();
  return 2;
}

// Start-up for every way of running; prints why the program cannot run here.
bool Start(dk::Context& ctx, dk::StartupReport& report) {
  report = dk::Startup(ctx);
  for (const auto& p : report.problems) std::cerr << "dialkeeper: " << p << "\n";
  return report.ok;
}

// Puts back the backup chosen in the Maintain Dataset window once the windows have let the data
// folder go, and says how it went.
void RestoreChosenBackup(const std::filesystem::path& dir, const std::string& name) {
  dk::Context restoring(dir);
  const dk::RestoreOutcome outcome = dk::RestoreBackup(restoring, name);
  QString text = QString::fromStdString(outcome.message);
  if (outcome.status != 0)
    for (const auto& line : outcome.checkLines)
      if (line.starts_with("problem: ")) text += "\n" + QString::fromStdString(line);
  if (outcome.status == 0)
    QMessageBox::information(nullptr, "Dialkeeper", text);
  else
    QMessageBox::warning(nullptr, "Dialkeeper", text);
}

int RunWindows(const std::filesystem::path& dir, int argc, char** argv) {
  QApplication app(argc, argv);
  // Window sizes and column widths are kept in an ini file of the operator's, not in Data.
  QCoreApplication::setOrganizationName("Dialkeeper");
  QCoreApplication::setApplicationName("Dialkeeper");
  QSettings::setDefaultFormat(QSettings::IniFormat);
  // A restore chosen in the windows closes them, puts the backup back and opens them again.
  for (;;) {
    dk::Context ctx(dir);
    dk::StartupReport report;
    if (!Start(ctx, report)) {
      QMessageBox::critical(nullptr, "Dialkeeper", QString::fromStdString(report.problems.front()));
      return 1;
    }
    ctx.BackUpAtShutDown() = true;
    int status = 0;
    bool shutDown = false;
    {
      dk::AppWindows windows(ctx);
      windows.MainView().show();
      for (const auto& p : report.problems)
        QMessageBox::warning(&windows.MainView(), "Dialkeeper", QString::fromLatin1(p.c_str()));
      status = QApplication::exec();
      shutDown = windows.MainLogic().HasShutDown();
    }
    // Exit and closing the window shut down themselves; this covers a loop ended otherwise.
    if (!shutDown) {
      dk::ShutDown(ctx);
      if (!ctx.ShutDownBackupNotice().empty())
        QMessageBox::warning(nullptr, "Dialkeeper",
                             QString::fromStdString(ctx.ShutDownBackupNotice()));
    }
    if (ctx.RestoreAfterWindows().empty()) return status;
    RestoreChosenBackup(dir, ctx.RestoreAfterWindows());
  }
}

int RunCheck(dk::Context& ctx) {
  dk::StartupReport report;
  if (!Start(ctx, report)) return 1;
  const dk::StoreCheckReport check = dk::CheckStores(ctx.Stores());
  for (const auto& line : check.summary) std::cout << line << "\n";
  for (const auto& line : report.repairs) std::cout << "repaired: " << line << "\n";
  for (const auto& line : check.problems) std::cout << "problem: " << line << "\n";
  std::string error;
  const bool flushed = dk::ShutDown(ctx, &error);
  if (!flushed) std::cout << "problem: " << error << "\n";
  const bool sound = check.problems.empty() && report.problems.empty() && flushed;
  std::cout << (sound ? "The data folder is sound." : "Problems were found.") << "\n";
  return sound ? 0 : 1;
}

// A command that works on the started data folder. It writes its own one-line message for bad
// usage (status 2); the usage text follows it here.
using CommandRunner = int (*)(dk::Context&, const std::vector<std::string>&, std::ostream&,
                              std::ostream&);

// Draws a chart for `stats --png`. Qt draws only with an application object, made here on the
// "offscreen" platform, so that the command needs no display.
bool WriteChartOffscreen(const dk::ReportChart& chart, const std::filesystem::path& file, int width,
                         int height, std::string* error) {
  std::unique_ptr<QApplication> app;
  if (QCoreApplication::instance() == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "dialkeeper";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
  }
  return dk::WriteChartPng(chart, file, width, height, error);
}

int RunStatsWithCharts(dk::Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err) {
  return dk::RunStatsCommand(ctx, args, out, err, &WriteChartOffscreen);
}

int RunDataCommand(dk::Context& ctx, CommandRunner run, const std::vector<std::string>& args) {
  dk::StartupReport report;
  if (!Start(ctx, report)) return 1;
  ctx.BackUpAtShutDown() = true;
  int status = run(ctx, args, std::cout, std::cerr);
  // What the command changed is on disk only once the flush at shut-down succeeded.
  std::string error;
  if (!dk::ShutDown(ctx, &error)) {
    std::cerr << "dialkeeper: " << error << "\n";
    if (status == 0) status = 1;
  }
  // A backup that failed is told but does not fail the command that changed the folder.
  if (!ctx.ShutDownBackupNotice().empty())
    std::cerr << "dialkeeper: " << ctx.ShutDownBackupNotice() << "\n";
  if (status == 2) std::cerr << "\n" << dk::UsageText();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const dk::CommandLine cl = dk::ParseCommandLine(args);
  if (!cl.error.empty()) return BadUsage(cl.error);
  if (cl.help) {
    std::cout << dk::UsageText();
    return 0;
  }
  if (cl.version) {
    std::cout << dk::kVersionCaption << "\n";
    return 0;
  }
  std::error_code ec;
  std::filesystem::path dir = cl.workingDir.empty() ? std::filesystem::current_path(ec)
                                                    : std::filesystem::path(cl.workingDir);
  if (!std::filesystem::is_directory(dir, ec))
    return BadUsage("the folder " + dir.string() + " does not exist");
  dir = std::filesystem::absolute(dir, ec);

  if (cl.command.empty()) return RunWindows(dir, argc, argv);
  const TerminalEncoding encoding;
  dk::Context ctx(dir);
  const std::string& command = cl.command.front();
  if (command == "check") {
    if (cl.command.size() > 1) return BadUsage("check takes no arguments");
    return RunCheck(ctx);
  }
  const std::vector<std::string> rest(cl.command.begin() + 1, cl.command.end());
  // These two work on a folder that is not started: restore starts it itself, and the list of
  // backups is read while the windows may hold the folder.
  if (command == "restore" || command == "backups") {
    const int status = command == "restore"
                           ? dk::RunRestoreCommand(ctx, rest, std::cout, std::cerr)
                           : dk::RunBackupsCommand(ctx, rest, std::cout, std::cerr);
    if (status == 2 && command == "backups") std::cerr << "\n" << dk::UsageText();
    return status;
  }
  const std::pair<const char*, CommandRunner> commands[] = {
      {"export", &dk::RunExportCommand},   {"import", &dk::RunImportCommand},
      {"reindex", &dk::RunReindexCommand}, {"stats", &RunStatsWithCharts},
      {"path", &dk::RunPathCommand},       {"greyline", &dk::RunGreylineCommand},
      {"backup", &dk::RunBackupCommand},
  };
  for (const auto& [name, run] : commands)
    if (command == name) return RunDataCommand(ctx, run, rest);
  return BadUsage("unknown command " + command);
}
