/*
 * Shows the equipment sets as a modal table whose commands can come from buttons, a context menu,
 * a double click or closing the window. Each command goes through Run, which hands the current row
 * to EquipSetsManagerScreen, calls the chosen method and copies the resulting state back into the
 * widgets. The screen owns the data and decides when the window ends; the table is only a picture
 * of it, rebuilt after each command.
 */
#include "reference/t_equip_sets_manager_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

TEquipSetsManagerForm::TEquipSetsManagerForm(EquipSetsManagerScreen& logic, QWidget* parent)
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

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton("Button2", "New", &EquipSetsManagerScreen::New));
  buttons->addWidget(AddButton("Button3", "Edit", &EquipSetsManagerScreen::Edit));
  buttons->addWidget(AddButton("Button4", "Delete", &EquipSetsManagerScreen::Delete));
  buttons->addWidget(AddButton("Button5", "Default", &EquipSetsManagerScreen::Default));
  buttons->addStretch(1);
  buttons->addWidget(AddButton("Button1", "Back", &EquipSetsManagerScreen::Back));
  layout->addLayout(buttons);

  m_popup = new QMenu(this);
  m_popup->setObjectName("PopupMenu1");
  const struct {
    const char* name;
    const char* text;
    void (EquipSetsManagerScreen::*action)();
  } items[] = {{"New1", "New", &EquipSetsManagerScreen::New},
               {"Edit1", "Edit", &EquipSetsManagerScreen::Edit},
               {"Delete1", "Delete", &EquipSetsManagerScreen::Delete},
               {"Default1", "Default", &EquipSetsManagerScreen::Default}};
  // The menu runs the same methods as the buttons, but LoadFromLogic refreshes only the buttons,
  // so a menu item stays enabled while its button is disabled. The action is copied into the
  // lambda because the items array is gone once the constructor returns.
  for (const auto& item : items) {
    QAction* a = m_popup->addAction(item.text);
    a->setObjectName(item.name);
    connect(a, &QAction::triggered, this, [this, action = item.action] { Run(action); });
  }
  resize(860, 420);
}

void TEquipSetsManagerForm::BuildGrid() {
  m_grid = new QTableWidget(this);
  m_grid->setObjectName("StringGrid1");
  m_grid->setAccessibleName("Equipment Sets");
  // The number of columns is taken once, from the headers present at construction, so the screen
  // must have them by then; FillGrid later changes only their texts.
  m_grid->setColumnCount(static_cast<int>(m_logic.StringGrid1.headers.size()));
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setWordWrap(false);
  m_grid->verticalHeader()->setVisible(false);
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this] { Run(&EquipSetsManagerScreen::Edit); });
  // A table reports this point in the coordinates of its viewport, so the viewport does the
  // mapping. m_popup is read only when the menu is requested, which lets the constructor create it
  // after the grid.
  connect(m_grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_popup->popup(m_grid->viewport()->mapToGlobal(at)); });
}

// The name is also the key by which LoadFromLogic finds the button, so the two must change
// together.
QPushButton* TEquipSetsManagerForm::AddButton(const char* name, const char* text,
                                              void (EquipSetsManagerScreen::*action)()) {
  QPushButton* button = MakeButton(this, name, text);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

void TEquipSetsManagerForm::FillGrid() {
  const GridState& grid = m_logic.StringGrid1;
  QStringList headers;
  for (const auto& h : grid.headers) headers << L1(h);
  // Holds back the table's change signals during the refill; each path through the function must
  // reach the matching call at the end.
  m_grid->blockSignals(true);
  m_grid->setHorizontalHeaderLabels(headers);
  m_grid->setRowCount(static_cast<int>(grid.rows.size()));
  QFont bold = m_grid->font();
  bold.setBold(true);
  for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r) {
    const auto& cells = grid.rows[static_cast<size_t>(r)];
    for (int c = 0; c < m_grid->columnCount(); ++c) {
      // Short rows are padded, so that no text from an earlier fill survives: with five columns
      // and three cells, columns 3 and 4 get empty items.
      const bool has = c < static_cast<int>(cells.size());
      auto* item = new QTableWidgetItem(has ? L1(cells[static_cast<size_t>(c)]) : QString());
      // boldRow counts from 1, so 2 marks table row 1. Items are made anew on each fill, so the
      // bold font leaves the old row by itself.
      if (r + 1 == m_logic.boldRow) item->setFont(bold);
      m_grid->setItem(r, c, item);
    }
  }
  // Values from 1 to the row count select a row; 0 or a value past the end selects none.
  if (grid.selectedRow >= 1 && grid.selectedRow <= m_grid->rowCount())
    m_grid->setCurrentCell(grid.selectedRow - 1, 0);
  else
    m_grid->clearSelection();
  m_grid->resizeColumnsToContents();
  m_grid->blockSignals(false);
}

void TEquipSetsManagerForm::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_lEqSets->setText(L1(m_logic.lEqSets.caption));
  FillGrid();
  // The first entry, written as std::pair, fixes the type of the whole list; the others convert to
  // it.
  for (auto [name, state] : {std::pair{"Button2", &m_logic.Button2},
                             {"Button3", &m_logic.Button3},
                             {"Button4", &m_logic.Button4},
                             {"Button5", &m_logic.Button5},
                             {"Button1", &m_logic.Button1}}) {
    if (auto* b = findChild<QPushButton*>(name)) {
      b->setEnabled(state->enabled);
      b->setVisible(state->visible);
    }
  }
}

void TEquipSetsManagerForm::Run(void (EquipSetsManagerScreen::*action)()) {
  const int row = m_grid->currentRow();
  // Passes the row on before the action, which works on the screen's own selection. Table row 0
  // becomes 1.
  if (m_grid->rowCount() > 0 && row >= 0) m_logic.StringGrid1.selectedRow = row + 1;
  (m_logic.*action)();
  LoadFromLogic();
  if (m_logic.closeRequested) QDialog::accept();
}

// Closing the window runs Close, whereas the Back button runs Back. The dialog ends only if the
// screen then has closeRequested set.
void TEquipSetsManagerForm::reject() { Run(&EquipSetsManagerScreen::Close); }

}  // namespace dk
