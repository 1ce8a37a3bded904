// Workloads of the storage engine on the full-capacity data set: the start-up open beside a plain
// read of the same files, its peak memory, one reception report saved into the full store, a
// station deleted with its 100 reports, the rename cascade of the busiest location, and a walk of
// the catalogue index. The data set is generated once per process into a temporary folder (in
// memory when /dev/shm is there); every workload works on a fresh copy of it in the ordinary
// temporary folder, made outside the timed loop.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench_folders.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "storage/record_keys.h"

namespace dk {

namespace {

using namespace bench;

// Report slots left free in the folder of the save workload: one per timed save, because a
// record file never hands out a deleted slot again and its header counts at most 32767 slots.
constexpr int32_t kSaveRoom = 50;
constexpr std::string_view kChildFlag = "--measure-child";

// The full-capacity folder, generated on first use.
const GeneratedFolder& FullFolder() {
  static const auto folder = Generate({});
  return *folder;
}

// The same data set with kSaveRoom report slots still free.
const GeneratedFolder& RoomyFolder() {
  static const auto folder = [] {
    DataSetSizes sizes;
    sizes.reports -= kSaveRoom;
    return Generate(sizes);
  }();
  return *folder;
}

// ---- start-up open and the plain read beside it -------------------------------------------------

// Every record file and index file of a data folder: what the start-up open has to read.
std::vector<fs::path> StoreFiles(const fs::path& dataDir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
    const auto ext = entry.path().extension();
    if (ext == ".DB" || ext == ".idx") files.push_back(entry.path());
  }
  return files;
}

// Reads each file whole into memory with plain system calls, holding them all until the end as
// the stores hold their tables; returns the bytes read.
int64_t ReadWhole(const std::vector<fs::path>& files) {
  std::vector<std::string> held;
  held.reserve(files.size());
  int64_t total = 0;
  for (const auto& file : files) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    std::error_code ec;
    std::string& bytes = held.emplace_back(static_cast<size_t>(fs::file_size(file, ec)), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
    total += static_cast<int64_t>(got);
  }
  return total;
}

// One start-up open as the program does it: Context, Startup, ShutDown. Returns the number of
// stations it opened, or -1 when the start-up failed.
int32_t OpenAndClose(const fs::path& workingDir) {
  Context ctx(workingDir, std::make_unique<FixedClock>(kBenchTime));
  const bool ok = Startup(ctx).ok;
  const int32_t stations = ctx.Stores().Stations().RecordCount();
  ShutDown(ctx);
  return ok ? stations : -1;
}

// The start-up open repeated in this process, whose allocator keeps freed memory (see main):
// the work of opening, without page faults. Its counters hold a plain read of the same files
// timed right after it, and the ratio. A first program start meets the figures of
// BM_StartupOpenFreshProcess instead.
void BM_StartupOpen(benchmark::State& state) {
  const GeneratedFolder& folder = FullFolder();
  if (!Usable(state, folder)) return;
  WorkingCopy copy(folder);
  if (!Copied(state, copy)) return;
  const auto began = SteadyClock::now();
  for (auto _ : state) {
    if (OpenAndClose(copy.Path()) != folder.data.stations) {
      state.SkipWithError("the start-up did not open the full folder");
      break;
    }
  }
  const double startupMs = Milliseconds(SteadyClock::now() - began) /
                           static_cast<double>(std::max<int64_t>(1, state.iterations()));
  const auto files = StoreFiles(copy.Path() / Context::kDataFolderName);
  constexpr int kPlainReads = 20;
  const auto readBegan = SteadyClock::now();
  for (int k = 0; k < kPlainReads; ++k) ReadWhole(files);
  const double plainMs = Milliseconds(SteadyClock::now() - readBegan) / kPlainReads;
  state.counters["plain_read_ms"] = plainMs;
  state.counters["x_plain_read"] = startupMs / plainMs;
}
BENCHMARK(BM_StartupOpen)->Unit(benchmark::kMillisecond);

// The baseline: all *.DB and *.idx files of the full folder read whole into memory.
void BM_PlainReadOfStoreFiles(benchmark::State& state) {
  const GeneratedFolder& folder = FullFolder();
  if (!Usable(state, folder)) return;
  WorkingCopy copy(folder);  // on the same file system as the start-up's copy
  if (!Copied(state, copy)) return;
  const auto files = StoreFiles(copy.Path() / Context::kDataFolderName);
  int64_t bytes = 0;
  for (auto _ : state) bytes = ReadWhole(files);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_PlainReadOfStoreFiles)->Unit(benchmark::kMillisecond);

// ---- the same in fresh processes, with the peak memory ------------------------------------------

// The high-water mark of this process's resident memory in kB ("VmHWM" in /proc/self/status),
// or -1 when it cannot be read.

// The child side, started by RunChild: "startup" opens and closes the folder once, "plain-read"
// reads its store files once. Prints "milliseconds peak-before-kB peak-after-kB".
int RunChildWork(std::string_view work, const fs::path& workingDir) {
  const auto files = StoreFiles(workingDir / Context::kDataFolderName);
  const long before = PeakResidentKb();
  const auto began = SteadyClock::now();
  const bool ok = work == "startup" ? OpenAndClose(workingDir) > 0 : ReadWhole(files) > 0;
  const double ms = Milliseconds(SteadyClock::now() - began);
  if (!ok) return 1;
  std::printf("%.4f %ld %ld\n", ms, before, PeakResidentKb());
  return 0;
}

struct ChildReport {
  bool ok = false;
  double ms = 0;
  long beforeKb = 0;
  long afterKb = 0;
};

// Runs RunChildWork in a fresh process made by exec of this program. A fresh process is what
// a program start meets: every page it touches is faulted in anew. It is also the only honest
// place for the peak: a forked child shares the benchmark process's pages, and the kernel folds
// the pre-exec high-water mark into the child's ru_maxrss; VmHWM belongs to the address space
// that exec creates, which holds only this program and its one piece of work.
ChildReport RunChild(std::string_view work, const fs::path& workingDir) {
  ChildReport report;
  const ChildRun run = RunSelf({std::string(kChildFlag), std::string(work), workingDir.string()});
  if (!run.ok) return report;
  report.ok = std::sscanf(run.out.c_str(), "%lf %ld %ld", &report.ms, &report.beforeKb,
                          &report.afterKb) == 3;
  return report;
}

// The start-up open of the full folder as a program start meets it: each iteration starts one
// fresh process that opens and closes the folder once and one that plainly reads the same files
// once. The time is the start-up child's own measure (without exec and process set-up); the
// counters hold the plain read child's, the ratio, and the start-up child's resident
// high-water mark (peak_MB) beside the mark it had before the start-up (before_startup_MB).
void BM_StartupOpenFreshProcess(benchmark::State& state) {
  const GeneratedFolder& folder = FullFolder();
  if (!Usable(state, folder)) return;
  WorkingCopy copy(folder);
  if (!Copied(state, copy)) return;
  double openMs = 0, readMs = 0;
  long peakKb = 0, beforeKb = 0, readPeakKb = 0;
  for (auto _ : state) {
    const ChildReport open = RunChild("startup", copy.Path());
    const ChildReport read = RunChild("plain-read", copy.Path());
    if (!open.ok || !read.ok) {
      state.SkipWithError("a measuring child process failed");
      break;
    }
    state.SetIterationTime(open.ms / 1000);
    openMs += open.ms;
    readMs += read.ms;
    peakKb = std::max(peakKb, open.afterKb);
    beforeKb = std::max(beforeKb, open.beforeKb);
    readPeakKb = std::max(readPeakKb, read.afterKb);
  }
  const auto n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["plain_read_ms"] = readMs / n;
  state.counters["x_plain_read"] = readMs > 0 ? openMs / readMs : 0;
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024;
  state.counters["before_startup_MB"] = static_cast<double>(beforeKb) / 1024;
  state.counters["plain_read_peak_MB"] = static_cast<double>(readPeakKb) / 1024;
}
BENCHMARK(BM_StartupOpenFreshProcess)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// ---- changes ------------------------------------------------------------------------------------

// A new report of the hundred-report station heard today at the busy location.
ReceptionReportRec NewReport(Database& db, const GeneratedDataSet& data) {
  ReceptionReportRec r;
  r.locId = data.busyLocId;
  r.location = db.Locations().At(db.Locations().Find(data.busyLocId)).name;
  r.equipSetId = db.EquipSets().At(1).equipSetId;
  r.equipSet = db.EquipSets().At(1).name;
  r.stationId = data.hundredReportStationId;
  r.station = StationLabel(db.Stations().At(db.Stations().Find(data.hundredReportStationId)));
  r.date = "2022-04-10@01:30";
  r.signalQuality = "SINPO 34333";
  r.activityReport = "Station ID, then a traffic report";
  return r;
}

// One reception report saved into the full store: an insert, then an update of its date and
// signal (which moves its key in the date index). The store starts kSaveRoom slots short of the
// 32767 limit and each iteration takes one slot, so the inserts go into slots 32718 to 32767;
// the iteration count is fixed to that room.
void BM_SaveReportIntoFullStore(benchmark::State& state) {
  const GeneratedFolder& folder = RoomyFolder();
  if (!Usable(state, folder)) return;
  WorkingCopy copy(folder);
  OpenProgram program(copy.Path());
  if (!Opened(state, copy, program, folder)) return;
  Database& db = program.Db();
  const ReceptionReportRec fresh = NewReport(db, folder.data);
  SteadyClock::duration inserting{}, updating{};
  for (auto _ : state) {
    ReceptionReportRec r = fresh;
    const auto t0 = SteadyClock::now();
    const int inserted = db.Save(Instance::kMain, r);
    const auto t1 = SteadyClock::now();
    r.date = "2022-04-10@01:45";
    r.signalQuality = "SINPO 45444";
    const int updated = db.Save(Instance::kMain, r);
    inserting += t1 - t0;
    updating += SteadyClock::now() - t1;
    if (inserted <= 0 || updated != 0) {
      state.SkipWithError("the store refused the report");
      break;
    }
  }
  const auto n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["insert_ms"] = Milliseconds(inserting) / n;
  state.counters["update_ms"] = Milliseconds(updating) / n;
  state.counters["slots_used"] = db.Reports().SlotsUsed();
}
BENCHMARK(BM_SaveReportIntoFullStore)->Iterations(kSaveRoom)->Unit(benchmark::kMillisecond);

// Deleting the station with 100 reports, which deletes the reports one by one. Each iteration
// needs the station back, so it copies and opens the folder untimed and times the delete alone.
void BM_DeleteStationWith100Reports(benchmark::State& state) {
  const GeneratedFolder& folder = FullFolder();
  if (!Usable(state, folder)) return;
  int32_t reportsGone = 0;
  for (auto _ : state) {
    WorkingCopy copy(folder);
    OpenProgram program(copy.Path());
    if (!Opened(state, copy, program, folder)) break;
    auto& reports = program.Db().Reports();
    const int32_t before = reports.RecordCount();
    const auto t0 = SteadyClock::now();
    const int result = program.Db().Delete<StationRec>(folder.data.hundredReportStationId);
    state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - t0).count());
    reportsGone = before - reports.RecordCount();
    if (result != 0) {
      state.SkipWithError("the station could not be deleted");
      break;
    }
  }
  state.counters["reports_deleted"] = reportsGone;
}
BENCHMARK(BM_DeleteStationWith100Reports)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// Renaming the location of 10000 reports and 10000 log entries: the cascade rewrites the
// location copy of each. Names alternate, so every iteration relabels all of them.
void BM_RenameBusyLocation(benchmark::State& state) {
  const GeneratedFolder& folder = FullFolder();
  if (!Usable(state, folder)) return;
  WorkingCopy copy(folder);
  OpenProgram program(copy.Path());
  if (!Opened(state, copy, program, folder)) return;
  Database& db = program.Db();
  LocationRec loc = db.Locations().At(db.Locations().Find(folder.data.busyLocId));
  const std::array<std::string, 2> names = {"Home QTH (north field)", "Home QTH (south field)"};
  size_t turn = 0;
  for (auto _ : state) {
    loc.name = names[turn++ % names.size()];
    if (db.Save(Instance::kMain, loc) != 0) {
      state.SkipWithError("the location could not be saved");
      break;
    }
  }
  int32_t relabelled = 0;
  for (int32_t n = 1; n <= db.Reports().SlotsUsed(); ++n)
    relabelled += db.Reports().At(n).receptionId != 0 && db.Reports().At(n).location == loc.name;
  for (int32_t n = 1; n <= db.LogEntries().SlotsUsed(); ++n)
    relabelled += db.LogEntries().At(n).logId != 0 && db.LogEntries().At(n).location == loc.name;
  state.counters["records_relabelled"] = relabelled;
}
BENCHMARK(BM_RenameBusyLocation)->Unit(benchmark::kMillisecond);

