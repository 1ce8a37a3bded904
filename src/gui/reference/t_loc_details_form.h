#pragma once
// The Location Details window: a view over LocationDetailsScreen. Leaving a field (or pressing
// Return in it) runs its check, choosing a hemisphere refreshes the decimal display, the buttons
// run Save, Back and "R"; closing the window is Back, with its question.

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "foundation/screen_view.h"
#include "reference/location_details_screen.h"

namespace dk {

class TLocDetailsForm : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; the manager loads it before the window is shown.
  explicit TLocDetailsForm(LocationDetailsScreen& logic, QWidget* parent = nullptr);

  // Fills the window from the logic and puts the cursor in the name.
  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 protected:
  // Leaving a field runs its exit check.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Screen = LocationDetailsScreen;
  using Action = std::function<void()>;

  QLineEdit* AddEdit(const char* name, EditState Screen::*state, Action exit);
  QListWidget* AddHemisphereList(const char* name, ComboState Screen::*state, Axis axis);
  QPushButton* AddButton(const char* name, const char* text, ButtonState Screen::*state,
                         void (Screen::*action)());
  QLayout* BuildTexts();
  QLayout* BuildCoordinates();
  void AddCoordinateRow(QGridLayout* grid, int row, Axis axis);
  // Copies the logic's state into the widgets without moving the cursor.
  void Sync();
  void CopyIn();
  void RunExit(QObject* field);
  void LeaveField();
  void Run(const Action& action);

  LocationDetailsScreen& m_logic;
  QLabel* m_title = nullptr;
  QPlainTextEdit* m_mErrors = nullptr;
  std::vector<std::pair<QLineEdit*, EditState Screen::*>> m_edits;
  std::vector<std::pair<QListWidget*, ComboState Screen::*>> m_lists;
  std::vector<std::pair<QPushButton*, ButtonState Screen::*>> m_buttons;
  std::map<QObject*, Action> m_exits;
  // Set while an action runs, so that focus moving to a message box runs no second check.
  bool m_busy = false;
  // Set while the window closes, so that the fields losing focus run no checks.
  bool m_closing = false;
};

}  // namespace dk
