#pragma once
// The Maintain Dataset window: a view over MaintainDatasetScreen. It copies the boxes into the
// logic, runs the action and shows the logic's state again; closing the window is "Back". Its
// Please Wait window is a child, so that it can be used while this window is modal.

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "foundation/screen_view.h"
#include "maintenance/maintain_dataset_screen.h"
#include "maintenance/wait_view.h"

namespace dk {

class MaintainDatasetView : public ScreenView {
  Q_OBJECT

 public:
  // logic and wait must outlive the window; the window becomes logic's WaitDisplay until it
  // goes. Whoever shows the window runs logic.Activate() first.
  MaintainDatasetView(MaintainDatasetScreen& logic, WaitScreen& wait, QWidget* parent = nullptr);
  ~MaintainDatasetView() override;

  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

  WaitView& WaitWindow() { return *m_wait; }

 private:
  struct Row {
    QLineEdit* count;
    QCheckBox* deleteBox;
    QCheckBox* reindexBox;
  };
  void AddNotes(QVBoxLayout* layout);
  void AddRow(QGridLayout* grid, int line, const MaintainDatasetScreen::RowNames& names);
  QPushButton* AddButton(const char* name, const char* text,
                         void (MaintainDatasetScreen::*action)());
  void CopyToLogic();
  template <class Action>
  void Run(Action action);

  MaintainDatasetScreen& m_logic;
  WaitView* m_wait = nullptr;
  QLabel* m_title = nullptr;
  QPushButton* m_submit = nullptr;
  QPushButton* m_back = nullptr;
  QPushButton* m_backUp = nullptr;
  QPushButton* m_restore = nullptr;
  std::map<Dataset, Row> m_rows;
};

}  // namespace dk
