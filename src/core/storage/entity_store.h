#pragma once
// One kind's store: its main instance (always open while the program runs) and its staging
// instance (only during an import), each a record file with its table and its indexes. Save,
// delete and empty keep the indexes, the header and the operator settings' counts, defaults and
// date ranges consistent. Changes to other kinds (cascades) are the Database's business.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/activity_log.h"
#include "settings/operator_settings.h"
#include "storage/dirty_marker.h"
#include "storage/line_index.h"
#include "storage/record_file.h"
#include "storage/store_kinds.h"

namespace dk {

enum class Instance { kMain, kStaging };

// Save results below 0: the record was refused and nothing was written.
inline constexpr int kSaveRefusedFull = -1;      // no slot, table entry or identifier left
inline constexpr int kSaveRefusedReadOnly = -2;  // the record file is of another version
inline constexpr int kSaveRefusedIndex = -3;     // an index of the store is full
// The disk refused a write (full, I/O error, read-only folder): nothing of the record counts as
// stored; Database::LastFailure() says why in the operator's words.
inline constexpr int kSaveFailedWrite = -4;
// Delete result when the disk refused the write: the record is still stored.
inline constexpr int kDeleteFailedWrite = 253;

template <class Rec>
class EntityStore {
 public:
  using Kind = StoreKind<Rec>;

  // failure receives the operator's sentence for every write the disk refused.
  EntityStore(const std::filesystem::path& dataDir, ActivityLog& log, LineIndex& index,
              OperatorRec& op, DirtyMarker& marker, std::string& failure);
  EntityStore(const EntityStore&) = delete;
  EntityStore& operator=(const EntityStore&) = delete;

  // Start-up open of the main instance: opens the file (loading every slot) or creates it.
  // Returns recordCount, -1 for a file just created, kOpenOtherVersion or kOpenFailed. Indexes
  // that are missing or damaged, or all of them when rebuild is set (the kind lagged when the
  // program last stopped), are rebuilt from the records under the dirty marker and written by
  // the next flush.
  int OpenMain(bool rebuild = false);
  // Creates the staging instance afresh (files emptied). 0 or kOpenFailed.
  int CreateStaging();
  void Close(Instance which);

  // Inserts (identifier 0, negative, or not in the Id index) or updates rec. Returns the record
  // number of an insert, 0 after an update, or a kSaveRefused code. rec gets its identifier and
  // record number. When before is not null and the save was an update, it gets the stored
  // version as it was.
  int Save(Instance which, Rec& rec, Rec* before = nullptr, bool* updated = nullptr);
  // Deletes the main record with this identifier. 0; 255 when not stored (or read-only); 254 for
  // reception reports when the store holds none; kDeleteFailedWrite when the disk refused it
  // (the record stays). deleted gets the record as it was.
  int Delete(int32_t id, Rec* deleted = nullptr);
  // Empties the main instance; its count becomes 0. highestId and the defaults stay. False when
  // the store is read-only or the disk refused it.
  bool Empty();
  // First staging record (slots 1..recordCount) whose key equals text: record number; -1 when
  // the staging store is empty; -2 when none matches.
  int FindStaged(std::string_view text, std::string (*key)(const Rec&)) const;

  // Rebuilds every index of the main instance from its live records (one sort per index). The
  // kind is marked dirty first; the files are written by the next flush, or at once when
  // saving is not deferred. False when the marker or a file could not be written.
  bool RebuildIndexes();
  // Writes every index of the instance (after deferred saving). False when a write failed.
  bool SaveIndexes(Instance which);
  // Bulk inserts (an import): between these two the text indexes of the instance are left alone
  // and EndBulk builds them from the records with one sort each, instead of one shifting insert
  // per record. The Id index stays current, so finds by identifier work throughout. False when
  // an index could not be saved or a gathered write failed.
  // A staging store, which start-up throws away after any stop, also gathers its record writes
  // into runs written by EndBulk.
  void BeginBulk(Instance which);
  bool EndBulk(Instance which);
  // Bulk work on the main instance: record writes between these two are written in contiguous
  // runs by EndBatch (see RecordFile). False when a write failed.
  void BeginBatch() { m_main.file.BeginBatch(); }
  bool EndBatch();

