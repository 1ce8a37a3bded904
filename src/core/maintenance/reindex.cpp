#include "maintenance/reindex.h"

#include <algorithm>
#include <string>

#include "storage/index_file_format.h"

namespace dk {

namespace {

constexpr uint8_t kStoreFlag3 = 1;

// True when the open index has the key kind and flags the store creates its file with.
bool HasStoreForm(const LineIndex& index, int h, uint8_t keyKind, bool ascending) {
  return index.IsOpen(h) && index.KeyKind(h) == keyKind && index.Ascending(h) == ascending &&
         !index.Unique(h) && index.Flag3(h) == kStoreFlag3;
}

template <class Rec>
bool IndexesHaveStoreForm(EntityStore<Rec>& store, const LineIndex& index) {
  if (!HasStoreForm(index, store.IdIndex(Instance::kMain), index_file::kKeyKindInt, true))
    return false;
  const auto keyed = StoreKind<Rec>::MainTextIndexes();
  const std::vector<int>& handles = store.TextIndexes(Instance::kMain);
  if (handles.size() != keyed.size()) return false;
  for (size_t i = 0; i < keyed.size(); ++i)
    if (!HasStoreForm(index, handles[i], index_file::kKeyKindText, keyed[i].ascending))
      return false;
  return true;
}

// Enters every record in use, slot by slot, into indexes emptied beforehand. Saving is deferred
// over the walk so that each index file is written once, at the end.
template <class Rec>
int32_t EnterRecords(EntityStore<Rec>& store, LineIndex& index, Dataset dataset,
                     ReindexProgress& progress) {
  using Kind = StoreKind<Rec>;
  const int idHandle = store.IdIndex(Instance::kMain);
  const std::vector<int> textHandles = store.TextIndexes(Instance::kMain);
  const auto keyed = Kind::MainTextIndexes();
  const int32_t slots = store.SlotsUsed();
  const bool deferred = index.DeferredSaving();
  index.SetDeferredSaving(true);
  index.Idx_Clear(idHandle);
  for (int h : textHandles) index.Idx_Clear(h);
  int32_t entered = 0;
  for (int32_t n = 1; n <= slots; ++n) {
    progress.AtSlot(dataset, n, slots);
    const Rec& rec = store.At(n);
    if (Kind::Id(rec) <= 0) continue;
    index.Idx_Insert_Int(idHandle, Kind::Id(rec), n);
    for (size_t i = 0; i < keyed.size() && i < textHandles.size(); ++i)
      index.Idx_Insert_Str(textHandles[i], keyed[i].key(rec), n);
    ++entered;
  }
  index.SetDeferredSaving(deferred);
  store.SaveIndexes(Instance::kMain);
  return entered;
}

template <class Rec>
ReindexResult ReindexStore(Database& db, Dataset dataset, ReindexProgress& progress) {
  EntityStore<Rec>& store = db.Of<Rec>();
  const RecordFile<Rec>& file = store.File(Instance::kMain);
  ReindexResult result;
  result.dataset = dataset;
  if (!file.IsOpen() || file.ReadOnly()) {
    db.Log().Warning("The " + std::string(StoreKind<Rec>::kName) + " file " +
                     std::string(StoreKind<Rec>::kFile) +
                     " cannot be changed; its indexes were not rebuilt.");
    return result;
  }
  // An index opened from a file with other flags would keep them through a clear.
  if (!IndexesHaveStoreForm(store, db.Index())) store.RebuildIndexes();
  result.rebuilt = true;
  result.slotsUsed = store.SlotsUsed();
  if (result.slotsUsed > 0) progress.Started(dataset, result.slotsUsed);
  result.entered = EnterRecords(store, db.Index(), dataset, progress);
  if (result.slotsUsed > 0) progress.Finished(dataset, result.entered, result.slotsUsed);
  return result;
}

}  // namespace

ReindexResult ReindexDataset(Database& db, Dataset dataset, ReindexProgress& progress) {
  return WithRecordKind(dataset, [&](auto kind) {
    using Rec = typename decltype(kind)::Record;
    return ReindexStore<Rec>(db, dataset, progress);
  });
}

std::vector<ReindexResult> Reindex(Database& db, const std::vector<Dataset>& datasets,
                                   ReindexProgress& progress) {
  std::vector<ReindexResult> results;
  for (Dataset dataset : kDatasets) {
    const bool named =
        datasets.empty() || std::find(datasets.begin(), datasets.end(), dataset) != datasets.end();
    if (named) results.push_back(ReindexDataset(db, dataset, progress));
  }
  return results;
}

}  // namespace dk
