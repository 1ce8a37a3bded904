#pragma once
// The Equipment Sets Manager window: a view over EquipSetsManagerScreen. It copies the grid
// selection into the logic, runs the action and shows the logic's state again, the default set's
// row in bold; closing the window is Close.

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "foundation/screen_view.h"
#include "foundation/view_support.h"
#include "reference/equip_sets_manager_screen.h"

namespace dk {

class EquipSetsManagerView : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; whoever shows the window runs logic.Activate() first.
  explicit EquipSetsManagerView(EquipSetsManagerScreen& logic, QWidget* parent = nullptr);

  void LoadFromLogic() override;
  // Escape and the window's close button close the manager.
  void reject() override;

 private:
  using Action = void (EquipSetsManagerScreen::*)();
  void Run(Action action);
  void BuildGrid();
  void ShowGrid();
  QPushButton* AddButton(const char* name, const char* text,
                         ButtonState EquipSetsManagerScreen::*state, Action action);

  EquipSetsManagerScreen& m_logic;
  QLabel* m_title = nullptr;
  QLabel* m_lEqSets = nullptr;
  QTableWidget* m_grid = nullptr;
  QMenu* m_popup = nullptr;
  ButtonLinks<EquipSetsManagerScreen> m_buttons;
};

}  // namespace dk
