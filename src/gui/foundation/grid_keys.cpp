#include "foundation/grid_keys.h"

#include <QKeyEvent>

namespace dk {

GridKeys::GridKeys(QAbstractItemView* grid, Actions actions)
    : QObject(grid), m_grid(grid), m_actions(std::move(actions)) {}

GridKeys* GridKeys::Attach(QAbstractItemView* grid, Actions actions) {
  // Tab belongs to the window's tab order: a grid of thousands of cells is no trap to walk.
  grid->setTabKeyNavigation(false);
  auto* keys = new GridKeys(grid, std::move(actions));
  grid->installEventFilter(keys);
  return keys;
}

bool GridKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_grid || event->type() != QEvent::KeyPress)
    return QObject::eventFilter(watched, event);
  const auto* key = static_cast<const QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  const std::function<void()>* action = nullptr;
  if (modifiers == Qt::NoModifier) {
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: action = &m_actions.open; break;
      case Qt::Key_Delete: action = &m_actions.remove; break;
      case Qt::Key_Insert: action = &m_actions.add; break;
      default: break;
    }
  }
  const bool menuKey = (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                       (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
  if (menuKey && m_actions.popup != nullptr) {
    OpenPopup();
    return true;
  }
  if (action == nullptr || !*action) return QObject::eventFilter(watched, event);
  (*action)();
  return true;
}

void GridKeys::OpenPopup() {
  const QModelIndex current = m_grid->currentIndex();
  const QRect row = current.isValid() ? m_grid->visualRect(current) : QRect();
  const QPoint at = row.isValid() ? row.bottomLeft() : QPoint(0, 0);
  m_actions.popup->popup(m_grid->viewport()->mapToGlobal(at));
}

}  // namespace dk
