#pragma once
// The Locations Manager window: a view over LocationsManagerScreen. It copies the grid selection
// into the logic, runs the action and shows the logic's state again, drawing the default
// location's row in bold; closing the window is Back.

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "foundation/screen_view.h"
#include "foundation/view_support.h"
#include "reference/locations_manager_screen.h"

namespace dk {

class LocationsManagerView : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; whoever shows the window runs logic.Activate() first.
  explicit LocationsManagerView(LocationsManagerScreen& logic, QWidget* parent = nullptr);

  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 protected:
  // Any key pressed in the grid other than moving about in it runs Edit.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Action = void (LocationsManagerScreen::*)();
  void Run(Action action);
  void BuildGrid();
  void SyncGrid();
  QPushButton* AddButton(const char* name, const char* text,
                         ButtonState LocationsManagerScreen::*state, Action action);

  LocationsManagerScreen& m_logic;
  QLabel* m_title = nullptr;
  QLabel* m_lNoLocs = nullptr;
  QTableWidget* m_grid = nullptr;
  QMenu* m_popup = nullptr;
  ButtonLinks<LocationsManagerScreen> m_buttons;
};

}  // namespace dk
