#include "reference/bands_manager_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

BandsManagerView::BandsManagerView(BandsManagerScreen& logic, QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TBMForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);

  m_label2 = new QLabel(this);
  m_label2->setObjectName("Label2");
  layout->addWidget(m_label2);

  BuildGrid();
  layout->addWidget(m_grid, 1);

  using S = BandsManagerScreen;
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton("btnAdd", "Add", &S::btnAdd, &S::Add));
  buttons->addWidget(AddButton("btnEdit", "Edit", &S::btnEdit, &S::Edit));
  buttons->addWidget(AddButton("btnDel", "Delete", &S::btnDel, &S::Delete));
  buttons->addStretch(1);
  buttons->addWidget(AddButton("btnBack", "Back", &S::btnBack, &S::Back));
  layout->addLayout(buttons);
  resize(640, 420);
}

void BandsManagerView::BuildGrid() {
  m_grid = MakeRecordGrid(this, "StringGrid1", m_logic.StringGrid1.headers);
  m_grid->setAccessibleName("Frequency Bands");
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this] { Run(&BandsManagerScreen::GridDoubleClick); });
}

QPushButton* BandsManagerView::AddButton(const char* name, const char* text,
                                         ButtonState BandsManagerScreen::*state,
                                         void (BandsManagerScreen::*action)()) {
  QPushButton* button = MakeButton(this, name, text);
  m_buttons.emplace_back(button, state);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

void BandsManagerView::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_label2->setText(L1(m_logic.Label2.caption));
  FillGrid(m_grid, m_logic.StringGrid1);
  ShowButtons(m_buttons, m_logic);
}

void BandsManagerView::Run(void (BandsManagerScreen::*action)()) {
  CopySelectedRow(m_grid, m_logic.StringGrid1);
  (m_logic.*action)();
  LoadFromLogic();
  if (m_logic.closeRequested) QDialog::accept();
}

void BandsManagerView::reject() { Run(&BandsManagerScreen::Back); }

}  // namespace dk
