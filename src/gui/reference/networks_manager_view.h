#pragma once
// The Networks Manager window: a view over NetworksManagerScreen; closing the window is Back.

#include "foundation/manager_view.h"
#include "reference/networks_manager_screen.h"

namespace dk {

class NetworksManagerView : public ManagerViewOf<NetworksManagerScreen> {
  Q_OBJECT

 public:
  // logic must outlive the window; whoever shows the window runs logic.Activate() first.
  explicit NetworksManagerView(NetworksManagerScreen& logic, QWidget* parent = nullptr);

  // Escape and the window's close button act as "Back".
  void reject() override;
};

}  // namespace dk
