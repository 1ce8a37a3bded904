#include "storage/entity_store.h"

#include <algorithm>
#include <type_traits>

#include "storage/record_layout.h"

namespace dk {

namespace {
constexpr uint8_t kIntKeys = 1;
constexpr uint8_t kTextKeys = 3;
constexpr uint8_t kFlag3 = 1;
}  // namespace

template <class Rec>
EntityStore<Rec>::EntityStore(const std::filesystem::path& dataDir, ActivityLog& log,
                              LineIndex& index, OperatorRec& op)
    : m_dataDir(dataDir), m_log(log), m_index(index), m_op(op) {}

template <class Rec>
std::vector<TextIndexSpec<Rec>> EntityStore<Rec>::TextIndexesOf(Instance which) const {
  return which == Instance::kMain ? Kind::MainTextIndexes() : Kind::StagingTextIndexes();
}

template <class Rec>
void EntityStore<Rec>::SaveOperator() {
  if (m_operatorDeferred) {
    m_operatorPending = true;
    return;
  }
  SaveOperatorSettings(m_dataDir, m_op, m_log);
}

template <class Rec>
void EntityStore<Rec>::DeferOperatorSaving(bool on) {
  m_operatorDeferred = on;
  if (on || !m_operatorPending) return;
  m_operatorPending = false;
  SaveOperator();
}

template <class Rec>
void EntityStore<Rec>::SetCount() {
  if constexpr (Kind::kCount != nullptr)
    m_op.*Kind::kCount = static_cast<uint16_t>(std::max(0, m_main.file.recordCount));
}

// ---- opening and indexes -------------------------------------------------------------------

template <class Rec>
int EntityStore<Rec>::OpenMain() {
  const auto file = Path(Kind::kFile);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    if (m_main.file.Create(file, m_log, Kind::kCapacity) != 0) return kOpenFailed;
    m_main.file.version = kRecordFileVersion;
    CreateIndexes(Instance::kMain);
    return -1;
  }
  const int result = m_main.file.Open(file, m_log, Kind::kCapacity);
  if (result < 0) return result;
  m_main.idHandle = OpenOrRebuild(Kind::kIdIndex, kIntKeys, true);
  for (const auto& keyedIndex : Kind::MainTextIndexes())
    m_main.textHandles.push_back(OpenOrRebuild(keyedIndex.file, kTextKeys, keyedIndex.ascending));
  return result;
}

// Opens an index and checks that it can serve this record file; an index that cannot is made
// afresh from the records, so that a damaged index never hides or invents records.
template <class Rec>
int EntityStore<Rec>::OpenOrRebuild(std::string_view name, uint8_t keyKind, bool ascending) {
  const auto path = Path(name);
  int h = m_index.Idx_Open(path);
  bool sound = h >= 1 && h <= LineIndex::kMaxOpen;
  if (sound) {
    const int32_t n = m_index.EntryCount(h);
    for (int32_t pos = 1; pos <= n && sound; ++pos) {
      const int32_t rn = m_index.RecNoAt(h, pos);
      sound = rn >= 1 && rn <= m_main.file.slotsUsed;
    }
    sound = sound && m_index.KeyKind(h) == keyKind;
    if (!sound) {
      m_log.Warning("Index " + path.string() + " points outside " + std::string(Kind::kFile) +
                    "; it is rebuilt from the records.");
      m_index.Idx_Close(h);
    }
  } else {
    m_log.Warning("Index " + path.string() + " cannot be used; it is rebuilt from the records.");
  }
  if (sound) return h;
  h = m_index.Idx_Create(path, keyKind, ascending, false, kFlag3);
  const bool deferred = m_index.DeferredSaving();
  m_index.SetDeferredSaving(true);
  for (int32_t n = 1; n <= m_main.file.slotsUsed; ++n) {
    const Rec& r = m_main.file.Entry(n);
    if (Kind::Id(r) == 0) continue;
    if (keyKind == kIntKeys) {
      m_index.Idx_Insert_Int(h, Kind::Id(r), n);
    } else {
      for (const auto& keyedIndex : Kind::MainTextIndexes())
        if (keyedIndex.file == name) m_index.Idx_Insert_Str(h, keyedIndex.key(r), n);
    }
  }
  m_index.SetDeferredSaving(deferred);
  m_index.Idx_Save(h);
  return h;
}

