// Importing the full-capacity log (32762 entries in 32767 slots) from its XML listing into a
// data folder holding everything but the log: reading, relinking, staging and Done together.
// The aim is under 2 seconds.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_folders.h"
#include "exchange/import_session.h"
#include "exchange/listing_driver.h"

namespace dk {

namespace {

using namespace bench;

const GeneratedFolder& FullFolder() {
  static const auto folder = Generate({});
  return *folder;
}

void ImportLog(benchmark::State& state, ListingFormat format) {
  if (!Usable(state, FullFolder())) return;
  WorkingCopy copy(FullFolder());
  OpenProgram program(copy.Path());
  if (!Opened(state, copy, program, FullFolder())) return;
  Context& ctx = program.Ctx();
  ListingChoices choices;
  choices.exportStamp = ExportStamp(ctx.GetClock());
  const std::string listing = MakeListing(ctx, ListingKind::kLogEntries, format, choices).content;
  QuietHost host;
  size_t imported = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ctx.Stores().Empty<LogEntryRec>();
    state.ResumeTiming();
    ImportSession session(ctx, host);
    session.Begin();
    const ImportFileResult result =
        session.Stage(ImportCategory::kLogEntries, format, listing, true);
    session.Finalize();
    if (!result.read.ok)
      state.SkipWithError(
          ("line " + std::to_string(result.read.line) + ": " + result.read.message).c_str());
    imported = static_cast<size_t>(ctx.Stores().LogEntries().RecordCount());
  }
  state.counters["entries"] = static_cast<double>(imported);
  state.counters["bytes"] = static_cast<double>(listing.size());
}

void BM_ImportLogXml(benchmark::State& state) { ImportLog(state, ListingFormat::kXml); }
void BM_ImportLogText(benchmark::State& state) { ImportLog(state, ListingFormat::kText); }
void BM_ImportLogCsv(benchmark::State& state) { ImportLog(state, ListingFormat::kCsv); }
BENCHMARK(BM_ImportLogXml)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLogText)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLogCsv)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace dk
