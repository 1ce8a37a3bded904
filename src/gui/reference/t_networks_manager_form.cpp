/*
 * Shows the networks as a modal table and leaves all decisions to NetworksManagerScreen. Buttons,
 * the context menu, a double click, keys that do not navigate and closing the window all lead to
 * Run. It writes the current row to the screen, calls the method and reloads the widgets, then
 * ends the dialog if closeRequested is set. The screen's rows start at 1 and the table's at 0.
 */
#include "reference/t_networks_manager_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

namespace {

// Keys that move about the grid or leave it; every other key opens the selected network.
}  // namespace

TNetworksManagerForm::TNetworksManagerForm(NetworksManagerScreen& logic, QWidget* parent)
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

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton("Button5", "Add", &NetworksManagerScreen::Add));
  buttons->addWidget(AddButton("Button4", "Edit", &NetworksManagerScreen::Edit));
  buttons->addWidget(AddButton("Button3", "Delete", &NetworksManagerScreen::Delete));
  buttons->addStretch(1);
  buttons->addWidget(AddButton("Button1", "Back", &NetworksManagerScreen::Back));
  layout->addLayout(buttons);

  m_popup = new QMenu(this);
  m_popup->setObjectName("PopupMenu1");
  // Default is offered only in this menu and has no button. LoadFromLogic does not touch the menu,
  // so its items stay enabled whatever the button states are.
  const struct {
    const char* name;
    const char* text;
    void (NetworksManagerScreen::*action)();
  } items[] = {{"Add1", "Add", &NetworksManagerScreen::Add},
               {"Edit1", "Edit", &NetworksManagerScreen::Edit},
               {"Delete1", "Delete", &NetworksManagerScreen::Delete},
               {"Default1", "Default", &NetworksManagerScreen::Default}};
  for (const auto& item : items) {
    QAction* a = m_popup->addAction(item.text);
    a->setObjectName(item.name);
    // The lambda takes its own copy of the action, as the array lives only until the constructor
    // returns.
    connect(a, &QAction::triggered, this, [this, action = item.action] { Run(action); });
  }
  resize(520, 420);
}

void TNetworksManagerForm::BuildGrid() {
  m_grid = new QTableWidget(this);
  m_grid->setObjectName("StringGrid1");
  m_grid->setAccessibleName("Networks");
  // Fixed at three columns: LoadFromLogic ignores further headers and cells, so a new column in
  // the screen needs this number raised.
  m_grid->setColumnCount(3);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->verticalHeader()->setVisible(false);
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // Lets eventFilter see a key press before the table acts on it.
  m_grid->installEventFilter(this);
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this] { Run(&NetworksManagerScreen::Edit); });
  // Maps through the viewport because the point is given in its coordinates; mapping through the
  // table would shift the menu by the height of the header. m_popup is created later in the
  // constructor, before a request can come.
  connect(m_grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_popup->popup(m_grid->viewport()->mapToGlobal(at)); });
}

// The object name links the button to its entry in LoadFromLogic, which looks it up by that name.
QPushButton* TNetworksManagerForm::AddButton(const char* name, const char* text,
                                             void (NetworksManagerScreen::*action)()) {
  QPushButton* button = MakeButton(this, name, text);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

void TNetworksManagerForm::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_lNoNets->setText(L1(m_logic.lNoNets.caption));
  const GridState& grid = m_logic.StringGrid1;
  QStringList headers;
  for (const auto& h : grid.headers) headers << L1(h);
  // Silences the table while rows and selection are replaced. A return added before the signals
  // are switched on again would leave double clicks and the context menu dead.
  m_grid->blockSignals(true);
  m_grid->setHorizontalHeaderLabels(headers);
  m_grid->setRowCount(static_cast<int>(grid.rows.size()));
  for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r) {
    const auto& cells = grid.rows[static_cast<size_t>(r)];
    // The table takes over the new item and deletes the one it replaces, so repeated loads do not
    // pile up items.
    for (int c = 0; c < static_cast<int>(cells.size()) && c < m_grid->columnCount(); ++c)
      m_grid->setItem(r, c, new QTableWidgetItem(L1(cells[static_cast<size_t>(c)])));
  }
  // Checked against the new row count: after a reload with two rows, selectedRow 2 selects table
  // row 1, but 3 selects nothing.
  if (grid.selectedRow >= 1 && grid.selectedRow <= m_grid->rowCount())
    m_grid->setCurrentCell(grid.selectedRow - 1, 0);
  else
    m_grid->clearSelection();
  m_grid->blockSignals(false);
  // The explicit std::pair sets the element type for the other entries. A name without a matching
  // button is passed over.
  for (auto [name, state] : {std::pair{"Button5", &m_logic.Button5},
                             {"Button4", &m_logic.Button4},
                             {"Button3", &m_logic.Button3},
                             {"Button1", &m_logic.Button1}}) {
    if (auto* b = findChild<QPushButton*>(name)) {
      b->setEnabled(state->enabled);
      b->setVisible(state->visible);
    }
  }
}

void TNetworksManagerForm::Run(void (NetworksManagerScreen::*action)()) {
  const int row = m_grid->currentRow();
  // A current table row 1 is stored as 2 before the action runs. An empty table leaves the
  // screen's value alone.
  if (m_grid->rowCount() > 0 && row >= 0) m_logic.StringGrid1.selectedRow = row + 1;
  (m_logic.*action)();
  // Reloads even when the window is about to close, so the widgets match the screen in both cases.
  LoadFromLogic();
  if (m_logic.closeRequested) QDialog::accept();
}

// Escape and the close button take the same way as the Back button; the result code is therefore
// Accepted when the dialog ends.
void TNetworksManagerForm::reject() { Run(&NetworksManagerScreen::Back); }

bool TNetworksManagerForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // A navigation key falls through to the base class and on to the table; another key opens the
    // current network and is consumed.
    if (!IsNavigationKey(key->key())) {
      Run(&NetworksManagerScreen::Edit);
      return true;
    }
  }
  return ScreenView::eventFilter(watched, event);
}

}  // namespace dk
