// verify DIR OPLOG: the next start-up after an operation (killed or not) must find the folder
// sound, keep every record stored before the operation (except what the operation may change,
// and that only whole), hold every outcome the operation reported, and store nothing twice. After
// a restore the folder must be wholly the one before or wholly the backup's.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>

#include "crash_driver.h"
#include "session/lifecycle.h"
#include "storage/record_keys.h"
#include "storage/record_layout.h"
#include "storage/store_check.h"

namespace dk::crash {

namespace {

// What the operation's output says it did.
struct Reported {
  std::string op;
  std::vector<int32_t> savedReports;
  bool deleted = false;
  bool renamed = false;
  int32_t imported = -1;
  bool replaced = false;
  bool merged = false;
  bool restored = false;
  std::string backedUp;
};

bool ReadOpLog(const fs::path& file, Reported& reported) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string word, rest;
  while (in >> word) {
    std::getline(in, rest);
    const std::string arg = rest.empty() ? rest : rest.substr(1);
    if (word == "BEGIN")
      reported.op = arg.substr(0, arg.find(' '));
    else if (word == "SAVED" && arg.starts_with("report "))
      reported.savedReports.push_back(std::atoi(arg.c_str() + 7));
    else if (word == "DELETED")
      reported.deleted = true;
    else if (word == "RENAMED")
      reported.renamed = true;
    else if (word == "IMPORTED")
      reported.imported = std::atoi(arg.c_str());
    else if (word == "REPLACED")
      reported.replaced = true;
    else if (word == "MERGED")
      reported.merged = true;
    else if (word == "RESTORED")
      reported.restored = true;
    else if (word == "BACKED" && arg.starts_with("UP "))
      reported.backedUp = arg.substr(3);
  }
  return true;
}

std::string Id(int32_t id) { return std::to_string(id); }

// The fields in which two slot images differ, by name.
template <class Rec>
std::string DifferingFields(const std::string& a, const std::string& b) {
  std::string names;
  for (const auto& field : RecordLayout<Rec>::kFields)
    if (a.compare(field.offset, field.width, b, field.offset, field.width) != 0)
      names += (names.empty() ? "" : ", ") + std::string(field.name);
  return names;
}

class FolderCheck {
 public:
  // backup: the other state a restore may leave, null for the other operations.
  FolderCheck(Database& db, const Manifest& before, const Manifest* backup,
              const Reported& reported, std::vector<std::string>& problems)
      : m_db(db), m_before(before), m_backup(backup), m_reported(reported), m_problems(problems) {}

  void Run() {
    if (m_reported.op == "restore") return CheckRestore();
    ForEachKind([&]<class Rec>() { CompareKind<Rec>(); });
    CheckWhole();
    if (m_reported.op == "save") CheckSave();
    if (m_reported.op == "delete") CheckDelete();
    if (m_reported.op == "rename") CheckRename();
    if (m_reported.op == "import") CheckImport();
  }

 private:
  void Problem(const std::string& text) { m_problems.push_back(text); }

  static const std::map<int32_t, std::string>& Of(const Manifest& manifest, std::string_view kind) {
    static const std::map<int32_t, std::string> kNone;
    const auto found = manifest.find(kind);
    return found == manifest.end() ? kNone : found->second;
  }
  const std::map<int32_t, std::string>& Before(std::string_view kind) const {
    return Of(m_before, kind);
  }

  // The live records of a kind by identifier, with their slots; each identifier stored once and
  // found by its index.
  template <class Rec>
  std::map<int32_t, int32_t> SlotsById() {
    EntityStore<Rec>& store = m_db.Of<Rec>();
    const std::string kind(StoreKind<Rec>::kName);
    std::map<int32_t, int32_t> slotOf;
    for (int32_t n = 1; n <= store.SlotsUsed(); ++n) {
      const int32_t id = StoreKind<Rec>::Id(store.At(n));
      if (id == 0) continue;
      const auto [at, fresh] = slotOf.emplace(id, n);
      if (!fresh)
        Problem(kind + " " + Id(id) + " is stored twice (slots " + Id(at->second) + " and " +
                Id(n) + ")");
    }
    for (const auto& [id, n] : slotOf)
      if (store.Find(id) != n)
        Problem(kind + " " + Id(id) + " is in slot " + Id(n) + " but its identifier index finds " +
                Id(store.Find(id)));
    return slotOf;
  }

