// Done and Back of an import visit: the staged records copied into the main stores in category
// order (reports adding their location and equipment set to their station), and the staging
// stores closed with their files deleted.

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "exchange/import_merge.h"
#include "exchange/import_session.h"
#include "storage/record_keys.h"

namespace dk {

// Copies the staged records of an import into the main stores, one category after another, and
// then closes and deletes the staging files. Finalize chains the categories with &&, so the first
// failure ends the run; records stored before it stay stored, and Discard clears the staging that
// is left. Stations must go before reports: their step fills m_stationRemap, which the report step
// reads to redirect each report to the identifier its station ended up with. Failures travel as
// text, an empty string meaning success, until Stopped turns one into the result of the whole run.
std::string ImportSession::AddStationLinks(const ReceptionReportRec& report) {
  auto& stations = m_ctx.Stores().Stations();
  const int n = stations.Find(report.stationId);
  // A report whose station is not in the main store is no failure: the empty string lets the
  // copying go on.
  if (n <= 0) return {};
  StationRec station = stations.At(n);
  bool changed = false;
  if (report.locId != 0 && !ListHasId(station.locations, report.locId)) {
    station.locations = ListWithId(station.locations, report.locId);
    changed = true;
  }
  if (report.equipSetId != 0 && !ListHasId(station.equipSets, report.equipSetId)) {
    station.equipSets = ListWithId(station.equipSets, report.equipSetId);
    changed = true;
  }
  // Many reports name the same station, so one that already lists both identifiers is not written
  // again.
  if (!changed) return {};
  const int result = stations.Save(Instance::kMain, station);
  if (result >= 0) return {};
  return "Station " + std::to_string(station.stationId) +
         " could not take the report's location and equipment set: " + SaveFailure(result);
}

std::string ImportSession::SaveFailure(int result) const {
  switch (result) {
    case kSaveFailedWrite: {
      const std::string& why = m_ctx.Stores().LastFailure();
      return why.empty() ? "The disk refused the write: nothing was stored." : why;
    }
    case kSaveRefusedReadOnly:
      return "The record file is of another version, so nothing of this kind can be changed.";
    case kSaveRefusedIndex: return "An index of the store is full.";
    default: return "The store has no room left (no free slot or identifier).";
  }
}

std::string ImportSession::IndexFailure() const {
  const std::string& why = m_ctx.Stores().LastFailure();
  return why.empty() ? "The index files could not be written." : why;
}

bool ImportSession::Stopped(ImportCategory category, const std::string& failure, int32_t staged,
                            ImportDoneResult& done) const {
  // The result is false in every case, so that a caller can end with "return Stopped(...)" and
  // break the && chain in Finalize.
  m_ctx.Log().Warning(std::string(CategoryWord(category)) + ": Done stopped: " + failure);
  done.ok = false;
  done.stoppedAt = category;
  done.message = StoppedMessage(category, failure, staged, done);
  return false;
}

std::string ImportSession::StoppedMessage(ImportCategory category, const std::string& failure,
                                          int32_t staged, const ImportDoneResult& done) const {
  std::string stored;
  // Categories are listed by their enum value up to the one that stopped. Those with a count of 0
  // are left out, except the stopped one: counts of 3 and 0 followed by a stop after 5 of 12 list
  // "3 ..., 5 of 12 ...".
  for (int c = 0; c <= static_cast<int>(category); ++c) {
    const auto at = static_cast<ImportCategory>(c);
    const int32_t count = done.imported[Slot(at)];
    if (at != category && count == 0) continue;
    if (!stored.empty()) stored += ", ";
    stored += std::to_string(count);
    if (at == category) stored += " of " + std::to_string(staged);
    stored += " " + std::string(CategoryWord(at));
  }
  std::string message = "Done stopped while storing the " + std::string(CategoryWord(category)) +
                        ". " + failure + " Stored before it stopped: " + stored +
                        "; nothing else was stored.";
  if (m_unique)
    message +=
        " Importing the same files again with Unique Records Only adds the rest: records already "
        "stored are skipped.";
  return message;
}

// Copies the staged records into the main store in staging order, each under the identifier it
// was staged with (links of later categories point there). An identifier that the main store
// has taken meanwhile is never overwritten: outside unique mode the record then gets one above
// every identifier given so far; in unique mode it is the record itself, stored before, and is
// skipped. The first record the store refuses stops the copying.
template <class Rec>
bool ImportSession::FinalizeCategory(ImportCategory category, ImportDoneResult& done,
                                     const std::function<std::string(const Rec&)>& afterSave,
                                     const std::function<void(Rec&)>& beforeSave) {
  // A category that was not staged counts as done, so the chain in Finalize goes on to the next
  // one.
  if (!m_staged[Slot(category)]) return true;
  auto& store = m_ctx.Stores().Of<Rec>();
  LineIndex& index = m_ctx.Index();
  // The earlier setting is kept and put back after the loop. The loop is left with break, not
  // return, so that EndBulk and this restoring run after a refused record too.
  const bool wasDeferred = index.DeferredSaving();
  index.SetDeferredSaving(true);
  // The main store's text indexes are built once the category is in, with one sort each.
  store.BeginBulk(Instance::kMain);
  const auto& staging = store.File(Instance::kStaging);
  int32_t& saved = done.imported[Slot(category)];
  std::string failure;
  for (int32_t n = 1; n <= staging.slotsUsed && failure.empty(); ++n) {
    Rec rec = staging.Entry(n);
    // The working copy drops the file's identifier and the staging slot number, neither of which
    // has a meaning in the main store.
    rec.oldId = 0;
    rec.recNo = 0;
    if (beforeSave) beforeSave(rec);
    // A reference into rec: giving id a new value below changes the record that is saved, while
    // stagedId keeps the old one for m_stationRemap.
    int32_t& id = StoreKind<Rec>::Id(rec);
    const int32_t stagedId = id;
    if (id > 0 && store.Find(id) > 0) {
      if (m_unique) {
        m_ctx.Log().Warning(std::string(CategoryWord(category)) + ": identifier " +
                            std::to_string(id) + " is stored already; the record is skipped");
        ++done.skipped[Slot(category)];
        continue;
      }
      // Above every identifier either store gave, so that no other staged record's identifier
      // (and the links made to it) is taken in turn.
      const int32_t fresh = std::max(store.File(Instance::kMain).highestId, staging.highestId) + 1;
      m_ctx.Log().Warning(std::string(CategoryWord(category)) + ": identifier " +
                          std::to_string(id) + " is taken; the imported record gets " +
                          std::to_string(fresh));
      id = fresh;
    }
    const int result = store.Save(Instance::kMain, rec);
    if (result < 0) {
      failure = SaveFailure(result);
      break;
    }
    ++saved;
    // Reports were staged with the station's staged identifier, so a station that got another one
    // is noted here for FinalizeRR.
    if constexpr (std::is_same_v<Rec, StationRec>)
      if (id != stagedId) m_stationRemap[stagedId] = id;
    // The record is counted before this step, so one whose follow-up fails still shows as stored;
    // the failure text then ends the loop.
    if (afterSave) failure = afterSave(rec);
  }
  const bool built = store.EndBulk(Instance::kMain);
  index.SetDeferredSaving(wasDeferred);
  // Indexes are written after a stopped copy too, since the records stored before the stop stay in
  // the main store. An earlier failure is kept as the one reported.
  if ((!built || !store.SaveIndexes(Instance::kMain)) && failure.empty()) failure = IndexFailure();
  m_ctx.Log().Info(std::string(CategoryWord(category)) + ": " + std::to_string(saved) +
                   " records imported");
  if (!failure.empty()) return Stopped(category, failure, staging.recordCount, done);
  DiscardCategory<Rec>(category);
  return true;
}

template <class Rec>
void ImportSession::DiscardCategory(ImportCategory category) {
  // Makes a second call harmless: Discard runs over every category, including those that a
  // successful step has discarded already.
  if (!m_staged[Slot(category)]) return;
  auto& store = m_ctx.Stores().Of<Rec>();
  // The store is closed before its files are removed, as some platforms refuse to delete an open
  // file.
  store.Close(Instance::kStaging);
  using Kind = StoreKind<Rec>;
  std::vector<std::string_view> files = {Kind::kStagingFile, Kind::kStagingIdIndex,
                                         Kind::kStagingOldIdIndex};
  for (const auto& index : Kind::StagingTextIndexes()) files.push_back(index.file);
  for (std::string_view file : files) {
    std::error_code error;
    // The error_code form does not throw, so a file that is missing or cannot be deleted does not
    // stop the clean-up.
    std::filesystem::remove(m_ctx.DataFile(file), error);
  }
  m_staged[Slot(category)] = false;
  ClearLookups(category);
}

// Done for stations when the import merges: a staged station that matches a stored one (or one
// added earlier from the same files) by StationMergeKey updates it instead of being added, and the
// reports staged for it follow it to the stored station's identifier (m_stationRemap).
bool ImportSession::FinalizeStnMerging(ImportDoneResult& done) {
  const ImportCategory category = ImportCategory::kStations;
  if (!m_staged[Slot(category)]) return true;
  auto& store = m_ctx.Stores().Stations();
  const auto& main = store.File(Instance::kMain);
  // Every stored station by its key (the first one where two share it), then the added ones.
  std::unordered_map<std::string, int32_t> byKey;
  byKey.reserve(static_cast<size_t>(main.slotsUsed) + 64);
  // Slots with identifier 0 hold no station and are passed over. The map keeps slot numbers, not
  // identifiers, because main.Entry reads by slot.
  for (int32_t n = 1; n <= main.slotsUsed; ++n)
    if (const StationRec& s = main.Entry(n); s.stationId != 0) byKey.emplace(StationMergeKey(s), n);
  LineIndex& index = m_ctx.Index();
  const bool wasDeferred = index.DeferredSaving();
  index.SetDeferredSaving(true);
  store.BeginBulk(Instance::kMain);
  const auto& staging = store.File(Instance::kStaging);
  const size_t slot = Slot(category);
  std::string failure;
  for (int32_t n = 1; n <= staging.slotsUsed && failure.empty(); ++n) {
    StationRec rec = staging.Entry(n);
    if (rec.stationId == 0) continue;
    const int32_t stagedId = rec.stationId;
    rec.oldId = 0;
    rec.recNo = 0;
    const std::string key = StationMergeKey(rec);
    if (const auto found = byKey.find(key); found != byKey.end()) {
      const StationRec stored = main.Entry(found->second);
      // Noted before the comparison below, so that reports follow the station even when the merge
      // changes nothing and no write is made. A staged 12 that matches the stored 7 sends its
      // reports to 7.
      m_stationRemap[stagedId] = stored.stationId;
      StationRec merged = MergedStation(stored, rec);
      if (merged == stored) {
        ++done.unchanged[slot];
        continue;
      }
      const int result = store.Save(Instance::kMain, merged);
      if (result < 0) {
        failure = SaveFailure(result);
        break;
      }
      ++done.updated[slot];
      continue;
    }
    // No stored station has this key, yet its identifier is in use. Unique mode skips the record
    // and adds no remap entry, so its reports keep that identifier; otherwise the station gets a
    // new one above both stores' highest.
    if (store.Find(rec.stationId) > 0) {
      if (m_unique) {  // the station itself, stored before under its identifier
        ++done.skipped[slot];
        continue;
      }
      rec.stationId = std::max(main.highestId, staging.highestId) + 1;
    }
    const int result = store.Save(Instance::kMain, rec);
    if (result < 0) {
      failure = SaveFailure(result);
      break;
    }
    if (rec.stationId != stagedId) m_stationRemap[stagedId] = rec.stationId;
    // Save has set recNo to the slot in the main store. Entering it lets a later staged station
    // with the same key merge into this one instead of being added twice.
    byKey.emplace(key, rec.recNo);
    ++done.imported[slot];
  }
  const bool built = store.EndBulk(Instance::kMain);
  index.SetDeferredSaving(wasDeferred);
  if ((!built || !store.SaveIndexes(Instance::kMain)) && failure.empty()) failure = IndexFailure();
  m_ctx.Log().Info("stations: " + std::to_string(done.imported[slot]) + " added, " +
                   std::to_string(done.updated[slot]) + " updated, " +
                   std::to_string(done.unchanged[slot]) + " unchanged (merged by key)");
  if (!failure.empty()) return Stopped(category, failure, staging.recordCount, done);
  DiscardCategory<StationRec>(category);
  return true;
}

bool ImportSession::FinalizeLoc(ImportDoneResult& done) {
  return FinalizeCategory<LocationRec>(ImportCategory::kLocations, done);
}
bool ImportSession::FinalizeNet(ImportDoneResult& done) {
  return FinalizeCategory<NetworkRec>(ImportCategory::kNetworks, done);
}
bool ImportSession::FinalizeEquip(ImportDoneResult& done) {
  return FinalizeCategory<EquipmentRec>(ImportCategory::kEquipment, done);
}
bool ImportSession::FinalizeES(ImportDoneResult& done) {
  return FinalizeCategory<EquipSetRec>(ImportCategory::kEquipSets, done);
}
bool ImportSession::FinalizeStn(ImportDoneResult& done) {
  // Staged rows that share a key are merged among themselves first; if that fails, nothing is
  // merged into the main store.
  if (m_mergeStations) return MergeStagedRowsSharingAKey(done) && FinalizeStnMerging(done);
  return FinalizeCategory<StationRec>(ImportCategory::kStations, done);
}
bool ImportSession::FinalizeLog(ImportDoneResult& done) {
  return FinalizeCategory<LogEntryRec>(ImportCategory::kLogEntries, done);
}

bool ImportSession::FinalizeRR(ImportDoneResult& done) {
  if (!IsStaged(ImportCategory::kReceptionReports)) return true;
  // Read ahead of the copying, because a successful FinalizeCategory closes the staging store and
  // the count may still be needed for the message at the end.
  const int32_t staged = m_ctx.Stores().Reports().File(Instance::kStaging).recordCount;
  if (!FinalizeCategory<ReceptionReportRec>(
          ImportCategory::kReceptionReports, done,
          [this](const ReceptionReportRec& report) { return AddStationLinks(report); },
          [this](ReceptionReportRec& report) {
            // A station stored under another identifier than it was staged with, or merged.
            const auto moved = m_stationRemap.find(report.stationId);
            // One look-up, not followed further. When staged 12 merged into stored 7 while staged
            // 7 was renumbered to 58, the map holds 12 to 7 and 7 to 58; a report for 12 must stop
            // at 7.
            if (moved != m_stationRemap.end()) report.stationId = moved->second;
          }))
    return false;
  // FinalizeCategory wrote the indexes of the report store, but AddStationLinks has saved stations
  // as well, so theirs are written here.
  if (m_ctx.Stores().Stations().SaveIndexes(Instance::kMain)) return true;
  return Stopped(ImportCategory::kReceptionReports, IndexFailure(), staged, done);
}

ImportDoneResult ImportSession::Finalize() {
  ImportDoneResult done;
  const bool whole = FinalizeLoc(done) && FinalizeNet(done) && FinalizeEquip(done) &&
                     FinalizeES(done) && FinalizeStn(done) && FinalizeRR(done) && FinalizeLog(done);
  if (!whole) {
    Discard();
    return done;
  }
  m_stationRemap.clear();
  std::string error;
  // By now the staging stores are gone and the records are in the main stores. A failed flush
  // therefore sets ok to false without naming a category in stoppedAt, and its message lists what
  // was stored.
  if (!m_ctx.Stores().Flush(&error)) {
    std::string stored;
    for (int c = 0; c < kImportCategoryCount; ++c) {
      const int32_t count = done.imported[static_cast<size_t>(c)];
      if (count == 0) continue;
      stored += (stored.empty() ? "" : ", ") + std::to_string(count) + " " +
                std::string(CategoryWord(static_cast<ImportCategory>(c)));
    }
    done.ok = false;
    done.message = "Every imported record is stored (" + stored + "), but " + error;
  }
  return done;
}

// Touches staging and the remap, not the main stores, so it serves both to abandon an import and
// to clear up after a stopped Finalize.
void ImportSession::Discard() {
  m_stationRemap.clear();
  DiscardCategory<LocationRec>(ImportCategory::kLocations);
  DiscardCategory<NetworkRec>(ImportCategory::kNetworks);
  DiscardCategory<EquipmentRec>(ImportCategory::kEquipment);
  DiscardCategory<EquipSetRec>(ImportCategory::kEquipSets);
  DiscardCategory<StationRec>(ImportCategory::kStations);
  DiscardCategory<ReceptionReportRec>(ImportCategory::kReceptionReports);
  DiscardCategory<LogEntryRec>(ImportCategory::kLogEntries);
}

}  // namespace dk
