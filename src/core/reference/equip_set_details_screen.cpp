/*
 * Holds one equipment set in three forms: the fields and m_links as the operator sees them,
 * m_buffer as the working record, and m_snapshot as the state that changes are measured against.
 * Load fills buffer and snapshot, and Activate copies the buffer into the controls. Before an item
 * is edited or deleted the controls go back into the buffer, and afterwards buffer and snapshot
 * are matched to the item store and shown again. Save builds a record from the controls and makes
 * it buffer and snapshot only once the store has accepted it.
 */
#include "reference/equip_set_details_screen.h"

#include <algorithm>

#include "foundation/text_utils.h"

namespace dk {

namespace {
using SlotEditMember = EditState EquipSetDetailsScreen::*;
using SlotClearMember = ButtonState EquipSetDetailsScreen::*;

// The slot controls in EquipSlots order.
constexpr std::array<SlotEditMember, kEquipSlotCount> kSlotEdits = {
    &EquipSetDetailsScreen::fReceiver,   &EquipSetDetailsScreen::fAntenna,
    &EquipSetDetailsScreen::fPreamp,     &EquipSetDetailsScreen::fRecorder,
    &EquipSetDetailsScreen::fHeadphones, &EquipSetDetailsScreen::fRfAmp,
    &EquipSetDetailsScreen::fFilter,     &EquipSetDetailsScreen::fOther};
// Both tables must stay parallel to EquipSlots(): the same index picks the edit, the button, the
// record fields and the entry in m_links. Swapping two entries in one table would show one slot's
// item under another's label.
constexpr std::array<SlotClearMember, kEquipSlotCount> kSlotClears = {
    &EquipSetDetailsScreen::btnRecClr, &EquipSetDetailsScreen::btnAntClr,
    &EquipSetDetailsScreen::btnPreClr, &EquipSetDetailsScreen::btnRdrClr,
    &EquipSetDetailsScreen::btnHPClr,  &EquipSetDetailsScreen::btnRFAClr,
    &EquipSetDetailsScreen::btnAFClr,  &EquipSetDetailsScreen::btnOthClr};

// The name is cut to its capacity and loses spaces at either end, so that "Main " and "Main"
// can never be two different sets and the stored name is the one that was checked.
std::string EnteredName(const EditState& field) {
  // Cutting comes before trimming because the cut itself can expose a space: 39 letters, a space
  // and another word are cut to 40 characters ending in that space, and Trim leaves the 39
  // letters.
  return Trim(Left(field.text, EquipSetDetailsScreen::kTextLength));
}
}  // namespace

EquipSetDetailsScreen::EquipSetDetailsScreen(Context& ctx, Host& host, EquipmentDetailsScreen& item)
    : m_ctx(ctx), m_host(host), m_item(item) {
  fName.maxLength = kTextLength;
  for (int slot = 0; slot < kEquipSlotCount; ++slot) SlotEdit(slot).maxLength = kTextLength;
  StringGrid1.headers = {"#", "Equipment Name", "Make", "Model", "Type"};
  m_errors.Govern(Button2);
  m_errors.ShowIn(mErrors);
}

EditState& EquipSetDetailsScreen::SlotEdit(int slot) {
  // An index out of range lands on the nearest slot instead of reading past the table: -1 gives
  // slot 0, and 8 gives slot 7.
  return this->*kSlotEdits[static_cast<size_t>(std::clamp(slot, 0, kEquipSlotCount - 1))];
}

const EditState& EquipSetDetailsScreen::SlotEdit(int slot) const {
  return this->*kSlotEdits[static_cast<size_t>(std::clamp(slot, 0, kEquipSlotCount - 1))];
}

ButtonState& EquipSetDetailsScreen::SlotClear(int slot) {
  return this->*kSlotClears[static_cast<size_t>(std::clamp(slot, 0, kEquipSlotCount - 1))];
}

void EquipSetDetailsScreen::Load(const EquipSetRec& rec, const std::string& newCaption) {
  m_buffer = rec;
  m_snapshot = rec;
  m_changed = false;
  caption = newCaption;
  // With no remembered item the grid starts on its first row; Close has emptied m_items, so a set
  // opened after it does not inherit the previous selection.
  StringGrid1.selectedRow = 1;
  Activate();
}

// Overwrites the controls from m_buffer, so a caller that wants typed text to survive must run
// KeepFields first.
void EquipSetDetailsScreen::Activate() {
  const EquipmentRec* was = SelectedItem();
  // Only the identifier is carried on: the pointer leads into m_items, which RebuildItems
  // replaces.
  const int32_t keepId = was ? was->equipId : 0;
  closeRequested = false;
  m_errors.Clear();
  lErrorMsg.caption.clear();
  fName.text = m_buffer.name;
  const auto& slots = EquipSlots();
  for (int i = 0; i < kEquipSlotCount; ++i) {
    SlotEdit(i).text = m_buffer.*slots[static_cast<size_t>(i)].text;
    m_links[static_cast<size_t>(i)] = m_buffer.*slots[static_cast<size_t>(i)].link;
  }
  RebuildItems();
  FillItemsGrid(keepId, StringGrid1.selectedRow);
}

void EquipSetDetailsScreen::RebuildItems() {
  auto items = EquipmentByName(m_ctx);
  m_items = items ? std::move(*items) : std::vector<EquipmentRec>{};
}

// The row of keepId wins; keepRow is the fallback when that item is gone. With keepRow 5 and three
// items left, the clamp selects row 3.
void EquipSetDetailsScreen::FillItemsGrid(int32_t keepId, int keepRow) {
  lNoEqt.caption =
      std::to_string(m_ctx.Stores().Equipment().RecordCount()) + " Equipment Items on Record";
  StringGrid1.rows.clear();
  // This return must come before the clamp below, whose upper bound would be 0 and so lie under
  // its lower bound of 1. The placeholder row is no item, hence selectedRow -1.
  if (m_items.empty()) {
    StringGrid1.rows.push_back({"No", "Equipment", "Items", "Defined"});
    StringGrid1.selectedRow = -1;
    return;
  }
  int selected = std::clamp(keepRow, 1, static_cast<int>(m_items.size()));
  for (size_t i = 0; i < m_items.size(); ++i) {
    const EquipmentRec& rec = m_items[i];
    StringGrid1.rows.push_back(
        {std::to_string(rec.equipId), rec.name, rec.make, rec.model, EquipTypeText(rec.equipType)});
    if (keepId > 0 && rec.equipId == keepId) selected = static_cast<int>(i) + 1;
  }
  StringGrid1.selectedRow = selected;
}

// The pointer is good only until m_items is next rebuilt or cleared.
const EquipmentRec* EquipSetDetailsScreen::SelectedItem() const {
  const int row = StringGrid1.selectedRow;
  if (m_items.empty() || row < 1 || row > static_cast<int>(m_items.size())) return nullptr;
  return &m_items[static_cast<size_t>(row - 1)];
}

bool EquipSetDetailsScreen::NameTaken(const std::string& name) const {
  auto& sets = m_ctx.Stores().EquipSets();
  for (int32_t n = 1; n <= sets.SlotsUsed(); ++n) {
    const EquipSetRec& other = sets.At(n);
    if (other.equipSetId <= 0) continue;  // a deleted slot
    // A stored set may keep its own name. A new set still has identifier 0, so it is compared with
    // every set on record.
    if (m_buffer.equipSetId > 0 && other.equipSetId == m_buffer.equipSetId) continue;
    if (other.name == name) return true;
  }
  return false;
}

// Leaves at most one of kBlankName and kNameExists standing. A kDuplicateName from an earlier Save
// goes only when a name that is neither blank nor taken is found.
void EquipSetDetailsScreen::CheckName() {
  const std::string name = EnteredName(fName);
  if (name.empty()) {
    m_errors.Post(kBlankName);
    m_errors.Withdraw(kNameExists);
    return;
  }
  m_errors.Withdraw(kBlankName);
  if (NameTaken(name)) {
    m_errors.Post(kNameExists);
    return;
  }
  m_errors.Withdraw(kNameExists);
  // A name put right also lifts the refusal of the last Save, so that "Save/Back" comes back.
  m_errors.Withdraw(kDuplicateName);
}

void EquipSetDetailsScreen::OnNameExit() {
  CheckName();
  if (fName.text != m_snapshot.name) m_changed = true;
}

void EquipSetDetailsScreen::Select() {
  m_ctx.Log().Debug("Select");
  const EquipmentRec* item = SelectedItem();
  if (!item) return;
  const int32_t keepId = item->equipId;
  // A negative slot means the type has no place in a set; then only the grid is filled again.
  const int slot = EquipSlotOfType(item->equipType);
  if (slot >= 0) {
    SlotEdit(slot).text = Left(item->name, kTextLength);
    m_links[static_cast<size_t>(slot)] = item->equipId;
    // Filling a slot is a change too: Back must not drop it without asking.
    if (item->equipId != m_snapshot.*EquipSlots()[static_cast<size_t>(slot)].link) m_changed = true;
  }
  FillItemsGrid(keepId, StringGrid1.selectedRow);
}

void EquipSetDetailsScreen::ClearSlot(int slot) {
  // Tested here because SlotEdit clamps: without this, a call with slot 8 would empty the text of
  // slot 7.
  if (slot < 0 || slot >= kEquipSlotCount) return;
  const EquipSlot& s = EquipSlots()[static_cast<size_t>(slot)];
  SlotEdit(slot).text.clear();
  m_buffer.*s.text = std::string();
  // The buffer's own link is left as it was; Save and KeepFields both take links from m_links, so
  // the 0 reaches the record there.
  m_links[static_cast<size_t>(slot)] = 0;
  if (!(m_snapshot.*s.text).empty()) m_changed = true;
}

// Compares the controls themselves with the snapshot, links included, so exchanging one item for
// another of the same name still counts as a difference.
bool EquipSetDetailsScreen::Differs() const {
  if (fName.text != m_snapshot.name) return true;
  const auto& slots = EquipSlots();
  for (int i = 0; i < kEquipSlotCount; ++i) {
    const EquipSlot& s = slots[static_cast<size_t>(i)];
    if (SlotEdit(i).text != m_snapshot.*s.text) return true;
    if (m_links[static_cast<size_t>(i)] != m_snapshot.*s.link) return true;
  }
  return false;
}

void EquipSetDetailsScreen::Save() {
  // Checked again because the name field may never have been left, and because Activate clears the
  // error list after each item action.
  CheckName();
  const std::string name = EnteredName(fName);
  if (!name.empty() && NameTaken(name)) {
    m_ctx.Log().Warning("Error: Duplicate found");
    m_errors.Post(kDuplicateName);
  }
  if (!m_errors.Empty()) return;
  // Works on a copy, so a refusal by the store leaves m_buffer and m_snapshot as they were.
  EquipSetRec rec = m_buffer;
  rec.name = name;
  const auto& slots = EquipSlots();
  for (int i = 0; i < kEquipSlotCount; ++i) {
    rec.*slots[static_cast<size_t>(i)].text = Left(SlotEdit(i).text, kTextLength);
    rec.*slots[static_cast<size_t>(i)].link = m_links[static_cast<size_t>(i)];
  }
  rec.oldId = 0;
  if (m_ctx.Stores().Save(Instance::kMain, rec) < 0) {
    // The store has written why; the operator keeps the window and what was typed.
    m_host.Inform(caption,
                  m_ctx.Stores().FailureOr(
                      "The equipment set could not be saved; the stored sets are unchanged."));
    return;
  }
  // The buffer must hold the saved record before closing: the sets manager reads its identifier to
  // select the row.
  m_buffer = rec;
  m_snapshot = rec;
  Close();
}

void EquipSetDetailsScreen::Back() {
  // A name typed into the field and never left counts as a change too.
  if ((m_changed || Differs()) &&
      !m_host.AskYesNo("Abandon Changes?", "Do you wish to abandon your changes?"))
    return;
  Close();
}

void EquipSetDetailsScreen::Close() {
  m_changed = false;
  m_items.clear();
  closeRequested = true;
}

int32_t EquipSetDetailsScreen::ItemQuota() const {
  const SystemProperties& properties = m_ctx.Properties();
  const int64_t quota = properties.Exists(kItemQuotaKey) ? properties.IntegerValue(kItemQuotaKey)
                                                         : kItemTableCapacity;
  // Clamped while still 64 bits wide, so a huge property value cannot wrap in the cast: 300 gives
  // 255, -5 gives 0, and a missing key gives 255.
  return static_cast<int32_t>(std::clamp<int64_t>(quota, 0, kItemTableCapacity));
}

void EquipSetDetailsScreen::KeepFields() {
  // Cut but not trimmed, so the operator finds the name as typed after the item screen; trimming
  // waits for Save.
  m_buffer.name = Left(fName.text, kTextLength);
  const auto& slots = EquipSlots();
  for (int i = 0; i < kEquipSlotCount; ++i) {
    m_buffer.*slots[static_cast<size_t>(i)].text = SlotEdit(i).text;
    m_buffer.*slots[static_cast<size_t>(i)].link = m_links[static_cast<size_t>(i)];
  }
}

// The item screens may rename or delete an item this set links. The stored sets follow through
// the store; the set on this screen is a copy and must follow too, or Save would write back an
// old name or a link to an item that is gone.
void EquipSetDetailsScreen::FollowItems(EquipSetRec& set) const {
  auto& items = m_ctx.Stores().Equipment();
  for (const EquipSlot& s : EquipSlots()) {
    // A slot without a link keeps its text, since there is no item to follow.
    if (set.*s.link <= 0) continue;
    const int rn = items.Find(set.*s.link);
    if (rn > 0) {
      set.*s.text = Left(items.At(rn).name, kTextLength);
    } else {
      set.*s.text = std::string();
      set.*s.link = 0;
    }
  }
}

// Expects KeepFields to have run. The records are corrected first because Activate fills the
// fields and m_links from m_buffer.
void EquipSetDetailsScreen::ReshowAfterItem(int32_t selectId) {
  FollowItems(m_buffer);
  // The snapshot follows as well; otherwise an item renamed elsewhere would make Differs report a
  // change the operator never made to this set.
  FollowItems(m_snapshot);
  Activate();
  if (selectId <= 0) return;
  // Needed for a new item, which was not in the old list, so Activate could not have kept the
  // selection on it.
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].equipId == selectId) StringGrid1.selectedRow = static_cast<int>(i) + 1;
}

