#include "reference/networks_manager_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

NetworksManagerView::NetworksManagerView(NetworksManagerScreen& logic, QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TNetworksManagerForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);

  m_lNoNets = new QLabel(this);
  m_lNoNets->setObjectName("lNoNets");
  layout->addWidget(m_lNoNets);

  BuildGrid();
  layout->addWidget(m_grid, 1);

  using S = NetworksManagerScreen;
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton("Button5", "Add", &S::Button5, &S::Add));
  buttons->addWidget(AddButton("Button4", "Edit", &S::Button4, &S::Edit));
  buttons->addWidget(AddButton("Button3", "Delete", &S::Button3, &S::Delete));
  buttons->addStretch(1);
  buttons->addWidget(AddButton("Button1", "Back", &S::Button1, &S::Back));
  layout->addLayout(buttons);

  m_popup = MakePopup<S>(this,
                         {{"Add1", "Add", &S::Add},
                          {"Edit1", "Edit", &S::Edit},
                          {"Delete1", "Delete", &S::Delete},
                          {"Default1", "Default", &S::Default}},
                         [this](Action action) { Run(action); });
  AttachPopup(m_grid, m_popup);
  resize(520, 420);
}

void NetworksManagerView::BuildGrid() {
  m_grid = MakeRecordGrid(this, "StringGrid1", m_logic.StringGrid1.headers);
  m_grid->setAccessibleName("Networks");
  m_grid->installEventFilter(this);
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this] { Run(&NetworksManagerScreen::Edit); });
}

QPushButton* NetworksManagerView::AddButton(const char* name, const char* text,
                                            ButtonState NetworksManagerScreen::*state,
                                            Action action) {
  QPushButton* button = MakeButton(this, name, text);
  m_buttons.emplace_back(button, state);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

void NetworksManagerView::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_lNoNets->setText(L1(m_logic.lNoNets.caption));
  FillGrid(m_grid, m_logic.StringGrid1);
  ShowButtons(m_buttons, m_logic);
}

void NetworksManagerView::Run(Action action) {
  CopySelectedRow(m_grid, m_logic.StringGrid1);
  (m_logic.*action)();
  LoadFromLogic();
  if (m_logic.closeRequested) QDialog::accept();
}

void NetworksManagerView::reject() { Run(&NetworksManagerScreen::Back); }

// Any key but one that moves about the grid opens the selected network.
bool NetworksManagerView::eventFilter(QObject* watched, QEvent* event) {
  if (IsRowKeyPress(watched, event, m_grid)) {
    Run(&NetworksManagerScreen::Edit);
    return true;
  }
  return ScreenView::eventFilter(watched, event);
}

}  // namespace dk
