// How index building grows with the log: a reindex of the log store, and an import of its XML,
// text and CSV listings into an emptied log, at a quarter of the full size and at the full size
// (32767 entries), with the log stored oldest first (as people log) and newest first. The
// counter cpu_ms_per_1000 is the CPU time per 1000 entries; building in O(N log N) keeps the
// full size's figure within a small factor (aim: 1.2x) of the quarter size's.

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "bench_folders.h"
#include "exchange/import_session.h"
#include "exchange/listing_driver.h"
#include "maintenance/reindex.h"

namespace dk {

namespace {

using namespace bench;

constexpr int64_t kOldestFirst = 0;

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A data folder holding only `count` log entries, dated a minute apart and stored oldest first
// or newest first.
class LogFolder {
 public:
  LogFolder(int32_t count, bool oldestFirst) : m_program(m_dir.Path()) {
    Database& db = m_program.Db();
    auto& store = db.LogEntries();
    store.BeginBulk(Instance::kMain);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t minute = oldestFirst ? i : count - 1 - i;
      LogEntryRec e;
      char stamp[32];
      std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d@%02d:%02d", 2000 + minute / 525600,
                    1 + minute / 43800 % 12, 1 + minute / 1440 % 28, minute / 60 % 24, minute % 60);
      e.dateTime = stamp;
      e.callSign = "W" + std::to_string(i % 1000);
      e.freq = 530 + i % 1170;
      e.freqType = 2;
      db.Save(Instance::kMain, e);
    }
    store.EndBulk(Instance::kMain);
    db.Flush();
  }
  Context& Ctx() { return m_program.Ctx(); }

 private:
  ScratchDir m_dir;
  OpenProgram m_program;
};

void Report(benchmark::State& state, double cpuMs, int32_t count) {
  const double runs = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["cpu_ms_per_1000"] = cpuMs / runs / (count / 1000.0);
  state.counters["entries"] = count;
}

void BM_ReindexLog(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  LogFolder folder(count, state.range(1) == kOldestFirst);
  ReindexProgress quiet;
  double cpu = 0;
  for (auto _ : state) {
    const double began = CpuMs();
    ReindexDataset(folder.Ctx().Stores(), Dataset::kLogEntries, quiet);
    cpu += CpuMs() - began;
  }
  Report(state, cpu, count);
}

void ImportLog(benchmark::State& state, ListingFormat format) {
  const auto count = static_cast<int32_t>(state.range(0));
  LogFolder folder(count, state.range(1) == kOldestFirst);
  Context& ctx = folder.Ctx();
  ListingChoices choices;
  choices.exportStamp = ExportStamp(ctx.GetClock());
  const std::string listing = MakeListing(ctx, ListingKind::kLogEntries, format, choices).content;
  QuietHost host;
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ctx.Stores().Empty<LogEntryRec>();
    state.ResumeTiming();
    const double began = CpuMs();
    ImportSession session(ctx, host);
    session.Begin();
    session.Stage(ImportCategory::kLogEntries, format, listing, true);
    session.Finalize();
    cpu += CpuMs() - began;
    if (ctx.Stores().LogEntries().RecordCount() != count) state.SkipWithError("import incomplete");
  }
  Report(state, cpu, count);
}

void BM_ImportLogXml(benchmark::State& state) { ImportLog(state, ListingFormat::kXml); }
void BM_ImportLogText(benchmark::State& state) { ImportLog(state, ListingFormat::kText); }
void BM_ImportLogCsv(benchmark::State& state) { ImportLog(state, ListingFormat::kCsv); }

// Arguments: entries, then 0 oldest first or 1 newest first.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t order : {0, 1})
    for (int64_t count : {8191, 32767}) b->Args({count, order});
  b->Unit(benchmark::kMillisecond)->Iterations(5);
}
BENCHMARK(BM_ReindexLog)->Apply(Sizes);
BENCHMARK(BM_ImportLogXml)->Apply(Sizes);
BENCHMARK(BM_ImportLogText)->Apply(Sizes);
BENCHMARK(BM_ImportLogCsv)->Apply(Sizes);

}  // namespace

}  // namespace dk
