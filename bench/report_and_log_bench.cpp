// Saving through the reception report and log entry screens into stores at full capacity: the
// report with its station update and the auto-posted log entry, a log entry alone, and a log
// entry cross-posted to its catalogue station (entry, report and station written). The aim is
// under 5 ms a save. Every iteration takes fresh slots, since a record file never hands out a
// deleted slot again, so the data set leaves that much room and the iteration counts are fixed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench_folders.h"
#include "catalogue/station_editor.h"
#include "editing/log_entry_screen.h"
#include "editing/reception_report_screen.h"
#include "reference/equip_set_details_screen.h"
#include "reference/equip_sets_manager_screen.h"
#include "reference/equipment_details_screen.h"
#include "reference/location_details_screen.h"
#include "reference/locations_manager_screen.h"
#include "storage/record_keys.h"

namespace dk {

namespace {

using namespace bench;

// Saves per workload. Each report save takes a report slot and a log entry slot (auto-post); a
// cross-post a log entry slot and a report slot.
constexpr int kSaves = 40;
constexpr int32_t kRoom = 3 * kSaves;

// The full data set with kRoom report and log entry slots still free.
const GeneratedFolder& RoomyFolder() {
  static const auto folder = [] {
    DataSetSizes sizes;
    sizes.reports -= kRoom;
    sizes.logEntries -= kRoom;
    return Generate(sizes);
  }();
  return *folder;
}

// A cross-post to a catalogue station never opens Station Details.
class NoStationEditor : public StationEditor {
 public:
  void LoadStation(const StationRec&, bool) override {}
};

// The program opened on a fresh copy with the screens the two details screens need.
struct Screens {
  explicit Screens(const GeneratedFolder& folder) : copy(folder), program(copy.Path()) {}
  Context& ctx() { return program.Ctx(); }

  WorkingCopy copy;
  OpenProgram program;
  QuietHost host;
  LocationDetailsScreen locationDetails{ctx(), host};
  LocationsManagerScreen locations{ctx(), host, locationDetails};
  EquipmentDetailsScreen equipmentDetails{ctx(), host};
  EquipSetDetailsScreen equipSetDetails{ctx(), host, equipmentDetails};
  EquipSetsManagerScreen equipSets{ctx(), host, equipSetDetails};
  NoStationEditor noEditor;
  ReceptionReportScreen report{ctx(), host, locations, equipSets};
  LogEntryScreen logEntry{ctx(), host, locations, equipSets, noEditor};
};

const StationRec& BusyStation(Screens& s, const GeneratedFolder& folder) {
  auto& stations = s.ctx().Stores().Stations();
  return stations.At(stations.Find(folder.data.hundredReportStationId));
}

void Report(benchmark::State& state, double ms, const char* name, Screens& s) {
  state.counters[name] = ms / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["report_slots"] = s.ctx().Stores().Reports().SlotsUsed();
  state.counters["log_slots"] = s.ctx().Stores().LogEntries().SlotsUsed();
}

// A new report of the station heard 100 times, from the busiest location, auto-posted.
void BM_SaveReportThroughScreen(benchmark::State& state) {
  const GeneratedFolder& folder = RoomyFolder();
  if (!Usable(state, folder)) return;
  Screens s(folder);
  if (!Opened(state, s.copy, s.program, folder)) return;
  s.ctx().Operator().autoPostRR = true;
  double ms = 0;
  for (auto _ : state) {
    const StationRec station = BusyStation(s, folder);
    ReceptionReportRec r;
    r.stationId = station.stationId;
    r.station = StationLabel(station);
    r.date = "2022-04-10@01:30";
    r.locId = folder.data.busyLocId;
    s.report.Load(r, r, station);
    s.report.Activate();
    s.report.fSignalQuality.text = "SINPO 34333";
    s.report.fActivityReport.text = "Station ID, then a traffic report";
    const int32_t before = s.ctx().Stores().Reports().RecordCount();
    const auto t0 = SteadyClock::now();
    s.report.Save();
    ms += Milliseconds(SteadyClock::now() - t0);
    if (s.ctx().Stores().Reports().RecordCount() != before + 1) {
      state.SkipWithError("the report was not stored");
      break;
    }
  }
  Report(state, ms, "save_ms", s);
}
BENCHMARK(BM_SaveReportThroughScreen)->Iterations(kSaves)->Unit(benchmark::kMillisecond);

// A new log entry for the busy station's frequency and call sign: saved alone, or cross-posted.
void SaveLogEntries(benchmark::State& state, bool crossPost) {
  const GeneratedFolder& folder = RoomyFolder();
  if (!Usable(state, folder)) return;
  Screens s(folder);
  if (!Opened(state, s.copy, s.program, folder)) return;
  double ms = 0;
  for (auto _ : state) {
    const StationRec station = BusyStation(s, folder);
    LogEntryRec e;
    e.dateTime = "2022-04-10@02:15";
    e.locId = folder.data.busyLocId;
    e.freq = station.frequency;
    e.freqType = station.frequencyType;
    e.callSign = station.callSign;
    e.observations = "Fading in and out under a talk station";
    s.logEntry.Load(e);
    s.logEntry.Activate();
    const int32_t before = s.ctx().Stores().LogEntries().RecordCount();
    const int32_t reportsBefore = s.ctx().Stores().Reports().RecordCount();
    const auto t0 = SteadyClock::now();
    if (crossPost) {
      s.logEntry.SaveXPost();
    } else {
      s.logEntry.Save();
    }
    ms += Milliseconds(SteadyClock::now() - t0);
    const bool posted = s.ctx().Stores().Reports().RecordCount() == reportsBefore + 1;
    if (s.ctx().Stores().LogEntries().RecordCount() != before + 1 || posted != crossPost) {
      state.SkipWithError("the log entry was not stored as expected");
      break;
    }
  }
  Report(state, ms, "save_ms", s);
}

void BM_SaveLogEntryThroughScreen(benchmark::State& state) { SaveLogEntries(state, false); }
BENCHMARK(BM_SaveLogEntryThroughScreen)->Iterations(kSaves)->Unit(benchmark::kMillisecond);

void BM_CrossPostLogEntry(benchmark::State& state) { SaveLogEntries(state, true); }
BENCHMARK(BM_CrossPostLogEntry)->Iterations(kSaves)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace dk
