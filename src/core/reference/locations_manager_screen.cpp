/*
 * Keeps a copy of the location records in name order and drives the grid from it. Activate is the
 * hub: it notes the selection, Rebuild copies the live records into m_list, and FillGrid turns
 * them into rows and puts the selection back. Edit, Delete and Default start from Selected, which
 * matches the grid's row to m_list, so they act on the list as last built. Once they have gone
 * through the details screen, the store or the operator settings, Activate runs again to bring
 * list and grid up to date.
 */
#include "reference/locations_manager_screen.h"

#include <algorithm>

#include "settings/operator_settings.h"

namespace dk {

LocationsManagerScreen::LocationsManagerScreen(Context& ctx, Host& host,
                                               LocationDetailsScreen& details)
    : m_ctx(ctx), m_host(host), m_details(details) {
  StringGrid1.headers = {"#",       "Location Name", "City",     "Prov/State",
                         "Country", "Latitude",      "Longitude"};
}

void LocationsManagerScreen::Activate() {
  // The id is taken out before Rebuild, because was points into m_list and is left dangling when
  // the list is cleared.
  const LocationRec* was = Selected();
  const int32_t keepId = was ? was->locId : 0;
  const int keepRow = StringGrid1.selectedRow;
  closeRequested = false;
  Rebuild();
  FillGrid(keepId, keepRow);
}

void LocationsManagerScreen::Rebuild() {
  m_list.clear();
  auto& locations = m_ctx.Stores().Locations();
  const std::vector<int>& handles = locations.TextIndexes(Instance::kMain);
  if (handles.empty()) return;
  LineIndex& index = m_ctx.Index();
  const int h = handles[0];  // the name index
  // The walk is bounded by the index's own length, so a damaged index cannot loop forever.
  int32_t steps = index.EntryCount(h);
  for (int rn = index.Idx_First(h); rn >= 0 && steps-- > 0; rn = index.Idx_Skip(h, 1)) {
    if (rn <= 0 || rn > locations.SlotsUsed()) continue;
    LocationRec rec = locations.At(rn);
    if (rec.locId == 0) continue;  // a deleted slot the index still names
    rec.recNo = rn;
    m_list.push_back(rec);
    if (static_cast<int32_t>(m_list.size()) >= kTableCapacity) break;
  }
}

void LocationsManagerScreen::FillGrid(int32_t keepId, int keepRow) {
  lNoLocs.caption = std::to_string(m_list.size()) + " locations on Record";
  StringGrid1.rows.clear();
  if (m_list.empty()) {
    StringGrid1.rows.push_back({"No", "Locations", "Defined", "", "", "", ""});
    StringGrid1.selectedRow = -1;
    return;
  }
  // The row is the fallback when the kept id is no longer listed. Deleting row 3 of 3 leaves two
  // records, so 3 becomes 2; the -1 left by an empty list becomes 1. The return above keeps the
  // upper bound from falling below 1, which std::clamp does not allow.
  int selected = std::clamp(keepRow, 1, static_cast<int>(m_list.size()));
  for (size_t i = 0; i < m_list.size(); ++i) {
    const LocationRec& rec = m_list[i];
    StringGrid1.rows.push_back({std::to_string(rec.locId), rec.name, rec.city, rec.provState,
                                rec.country, rec.latitude, rec.longitude});
    if (keepId > 0 && rec.locId == keepId) selected = static_cast<int>(i) + 1;
  }
  StringGrid1.selectedRow = selected;
}

const LocationRec* LocationsManagerScreen::Selected() const {
  const int row = StringGrid1.selectedRow;
  if (m_list.empty() || row < 1 || row > static_cast<int>(m_list.size())) return nullptr;
  return &m_list[static_cast<size_t>(row - 1)];
}

bool LocationsManagerScreen::IsDefaultRow(int row) const {
  if (row < 1 || row > static_cast<int>(m_list.size())) return false;
  const int32_t defaultId = m_ctx.Operator().defaultLocId;
  return defaultId > 0 && m_list[static_cast<size_t>(row - 1)].locId == defaultId;
}

int32_t LocationsManagerScreen::Quota() const {
  const SystemProperties& properties = m_ctx.Properties();
  const int64_t quota =
      properties.Exists(kQuotaKey) ? properties.IntegerValue(kQuotaKey) : kTableCapacity;
  // Clamped while still 64 bits wide, so a huge property value cannot wrap when narrowed: 300
  // gives 255, and -5 gives 0, at which Add shows the notice.
  return static_cast<int32_t>(std::clamp<int64_t>(quota, 0, kTableCapacity));
}

// rec may refer to an element of m_list, as it does from Edit, so it must not be read once
// Activate has rebuilt the list. The search by id comes after Activate because a changed name can
// move the record to another row.
void LocationsManagerScreen::ShowDetails(const LocationRec& rec,
                                         const std::string& detailsCaption) {
  m_details.Load(rec, detailsCaption);
  m_host.ShowModal(ScreenId::kLocationDetails);
  // The location just saved becomes the selected row; after Back the selection stays.
  const int32_t savedId = m_details.Buffer().locId;
  Activate();
  if (savedId > 0)
    for (size_t i = 0; i < m_list.size(); ++i)
      if (m_list[i].locId == savedId) StringGrid1.selectedRow = static_cast<int>(i) + 1;
}

void LocationsManagerScreen::Add() {
  m_ctx.Log().Debug("Add");
  const int32_t quota = Quota();
  if (m_ctx.Stores().Locations().SlotsUsed() < quota) {
    ShowDetails(LocationDetailsScreen::NewLocation(), LocationDetailsScreen::kAddCaption);
    return;
  }
  m_host.ShowQuotaNotice("Reached maximum (" + std::to_string(quota) + ") of Locations.");
  Activate();
}

void LocationsManagerScreen::Edit() {
  m_ctx.Log().Debug("Edit");
  const LocationRec* selected = Selected();
  if (!selected) return;
  ShowDetails(*selected, LocationDetailsScreen::kEditCaption);
}

int LocationsManagerScreen::ReportsUsing(int32_t locId) const {
  auto& reports = m_ctx.Stores().Reports();
  if (reports.RecordCount() <= 0) return 0;
  int users = 0;
  // Slots count from 1, and one with a receptionId of 0 is passed over even if its locId matches.
  for (int32_t n = 1; n <= reports.SlotsUsed(); ++n) {
    const ReceptionReportRec& r = reports.At(n);
    if (r.receptionId != 0 && r.locId == locId) ++users;
  }
  return users;
}

void LocationsManagerScreen::Delete() {
  m_ctx.Log().Debug("Delete");
  const LocationRec* selected = Selected();
  if (!selected) return;
  const LocationRec location = *selected;
  if (ReportsUsing(location.locId) > 0) {
    m_host.Inform(caption, kInUseMessage);
    return;
  }
  if (!m_host.AskYesNo("Delete?", "Are you sure you want to delete " + location.name + "?")) return;
  if (m_ctx.Stores().Delete<LocationRec>(location.locId) != 0)
    m_host.Inform(caption, m_ctx.Stores().FailureOr("The location " + location.name +
                                                    " could not be deleted; it stays on record."));
  Activate();
}

void LocationsManagerScreen::Default() {
  m_ctx.Log().Debug("Default");
  const LocationRec* selected = Selected();
  if (!selected) return;
  OperatorRec& op = m_ctx.Operator();
  // op refers to the session's own record, so the new default is already in force when the file is
  // written, and it stays so if that write fails.
  op.defaultLocId = static_cast<uint16_t>(selected->locId);
  if (SaveOperatorSettings(m_ctx.DataDir(), op, m_ctx.Log()) != kOperatorOk)
    m_host.Inform(caption, "The new default location could not be written to Operator.txt.");
  Activate();
}

void LocationsManagerScreen::Back() {
  m_ctx.Log().Debug("Back");
  // selectedRow is left alone, so the next Activate finds no record to keep but still returns to
  // the same row, clamped to the new list.
  m_list.clear();
  closeRequested = true;
}

}  // namespace dk
