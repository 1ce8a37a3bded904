/*
 * Turns the argument words into datasets, rebuilds them through Reindex and prints one line per
 * result. Every word is checked before the first rebuild, so an unknown one returns 2 with nothing
 * touched. After that a dataset that fails sets the status to 1, and the remaining results are
 * still reported.
 */
#include "maintenance/reindex_command.h"

#include <optional>

#include "maintenance/dataset.h"
#include "maintenance/reindex.h"

namespace dk {

namespace {

// Progress lines for the large stores only; small ones rebuild faster than a line is read.
class PrintedProgress : public ReindexProgress {
 public:
  explicit PrintedProgress(std::ostream& out) : m_out(out) {}

  void AtSlot(Dataset dataset, int32_t slot, int32_t slotsUsed) override {
    // The flush brings each line out while the rebuild is still running, even when the stream is
    // buffered.
    if (slotsUsed > kReindexProgressFrom && slot % kReindexProgressEvery == 0)
      m_out << DatasetWord(dataset) << ": " << slot << " of " << slotsUsed << " slots\n"
            << std::flush;
  }

 private:
  std::ostream& m_out;
};

std::string KindList() {
  std::string list;
  for (Dataset dataset : kDatasets) {
    if (!list.empty()) list += ", ";
    list += DatasetWord(dataset);
  }
  return list;
}

}  // namespace

int RunReindexCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err) {
  std::vector<Dataset> datasets;
  for (const std::string& word : args) {
    const std::optional<Dataset> dataset = DatasetOfWord(word);
    if (!dataset) {
      err << "dialkeeper: reindex: unknown kind " << word << " (kinds: " << KindList() << ")\n";
      return 2;
    }
    datasets.push_back(*dataset);
  }
  PrintedProgress progress(out);
  int status = 0;
  // Without arguments the list is empty, which Reindex takes as all datasets. A repeated word is
  // rebuilt once, and results come in screen order, not argument order.
  for (const ReindexResult& result : Reindex(ctx.Stores(), datasets, progress)) {
    const std::string_view word = DatasetWord(result.dataset);
    // Tested first because a read-only result also has rebuilt false and would otherwise be
    // printed by the branch below.
    if (result.readOnly) {
      err << "dialkeeper: reindex: the " << word
          << " file cannot be changed; its indexes were not rebuilt\n";
      status = 1;
      continue;
    }
    if (!result.rebuilt) {
      err << "dialkeeper: reindex: " << word << ": " << result.failure << "\n";
      status = 1;
      continue;
    }
    out << word << ": " << result.entered << " records indexed from " << result.slotsUsed
        << " slots\n";
  }
  return status;
}

}  // namespace dk
