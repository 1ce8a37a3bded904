#include "reference/t_bd_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QValidator>

#include "foundation/view_support.h"

namespace dk {

namespace {

QLayout* Row(QWidget* value, QWidget* unit) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(value, 1);
  row->addWidget(unit);
  return row;
}

}  // namespace

TBDForm::TBDForm(BandDetailsScreen& logic, QWidget* parent)
    : FieldExitView(parent), m_logic(logic) {
  setObjectName("TBDForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = new QLabel(this);
  m_title->setObjectName("lTitle");
  QFont big = m_title->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.4);
  m_title->setFont(big);
  layout->addWidget(m_title);

  auto* form = new QFormLayout;
  QLineEdit* name = AddEdit("fName", &Screen::fName, &Screen::OnNameExit);
  form->addRow(Caption("Band Name:", name), name);
  QLineEdit* comments = AddEdit("fComments", &Screen::fComments, nullptr);
  form->addRow(Caption("Comments:", comments), comments);
  QLineEdit* low = AddEdit("fLowFreqVal", &Screen::fLowFreqVal, &Screen::OnLowValueExit);
  QComboBox* lowUnit = AddCombo("cbLowFreqType", &Screen::cbLowFreqType, &Screen::OnLowUnitExit);
  lowUnit->setAccessibleName("Low frequency unit");
  form->addRow(Caption("Low Frequency Cutoff:", low), Row(low, lowUnit));
  QLineEdit* high = AddEdit("fHighFreqVal", &Screen::fHighFreqVal, &Screen::OnHighValueExit);
  QComboBox* highUnit =
      AddCombo("cbHighFreqType", &Screen::cbHighFreqType, &Screen::OnHighUnitExit);
  highUnit->setAccessibleName("High frequency unit");
  form->addRow(Caption("High Frequency Cutoff:", high), Row(high, highUnit));
  layout->addLayout(form);

  m_mErrors = new QPlainTextEdit(this);
  m_mErrors->setObjectName("mErrors");
  m_mErrors->setReadOnly(true);
  m_mErrors->setStyleSheet("color: red;");
  layout->addWidget(Caption("Error Messages:", m_mErrors));
  layout->addWidget(m_mErrors, 1);

  auto* buttons = new QHBoxLayout;
  QPushButton* reset = AddButton("Button1", "R", &Screen::Button1, &Screen::Reset);
  reset->setAccessibleName("Reset");
  QPushButton* back = AddButton("Button2", "Back", &Screen::Button2, &Screen::Back);
  QPushButton* save = AddButton("btnSave", "Save", &Screen::btnSave, &Screen::Save);
  buttons->addWidget(reset);
  buttons->addStretch(1);
  buttons->addWidget(back);
  buttons->addWidget(save);
  layout->addLayout(buttons);

  QWidget* order[] = {name, comments, low, lowUnit, high, highUnit, save, back, reset, m_mErrors};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  resize(480, 360);
}

QLineEdit* TBDForm::AddEdit(const char* name, EditState Screen::*state, Event exit) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  edit->setValidator(new Latin1Validator(edit));
  m_edits.emplace_back(edit, state);
  if (exit) {
    AddExit(edit, Bind(exit));
    // Return runs the exit too ("editing done"); focus changes are the event filter's.
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { RunExit(edit); });
  }
  return edit;
}

QComboBox* TBDForm::AddCombo(const char* name, ComboState Screen::*state, Event exit) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(name);
  combo->setEditable(true);
  // Typed text is the logic's to resolve by its first letter: no new items, no completion.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  combo->setValidator(new Latin1Validator(combo));
  m_combos.emplace_back(combo, state);
  AddExit(combo, Bind(exit));
  connect(combo, &QComboBox::activated, this, [this, combo] { RunExit(combo); });
  return combo;
}

QPushButton* TBDForm::AddButton(const char* name, const char* text, ButtonState Screen::*state,
                                Event action) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  button->setAutoDefault(false);
  m_buttons.emplace_back(button, state);
  // "R" and Back drop what was typed: leaving the field first would only check it in vain.
  const bool leaveField = action == &Screen::Save;
  connect(button, &QPushButton::clicked, this,
          [this, action, leaveField] { Run(Bind(action), leaveField); });
  return button;
}

QLabel* TBDForm::Caption(const char* text, QWidget* buddy) {
  auto* label = new QLabel(text, this);
  label->setBuddy(buddy);
  return label;
}

FieldExitView::Action TBDForm::Bind(Event event) {
  if (event == nullptr) return {};
  return [this, event] { (m_logic.*event)(); };
}

void TBDForm::LoadFromLogic() {
  Reopen();
  Sync();
  auto* name = findChild<QLineEdit*>("fName");
  name->setFocus();
  name->selectAll();
}

void TBDForm::Sync() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  for (auto [edit, state] : m_edits) SetEdit(edit, m_logic.*state);
  for (auto [combo, state] : m_combos) {
    const QSignalBlocker block(combo);
    SetCombo(combo, m_logic.*state);
  }
  QString errors = L1(m_logic.mErrors.text);
  errors.replace('\r', '\n');
  if (errors.endsWith('\n')) errors.chop(1);
  if (m_mErrors->toPlainText() != errors) m_mErrors->setPlainText(errors);
  for (auto [button, state] : m_buttons) {
    button->setEnabled((m_logic.*state).enabled);
    button->setVisible((m_logic.*state).visible);
  }
}

void TBDForm::CopyIn() {
  for (auto [edit, state] : m_edits) (m_logic.*state).text = Latin1(edit->text());
  for (auto [combo, state] : m_combos) CopyCombo(combo, m_logic.*state);
}

bool TBDForm::CloseRequested() const { return m_logic.closeRequested; }

void TBDForm::Back() { m_logic.Back(); }

}  // namespace dk