  // Every stored record against the manifest, by identifier: unchanged, or changed whole as the
  // operation changes it.
  template <class Rec>
  void CompareKind() {
    EntityStore<Rec>& store = m_db.Of<Rec>();
    const std::string kind(StoreKind<Rec>::kName);
    const std::map<int32_t, int32_t> slotOf = SlotsById<Rec>();
    const auto& before = Before(kind);
    for (const auto& [id, bytes] : before) {
      Rec old = DecodeRecord<Rec>(bytes, 0);
      const auto at = slotOf.find(id);
      if (at == slotOf.end()) {
        if (!MayBeGone(old)) Problem(kind + " " + Id(id) + " was stored before and is gone");
        continue;
      }
      Rec now = store.At(at->second);
      const std::optional<Rec> changed = AsChanged(old);
      Normalize(old);
      Normalize(now);
      const std::string a = EncodeRecord(old), b = EncodeRecord(now);
      if (a == b) {
        if (changed) m_stillOld.push_back(kind + " " + Id(id));
      } else if (!changed) {
        Problem(kind + " " + Id(id) + " changed in " + DifferingFields<Rec>(a, b));
      } else if (const std::string c = EncodeRecord(*changed); c != b) {
        Problem(kind + " " + Id(id) + " is neither as before nor as the " + m_reported.op +
                " leaves it: it differs from the one in " + DifferingFields<Rec>(a, b) +
                " and from the other in " + DifferingFields<Rec>(c, b));
      }
    }
    for (const auto& [id, n] : slotOf)
      if (!before.contains(id) && !IsAdded(store.At(n)))
        Problem(kind + " " + Id(id) + " was not stored before and no operation adds it");
  }

  // The record as a Search/Replace or a merge leaves it, when the operation changes it.
  template <class Rec>
  std::optional<Rec> AsChanged(Rec rec) const {
    if constexpr (std::is_same_v<Rec, ReceptionReportRec> || std::is_same_v<Rec, LogEntryRec>) {
      if (m_reported.op != "replace" || rec.locId != kSearchedLocation) return std::nullopt;
      rec.locId = kReplacingLocation;
      rec.location = std::string(kReplacingLocationName);
      return rec;
    } else if constexpr (std::is_same_v<Rec, StationRec>) {
      if (m_reported.op == "replace" && ListHasId(rec.locations, kSearchedLocation)) {
        // A list that names both keeps the replacing one once; otherwise it takes its place.
        if (ListHasId(rec.locations, kReplacingLocation)) {
          rec.locations = ListWithoutId(rec.locations, kSearchedLocation);
        } else {
          std::replace(rec.locations.begin(), rec.locations.end(),
                       ListWithId({}, kSearchedLocation).front(),
                       ListWithId({}, kReplacingLocation).front());
        }
        return rec;
      }
      if (m_reported.op == "merge" && rec.stationId >= 1 && rec.stationId <= kMergedStations) {
        rec.slogans = MergedSlogan(rec.stationId);
        rec.city = std::string(kMergedCity);
        return rec;
      }
    }
    return std::nullopt;
  }

  // A replacement or merge that was reported done left no record as it was.
  void CheckWhole() {
    const bool reported = (m_reported.op == "replace" && m_reported.replaced) ||
                          (m_reported.op == "merge" && m_reported.merged);
    if (!reported || m_stillOld.empty()) return;
    Problem("the " + m_reported.op + " was reported done but " +
            Id(static_cast<int32_t>(m_stillOld.size())) + " records are as before, the first " +
            m_stillOld.front());
  }

  // How the stored records of a kind differ from a manifest's, one line each.
  template <class Rec>
  void Differences(const std::map<int32_t, int32_t>& slotOf, const Manifest& manifest,
                   std::vector<std::string>& out) {
    const std::string kind(StoreKind<Rec>::kName);
    const auto& want = Of(manifest, kind);
    for (const auto& [id, bytes] : want) {
      const auto at = slotOf.find(id);
      if (at == slotOf.end()) {
        out.push_back(kind + " " + Id(id) + " is missing");
        continue;
      }
      const std::string a = EncodeRecord(DecodeRecord<Rec>(bytes, 0));
      const std::string b = EncodeRecord(m_db.Of<Rec>().At(at->second));
      if (a != b) out.push_back(kind + " " + Id(id) + " differs in " + DifferingFields<Rec>(a, b));
    }
    for (const auto& [id, n] : slotOf)
      if (!want.contains(id)) out.push_back(kind + " " + Id(id) + " is one too many");
  }

