#include "editing/error_list.h"

#include <algorithm>

namespace dk {

void ErrorList::Govern(ButtonState& button) {
  m_buttons.push_back(&button);
  button.enabled = Empty();
}

void ErrorList::ShowIn(EditState& memo) {
  m_memo = &memo;
  memo.text = m_text;
}

bool ErrorList::Post(std::string_view message) {
  if (message.empty() || Holds(message)) return false;
  m_messages.emplace_back(message);
  Refresh();
  return true;
}

bool ErrorList::Withdraw(std::string_view message) {
  const auto found = std::find(m_messages.begin(), m_messages.end(), message);
  if (found == m_messages.end()) return false;
  m_messages.erase(found);
  Refresh();
  return true;
}

void ErrorList::Clear() {
  m_messages.clear();
  Refresh();
}

bool ErrorList::Holds(std::string_view message) const {
  return std::find(m_messages.begin(), m_messages.end(), message) != m_messages.end();
}

void ErrorList::Refresh() {
  m_text.clear();
  for (const std::string& message : m_messages) {
    // A message without a line end (the date and time messages) would otherwise run into the
    // next one on the same line of the memo.
    if (!m_text.empty() && !m_text.ends_with(kMessageLineEnd)) m_text += kMessageLineEnd;
    m_text += message;
  }
  if (m_memo != nullptr) m_memo->text = m_text;
  for (ButtonState* button : m_buttons) button->enabled = Empty();
}

}  // namespace dk
