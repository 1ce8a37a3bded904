/*
 * Shows the locations as a modal table and turns button clicks, menu choices, double clicks and
 * key presses into calls on LocationsManagerScreen. Run is the common path: it stores the current
 * row in the screen, calls the method, then has LoadFromLogic redraw the window from the screen's
 * state. An event filter on the table makes keys that do not navigate act as Edit. The table
 * counts rows from 0 and the screen from 1, so each crossing between them shifts by one.
 */
#include "reference/t_locations_manager_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

namespace {

// Keys that move about the grid or leave it; every other key opens the selected location.

}  // namespace

TLocationsManagerForm::TLocationsManagerForm(LocationsManagerScreen& logic, QWidget* parent)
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

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton("Button7", "Add", &LocationsManagerScreen::Add));
  buttons->addWidget(AddButton("Button9", "Edit", &LocationsManagerScreen::Edit));
  buttons->addWidget(AddButton("Button8", "Del", &LocationsManagerScreen::Delete));
  buttons->addWidget(AddButton("Button10", "Default", &LocationsManagerScreen::Default));
  buttons->addStretch(1);
  buttons->addWidget(AddButton("Button11", "Back", &LocationsManagerScreen::Back));
  layout->addLayout(buttons);

  BuildPopup();
  resize(820, 440);
}

void TLocationsManagerForm::BuildGrid() {
  m_grid = new QTableWidget(this);
  m_grid->setObjectName("StringGrid1");
  m_grid->setAccessibleName("Locations");
  // The headers must be in the screen before the window is built, since the column count is not
  // changed afterwards.
  m_grid->setColumnCount(static_cast<int>(m_logic.StringGrid1.headers.size()));
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->verticalHeader()->setVisible(false);
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // Sends the table's key presses through eventFilter before the table handles them.
  m_grid->installEventFilter(this);
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this] { Run(&LocationsManagerScreen::Edit); });
  // The point is relative to the viewport, below the header. The lambda looks up m_popup when it
  // runs, so BuildPopup may follow BuildGrid in the constructor.
  connect(m_grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_popup->popup(m_grid->viewport()->mapToGlobal(at)); });
}

// Builds the context menu with the same four commands as the buttons. Its items are not tied to
// the button states, so a command can arrive while its button is disabled.
void TLocationsManagerForm::BuildPopup() {
  m_popup = new QMenu(this);
  m_popup->setObjectName("PopupMenu1");
  const struct {
    const char* name;
    const char* text;
    Action action;
  } items[] = {{"Add1", "Add", &LocationsManagerScreen::Add},
               {"Edit1", "Edit", &LocationsManagerScreen::Edit},
               {"Delete1", "Delete", &LocationsManagerScreen::Delete},
               {"Default1", "Default", &LocationsManagerScreen::Default}};
  for (const auto& item : items) {
    QAction* a = m_popup->addAction(item.text);
    a->setObjectName(item.name);
    // Copies the action out of the local array, which no longer exists when the item is chosen.
    connect(a, &QAction::triggered, this, [this, action = item.action] { Run(action); });
  }
}

// LoadFromLogic finds the button again by this name; a name that differs from its list there would
// leave the button without updates.
QPushButton* TLocationsManagerForm::AddButton(const char* name, const char* text, Action action) {
  QPushButton* button = MakeButton(this, name, text);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

void TLocationsManagerForm::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_lNoLocs->setText(L1(m_logic.lNoLocs.caption));
  SyncGrid();
  for (auto [name, state] : {std::pair{"Button7", &m_logic.Button7},
                             {"Button9", &m_logic.Button9},
                             {"Button8", &m_logic.Button8},
                             {"Button10", &m_logic.Button10},
                             {"Button11", &m_logic.Button11}}) {
    if (auto* b = findChild<QPushButton*>(name)) {
      b->setEnabled(state->enabled);
      b->setVisible(state->visible);
    }
  }
}

// Rebuilds the table from the screen: headers, row count, cells, column widths and last the
// selection, which needs the new row count to be checked against.
void TLocationsManagerForm::SyncGrid() {
  const GridState& grid = m_logic.StringGrid1;
  // Keeps the table's change signals back until the function returns, on whichever path.
  const QSignalBlocker block(m_grid);
  QStringList headers;
  for (const auto& h : grid.headers) headers << L1(h);
  m_grid->setHorizontalHeaderLabels(headers);
  m_grid->setRowCount(static_cast<int>(grid.rows.size()));
  QFont bold = m_grid->font();
  bold.setBold(true);
  for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r) {
    const auto& cells = grid.rows[static_cast<size_t>(r)];
    // The screen is asked with its own numbering, so table row 0 is checked as 1. The answer holds
    // for the whole row, and fresh items mean that a former default row loses its bold font.
    const bool isDefault = m_logic.IsDefaultRow(r + 1);
    // Stops at the shorter of the row and the table, so surplus cells are ignored.
    for (int c = 0; c < static_cast<int>(cells.size()) && c < m_grid->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(L1(cells[static_cast<size_t>(c)]));
      if (isDefault) item->setFont(bold);
      m_grid->setItem(r, c, item);
    }
  }
  m_grid->resizeColumnsToContents();
  // With four rows, selectedRow 4 selects table row 3, while 0 or 5 clears the selection.
  if (grid.selectedRow >= 1 && grid.selectedRow <= m_grid->rowCount())
    m_grid->setCurrentCell(grid.selectedRow - 1, 0);
  else
    m_grid->clearSelection();
}

void TLocationsManagerForm::Run(Action action) {
  const int row = m_grid->currentRow();
  // The action reads its target from the screen, so the current row must be stored first. Without
  // rows or a current cell the stored value stays as it was.
  if (m_grid->rowCount() > 0 && row >= 0) m_logic.StringGrid1.selectedRow = row + 1;
  (m_logic.*action)();
  LoadFromLogic();
  // Tested after the redraw, so an action that does not ask to close leaves the window open with
  // fresh contents.
  if (m_logic.closeRequested) QDialog::accept();
}

// Runs Back in place of QDialog::reject, so Escape cannot end the window without the screen's
// consent.
void TLocationsManagerForm::reject() { Run(&LocationsManagerScreen::Back); }

bool TLocationsManagerForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!IsNavigationKey(key->key())) {
      // Edit runs to its end here, table refill included, before the key press is reported as
      // handled. Returning true then keeps the table from using the same key, for example in its
      // search by typed letters.
      Run(&LocationsManagerScreen::Edit);
      return true;
    }
  }
  return ScreenView::eventFilter(watched, event);
}

}  // namespace dk
