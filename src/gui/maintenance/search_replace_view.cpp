#include "maintenance/search_replace_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

namespace {

using Screen = SearchReplaceScreen;

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // Return never submits a row by accident: every Submit changes the stores at once.
  button->setAutoDefault(false);
  return button;
}

// The box shows the logic's entries; a box without a choice shows none (a list-only box would
// otherwise take its first entry when it is filled).
void ShowBox(QComboBox* box, const ComboState& state) {
  SetCombo(box, state);
  if (state.itemIndex < 0 || state.itemIndex >= box->count()) box->setCurrentIndex(-1);
}

}  // namespace

SearchReplaceView::SearchReplaceView(SearchReplaceScreen& logic, QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TSRForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = new QLabel(this);
  m_title->setObjectName("lTitle");
  QFont big = Bold(m_title->font());
  big.setPointSizeF(big.pointSizeF() * 1.4);
  m_title->setFont(big);
  layout->addWidget(m_title);
  layout->addLayout(BuildWarning());

  m_heading = new QLabel(this);
  m_heading->setObjectName("lSearchReplace");
  layout->addWidget(m_heading);
  layout->addLayout(BuildRows());
  layout->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_back = NewButton(this, "Button5", Screen::kBackCaption);
  connect(m_back, &QPushButton::clicked, this, [this] { Run([this] { m_logic.Back(); }); });
  buttons->addWidget(m_back);
  layout->addLayout(buttons);
}

QLayout* SearchReplaceView::BuildWarning() {
  auto* row = new QHBoxLayout;
  m_warning = new QLabel(this);
  m_warning->setObjectName("lWarning");
  m_warning->setFont(Bold(m_warning->font()));
  m_warningText = new QLabel(this);
  m_warningText->setObjectName("lWarningText");
  m_warningText->setWordWrap(true);
  row->addWidget(m_warning, 0, Qt::AlignTop);
  row->addWidget(m_warningText, 1);
  return row;
}

// Widgets are made in tab order: row by row its search box, replace box and Submit.
QGridLayout* SearchReplaceView::BuildRows() {
  auto* grid = new QGridLayout;
  int line = 0;
  for (const auto& names : Screen::Rows()) {
    m_rows[static_cast<size_t>(line)] = AddRow(grid, line, names);
    ++line;
  }
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(4, 1);
  return grid;
}

SearchReplaceView::RowWidgets SearchReplaceView::AddRow(QGridLayout* grid, int line,
                                                        const Screen::RowNames& names) {
  const QString rowCaption = QString::fromLatin1(names.caption);
  auto* label = new QLabel(rowCaption, this);
  label->setObjectName(names.label);
  label->setFont(Bold(label->font()));
  grid->addWidget(label, line, 0);

  RowWidgets row;
  row.row = names.row;
  row.search = AddBox(names.searchBox, Screen::kSearchCaption, rowCaption, grid, line, 1);
  row.replace = AddBox(names.replaceBox, Screen::kReplaceCaption, rowCaption, grid, line, 3);
  row.submit = NewButton(this, names.button, Screen::kSubmitCaption);
  row.submit->setAccessibleDescription(rowCaption);
  const Screen::Row which = names.row;
  connect(row.submit, &QPushButton::clicked, this,
          [this, which] { Run([this, which] { m_logic.Submit(which); }); });
  grid->addWidget(row.submit, line, 5);
  return row;
}

// A list-only box with its caption as buddy; the row it belongs to is its description, since
// every row has a "Search:" and a "Replace With:" box.
QComboBox* SearchReplaceView::AddBox(const char* name, const char* caption,
                                     const QString& rowCaption, QGridLayout* grid, int line,
                                     int column) {
  auto* box = new QComboBox(this);
  box->setObjectName(name);
  box->setEditable(false);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(20);
  box->setAccessibleDescription(rowCaption);
  auto* label = new QLabel(caption, this);
  label->setObjectName(QString("l") + name);
  label->setBuddy(box);
  grid->addWidget(label, line, column);
  grid->addWidget(box, line, column + 1);
  return box;
}

void SearchReplaceView::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_warning->setText(L1(m_logic.lWarning.caption));
  m_warningText->setText(L1(m_logic.lWarningText.caption));
  m_heading->setText(L1(m_logic.lSearchReplace.caption));
  for (const RowWidgets& row : m_rows) {
    ShowBox(row.search, m_logic.SearchBox(row.row));
    ShowBox(row.replace, m_logic.ReplaceBox(row.row));
    SetButton(row.submit, m_logic.SubmitButton(row.row));
  }
  SetButton(m_back, m_logic.Button5);
}

void SearchReplaceView::CopyToLogic() {
  for (const RowWidgets& row : m_rows) {
    CopyCombo(row.search, m_logic.SearchBox(row.row));
    CopyCombo(row.replace, m_logic.ReplaceBox(row.row));
  }
}

template <class Action>
void SearchReplaceView::Run(Action action) {
  CopyToLogic();
  action();
  LoadFromLogic();
  if (m_logic.closeRequested) QDialog::accept();
}

void SearchReplaceView::reject() {
  Run([this] { m_logic.Back(); });
}

}  // namespace dk
