/*
 * Flattens a window's controls into a list of strings, so that two snapshots compare as plain
 * lists. Both must stream the same fields in the same order, or an untouched window would count as
 * changed.
 */
#include "foundation/shown_fields.h"

namespace dk {

ShownFields::Values& ShownFields::Values::operator<<(const EditState& field) {
  m_values.push_back(field.text);
  return *this;
}

ShownFields::Values& ShownFields::Values::operator<<(const ComboState& box) {
  // An index of -1 or past the end falls back to the text.
  const bool chosen = box.itemIndex >= 0 && box.itemIndex < static_cast<int>(box.items.size());
  m_values.push_back(chosen ? box.items[static_cast<size_t>(box.itemIndex)] : box.text);
  return *this;
}

ShownFields::Values& ShownFields::Values::operator<<(const CheckState& box) {
  m_values.push_back(box.checked ? "1" : "0");
  return *this;
}

ShownFields::Values& ShownFields::Values::operator<<(const std::string& value) {
  m_values.push_back(value);
  return *this;
}

bool ShownFields::MayDrop(Host& host, bool changed, const char* caption, const char* text) {
  return !changed || host.AskYesNo(caption, text);
}

}  // namespace dk
