/*
 * Shows the record count of each store, rebuilds or empties the marked ones, and makes backups or
 * picks one to put back. A table of member pointers ties each dataset to its count field and two
 * boxes, so one loop over kDatasets serves every row. Submit runs the rebuilds and then the
 * deletions with m_busy set, because WaitProgress lets the host process events in between and a
 * further click could otherwise start a second action. Restore changes no records itself: it
 * leaves the chosen name in the context and requests closing.
 */
#include "maintenance/maintain_dataset_screen.h"

#include <algorithm>

#include "maintenance/reindex.h"
#include "session/backups.h"

namespace dk {

namespace {

struct RowMembers {
  Dataset dataset;
  EditState MaintainDatasetScreen::*count;
  CheckState MaintainDatasetScreen::*deleteBox;
  CheckState MaintainDatasetScreen::*reindexBox;
};

using S = MaintainDatasetScreen;
// Pointers to members, not to objects, so the table is constant and serves any screen instance.
// Rows() holds the matching widget names, so a change to a row belongs in both tables.
constexpr std::array<RowMembers, 8> kMembers = {{
    {Dataset::kNetworks, &S::fNetRecs, &S::cbNet, &S::cbRNet},
    {Dataset::kLocations, &S::fLocRecs, &S::cbLoc, &S::cbRLoc},
    {Dataset::kEquipment, &S::fERecs, &S::cbE, &S::cbRE},
    {Dataset::kEquipSets, &S::fESRecs, &S::cbES, &S::cbRES},
    {Dataset::kStations, &S::fSRecs, &S::cbS, &S::cbRS},
    {Dataset::kReports, &S::fRRecs, &S::cbR, &S::cbRR},
    {Dataset::kLogEntries, &S::fLRecs, &S::cbL, &S::cbRL},
    {Dataset::kBands, &S::fRBRecs, &S::cbRB, &S::cbRRB},
}};

const RowMembers& MembersOf(Dataset dataset) {
  for (const auto& row : kMembers)
    if (row.dataset == dataset) return row;
  return kMembers.back();
}

int32_t RecordCountOf(Database& db, Dataset dataset) {
  // The lambda is instantiated once per record kind; the kind argument carries no data, only the
  // type that selects the store.
  return WithRecordKind(
      dataset, [&](auto kind) { return db.Of<typename decltype(kind)::Record>().RecordCount(); });
}

}  // namespace

// Drives the Please Wait window through a rebuild: shown when a dataset with slots starts,
// its status counted slot by slot, done with "OK" enabled at the end.
class MaintainDatasetScreen::WaitProgress : public ReindexProgress {
 public:
  explicit WaitProgress(MaintainDatasetScreen& screen) : m_screen(screen) {}

  void Started(Dataset, int32_t) override {
    m_screen.m_wait.Activate();
    // Without a display the counting in m_wait still runs; only the painting is left out.
    if (m_screen.m_display) m_screen.m_display->ShowWaitWindow();
    m_screen.m_host.ProcessEvents();
  }
  void AtSlot(Dataset, int32_t slot, int32_t slotsUsed) override {
    m_screen.m_wait.ShowProgress(slot, slotsUsed);
    // With 1000 slots the step is 5, giving 200 repaints. With 150 slots the division gives 0,
    // which is raised to 1; this also keeps the remainder below from dividing by zero.
    const int32_t step = std::max<int32_t>(1, slotsUsed / kRepaintsPerDataset);
    // The last slot is painted even when it is no multiple of the step, so the display ends on the
    // full count.
    if (slot % step == 0 || slot == slotsUsed) Repaint();
  }
  void Finished(Dataset, int32_t, int32_t) override {
    m_screen.m_wait.Done();
    Repaint();
  }

 private:
  void Repaint() {
    if (m_screen.m_display) m_screen.m_display->RefreshWaitWindow();
    m_screen.m_host.ProcessEvents();
  }

