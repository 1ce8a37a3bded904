/*
 * Shows the stored equipment sets in a grid and runs New, Edit, Delete and Default on them.
 * Activate is the hub: it notes the selected identifier and row, rebuilds m_list from the store
 * and fills the grid, and the actions return to it after their work so that grid, count and bold
 * row match the records. Row n of the grid is entry n-1 of m_list, and the selection depends on
 * that pairing.
 */
#include "reference/equip_sets_manager_screen.h"

#include <algorithm>

#include "reference/equipment_types.h"

namespace dk {

EquipSetsManagerScreen::EquipSetsManagerScreen(Context& ctx, Host& host,
                                               EquipSetDetailsScreen& details)
    : m_ctx(ctx), m_host(host), m_details(details) {
  StringGrid1.headers = {"#", "Name"};
  // Headings and the cells in FillGrid both run through EquipSlots(), which keeps each slot's text
  // under its own heading.
  for (const EquipSlot& slot : EquipSlots()) StringGrid1.headers.push_back(slot.column);
}

void EquipSetsManagerScreen::Activate() {
  // Must be read before Rebuild, which replaces the list this pointer leads into; only the
  // identifier is used afterwards.
  const EquipSetRec* was = Selected();
  const int32_t keepId = was ? was->equipSetId : 0;
  const int keepRow = StringGrid1.selectedRow;
  closeRequested = false;
  Rebuild();
  FillGrid(keepId, keepRow);
}

void EquipSetsManagerScreen::Rebuild() {
  auto sets = EquipSetsByName(m_ctx);
  if (!sets) {
    m_ctx.Log().Warning("SLES is not initialized");
    m_list.clear();
    return;
  }
  m_list = std::move(*sets);
}

// The set with keepId is selected wherever it now stands; if it is gone, keepRow is used within
// the list's range. Deleting the last of four sets turns row 4 into row 3.
void EquipSetsManagerScreen::FillGrid(int32_t keepId, int keepRow) {
  lEqSets.caption =
      std::to_string(m_ctx.Stores().EquipSets().RecordCount()) + " EquipSets on Record";
  StringGrid1.rows.clear();
  boldRow = -1;
  // Returns before the clamp, which needs at least one entry. The placeholder text is no set, so
  // selectedRow -1 makes Selected return null.
  if (m_list.empty()) {
    StringGrid1.rows.push_back({"No", "Equipment", "Sets", "Defined"});
    StringGrid1.selectedRow = -1;
    return;
  }
  const int32_t defaultId = m_ctx.Operator().defaultEquipSetId;
  int selected = std::clamp(keepRow, 1, static_cast<int>(m_list.size()));
  for (size_t i = 0; i < m_list.size(); ++i) {
    const EquipSetRec& rec = m_list[i];
    std::vector<std::string> row = {std::to_string(rec.equipSetId), rec.name};
    for (const EquipSlot& slot : EquipSlots()) row.push_back(rec.*slot.text);
    StringGrid1.rows.push_back(std::move(row));
    const int rowNumber = static_cast<int>(i) + 1;
    if (keepId > 0 && rec.equipSetId == keepId) selected = rowNumber;
    if (defaultId > 0 && rec.equipSetId == defaultId) boldRow = rowNumber;
  }
  StringGrid1.selectedRow = selected;
}

const EquipSetRec* EquipSetsManagerScreen::Selected() const {
  const int row = StringGrid1.selectedRow;
  if (m_list.empty() || row < 1 || row > static_cast<int>(m_list.size())) return nullptr;
  return &m_list[static_cast<size_t>(row - 1)];
}

int32_t EquipSetsManagerScreen::Quota() const {
  const SystemProperties& properties = m_ctx.Properties();
  // Starts at the table capacity and takes the lower of the keys present: 100 and 60 give 60, 300
  // alone stays at 255, and a negative value ends as 0, which refuses every new set.
  int64_t quota = kTableCapacity;
  for (const char* key : {kQuotaKey, kPropertiesQuotaKey})
    if (properties.Exists(key)) quota = std::min(quota, properties.IntegerValue(key));
  return static_cast<int32_t>(std::clamp<int64_t>(quota, 0, kTableCapacity));
}

void EquipSetsManagerScreen::ShowDetails(const EquipSetRec& rec,
                                         const std::string& detailsCaption) {
  // Load copies rec, which for Edit refers into m_list; after Activate has rebuilt the list, rec
  // must not be used.
  m_details.Load(rec, detailsCaption);
  m_host.ShowModal(ScreenId::kEquipSetDetails);
  // The set just saved becomes the selected row; after Back the selection stays.
  const int32_t savedId = m_details.Buffer().equipSetId;
  Activate();
  // A new set left with Back still has identifier 0, so the selection Activate kept stands. An
  // edited set has the same identifier whether saved or not.
  if (savedId > 0)
    for (size_t i = 0; i < m_list.size(); ++i)
      if (m_list[i].equipSetId == savedId) StringGrid1.selectedRow = static_cast<int>(i) + 1;
}

void EquipSetsManagerScreen::New() {
  m_ctx.Log().Debug("New");
  const int32_t quota = Quota();
  if (m_ctx.Stores().EquipSets().SlotsUsed() < quota) {
    ShowDetails(EquipSetRec{}, EquipSetDetailsScreen::kAddCaption);
    return;
  }
  m_host.ShowQuotaNotice("Reached maximum (" + std::to_string(quota) + ") Equipment Sets Count.");
  Activate();
}

void EquipSetsManagerScreen::Edit() {
  m_ctx.Log().Debug("Edit");
  const EquipSetRec* selected = Selected();
  if (!selected) return;
  ShowDetails(*selected, EquipSetDetailsScreen::kEditCaption);
}

bool EquipSetsManagerScreen::UsedByReports(int32_t equipSetId) {
  auto& reports = m_ctx.Stores().Reports();
  for (int32_t n = 1; n <= reports.SlotsUsed(); ++n) {
    const ReceptionReportRec& r = reports.At(n);
    // Slots with receptionId 0 are passed over, so a report no longer on record does not hold a
    // set back.
    if (r.receptionId != 0 && r.equipSetId == equipSetId) return true;
  }
  return false;
}

void EquipSetsManagerScreen::Delete() {
  m_ctx.Log().Debug("Delete");
  const EquipSetRec* selected = Selected();
  if (!selected) return;
  // A copy, so that name and identifier do not depend on m_list while the messages are up.
  const EquipSetRec set = *selected;
  if (UsedByReports(set.equipSetId)) {
    m_host.Inform(caption, kInUseMessage);
    return;
  }
  if (!m_host.AskYesNo("Delete?", "Are you sure you want to delete " + set.name + "?")) return;
  if (m_ctx.Stores().Delete<EquipSetRec>(set.equipSetId) != 0)
    m_host.Inform(caption, m_ctx.Stores().FailureOr("The equipment set " + set.name +
                                                    " could not be deleted; it stays on record."));
  Activate();
}

void EquipSetsManagerScreen::Default() {
  m_ctx.Log().Debug("Default");
  const EquipSetRec* selected = Selected();
  if (!selected) return;
  m_ctx.Operator().defaultEquipSetId = static_cast<uint16_t>(selected->equipSetId);
  SaveOperatorSettings(m_ctx.DataDir(), m_ctx.Operator(), m_ctx.Log());
  // Filling the grid again moves boldRow to the new default; the selection stays on the same set.
  Activate();
}

void EquipSetsManagerScreen::Back() {
  m_ctx.Log().Debug("Back");
  Close();
}

void EquipSetsManagerScreen::Close() {
  m_ctx.Log().Debug("Close");
  // Pointers obtained from Selected end here. The grid rows remain until the next Activate, but
  // with the list empty Selected returns null.
  m_list.clear();
  closeRequested = true;
}

}  // namespace dk
