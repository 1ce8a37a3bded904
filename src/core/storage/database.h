#pragma once
// The eight stores together. Saving, deleting and emptying through the Database keeps the copies
// and links that records of one kind hold of another (the cascades, all in cascades.cpp).

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "storage/entity_store.h"

namespace dk {

class Database {
 public:
  // Everything referenced must outlive the Database.
  Database(const std::filesystem::path& dataDir, ActivityLog& log, LineIndex& index,
           OperatorRec& op);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  EntityStore<LocationRec>& Locations() { return m_locations; }
  EntityStore<NetworkRec>& Networks() { return m_networks; }
  EntityStore<EquipSetRec>& EquipSets() { return m_equipSets; }
  EntityStore<EquipmentRec>& Equipment() { return m_equipment; }
  EntityStore<StationRec>& Stations() { return m_stations; }
  EntityStore<ReceptionReportRec>& Reports() { return m_reports; }
  EntityStore<LogEntryRec>& LogEntries() { return m_logEntries; }
  EntityStore<RadioBandRec>& Bands() { return m_bands; }
  template <class Rec>
  EntityStore<Rec>& Of() {
    if constexpr (std::is_same_v<Rec, LocationRec>)
      return m_locations;
    else if constexpr (std::is_same_v<Rec, NetworkRec>)
      return m_networks;
    else if constexpr (std::is_same_v<Rec, EquipSetRec>)
      return m_equipSets;
    else if constexpr (std::is_same_v<Rec, EquipmentRec>)
      return m_equipment;
    else if constexpr (std::is_same_v<Rec, StationRec>)
      return m_stations;
    else if constexpr (std::is_same_v<Rec, ReceptionReportRec>)
      return m_reports;
    else if constexpr (std::is_same_v<Rec, LogEntryRec>)
      return m_logEntries;
    else
      return m_bands;
  }

  // Opens or creates every main store in start-up order and stores the counts in the operator
  // settings. Returns a message for each store that cannot be changed this run.
  std::vector<std::string> OpenAll(bool refreshDates);
  // Closes the main stores (radio bands last, when the program ends).
  void CloseAll();

  // Store operations with their cascades. Results as EntityStore::Save and Delete.
  template <class Rec>
  int Save(Instance which, Rec& rec);
  template <class Rec>
  int Delete(int32_t id);
  template <class Rec>
  void Empty() {
    Of<Rec>().Empty();
  }

  // Cascades run after a main-store update or delete (cascades.cpp).
  void AfterUpdate(const LocationRec& before, const LocationRec& after);
  void AfterUpdate(const NetworkRec& before, const NetworkRec& after);
  void AfterUpdate(const EquipSetRec& before, const EquipSetRec& after);
  void AfterUpdate(const EquipmentRec& before, const EquipmentRec& after);
  void AfterUpdate(const StationRec& before, const StationRec& after);
  void AfterUpdate(const ReceptionReportRec&, const ReceptionReportRec&) {}
  void AfterUpdate(const LogEntryRec&, const LogEntryRec&) {}
  void AfterUpdate(const RadioBandRec&, const RadioBandRec&) {}
  void AfterDelete(const LocationRec& gone);
  void AfterDelete(const NetworkRec&) {}
  void AfterDelete(const EquipSetRec& gone);
  void AfterDelete(const EquipmentRec& gone);
  void AfterDelete(const StationRec& gone);
  void AfterDelete(const ReceptionReportRec&) {}
  void AfterDelete(const LogEntryRec&) {}
  void AfterDelete(const RadioBandRec&) {}

  // Writes what may lag behind the records (index files, Operator.txt) and removes the dirty
  // marker. True when everything is on disk; false with the reason in *error otherwise (the
  // marker then stays, so the next start-up repairs from the records).
  bool Flush(std::string* error = nullptr);
  // The last failed write or refused change in the operator's words, e.g. "The disk is full:
  // nothing was stored."; empty when none failed.
  const std::string& LastFailure() const { return m_lastFailure; }

  ActivityLog& Log() { return m_log; }
  LineIndex& Index() { return m_index; }
  OperatorRec& Operator() { return m_op; }
  const std::filesystem::path& DataDir() const { return m_dataDir; }

 private:
  std::filesystem::path m_dataDir;
  ActivityLog& m_log;
  LineIndex& m_index;
  OperatorRec& m_op;
  EntityStore<LocationRec> m_locations;
  EntityStore<NetworkRec> m_networks;
  EntityStore<EquipSetRec> m_equipSets;
  EntityStore<EquipmentRec> m_equipment;
  EntityStore<StationRec> m_stations;
  EntityStore<ReceptionReportRec> m_reports;
  EntityStore<LogEntryRec> m_logEntries;
  EntityStore<RadioBandRec> m_bands;
  std::string m_lastFailure;
};

}  // namespace dk
