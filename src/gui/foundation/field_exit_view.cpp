#include "foundation/field_exit_view.h"

#include <QFocusEvent>
#include <QWidget>
#include <utility>

#include "foundation/view_support.h"

namespace dk {

void FieldExitView::reject() {
  if (m_closing) return;
  Run([this] { Back(); }, BackLeavesField());
}

void FieldExitView::AddExit(QObject* field, Action exit) {
  m_exits[field] = std::move(exit);
  field->installEventFilter(this);
  auto* edit = qobject_cast<QLineEdit*>(field);
  if (auto* combo = qobject_cast<QComboBox*>(field)) edit = combo->lineEdit();
  if (edit != nullptr)
    connect(edit, &QLineEdit::textEdited, this, [this, field] { Unsettle(field); });
}

void FieldExitView::AddReturnExit(QLineEdit* edit, Action exit) {
  if (!exit) return;
  AddExit(edit, std::move(exit));
  // Leaving the field is the event filter's: editingFinished would run the exit a second time
  // on every Tab.
  connect(edit, &QLineEdit::returnPressed, this, [this, edit] { RunExit(edit); });
}

void FieldExitView::AddFinishedExit(QLineEdit* edit, Action exit) {
  AddReturnExit(edit, std::move(exit));
}

void FieldExitView::AddChoiceExit(QComboBox* combo, Action exit) {
  AddExit(combo, std::move(exit));
  connect(combo, &QComboBox::activated, this, [this, combo] { RunExit(combo); });
}

QPushButton* FieldExitView::AddRunButton(const char* name, const QString& text, Action action,
                                         bool leaveField) {
  QPushButton* button = MakeButton(this, name, text);
  if (action)
    connect(button, &QPushButton::clicked, this,
            [this, action = std::move(action), leaveField] { Run(action, leaveField); });
  return button;
}

void FieldExitView::RunExit(QObject* field) {
  const auto it = m_exits.find(field);
  if (it == m_exits.end() || !it->second || !isVisible()) return;
  if (m_busy || m_closing) return;
  RunEvent(it->second);
  m_settled = field;
}

void FieldExitView::ExitOnLeaving(QObject* field) {
  if (field != m_settled) RunExit(field);
}

void FieldExitView::Unsettle(QObject* field) {
  if (m_settled == field) m_settled = nullptr;
}

void FieldExitView::LeaveField() {
  QWidget* focused = focusWidget();
  // The line edit inside an editable box stands for the box.
  if (focused != nullptr && !m_exits.count(focused)) focused = focused->parentWidget();
  if (focused != nullptr) ExitOnLeaving(focused);
}

void FieldExitView::Run(const Action& action, bool leaveField) {
  if (m_busy || m_closing) return;
  if (leaveField) LeaveField();
  m_busy = true;
  CopyIn();
  action();
  m_busy = false;
  if (CloseRequested()) {
    m_closing = true;
    QDialog::accept();
    return;
  }
  Sync();
}

void FieldExitView::RunEvent(const Action& event) {
  if (m_busy || m_closing) return;
  m_busy = true;
  CopyIn();
  event();
  Sync();
  m_busy = false;
}

void FieldExitView::WithoutExits(const Action& step) {
  const bool busy = m_busy;
  m_busy = true;
  step();
  m_busy = busy;
}

void FieldExitView::Reopen() {
  m_closing = false;
  m_settled = nullptr;
}

void FieldExitView::ForgetBusy() {
  m_busy = false;
  m_settled = nullptr;
}

FieldExitView::~FieldExitView() { DetachExits(); }

void FieldExitView::DetachExits() {
  m_closing = true;
  for (auto& [field, exit] : m_exits) {
    field->removeEventFilter(this);
    disconnect(field, nullptr, this, nullptr);
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
      disconnect(combo->lineEdit(), nullptr, this, nullptr);
  }
}

bool FieldExitView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::FocusOut || type == QEvent::FocusIn) {
    // Another window or a popup taking the focus and giving it back is no leaving or entering.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool ownWindow = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    if (ownWindow && type == QEvent::FocusOut) ExitOnLeaving(watched);
    if (ownWindow && type == QEvent::FocusIn) Unsettle(watched);
  }
  return ScreenView::eventFilter(watched, event);
}

}  // namespace dk
