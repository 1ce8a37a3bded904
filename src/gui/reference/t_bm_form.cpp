/*
 * Shows the frequency bands as a modal table with a row of buttons, while BandsManagerScreen holds
 * the rows, captions and button states. Buttons, double clicks and closing the window meet in Run,
 * which stores the current row in the screen, calls one of its methods and redraws through
 * LoadFromLogic. Run ends the dialog once the screen sets closeRequested. Rows count from 0 in the
 * table and from 1 in the screen.
 */
#include "reference/t_bm_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

TBMForm::TBMForm(BandsManagerScreen& logic, QWidget* parent) : ScreenView(parent), m_logic(logic) {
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

void TBMForm::BuildGrid() {
  m_grid = new QTableWidget(this);
  m_grid->setObjectName("StringGrid1");
  m_grid->setAccessibleName("Frequency Bands");
  m_grid->setColumnCount(6);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->verticalHeader()->setVisible(false);
  m_grid->horizontalHeader()->setStretchLastSection(true);
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this] { Run(&BandsManagerScreen::GridDoubleClick); });
}

// Keeps the button beside a pointer to its state member, so that LoadFromLogic can refresh it; a
// button left out of m_buttons would miss those refreshes.
QPushButton* TBMForm::AddButton(const char* name, const char* text,
                                ButtonState BandsManagerScreen::*state,
                                void (BandsManagerScreen::*action)()) {
  QPushButton* button = MakeButton(this, name, text);
  m_buttons.emplace_back(button, state);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

void TBMForm::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_label2->setText(L1(m_logic.Label2.caption));
  const GridState& grid = m_logic.StringGrid1;
  QStringList headers;
  for (const auto& h : grid.headers) headers << L1(h);
  // Filling and selecting would emit the table's change signals; they stay blocked until the
  // function returns.
  const QSignalBlocker block(m_grid);
  m_grid->setHorizontalHeaderLabels(headers);
  m_grid->setRowCount(static_cast<int>(grid.rows.size()));
  for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r) {
    const auto& cells = grid.rows[static_cast<size_t>(r)];
    // Cells past the sixth column are dropped. The table owns each new item and deletes the one it
    // replaces.
    for (int c = 0; c < static_cast<int>(cells.size()) && c < m_grid->columnCount(); ++c)
      m_grid->setItem(r, c, new QTableWidgetItem(L1(cells[static_cast<size_t>(c)])));
  }
  // With three rows, selectedRow 1 to 3 selects table rows 0 to 2, while 0 or 4 clears the
  // selection.
  if (grid.selectedRow >= 1 && grid.selectedRow <= m_grid->rowCount())
    m_grid->setCurrentCell(grid.selectedRow - 1, 0);
  else
    m_grid->clearSelection();
  for (auto [button, state] : m_buttons) {
    button->setEnabled((m_logic.*state).enabled);
    button->setVisible((m_logic.*state).visible);
  }
}

void TBMForm::Run(void (BandsManagerScreen::*action)()) {
  const int row = m_grid->currentRow();
  // Table row 2 is stored as 3; with no rows or no current cell the screen keeps its earlier
  // value.
  if (m_grid->rowCount() > 0 && row >= 0) m_logic.StringGrid1.selectedRow = row + 1;
  (m_logic.*action)();
  LoadFromLogic();
  if (m_logic.closeRequested) QDialog::accept();
}

// QDialog::reject is not called, so the window stays open unless Back leads to closeRequested.
void TBMForm::reject() { Run(&BandsManagerScreen::Back); }

}  // namespace dk
