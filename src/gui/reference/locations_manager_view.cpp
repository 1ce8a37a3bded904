#include "reference/locations_manager_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

LocationsManagerView::LocationsManagerView(LocationsManagerScreen& logic, QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TLocationsManagerForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);

  m_lNoLocs = new QLabel(this);
  m_lNoLocs->setObjectName("lNoLocs");
  layout->addWidget(m_lNoLocs);

  BuildGrid();
  layout->addWidget(m_grid, 1);

  using S = LocationsManagerScreen;
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton("Button7", "Add", &S::Button7, &S::Add));
  buttons->addWidget(AddButton("Button9", "Edit", &S::Button9, &S::Edit));
  buttons->addWidget(AddButton("Button8", "Del", &S::Button8, &S::Delete));
  buttons->addWidget(AddButton("Button10", "Default", &S::Button10, &S::Default));
  buttons->addStretch(1);
  buttons->addWidget(AddButton("Button11", "Back", &S::Button11, &S::Back));
  layout->addLayout(buttons);

  m_popup = MakePopup<S>(this,
                         {{"Add1", "Add", &S::Add},
                          {"Edit1", "Edit", &S::Edit},
                          {"Delete1", "Delete", &S::Delete},
                          {"Default1", "Default", &S::Default}},
                         [this](Action action) { Run(action); });
  AttachPopup(m_grid, m_popup);
  resize(820, 440);
}

void LocationsManagerView::BuildGrid() {
  m_grid = MakeRecordGrid(this, "StringGrid1", m_logic.StringGrid1.headers);
  m_grid->setAccessibleName("Locations");
  m_grid->installEventFilter(this);
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this] { Run(&LocationsManagerScreen::Edit); });
}

QPushButton* LocationsManagerView::AddButton(const char* name, const char* text,
                                             ButtonState LocationsManagerScreen::*state,
                                             Action action) {
  QPushButton* button = MakeButton(this, name, text);
  m_buttons.emplace_back(button, state);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

void LocationsManagerView::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_lNoLocs->setText(L1(m_logic.lNoLocs.caption));
  SyncGrid();
  ShowButtons(m_buttons, m_logic);
}

// The default location's row stands out; the columns fit their texts.
void LocationsManagerView::SyncGrid() {
  QFont bold = m_grid->font();
  bold.setBold(true);
  FillGrid(m_grid, m_logic.StringGrid1, [this, &bold](QTableWidgetItem* item, int row, int) {
    if (m_logic.IsDefaultRow(row)) item->setFont(bold);
  });
  const QSignalBlocker block(m_grid);
  m_grid->resizeColumnsToContents();
}

void LocationsManagerView::Run(Action action) {
  CopySelectedRow(m_grid, m_logic.StringGrid1);
  (m_logic.*action)();
  LoadFromLogic();
  if (m_logic.closeRequested) QDialog::accept();
}

void LocationsManagerView::reject() { Run(&LocationsManagerScreen::Back); }

// Any key but one that moves about the grid opens the selected location.
bool LocationsManagerView::eventFilter(QObject* watched, QEvent* event) {
  if (IsRowKeyPress(watched, event, m_grid)) {
    Run(&LocationsManagerScreen::Edit);
    return true;
  }
  return ScreenView::eventFilter(watched, event);
}

}  // namespace dk
