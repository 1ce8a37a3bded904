#pragma once
// The Frequency Band Details window: a view over BandDetailsScreen. Leaving a checked field
// (also before any button acts) runs its exit event; choosing a unit from a list runs the unit
// box's exit at once. Closing the window is Back, which never asks.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "foundation/screen_view.h"
#include "reference/band_details_screen.h"

namespace dk {

class TBDForm : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; the manager loads the band into it before showing.
  explicit TBDForm(BandDetailsScreen& logic, QWidget* parent = nullptr);

  // Fills the window from the logic and puts the cursor in the name.
  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 protected:
  // A checked field losing the focus to another field or button runs its exit event.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Screen = BandDetailsScreen;
  using Action = void (Screen::*)();

  QLineEdit* AddEdit(const char* name, EditState Screen::*state, Action exit);
  QComboBox* AddCombo(const char* name, ComboState Screen::*state, Action exit);
  QPushButton* AddButton(const char* name, const char* text, ButtonState Screen::*state,
                         Action action);
  QLabel* Caption(const char* text, QWidget* buddy);

  // Copies the logic's state into the widgets without moving the cursor.
  void Sync();
  void CopyIn();
  void RunExit(QObject* field);
  // Runs the exit of the field holding the cursor, as leaving it for a button would.
  void LeaveField();
  void Run(Action action);

  BandDetailsScreen& m_logic;
  std::vector<std::pair<QLineEdit*, EditState Screen::*>> m_edits;
  std::vector<std::pair<QComboBox*, ComboState Screen::*>> m_combos;
  std::vector<std::pair<QPushButton*, ButtonState Screen::*>> m_buttons;
  std::map<QObject*, Action> m_exits;
  QLabel* m_title = nullptr;
  QPlainTextEdit* m_mErrors = nullptr;
  // Set while an action or exit runs (a message box moves the focus) and while closing.
  bool m_busy = false;
  bool m_closing = false;
};

}  // namespace dk
