// The dialkeeper executable: a command when one is given, otherwise the windows.

#include <QApplication>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/t_form1.h"
#include "foundation/command_line.h"
#include "foundation/context.h"
#include "foundation/lifecycle.h"

namespace {

int BadUsage(const std::string& what) {
  std::cerr << "dialkeeper: " << what << "\n\n" << dk::UsageText();
  return 2;
}

int RunWindows(dk::Context& ctx, int argc, char** argv) {
  QApplication app(argc, argv);
  const dk::StartupReport report = dk::Startup(ctx);
  if (!report.ok) {
    for (const auto& p : report.problems) std::cerr << "dialkeeper: " << p << "\n";
    dk::ShutDown(ctx);
    return 1;
  }
  int status = 0;
  {
    dk::TForm1 mainScreen(ctx);
    mainScreen.show();
    status = QApplication::exec();
  }
  dk::ShutDown(ctx);
  ctx.Log().Debug("Quitting");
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
  if (!cl.command.empty()) return BadUsage("unknown command " + cl.command.front());

  dk::Context ctx(dir);
  return RunWindows(ctx, argc, argv);
}
