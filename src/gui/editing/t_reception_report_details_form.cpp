#include "editing/t_reception_report_details_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

TReceptionReportDetailsForm::TReceptionReportDetailsForm(ReceptionReportScreen& logic,
                                                         QWidget* parent)
    : FieldExitView(parent), m_logic(logic) {
  setObjectName("TReceptionReportDetailsForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  m_title = new QLabel(this);
  m_title->setObjectName("lTitle");
  QFont big = m_title->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.4);
  m_title->setFont(big);
  top->addWidget(m_title);
  top->addStretch(1);
  top->addLayout(BuildClock());
  layout->addLayout(top);

  m_report = new QLabel(this);
  m_report->setObjectName("lReport");
  layout->addWidget(m_report);
  layout->addLayout(BuildFields());

  m_memo = new QPlainTextEdit(this);
  m_memo->setObjectName("Memo1");
  m_memo->setReadOnly(true);
  m_memo->setStyleSheet("color: red;");
  m_memo->setMaximumHeight(m_memo->fontMetrics().lineSpacing() * 4 + 12);
  layout->addWidget(Caption("Error Messages", m_memo));
  layout->addWidget(m_memo);
  layout->addLayout(BuildButtons());
  layout->addStretch(1);

  m_timer1 = new QTimer(this);
  m_timer1->setObjectName("Timer1");
  m_timer1->setInterval(1000);
  connect(m_timer1, &QTimer::timeout, this, [this] {
    m_logic.Tick();
    SyncClock();
  });
  m_timer1->start();
  resize(640, 420);
}

QLineEdit* TReceptionReportDetailsForm::AddEdit(const char* name, EditState Screen::*state,
                                                Action exit) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  edit->setValidator(new Latin1Validator(edit));
  m_edits.emplace_back(edit, state);
  if (exit) {
    AddExit(edit, std::move(exit));
    // Return runs the exit too; focus changes are the event filter's.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { RunExit(edit); });
  }
  return edit;
}

QComboBox* TReceptionReportDetailsForm::AddCombo(const char* name, ComboState Screen::*state,
                                                 Action exit) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(name);
  combo->setEditable(true);
  // Typed text is the logic's to resolve: no new items and no completion.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  combo->setValidator(new Latin1Validator(combo));
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(24);
  m_combos.emplace_back(combo, state);
  AddExit(combo, std::move(exit));
  return combo;
}

QPushButton* TReceptionReportDetailsForm::AddButton(const char* name, const char* text,
                                                    ButtonState Screen::*state,
                                                    void (Screen::*action)()) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  button->setAutoDefault(false);
  m_buttons.emplace_back(button, state);
  if (action != nullptr)
    connect(button, &QPushButton::clicked, this,
            [this, action] { Run([this, action] { (m_logic.*action)(); }); });
  return button;
}

QLabel* TReceptionReportDetailsForm::Caption(const char* text, QWidget* buddy) {
  auto* label = new QLabel(text, this);
  label->setBuddy(buddy);
  return label;
}

