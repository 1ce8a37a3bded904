#pragma once
// The Log Manager window: a view over LogManagerScreen. It copies the filter boxes, the search
// text and the grid selection into the logic, runs the action and shows the logic's state again;
// closing the window is Back.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "editing/log_manager_screen.h"
#include "foundation/grid_model.h"
#include "foundation/screen_view.h"

namespace dk {

class LogManagerView : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; whoever shows the window runs logic.Activate() first.
  explicit LogManagerView(LogManagerScreen& logic, QWidget* parent = nullptr);
  // Detaches the widgets first: hiding a window that is being destroyed makes its focused field
  // report an edit, which must not reach a view that is half gone.
  ~LogManagerView() override;

  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 private:
  using Action = void (LogManagerScreen::*)();
  QComboBox* AddFilter(const char* name, Action exit);
  // Button<number>, kept in m_buttons[number].
  QPushButton* AddButton(int number, const char* text, Action action);
  void BuildGrid();
  void BuildPopup();
  // Copies the widget values the actions read into the logic.
  void CopyIn();
  void LoadGrid();
  // Copies in, runs the action, shows the result, and closes when the logic asks for it.
  void Run(Action action);

  LogManagerScreen& m_logic;
  // True while an action runs: a modal screen opened by it takes the focus from a filter box,
  // and that is no leaving of the box.
  bool m_busy = false;
  QLabel* m_title = nullptr;
  QLabel* m_lNoLogs = nullptr;
  QComboBox* m_comboBox1 = nullptr;
  QComboBox* m_comboBox2 = nullptr;
  QLineEdit* m_search = nullptr;
  QTableView* m_grid = nullptr;
  GridModel* m_model = nullptr;  // reads the logic's rows
  QMenu* m_popup = nullptr;
  QPushButton* m_buttons[5] = {};  // Button1 to Button4 at their numbers
};

}  // namespace dk
