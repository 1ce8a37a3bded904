/*
 * Stores the records of one kind in numbered slots of a record file and keeps index files that
 * lead from an identifier or a text key to a slot. Save looks the identifier up and passes the
 * record to Update or Insert, which write the file first and touch the indexes only when that
 * succeeded. Changes to the main instance name the kind in the dirty marker beforehand; the
 * staging instance does without. Since the indexes derive entirely from the records, they can be
 * rebuilt by walking the slots. Disk failures go through FailWrite, which also keeps the marker
 * for the next start; Refuse only logs.
 */
#include "storage/entity_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <type_traits>

#include "storage/record_layout.h"

namespace dk {

namespace {
// The key kinds are given to Idx_Create and compared with KeyKind when an existing index is
// opened, so a changed value would make existing indexes fail that check and be rebuilt.
constexpr uint8_t kIntKeys = 1;
constexpr uint8_t kTextKeys = 3;
constexpr uint8_t kFlag3 = 1;
}  // namespace

// The second argument is the end of the sentence without its full stop: ENOSPC with "nothing was
// stored" gives "The disk is full: nothing was stored." An exhausted quota and a file over the
// size limit are told as a full disk too.
std::string WriteFailureText(int err, std::string_view nothing) {
  std::string why;
  if (err == ENOSPC || err == EDQUOT || err == EFBIG)
    why = "The disk is full";
  else if (err == EROFS || err == EACCES || err == EPERM)
    why = std::string("The data folder cannot be written (") + std::strerror(err) + ")";
  else
    why = std::string("The disk reported an error (") + std::strerror(err) + ")";
  return why + ": " + std::string(nothing) + ".";
}

template <class Rec>
EntityStore<Rec>::EntityStore(const std::filesystem::path& dataDir, ActivityLog& log,
                              LineIndex& index, OperatorRec& op, DirtyMarker& marker,
                              std::string& failure)
    : m_dataDir(dataDir),
      m_log(log),
      m_index(index),
      m_op(op),
      m_marker(marker),
      m_failure(failure) {}

// The order of this list matters: textHandles is filled in the same order, and keyed[i] is paired
// with textHandles[i] wherever keys are changed or loaded.
template <class Rec>
std::vector<TextIndexSpec<Rec>> EntityStore<Rec>::TextIndexesOf(Instance which) const {
  return which == Instance::kMain ? Kind::MainTextIndexes() : Kind::StagingTextIndexes();
}

// Index files and counts of the main instance may lag behind its records from here on, so the
// marker must name the kind before the first record is written.
template <class Rec>
bool EntityStore<Rec>::MarkMain() {
  if (m_marker.Mark(Kind::kFile)) return true;
  m_marker.KeepUntilNextStart();
  m_failure = WriteFailureText(m_marker.LastErrno(), "nothing was changed");
  m_log.Warning("Cannot write the dirty marker: " + m_marker.LastError());
  return false;
}

template <class Rec>
int EntityStore<Rec>::Refuse(int code, const std::string& what) {
  // Refusals have their result codes and the screens their own words for them; the failure
  // sentence is kept for what the disk refused.
  m_log.Warning(what);
  return code;
}

// A refused write leaves every slot wholly old or wholly new (RecordFile writes the old bytes
// back); only when even that was refused is a slot half written, and the operator is told so
// instead of "nothing was stored".
template <class Rec>
int EntityStore<Rec>::FailWrite(int code, RecordFile<Rec>& file, std::string_view nothing) {
  m_marker.KeepUntilNextStart();
  const std::string told =
      file.HasTornSlots()
          ? "part of a record reached " + file.FileName().filename().string() +
                " and its old version could not be written back yet; Dialkeeper writes it back "
                "with the next change of this kind and when it closes"
          : std::string(nothing);
  m_failure = WriteFailureText(file.LastErrno(), told);
  m_log.Warning("Cannot write " + file.FileName().string() + ": " + file.LastError() + "; " + told +
                ".");
  return code;
}

template <class Rec>
void EntityStore<Rec>::SetCount() {
  // Kinds without a counter in the operator settings have a null kCount, and the assignment is
  // then not compiled at all. A negative record count is stored as 0.
  if constexpr (Kind::kCount != nullptr)
    m_op.*Kind::kCount = static_cast<uint16_t>(std::max(0, m_main.file.recordCount));
}

// ---- opening and indexes -------------------------------------------------------------------

template <class Rec>
int EntityStore<Rec>::OpenMain(bool rebuild) {
  // A store created here returns -1, which is not a failure; an existing one returns what the
  // record file's Open gave, and its negative results are passed on before any index is opened.
  m_rebuiltIndexes.clear();
  const auto file = Path(Kind::kFile);
  std::error_code ec;
  // The link itself is tested, not its target, so a record file that is a dangling link goes to
  // Open and is not taken for a missing store.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    if (m_main.file.Create(file, m_log, Kind::kCapacity) != 0) return kOpenFailed;
    m_main.file.version = kRecordFileVersion;
    if (!MarkMain()) return kOpenFailed;
    CreateIndexes(Instance::kMain);
    return -1;
  }
  const int result = m_main.file.Open(file, m_log, Kind::kCapacity);
  if (result < 0) return result;
  // Repaired counts leave the index files behind the records.
  rebuild = rebuild || !m_main.file.Repairs().empty();
  m_main.idHandle = OpenOrRebuild(Kind::kIdIndex, kIntKeys, true, rebuild);
  // Handles are appended to whatever textHandles holds, so the list must be empty here, as
  // CloseIndexes leaves it; otherwise handles and index specifications no longer pair up by
  // position.
  for (const auto& keyedIndex : Kind::MainTextIndexes())
    m_main.textHandles.push_back(
        OpenOrRebuild(keyedIndex.file, kTextKeys, keyedIndex.ascending, rebuild));
  return result;
}