// ---- reading ------------------------------------------------------------------------------------

// Walking the catalogue index ("sIdxC.idx") of the full station store from the first entry to
// the last with Idx_First and Idx_Skip, reading each station's call sign on the way.
void BM_WalkCatalogueIndex(benchmark::State& state) {
  const GeneratedFolder& folder = FullFolder();
  if (!Usable(state, folder)) return;
  WorkingCopy copy(folder);
  OpenProgram program(copy.Path());
  if (!Opened(state, copy, program, folder)) return;
  auto& stations = program.Db().Stations();
  LineIndex& index = program.Ctx().Index();
  const int h = stations.TextIndexes(Instance::kMain)[0];
  int64_t walked = 0;
  for (auto _ : state) {
    int64_t count = 0;
    size_t letters = 0;
    for (int rn = index.Idx_First(h); rn >= 1; rn = index.Idx_Skip(h, 1)) {
      ++count;
      letters += stations.At(rn).callSign.size();
    }
    benchmark::DoNotOptimize(letters);
    walked = count;
  }
  state.SetItemsProcessed(state.iterations() * walked);
  state.counters["stations_walked"] = static_cast<double>(walked);
}
BENCHMARK(BM_WalkCatalogueIndex)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace dk

// Google Benchmark's usual main, and the child mode that BM_StartupOpenFreshProcess starts:
// storage_bench --measure-child startup|plain-read WORKING_DIR.
int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == dk::kChildFlag)
    return dk::RunChildWork(argv[2], argv[3]);
  // Freed memory stays with this process, as it does in a program that has run for a while:
  // repeated rounds then measure the work and not the allocator's choice of when to hand pages
  // back to the kernel (a page fault costs microseconds on a virtual machine). A first program
  // start, with every page faulted in, is what the fresh-process children measure.
  ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
