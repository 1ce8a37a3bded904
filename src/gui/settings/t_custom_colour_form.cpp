#include "settings/t_custom_colour_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

namespace {

constexpr int kColumns = 4;
}  // namespace

TCustomColourForm::TCustomColourForm(CustomColourScreen& logic, QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TCustomColourForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);
  m_label2 = new QLabel(this);
  m_label2->setObjectName("Label2");
  layout->addWidget(m_label2);
  m_label3 = new QLabel(this);
  m_label3->setObjectName("Label3");
  layout->addWidget(m_label3);
  m_lNoCountries = new QLabel(this);
  m_lNoCountries->setObjectName("lNoCountries");
  layout->addWidget(m_lNoCountries);

  BuildGrid();
  layout->addWidget(m_grid, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton("Button3", "Add Country", &CustomColourScreen::AddCountry));
  buttons->addWidget(AddButton("Button2", "Edit Def", &CustomColourScreen::EditDef));
  buttons->addWidget(AddButton("Button4", "Delete Def", &CustomColourScreen::DeleteDef));
  buttons->addStretch(1);
  buttons->addWidget(AddButton("Button5", "Save", &CustomColourScreen::Save));
  buttons->addWidget(AddButton("Button1", "Back", &CustomColourScreen::Back));
  layout->addLayout(buttons);

  // The menu's entries act as the buttons do.
  m_popup = new QMenu(this);
  m_popup->setObjectName("PopupMenu1");
  const struct {
    const char* name;
    const char* text;
    void (CustomColourScreen::*action)();
  } items[] = {{"Add1", "Add", &CustomColourScreen::AddCountry},
               {"Edit1", "Edit", &CustomColourScreen::EditDef},
               {"Delete1", "Delete", &CustomColourScreen::DeleteDef}};
  for (const auto& item : items) {
    QAction* a = m_popup->addAction(item.text);
    a->setObjectName(item.name);
    connect(a, &QAction::triggered, this, [this, action = item.action] { Run(action); });
  }
  resize(620, 460);
}

void TCustomColourForm::BuildGrid() {
  m_grid = new QTableWidget(this);
  m_grid->setObjectName("StringGrid1");
  m_grid->setAccessibleName("Country colours");
  m_grid->setColumnCount(kColumns);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->verticalHeader()->setVisible(false);
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this] { Run(&CustomColourScreen::GridDoubleClick); });
  connect(m_grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_popup->popup(m_grid->viewport()->mapToGlobal(at)); });
}

QPushButton* TCustomColourForm::AddButton(const char* name, const char* text,
                                          void (CustomColourScreen::*action)()) {
  QPushButton* button = MakeButton(this, name, text);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

// Each definition's row is drawn in its colour, the name and colour text in bold; the
// placeholder row keeps the grid's own look.
void TCustomColourForm::FillGrid() {
  const GridState& grid = m_logic.StringGrid1;
  QStringList headers;
  for (const auto& h : grid.headers) headers << L1(h);
  m_grid->setHorizontalHeaderLabels(headers);
  m_grid->setRowCount(static_cast<int>(grid.rows.size()));
  QFont regular = m_grid->font();
  regular.setBold(false);
  QFont bold = regular;
  bold.setBold(true);
  for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r) {
    const auto& cells = grid.rows[static_cast<size_t>(r)];
    const std::optional<uint32_t> rgb = m_logic.RowColour(r + 1);
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem(
          c < static_cast<int>(cells.size()) ? L1(cells[static_cast<size_t>(c)]) : QString());
      if (rgb) {
        item->setForeground(QBrush(QColor::fromRgb(*rgb)));
        item->setFont(c < 2 ? bold : regular);
      }
      m_grid->setItem(r, c, item);
    }
  }
  if (grid.selectedRow >= 1 && grid.selectedRow <= m_grid->rowCount())
    m_grid->setCurrentCell(grid.selectedRow - 1, 0);
  else
    m_grid->clearSelection();
}

void TCustomColourForm::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_label2->setText(L1(m_logic.Label2.caption));
  m_label3->setText(L1(m_logic.Label3.caption));
  m_lNoCountries->setText(L1(m_logic.lNoCountries.caption));
  m_grid->blockSignals(true);
  FillGrid();
  m_grid->blockSignals(false);
  for (auto [name, state] : {std::pair{"Button3", &m_logic.Button3},
                             {"Button2", &m_logic.Button2},
                             {"Button4", &m_logic.Button4},
                             {"Button5", &m_logic.Button5},
                             {"Button1", &m_logic.Button1}}) {
    if (auto* b = findChild<QPushButton*>(name)) {
      b->setEnabled(state->enabled);
      b->setVisible(state->visible);
    }
  }
}

void TCustomColourForm::Run(void (CustomColourScreen::*action)()) {
  const int row = m_grid->currentRow();
  if (m_grid->rowCount() > 0 && row >= 0) m_logic.StringGrid1.selectedRow = row + 1;
  (m_logic.*action)();
  LoadFromLogic();
  if (m_logic.closeRequested) QDialog::accept();
}

void TCustomColourForm::reject() { Run(&CustomColourScreen::Close); }

}  // namespace dk
