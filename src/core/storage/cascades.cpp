// Every change that one kind of record carries into the records of other kinds, in one place.
// Each cascade walks the other kind's whole main table, skipping deleted slots, and saves each
// changed record through the Database, so that its own indexes, dates and cascades follow. The
// record writes are gathered into contiguous runs; index files follow at the next flush.

#include <array>
#include <functional>
#include <vector>

#include "foundation/value_forms.h"
#include "storage/database.h"

namespace dk {

namespace {

// The stores a cascade changes gather their record writes and write them in contiguous runs
// when the cascade ends: a rename into 20000 records is a few writes, not 20000.
class CascadeBatch {
 public:
  CascadeBatch() = default;
  CascadeBatch(const CascadeBatch&) = delete;
  CascadeBatch& operator=(const CascadeBatch&) = delete;
  template <class Rec>
  void Touch(EntityStore<Rec>& store) {
    store.BeginBatch();
    m_end.push_back([&store] { return store.EndBatch(); });
  }
  // Writes what was gathered. False when a write failed (the later stores are still written).
  bool End() {
    bool ok = true;
    for (auto& end : m_end) ok = end() && ok;
    m_end.clear();
    return ok;
  }
  ~CascadeBatch() { End(); }

 private:
  std::vector<std::function<bool()>> m_end;
};

// Calls change(record) on every live main record of the store and saves those it reports
// changed. False at the first save that failed.
template <class Rec, class Change>
bool ForEachLive(Database& db, Change change) {
  EntityStore<Rec>& store = db.Of<Rec>();
  for (int32_t n = 1; n <= store.SlotsUsed(); ++n) {
    if (StoreKind<Rec>::Id(store.At(n)) == 0) continue;
    Rec copy = store.At(n);
    if (change(copy) && db.Save(Instance::kMain, copy) < 0) return false;
  }
  return true;
}

// Gives reports and log entries linked to a location or set a new copy of its name.
template <class Rec>
bool RelabelCopies(Database& db, int32_t Rec::*link, std::string Rec::*copy, int32_t id,
                   const std::string& text) {
  return ForEachLive<Rec>(db, [&](Rec& r) {
    if (r.*link != id) return false;
    r.*copy = text;
    return true;
  });
}

// Unlinks reports and log entries from a deleted location or set.
template <class Rec>
bool UnlinkCopies(Database& db, int32_t Rec::*link, std::string Rec::*copy, int32_t id) {
  return ForEachLive<Rec>(db, [&](Rec& r) {
    if (r.*link != id) return false;
    r.*link = 0;
    r.*copy = std::string(kNoneText);
    return true;
  });
}

// Removes a deleted location or set from every station's list of them.
bool DropFromStationLists(Database& db, std::string StationRec::*list, int32_t id) {
  return ForEachLive<StationRec>(db, [&](StationRec& s) {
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
bool RewriteSetSlots(Database& db, int32_t equipId, const std::string& text, bool unlink) {
  return ForEachLive<EquipSetRec>(db, [&](EquipSetRec& set) {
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

bool Database::Relabel(const LocationRec& now) {
  CascadeBatch batch;
  batch.Touch(m_reports);
  batch.Touch(m_logEntries);
  // Saving cuts each copy to its own capacity.
  const bool ok =
      RelabelCopies(*this, &ReceptionReportRec::locId, &ReceptionReportRec::location, now.locId,
                    now.name) &&
      RelabelCopies(*this, &LogEntryRec::locId, &LogEntryRec::location, now.locId, now.name);
  return batch.End() && ok;
}

bool Database::Unlink(const LocationRec& gone) {
  CascadeBatch batch;
  batch.Touch(m_reports);
  batch.Touch(m_logEntries);
  batch.Touch(m_stations);
  const bool ok =
      UnlinkCopies(*this, &ReceptionReportRec::locId, &ReceptionReportRec::location, gone.locId) &&
      UnlinkCopies(*this, &LogEntryRec::locId, &LogEntryRec::location, gone.locId) &&
      DropFromStationLists(*this, &StationRec::locations, gone.locId);
  return batch.End() && ok;
}

bool Database::Relabel(const NetworkRec& now) {
  CascadeBatch batch;
  batch.Touch(m_stations);
  const bool ok = ForEachLive<StationRec>(*this, [&](StationRec& s) {
    if (s.netId != now.netId) return false;
    s.network = now.abbreviation;
    return true;
  });
  return batch.End() && ok;
}

bool Database::Relabel(const EquipSetRec& now) {
  CascadeBatch batch;
  batch.Touch(m_reports);
  batch.Touch(m_logEntries);
  const bool ok = RelabelCopies(*this, &ReceptionReportRec::equipSetId,
                                &ReceptionReportRec::equipSet, now.equipSetId, now.name) &&
                  RelabelCopies(*this, &LogEntryRec::equipSetId, &LogEntryRec::equipSet,
                                now.equipSetId, now.name);
  return batch.End() && ok;
}

bool Database::Unlink(const EquipSetRec& gone) {
  CascadeBatch batch;
  batch.Touch(m_reports);
  batch.Touch(m_logEntries);
  batch.Touch(m_stations);
  const bool ok =
      UnlinkCopies(*this, &ReceptionReportRec::equipSetId, &ReceptionReportRec::equipSet,
                   gone.equipSetId) &&
      UnlinkCopies(*this, &LogEntryRec::equipSetId, &LogEntryRec::equipSet, gone.equipSetId) &&
      DropFromStationLists(*this, &StationRec::equipSets, gone.equipSetId);
  return batch.End() && ok;
}

bool Database::Relabel(const EquipmentRec& now) {
  CascadeBatch batch;
  batch.Touch(m_equipSets);
  const bool ok = RewriteSetSlots(*this, now.equipId, now.name, false);
  return batch.End() && ok;
}

bool Database::Unlink(const EquipmentRec& gone) {
  CascadeBatch batch;
  batch.Touch(m_equipSets);
  const bool ok = RewriteSetSlots(*this, gone.equipId, std::string(kNoneText), true);
  return batch.End() && ok;
}

bool Database::Relabel(const StationRec& now) {
  CascadeBatch batch;
  batch.Touch(m_reports);
  const std::string label = StationLabel(now);
  const bool ok = ForEachLive<ReceptionReportRec>(*this, [&](ReceptionReportRec& r) {
    if (r.stationId != now.stationId) return false;
    r.station = label;
    return true;
  });
  return batch.End() && ok;
}

bool Database::Unlink(const StationRec& gone) {
  CascadeBatch batch;
  batch.Touch(m_reports);
  bool ok = true;
  for (int32_t n = 1; n <= m_reports.SlotsUsed() && ok; ++n) {
    const ReceptionReportRec& r = m_reports.At(n);
    if (r.receptionId != 0 && r.stationId == gone.stationId)
      ok = Delete<ReceptionReportRec>(r.receptionId) == 0;
  }
  return batch.End() && ok;
}

}  // namespace dk
