#pragma once
// What a screen's logic needs from the window that shows the Please Wait window: showing it
// without waiting for it to close, and showing the state of its logic again during long work.
// The Please Wait window's view implements it; a screen without one shows no progress.

namespace dk {

class WaitDisplay {
 public:
  virtual ~WaitDisplay() = default;
  // Shows the Please Wait window (not modally) with its logic's state; returns at once. The
  // caller activates the logic first.
  virtual void ShowWaitWindow() = 0;
  // Copies the Please Wait logic's state into its window again.
  virtual void RefreshWaitWindow() = 0;
};

}  // namespace dk
