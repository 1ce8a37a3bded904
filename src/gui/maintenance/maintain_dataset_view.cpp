#include "maintenance/maintain_dataset_view.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

MaintainDatasetView::MaintainDatasetView(MaintainDatasetScreen& logic, WaitScreen& wait,
                                         QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TDelDataForm");
  setModal(true);
  m_wait = new WaitView(wait, this);
  m_logic.SetWaitDisplay(m_wait);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);
  AddNotes(layout);

  // Widgets are made in tab order: row by row its count, "Delete" and "Reindex"; then the buttons.
  auto* grid = new QGridLayout;
  const char* columnNames[] = {"lDataset", "lRecordsOnFile", "lDelete", "lReindex"};
  for (int c = 0; c < 4; ++c) {
    auto* title = new QLabel(MaintainDatasetScreen::kColumnTitles[static_cast<size_t>(c)], this);
    title->setObjectName(columnNames[c]);
    grid->addWidget(title, 0, c, c >= 2 ? Qt::AlignHCenter : Qt::Alignment());
  }
  int line = 1;
  for (const auto& names : MaintainDatasetScreen::Rows()) AddRow(grid, line++, names);
  grid->setColumnStretch(0, 1);
  layout->addLayout(grid);
  layout->addStretch(1);

  auto* buttons = new QHBoxLayout;
  // The backup buttons stand apart on the left, before Submit in the tab order as on screen.
  m_backUp = AddButton("Button3", "Back Up Now", &MaintainDatasetScreen::BackUpNow);
  m_restore = AddButton("Button4", "Restore...", &MaintainDatasetScreen::Restore);
  m_submit = AddButton("Button1", "Submit", &MaintainDatasetScreen::Submit);
  m_back = AddButton("Button2", "Back", &MaintainDatasetScreen::Back);
  buttons->addWidget(m_backUp);
  buttons->addWidget(m_restore);
  buttons->addStretch(1);
  buttons->addWidget(m_submit);
  buttons->addWidget(m_back);
  layout->addLayout(buttons);
}

MaintainDatasetView::~MaintainDatasetView() { m_logic.SetWaitDisplay(nullptr); }

void MaintainDatasetView::AddNotes(QVBoxLayout* layout) {
  int n = 1;
  for (const char* note : MaintainDatasetScreen::kNotes) {
    auto* label = new QLabel(note, this);
    label->setObjectName(QString("lNote%1").arg(n++));
    label->setWordWrap(true);
    if (n == 2) {  // "Note:" leads the warning
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
    }
    layout->addWidget(label);
  }
}

void MaintainDatasetView::AddRow(QGridLayout* grid, int line,
                                 const MaintainDatasetScreen::RowNames& names) {
  const QString caption = QString::fromLatin1(
      DatasetCaption(names.dataset).data(), static_cast<int>(DatasetCaption(names.dataset).size()));
  auto* label = new QLabel(caption, this);
  label->setObjectName(QString("l") + names.count);
  Row row;
  row.count = new QLineEdit(this);
  row.count->setObjectName(names.count);
  row.count->setReadOnly(true);
  row.count->setAlignment(Qt::AlignRight);
  row.count->setMaximumWidth(row.count->fontMetrics().horizontalAdvance("0000000") + 16);
  label->setBuddy(row.count);
  row.deleteBox = new QCheckBox(this);
  row.deleteBox->setObjectName(names.deleteBox);
  row.deleteBox->setAccessibleName("Delete " + caption);
  row.reindexBox = new QCheckBox(this);
  row.reindexBox->setObjectName(names.reindexBox);
  row.reindexBox->setAccessibleName("Reindex " + caption);
  const Dataset d = names.dataset;
  connect(row.deleteBox, &QCheckBox::clicked, this,
          [this, d] { Run([this, d] { m_logic.DeleteBoxClicked(d); }); });
  connect(row.reindexBox, &QCheckBox::clicked, this,
          [this, d] { Run([this, d] { m_logic.ReindexBoxClicked(d); }); });
  grid->addWidget(label, line, 0);
  grid->addWidget(row.count, line, 1);
  grid->addWidget(row.deleteBox, line, 2, Qt::AlignHCenter);
  grid->addWidget(row.reindexBox, line, 3, Qt::AlignHCenter);
  m_rows[d] = row;
}

QPushButton* MaintainDatasetView::AddButton(const char* name, const char* text,
                                            void (MaintainDatasetScreen::*action)()) {
  QPushButton* button = MakeButton(this, name, text);
  connect(button, &QPushButton::clicked, this,
          [this, event = LogicEvent(m_logic, action)] { Run(event); });
  return button;
}

void MaintainDatasetView::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  for (auto& [dataset, row] : m_rows) {
    row.count->setText(L1(m_logic.Count(dataset).text));
    row.deleteBox->setChecked(m_logic.DeleteBox(dataset).checked);
    row.reindexBox->setChecked(m_logic.ReindexBox(dataset).checked);
  }
  SetButton(m_submit, m_logic.Button1);
  SetButton(m_back, m_logic.Button2);
  SetButton(m_backUp, m_logic.Button3);
  SetButton(m_restore, m_logic.Button4);
}

void MaintainDatasetView::CopyToLogic() {
  for (auto& [dataset, row] : m_rows) {
    m_logic.DeleteBox(dataset).checked = row.deleteBox->isChecked();
    m_logic.ReindexBox(dataset).checked = row.reindexBox->isChecked();
  }
}

// While a Submit runs the event loop turns; what the operator does in this window meanwhile is
// put back as the logic has it.
template <class Action>
void MaintainDatasetView::Run(Action action) {
  if (!m_logic.Busy()) {
    CopyToLogic();
    action();
  }
  LoadFromLogic();
  if (!m_logic.closeRequested) return;
  QDialog::accept();
  // Every window closes (each modal loop and then the main one) so that the chosen backup can
  // be put back; the program then opens them again.
  if (m_logic.RestoreChosen()) QCoreApplication::exit(0);
}

void MaintainDatasetView::reject() {
  Run([this] { m_logic.Back(); });
}

}  // namespace dk
