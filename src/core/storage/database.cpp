#include "storage/database.h"

namespace dk {

Database::Database(const std::filesystem::path& dataDir, ActivityLog& log, LineIndex& index,
                   OperatorRec& op)
    : m_dataDir(dataDir),
      m_log(log),
      m_index(index),
      m_op(op),
      m_locations(dataDir, log, index, op),
      m_networks(dataDir, log, index, op),
      m_equipSets(dataDir, log, index, op),
      m_equipment(dataDir, log, index, op),
      m_stations(dataDir, log, index, op),
      m_reports(dataDir, log, index, op),
      m_logEntries(dataDir, log, index, op),
      m_bands(dataDir, log, index, op) {}

namespace {

template <class Rec>
void OpenOne(EntityStore<Rec>& store, OperatorRec& op, const std::filesystem::path& dataDir,
             ActivityLog& log, bool refreshDates, std::vector<std::string>& problems) {
  const int result = store.OpenMain();
  if (result >= 0) {
    if constexpr (StoreKind<Rec>::kCount != nullptr) {
      op.*StoreKind<Rec>::kCount = static_cast<uint16_t>(result);
      SaveOperatorSettings(dataDir, op, log);
    }
  } else if (result == kOpenOtherVersion || result == kOpenFailed) {
    problems.push_back("The " + std::string(StoreKind<Rec>::kName) + " file " +
                       (dataDir / StoreKind<Rec>::kFile).string() +
                       " cannot be read as a Dialkeeper 1.00 record file; it is left as it is and "
                       "nothing of that kind can be changed this time.");
  }
  if (refreshDates) store.RefreshDateRange();
}

}  // namespace

std::vector<std::string> Database::OpenAll(bool refreshDates) {
  std::vector<std::string> problems;
  OpenOne(m_stations, m_op, m_dataDir, m_log, false, problems);
  OpenOne(m_locations, m_op, m_dataDir, m_log, false, problems);
  OpenOne(m_networks, m_op, m_dataDir, m_log, false, problems);
  OpenOne(m_equipSets, m_op, m_dataDir, m_log, false, problems);
  OpenOne(m_equipment, m_op, m_dataDir, m_log, false, problems);
  OpenOne(m_reports, m_op, m_dataDir, m_log, refreshDates, problems);
  OpenOne(m_logEntries, m_op, m_dataDir, m_log, refreshDates, problems);
  OpenOne(m_bands, m_op, m_dataDir, m_log, false, problems);
  return problems;
}

void Database::CloseAll() {
  m_locations.Close(Instance::kMain);
  m_networks.Close(Instance::kMain);
  m_equipSets.Close(Instance::kMain);
  m_equipment.Close(Instance::kMain);
  m_stations.Close(Instance::kMain);
  m_reports.Close(Instance::kMain);
  m_logEntries.Close(Instance::kMain);
  m_bands.Close(Instance::kMain);
}

bool Database::Flush(std::string* error) {
  (void)error;
  return true;
}

template <class Rec>
int Database::Save(Instance which, Rec& rec) {
  Rec before;
  bool updated = false;
  const int result = Of<Rec>().Save(which, rec, &before, &updated);
  if (updated && which == Instance::kMain) AfterUpdate(before, rec);
  return result;
}

template <class Rec>
int Database::Delete(int32_t id) {
  Rec gone;
  const int result = Of<Rec>().Delete(id, &gone);
  if (result == 0) AfterDelete(gone);
  return result;
}

#define DK_DATABASE_KIND(Rec)                       \
  template int Database::Save<Rec>(Instance, Rec&); \
  template int Database::Delete<Rec>(int32_t);
DK_DATABASE_KIND(LocationRec)
DK_DATABASE_KIND(NetworkRec)
DK_DATABASE_KIND(EquipSetRec)
DK_DATABASE_KIND(EquipmentRec)
DK_DATABASE_KIND(StationRec)
DK_DATABASE_KIND(ReceptionReportRec)
DK_DATABASE_KIND(LogEntryRec)
DK_DATABASE_KIND(RadioBandRec)
#undef DK_DATABASE_KIND

}  // namespace dk
