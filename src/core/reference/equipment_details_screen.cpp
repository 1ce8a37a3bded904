#include "reference/equipment_details_screen.h"

#include "foundation/text_utils.h"
#include "reference/equipment_types.h"

namespace dk {

namespace {
// Texts are cut to the field's capacity and lose spaces at either end, so that "R75 " and "R75"
// can never be two different items and the stored name is the one that was checked.
std::string Entered(const EditState& field) {
  return Trim(Left(field.text, EquipmentDetailsScreen::kTextLength));
}
}  // namespace

EquipmentDetailsScreen::EquipmentDetailsScreen(Context& ctx, Host& host)
    : m_ctx(ctx), m_host(host) {
  for (EditState* field : {&fName, &fMake, &fModel}) field->maxLength = kTextLength;
  fType.items = EquipTypeListItems();
  m_errors.Govern(Button2);
}

void EquipmentDetailsScreen::Load(const EquipmentRec& rec, const std::string& newCaption) {
  m_buffer = rec;
  caption = newCaption;
  Activate();
}

void EquipmentDetailsScreen::Activate() {
  closeRequested = false;
  m_saved = false;
  fName.text = m_buffer.name;
  fMake.text = m_buffer.make;
  fModel.text = m_buffer.model;
  fType.Select(EquipTypePosition(m_buffer.equipType));
  m_errors.Clear();
  lErrorMsg.caption.clear();
  m_shown.Remember(ShownNow());
}

ShownFields::Values EquipmentDetailsScreen::ShownNow() const {
  ShownFields::Values v;
  v << fName << fMake << fModel << fType;
  return v;
}

void EquipmentDetailsScreen::Post(std::string_view message) {
  m_errors.Post(message);
  lErrorMsg.caption = m_errors.Text();
}

void EquipmentDetailsScreen::Withdraw(std::string_view message) {
  m_errors.Withdraw(message);
  lErrorMsg.caption = m_errors.Text();
}

bool EquipmentDetailsScreen::NameTaken(const std::string& name) const {
  auto& items = m_ctx.Stores().Equipment();
  for (int32_t n = 1; n <= items.SlotsUsed(); ++n) {
    const EquipmentRec& other = items.At(n);
    if (other.equipId <= 0 || other.equipId == m_buffer.equipId) continue;
    if (other.name == name) return true;
  }
  return false;
}

void EquipmentDetailsScreen::CheckName() {
  const std::string name = Entered(fName);
  if (name.empty()) {
    Post(kBlankName);
    Withdraw(kNameExists);
    return;
  }
  Withdraw(kBlankName);
  if (NameTaken(name)) {
    Post(kNameExists);
    return;
  }
  Withdraw(kNameExists);
  // A name put right also lifts the refusal of the last Save, so that "Save" comes back.
  Withdraw(kDuplicateName);
}

void EquipmentDetailsScreen::OnNameExit() { CheckName(); }

void EquipmentDetailsScreen::Save() {
  m_ctx.Log().Enter("Button2Click(save)");
  SaveItem();
  m_ctx.Log().Exit();
}

void EquipmentDetailsScreen::SaveItem() {
  CheckName();
  const std::string name = Entered(fName);
  if (!name.empty() && NameTaken(name)) {
    m_ctx.Log().Warning("Error: Duplicate found");
    Post(kDuplicateName);
  }
  if (!m_errors.Empty()) return;
  EquipmentRec rec = m_buffer;
  rec.name = name;
  rec.make = Entered(fMake);
  rec.model = Entered(fModel);
  rec.equipType = EquipTypeCode(fType.itemIndex);
  rec.oldId = 0;
  if (m_ctx.Stores().Save(Instance::kMain, rec) < 0) {
    // The store has written why; the operator keeps the window and what was typed.
    m_host.Inform(caption,
                  m_ctx.Stores().FailureOr(
                      "The equipment item could not be saved; the stored items are unchanged."));
    return;
  }
  m_buffer = rec;
  m_saved = true;
  closeRequested = true;
}

void EquipmentDetailsScreen::Back() {
  if (!ShownFields::MayDrop(m_host, m_shown.ChangedFrom(ShownNow()))) return;
  closeRequested = true;
}

}  // namespace dk
