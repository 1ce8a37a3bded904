#pragma once
// Logic of the Maintain Dataset window (MaintainDatasetView): per dataset its record count, a
// delete box and a reindex box that exclude each other. Submit rebuilds the marked indexes (showing
// their progress in the Please Wait window) and then, after one question, empties the marked stores
// without adjusting any other record. Whoever shows the screen calls Activate first.

#include <array>
#include <string>

#include "foundation/control_states.h"
#include "foundation/host.h"
#include "maintenance/dataset.h"
#include "maintenance/wait_display.h"
#include "maintenance/wait_screen.h"
#include "session/context.h"

namespace dk {

class MaintainDatasetScreen {
 public:
  static constexpr const char* kCaption = "Maintain Dataset";
  static constexpr const char* kDeleteCaption = "Delete?";
  static constexpr const char* kRestoreCaption = "Restore";
  static constexpr const char* kDeleteQuestion =
      "Are you sure you wish to delete the marked datasets?";
  static constexpr std::array<const char*, 5> kNotes = {
      "Note:", "These are bulk data delete functions. No attempt is made to update other records.",
      "This is a permanent operation and cannot be undone.",
      "Before deleting any data, you are strongly advised to go to the Data Center",
      "and backup your data."};
  static constexpr std::array<const char*, 4> kColumnTitles = {
      "Dataset:", "Records on File:", "Delete:", "Reindex:"};
  // The Please Wait window repaints at most about this often per dataset (every slot for
  // smaller stores), so that a large rebuild is not slowed down by its own progress.
  static constexpr int32_t kRepaintsPerDataset = 200;

  // The widget names of one dataset's row, in screen order.
  struct RowNames {
    Dataset dataset;
    const char* count;
    const char* deleteBox;
    const char* reindexBox;
  };
  static const std::array<RowNames, 8>& Rows();

  // ctx, host and wait must outlive the screen.
  MaintainDatasetScreen(Context& ctx, Host& host, WaitScreen& wait);
  // The window that shows the Please Wait window; null (the default) shows no progress.
  void SetWaitDisplay(WaitDisplay* display) { m_display = display; }

  // Fills every count field with its store's records in use; the boxes keep their states.
  void Activate();
  // A box was clicked and the view has copied its new state in: a checked box unchecks the
  // other box of its row.
  void DeleteBoxClicked(Dataset dataset);
  void ReindexBoxClicked(Dataset dataset);
  // "Submit": the marked rebuilds in screen order, then the marked deletions after one question.
  // Nothing while a Submit is running (the event loop turns during a rebuild).
  void Submit();
  // "Back Up Now": copies the data folder into a new backup and says where it went (or why not).
  void BackUpNow();
  // "Restore...": offers the backups, newest first, and asks once more. The records cannot be
  // replaced under the open windows, so a confirmed choice is left in the context
  // (RestoreAfterWindows) and the windows close; the program puts the backup back and opens
  // them again on it.
  void Restore();
  // "Back": requests closing; nothing while a Submit is running.
  void Back();
  // True while Submit runs; the view takes no input from the window then.
  bool Busy() const { return m_busy; }

  EditState& Count(Dataset dataset);
  CheckState& DeleteBox(Dataset dataset);
  CheckState& ReindexBox(Dataset dataset);

  std::string caption = kCaption;
  LabelState lTitle{kCaption};
  EditState fNetRecs, fLocRecs, fERecs, fESRecs, fSRecs, fRRecs, fLRecs, fRBRecs;
  CheckState cbNet, cbLoc, cbE, cbES, cbS, cbR, cbL, cbRB;
  CheckState cbRNet, cbRLoc, cbRE, cbRES, cbRS, cbRR, cbRL, cbRRB;
  ButtonState Button1;  // "Submit"
  ButtonState Button2;  // "Back"
  ButtonState Button3;  // "Back Up Now"
  ButtonState Button4;  // "Restore..."
  bool closeRequested = false;
  // True once a backup to put back has been confirmed: the windows are to close.
  bool RestoreChosen() { return !m_ctx.RestoreAfterWindows().empty(); }

 private:
  class WaitProgress;
  void RebuildMarked();
  void DeleteMarked();
  // False when the disk refused the emptying (a read-only store is only noted in the log).
  bool EmptyStore(Dataset dataset);

  Context& m_ctx;
  Host& m_host;
  WaitScreen& m_wait;
  WaitDisplay* m_display = nullptr;
  bool m_busy = false;
};

}  // namespace dk
