#pragma once
// Base of every modal screen view: the host shows it by copying the logic's state into the
// widgets and running it modally.

#include <QDialog>

namespace dk {

class ScreenView : public QDialog {
  Q_OBJECT

 public:
  using QDialog::QDialog;
  // Copies the logic's state into the widgets; called before every showing.
  virtual void LoadFromLogic() = 0;
};

}  // namespace dk