template <class Rec>
void EntityStore<Rec>::CreateIndexes(Instance which) {
  Part& part = Of(which);
  const bool main = which == Instance::kMain;
  part.idHandle = m_index.Idx_Create(Path(main ? Kind::kIdIndex : Kind::kStagingIdIndex), kIntKeys,
                                     true, false, kFlag3);
  if (!main)
    part.oldIdHandle =
        m_index.Idx_Create(Path(Kind::kStagingOldIdIndex), kIntKeys, true, false, kFlag3);
  part.textHandles.clear();
  for (const auto& keyedIndex : TextIndexesOf(which))
    part.textHandles.push_back(
        m_index.Idx_Create(Path(keyedIndex.file), kTextKeys, keyedIndex.ascending, false, kFlag3));
}

template <class Rec>
void EntityStore<Rec>::FillIndexes(Instance which) {
  Part& part = Of(which);
  const auto keyed = TextIndexesOf(which);
  for (int32_t n = 1; n <= part.file.slotsUsed; ++n) {
    const Rec& r = part.file.Entry(n);
    if (Kind::Id(r) == 0) continue;
    m_index.Idx_Insert_Int(part.idHandle, Kind::Id(r), n);
    if (which == Instance::kStaging) m_index.Idx_Insert_Int(part.oldIdHandle, r.oldId, n);
    for (size_t i = 0; i < keyed.size(); ++i)
      m_index.Idx_Insert_Str(part.textHandles[i], keyed[i].key(r), n);
  }
}

template <class Rec>
void EntityStore<Rec>::RebuildIndexes() {
  if (m_main.file.ReadOnly() || !m_main.file.IsOpen()) return;
  CloseIndexes(m_main);
  const bool deferred = m_index.DeferredSaving();
  m_index.SetDeferredSaving(true);
  CreateIndexes(Instance::kMain);
  FillIndexes(Instance::kMain);
  m_index.SetDeferredSaving(deferred);
  SaveIndexes(Instance::kMain);
}

template <class Rec>
void EntityStore<Rec>::SaveIndexes(Instance which) {
  Part& part = Of(which);
  for (int h : {part.idHandle, part.oldIdHandle})
    if (h > 0) m_index.Idx_Save(h);
  for (int h : part.textHandles) m_index.Idx_Save(h);
}

template <class Rec>
void EntityStore<Rec>::CloseIndexes(Part& part) {
  for (int h : {part.idHandle, part.oldIdHandle})
    if (h > 0) m_index.Idx_Close(h);
  for (int h : part.textHandles) m_index.Idx_Close(h);
  part.idHandle = part.oldIdHandle = 0;
  part.textHandles.clear();
}

template <class Rec>
int EntityStore<Rec>::CreateStaging() {
  if constexpr (!Kind::kHasStaging) {
    return kOpenFailed;
  } else {
    Close(Instance::kStaging);
    if (m_staging.file.Create(Path(Kind::kStagingFile), m_log, Kind::kCapacity) != 0)
      return kOpenFailed;
    CreateIndexes(Instance::kStaging);
    return 0;
  }
}

template <class Rec>
void EntityStore<Rec>::Close(Instance which) {
  Part& part = Of(which);
  CloseIndexes(part);
  part.file.Close();
}

// ---- save ------------------------------------------------------------------------------------

template <class Rec>
int EntityStore<Rec>::Save(Instance which, Rec& rec, Rec* before, bool* updated) {
  Part& part = Of(which);
  if (updated) *updated = false;
  if (!part.file.IsOpen() || part.file.ReadOnly()) {
    m_log.Warning("The " + std::string(Kind::kName) + " file " + part.file.FileName().string() +
                  " cannot be changed; the record was not saved.");
    return kSaveRefusedReadOnly;
  }
  // The table, the index keys and the file must all hold the text as the file can keep it.
  CutTexts(rec);
  WidenDateRange(rec);
  const int32_t id = Kind::Id(rec);
  const int found = id > 0 ? m_index.Idx_Find_Int(part.idHandle, id) : -1;
  if (found >= 1 && found <= part.file.slotsUsed) {
    if (updated) *updated = true;
    return Update(which, rec, found, before);
  }
  if constexpr (std::is_same_v<Rec, LocationRec>) {
    if (id != 0) m_log.Warning("Could not find record with LocId " + std::to_string(id));
  }
  return Insert(which, rec);
}

