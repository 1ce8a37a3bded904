#pragma once
// The Frequency Bands Manager window: a view over BandsManagerScreen. It copies the grid
// selection into the logic, runs the action and shows the logic's state again; a double click
// on the grid edits, and closing the window is Back.

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "foundation/screen_view.h"
#include "foundation/view_support.h"
#include "reference/bands_manager_screen.h"

namespace dk {

class BandsManagerView : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; whoever shows the window runs logic.Activate() first.
  explicit BandsManagerView(BandsManagerScreen& logic, QWidget* parent = nullptr);

  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 private:
  void Run(void (BandsManagerScreen::*action)());
  void BuildGrid();
  QPushButton* AddButton(const char* name, const char* text, ButtonState BandsManagerScreen::*state,
                         void (BandsManagerScreen::*action)());

  BandsManagerScreen& m_logic;
  QLabel* m_title = nullptr;
  QLabel* m_label2 = nullptr;
  QTableWidget* m_grid = nullptr;
  ButtonLinks<BandsManagerScreen> m_buttons;
};

}  // namespace dk
