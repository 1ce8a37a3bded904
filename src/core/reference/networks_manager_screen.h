#pragma once
// Logic of the Networks Manager window (NetworksManagerView): the networks in name order with
// Add and Edit through the Network Details screen, Delete (refused while a station uses the
// network) and Back. Whoever shows the manager calls Activate first.

#include <string>
#include <vector>

#include "foundation/control_states.h"
#include "foundation/host.h"
#include "reference/network_details_screen.h"
#include "session/context.h"
#include "storage/records.h"

namespace dk {

class NetworksManagerScreen {
 public:
  static constexpr const char* kCaption = "Networks Manager";
  static constexpr int32_t kTableCapacity = 1000;
  static constexpr const char* kQuotaKey = "maximumNetworkRecords";

  // ctx, host and details must outlive the screen; details is loaded before it is shown.
  NetworksManagerScreen(Context& ctx, Host& host, NetworkDetailsScreen& details);

  // Rebuilds the list from the network name index and fills the count label and the grid. The
  // selection stays on the network it was on (or on the row it was at, when that one is gone).
  void Activate();
  // Add: a new network through the details screen, or the Quota Reached notice at the quota.
  void Add();
  // Edit: the selected network through the details screen. Nothing with an empty list.
  void Edit();
  // Delete: refused with a message naming the first station that uses the network; otherwise
  // asks and deletes. Nothing with an empty list.
  void Delete();
  // The popup menu's "Default": only noted in the activity log.
  void Default();
  // Back: releases the list and requests closing.
  void Back();

  // The number of networks the operator may have on file (slots of deleted ones included).
  int32_t Quota() const;
  // The list behind the grid, in name order; each entry carries its slot number as recNo.
  const std::vector<NetworkRec>& List() const { return m_list; }

  std::string caption = kCaption;
  LabelState lTitle{kCaption};
  LabelState lNoNets;
  // Columns "#", "Network Name", "Abbreviation"; selectedRow counts data rows from 1.
  GridState StringGrid1;
  ButtonState Button5;  // "Add"
  ButtonState Button4;  // "Edit"
  ButtonState Button3;  // "Delete"
  ButtonState Button1;  // "Back"
  bool closeRequested = false;

 private:
  void Rebuild();
  void FillGrid(int32_t keepId, int keepRow);
  const NetworkRec* Selected() const;
  // The refusal text when stations use the network; empty when none does.
  std::string InUseMessage(int32_t netId) const;
  void ShowDetails(const NetworkRec& rec, const std::string& detailsCaption);

  Context& m_ctx;
  Host& m_host;
  NetworkDetailsScreen& m_details;
  std::vector<NetworkRec> m_list;
};

}  // namespace dk
