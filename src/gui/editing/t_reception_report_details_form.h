#pragma once
// The Reception Report Details window: a view over ReceptionReportScreen. Leaving a checked field
// (also unchanged, and before any button acts) runs its exit event; choosing a location from the
// list shows its distance at once. Closing the window is Back. A one-second clock shows today's
// date and time.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "editing/reception_report_screen.h"
#include "foundation/screen_view.h"

namespace dk {

class TReceptionReportDetailsForm : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; Station Details loads the report into it before showing.
  explicit TReceptionReportDetailsForm(ReceptionReportScreen& logic, QWidget* parent = nullptr);

  // Fills the window from the logic and puts the cursor in the date.
  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 protected:
  // A checked field losing the focus to another field or button runs its exit event.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Screen = ReceptionReportScreen;
  using Action = std::function<void()>;

  QLineEdit* AddEdit(const char* name, EditState Screen::*state, Action exit = nullptr);
  QComboBox* AddCombo(const char* name, ComboState Screen::*state, Action exit);
  QPushButton* AddButton(const char* name, const char* text, ButtonState Screen::*state,
                         void (Screen::*action)());
  QLabel* Caption(const char* text, QWidget* buddy);
  QLayout* BuildFields();
  QLayout* BuildButtons();
  QLayout* BuildClock();

  // Copies the logic's state into the widgets without moving the cursor.
  void Sync();
  void SyncClock();
  void CopyIn();
  void RunExit(QObject* field);
  // Runs the exit of the field holding the cursor, as leaving it for a button would.
  void LeaveField();
  void Run(const Action& action);

  ReceptionReportScreen& m_logic;
  std::vector<std::pair<QLineEdit*, EditState Screen::*>> m_edits;
  std::vector<std::pair<QComboBox*, ComboState Screen::*>> m_combos;
  std::vector<std::pair<QPushButton*, ButtonState Screen::*>> m_buttons;
  std::map<QObject*, Action> m_exits;
  QLabel* m_title = nullptr;
  QLabel* m_report = nullptr;
  QLabel* m_lDate = nullptr;
  QLabel* m_lTime = nullptr;
  QPlainTextEdit* m_memo = nullptr;
  QTimer* m_timer1 = nullptr;
  // Set while an action or exit runs (a manager shown over this window moves the focus) and
  // while closing.
  bool m_busy = false;
  bool m_closing = false;
};

}  // namespace dk