  RecordFile<Rec>& File(Instance which) { return Of(which).file; }
  const RecordFile<Rec>& File(Instance which) const { return Of(which).file; }
  int IdIndex(Instance which) const { return Of(which).idHandle; }
  int OldIdIndex() const { return m_staging.oldIdHandle; }
  // Handles of the text indexes in the order of StoreKind::MainTextIndexes (main) or
  // StagingTextIndexes (staging).
  const std::vector<int>& TextIndexes(Instance which) const { return Of(which).textHandles; }
  // Record number of the main record with this identifier, or a negative result.
  int Find(int32_t id) { return m_index.Idx_Find_Int(m_main.idHandle, id); }
  // Main table entry for record number n (1..slotsUsed).
  Rec& At(int32_t n) { return m_main.file.Entry(n); }
  int32_t SlotsUsed() const { return m_main.file.slotsUsed; }
  int32_t RecordCount() const { return m_main.file.recordCount; }
  // The limit a new main record would meet, checked before the operator types it: quota when the
  // slots in use (deleted ones included) reached it, else the store's own limit when Save would
  // refuse an insert now (its slots, its identifiers or an index full); nothing when it fits.
  std::optional<int32_t> LimitForNew(int32_t quota) const;

  // The start-up date refresh of reception reports and log entries.
  void RefreshDateRange();
  // The indexes the last OpenMain found disagreeing with the records and rebuilt, each with why
  // ("sIdxId.idx holds 59 entries for 60 records").
  const std::vector<std::string>& RebuiltIndexes() const { return m_rebuiltIndexes; }

 private:
  struct Part {
    RecordFile<Rec> file;
    int idHandle = 0;
    int oldIdHandle = 0;
    std::vector<int> textHandles;
    bool bulk = false;
  };
  Part& Of(Instance which) { return which == Instance::kMain ? m_main : m_staging; }
  const Part& Of(Instance which) const { return which == Instance::kMain ? m_main : m_staging; }
  std::vector<TextIndexSpec<Rec>> TextIndexesOf(Instance which) const;
  std::filesystem::path Path(std::string_view name) const { return m_dataDir / name; }
  int OpenOrRebuild(std::string_view name, uint8_t keyKind, bool ascending, bool rebuild);
  void CreateIndexes(Instance which);
  bool FillIndexes(Instance which);
  bool MarkMain();
  int Refuse(int code, const std::string& what);
  int FailWrite(int code, RecordFile<Rec>& file, std::string_view nothing);
  void CloseIndexes(Part& part);
  int Insert(Instance which, Rec& rec);
  int Update(Instance which, Rec& rec, int32_t recNo, Rec* before);
  bool IndexesHaveRoom(Instance which) const;
  void WidenDateRange(const Rec& rec);
  void AfterMainInsert(const Rec& rec);
  void AfterMainDelete(int32_t id);
  void SetCount();

  std::filesystem::path m_dataDir;
  ActivityLog& m_log;
  LineIndex& m_index;
  OperatorRec& m_op;
  DirtyMarker& m_marker;
  std::string& m_failure;
  Part m_main;
  Part m_staging;
  std::vector<std::string> m_rebuiltIndexes;
};

// The operator's sentence for a write the disk refused with errno err, ending in `nothing`
// ("nothing was stored"): "The disk is full: nothing was stored."
std::string WriteFailureText(int err, std::string_view nothing);

// The record in use with this identifier, found through the store's id index; null when none.
// The pointer is good until the store changes.
template <class Rec>
const Rec* FindInUse(EntityStore<Rec>& store, int32_t id) {
  if (id <= 0) return nullptr;
  const int rn = store.Find(id);
  if (rn <= 0 || rn > store.SlotsUsed()) return nullptr;
  const Rec& rec = store.At(rn);
  return StoreKind<Rec>::Id(rec) > 0 ? &rec : nullptr;
}

}  // namespace dk
