#pragma once
// The Log Entry Details window: a view over LogEntryScreen. Leaving a checked field (also
// unchanged, and before any button acts) runs its exit event; every edit of the callsign runs
// Quick Find; choosing a candidate fills the fields at once. Timer1 keeps the clock labels
// current. Closing the window is Back, with its question.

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

#include "editing/log_entry_screen.h"
#include "foundation/screen_view.h"

namespace dk {

class TLogEntryDetailsForm : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; the opener loads the entry into it before showing.
  explicit TLogEntryDetailsForm(LogEntryScreen& logic, QWidget* parent = nullptr);
  // Hiding the window on its way out must not run exits on a half-destroyed form.
  ~TLogEntryDetailsForm() override;

  // Fills the window from the logic and puts the cursor in the date.
  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 protected:
  // A checked field losing the focus to another field or button runs its exit event.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Screen = LogEntryScreen;
  using Action = std::function<void()>;

  QLineEdit* AddEdit(const char* name, EditState Screen::*state, void (Screen::*exit)());
  QComboBox* AddCombo(const char* name, ComboState Screen::*state, void (Screen::*exit)());
  QPushButton* AddButton(const char* name, const char* text, ButtonState Screen::*state,
                         void (Screen::*action)());
  QLabel* Caption(const char* text, QWidget* buddy);
  QLayout* BuildFields();
  QLayout* BuildButtons();
  QLayout* BuildClock();

  // Copies the logic's state into the widgets without moving the cursor (unless Show asked).
  void Sync();
  void SyncClock();
  void CopyIn();
  void RunExit(QObject* field);
  // Runs the exit of the field holding the cursor, as leaving it for a button would.
  void LeaveField();
  void Run(const Action& action);
  void OnCallSignEdited();
  void OnCandidateChosen();

  LogEntryScreen& m_logic;
  std::vector<std::pair<QLineEdit*, EditState Screen::*>> m_edits;
  std::vector<std::pair<QComboBox*, ComboState Screen::*>> m_combos;
  std::vector<std::pair<QPushButton*, ButtonState Screen::*>> m_buttons;
  std::map<QObject*, Action> m_exits;
  QLabel* m_title = nullptr;
  QComboBox* m_candidates = nullptr;  // ComboBox3
  QLabel* m_found = nullptr;          // lSFound
  QPlainTextEdit* m_memo = nullptr;
  QLabel* m_lDate = nullptr;
  QLabel* m_lTime = nullptr;
  QTimer* m_timer1 = nullptr;
  // Set while an action or exit runs (its question boxes move the focus) and while closing.
  bool m_busy = false;
  bool m_closing = false;
};

}  // namespace dk
