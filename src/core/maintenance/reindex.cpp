#include "maintenance/reindex.h"

#include <algorithm>
#include <string>

namespace dk {

namespace {

// Walks the slots for the progress display, then rebuilds every index of the store from its
// records with one sort each; the files are written through a temporary file by the flush, so a
// stop in the middle leaves the old files and the dirty marker, never an empty index.
template <class Rec>
ReindexResult ReindexStore(Database& db, Dataset dataset, ReindexProgress& progress) {
  EntityStore<Rec>& store = db.Of<Rec>();
  const RecordFile<Rec>& file = store.File(Instance::kMain);
  ReindexResult result;
  result.dataset = dataset;
  if (!file.IsOpen() || file.ReadOnly()) {
    result.readOnly = true;
    result.failure = "the " + std::string(StoreKind<Rec>::kName) + " file " +
                     std::string(StoreKind<Rec>::kFile) +
                     " cannot be changed; its indexes were not rebuilt";
    db.Log().Warning("The " + result.failure.substr(4) + ".");
    return result;
  }
  result.slotsUsed = store.SlotsUsed();
  if (result.slotsUsed > 0) progress.Started(dataset, result.slotsUsed);
  for (int32_t n = 1; n <= result.slotsUsed; ++n) {
    progress.AtSlot(dataset, n, result.slotsUsed);
    if (StoreKind<Rec>::Id(store.At(n)) > 0) ++result.entered;
  }
  std::string error;
  if (!store.RebuildIndexes() || !db.Flush(&error)) {
    result.failure = error.empty() ? db.LastFailure() : error;
    return result;
  }
  result.rebuilt = true;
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