// Opens an index and checks that it can serve this record file; an index that cannot is made
// afresh from the records, so that a damaged index never hides or invents records. A rebuilt
// index is written by the next flush, under the marker.
template <class Rec>
int EntityStore<Rec>::OpenOrRebuild(std::string_view name, uint8_t keyKind, bool ascending,
                                    bool rebuild) {
  const auto path = Path(name);
  if (!rebuild) {
    // What can be checked without reading every key: where the entries point, the key kind, the
    // sort order the file claims and one entry per record in use.
    const int h = m_index.Idx_Open(path);
    std::string why;
    // Idx_Open reports failure through its return value too, so anything outside 1 to kMaxOpen is
    // no handle and must not be passed to the other index calls.
    if (h < 1 || h > LineIndex::kMaxOpen) {
      why = "cannot be used";
    } else {
      const int32_t n = m_index.EntryCount(h);
      // Positions count from 1, and the loop stops at the first bad entry. With 50 slots used, an
      // entry naming slot 51 rejects the index, because following it would read beyond the table.
      for (int32_t pos = 1; pos <= n && why.empty(); ++pos) {
        const int32_t rn = m_index.RecNoAt(h, pos);
        if (rn < 1 || rn > m_main.file.slotsUsed)
          why = "points outside " + std::string(Kind::kFile);
      }
      if (why.empty() && m_index.KeyKind(h) != keyKind) why = "holds keys of another kind";
      if (why.empty() && m_index.Ascending(h) != ascending)
        why = std::string("claims the ") + (ascending ? "descending" : "ascending") +
              " order of another index";
      // One entry is expected per stored record, not per slot: 120 entries for 121 records mean a
      // record that lookups could miss, so the index is rebuilt.
      if (why.empty() && n != m_main.file.recordCount)
        why = "holds " + std::to_string(n) + " entries for " +
              std::to_string(m_main.file.recordCount) + " records";
      if (why.empty()) return h;
      // The rejected index is closed before a new one is created on the same path, so its handle
      // is not left open.
      m_index.Idx_Close(h);
    }
    // Start-up reports it with its other repairs, in the log and in the check.
    m_rebuiltIndexes.push_back(std::string(name) + " " + why);
  }
  // Built in memory even when the marker cannot be written, so that this run can read the
  // store; the failure is left in the failure sentence for start-up to report.
  MarkMain();
  // Saving is deferred while the index is still empty or being loaded, and the earlier setting is
  // put back before Idx_Save.
  const bool deferred = m_index.DeferredSaving();
  m_index.SetDeferredSaving(true);
  const int h = m_index.Idx_Create(path, keyKind, ascending, false, kFlag3);
  if (keyKind == kIntKeys) {
    std::vector<std::pair<int32_t, int32_t>> keys;
    // An identifier of 0 marks a slot without a live record. Such slots stay in the table, so slot
    // numbers are not renumbered, but they get no index entry.
    for (int32_t n = 1; n <= m_main.file.slotsUsed; ++n)
      if (const int32_t id = Kind::Id(m_main.file.Entry(n)); id != 0) keys.emplace_back(id, n);
    m_index.Idx_Load_Int(h, std::move(keys));
  } else {
    // Only the file name was passed in, so the matching specification is looked up again here to
    // get the function that makes the key from a record.
    for (const auto& keyedIndex : Kind::MainTextIndexes()) {
      if (keyedIndex.file != name) continue;
      std::vector<std::pair<std::string, int32_t>> keys;
      for (int32_t n = 1; n <= m_main.file.slotsUsed; ++n)
        if (const Rec& r = m_main.file.Entry(n); Kind::Id(r) != 0)
          keys.emplace_back(keyedIndex.key(r), n);
      m_index.Idx_Load_Str(h, keys);
    }
  }
  m_index.SetDeferredSaving(deferred);
  m_index.Idx_Save(h);
  return h;
}

