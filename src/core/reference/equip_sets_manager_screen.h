#pragma once
// Logic of the Equipment Sets Manager window (EquipSetsManagerView): the equipment sets in name
// order with New and Edit through the Equipment Set Details screen, Delete (refused while a
// reception report uses the set), Default and Back. Whoever shows the manager calls Activate
// first.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/control_states.h"
#include "foundation/host.h"
#include "reference/equip_set_details_screen.h"
#include "session/context.h"
#include "storage/records.h"

namespace dk {

class EquipSetsManagerScreen {
 public:
  static constexpr const char* kCaption = "Equipment Sets Manager";
  static constexpr int32_t kTableCapacity = 255;
  // The manager's own quota key, and the key the system properties file documents; either one
  // present lowers the quota.
  static constexpr const char* kQuotaKey = "maximumEquipSets";
  static constexpr const char* kPropertiesQuotaKey = "maximumEquipmentSets";
  static constexpr const char* kInUseMessage =
      "Cannot delete this Equipment Set, as is used by Reception Report(s).";

  // ctx, host and details must outlive the screen; details is loaded before it is shown.
  EquipSetsManagerScreen(Context& ctx, Host& host, EquipSetDetailsScreen& details);

  // Rebuilds the list from the set name index and fills the count label and the grid. The
  // selection stays on the set it was on (or on the row it was at, when that one is gone).
  // Without a name index (store not open) the list stays empty with the WARNING
  // "SLES is not initialized".
  void Activate();
  // New: an empty set through the details screen, or the Quota Reached notice at the quota.
  void New();
  // Edit: the selected set through the details screen. Nothing with an empty list.
  void Edit();
  // Delete: refused while a reception report uses the set; otherwise asks and deletes (the
  // store unlinks it from log entries and stations and moves the default). Nothing when empty.
  void Delete();
  // Default: the selected set becomes the operator's default set. Nothing with an empty list.
  void Default();
  // Back: closes the window (as Close).
  void Back();
  // The window closes: releases the list and requests closing.
  void Close();

  // The number of sets the operator may have on file (slots of deleted ones included).
  int32_t Quota() const;
  // The list behind the grid, in name order; each entry carries its slot number as recNo.
  const std::vector<EquipSetRec>& List() const { return m_list; }

  std::string caption = kCaption;
  LabelState lTitle{kCaption};
  LabelState lEqSets;
  // Columns "#", "Name", then the eight slot columns; selectedRow counts data rows from 1.
  GridState StringGrid1;
  // The data row (from 1) of the default set, drawn in bold; -1 when none is listed.
  int boldRow = -1;
  ButtonState Button2;  // "New"
  ButtonState Button3;  // "Edit"
  ButtonState Button4;  // "Delete"
  ButtonState Button5;  // "Default"
  ButtonState Button1;  // "Back"
  bool closeRequested = false;

 private:
  void Rebuild();
  void FillGrid(int32_t keepId, int keepRow);
  const EquipSetRec* Selected() const;
  bool UsedByReports(int32_t equipSetId);
  void ShowDetails(const EquipSetRec& rec, const std::string& detailsCaption);

  Context& m_ctx;
  Host& m_host;
  EquipSetDetailsScreen& m_details;
  std::vector<EquipSetRec> m_list;
};

}  // namespace dk
