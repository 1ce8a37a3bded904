// crash_driver: setup DIR | save DIR | delete DIR | rename DIR | import DIR FILE | startup DIR |
// backup DIR | restore DIR | replace DIR | merge DIR FILE | verify DIR OPLOG. See README.md beside
// this file.

#include "crash_driver.h"

#include <dlfcn.h>

#include <cstdio>
#include <iostream>

#include "foundation/clock.h"

namespace dk::crash {

std::unique_ptr<Context> MakeContext(const fs::path& dir) {
  return std::make_unique<Context>(
      dir, std::make_unique<FixedClock>(LocalDateTime{2026, 12, 15, 10, 0, 0, 0}));
}

void Say(const std::string& line) {
  std::cout << line << '\n';
  std::cout.flush();
  std::fflush(stdout);
}

namespace {

// The crash library's switches, when it is loaded; without it the driver runs as is.
void CallCrashLibrary(const char* name) {
  using Switch = void (*)();
  if (void* symbol = dlsym(RTLD_DEFAULT, name)) reinterpret_cast<Switch>(symbol)();
}

int Usage() {
  std::cerr << "usage: crash_driver setup DIR | save DIR | delete DIR | rename DIR |\n"
               "                    import DIR FILE | startup DIR | backup DIR | restore DIR |\n"
               "                    replace DIR | merge DIR FILE | verify DIR OPLOG\n";
  return 2;
}

}  // namespace

std::string MergedSlogan(int32_t stationId) {
  return "Merged slogan of station " + std::to_string(stationId);
}

std::vector<std::string> RecordFileNames() {
  std::vector<std::string> names;
  ForEachKind([&]<class Rec>() { names.emplace_back(StoreKind<Rec>::kFile); });
  return names;
}

void HoldCounting() { CallCrashLibrary("dk_crash_hold"); }
void ArmCounting() { CallCrashLibrary("dk_crash_arm"); }

}  // namespace dk::crash

int main(int argc, char** argv) {
  using namespace dk::crash;
  HoldCounting();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) return Usage();
  const std::string& command = args[0];
  const fs::path dir = fs::absolute(args[1]);
  if (args.size() == 2) {
    if (command == "setup") return RunSetup(dir);
    if (command == "save") return RunSave(dir);
    if (command == "delete") return RunDelete(dir);
    if (command == "rename") return RunRename(dir);
    if (command == "startup") return RunStartup(dir);
    if (command == "backup") return RunBackup(dir);
    if (command == "restore") return RunRestore(dir);
    if (command == "replace") return RunReplace(dir);
  } else if (args.size() == 3) {
    if (command == "import") return RunImport(dir, fs::absolute(args[2]));
    if (command == "merge") return RunMerge(dir, fs::absolute(args[2]));
    if (command == "verify") return RunVerify(dir, args[2]);
  }
  return Usage();
}