// Overwrites the handles without closing them, so an instance that has open indexes must go
// through CloseIndexes first, as RebuildIndexes and CreateStaging do. The new indexes are empty
// until FillIndexes or later inserts add entries.
template <class Rec>
void EntityStore<Rec>::CreateIndexes(Instance which) {
  Part& part = Of(which);
  const bool main = which == Instance::kMain;
  part.idHandle = m_index.Idx_Create(Path(main ? Kind::kIdIndex : Kind::kStagingIdIndex), kIntKeys,
                                     true, false, kFlag3);
  // Only staging records are also indexed by oldId. The loops over both handles skip any that is
  // not above 0, which is how the main instance does without this one.
  if (!main)
    part.oldIdHandle =
        m_index.Idx_Create(Path(Kind::kStagingOldIdIndex), kIntKeys, true, false, kFlag3);
  part.textHandles.clear();
  for (const auto& keyedIndex : TextIndexesOf(which))
    part.textHandles.push_back(
        m_index.Idx_Create(Path(keyedIndex.file), kTextKeys, keyedIndex.ascending, false, kFlag3));
}

// Fills the freshly created indexes of the instance from its live records, one sort per index.
template <class Rec>
bool EntityStore<Rec>::FillIndexes(Instance which) {
  Part& part = Of(which);
  const auto keyed = TextIndexesOf(which);
  std::vector<std::pair<int32_t, int32_t>> ids, oldIds;
  std::vector<std::vector<std::pair<std::string, int32_t>>> texts(keyed.size());
  // One pass over the slots collects the keys for every index. Slots holding identifiers 5, 0 and
  // 9 give the pairs (5, 1) and (9, 3): the second slot is skipped, but the third keeps its
  // number.
  for (int32_t n = 1; n <= part.file.slotsUsed; ++n) {
    const Rec& r = part.file.Entry(n);
    if (Kind::Id(r) == 0) continue;
    ids.emplace_back(Kind::Id(r), n);
    if (which == Instance::kStaging) oldIds.emplace_back(r.oldId, n);
    for (size_t i = 0; i < keyed.size(); ++i) texts[i].emplace_back(keyed[i].key(r), n);
  }
  // The load stands left of "&& ok" in the lines that follow, so a failed index does not stop the
  // remaining ones from being loaded.
  bool ok = m_index.Idx_Load_Int(part.idHandle, std::move(ids)) == 0;
  if (which == Instance::kStaging)
    ok = m_index.Idx_Load_Int(part.oldIdHandle, std::move(oldIds)) == 0 && ok;
  for (size_t i = 0; i < keyed.size(); ++i)
    ok = m_index.Idx_Load_Str(part.textHandles[i], texts[i]) == 0 && ok;
  return ok;
}

template <class Rec>
bool EntityStore<Rec>::RebuildIndexes() {
  if (m_main.file.ReadOnly() || !m_main.file.IsOpen()) return false;
  // The marker comes before the old indexes are closed: if it cannot be written, the store keeps
  // its working indexes and handles.
  if (!MarkMain()) return false;
  CloseIndexes(m_main);
  const bool deferred = m_index.DeferredSaving();
  m_index.SetDeferredSaving(true);
  CreateIndexes(Instance::kMain);
  FillIndexes(Instance::kMain);
  m_index.SetDeferredSaving(deferred);
  return SaveIndexes(Instance::kMain);
}

