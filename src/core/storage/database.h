#pragma once
// The eight stores together. Saving, deleting and emptying through the Database keeps the copies
// and links that records of one kind hold of another (the cascades, all in cascades.cpp).

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "storage/entity_store.h"
#include "storage/slot_journal.h"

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

  struct OpenReport {
    // One message per store that cannot be changed this run.
    std::vector<std::string> problems;
    // One line per repair start-up made (a header recounted, lagging indexes rebuilt, an
    // interrupted operation finished).
    std::vector<std::string> repairs;
  };
  // Opens or creates every main store in start-up order. When the last run left the dirty
  // marker, the slots its journal shows half written get their old bytes back first, the kinds it
  // names get their indexes rebuilt from the records and the operations it lists are finished. The
  // counts, date ranges and defaults of the operator settings follow the records; everything that
  // changed is flushed at the end, and nothing is written when nothing changed.
  OpenReport OpenAll(bool refreshDates);
  // Closes the main stores (radio bands last, when the program ends).
  void CloseAll();

  // Store operations with their cascades. Results as EntityStore::Save and Delete.
  template <class Rec>
  int Save(Instance which, Rec& rec);
  template <class Rec>
  int Delete(int32_t id);
  // Empties the main store (an operation start-up finishes when interrupted). False when the
  // store is read-only or the disk refused it; LastFailure() says why.
  template <class Rec>
  bool Empty();

  // Cascades (cascades.cpp): what an update or delete of a main record carries into the records
  // that copy or link it. Relabel gives every copy the record's current name; Unlink removes
  // every link to an identifier that is no longer stored. Both can run again without harm,
  // which is how start-up finishes one that was interrupted. False at the first failed write.
  bool Relabel(const LocationRec& now);
  bool Relabel(const NetworkRec& now);
  bool Relabel(const EquipSetRec& now);
  bool Relabel(const EquipmentRec& now);
  bool Relabel(const StationRec& now);
  bool Unlink(const LocationRec& gone);
  bool Unlink(const EquipSetRec& gone);
  bool Unlink(const EquipmentRec& gone);
  bool Unlink(const StationRec& gone);

  // Writes what may lag behind the records (index files, Operator.txt) and removes the dirty
  // marker and then the journal. True when everything is on disk; false with the reason in *error
  // otherwise (the marker then stays, so the next start-up repairs from the records).
  bool Flush(std::string* error = nullptr);
  // True while something lags behind the records (a flush would write).
  bool HasPendingWrites() const;
  // The last write the disk refused, in the operator's words, e.g. "The disk is full: nothing was
  // stored."; empty when the last change did not fail that way (refusals have result codes).
  const std::string& LastFailure() const { return m_lastFailure; }
  // The last failure's sentence when there is one, otherwise the screen's own.
  std::string FailureOr(std::string message) const {
    return m_lastFailure.empty() ? std::move(message) : m_lastFailure;
  }

  ActivityLog& Log() { return m_log; }
  LineIndex& Index() { return m_index; }
  OperatorRec& Operator() { return m_op; }
  const std::filesystem::path& DataDir() const { return m_dataDir; }

 private:
  std::filesystem::path m_dataDir;
  ActivityLog& m_log;
  LineIndex& m_index;
  OperatorRec& m_op;
  std::string m_lastFailure;
  DirtyMarker m_marker;
  SlotJournal m_journal;
  EntityStore<LocationRec> m_locations;
  EntityStore<NetworkRec> m_networks;
  EntityStore<EquipSetRec> m_equipSets;
  EntityStore<EquipmentRec> m_equipment;
  EntityStore<StationRec> m_stations;
  EntityStore<ReceptionReportRec> m_reports;
  EntityStore<LogEntryRec> m_logEntries;
  EntityStore<RadioBandRec> m_bands;
  // Operator.txt as last written or read, so that a flush writes it only when it changed.
  OperatorRec m_opOnDisk;

  template <class Rec>
  bool CascadeAfterUpdate(const Rec& before, const Rec& after);
  template <class Rec>
  bool CascadeAfterDelete(const Rec& gone);
  template <class Rec>
  bool Find(int32_t id);
  bool ResumeOperation(const std::string& line, std::string* done);
  void RepairFromJournal(bool marked, OpenReport& report);
  bool CascadeFailed();
};

}  // namespace dk
