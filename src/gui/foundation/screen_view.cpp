#include "foundation/screen_view.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace dk {

namespace {

// A control that takes Return for itself: a typed field runs its own check on Return (or starts a
// new line), and a grid or list opens its row or ignores the key. Return there presses nothing.
bool KeepsReturn(const QWidget* focus) {
  for (const QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QAbstractItemView*>(w))
      return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    if (w->isWindow()) break;
  }
  return false;
}

}  // namespace

void ScreenView::SetDefaultButton(QPushButton* button) {
  m_default = button;
  button->setDefault(true);
}

void ScreenView::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QDialog::keyPressEvent(event);  // Escape: reject(), which every screen makes its Back
    return;
  }
  event->accept();
  QWidget* focus = focusWidget();
  if (auto* button = qobject_cast<QPushButton*>(focus)) {
    if (button->isEnabled() && button->isVisible()) button->click();
    return;
  }
  if (KeepsReturn(focus)) return;
  if (m_default && m_default->isVisible() && m_default->isEnabled()) m_default->click();
}

}  // namespace dk
