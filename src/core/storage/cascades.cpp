// Every change that one kind of record carries into the records of other kinds, in one place.
// Each cascade walks the other kind's whole main table, skipping deleted slots, and saves each
// changed record through the Database, so that its own indexes, dates and cascades follow. Index
// files are written once at the end of a cascade instead of once per record.

#include <array>
#include <functional>
#include <vector>

#include "foundation/value_forms.h"
#include "storage/database.h"

namespace dk {

namespace {

// Turns deferred index saving on for the length of a cascade and writes the touched stores'
// indexes once when it ends (unless an enclosing operation deferred saving already).
class DeferredIndexSaving {
 public:
  explicit DeferredIndexSaving(LineIndex& index) : m_index(index), m_was(index.DeferredSaving()) {
    m_index.SetDeferredSaving(true);
  }
  template <class Rec>
  void Touch(EntityStore<Rec>& store) {
    m_flush.push_back([&store] { store.SaveIndexes(Instance::kMain); });
  }
  ~DeferredIndexSaving() {
    m_index.SetDeferredSaving(m_was);
    if (!m_was)
      for (auto& flush : m_flush) flush();
  }

 private:
  LineIndex& m_index;
  bool m_was;
  std::vector<std::function<void()>> m_flush;
};

// Calls change(record) on every live main record of the store; saves those it reports changed.
template <class Rec, class Change>
void ForEachLive(Database& db, Change change) {
  EntityStore<Rec>& store = db.Of<Rec>();
  for (int32_t n = 1; n <= store.SlotsUsed(); ++n) {
    if (StoreKind<Rec>::Id(store.At(n)) == 0) continue;
    Rec copy = store.At(n);
    if (change(copy)) db.Save(Instance::kMain, copy);
  }
}

// Gives reports and log entries linked to a location or set a new copy of its name.
template <class Rec>
void Relabel(Database& db, int32_t Rec::*link, std::string Rec::*copy, int32_t id,
             const std::string& text) {
  ForEachLive<Rec>(db, [&](Rec& r) {
    if (r.*link != id) return false;
    r.*copy = text;
    return true;
  });
}

// Unlinks reports and log entries from a deleted location or set.
template <class Rec>
void Unlink(Database& db, int32_t Rec::*link, std::string Rec::*copy, int32_t id) {
  ForEachLive<Rec>(db, [&](Rec& r) {
    if (r.*link != id) return false;
    r.*link = 0;
    r.*copy = std::string(kNoneText);
    return true;
  });
}

// Removes a deleted location or set from every station's list of them.
void DropFromStationLists(Database& db, std::string StationRec::*list, int32_t id) {
  ForEachLive<StationRec>(db, [&](StationRec& s) {
    if (!ListHasId(s.*list, id)) return false;
    s.*list = ListWithoutId(s.*list, id);
    return true;
  });
}

using SlotLink = std::pair<int32_t EquipSetRec::*, std::string EquipSetRec::*>;
constexpr std::array<SlotLink, 8> kSetSlots = {{
    {&EquipSetRec::receiverId, &EquipSetRec::receiver},
    {&EquipSetRec::antennaId, &EquipSetRec::antenna},
    {&EquipSetRec::preampId, &EquipSetRec::preamp},
    {&EquipSetRec::recorderId, &EquipSetRec::recorder},
    {&EquipSetRec::headphonesId, &EquipSetRec::headphones},
    {&EquipSetRec::rfAmpId, &EquipSetRec::rfAmp},
    {&EquipSetRec::filterId, &EquipSetRec::filter},
    {&EquipSetRec::otherId, &EquipSetRec::other},
}};

// Rewrites the slots of every set that link this item: new text, and link 0 when unlinking.
void RewriteSetSlots(Database& db, int32_t equipId, const std::string& text, bool unlink) {
  ForEachLive<EquipSetRec>(db, [&](EquipSetRec& set) {
    bool any = false;
    for (const auto& [linkField, textField] : kSetSlots) {
      if (set.*linkField != equipId) continue;
      set.*textField = text;
      if (unlink) set.*linkField = 0;
      any = true;
    }
    return any;
  });
}

}  // namespace

void Database::AfterUpdate(const LocationRec& before, const LocationRec& after) {
  if (before.name == after.name) return;
  DeferredIndexSaving deferred(m_index);
  deferred.Touch(m_reports);
  deferred.Touch(m_logEntries);
  // Saving cuts each copy to its own capacity.
  const std::string& name = after.name;
  Relabel(*this, &ReceptionReportRec::locId, &ReceptionReportRec::location, after.locId, name);
  Relabel(*this, &LogEntryRec::locId, &LogEntryRec::location, after.locId, name);
}

void Database::AfterDelete(const LocationRec& gone) {
  DeferredIndexSaving deferred(m_index);
  deferred.Touch(m_reports);
  deferred.Touch(m_logEntries);
  deferred.Touch(m_stations);
  Unlink(*this, &ReceptionReportRec::locId, &ReceptionReportRec::location, gone.locId);
  Unlink(*this, &LogEntryRec::locId, &LogEntryRec::location, gone.locId);
  DropFromStationLists(*this, &StationRec::locations, gone.locId);
}

void Database::AfterUpdate(const NetworkRec& before, const NetworkRec& after) {
  if (before.abbreviation == after.abbreviation) return;
  DeferredIndexSaving deferred(m_index);
  deferred.Touch(m_stations);
  const std::string& abbreviation = after.abbreviation;
  ForEachLive<StationRec>(*this, [&](StationRec& s) {
    if (s.netId != after.netId) return false;
    s.network = abbreviation;
    return true;
  });
}

void Database::AfterUpdate(const EquipSetRec& before, const EquipSetRec& after) {
  if (before.name == after.name) return;
  DeferredIndexSaving deferred(m_index);
  deferred.Touch(m_reports);
  deferred.Touch(m_logEntries);
  const std::string& name = after.name;
  Relabel(*this, &ReceptionReportRec::equipSetId, &ReceptionReportRec::equipSet, after.equipSetId,
          name);
  Relabel(*this, &LogEntryRec::equipSetId, &LogEntryRec::equipSet, after.equipSetId, name);
}

void Database::AfterDelete(const EquipSetRec& gone) {
  DeferredIndexSaving deferred(m_index);
  deferred.Touch(m_reports);
  deferred.Touch(m_logEntries);
  deferred.Touch(m_stations);
  Unlink(*this, &ReceptionReportRec::equipSetId, &ReceptionReportRec::equipSet, gone.equipSetId);
  Unlink(*this, &LogEntryRec::equipSetId, &LogEntryRec::equipSet, gone.equipSetId);
  DropFromStationLists(*this, &StationRec::equipSets, gone.equipSetId);
}

void Database::AfterUpdate(const EquipmentRec& before, const EquipmentRec& after) {
  if (before.name == after.name) return;
  DeferredIndexSaving deferred(m_index);
  deferred.Touch(m_equipSets);
  RewriteSetSlots(*this, after.equipId, after.name, false);
}

void Database::AfterDelete(const EquipmentRec& gone) {
  DeferredIndexSaving deferred(m_index);
  deferred.Touch(m_equipSets);
  RewriteSetSlots(*this, gone.equipId, std::string(kNoneText), true);
}

void Database::AfterUpdate(const StationRec& before, const StationRec& after) {
  if (CatalogueKey(before) == CatalogueKey(after)) return;
  DeferredIndexSaving deferred(m_index);
  deferred.Touch(m_reports);
  const std::string label = StationLabel(after);
  ForEachLive<ReceptionReportRec>(*this, [&](ReceptionReportRec& r) {
    if (r.stationId != after.stationId) return false;
    r.station = label;
    return true;
  });
}

void Database::AfterDelete(const StationRec& gone) {
  // Report deletes write their index files themselves; each report goes through the store.
  for (int32_t n = 1; n <= m_reports.SlotsUsed(); ++n) {
    const ReceptionReportRec& r = m_reports.At(n);
    if (r.receptionId != 0 && r.stationId == gone.stationId)
      Delete<ReceptionReportRec>(r.receptionId);
  }
}

}  // namespace dk
