#pragma once
// The Please Wait window: a view over WaitScreen, shown without blocking while long work runs
// and refreshed by the screen doing the work (it is that screen's WaitDisplay).

#include <QLabel>
#include <QPushButton>

#include "foundation/screen_view.h"
#include "maintenance/wait_display.h"
#include "maintenance/wait_screen.h"

namespace dk {

class WaitView : public ScreenView, public WaitDisplay {
  Q_OBJECT

 public:
  // logic must outlive the window. Make it a child of the modal window that does the work, so
  // that its "OK" can be pressed while that window is open.
  explicit WaitView(WaitScreen& logic, QWidget* parent = nullptr);

  void LoadFromLogic() override;
  void ShowWaitWindow() override;
  void RefreshWaitWindow() override;
  // Escape and the close button act as "OK" once it is enabled; before that they are ignored.
  void reject() override;

 private:
  void OK();

  WaitScreen& m_logic;
  QLabel* m_title = nullptr;
  QLabel* m_message = nullptr;
  QLabel* m_status = nullptr;
  QPushButton* m_ok = nullptr;
};

}  // namespace dk
