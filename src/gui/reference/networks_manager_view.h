#pragma once
// The Networks Manager window: a view over NetworksManagerScreen. It copies the grid selection
// into the logic, runs the action and shows the logic's state again; closing the window is Back.

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "foundation/screen_view.h"
#include "foundation/view_support.h"
#include "reference/networks_manager_screen.h"

namespace dk {

class NetworksManagerView : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; whoever shows the window runs logic.Activate() first.
  explicit NetworksManagerView(NetworksManagerScreen& logic, QWidget* parent = nullptr);

  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 protected:
  // Any key pressed in the grid other than moving about in it runs Edit.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Action = void (NetworksManagerScreen::*)();
  void Run(Action action);
  void BuildGrid();
  QPushButton* AddButton(const char* name, const char* text,
                         ButtonState NetworksManagerScreen::*state, Action action);

  NetworksManagerScreen& m_logic;
  QLabel* m_title = nullptr;
  QLabel* m_lNoNets = nullptr;
  QTableWidget* m_grid = nullptr;
  QMenu* m_popup = nullptr;
  ButtonLinks<NetworksManagerScreen> m_buttons;
};

}  // namespace dk
