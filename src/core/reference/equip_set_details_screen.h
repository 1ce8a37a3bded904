#pragma once
// Logic of the Equipment Set Details window (EquipSetDetailsView): the name and eight slots of
// one equipment set, with Select and "Clr" filling and emptying slots, the name checks with the
// error list governing "Save/Back", and the list of all equipment items with New, Edit and Delete
// through the Equipment Details screen. The set being edited survives the item screens.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editing/error_list.h"
#include "foundation/control_states.h"
#include "foundation/host.h"
#include "reference/equipment_details_screen.h"
#include "reference/equipment_types.h"
#include "session/context.h"
#include "storage/records.h"

namespace dk {

class EquipSetDetailsScreen {
 public:
  static constexpr int kTextLength = 40;  // the name and each slot text
  static constexpr int32_t kItemTableCapacity = 255;
  static constexpr const char* kItemQuotaKey = "maximumPiecesEquipment";

  static constexpr const char* kTitle = "Equipment Set Details";
  static constexpr const char* kAddCaption = "Add EquipSet";
  static constexpr const char* kEditCaption = "Edit EquipSet";
  static constexpr std::string_view kBlankName = "Equipment Set Name cannot be left blank";
  static constexpr std::string_view kNameExists = "That name already exists";
  static constexpr std::string_view kDuplicateName = "Error: Duplicate EquipSet Name found.";
  static constexpr const char* kItemInUse =
      "Cannot delete this Equipment Item, as is used by Equipment Set(s),";

  // Everything referenced must outlive the screen.
  EquipSetDetailsScreen(Context& ctx, Host& host, EquipmentDetailsScreen& item);

  // What the manager does before showing the screen: rec becomes the set buffer and caption the
  // window caption; the snapshot is taken, the changed flag cleared and the screen shown
  // (Activate).
  void Load(const EquipSetRec& rec, const std::string& caption);
  // Showing the screen from the set buffer: name, slot edits and working links filled, error
  // list emptied, items list and grid rebuilt. The snapshot and changed flag of Load stay, so a
  // change made before an item action still counts when the operator leaves with Back.
  void Activate();

  // Leaving or finishing the name: blank and duplicate checks; a name unlike the snapshot's
  // sets the changed flag.
  void OnNameExit();
  // Select: the selected item into the slot its type goes to; other types change nothing.
  void Select();
  // "Clr" of slot 0-7 (EquipSlots order): empties the slot's text and link.
  void ClearSlot(int slot);
  // "Save/Back": with no message standing writes the set (a new one gets its identifier, and the
  // first set becomes the default) and requests closing. A store refusal keeps the window open.
  void Save();
  // "Back": asks before dropping changes; requests closing unless the operator says no.
  void Back();

  // Item actions; each keeps what was typed on the set screen in the set buffer.
  void NewItem();     // the Quota Reached notice at the item quota
  void EditItem();    // the selected item; nothing with an empty list
  void DeleteItem();  // refused while a set links the item; otherwise asks

  // The number of equipment items the operator may have on file (deleted slots included).
  int32_t ItemQuota() const;

  const EquipSetRec& Buffer() const { return m_buffer; }
  const EquipSetRec& Snapshot() const { return m_snapshot; }
  // The working slot links, in EquipSlots order.
  const std::array<int32_t, kEquipSlotCount>& Links() const { return m_links; }
  bool Changed() const { return m_changed; }
  int ErrorCount() const { return m_errors.Count(); }
  // The items behind the grid in name order; each carries its slot number as recNo.
  const std::vector<EquipmentRec>& Items() const { return m_items; }
  // The edit and the "Clr" button of slot 0-7.
  EditState& SlotEdit(int slot);
  const EditState& SlotEdit(int slot) const;
  ButtonState& SlotClear(int slot);

  std::string caption = kAddCaption;
  LabelState lTitle{kTitle};
  EditState fName;
  // The slot edits; read-only for the operator.
  EditState fReceiver, fAntenna, fPreamp, fRecorder, fHeadphones, fRfAmp, fFilter, fOther;
  ButtonState btnRecClr, btnAntClr, btnPreClr, btnRdrClr, btnHPClr, btnRFAClr, btnAFClr, btnOthClr;
  ButtonState Button1;  // "Back"
  ButtonState Button2;  // "Save/Back", disabled while the error list is not empty
  EditState mErrors;    // the read-only memo of the error list
  LabelState lErrorMsg;
  LabelState lNoEqt;
  // Columns "#", "Equipment Name", "Make", "Model", "Type"; selectedRow counts from 1.
  GridState StringGrid1;
  ButtonState Button3;  // "New"
  ButtonState Button4;  // "Edit"
  ButtonState Button5;  // "Delete"
  ButtonState Button6;  // "Select"
  bool closeRequested = false;

 private:
  void CheckName();
  bool NameTaken(const std::string& name) const;
  bool Differs() const;
  void KeepFields();
  void FollowItems(EquipSetRec& set) const;
  void ReshowAfterItem(int32_t selectId);
  void ShowItem(const EquipmentRec& rec, const std::string& itemCaption);
  void RebuildItems();
  void FillItemsGrid(int32_t keepId, int keepRow);
  const EquipmentRec* SelectedItem() const;
  bool ItemLinked(int32_t equipId) const;
  void Close();

  Context& m_ctx;
  Host& m_host;
  EquipmentDetailsScreen& m_item;
  EquipSetRec m_buffer;
  EquipSetRec m_snapshot;
  std::array<int32_t, kEquipSlotCount> m_links{};
  bool m_changed = false;
  std::vector<EquipmentRec> m_items;
  ErrorList m_errors;  // shown in mErrors, governs Button2
};

}  // namespace dk