QLayout* TReceptionReportDetailsForm::BuildFields() {
  auto* form = new QFormLayout;
  auto& s = m_logic;
  QLineEdit* date = AddEdit("fDate", &Screen::fDate, [&s] { s.OnDateExit(); });
  QLineEdit* time = AddEdit("fTime", &Screen::fTime, [&s] { s.OnTimeExit(); });
  const int digit = fontMetrics().horizontalAdvance('0');
  date->setMaximumWidth(digit * 14);
  time->setMaximumWidth(digit * 8);
  auto* when = new QHBoxLayout;
  when->addWidget(date);
  when->addSpacing(12);
  when->addWidget(Caption("Time:", time));
  when->addWidget(time);
  when->addStretch(1);
  form->addRow(Caption("Date:", date), when);

  QComboBox* location = AddCombo("ComboBox3", &Screen::ComboBox3, [&s] { s.OnLocationExit(); });
  connect(location, &QComboBox::activated, this,
          [this] { Run([this] { m_logic.OnLocationSelected(); }); });
  auto* from = new QHBoxLayout;
  from->addWidget(location, 1);
  QPushButton* locations =
      AddButton("Button5", "Manager", &Screen::Button5, &Screen::LocationsManager);
  locations->setAccessibleName("Locations Manager");
  from->addWidget(locations);
  form->addRow(Caption("From Location:", location), from);

  QComboBox* set = AddCombo("ComboBox4", &Screen::ComboBox4, [&s] { s.OnEquipSetExit(); });
  connect(set, &QComboBox::activated, this, [this, set] { RunExit(set); });
  auto* with = new QHBoxLayout;
  with->addWidget(set, 1);
  QPushButton* sets = AddButton("Button6", "Manager", &Screen::Button6, &Screen::EquipSetsManager);
  sets->setAccessibleName("Equipment Sets Manager");
  with->addWidget(sets);
  form->addRow(Caption("with Equipment Set:", set), with);

  QLineEdit* quality = AddEdit("fSignalQuality", &Screen::fSignalQuality);
  form->addRow(Caption("Signal Quality:", quality), quality);
  QLineEdit* activity = AddEdit("fActivityReport", &Screen::fActivityReport);
  form->addRow(Caption("Activity Report:", activity), activity);

  QLineEdit* distance = AddEdit("fDistance", &Screen::fDistance);
  distance->setReadOnly(true);
  distance->setAlignment(Qt::AlignRight);
  distance->setMaximumWidth(digit * 10);
  auto* far = new QHBoxLayout;
  far->addWidget(distance);
  far->addWidget(new QLabel("km", this));
  far->addStretch(1);
  form->addRow(Caption("Distance:", distance), far);

  setTabOrder(date, time);
  setTabOrder(time, location);
  setTabOrder(location, locations);
  setTabOrder(locations, set);
  setTabOrder(set, sets);
  setTabOrder(sets, quality);
  setTabOrder(quality, activity);
  setTabOrder(activity, distance);
  return form;
}

QLayout* TReceptionReportDetailsForm::BuildButtons() {
  auto* row = new QHBoxLayout;
  QPushButton* reset = AddButton("Button8", "R", &Screen::Button8, &Screen::Reset);
  reset->setAccessibleName("Reset");
  // "?" has no action.
  QPushButton* help = AddButton("Button4", "?", &Screen::Button4, nullptr);
  help->setAccessibleName("Help");
  row->addWidget(reset);
  row->addWidget(help);
  row->addStretch(1);
  row->addWidget(AddButton("Button1", "Back", &Screen::Button1, &Screen::Back));
  row->addWidget(AddButton("Button3", "Save and New", &Screen::Button3, &Screen::SaveAndNew));
  row->addWidget(AddButton("Button2", "Save", &Screen::Button2, &Screen::Save));
  return row;
}

QLayout* TReceptionReportDetailsForm::BuildClock() {
  auto* clock = new QHBoxLayout;
  m_lDate = new QLabel(this);
  m_lDate->setObjectName("lDate");
  m_lTime = new QLabel(this);
  m_lTime->setObjectName("lTime");
  clock->addWidget(Caption("Date:", m_lDate));
  clock->addWidget(m_lDate);
  clock->addSpacing(8);
  clock->addWidget(Caption("Time:", m_lTime));
  clock->addWidget(m_lTime);
  return clock;
}

void TReceptionReportDetailsForm::LoadFromLogic() {
  Reopen();
  m_logic.Tick();
  Sync();
  auto* date = findChild<QLineEdit*>("fDate");
  date->setFocus();
  date->selectAll();
}

void TReceptionReportDetailsForm::Sync() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_report->setText(L1(m_logic.lReport.caption));
  for (auto [edit, state] : m_edits) SetEdit(edit, m_logic.*state);
  for (auto [combo, state] : m_combos) {
    const QSignalBlocker block(combo);
    SetCombo(combo, m_logic.*state);
  }
  QString errors = L1(m_logic.Memo1.text);
  errors.replace('\r', '\n');
  if (errors.endsWith('\n')) errors.chop(1);
  if (m_memo->toPlainText() != errors) m_memo->setPlainText(errors);
  for (auto [button, state] : m_buttons) SetButton(button, m_logic.*state);
  SyncClock();
}

void TReceptionReportDetailsForm::SyncClock() {
  m_lDate->setText(L1(m_logic.lDate.caption));
  m_lTime->setText(L1(m_logic.lTime.caption));
}

void TReceptionReportDetailsForm::CopyIn() {
  for (auto [edit, state] : m_edits) (m_logic.*state).text = Latin1(edit->text());
  for (auto [combo, state] : m_combos) CopyCombo(combo, m_logic.*state);
}

bool TReceptionReportDetailsForm::CloseRequested() const { return m_logic.closeRequested; }

void TReceptionReportDetailsForm::Back() { m_logic.Back(); }

}  // namespace dk
