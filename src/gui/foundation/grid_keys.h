#pragma once
// The keys of a record grid, alike in every window: Tab and Shift+Tab leave the grid for the next
// control (the arrows move inside it), Return and Enter open the selected row, Delete deletes it
// (after the screen's own question), Insert adds a record, and the menu key or Shift+F10 opens the
// grid's pop-up menu at the selected row. Letters, digits and Space act on nothing.

#include <QAbstractItemView>
#include <QMenu>
#include <QObject>
#include <functional>

namespace dk {

class GridKeys : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void()> open;    // Return, Enter
    std::function<void()> remove;  // Delete
    std::function<void()> add;     // Insert
    QMenu* popup = nullptr;        // the menu key, Shift+F10
  };

  // Gives grid these keys; grid owns the returned object. A key without an action (empty, or no
  // popup) is left to the grid.
  static GridKeys* Attach(QAbstractItemView* grid, Actions actions);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  GridKeys(QAbstractItemView* grid, Actions actions);
  // The pop-up menu below the selected row, or at the grid's top left without one.
  void OpenPopup();

  QAbstractItemView* m_grid;
  Actions m_actions;
};

}  // namespace dk