template <class Rec>
bool EntityStore<Rec>::SaveIndexes(Instance which) {
  Part& part = Of(which);
  bool ok = true;
  // Handles that are not open are skipped, and every open index is saved even after one has
  // failed; the result is true only when all succeeded.
  for (int h : {part.idHandle, part.oldIdHandle})
    if (h > 0) ok = m_index.Idx_Save(h) && ok;
  for (int h : part.textHandles) ok = m_index.Idx_Save(h) && ok;
  return ok;
}

template <class Rec>
void EntityStore<Rec>::BeginBulk(Instance which) {
  Part& part = Of(which);
  // While this flag is set, Insert and Update leave the text indexes alone, so those may not match
  // the records until EndBulk reloads them. The identifier indexes are still kept up to date,
  // because Save needs them to tell an update from an insert.
  part.bulk = true;
  if (which == Instance::kStaging) part.file.BeginBatch();
}

template <class Rec>
bool EntityStore<Rec>::EndBulk(Instance which) {
  Part& part = Of(which);
  if (!part.bulk) return true;
  // Cleared before anything can fail, so that later saves maintain the text indexes again whatever
  // the outcome. A second EndBulk does nothing and returns true.
  part.bulk = false;
  // Staging writes were batched by BeginBulk and are completed here. When that fails, the text
  // indexes are not reloaded. The 0 given to FailWrite is just a filler, since its result is not
  // used.
  if (which == Instance::kStaging && !part.file.EndBatch()) {
    FailWrite(0, part.file, "the staging store was not written whole");
    return false;
  }
  const auto keyed = TextIndexesOf(which);
  // A store that could not be opened has no indexes to build.
  if (part.textHandles.size() != keyed.size()) return true;
  bool ok = true;
  // Each text index is reloaded whole from the live records, in place of one insertion per saved
  // record during the bulk run.
  for (size_t i = 0; i < keyed.size(); ++i) {
    std::vector<std::pair<std::string, int32_t>> keys;
    keys.reserve(static_cast<size_t>(part.file.slotsUsed));
    for (int32_t n = 1; n <= part.file.slotsUsed; ++n)
      if (const Rec& r = part.file.Entry(n); Kind::Id(r) != 0)
        keys.emplace_back(keyed[i].key(r), n);
    ok = m_index.Idx_Load_Str(part.textHandles[i], keys) == 0 && ok;
    ok = m_index.Idx_Save(part.textHandles[i]) && ok;
  }
  return ok;
}

template <class Rec>
bool EntityStore<Rec>::EndBatch() {
  if (m_main.file.EndBatch()) return true;
  FailWrite(0, m_main.file, "the change was not stored whole");
  return false;
}

template <class Rec>
void EntityStore<Rec>::CloseIndexes(Part& part) {
  for (int h : {part.idHandle, part.oldIdHandle})
    if (h > 0) m_index.Idx_Close(h);
  for (int h : part.textHandles) m_index.Idx_Close(h);
  // Zeroed handles and an empty list make a second call harmless and keep later loops from using
  // handles that were given back.
  part.idHandle = part.oldIdHandle = 0;
  part.textHandles.clear();
}

