#pragma once
// Logic of the Please Wait window (WaitView): the progress of a long piece of work in lStatus,
// and "OK", which stays disabled until the first piece of work is done. The window is shown
// without blocking; the Maintain Dataset screen and the Import Center drive it.

#include <cstdint>
#include <string>

#include "foundation/control_states.h"

namespace dk {

class WaitScreen {
 public:
  static constexpr const char* kCaption = "Please Wait";
  static constexpr const char* kTitle = "Please Wait...";
  static constexpr const char* kMessage = " Answering your request may take some moments.";
  static constexpr const char* kInitialStatus = "Generating data...";
  static constexpr const char* kResetStatus = "Generating Data...";
  static constexpr const char* kDoneStatus = "Geerating Data... Done.";

  // Called before the window is shown: it has not been asked to close.
  void Activate() { closeRequested = false; }
  // lStatus "Generating Data... " + slot + " of " + total + " items".
  void ShowProgress(int32_t slot, int32_t total);
  // The work is done: lStatus "Geerating Data... Done." and "OK" enabled.
  void Done();
  // "OK": lStatus back to "Generating Data..." and the window closes with an OK result.
  void OK();

  std::string caption = kCaption;
  LabelState lTitle{kTitle};
  LabelState lMessage{kMessage};
  LabelState lStatus{kInitialStatus};
  ButtonState Button1{false};  // "OK"
  bool closeRequested = false;
};

}  // namespace dk
