#pragma once
// Base of the details views whose fields run an exit event when the cursor leaves them: leaving
// a field (also unchanged, and before a button acts) runs its exit; an action closes the window
// when the logic asks, else the widgets show the logic's state again. Escape and the window's
// close button act as the logic's Back.

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <functional>
#include <map>

#include "foundation/screen_view.h"

namespace dk {

class FieldExitView : public ScreenView {
  Q_OBJECT

 public:
  using ScreenView::ScreenView;
  // The fields are detached first: hiding a window that is being destroyed makes its focused
  // field report an edit, which must not reach a view that is half gone.
  ~FieldExitView() override;

  // Runs Back (unless the window is already closing).
  void reject() override;

 protected:
  using Action = std::function<void()>;

  // Copies the widgets' values into the logic.
  virtual void CopyIn() = 0;
  // Copies the logic's state into the widgets without moving the cursor.
  virtual void Sync() = 0;
  // Whether the action just run asked to close the window.
  virtual bool CloseRequested() const = 0;
  // The logic's Back.
  virtual void Back() = 0;
  // Whether Back first runs the exit of the field holding the cursor, as a button does.
  virtual bool BackLeavesField() const { return true; }

  // field runs exit when it loses the focus to another field or button of this window (an empty
  // exit runs nothing). An exit runs once per leaving: after it ran, leaving the field again
  // runs it only when the cursor came back or the field was edited since.
  void AddExit(QObject* field, Action exit);
  // The edit's exit runs on leaving it and on Return too (an empty exit registers nothing);
  // a Tab right after Return leaves a field already checked and runs nothing more.
  void AddReturnExit(QLineEdit* edit, Action exit);
  // The same as AddReturnExit: editing is finished by Return or by leaving the field, and each
  // of those runs the exit once.
  void AddFinishedExit(QLineEdit* edit, Action exit);
  // The box's exit runs on leaving it and on choosing an item from its list.
  void AddChoiceExit(QComboBox* combo, Action exit);
  // A button (MakeButton) whose click runs action through Run; an empty action connects nothing.
  QPushButton* AddRunButton(const char* name, const QString& text, Action action,
                            bool leaveField = true);
  // Runs field's exit, unless it has none, the window is hidden, or an action runs or it closes.
  // For Return and for an item chosen from a box's list: a deliberate request to check the field,
  // which counts as its leaving (see AddExit).
  void RunExit(QObject* field);
  // Runs the exit of the field holding the cursor, as leaving it for a button would.
  void LeaveField();
  // Leaves the field first (when leaveField), runs action on the widgets' values, then closes the
  // window if the logic asks, else shows the logic's state.
  void Run(const Action& action, bool leaveField = true);
  // Runs an event that is no exit and never closes the window, like an exit.
  void RunEvent(const Action& event);
  // Runs step (such as moving the cursor) without any exit running.
  void WithoutExits(const Action& step);
  // A new showing: the window is no longer closing.
  void Reopen();
  // Forgets an action that never finished, so that it holds back no exits at a new showing.
  void ForgetBusy();
  // For a destructor: hiding the window on its way out must not run exits on a half-destroyed
  // form, so the fields' signals and focus changes reach it no more.
  void DetachExits();

  // A checked field losing the focus to another field or button runs its exit; another window
  // or a popup taking the focus is no leaving of the field.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Leaving field: runs its exit unless it already ran for this leaving.
  void ExitOnLeaving(QObject* field);
  // field was entered or edited: its next leaving runs its exit again.
  void Unsettle(QObject* field);

  std::map<QObject*, Action> m_exits;
  // The field whose exit ran last and that was neither entered nor edited since: leaving it
  // again (the focus-out after Return, a button pressed after Tab) runs no second check.
  QObject* m_settled = nullptr;
  // Set while an action or exit runs (its question boxes and the screens it shows move the
  // focus), and from closing to the next showing.
  bool m_busy = false;
  bool m_closing = false;
};

}  // namespace dk