template <class Rec>
int EntityStore<Rec>::CreateStaging() {
  if constexpr (!Kind::kHasStaging) {
    return kOpenFailed;
  } else {
    // Closes an earlier staging store first, since the file object and the handles are about to be
    // reused.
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
  // Returns 0 for an update, the new slot number for an insert, and otherwise a refusal or failure
  // code. Callers can tell the first two apart by the sign or by *updated, which is true only
  // after a successful update.
  Part& part = Of(which);
  if (updated) *updated = false;
  if (!part.file.IsOpen() || part.file.ReadOnly())
    return Refuse(kSaveRefusedReadOnly, "The " + std::string(Kind::kName) + " file " +
                                            part.file.FileName().string() +
                                            " cannot be changed; the record was not saved.");
  // Must precede both paths below, because each changes the record file and then the indexes that
  // may lag behind it.
  if (which == Instance::kMain && !MarkMain()) return kSaveFailedWrite;
  // The table, the index keys and the file must all hold the text as the file can keep it.
  CutTexts(rec);
  const int32_t id = Kind::Id(rec);
  // Records without a positive identifier are not looked up and become new ones. The upper bound
  // in the next test keeps an index entry that points past the used slots from being followed.
  const int found = id > 0 ? m_index.Idx_Find_Int(part.idHandle, id) : -1;
  if (found >= 1 && found <= part.file.slotsUsed) {
    const int result = Update(which, rec, found, before);
    if (result == 0) {
      if (updated) *updated = true;
      WidenDateRange(rec);
    }
    return result;
  }
  if constexpr (std::is_same_v<Rec, LocationRec>) {
    // This is only logged: a record whose identifier is not stored is still inserted below,
    // keeping that identifier when it is positive.
    if (id != 0) m_log.Warning("Could not find record with LocId " + std::to_string(id));
  }
  const int result = Insert(which, rec);
  if (result > 0) WidenDateRange(rec);
  return result;
}

// Returns the limit that stands in the way of one more record, or nullopt when there is room. The
// caller's quota is tested first, and it counts used slots, including those whose record is gone:
// with a quota of 100 and 100 slots used the answer is 100, even if some of them are empty.
template <class Rec>
std::optional<int32_t> EntityStore<Rec>::LimitForNew(int32_t quota) const {
  const RecordFile<Rec>& file = m_main.file;
  if (file.slotsUsed >= quota) return quota;
  const int32_t slots = std::min(Kind::kCapacity, kMaxSlots);
  // The test Insert applies, for a record whose identifier the store gives.
  if (file.slotsUsed >= slots || file.recordCount >= kMaxSlots) return slots;
  // A new record would get highestId + 1, so the highest permitted identifier being in use already
  // leaves none to give.
  if (file.highestId >= kMaxIdentifier) return kMaxIdentifier;
  if (!IndexesHaveRoom(Instance::kMain)) return LineIndex::kCapacity;
  return std::nullopt;
}

// An insert adds an entry to each index, so Insert asks this before it changes anything; finding
// one index full halfway through would leave the others with an entry too many.
template <class Rec>
bool EntityStore<Rec>::IndexesHaveRoom(Instance which) const {
  const Part& part = Of(which);
  for (int h : {part.idHandle, part.oldIdHandle})
    if (h > 0 && m_index.EntryCount(h) >= LineIndex::kCapacity) return false;
  for (int h : part.textHandles)
    if (m_index.EntryCount(h) >= LineIndex::kCapacity) return false;
  return true;
}

// The record goes to disk before the header that counts it, and both before the indexes learn
// of it: a failed write leaves the store as it was.
template <class Rec>
int EntityStore<Rec>::Insert(Instance which, Rec& rec) {
  Part& part = Of(which);
  RecordFile<Rec>& file = part.file;
  const int32_t given = Kind::Id(rec);
  // With a highest identifier of 41, a record carrying 0 gets 42. One carrying 60 keeps it and
  // raises the highest to 60, so the next new record gets 61 and identifiers are not handed out
  // twice.
  const int32_t newId = given <= 0 ? file.highestId + 1 : given;
  const std::string what = "The " + std::string(Kind::kName) + " store ";
  if (file.slotsUsed >= std::min(Kind::kCapacity, kMaxSlots) || file.recordCount >= kMaxSlots ||
      newId > kMaxIdentifier)
    return Refuse(kSaveRefusedFull, what + "is full (" + std::to_string(file.slotsUsed) +
                                        " slots, highest identifier " +
                                        std::to_string(file.highestId) +
                                        "); the record was not saved.");
  if (!IndexesHaveRoom(which))
    return Refuse(kSaveRefusedIndex, what + "has a full index; the record was not saved.");
  // Kept for the rollback: the new highest cannot be turned back by subtracting 1, because a given
  // identifier may have raised it by more.
  const int32_t highestBefore = file.highestId;
  Kind::Id(rec) = newId;
  file.highestId = std::max(file.highestId, newId);
  ++file.recordCount;
  const int32_t rn = file.AppendSlot(rec);
  rec.recNo = rn;
  // The header is not attempted when the record itself failed. Either failure undoes the slot, the
  // count and the highest identifier, and gives the caller's record its own identifier back, so
  // that saving it again starts from the same state.
  if (file.WriteRecord(rn, rec) != 0 || !file.WriteHeader()) {
    file.DropLastSlot();
    --file.recordCount;
    file.highestId = highestBefore;
    Kind::Id(rec) = given;
    rec.recNo = 0;
    return FailWrite(kSaveFailedWrite, file, "nothing was stored");
  }
  m_index.Idx_Insert_Int(part.idHandle, newId, rn);
  if (which == Instance::kStaging) m_index.Idx_Insert_Int(part.oldIdHandle, rec.oldId, rn);
  const auto keyed = TextIndexesOf(which);
  for (size_t i = 0; i < keyed.size() && !part.bulk; ++i)
    m_index.Idx_Insert_Str(part.textHandles[i], keyed[i].key(rec), rn);
  // Counts and defaults in the operator settings describe the main store, so staging inserts leave
  // them alone.
  if (which == Instance::kMain) AfterMainInsert(rec);
  return rn;
}

template <class Rec>
int EntityStore<Rec>::Update(Instance which, Rec& rec, int32_t recNo, Rec* before) {
  Part& part = Of(which);
  // The slot the Id index names is the one updated, whatever record number the caller carried.
  rec.recNo = recNo;
  // This must be a copy, not a reference, because the next line overwrites the slot. It serves to
  // restore the table after a failed write and to find the old keys in the indexes.
  const Rec old = part.file.Entry(recNo);
  part.file.Entry(recNo) = rec;
  if (part.file.WriteRecord(recNo, rec) != 0) {
    part.file.Entry(recNo) = old;
    return FailWrite(kSaveFailedWrite, part.file, "nothing was stored");
  }
  const auto keyed = TextIndexesOf(which);
  for (size_t i = 0; i < keyed.size() && !part.bulk; ++i) {
    const std::string oldKey = keyed[i].key(old);
    const std::string newKey = keyed[i].key(rec);
    // The record stays in its slot, so an index changes only when its key did. The old key is
    // passed along with the slot number to say which entry to replace; the identifier index needs
    // nothing, as the record was found by that identifier.
    if (oldKey != newKey) m_index.Idx_Replace_Str(part.textHandles[i], oldKey, newKey, recNo);
  }
  if (which == Instance::kStaging && old.oldId != rec.oldId) {
    m_index.Idx_Delete_Int(part.oldIdHandle, old.oldId, recNo);
    m_index.Idx_Insert_Int(part.oldIdHandle, rec.oldId, recNo);
  }
  // Filled only after the write succeeded, so on failure the caller's *before is left as it was.
  if (before) *before = old;
  return 0;
}

template <class Rec>
void EntityStore<Rec>::AfterMainInsert(const Rec& rec) {
  SetCount();
  if constexpr (std::is_same_v<Rec, LocationRec>) {
    // A default of 0 means none is chosen, so the first record inserted in that state becomes the
    // default and later ones do not displace it.
    if (m_op.defaultLocId == 0) m_op.defaultLocId = static_cast<uint16_t>(rec.locId);
  } else if constexpr (std::is_same_v<Rec, EquipSetRec>) {
    if (m_op.defaultEquipSetId == 0) m_op.defaultEquipSetId = static_cast<uint16_t>(rec.equipSetId);
  }
}

template <class Rec>
void EntityStore<Rec>::WidenDateRange(const Rec& rec) {
  auto widen = [&](const std::string& d, std::string& first, std::string& latest) {
    // Dates are compared as text, and the range only grows: the first record sets both ends when
    // they are empty, and moving a record to another date does not pull an end back in.
    if (first.empty() || d < first) first = d;
    if (latest.empty() || d > latest) latest = d;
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
    // Starts from the range already in the operator settings and does not clear it first, so
    // stored records can extend it but not shorten it. Empty slots are skipped, as their leftover
    // dates belong to no record.
    for (int32_t n = 1; n <= m_main.file.slotsUsed; ++n) {
      const Rec& r = m_main.file.Entry(n);
      if (Kind::Id(r) == 0) continue;
      std::string d;
      // The choice has to be made at compile time, since each branch names a field of its own
      // record type; the ternaries below pick between fields of the same operator record and need
      // no such care.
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
  }
}

// The member functions are defined in this source file and not in the header, so each record type
// must be instantiated here; a new kind without its line would fail at link time.
template class EntityStore<LocationRec>;
template class EntityStore<NetworkRec>;
template class EntityStore<EquipSetRec>;
template class EntityStore<EquipmentRec>;
template class EntityStore<StationRec>;
template class EntityStore<ReceptionReportRec>;
template class EntityStore<LogEntryRec>;
template class EntityStore<RadioBandRec>;

}  // namespace dk
