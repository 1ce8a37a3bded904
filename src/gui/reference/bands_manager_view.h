#pragma once
// The Frequency Bands Manager window: a view over BandsManagerScreen; a double click on the grid
// edits, and closing the window is Back.

#include "foundation/manager_view.h"
#include "reference/bands_manager_screen.h"

namespace dk {

class BandsManagerView : public ManagerViewOf<BandsManagerScreen> {
  Q_OBJECT

 public:
  // logic must outlive the window; whoever shows the window runs logic.Activate() first.
  explicit BandsManagerView(BandsManagerScreen& logic, QWidget* parent = nullptr);

  // Escape and the window's close button act as "Back".
  void reject() override;
};

}  // namespace dk
