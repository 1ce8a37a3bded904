// The Data Center's listings, the Statistics Center's reports and the reindex on the
// full-capacity data set: every kind in every format (the full listing, no filter), every report
// (no band, limit 100), and rebuilding the indexes of every store. The aim is under 1 second each.
// Every listing is also made as a whole process (`dialkeeper export KIND FORMAT` as a fresh
// program: start-up, listing, file, shut-down) beside a whole process that only opens and checks
// the folder, A B A B in the same run. The aim is at most 400 ms for every listing.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "bench_folders.h"
#include "exchange/export_command.h"
#include "exchange/listing_driver.h"
#include "maintenance/reindex.h"
#include "session/lifecycle.h"
#include "statistics/stats_reports.h"
#include "storage/store_check.h"

namespace dk {

namespace {

using namespace bench;

constexpr std::string_view kChildFlag = "--listing-child";

const GeneratedFolder& FullFolder() {
  static const auto folder = Generate({});
  return *folder;
}

// The program opened once on a copy of the full folder, for workloads that only read.
OpenProgram& SharedProgram(benchmark::State& state) {
  static WorkingCopy copy(FullFolder());
  static OpenProgram program(copy.Path());
  if (!Opened(state, copy, program, FullFolder())) state.SkipWithError("no data set");
  return program;
}

void BM_Listing(benchmark::State& state) {
  const auto kind = static_cast<ListingKind>(state.range(0));
  const auto format = static_cast<ListingFormat>(state.range(1));
  if (!Usable(state, FullFolder())) return;
  OpenProgram& program = SharedProgram(state);
  ListingChoices choices;
  choices.exportStamp = ExportStamp(program.Ctx().GetClock());
  size_t bytes = 0;
  for (auto _ : state) {
    const Listing listing = MakeListing(program.Ctx(), kind, format, choices);
    bytes = listing.content.size();
    benchmark::DoNotOptimize(listing.content.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Listing)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3}})
    ->Args({1, 4})  // ADIF lists hearings only: reception reports and log entries
    ->Args({2, 4})
    ->ArgNames({"kind", "format"})
    ->Unit(benchmark::kMillisecond);

// The child process: "check" opens the folder and checks it (the `check` command's work);
// "KIND FORMAT" is `dialkeeper export KIND FORMAT -o listing.out` with its start-up and
// shut-down. Each leaves without tidying up once its work is on disk.
int RunChildWork(const fs::path& workingDir, std::string_view kind, std::string_view format) {
  Context ctx(workingDir, std::make_unique<FixedClock>(kBenchTime));
  if (!Startup(ctx).ok) return 1;
  if (kind == "check") std::_Exit(CheckStores(ctx.Stores()).problems.empty() ? 0 : 1);
  std::ostringstream out, err;
  const int status = RunExportCommand(
      ctx, {std::string(kind), std::string(format), "-o", "listing.out"}, out, err);
  if (status != 0 || !ShutDown(ctx)) {
    std::cerr << err.str();
    return 1;
  }
  std::_Exit(0);
}

ChildRun RunChild(const fs::path& workingDir, std::string_view kind, std::string_view format) {
  return RunSelf(
      {std::string(kChildFlag), workingDir.string(), std::string(kind), std::string(format)});
}

void BM_ListingAsAWholeProcess(benchmark::State& state) {
  const auto kind = kExportKindNames[static_cast<size_t>(state.range(0))];
  const auto format = kExportFormatNames[static_cast<size_t>(state.range(1))];
  const GeneratedFolder& folder = FullFolder();
  if (!Usable(state, folder)) return;
  WorkingCopy copy(folder);
  if (!Copied(state, copy)) return;
  RunBesideBaseline(
      state, [&] { return RunChild(copy.Path(), kind, format); },
      [&] { return RunChild(copy.Path(), "check", ""); }, "check");
  state.SetLabel(std::string(kind) + " " + std::string(format));
}
// The kinds with thousands of records in every format; the short kinds in their largest.
BENCHMARK(BM_ListingAsAWholeProcess)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Args({1, 4})
    ->Args({2, 4})
    ->Args({3, 0})
    ->Args({4, 0})
    ->Args({5, 0})
    ->Args({6, 0})
    ->Args({7, 0})
    ->ArgNames({"kind", "format"})
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

void BM_StatisticsReport(benchmark::State& state) {
  const auto report = static_cast<StatsReport>(state.range(0));
  if (!Usable(state, FullFolder())) return;
  OpenProgram& program = SharedProgram(state);
  StatsSettings settings;
  settings.limit = "100";
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = StatsReportText(program.Ctx(), report, settings);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StatisticsReport)->DenseRange(0, 9)->ArgName("report")->Unit(benchmark::kMillisecond);

// Every store's indexes rebuilt and written, on a fresh copy each time.
void BM_ReindexEveryStore(benchmark::State& state) {
  if (!Usable(state, FullFolder())) return;
  for (auto _ : state) {
    state.PauseTiming();
    {
      WorkingCopy copy(FullFolder());
      OpenProgram program(copy.Path());
      if (!Opened(state, copy, program, FullFolder())) break;
      ReindexProgress quiet;
      state.ResumeTiming();
      const auto results = Reindex(program.Db(), {}, quiet);
      state.PauseTiming();
      for (const ReindexResult& r : results)
        if (!r.rebuilt) state.SkipWithError("a store was not rebuilt");
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReindexEveryStore)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace dk

// Google Benchmark's usual main, and the child mode that the whole-process workloads start:
// listings_bench --listing-child WORKING_DIR KIND FORMAT (or WORKING_DIR check "").
int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == dk::kChildFlag)
    return dk::RunChildWork(argv[2], argv[3], argv[4]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