  MaintainDatasetScreen& m_screen;
};

const std::array<MaintainDatasetScreen::RowNames, 8>& MaintainDatasetScreen::Rows() {
  static const std::array<RowNames, 8> rows = {{
      {Dataset::kNetworks, "fNetRecs", "cbNet", "cbRNet"},
      {Dataset::kLocations, "fLocRecs", "cbLoc", "cbRLoc"},
      {Dataset::kEquipment, "fERecs", "cbE", "cbRE"},
      {Dataset::kEquipSets, "fESRecs", "cbES", "cbRES"},
      {Dataset::kStations, "fSRecs", "cbS", "cbRS"},
      {Dataset::kReports, "fRRecs", "cbR", "cbRR"},
      {Dataset::kLogEntries, "fLRecs", "cbL", "cbRL"},
      {Dataset::kBands, "fRBRecs", "cbRB", "cbRRB"},
  }};
  return rows;
}

MaintainDatasetScreen::MaintainDatasetScreen(Context& ctx, Host& host, WaitScreen& wait)
    : m_ctx(ctx), m_host(host), m_wait(wait) {}

EditState& MaintainDatasetScreen::Count(Dataset dataset) { return this->*MembersOf(dataset).count; }
CheckState& MaintainDatasetScreen::DeleteBox(Dataset dataset) {
  return this->*MembersOf(dataset).deleteBox;
}
CheckState& MaintainDatasetScreen::ReindexBox(Dataset dataset) {
  return this->*MembersOf(dataset).reindexBox;
}

void MaintainDatasetScreen::Activate() {
  // Clears a request left from an earlier showing, which would otherwise still stand when the
  // screen is shown again.
  closeRequested = false;
  for (Dataset dataset : kDatasets)
    Count(dataset).text = std::to_string(RecordCountOf(m_ctx.Stores(), dataset));
}

void MaintainDatasetScreen::DeleteBoxClicked(Dataset dataset) {
  // Only checking acts on the other box. Unchecking leaves it alone, so a row may have both boxes
  // off but not both on.
  if (DeleteBox(dataset).checked) ReindexBox(dataset).checked = false;
}

void MaintainDatasetScreen::ReindexBoxClicked(Dataset dataset) {
  if (ReindexBox(dataset).checked) DeleteBox(dataset).checked = false;
}

void MaintainDatasetScreen::Submit() {
  if (m_busy) return;
  m_ctx.Log().Debug("Submit");
  m_busy = true;
  RebuildMarked();
  DeleteMarked();
  m_busy = false;
}

void MaintainDatasetScreen::RebuildMarked() {
  WaitProgress progress(*this);
  for (Dataset dataset : kDatasets) {
    if (!ReindexBox(dataset).checked) continue;
    const ReindexResult result = ReindexDataset(m_ctx.Stores(), dataset, progress);
    // Unmarked whether the rebuild succeeded or not, so the next Submit does not repeat it
    // unasked. Datasets after a failing one are not reached and keep their marks.
    ReindexBox(dataset).checked = false;
    // A disk that refuses the index files stops the work: the rest would fail the same way.
    if (!result.rebuilt && !result.readOnly) {
      m_host.Inform(kCaption, "The " + std::string(DatasetWord(dataset)) +
                                  " indexes were not rebuilt: " + result.failure);
      return;
    }
  }
}

void MaintainDatasetScreen::DeleteMarked() {
  const bool anyMarked = std::any_of(kDatasets.begin(), kDatasets.end(),
                                     [this](Dataset d) { return DeleteBox(d).checked; });
  // The question comes only when something is marked. Answering no returns before the backup and
  // leaves the boxes as they are.
  if (!anyMarked || !m_host.AskYesNo(kDeleteCaption, kDeleteQuestion)) return;
  const BackupOutcome backup = MakeBackup(m_ctx, "delete datasets");
  if (!backup.ok) m_host.Inform(kDeleteCaption, backup.message);
  for (Dataset dataset : kDatasets) {
    if (!DeleteBox(dataset).checked) continue;
    // Cleared before the attempt, so a store that fails is unmarked too, while the ones after it
    // stay marked.
    DeleteBox(dataset).checked = false;
    if (!EmptyStore(dataset)) {
      m_host.Inform(kDeleteCaption, "The " + std::string(DatasetWord(dataset)) +
                                        " were not deleted: " + m_ctx.Stores().LastFailure());
      return;
    }
  }
}

// The count shows what the store holds afterwards: 0, unless its file cannot be changed.
bool MaintainDatasetScreen::EmptyStore(Dataset dataset) {
  Database& db = m_ctx.Stores();
  bool emptied = true;
  WithRecordKind(dataset, [&](auto kind) {
    using Rec = typename decltype(kind)::Record;
    const auto& file = db.Of<Rec>().File(Instance::kMain);
    // A store that cannot be changed leaves emptied true, so DeleteMarked goes on to the next
    // dataset; only a failing Empty stops it.
    if (!file.IsOpen() || file.ReadOnly())
      m_ctx.Log().Warning("The " + std::string(StoreKind<Rec>::kName) + " file " +
                          std::string(StoreKind<Rec>::kFile) +
                          " cannot be changed; nothing was deleted.");
    else
      emptied = db.Empty<Rec>();
  });
  Count(dataset).text = std::to_string(RecordCountOf(db, dataset));
  return emptied;
}

void MaintainDatasetScreen::BackUpNow() {
  // A click let in while Submit processes events would otherwise copy the data folder in the
  // middle of its work.
  if (m_busy) return;
  m_ctx.Log().Debug("Back Up Now");
  m_host.Inform(kCaption, MakeBackup(m_ctx, "Back Up Now").message);
}

void MaintainDatasetScreen::Restore() {
  if (m_busy) return;
  m_ctx.Log().Debug("Restore");
  std::vector<BackupEntry> backups = ListBackups(BackupsFolder(m_ctx));
  if (backups.empty()) {
    m_host.Inform(kRestoreCaption,
                  "There are no backups in " + BackupsFolder(m_ctx).string() + " yet.");
    return;
  }
  // Reversed before the item texts are built, so that an index into items is also the index into
  // backups.
  std::reverse(backups.begin(), backups.end());
  std::vector<std::string> items;
  for (const BackupEntry& b : backups)
    items.push_back(b.name + "   " + SizeText(b.bytes) + "   " + RecordsText(b));
  const std::optional<int> chosen =
      m_host.ChooseItem(kRestoreCaption, "The backup to put back (newest first):", items);
  // No choice, or an index outside the list, ends here with the context untouched.
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(backups.size())) return;
  const BackupEntry& backup = backups[static_cast<size_t>(*chosen)];
  if (!m_host.AskYesNo(kRestoreCaption,
                       "Put back the backup " + backup.name + " (" + RecordsText(backup) +
                           ")?\n\nEvery record is replaced by the backup's. The records as they "
                           "are now are backed up first. Dialkeeper closes its windows to do "
                           "it, checks the restored records and opens them again."))
    return;
  // A name that is not empty is what RestoreChosen() tests, so this is set only after the
  // confirmation.
  m_ctx.RestoreAfterWindows() = backup.name;
  // The folder is backed up as it is by the restore itself.
  m_ctx.BackUpAtShutDown() = false;
  closeRequested = true;
}

void MaintainDatasetScreen::Back() {
  if (m_busy) return;
  m_ctx.Log().Debug("Close");
  closeRequested = true;
}

}  // namespace dk