template <class Rec>
bool EntityStore<Rec>::IndexesHaveRoom(Instance which) const {
  const Part& part = Of(which);
  for (int h : {part.idHandle, part.oldIdHandle})
    if (h > 0 && m_index.EntryCount(h) >= LineIndex::kCapacity) return false;
  for (int h : part.textHandles)
    if (m_index.EntryCount(h) >= LineIndex::kCapacity) return false;
  return true;
}

template <class Rec>
int EntityStore<Rec>::Insert(Instance which, Rec& rec) {
  Part& part = Of(which);
  RecordFile<Rec>& file = part.file;
  const int32_t given = Kind::Id(rec);
  const int32_t newId = given <= 0 ? file.highestId + 1 : given;
  const std::string what = "The " + std::string(Kind::kName) + " store ";
  if (file.slotsUsed >= std::min(Kind::kCapacity, kMaxSlots) || newId > kMaxIdentifier) {
    m_log.Warning(what + "is full (" + std::to_string(file.slotsUsed) + " slots, highest " +
                  "identifier " + std::to_string(file.highestId) + "); the record was not saved.");
    return kSaveRefusedFull;
  }
  if (!IndexesHaveRoom(which)) {
    m_log.Warning(what + "has a full index; the record was not saved.");
    return kSaveRefusedIndex;
  }
  Kind::Id(rec) = newId;
  file.highestId = std::max(file.highestId, newId);
  ++file.recordCount;
  const int32_t rn = file.AppendSlot(rec);
  rec.recNo = rn;
  file.WriteHeader();
  m_index.Idx_Insert_Int(part.idHandle, newId, rn);
  if (which == Instance::kStaging) m_index.Idx_Insert_Int(part.oldIdHandle, rec.oldId, rn);
  const auto keyed = TextIndexesOf(which);
  for (size_t i = 0; i < keyed.size(); ++i)
    m_index.Idx_Insert_Str(part.textHandles[i], keyed[i].key(rec), rn);
  if (which == Instance::kMain) AfterMainInsert(rec);
  file.WriteRecord(rn, rec);
  return rn;
}

template <class Rec>
int EntityStore<Rec>::Update(Instance which, Rec& rec, int32_t recNo, Rec* before) {
  Part& part = Of(which);
  // The slot the Id index names is the one updated, whatever record number the caller carried.
  rec.recNo = recNo;
  const Rec old = part.file.Entry(recNo);
  const auto keyed = TextIndexesOf(which);
  for (size_t i = 0; i < keyed.size(); ++i) {
    const std::string oldKey = keyed[i].key(old);
    const std::string newKey = keyed[i].key(rec);
    if (oldKey != newKey) m_index.Idx_Replace_Str(part.textHandles[i], oldKey, newKey, recNo);
  }
  if (which == Instance::kStaging && old.oldId != rec.oldId) {
    m_index.Idx_Delete_Int(part.oldIdHandle, old.oldId, recNo);
    m_index.Idx_Insert_Int(part.oldIdHandle, rec.oldId, recNo);
  }
  part.file.Entry(recNo) = rec;
  part.file.WriteRecord(recNo, rec);
  if (before) *before = old;
  return 0;
}

template <class Rec>
void EntityStore<Rec>::AfterMainInsert(const Rec& rec) {
  SetCount();
  if constexpr (std::is_same_v<Rec, LocationRec>) {
    if (m_op.defaultLocId == 0) m_op.defaultLocId = static_cast<uint16_t>(rec.locId);
  } else if constexpr (std::is_same_v<Rec, EquipSetRec>) {
    if (m_op.defaultEquipSetId == 0) m_op.defaultEquipSetId = static_cast<uint16_t>(rec.equipSetId);
  }
  SaveOperator();
}

