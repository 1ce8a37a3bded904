#include "reference/equip_sets_manager_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

EquipSetsManagerView::EquipSetsManagerView(EquipSetsManagerScreen& logic, QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TEquipSetsManagerForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);

  m_lEqSets = new QLabel(this);
  m_lEqSets->setObjectName("lEqSets");
  layout->addWidget(m_lEqSets);

  BuildGrid();
  layout->addWidget(m_grid, 1);

  using S = EquipSetsManagerScreen;
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton("Button2", "New", &S::Button2, &S::New));
  buttons->addWidget(AddButton("Button3", "Edit", &S::Button3, &S::Edit));
  buttons->addWidget(AddButton("Button4", "Delete", &S::Button4, &S::Delete));
  buttons->addWidget(AddButton("Button5", "Default", &S::Button5, &S::Default));
  buttons->addStretch(1);
  buttons->addWidget(AddButton("Button1", "Back", &S::Button1, &S::Back));
  layout->addLayout(buttons);

  m_popup = MakePopup<S>(this,
                         {{"New1", "New", &S::New},
                          {"Edit1", "Edit", &S::Edit},
                          {"Delete1", "Delete", &S::Delete},
                          {"Default1", "Default", &S::Default}},
                         [this](Action action) { Run(action); });
  AttachPopup(m_grid, m_popup);
  resize(860, 420);
}

void EquipSetsManagerView::BuildGrid() {
  m_grid = MakeRecordGrid(this, "StringGrid1", m_logic.StringGrid1.headers);
  m_grid->setAccessibleName("Equipment Sets");
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this] { Run(&EquipSetsManagerScreen::Edit); });
}

QPushButton* EquipSetsManagerView::AddButton(const char* name, const char* text,
                                             ButtonState EquipSetsManagerScreen::*state,
                                             Action action) {
  QPushButton* button = MakeButton(this, name, text);
  m_buttons.emplace_back(button, state);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

// The logic's bold row stands out; the columns fit their texts.
void EquipSetsManagerView::ShowGrid() {
  QFont bold = m_grid->font();
  bold.setBold(true);
  FillGrid(m_grid, m_logic.StringGrid1, [this, &bold](QTableWidgetItem* item, int row, int) {
    if (row == m_logic.boldRow) item->setFont(bold);
  });
  const QSignalBlocker block(m_grid);
  m_grid->resizeColumnsToContents();
}

void EquipSetsManagerView::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_lEqSets->setText(L1(m_logic.lEqSets.caption));
  ShowGrid();
  ShowButtons(m_buttons, m_logic);
}

void EquipSetsManagerView::Run(Action action) {
  CopySelectedRow(m_grid, m_logic.StringGrid1);
  (m_logic.*action)();
  LoadFromLogic();
  if (m_logic.closeRequested) QDialog::accept();
}

void EquipSetsManagerView::reject() { Run(&EquipSetsManagerScreen::Close); }

}  // namespace dk
