#pragma once
// The Station Details window: a view over StationDetailsScreen. Leaving a checked field (also
// unchanged, and before any button acts) runs its exit event; choosing a box item or toggling
// "Active Station:" runs it at once. Closing the window is Back, with its question.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "editing/station_details_screen.h"
#include "foundation/screen_view.h"

namespace dk {

class TStationDetailsForm : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; the opener loads the station into it before showing.
  explicit TStationDetailsForm(StationDetailsScreen& logic, QWidget* parent = nullptr);

  // Fills the window from the logic and puts the cursor in the frequency.
  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 protected:
  // A checked field losing the focus to another field or button runs its exit event.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Screen = StationDetailsScreen;
  using Action = std::function<void()>;

  QLineEdit* AddEdit(const char* name, EditState Screen::*state, Action exit = nullptr);
  QComboBox* AddCombo(const char* name, ComboState Screen::*state, Action exit);
  QPushButton* AddButton(const char* name, const char* text, ButtonState Screen::*state,
                         void (Screen::*action)());
  QLabel* Caption(const char* text, QWidget* buddy);
  QLayout* Row(std::initializer_list<QWidget*> widgets);
  QLayout* BuildLeftColumn();
  QLayout* BuildRightColumn();
  QLayout* CoordinateRow(Axis axis);
  QWidget* BuildReports();

  // Copies the logic's state into the widgets without moving the cursor.
  void Sync();
  void SyncGrid();
  void CopyIn();
  void RunExit(QObject* field);
  // Runs the exit of the field holding the cursor, as leaving it for a button would.
  void LeaveField();
  void Run(const Action& action);

  StationDetailsScreen& m_logic;
  std::vector<std::pair<QLineEdit*, EditState Screen::*>> m_edits;
  std::vector<std::pair<QComboBox*, ComboState Screen::*>> m_combos;
  std::vector<std::pair<QPushButton*, ButtonState Screen::*>> m_buttons;
  std::map<QObject*, Action> m_exits;
  QLabel* m_title = nullptr;
  QLabel* m_latUnit = nullptr;
  QLabel* m_longUnit = nullptr;
  QCheckBox* m_active = nullptr;
  QPlainTextEdit* m_memo = nullptr;
  QTableWidget* m_grid = nullptr;
  // Set while an action or exit runs (its question boxes move the focus) and while closing.
  bool m_busy = false;
  bool m_closing = false;
};

}  // namespace dk
