#include "maintenance/wait_screen.h"

namespace dk {

void WaitScreen::ShowProgress(int32_t slot, int32_t total) {
  lStatus.caption =
      "Generating Data... " + std::to_string(slot) + " of " + std::to_string(total) + " items";
}

void WaitScreen::Done() {
  lStatus.caption = kDoneStatus;
  Button1.enabled = true;
}

void WaitScreen::OK() {
  lStatus.caption = kResetStatus;
  closeRequested = true;
}

}  // namespace dk
