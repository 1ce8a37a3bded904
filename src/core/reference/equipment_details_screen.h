#pragma once
// Logic of the Equipment Details window (EquipmentDetailsView): name, make, model and type of
// one equipment item, the name check with its messages in lErrorMsg governing "Save", and saving
// through the equipment store (which carries a changed name into the set slots linking the item).
// The Equipment Set Details screen loads it before showing it.

#include <string>
#include <string_view>

#include "editing/error_list.h"
#include "foundation/control_states.h"
#include "foundation/host.h"
#include "foundation/shown_fields.h"
#include "session/context.h"
#include "storage/records.h"

namespace dk {

class EquipmentDetailsScreen {
 public:
  static constexpr int kTextLength = 40;  // name, make and model

  static constexpr const char* kTitle = "Equipment Details";
  static constexpr const char* kAddCaption = "Add Equipment";
  static constexpr const char* kEditCaption = "Edit Equipment";
  static constexpr std::string_view kBlankName = "Equipment Name cannot be left blank";
  static constexpr std::string_view kNameExists = "Name already exists";
  static constexpr std::string_view kDuplicateName = "Error: Duplicate Equipment Name found.";

  // ctx and host must outlive the screen.
  EquipmentDetailsScreen(Context& ctx, Host& host);

  // What the set details screen does before showing this one: rec becomes the item buffer and
  // caption the window caption; the fields are filled at once (Activate).
  void Load(const EquipmentRec& rec, const std::string& caption);
  // Showing the screen: fields and type position from the buffer, messages emptied, "Save" on.
  void Activate();

  // Leaving or finishing the name: blank and duplicate checks, each posted or withdrawn.
  void OnNameExit();
  // "Save": checks the name; with no message standing writes the item and requests closing.
  void Save();
  // "Back": closes without storing; asks first when a field was changed since the screen was
  // shown.
  void Back();

  // The item buffer: after a successful Save it holds the stored item with its identifier.
  const EquipmentRec& Buffer() const { return m_buffer; }
  // True when the last showing ended with a stored item.
  bool Saved() const { return m_saved; }
  int ErrorCount() const { return m_errors.Count(); }

  std::string caption = kAddCaption;
  LabelState lTitle{kTitle};
  EditState fName;
  EditState fMake;
  EditState fModel;
  // The type list; itemIndex -1 (nothing chosen) saves as code 0.
  ComboState fType;
  ButtonState Button1;  // "Back"
  ButtonState Button2;  // "Save", disabled while a message stands
  // The messages, one a line (separated by "\r").
  LabelState lErrorMsg;
  bool closeRequested = false;

 private:
  void CheckName();
  bool NameTaken(const std::string& name) const;
  void Post(std::string_view message);
  void Withdraw(std::string_view message);
  void SaveItem();
  ShownFields::Values ShownNow() const;

  Context& m_ctx;
  Host& m_host;
  EquipmentRec m_buffer;
  bool m_saved = false;
  ErrorList m_errors;   // shown in lErrorMsg, governs Button2
  ShownFields m_shown;  // the fields as shown: Back asks only when they changed since
};

}  // namespace dk