  // Wholly the folder before or wholly the backup's; the backup's when the restore was reported.
  void CheckRestore() {
    std::vector<std::string> fromBefore, fromBackup;
    ForEachKind([&]<class Rec>() {
      const std::map<int32_t, int32_t> slotOf = SlotsById<Rec>();
      Differences<Rec>(slotOf, m_before, fromBefore);
      if (m_backup) Differences<Rec>(slotOf, *m_backup, fromBackup);
    });
    if (fromBefore.empty()) {
      if (m_reported.restored) Problem("the restore was reported but the folder is as before");
      return;
    }
    if (m_backup && fromBackup.empty()) return;
    auto first = [](const std::vector<std::string>& lines) {
      return lines.empty() ? std::string("none") : lines.front();
    };
    Problem("the folder is a mix: " + Id(static_cast<int32_t>(fromBefore.size())) +
            " records differ from the folder before the restore (" + first(fromBefore) + "), " +
            Id(static_cast<int32_t>(fromBackup.size())) + " from the backup (" + first(fromBackup) +
            ")");
  }

  // Only the deleted station and its reports may go.
  template <class Rec>
  bool MayBeGone(const Rec& rec) const {
    if (m_reported.op != "delete") return false;
    if constexpr (std::is_same_v<Rec, StationRec>) return rec.stationId == kDeletedStation;
    if constexpr (std::is_same_v<Rec, ReceptionReportRec>) return rec.stationId == kDeletedStation;
    return false;
  }

  // Records the operation adds: the saved report, the imported log entries.
  template <class Rec>
  bool IsAdded(const Rec& rec) const {
    if constexpr (std::is_same_v<Rec, ReceptionReportRec>)
      return m_reported.op == "save" && rec.activityReport == kSavedReportText;
    if constexpr (std::is_same_v<Rec, LogEntryRec>)
      return m_reported.op == "import" && rec.callSign.starts_with(kImportedCallPrefix);
    return false;
  }

  // A rename may have happened or not: the new name and its copies compare as the old ones.
  // Whether the copies follow the location's name is the store check's business.
  template <class Rec>
  void Normalize(Rec& rec) const {
    if (m_reported.op != "rename") return;
    if constexpr (std::is_same_v<Rec, LocationRec>) {
      if (rec.locId == kRenamedLocation && rec.name == kLocationNameAfter)
        rec.name = kLocationNameBefore;
    } else if constexpr (std::is_same_v<Rec, ReceptionReportRec> ||
                         std::is_same_v<Rec, LogEntryRec>) {
      const std::string after(kLocationNameAfter.substr(0, TextCapacity(&Rec::location)));
      if (rec.locId == kRenamedLocation && rec.location == after)
        rec.location = kLocationNameBefore;
    }
  }

  void CheckSave() {
    std::vector<int32_t> stored;
    auto& reports = m_db.Reports();
    for (int32_t n = 1; n <= reports.SlotsUsed(); ++n)
      if (reports.At(n).receptionId != 0 && reports.At(n).activityReport == kSavedReportText)
        stored.push_back(reports.At(n).receptionId);
    if (stored.size() > 1)
      Problem("the saved report is stored " + Id(static_cast<int32_t>(stored.size())) + " times");
    for (const int32_t id : m_reported.savedReports)
      if (std::find(stored.begin(), stored.end(), id) == stored.end())
        Problem("report " + Id(id) + " was reported saved but is not stored");
  }

  void CheckDelete() {
    bool station = false;
    for (int32_t n = 1; n <= m_db.Stations().SlotsUsed(); ++n)
      station = station || m_db.Stations().At(n).stationId == kDeletedStation;
    int32_t had = 0, has = 0;
    for (const auto& [id, bytes] : Before("reception report"))
      if (DecodeRecord<ReceptionReportRec>(bytes, 0).stationId == kDeletedStation) ++had;
    auto& reports = m_db.Reports();
    for (int32_t n = 1; n <= reports.SlotsUsed(); ++n)
      if (reports.At(n).receptionId != 0 && reports.At(n).stationId == kDeletedStation) ++has;
    const std::string state = "station " + Id(kDeletedStation) + " is " +
                              (station ? "stored" : "gone") + " with " + Id(has) + " of its " +
                              Id(had) + " reports";
    if (m_reported.deleted && (station || has > 0))
      Problem("the delete was reported but " + state);
    else if (!(station && has == had) && !(!station && has == 0))
      Problem("the delete is half done: " + state);
  }

