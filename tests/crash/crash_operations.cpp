// The five operations the crash cases interrupt. Each prints "BEGIN ..." before anything can
// fail, then one line per outcome the program reports ("SAVED report 101", "FAILED ..."), and
// "DONE" when it ran to its end; the end of every run is the flush and the shut-down.

#include <cstdlib>
#include <optional>
#include <sstream>

#include "crash_driver.h"
#include "exchange/import_command.h"
#include "session/lifecycle.h"
#include "storage/record_keys.h"

namespace dk::crash {

namespace {

class OperationRun {
 public:
  OperationRun(const fs::path& dir, const std::string& description) : m_ctx(MakeContext(dir)) {
    Say("BEGIN " + description);
  }

  // Start-up; counting is armed before it when armFirst, otherwise after it. False after a
  // FAILED line when the program cannot run.
  bool Start(bool armFirst) {
    if (armFirst) ArmCounting();
    const StartupReport report = Startup(*m_ctx);
    for (const std::string& problem : report.problems) Failed("start-up: " + problem);
    if (!armFirst) ArmCounting();
    if (!report.ok) Say("DONE");
    return report.ok;
  }

  Context& Ctx() { return *m_ctx; }
  Database& Db() { return m_ctx->Stores(); }

  void Failed(std::string what) {
    m_failed = true;
    // One line per outcome, whatever the message holds.
    for (char& c : what)
      if (c == '\n' || c == '\r') c = ' ';
    Say("FAILED " + what);
  }
  // The outcome of a store operation: the success line, or its result with the reason the
  // database gives.
  void Outcome(bool ok, const std::string& success, const std::string& what, int result) {
    if (ok)
      Say(success);
    else
      Failed(what + " returned " + std::to_string(result) + ": " + Db().LastFailure());
  }

  // The end of the run: what lags behind is flushed, then the program shuts down.
  int Finish() {
    std::string error;
    if (!Db().Flush(&error)) Failed("flush: " + error);
    ShutDown(*m_ctx);
    Say("DONE");
    return m_failed ? 1 : 0;
  }

 private:
  std::unique_ptr<Context> m_ctx;
  bool m_failed = false;
};

// The stored record with this identifier, or null: an engine under test may have lost it.
template <class Rec>
const Rec* Stored(EntityStore<Rec>& store, int32_t id) {
  const int n = store.Find(id);
  return n >= 1 && n <= store.SlotsUsed() ? &store.At(n) : nullptr;
}

// A new report linked as the report screen links it; empty when a linked record is missing.
std::optional<ReceptionReportRec> ReportToSave(Database& db) {
  const LocationRec* location = Stored(db.Locations(), kSavedReportLocation);
  const EquipSetRec* set = Stored(db.EquipSets(), 1);
  const StationRec* station = Stored(db.Stations(), kSavedReportStation);
  if (!location || !set || !station) return std::nullopt;
  ReceptionReportRec r;
  r.stationId = kSavedReportStation;
  r.date = "2026-12-15@09:30";
  r.locId = location->locId;
  r.location = location->name;
  r.equipSetId = set->equipSetId;
  r.equipSet = set->name;
  r.station = StationLabel(*station);
  r.signalQuality = "SINPO 45444";
  r.activityReport = std::string(kSavedReportText);
  return r;
}

// Removes some index files and cuts others short, so that start-up must rebuild them.
bool DamageIndexes(const fs::path& data) {
  std::error_code ec;
  for (const char* name : {"sIdxId.idx", "sIdxC.idx", "nleIdxD.idx"}) fs::remove(data / name, ec);
  for (const char* name : {"rIdxId.idx", "rIdxD.idx", "lIdxN.idx"}) {
    const uintmax_t size = fs::file_size(data / name, ec);
    if (ec) return false;
    fs::resize_file(data / name, size / 2, ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace

int RunSave(const fs::path& dir) {
  OperationRun run(dir, "save report of station " + std::to_string(kSavedReportStation));
  if (!run.Start(false)) return 1;
  std::optional<ReceptionReportRec> r = ReportToSave(run.Db());
  if (!r) {
    run.Failed("the station, location or set the report links to is not stored");
    return run.Finish();
  }
  const int result = run.Db().Save(Instance::kMain, *r);
  run.Outcome(result > 0, "SAVED report " + std::to_string(r->receptionId), "save", result);
  return run.Finish();
}

int RunDelete(const fs::path& dir) {
  OperationRun run(dir, "delete station " + std::to_string(kDeletedStation));
  if (!run.Start(false)) return 1;
  const int result = run.Db().Delete<StationRec>(kDeletedStation);
  run.Outcome(result == 0, "DELETED station " + std::to_string(kDeletedStation), "delete", result);
  return run.Finish();
}

int RunRename(const fs::path& dir) {
  OperationRun run(dir, "rename location " + std::to_string(kRenamedLocation));
  if (!run.Start(false)) return 1;
  const LocationRec* stored = Stored(run.Db().Locations(), kRenamedLocation);
  if (!stored) {
    run.Failed("location " + std::to_string(kRenamedLocation) + " is not stored");
    return run.Finish();
  }
  LocationRec location = *stored;
  location.name = std::string(kLocationNameAfter);
  const int result = run.Db().Save(Instance::kMain, location);
  run.Outcome(result == 0,
              "RENAMED location " + std::to_string(kRenamedLocation) + " \"" + location.name + "\"",
              "rename", result);
  return run.Finish();
}

int RunImport(const fs::path& dir, const fs::path& listing) {
  OperationRun run(dir, "import log-entries " + listing.filename().string());
  if (!run.Start(false)) return 1;
  std::ostringstream out, err;
  const int status = RunImportCommand(run.Ctx(), {"log-entries", listing.string()}, out, err);
  const std::string printed = out.str();
  const size_t at = printed.find("Imported ");
  if (status == 0 && at != std::string::npos)
    Say("IMPORTED " + std::to_string(std::strtol(printed.c_str() + at + 9, nullptr, 10)));
  else
    run.Failed("import exited " + std::to_string(status) + ": " + err.str().substr(0, 200));
  return run.Finish();
}

int RunStartup(const fs::path& dir) {
  OperationRun run(dir, "startup rebuilding damaged indexes");
  if (!DamageIndexes(dir / Context::kDataFolderName)) {
    run.Failed("the index files to damage are missing");
    return 1;
  }
  if (!run.Start(true)) return 1;
  Say("STARTED");
  return run.Finish();
}

}  // namespace dk::crash