void EquipSetDetailsScreen::ShowItem(const EquipmentRec& rec, const std::string& itemCaption) {
  // Must precede ShowModal, since ReshowAfterItem refills every field from the buffer. In EditItem
  // rec refers into m_items, so it must not be used once the list is rebuilt.
  KeepFields();
  m_item.Load(rec, itemCaption);
  m_host.ShowModal(ScreenId::kEquipmentDetails);
  // The item just saved becomes the selected row, ready for Select.
  ReshowAfterItem(m_item.Saved() ? m_item.Buffer().equipId : 0);
}

void EquipSetDetailsScreen::NewItem() {
  m_ctx.Log().Debug("New");
  const int32_t quota = ItemQuota();
  if (m_ctx.Stores().Equipment().SlotsUsed() < quota) {
    ShowItem(EquipmentRec{}, EquipmentDetailsScreen::kAddCaption);
    return;
  }
  m_host.ShowQuotaNotice("Equipment Items has reached maximum (" + std::to_string(quota) + ").");
  const EquipmentRec* was = SelectedItem();
  const int32_t keepId = was ? was->equipId : 0;
  RebuildItems();
  FillItemsGrid(keepId, StringGrid1.selectedRow);
}

void EquipSetDetailsScreen::EditItem() {
  m_ctx.Log().Debug("Edit");
  const EquipmentRec* selected = SelectedItem();
  if (!selected) return;
  ShowItem(*selected, EquipmentDetailsScreen::kEditCaption);
}

