#pragma once
// Base of every modal screen view: the host shows it by copying the logic's state into the
// widgets and running it modally. Return presses the button holding the focus; from a choice
// (a check box, a radio button) it presses the screen's default button; in a field the operator
// types into, Return belongs to the field (its own check) and presses nothing.

#include <QDialog>
#include <QPointer>
#include <QPushButton>

namespace dk {

class ScreenView : public QDialog {
  Q_OBJECT

 public:
  using QDialog::QDialog;
  // Copies the logic's state into the widgets; called before every showing.
  virtual void LoadFromLogic() = 0;

 protected:
  // button (a child of this window) is the one Return presses from a choice, while it is
  // visible and enabled; it is drawn as the default.
  void SetDefaultButton(QPushButton* button);
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPointer<QPushButton> m_default;
};

}  // namespace dk
