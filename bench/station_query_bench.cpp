// One keystroke in the Main Screen's search box over a full catalogue of 10000 stations: the
// station query with the search text set, and the grid fill (twelve cells a station). The aim
// is under 2 ms a keystroke. Searches that match every station, a few, none, and a number are
// timed apart, then a name typed one character at a time, and the whole activation an Edit1
// change runs (the three filter boxes refilled with 255 records each, then the query and fill).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_folders.h"
#include "catalogue/main_screen.h"
#include "catalogue/station_query.h"
#include "data_generator.h"
#include "session/context.h"
#include "session/lifecycle.h"

namespace dk {

namespace {

using namespace bench;

// The generated catalogue, started once per process and shut down and removed at its end. The
// reports and log entries do not take part in the query, so fewer are made than at full size.
class Catalogue {
 public:
  Catalogue() {
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    const fs::path parent = fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
                                ? shm
                                : fs::temp_directory_path();
    std::string pattern = (parent / "dialkeeper-query-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    m_dir = pattern;
    DataSetSizes sizes;
    sizes.reports = 3000;
    sizes.logEntries = 100;
    const GeneratedDataSet data = GenerateFullDataFolder(m_dir / "work", sizes);
    for (const auto& problem : data.problems) std::fprintf(stderr, "%s\n", problem.c_str());
    if (!data.ok) return;
    m_ctx = std::make_unique<Context>(m_dir / "work", std::make_unique<FixedClock>());
    m_ok = Startup(*m_ctx).ok && m_ctx->Stores().Stations().RecordCount() == data.stations;
    query = std::make_unique<StationQuery>(*m_ctx);
    screen = std::make_unique<MainScreen>(*m_ctx, host, *query, nullptr);
  }
  ~Catalogue() {
    screen.reset();
    query.reset();
    if (m_ctx) ShutDown(*m_ctx);
    m_ctx.reset();
    std::error_code ec;
    if (!m_dir.empty()) fs::remove_all(m_dir, ec);
  }
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  bool Ok() const { return m_ok; }
  Context& Ctx() { return *m_ctx; }
  // The name of the station in the middle of the table: its digits make it one of a kind.
  std::string MiddleName() {
    auto& stations = m_ctx->Stores().Stations();
    for (int32_t n = stations.SlotsUsed() / 2; n >= 1; --n)
      if (stations.At(n).stationId > 0) return stations.At(n).name;
    return "";
  }

  QuietHost host;
  std::unique_ptr<StationQuery> query;
  std::unique_ptr<MainScreen> screen;

 private:
  fs::path m_dir;
  std::unique_ptr<Context> m_ctx;
  bool m_ok = false;
};

Catalogue& Shared() {
  static Catalogue catalogue;
  return catalogue;
}

bool Usable(benchmark::State& state, Catalogue& catalogue) {
  if (catalogue.Ok()) return true;
  state.SkipWithError("the catalogue could not be generated and opened");
  return false;
}

// The search texts of BM_SearchKeystroke, by its argument.
std::string SearchText(int which, Catalogue& catalogue) {
  switch (which) {
    case 0: return "";                      // no search: every station is listed
    case 1: return "Radio";                 // in every station's name
    case 2: return catalogue.MiddleName();  // one station
    case 3: return "no such text";          // nothing matches, every text is looked into
    default: return "25";  // a number: daytime powers of 25 kW, and texts holding "25"
  }
}

void BM_SearchKeystroke(benchmark::State& state) {
  Catalogue& catalogue = Shared();
  if (!Usable(state, catalogue)) return;
  StationFilter filter;
  const std::string text = SearchText(static_cast<int>(state.range(0)), catalogue);
  GridState grid;
  LabelState count;
  for (auto _ : state) {
    filter.searchText = text;
    catalogue.query->Fill(filter, grid, count);
    benchmark::DoNotOptimize(grid.rows.data());
  }
  state.SetLabel("\"" + text + "\"");
  state.counters["listed"] = catalogue.query->Count();
}
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The worst keystroke: every entry of the list changes. The list alternates between every
// station and the active ones only, which moves each station after the first inactive one.
void BM_WholeListChanges(benchmark::State& state) {
  Catalogue& catalogue = Shared();
  if (!Usable(state, catalogue)) return;
  StationFilter filter;
  GridState grid;
  LabelState count;
  for (auto _ : state) {
    filter.activeOnly = !filter.activeOnly;
    catalogue.query->Fill(filter, grid, count);
    benchmark::DoNotOptimize(grid.rows.data());
  }
}
BENCHMARK(BM_WholeListChanges)->Unit(benchmark::kMicrosecond);

// A station name typed one character at a time, each keystroke one query and fill: the list
// shrinks from every station to one, then starts again.
void BM_TypingAName(benchmark::State& state) {
  Catalogue& catalogue = Shared();
  if (!Usable(state, catalogue)) return;
  const std::string name = catalogue.MiddleName();
  StationFilter filter;
  GridState grid;
  LabelState count;
  size_t typed = 0;
  for (auto _ : state) {
    typed = typed % name.size() + 1;
    filter.searchText = name.substr(0, typed);
    catalogue.query->Fill(filter, grid, count);
    benchmark::DoNotOptimize(grid.rows.data());
  }
  state.SetLabel("\"" + name + "\"");
}
BENCHMARK(BM_TypingAName)->Unit(benchmark::kMicrosecond);

// What a change of the search box runs on the Main Screen: the activation, with the refill of
// the band, location and equipment set boxes before the query and fill.
void BM_SearchBoxActivation(benchmark::State& state) {
  Catalogue& catalogue = Shared();
  if (!Usable(state, catalogue)) return;
  MainScreen& screen = *catalogue.screen;
  const std::string text = SearchText(static_cast<int>(state.range(0)), catalogue);
  for (auto _ : state) {
    screen.Edit1.text = text;
    screen.Activate();
    benchmark::DoNotOptimize(screen.StringGrid1.rows.data());
  }
  state.SetLabel("\"" + text + "\"");
  state.counters["listed"] = catalogue.query->Count();
}
BENCHMARK(BM_SearchBoxActivation)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace dk