  void CheckRename() {
    auto& locations = m_db.Locations();
    const int n = locations.Find(kRenamedLocation);
    if (n <= 0) return;  // reported by the comparison with the manifest
    const std::string& name = locations.At(n).name;
    if (m_reported.renamed && name != kLocationNameAfter)
      Problem("the rename was reported but location " + Id(kRenamedLocation) + " is named \"" +
              name + "\"");
  }

  void CheckImport() {
    std::map<std::string, int> copies;
    auto& entries = m_db.LogEntries();
    for (int32_t n = 1; n <= entries.SlotsUsed(); ++n) {
      const LogEntryRec& e = entries.At(n);
      if (e.logId != 0 && e.callSign.starts_with(kImportedCallPrefix)) ++copies[e.callSign];
    }
    for (const auto& [call, count] : copies)
      if (count > 1) Problem("imported log entry " + call + " is stored " + Id(count) + " times");
    if (m_reported.imported >= 0 && static_cast<int32_t>(copies.size()) != m_reported.imported)
      Problem(Id(m_reported.imported) + " log entries were reported imported but " +
              Id(static_cast<int32_t>(copies.size())) + " are stored");
  }

  Database& m_db;
  const Manifest& m_before;
  const Manifest* m_backup;
  const Reported& m_reported;
  std::vector<std::string>& m_problems;
  // Records the operation changes that are still as before.
  std::vector<std::string> m_stillOld;
};

// Temporary files and the marker of lagging files must be gone once start-up has repaired.
void CheckLeftovers(const fs::path& data, std::vector<std::string>& problems) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(data, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".tmp"))
      problems.push_back("start-up left the temporary file " + name);
    else if (name == "dialkeeper.dirty")
      problems.push_back("start-up left the marker " + name);
    else if (name.ends_with(".restoring"))
      problems.push_back("start-up left the half-restored file " + name);
  }
}

// One start-up with the store check; the first also compares with the manifest (and the
// backup's, after a restore) and looks for leftovers.
void StartAndCheck(const fs::path& dir, const Manifest* before, const Manifest* backup,
                   const Reported& reported, const std::string& prefix,
                   std::vector<std::string>& problems) {
  auto ctx = MakeContext(dir);
  const StartupReport report = Startup(*ctx);
  for (const std::string& p : report.problems) problems.push_back(prefix + "start-up: " + p);
  if (!report.ok) return;
  std::vector<std::string> found;
  if (before) CheckLeftovers(ctx->DataDir(), found);
  for (const std::string& p : CheckStores(ctx->Stores()).problems) found.push_back("check: " + p);
  if (before) FolderCheck(ctx->Stores(), *before, backup, reported, found).Run();
  ShutDown(*ctx);
  if (before) CheckWorkingFolder(dir, found);
  for (const std::string& p : found) problems.push_back(prefix + p);
}

}  // namespace

int RunVerify(const fs::path& dir, const fs::path& opLog) {
  Manifest before;
  std::string error;
  Reported reported;
  if (!ReadManifest(dir / kManifestFile, before, &error) || !ReadOpLog(opLog, reported)) {
    std::cerr << "crash_driver verify: "
              << (error.empty() ? "cannot read " + opLog.string() : error) << "\n";
    return 2;
  }
  Manifest backup;
  if (reported.op == "restore" && !ReadManifest(dir / kRestoreManifest, backup, &error)) {
    std::cerr << "crash_driver verify: " << error << "\n";
    return 2;
  }
  std::vector<std::string> problems;
  // A backup never writes into the data folder: every backup must be a copy of its files. What
  // the backups command lists is judged before any start-up too, as it shows them.
  const bool backups = reported.op == "backup";
  const auto recordFiles = ReadRecordFiles(dir / Context::kDataFolderName);
  std::vector<std::string> listed;
  if (backups) CheckBackupsWhole(dir, recordFiles, reported.backedUp, listed);
  for (const std::string& p : listed) problems.push_back("before any start-up: " + p);
  StartAndCheck(dir, &before, reported.op == "restore" ? &backup : nullptr, reported, "", problems);
  if (backups) CheckBackupsWhole(dir, recordFiles, reported.backedUp, problems);
  // What start-up repaired must stay repaired.
  if (problems.empty())
    StartAndCheck(dir, nullptr, nullptr, reported, "after a second start-up: ", problems);
  for (const std::string& p : problems) std::cout << "problem: " << p << "\n";
  std::cout << (problems.empty() ? "sound" : "NOT SOUND") << "\n";
  return problems.empty() ? 0 : 1;
}

}  // namespace dk::crash
