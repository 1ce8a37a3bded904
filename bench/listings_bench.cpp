// The Data Center's listings, the Statistics Center's reports and the reindex on the
// full-capacity data set: every kind in every format (the full listing, no filter), every report
// (no band, limit 100), and rebuilding the indexes of every store. The aim is under 1 second each.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_folders.h"
#include "exchange/listing_driver.h"
#include "maintenance/reindex.h"
#include "statistics/stats_reports.h"

namespace dk {

namespace {

using namespace bench;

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
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2}})
    ->ArgNames({"kind", "format"})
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