// Looks at stored sets only. A link chosen on this screen but not yet saved does not block
// deletion, and FollowItems then empties that slot; a link cleared here but not yet saved still
// blocks it.
bool EquipSetDetailsScreen::ItemLinked(int32_t equipId) const {
  auto& sets = m_ctx.Stores().EquipSets();
  if (sets.RecordCount() <= 0) return false;
  for (int32_t n = 1; n <= sets.SlotsUsed(); ++n) {
    const EquipSetRec& set = sets.At(n);
    if (set.equipSetId == 0) continue;
    // Any slot counts, not only the one of the item's present type: an item whose type was
    // changed after it was placed is still part of that set.
    for (const EquipSlot& s : EquipSlots())
      if (set.*s.link == equipId) return true;
  }
  return false;
}

void EquipSetDetailsScreen::DeleteItem() {
  m_ctx.Log().Debug("Delete");
  const EquipmentRec* selected = SelectedItem();
  if (!selected) return;
  const EquipmentRec item = *selected;
  if (ItemLinked(item.equipId)) {
    m_host.Inform(caption, kItemInUse);
    return;
  }
  if (!m_host.AskYesNo("Delete?", "Are you sure you want to delete " + item.name + "?")) return;
  KeepFields();
  if (m_ctx.Stores().Delete<EquipmentRec>(item.equipId) != 0)
    m_host.Inform(caption, m_ctx.Stores().FailureOr("The equipment item " + item.name +
                                                    " could not be deleted; it stays on record."));
  // Runs after a failed deletion too; the item is then still found and its links stay. After a
  // successful one the selection keeps its row number, so deleting row 3 of 5 selects the former
  // row 4.
  ReshowAfterItem(0);
}

}  // namespace dk
