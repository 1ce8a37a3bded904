// The folder every crash case starts from: a few locations, equipment items and sets, networks
// and bands, 20 stations with 5 reception reports each, 30 log entries; beside it the manifest of
// its records, a listing of log entries to import, a listing of stations to merge, and a backup
// of another state of the folder with the manifest of that state.

#include <cstdio>
#include <iostream>
#include <sstream>

#include "crash_driver.h"
#include "exchange/export_command.h"
#include "session/backups.h"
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

// The stations to merge: the first kMergedStations of the folder, found by the same key, with a
// slogan and another city.
bool WriteMergeListing(const fs::path& dir) {
  const fs::path source = dir / "merge-source";
  std::string exportError;
  const bool built = BuildFolder(source, [&](Builder& b, Context& ctx) {
    for (int32_t i = 1; i <= kMergedStations && b.Error().empty(); ++i) {
      StationRec station = MakeStation(i);
      station.slogans = MergedSlogan(i);
      station.city = std::string(kMergedCity);
      b.Add(station, "a station to merge");
    }
    std::ostringstream out, err;
    const std::vector<std::string> args = {"stations", "xml", "-o", (dir / kMergeListing).string()};
    if (b.Error().empty() && RunExportCommand(ctx, args, out, err) != 0) exportError = err.str();
  });
  std::error_code ignored;
  fs::remove_all(source, ignored);
  return built && (exportError.empty() || Fail("the export failed: " + exportError));
}

// A fresh start-up must find the folder sound; its records become the manifest file.
bool CheckAndRecord(const fs::path& dir, const fs::path& manifestFile) {
  auto ctx = MakeContext(dir);
  const StartupReport report = Startup(*ctx);
  if (!report.ok || !report.problems.empty()) return Fail("start-up: " + report.problems.front());
  const StoreCheckReport check = CheckStores(ctx->Stores());
  const Manifest manifest = TakeManifest(ctx->Stores());
  ShutDown(*ctx);
  if (!check.problems.empty()) return Fail("the folder is not sound: " + check.problems.front());
  std::string error;
  return WriteManifest(manifest, manifestFile, &error) || Fail(error);
}

// Changes that touch every record file: a station deleted with its reports, a location renamed
// in its reports and log entries, an equipment item renamed in its set, a band renamed, a
// network added.
bool ChangeState(Builder& b) {
  Database& db = b.Db();
  if (db.Delete<StationRec>(kDeletedStation) != 0) return Fail("delete: " + db.LastFailure());
  LocationRec location = db.Locations().At(db.Locations().Find(1));
  location.name = "Old QTH before the move";
  EquipmentRec item = db.Equipment().At(db.Equipment().Find(2));
  item.name = "Long wire";
  RadioBandRec band = db.Bands().At(db.Bands().Find(2));
  band.name = "Long wave (LW)";
  NetworkRec network;
  network.name = "Oldies Network";
  network.abbreviation = "ON";
  if (db.Save(Instance::kMain, location) != 0 || db.Save(Instance::kMain, item) != 0 ||
      db.Save(Instance::kMain, band) != 0)
    return Fail("a rename was refused: " + db.LastFailure());
  return b.Add(network, "a network") > 0;
}

// The other state is made on a copy of the folder, backed up there, recorded, and the copy's
// data folder removed: what stays is its Backups with the one backup.
bool WriteRestoreBackup(const fs::path& dir) {
  const fs::path source = dir / kRestoreSource;
  std::error_code ec;
  fs::create_directories(source, ec);
  fs::copy(dir / Context::kDataFolderName, source / Context::kDataFolderName,
           fs::copy_options::recursive, ec);
  if (ec) return Fail("cannot copy the folder: " + ec.message());
  auto ctx = MakeContext(source);
  const StartupReport report = Startup(*ctx);
  if (!report.ok) return Fail(report.problems.front());
  Builder builder(ctx->Stores());
  bool ok = ChangeState(builder);
  std::string error;
  ok = ok && (ctx->Stores().Flush(&error) || Fail("the flush failed: " + error));
  const BackupOutcome backup = ok ? MakeBackup(*ctx, "crash test set-up") : BackupOutcome{};
  ShutDown(*ctx);
  if (ok && !backup.ok) return Fail(backup.message);
  if (!ok || !CheckAndRecord(source, dir / kRestoreManifest)) return false;
  for (const auto& entry : fs::directory_iterator(source, ec))
    if (entry.path().filename() != kBackupsFolderName) fs::remove_all(entry.path(), ec);
  return !ec || Fail("cannot clear " + source.string() + ": " + ec.message());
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
  return built && WriteImportListing(dir) && WriteMergeListing(dir) &&
                 CheckAndRecord(dir, dir / kManifestFile) && WriteRestoreBackup(dir)
             ? 0
             : 1;
}

}  // namespace dk::crash
