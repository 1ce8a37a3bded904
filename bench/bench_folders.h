#pragma once
// What every workload on the generated data set needs: temporary folders, the generated folder
// kept unchanged in memory, fresh working copies of it, and the program opened on a copy.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_generator.h"
#include "foundation/host.h"
#include "session/context.h"

namespace dk::bench {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// The clock the data set is generated on and every workload runs on.
inline const LocalDateTime kBenchTime{2022, 4, 10, 12, 0, 0, 0};

double Milliseconds(SteadyClock::duration d);

// A temporary folder of this process below parent, removed with everything in it. Without one
// no workload can run, so the process ends when it cannot be made.
class ScratchDir {
 public:
  explicit ScratchDir(const fs::path& parent = fs::temp_directory_path());
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// Where generated folders are kept: in memory when /dev/shm is there. The stores rewrite
// Operator.txt by rename after every insert, which on a disk file system waits for writeback.
fs::path GeneratedFoldersParent();

// A generated working folder that no workload changes.
struct GeneratedFolder {
  ScratchDir dir{GeneratedFoldersParent()};
  GeneratedDataSet data;
  fs::path WorkingDir() const { return dir.Path() / "master"; }
};

// Generates a folder, telling on standard error what it holds and how long it took.
std::unique_ptr<GeneratedFolder> Generate(const DataSetSizes& sizes);

// False (and the workload skipped) when the data set could not be generated.
bool Usable(benchmark::State& state, const GeneratedFolder& folder);

// A fresh copy of a generated working folder in the ordinary temporary folder, removed when it
// goes.
class WorkingCopy {
 public:
  explicit WorkingCopy(const GeneratedFolder& from);
  fs::path Path() const { return m_dir.Path() / "work"; }
  bool Ok() const { return !m_error; }

 private:
  ScratchDir m_dir;
  std::error_code m_error;
};

// The program started on a working folder, shut down when it goes.
class OpenProgram {
 public:
  explicit OpenProgram(const fs::path& workingDir);
  ~OpenProgram();
  OpenProgram(const OpenProgram&) = delete;
  OpenProgram& operator=(const OpenProgram&) = delete;
  Context& Ctx() { return m_ctx; }
  Database& Db() { return m_ctx.Stores(); }
  bool Ok() const { return m_ok; }

 private:
  Context m_ctx;
  bool m_ok;
};

// A host for screen logic that asks nothing and shows nothing: every question is answered no,
// every choice with its default, every modal screen returns at once.
class QuietHost : public Host {
 public:
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  int AskChoice(const std::string&, const std::string&, const std::vector<std::string>&,
                int defaultButton) override {
    return defaultButton;
  }
  void Inform(const std::string&, const std::string&) override {}
  void ShowQuotaNotice(const std::string&) override {}
  std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&,
                                            const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&,
                                            const std::string&) override {
    return std::nullopt;
  }
  std::optional<int> ChooseItem(const std::string&, const std::string&,
                                const std::vector<std::string>&) override {
    return std::nullopt;
  }
  std::optional<uint32_t> ChooseColour(uint32_t) override { return std::nullopt; }
  void ShowModal(ScreenId) override {}
  void ProcessEvents() override {}
};

// The resident high-water mark of this process (VmHWM) in kB; -1 when unknown.
long PeakResidentKb();

// This program started again as a fresh process with args after its own path (exec, not fork:
// every page it touches is faulted in anew, and its peak memory is its own). ok when it ended
// with status 0; ms from the spawn to its end; out what it wrote on its standard output.
struct ChildRun {
  bool ok = false;
  double ms = 0;
  std::string out;
};
ChildRun RunSelf(const std::vector<std::string>& args);
// Each iteration runs the measured child and then the baseline child (A B A B), and is timed by
// the measured one (manual time). The counters give the baseline's mean, "<baseline>_ms", and
// the ratio of the two, "x_<baseline>". A failed child skips the workload.
void RunBesideBaseline(benchmark::State& state, const std::function<ChildRun()>& measured,
                       const std::function<ChildRun()>& baseline, const std::string& baselineName);

// False (and the workload skipped) when the copy could not be made.
bool Copied(benchmark::State& state, const WorkingCopy& copy);
// True when the copy was made and the program opened it with every station of the data set.
bool Opened(benchmark::State& state, const WorkingCopy& copy, OpenProgram& program,
            const GeneratedFolder& folder);

}  // namespace dk::bench
