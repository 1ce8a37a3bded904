// The folder every crash case starts from: a few locations, equipment items and sets, networks
// and bands, 20 stations with 5 reception reports each, 30 log entries; beside it the manifest of
// its records and a listing of log entries to import.

#include <cstdio>
#include <iostream>
#include <sstream>

#include "crash_driver.h"
#include "exchange/export_command.h"
#include "session/lifecycle.h"
#include "storage/record_keys.h"
#include "storage/store_check.h"

namespace dk::crash {

namespace {

constexpr int32_t kStations = 20;
constexpr int32_t kReportsPerStation = 5;
constexpr int32_t kLogEntries = 30;
constexpr int32_t kImportedLogEntries = 25;

// Stops the set-up with a message naming what the store refused.
class Builder {
 public:
  explicit Builder(Database& db) : m_db(db) {}

  template <class Rec>
  int32_t Add(Rec rec, std::string_view what) {
    if (m_db.Save(Instance::kMain, rec) <= 0) {
      m_error = "the store refused " + std::string(what) + ": " + m_db.LastFailure();
      return 0;
    }
    return StoreKind<Rec>::Id(rec);
  }
  const std::string& Error() const { return m_error; }
  Database& Db() { return m_db; }

 private:
  Database& m_db;
  std::string m_error;
};

std::string Text(const char* format, int a, int b = 0, int c = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

// Locations 1..3, equipment items 1..2, sets 1..2, networks 1..2, bands 1..2.
void AddReferenceRecords(Builder& b) {
  for (const char* name : {"Home QTH", "Lakeside", "Hilltop"}) {
    LocationRec r;
    r.name = name;
    r.city = "Springfield";
    b.Add(r, name);
  }
  for (const char* name : {"Receiver R1", "Loop antenna"}) {
    EquipmentRec r;
    r.name = name;
    r.equipType = 0;
    b.Add(r, name);
  }
  EquipSetRec main;
  main.name = "Main set";
  main.receiverId = 1;
  main.receiver = "Receiver R1";
  main.antennaId = 2;
  main.antenna = "Loop antenna";
  b.Add(main, "Main set");
  EquipSetRec portable;
  portable.name = "Portable";
  b.Add(portable, "Portable");
  for (const auto& [name, abbreviation] :
       {std::pair{"Public Radio", "PR"}, {"Classic Hits", "CH"}}) {
    NetworkRec r;
    r.name = name;
    r.abbreviation = abbreviation;
    b.Add(r, name);
  }
  for (const auto& [name, low, high] :
       {std::tuple{"Medium wave", 530, 1700}, {"Long wave", 150, 280}}) {
    RadioBandRec r;
    r.name = name;
    r.lowFreqVal = low, r.lowFreqType = 2, r.lowFreqHz = low * 1000;
    r.highFreqVal = high, r.highFreqType = 2, r.highFreqHz = high * 1000;
    b.Add(r, name);
  }
}

StationRec MakeStation(int32_t i) {
  StationRec s;
  s.frequencyHz = 540000 + 10000 * i;
  s.frequency = static_cast<double>(s.frequencyHz) / 1000.0;
  s.frequencyType = 2;
  s.callSign = Text("WCR%02d", i);
  s.name = Text("Station %d", i);
  s.city = "Springfield";
  s.netId = 1 + i % 2;
  s.network = s.netId == 1 ? "PR" : "CH";
  return s;
}

// Location 1 carries most reports and log entries, so that renaming it rewrites many records.
int32_t LocationOf(int32_t i) { return i % 3 == 2 ? 2 : i % 5 == 4 ? 3 : 1; }
std::string LocationName(int32_t id) {
  return id == 1 ? std::string(kLocationNameBefore) : id == 2 ? "Lakeside" : "Hilltop";
}

void AddStationsAndReports(Builder& b) {
  for (int32_t i = 1; i <= kStations && b.Error().empty(); ++i) {
    const StationRec station = MakeStation(i);
    const int32_t stationId = b.Add(station, "a station");
    for (int32_t j = 0; j < kReportsPerStation && stationId > 0; ++j) {
      ReceptionReportRec r;
      r.stationId = stationId;
      r.date = Text("2026-%02d-%02d@21:%02d", 1 + (i + j) % 12, 1 + (i * 5 + j) % 28, j * 10);
      r.locId = LocationOf(i + j);
      r.location = LocationName(r.locId);
      r.equipSetId = 1 + j % 2;
      r.equipSet = r.equipSetId == 1 ? "Main set" : "Portable";
      r.station = StationLabel(station);
      r.signalQuality = "SINPO 34333";
      r.activityReport = Text("Report %d of station %d", j + 1, i);
      b.Add(r, "a reception report");
    }
  }
}

void AddLogEntries(Builder& b, std::string_view callPrefix, int32_t count) {
  for (int32_t i = 1; i <= count && b.Error().empty(); ++i) {
    LogEntryRec e;
    e.dateTime = Text("2026-11-%02d@%02d:15", 1 + i % 28, i % 24);
    e.freq = 600 + 10 * i;
    e.freqType = 2;
    e.callSign = std::string(callPrefix) + Text("%02d", i);
    e.city = "Springfield";
    e.observations = Text("Log entry %d", i);
    e.locId = LocationOf(i);
    e.location = LocationName(e.locId);
    e.equipSetId = 1;
    e.equipSet = "Main set";
    b.Add(e, "a log entry");
  }
}

bool Fail(const std::string& message) {
  std::cerr << "crash_driver setup: " << message << "\n";
  return false;
}

// Builds records in a started folder, flushes and shuts down.
template <class Fill>
bool BuildFolder(const fs::path& dir, Fill fill) {
  auto ctx = MakeContext(dir);
  const StartupReport report = Startup(*ctx);
  if (!report.ok) return Fail(report.problems.front());
  Builder builder(ctx->Stores());
  AddReferenceRecords(builder);
  if (builder.Error().empty()) fill(builder, *ctx);
  std::string error;
  if (builder.Error().empty() && !ctx->Stores().Flush(&error) && error.empty())
    error = "no reason given";
  ShutDown(*ctx);
  if (!builder.Error().empty()) return Fail(builder.Error());
  return error.empty() || Fail("the flush failed: " + error);
}

// The listing comes from a folder of its own holding the same reference records, exported as the
// Data Center would, so that its log entries find their location and set by name.
bool WriteImportListing(const fs::path& dir) {
  const fs::path source = dir / "import-source";
  std::string exportError;
  const bool built = BuildFolder(source, [&](Builder& b, Context& ctx) {
    AddLogEntries(b, kImportedCallPrefix, kImportedLogEntries);
    std::ostringstream out, err;
    const std::vector<std::string> args = {"log-entries", "xml", "-o",
                                           (dir / kImportListing).string()};
    if (b.Error().empty() && RunExportCommand(ctx, args, out, err) != 0) exportError = err.str();
  });
  std::error_code ignored;
  fs::remove_all(source, ignored);
  return built && (exportError.empty() || Fail("the export failed: " + exportError));
}

// A fresh start-up must find the folder sound; its records become the manifest.
bool CheckAndRecord(const fs::path& dir) {
  auto ctx = MakeContext(dir);
  const StartupReport report = Startup(*ctx);
  if (!report.ok || !report.problems.empty()) return Fail("start-up: " + report.problems.front());
  const StoreCheckReport check = CheckStores(ctx->Stores());
  const Manifest manifest = TakeManifest(ctx->Stores());
  ShutDown(*ctx);
  if (!check.problems.empty()) return Fail("the folder is not sound: " + check.problems.front());
  std::string error;
  return WriteManifest(manifest, dir / kManifestFile, &error) || Fail(error);
}

}  // namespace

int RunSetup(const fs::path& dir) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_empty(dir, ec)) {
    Fail(dir.string() + " exists and is not empty");
    return 1;
  }
  fs::create_directories(dir, ec);
  const bool built = BuildFolder(dir, [](Builder& b, Context&) {
    AddStationsAndReports(b);
    AddLogEntries(b, "KLG", kLogEntries);
  });
  return built && WriteImportListing(dir) && CheckAndRecord(dir) ? 0 : 1;
}

}  // namespace dk::crash