template <class Rec>
void EntityStore<Rec>::WidenDateRange(const Rec& rec) {
  auto widen = [&](const std::string& d, std::string& first, std::string& latest) {
    bool changed = false;
    if (first.empty() || d < first) first = d, changed = true;
    if (latest.empty() || d > latest) latest = d, changed = true;
    if (changed) SaveOperator();
  };
  if constexpr (std::is_same_v<Rec, ReceptionReportRec>) {
    widen(rec.date, m_op.firstRRDate, m_op.latestRRDate);
  } else if constexpr (std::is_same_v<Rec, LogEntryRec>) {
    widen(rec.dateTime, m_op.firstLogDate, m_op.latestLogDate);
  }
}

template <class Rec>
void EntityStore<Rec>::RefreshDateRange() {
  if constexpr (std::is_same_v<Rec, ReceptionReportRec> || std::is_same_v<Rec, LogEntryRec>) {
    const OperatorRec saved = m_op;
    for (int32_t n = 1; n <= m_main.file.slotsUsed; ++n) {
      const Rec& r = m_main.file.Entry(n);
      if (Kind::Id(r) == 0) continue;
      std::string d;
      if constexpr (std::is_same_v<Rec, ReceptionReportRec>)
        d = r.date;
      else
        d = r.dateTime;
      std::string& first =
          std::is_same_v<Rec, ReceptionReportRec> ? m_op.firstRRDate : m_op.firstLogDate;
      std::string& latest =
          std::is_same_v<Rec, ReceptionReportRec> ? m_op.latestRRDate : m_op.latestLogDate;
      if (first.empty() || d <= first) first = d;
      if (latest.empty() || d >= latest) latest = d;
    }
    SaveOperator();
  }
}

// ---- delete and empty --------------------------------------------------------------------------

template <class Rec>
int EntityStore<Rec>::Delete(int32_t id, Rec* deleted) {
  RecordFile<Rec>& file = m_main.file;
  if (!file.IsOpen() || file.ReadOnly()) {
    m_log.Warning("The " + std::string(Kind::kName) + " file " + file.FileName().string() +
                  " cannot be changed; nothing was deleted.");
    return 255;
  }
  if constexpr (std::is_same_v<Rec, ReceptionReportRec>) {
    if (file.recordCount <= 0) return 254;
  }
  const int rn = m_index.Idx_Find_Int(m_main.idHandle, id);
  if (rn < 1 || rn > file.slotsUsed) {
    if constexpr (std::is_same_v<Rec, StationRec>)
      m_log.Warning("Warning: RecNo is out of range (" + std::to_string(rn) + ")");
    return 255;
  }
  const Rec old = file.Entry(rn);
  Kind::Id(file.Entry(rn)) = 0;
  file.WriteTableEntry(rn);
  m_index.Idx_Delete_Int(m_main.idHandle, id, rn);
  const auto keyed = Kind::MainTextIndexes();
  for (size_t i = 0; i < keyed.size(); ++i)
    m_index.Idx_Delete_Str(m_main.textHandles[i], keyed[i].key(old), rn);
  --file.recordCount;
  file.WriteHeader();
  SetCount();
  AfterMainDelete(id);
  SaveOperator();
  if (deleted) *deleted = old;
  return 0;
}

// The default location or set moves to the record in slot 1 when the default itself goes.
template <class Rec>
void EntityStore<Rec>::AfterMainDelete(int32_t id) {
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
void EntityStore<Rec>::Empty() {
  if (m_main.file.ReadOnly() || !m_main.file.IsOpen()) return;
  m_main.file.Empty();
  for (int h : {m_main.idHandle}) m_index.Idx_Clear(h);
  for (int h : m_main.textHandles) m_index.Idx_Clear(h);
  SetCount();
  SaveOperator();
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

template class EntityStore<LocationRec>;
template class EntityStore<NetworkRec>;
template class EntityStore<EquipSetRec>;
template class EntityStore<EquipmentRec>;
template class EntityStore<StationRec>;
template class EntityStore<ReceptionReportRec>;
template class EntityStore<LogEntryRec>;
template class EntityStore<RadioBandRec>;

}  // namespace dk
