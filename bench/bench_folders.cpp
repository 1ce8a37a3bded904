#include "bench_folders.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "session/lifecycle.h"

namespace dk::bench {

double Milliseconds(SteadyClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

ScratchDir::ScratchDir(const fs::path& parent) {
  std::string pattern = (parent / "dialkeeper-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror(("Cannot make a temporary folder below " + parent.string()).c_str());
    std::exit(1);
  }
  m_path = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  fs::remove_all(m_path, ec);
}

fs::path GeneratedFoldersParent() {
  std::error_code ec;
  const fs::path shm = "/dev/shm";
  return fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0 ? shm
                                                                       : fs::temp_directory_path();
}

std::unique_ptr<GeneratedFolder> Generate(const DataSetSizes& sizes) {
  auto folder = std::make_unique<GeneratedFolder>();
  const auto began = SteadyClock::now();
  folder->data = GenerateFullDataFolder(folder->WorkingDir(), sizes);
  for (const auto& problem : folder->data.problems) std::fprintf(stderr, "%s\n", problem.c_str());
  std::fprintf(stderr, "Generated %d stations, %d reports, %d log entries in %.1f s\n",
               folder->data.stations, folder->data.reports, folder->data.logEntries,
               Milliseconds(SteadyClock::now() - began) / 1000);
  return folder;
}

bool Usable(benchmark::State& state, const GeneratedFolder& folder) {
  if (folder.data.ok) return true;
  state.SkipWithError("the data set could not be generated");
  return false;
}

WorkingCopy::WorkingCopy(const GeneratedFolder& from) {
  fs::copy(from.WorkingDir(), Path(), fs::copy_options::recursive, m_error);
}

OpenProgram::OpenProgram(const fs::path& workingDir)
    : m_ctx(workingDir, std::make_unique<FixedClock>(kBenchTime)), m_ok(Startup(m_ctx).ok) {}

OpenProgram::~OpenProgram() { ShutDown(m_ctx); }

bool Copied(benchmark::State& state, const WorkingCopy& copy) {
  if (copy.Ok()) return true;
  state.SkipWithError("the data set could not be copied");
  return false;
}

bool Opened(benchmark::State& state, const WorkingCopy& copy, OpenProgram& program,
            const GeneratedFolder& folder) {
  if (copy.Ok() && program.Ok() && program.Db().Stations().RecordCount() == folder.data.stations)
    return true;
  state.SkipWithError("the copy of the data set did not open whole");
  return false;
}

}  // namespace dk::bench
