#pragma once
// Rebuilding a dataset's indexes from its main store's table: every index of the dataset is
// made afresh from the records in use, with their identifiers and text keys. Record files, record
// numbers and slotsUsed stay as they are. Shared by the Maintain Dataset screen and the reindex
// command.

#include <cstdint>
#include <string>
#include <vector>

#include "maintenance/dataset.h"
#include "storage/database.h"

namespace dk {

// Follows a rebuild; every call does nothing unless overridden. A dataset whose store has no
// slots in use is rebuilt without any of these calls.
class ReindexProgress {
 public:
  virtual ~ReindexProgress() = default;
  // The dataset's slotsUsed (above 0) slots are about to be entered.
  virtual void Started(Dataset, int32_t /*slotsUsed*/) {}
  // Slot `slot` (1 to slotsUsed) is being entered, in use or not.
  virtual void AtSlot(Dataset, int32_t /*slot*/, int32_t /*slotsUsed*/) {}
  // Every slot was walked and the index files are written; `entered` records were in use.
  virtual void Finished(Dataset, int32_t /*entered*/, int32_t /*slotsUsed*/) {}
};

struct ReindexResult {
  Dataset dataset = Dataset::kNetworks;
  // False when the record file cannot be changed (another version, or not open: nothing was
  // touched) or the index files could not be written; failure says why.
  bool rebuilt = false;
  bool readOnly = false;
  std::string failure;
  int32_t slotsUsed = 0;
  // Records in use entered into the indexes.
  int32_t entered = 0;
};

// Rebuilds the indexes of one dataset with the key kinds and flags the store gives its files and
// writes them. A store without slots gets empty index files.
ReindexResult ReindexDataset(Database& db, Dataset dataset, ReindexProgress& progress);
// Rebuilds the named datasets (all when none is named), each once, in screen order.
std::vector<ReindexResult> Reindex(Database& db, const std::vector<Dataset>& datasets,
                                   ReindexProgress& progress);

}  // namespace dk
