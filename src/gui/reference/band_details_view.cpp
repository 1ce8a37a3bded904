#include "reference/band_details_view.h"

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

BandDetailsView::BandDetailsView(BandDetailsScreen& logic, QWidget* parent)
    : FieldExitView(parent), m_logic(logic) {
  setObjectName("TBDForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);

  auto* form = new QFormLayout;
  QLineEdit* name = AddEdit("fName", &Screen::fName, &Screen::OnNameExit);
  form->addRow(BuddyCaption("Band Name:", name, this), name);
  QLineEdit* comments = AddEdit("fComments", &Screen::fComments, nullptr);
  form->addRow(BuddyCaption("Comments:", comments, this), comments);
  QLineEdit* low = AddEdit("fLowFreqVal", &Screen::fLowFreqVal, &Screen::OnLowValueExit);
  QComboBox* lowUnit = AddCombo("cbLowFreqType", &Screen::cbLowFreqType, &Screen::OnLowUnitExit);
  lowUnit->setAccessibleName("Low frequency unit");
  form->addRow(BuddyCaption("Low Frequency Cutoff:", low, this), Row(low, lowUnit));
  QLineEdit* high = AddEdit("fHighFreqVal", &Screen::fHighFreqVal, &Screen::OnHighValueExit);
  QComboBox* highUnit =
      AddCombo("cbHighFreqType", &Screen::cbHighFreqType, &Screen::OnHighUnitExit);
  highUnit->setAccessibleName("High frequency unit");
  form->addRow(BuddyCaption("High Frequency Cutoff:", high, this), Row(high, highUnit));
  layout->addLayout(form);

  m_mErrors = MakeErrorMemo(this, "mErrors");
  layout->addWidget(BuddyCaption("Error Messages:", m_mErrors, this));
  layout->addWidget(m_mErrors, 1);

  auto* buttons = new QHBoxLayout;
  QPushButton* reset = AddButton("Button1", "R", &Screen::Button1, &Screen::Reset);
  reset->setAccessibleName("Reset");
  QPushButton* back = AddButton("Button2", "Back", &Screen::Button2, &Screen::Back);
  QPushButton* save = AddButton("btnSave", "Save", &Screen::btnSave, &Screen::Save);
  SetDefaultButton(save);
  buttons->addWidget(reset);
  buttons->addStretch(1);
  buttons->addWidget(back);
  buttons->addWidget(save);
  layout->addLayout(buttons);

  QWidget* order[] = {name, comments, low, lowUnit, high, highUnit, save, back, reset, m_mErrors};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  resize(480, 360);
}

QLineEdit* BandDetailsView::AddEdit(const char* name, EditState Screen::*state, Event exit) {
  QLineEdit* edit = MakeEdit(this, name);
  m_edits.emplace_back(edit, state);
  // Return runs the exit too ("editing done"); focus changes are the event filter's.
  AddReturnExit(edit, LogicEvent(m_logic, exit));
  return edit;
}

// Typed text is the logic's to resolve by its first letter.
QComboBox* BandDetailsView::AddCombo(const char* name, ComboState Screen::*state, Event exit) {
  QComboBox* combo = MakeTypedCombo(this, name);
  m_combos.emplace_back(combo, state);
  AddChoiceExit(combo, LogicEvent(m_logic, exit));
  return combo;
}

QPushButton* BandDetailsView::AddButton(const char* name, const char* text,
                                        ButtonState Screen::*state, Event action) {
  // "R" and Back drop what was typed: leaving the field first would only check it in vain.
  QPushButton* button =
      AddRunButton(name, text, LogicEvent(m_logic, action), action == &Screen::Save);
  m_buttons.emplace_back(button, state);
  return button;
}

void BandDetailsView::LoadFromLogic() {
  Reopen();
  Sync();
  auto* name = findChild<QLineEdit*>("fName");
  name->setFocus();
  name->selectAll();
}

void BandDetailsView::Sync() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  ShowEdits(m_edits, m_logic);
  ShowCombos(m_combos, m_logic);
  ShowErrors(m_mErrors, m_logic.mErrors.text);
  ShowButtons(m_buttons, m_logic);
}

void BandDetailsView::CopyIn() {
  CopyEdits(m_edits, m_logic);
  CopyCombos(m_combos, m_logic);
}

bool BandDetailsView::CloseRequested() const { return m_logic.closeRequested; }

void BandDetailsView::Back() { m_logic.Back(); }

}  // namespace dk
