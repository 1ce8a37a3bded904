// Done and Back of an import visit: the staged records copied into the main stores in category
// order (reports adding their location and equipment set to their station), and the staging
// stores closed with their files deleted.

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "exchange/import_session.h"
#include "storage/record_keys.h"

namespace dk {

void ImportSession::AddStationLinks(const ReceptionReportRec& report) {
  auto& stations = m_ctx.Stores().Stations();
  const int n = stations.Find(report.stationId);
  if (n <= 0) return;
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
  if (changed) stations.Save(Instance::kMain, station);
}

// Copies the staged records into the main store in staging order, each under the identifier it
// was staged with (links of later categories point there). An identifier that the main store
// has taken meanwhile is never overwritten: the record then gets one above every identifier
// given so far.
template <class Rec>
void ImportSession::FinalizeCategory(ImportCategory category,
                                     const std::function<void(const Rec&)>& afterSave) {
  if (!m_staged[Slot(category)]) return;
  auto& store = m_ctx.Stores().Of<Rec>();
  LineIndex& index = m_ctx.Index();
  const bool wasDeferred = index.DeferredSaving();
  index.SetDeferredSaving(true);
  store.DeferOperatorSaving(true);
  const auto& staging = store.File(Instance::kStaging);
  int32_t saved = 0;
  for (int32_t n = 1; n <= staging.slotsUsed; ++n) {
    Rec rec = staging.Entry(n);
    rec.oldId = 0;
    rec.recNo = 0;
    int32_t& id = StoreKind<Rec>::Id(rec);
    if (id > 0 && store.Find(id) > 0) {
      // Above every identifier either store gave, so that no other staged record's identifier
      // (and the links made to it) is taken in turn.
      const int32_t fresh = std::max(store.File(Instance::kMain).highestId, staging.highestId) + 1;
      m_ctx.Log().Warning(std::string(CategoryWord(category)) + ": identifier " +
                          std::to_string(id) + " is taken; the imported record gets " +
                          std::to_string(fresh));
      id = fresh;
    }
    if (store.Save(Instance::kMain, rec) < 0) {
      m_ctx.Log().Warning(std::string(CategoryWord(category)) +
                          ": the store refused an imported record");
      continue;
    }
    ++saved;
    if (afterSave) afterSave(rec);
  }
  index.SetDeferredSaving(wasDeferred);
  store.DeferOperatorSaving(false);
  store.SaveIndexes(Instance::kMain);
  m_ctx.Log().Info(std::string(CategoryWord(category)) + ": " + std::to_string(saved) +
                   " records imported");
  DiscardCategory<Rec>(category);
}

template <class Rec>
void ImportSession::DiscardCategory(ImportCategory category) {
  if (!m_staged[Slot(category)]) return;
  auto& store = m_ctx.Stores().Of<Rec>();
  store.Close(Instance::kStaging);
  using Kind = StoreKind<Rec>;
  std::vector<std::string_view> files = {Kind::kStagingFile, Kind::kStagingIdIndex,
                                         Kind::kStagingOldIdIndex};
  for (const auto& index : Kind::StagingTextIndexes()) files.push_back(index.file);
  for (std::string_view file : files) {
    std::error_code error;
    std::filesystem::remove(m_ctx.DataFile(file), error);
  }
  m_staged[Slot(category)] = false;
  ClearLookups(category);
}

void ImportSession::FinalizeLoc() { FinalizeCategory<LocationRec>(ImportCategory::kLocations); }
void ImportSession::FinalizeNet() { FinalizeCategory<NetworkRec>(ImportCategory::kNetworks); }
void ImportSession::FinalizeEquip() { FinalizeCategory<EquipmentRec>(ImportCategory::kEquipment); }
void ImportSession::FinalizeES() { FinalizeCategory<EquipSetRec>(ImportCategory::kEquipSets); }
void ImportSession::FinalizeStn() { FinalizeCategory<StationRec>(ImportCategory::kStations); }
void ImportSession::FinalizeLog() { FinalizeCategory<LogEntryRec>(ImportCategory::kLogEntries); }

void ImportSession::FinalizeRR() {
  if (!IsStaged(ImportCategory::kReceptionReports)) return;
  m_ctx.Stores().Stations().DeferOperatorSaving(true);
  FinalizeCategory<ReceptionReportRec>(
      ImportCategory::kReceptionReports,
      [this](const ReceptionReportRec& report) { AddStationLinks(report); });
  m_ctx.Stores().Stations().DeferOperatorSaving(false);
  m_ctx.Stores().Stations().SaveIndexes(Instance::kMain);
}

void ImportSession::Finalize() {
  FinalizeLoc();
  FinalizeNet();
  FinalizeEquip();
  FinalizeES();
  FinalizeStn();
  FinalizeRR();
  FinalizeLog();
}

void ImportSession::Discard() {
  DiscardCategory<LocationRec>(ImportCategory::kLocations);
  DiscardCategory<NetworkRec>(ImportCategory::kNetworks);
  DiscardCategory<EquipmentRec>(ImportCategory::kEquipment);
  DiscardCategory<EquipSetRec>(ImportCategory::kEquipSets);
  DiscardCategory<StationRec>(ImportCategory::kStations);
  DiscardCategory<ReceptionReportRec>(ImportCategory::kReceptionReports);
  DiscardCategory<LogEntryRec>(ImportCategory::kLogEntries);
}

}  // namespace dk
