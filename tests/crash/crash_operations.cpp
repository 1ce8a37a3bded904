// The operations the crash cases interrupt. Each prints "BEGIN ..." before anything can
// fail, then one line per outcome the program reports ("SAVED report 101", "FAILED ..."), and
// "DONE" when it ran to its end; the end of every run is the flush and the shut-down.

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "crash_driver.h"
#include "exchange/import_command.h"
#include "fake_host.h"
#include "maintenance/search_replace_screen.h"
#include "session/backups.h"
#include "session/lifecycle.h"
#include "storage/record_keys.h"

namespace dk::crash {

namespace {

class OperationRun {
 public:
  OperationRun(const fs::path& dir, const std::string& description) : m_ctx(MakeContext(dir)) {
    Say("BEGIN " + description);
  }

  // When counting begins, seen from start-up.
  enum class Arm { kBefore, kAfter, kByCaller };
  // Start-up, with counting armed as asked. False after a FAILED line when the program cannot
  // run.
  bool Start(bool armFirst) { return Start(armFirst ? Arm::kBefore : Arm::kAfter); }
  bool Start(Arm arm) {
    if (arm == Arm::kBefore) ArmCounting();
    const StartupReport report = Startup(*m_ctx);
    for (const std::string& problem : report.problems) Failed("start-up: " + problem);
    if (arm == Arm::kAfter) ArmCounting();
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

  // The outcome of a command that prints "<word> N ..." on success: "<LINE> N", or FAILED with
  // what it wrote to its error stream.
  void CommandOutcome(int status, const std::string& printed, const std::string& errors,
                      const std::string& what, const std::string& word, const std::string& line) {
    const size_t at = printed.find(word + " ");
    if (status == 0 && at != std::string::npos)
      Say(line + " " +
          std::to_string(std::strtol(printed.c_str() + at + word.size() + 1, nullptr, 10)));
    else
      Failed(what + " exited " + std::to_string(status) + ": " + errors.substr(0, 200));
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

// Keeps kKeptBackups backups, whatever systemproperties.ini said: the backup after them prunes one.
bool KeepFewBackups(const fs::path& data) {
  std::ofstream out(data / kSystemPropertiesFile, std::ios::binary | std::ios::app);
  out << "\r\n" << kKeepBackupsKey << "=" << kKeptBackups << "\r\n";
  return static_cast<bool>(out);
}

// Moves the set-up's backup of the other state into the case's Backups; its name, or empty.
std::string PlaceRestoreBackup(const fs::path& dir) {
  std::error_code ec;
  const fs::path source = dir / kRestoreSource / kBackupsFolderName;
  for (const auto& entry : fs::directory_iterator(source, ec)) {
    const std::string name = entry.path().filename().string();
    fs::create_directories(dir / kBackupsFolderName, ec);
    fs::rename(entry.path(), dir / kBackupsFolderName / name, ec);
    return ec ? std::string() : name;
  }
  return {};
}

// Picks the entry that reads text; false when the box has none.
bool Choose(ComboState& box, std::string_view text) {
  for (size_t i = 0; i < box.items.size(); ++i)
    if (box.items[i] == text) {
      box.Select(static_cast<int>(i));
      return true;
    }
  return false;
}

// The live reports and log entries that link location id.
int32_t RecordsAt(Database& db, int32_t id) {
  int32_t n = 0;
  auto count = [&]<class Rec>(EntityStore<Rec>& store) {
    for (int32_t slot = 1; slot <= store.SlotsUsed(); ++slot)
      if (StoreKind<Rec>::Id(store.At(slot)) != 0 && store.At(slot).locId == id) ++n;
  };
  count(db.Reports());
  count(db.LogEntries());
  return n;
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
  run.CommandOutcome(status, out.str(), err.str(), "import", "Imported", "IMPORTED");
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

int RunBackup(const fs::path& dir) {
  OperationRun run(dir, "backup keeping " + std::to_string(kKeptBackups));
  if (!KeepFewBackups(dir / Context::kDataFolderName)) {
    run.Failed("systemproperties.ini cannot be written");
    return 1;
  }
  if (!run.Start(OperationRun::Arm::kByCaller)) return 1;
  // The backups the new one displaces, made before counting begins.
  while (ListBackups(BackupsFolder(run.Ctx())).size() < static_cast<size_t>(kKeptBackups)) {
    const BackupOutcome first = MakeBackup(run.Ctx(), "crash test set-up");
    if (!first.ok) {
      run.Failed("set-up backup: " + first.message);
      return run.Finish();
    }
  }
  ArmCounting();
  const BackupOutcome made = MakeBackup(run.Ctx(), "crash test");
  if (made.ok)
    Say("BACKED UP " + made.name);
  else
    run.Failed(made.message);
  return run.Finish();
}

// The restore starts and shuts down the folder itself: the run ends with it.
int RunRestore(const fs::path& dir) {
  OperationRun run(dir, "restore the backup of another state");
  const std::string name = PlaceRestoreBackup(dir);
  if (name.empty()) {
    run.Failed("the set-up holds no backup to restore");
    Say("DONE");
    return 1;
  }
  ArmCounting();
  const RestoreOutcome restored = RestoreBackup(run.Ctx(), name);
  if (restored.status == 0)
    Say("RESTORED " + name);
  else
    run.Failed("restore returned " + std::to_string(restored.status) + ": " + restored.message);
  Say("DONE");
  return restored.status == 0 ? 0 : 1;
}

int RunReplace(const fs::path& dir) {
  OperationRun run(dir, "replace location " + std::to_string(kSearchedLocation) + " by " +
                            std::to_string(kReplacingLocation));
  if (!run.Start(false)) return 1;
  // The operator answers yes to whatever the screen asks before it goes to work.
  test::FakeHost host;
  host.yesNoAnswers.assign(4, true);
  SearchReplaceScreen screen(run.Ctx(), host);
  screen.Activate();
  const LocationRec* searched = Stored(run.Db().Locations(), kSearchedLocation);
  const LocationRec* replacing = Stored(run.Db().Locations(), kReplacingLocation);
  using Row = SearchReplaceScreen::Row;
  if (!searched || !replacing || !Choose(screen.SearchBox(Row::kLocations), searched->name) ||
      !Choose(screen.ReplaceBox(Row::kLocations), replacing->name)) {
    run.Failed("the locations to replace are not offered");
    return run.Finish();
  }
  const int32_t linked = RecordsAt(run.Db(), kSearchedLocation);
  screen.Submit(Row::kLocations);
  // Whatever the screen tells the operator is how it reports a replacement it could not finish.
  for (const auto& told : host.informations)
    run.Failed("search/replace: " + told.caption + ": " + told.text);
  for (const std::string& notice : host.quotaNotices) run.Failed("search/replace: " + notice);
  if (host.informations.empty() && host.quotaNotices.empty())
    Say("REPLACED " + std::to_string(linked));
  return run.Finish();
}

int RunMerge(const fs::path& dir, const fs::path& listing) {
  OperationRun run(dir, "merge stations " + listing.filename().string());
  if (!run.Start(false)) return 1;
  std::ostringstream out, err;
  const int status =
      RunImportCommand(run.Ctx(), {"stations", listing.string(), "--merge"}, out, err);
  run.CommandOutcome(status, out.str(), err.str(), "merge", "Merged", "MERGED");
  return run.Finish();
}

}  // namespace dk::crash
