#include "foundation/view_support.h"

namespace dk {

QString L1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

std::string Latin1(const QString& text) { return text.toLatin1().toStdString(); }

QValidator::State Latin1Validator::validate(QString& input, int&) const {
  for (QChar c : input)
    if (c.unicode() > 0xFF) return Invalid;
  return Acceptable;
}

void SetButton(QPushButton* button, const ButtonState& state) {
  button->setEnabled(state.enabled);
  button->setVisible(state.visible);
}

bool IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock: return true;
    default: return false;
  }
}

}  // namespace dk
