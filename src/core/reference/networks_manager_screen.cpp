/*
 * Lists the networks in name order, has them added or edited through a modal details screen, and
 * deletes one after checking that no station uses it. m_list holds copies of the records; Activate
 * rebuilds it from the index and refills the grid, and has to run after a change to the store for
 * the two to agree. Edit and Delete find their record through Selected, which reads the grid's row
 * against m_list. Delete consults InUseMessage before asking the operator: an empty answer lets it
 * go on, other text is shown as the refusal.
 */
#include "reference/networks_manager_screen.h"

#include <algorithm>
#include <cstdio>

namespace dk {

namespace {
// The shortest general decimal form of a frequency: 1010, 6.07.
std::string FrequencyText(double value) {
  char text[64];
  // Fifteen significant digits hide the binary rounding of a double, so 6.07 does not come out as
  // 6.0700000000000003, and the g form drops trailing zeros, so 1010.0 comes out as 1010.
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}
}  // namespace

NetworksManagerScreen::NetworksManagerScreen(Context& ctx, Host& host,
                                             NetworkDetailsScreen& details)
    : m_ctx(ctx), m_host(host), m_details(details) {
  StringGrid1.headers = {"#", "Network Name", "Abbreviation"};
}

void NetworksManagerScreen::Activate() {
  const NetworkRec* was = Selected();
  const int32_t keepId = was ? was->netId : 0;
  const int keepRow = StringGrid1.selectedRow;
  closeRequested = false;
  Rebuild();
  FillGrid(keepId, keepRow);
}

void NetworksManagerScreen::Rebuild() {
  m_list.clear();
  auto& networks = m_ctx.Stores().Networks();
  const std::vector<int>& handles = networks.TextIndexes(Instance::kMain);
  if (handles.empty()) return;
  LineIndex& index = m_ctx.Index();
  const int h = handles[0];  // the name index
  // The walk is bounded by the index's own length, so a damaged index cannot loop forever.
  int32_t steps = index.EntryCount(h);
  // Skipped entries use up steps too, since the count drops in the loop condition. A negative slot
  // number ends the walk, while 0 or a number past SlotsUsed is passed over.
  for (int rn = index.Idx_First(h); rn >= 0 && steps-- > 0; rn = index.Idx_Skip(h, 1)) {
    if (rn <= 0 || rn > networks.SlotsUsed()) continue;
    NetworkRec rec = networks.At(rn);
    if (rec.netId == 0) continue;  // a deleted slot the index still names
    rec.recNo = rn;
    m_list.push_back(rec);
    if (static_cast<int32_t>(m_list.size()) >= kTableCapacity) break;
  }
}

void NetworksManagerScreen::FillGrid(int32_t keepId, int keepRow) {
  // The count comes from the store, not from m_list, so the cap on the list does not limit it.
  lNoNets.caption = std::to_string(m_ctx.Stores().Networks().RecordCount()) + " Networks on Record";
  StringGrid1.rows.clear();
  if (m_list.empty()) {
    StringGrid1.rows.push_back({"No", "Networks", "Defined"});
    StringGrid1.selectedRow = -1;
    return;
  }
  int selected = std::clamp(keepRow, 1, static_cast<int>(m_list.size()));
  for (size_t i = 0; i < m_list.size(); ++i) {
    const NetworkRec& rec = m_list[i];
    StringGrid1.rows.push_back({std::to_string(rec.netId), rec.name, rec.abbreviation});
    if (keepId > 0 && rec.netId == keepId) selected = static_cast<int>(i) + 1;
  }
  StringGrid1.selectedRow = selected;
}

// Row 1 is m_list[0]. The placeholder row of an empty list yields null, and the pointer is good
// just until m_list next changes.
const NetworkRec* NetworksManagerScreen::Selected() const {
  const int row = StringGrid1.selectedRow;
  if (m_list.empty() || row < 1 || row > static_cast<int>(m_list.size())) return nullptr;
  return &m_list[static_cast<size_t>(row - 1)];
}

int32_t NetworksManagerScreen::Quota() const {
  const SystemProperties& properties = m_ctx.Properties();
  const int64_t quota =
      properties.Exists(kQuotaKey) ? properties.IntegerValue(kQuotaKey) : kTableCapacity;
  return static_cast<int32_t>(std::clamp<int64_t>(quota, 0, kTableCapacity));
}

void NetworksManagerScreen::ShowDetails(const NetworkRec& rec, const std::string& detailsCaption) {
  m_details.Load(rec, detailsCaption);
  m_host.ShowModal(ScreenId::kNetworkDetails);
  // The network just saved becomes the selected row; after Back the selection stays.
  const int32_t savedId = m_details.Buffer().netId;
  Activate();
  if (savedId > 0)
    for (size_t i = 0; i < m_list.size(); ++i)
      if (m_list[i].netId == savedId) StringGrid1.selectedRow = static_cast<int>(i) + 1;
}

void NetworksManagerScreen::Add() {
  m_ctx.Log().Debug("Add");
  const int32_t quota = Quota();
  if (m_ctx.Stores().Networks().SlotsUsed() < quota) {
    ShowDetails(NetworkRec{}, NetworkDetailsScreen::kAddCaption);
    return;
  }
  m_host.ShowQuotaNotice("Maximum (" + std::to_string(quota) +
                         ") number of network records on file.");
  Activate();
}

void NetworksManagerScreen::Edit() {
  m_ctx.Log().Debug("Network Manager");
  const NetworkRec* selected = Selected();
  if (!selected) return;
  ShowDetails(*selected, NetworkDetailsScreen::kEditCaption);
}

// The scan stops at the second user, since the text needs no more than the first station and
// whether there are others. One station on 6.07 with call sign ABC gives "a station (6.07-ABC.)";
// a second one changes that to "a number of stations (6.07-ABC and others.)". A station without a
// call sign appears under its name.
std::string NetworksManagerScreen::InUseMessage(int32_t netId) const {
  auto& stations = m_ctx.Stores().Stations();
  if (stations.RecordCount() <= 0) return {};
  const StationRec* first = nullptr;
  int users = 0;
  for (int32_t n = 1; n <= stations.SlotsUsed() && users < 2; ++n) {
    const StationRec& s = stations.At(n);
    if (s.stationId == 0 || s.netId != netId) continue;
    if (!first) first = &s;
    ++users;
  }
  if (!first) return {};
  const std::string station = FrequencyText(first->frequency) + "-" +
                              (first->callSign.empty() ? first->name : first->callSign);
  const std::string prefix = "Cannot delete this network, as is used by ";
  if (users == 1) return prefix + "a station (" + station + ".)";
  return prefix + "a number of stations (" + station + " and others.)";
}

void NetworksManagerScreen::Delete() {
  m_ctx.Log().Debug("Delete");
  const NetworkRec* selected = Selected();
  if (!selected) return;
  // A copy, so that the id and name used below do not depend on m_list staying as it is while the
  // question is open.
  const NetworkRec network = *selected;
  if (const std::string refusal = InUseMessage(network.netId); !refusal.empty()) {
    m_host.Inform(caption, refusal);
    return;
  }
  if (!m_host.AskYesNo("Delete?", "Are you sure you want to delete " + network.name + "?")) return;
  if (m_ctx.Stores().Delete<NetworkRec>(network.netId) != 0)
    m_host.Inform(caption, m_ctx.Stores().FailureOr("The network " + network.name +
                                                    " could not be deleted; it stays on record."));
  Activate();
}

void NetworksManagerScreen::Default() { m_ctx.Log().Debug("Default"); }

void NetworksManagerScreen::Back() {
  m_ctx.Log().Debug("Back");
  m_list.clear();
  closeRequested = true;
}

}  // namespace dk
