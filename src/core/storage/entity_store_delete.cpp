// A store's deletes, emptying and staged look-ups. The class's other members are instantiated
// with the class in entity_store.cpp; these are instantiated here, member by member.

#include <string>
#include <type_traits>

#include "storage/entity_store.h"
#include "storage/record_layout.h"

namespace dk {

// ---- delete and empty --------------------------------------------------------------------------

template <class Rec>
int EntityStore<Rec>::Delete(int32_t id, Rec* deleted) {
  RecordFile<Rec>& file = m_main.file;
  if (!file.IsOpen() || file.ReadOnly())
    return Refuse(255, "The " + std::string(Kind::kName) + " file " + file.FileName().string() +
                           " cannot be changed; nothing was deleted.");
  if constexpr (std::is_same_v<Rec, ReceptionReportRec>) {
    if (file.recordCount <= 0) return 254;
  }
  const int rn = m_index.Idx_Find_Int(m_main.idHandle, id);
  // A missing identifier gives a negative code. The upper bound keeps Entry(rn) within the slots
  // in use if an index entry points past them.
  if (rn < 1 || rn > file.slotsUsed) {
    if constexpr (std::is_same_v<Rec, StationRec>)
      m_log.Warning("Warning: RecNo is out of range (" + std::to_string(rn) + ")");
    return 255;
  }
  // The kind is marked before the first change, so a stop between the record write and the index
  // updates gets the indexes rebuilt at the next start.
  if (!MarkMain()) return kDeleteFailedWrite;
  // The copy is taken before the identifier is zeroed, because the rollback, the text keys and the
  // caller's deleted all need the full record. slotsUsed stays as it is, so the other records keep
  // their record numbers.
  const Rec old = file.Entry(rn);
  Kind::Id(file.Entry(rn)) = 0;
  --file.recordCount;
  // The slot first: a header that still counts it is recounted from the slots at start-up.
  if (file.WriteTableEntry(rn) != 0 || !file.WriteHeader()) {
    file.Entry(rn) = old;
    ++file.recordCount;
    (void)file.WriteTableEntry(rn);
    return FailWrite(kDeleteFailedWrite, file, "nothing was deleted");
  }
  // The indexes change only after the disk took the record, so the failure branch above has none
  // to restore. The slot's identifier is already 0, hence id; rn picks this record's entry among
  // equal text keys.
  m_index.Idx_Delete_Int(m_main.idHandle, id, rn);
  const auto keyed = Kind::MainTextIndexes();
  for (size_t i = 0; i < keyed.size(); ++i)
    m_index.Idx_Delete_Str(m_main.textHandles[i], keyed[i].key(old), rn);
  SetCount();
  AfterMainDelete(id);
  if (deleted) *deleted = old;
  return 0;
}

// The default location or set moves to the record in slot 1 when the default itself goes.
template <class Rec>
void EntityStore<Rec>::AfterMainDelete(int32_t id) {
  // Relies on recordCount being lowered already: deleting the last record sets def to 0. While
  // records remain, deleting one that is not the default leaves def alone.
  auto move = [&](uint16_t& def) {
    if (m_main.file.recordCount == 0)
      def = 0;
    else if (def == id)
      def = static_cast<uint16_t>(Kind::Id(m_main.file.Entry(1)));
  };
  if constexpr (std::is_same_v<Rec, LocationRec>)
    move(m_op.defaultLocId);
  else if constexpr (std::is_same_v<Rec, EquipSetRec>)
    move(m_op.defaultEquipSetId);
}

template <class Rec>
bool EntityStore<Rec>::Empty() {
  if (m_main.file.ReadOnly() || !m_main.file.IsOpen()) {
    Refuse(0, "The " + std::string(Kind::kName) + " file " + m_main.file.FileName().string() +
                  " cannot be changed; nothing was deleted.");
    return false;
  }
  if (!MarkMain()) return false;
  // When the file could not be emptied, the indexes and the operator's count are left untouched.
  if (!m_main.file.Empty()) {
    FailWrite(0, m_main.file, "the records were not all deleted");
    return false;
  }
  for (int h : {m_main.idHandle}) m_index.Idx_Clear(h);
  for (int h : m_main.textHandles) m_index.Idx_Clear(h);
  SetCount();
  return true;
}

template <class Rec>
int EntityStore<Rec>::FindStaged(std::string_view text, std::string (*key)(const Rec&)) const {
  const RecordFile<Rec>& file = m_staging.file;
  if (!file.IsOpen() || file.recordCount <= 0) return -1;
  const int32_t last = std::min(file.recordCount, file.slotsUsed);
  for (int32_t n = 1; n <= last; ++n)
    if (key(file.Entry(n)) == text) return n;
  return -2;
}

// The member bodies live in this source file, so other sources can link only to the instantiations
// listed here; a new record type needs its own line.
#define DK_ENTITY_STORE_CHANGES(Rec)                        \
  template int EntityStore<Rec>::Delete(int32_t, Rec*);     \
  template void EntityStore<Rec>::AfterMainDelete(int32_t); \
  template bool EntityStore<Rec>::Empty();                  \
  template int EntityStore<Rec>::FindStaged(std::string_view, std::string (*)(const Rec&)) const;
DK_ENTITY_STORE_CHANGES(LocationRec)
DK_ENTITY_STORE_CHANGES(NetworkRec)
DK_ENTITY_STORE_CHANGES(EquipSetRec)
DK_ENTITY_STORE_CHANGES(EquipmentRec)
DK_ENTITY_STORE_CHANGES(StationRec)
DK_ENTITY_STORE_CHANGES(ReceptionReportRec)
DK_ENTITY_STORE_CHANGES(LogEntryRec)
DK_ENTITY_STORE_CHANGES(RadioBandRec)
#undef DK_ENTITY_STORE_CHANGES

}  // namespace dk
