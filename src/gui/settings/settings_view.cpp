#include "settings/settings_view.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

namespace {

// The pickers work in UTC, so that no moment of the day falls into a daylight-saving gap.
QDateTime ToQt(const LocalDateTime& value) {
  return QDateTime(QDate(value.year, value.month, value.day), QTime(value.hour, value.minute),
                   Qt::UTC);
}

LocalDateTime FromQt(const QDateTime& value) {
  const QDate date = value.date();
  const QTime time = value.time();
  return {date.year(), date.month(), date.day(), time.hour(), time.minute()};
}
}  // namespace

SettingsView::SettingsView(SettingsScreen& logic, QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TSettingsForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  QLabel* title = AddLabel("lTitle", &SettingsScreen::lTitle);
  QFont big = title->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.4);
  title->setFont(big);
  layout->addWidget(title);

  // Widgets are made in tab order: the operator's texts, the dates, the switch, the managers,
  // then Save, Back and "R".
  auto* columns = new QHBoxLayout;
  auto* who = new QFormLayout;
  AddEdit(who, &SettingsScreen::fFirstName, "fFirstName", "First Name:");
  AddEdit(who, &SettingsScreen::fLastName, "fLastName", "Last Name:");
  AddEdit(who, &SettingsScreen::fAddress1, "fAddress1", "Address1:");
  AddEdit(who, &SettingsScreen::fAddress2, "fAddress2", "Address2:");
  AddEdit(who, &SettingsScreen::fCity, "fCity", "City:");
  AddEdit(who, &SettingsScreen::fProvState, "fProvState", "Prov/State:");
  AddEdit(who, &SettingsScreen::fPostalZip, "fPostalZip", "Postal/Zip:");
  AddEdit(who, &SettingsScreen::fCountry, "fCountry", "Country:");
  columns->addLayout(who, 3);
  auto* when = new QFormLayout;
  AddPicker(when, &SettingsScreen::fFLD, "fFLD", "First Log Date:");
  AddPicker(when, &SettingsScreen::fLLD, "fLLD", "Latest Log Date:");
  AddPicker(when, &SettingsScreen::fFRD, "fFRD", "First RR Date:");
  AddPicker(when, &SettingsScreen::fLRD, "fLRD", "Latest RR Date:");
  m_fAPRR = new QCheckBox("Auto-Post Reception Reports to Logs:", this);
  m_fAPRR->setObjectName("fAPRR");
  m_fAPRR->setLayoutDirection(Qt::RightToLeft);  // the caption before its box
  when->addRow(m_fAPRR);
  columns->addLayout(when, 2);
  layout->addLayout(columns);

  auto* managers = new QGridLayout;
  const struct {
    const char* line;
    LabelState SettingsScreen::*lineState;
    const char* button;
    const char* text;
    ButtonState SettingsScreen::*buttonState;
    void (SettingsScreen::*action)();
  } rows[] = {
      {"Label11", &SettingsScreen::Label11, "Button3", "&Locations Manager",
       &SettingsScreen::Button3, &SettingsScreen::LocationsManager},
      {"Label12", &SettingsScreen::Label12, "Button4", "E&quipSets Manager",
       &SettingsScreen::Button4, &SettingsScreen::EquipSetsManager},
      {"Label13", &SettingsScreen::Label13, "Button5", "&Networks Manager",
       &SettingsScreen::Button5, &SettingsScreen::NetworksManager},
      {"Label19", &SettingsScreen::Label19, "btnRBM", "&Frequency Bands Mgr",
       &SettingsScreen::btnRBM, &SettingsScreen::BandsManager},
      {"Label18", &SettingsScreen::Label18, "Button7", "&Edit", &SettingsScreen::Button7,
       &SettingsScreen::CustomColours},
  };
  int row = 0;
  for (const auto& r : rows)
    AddManagerRow(managers, row++, AddLabel(r.line, r.lineState),
                  AddButton(r.button, r.text, r.buttonState, r.action));
  layout->addLayout(managers);
  layout->addStretch(1);

  QLabel* version = AddLabel("Label20", &SettingsScreen::Label20);
  layout->addWidget(version, 0, Qt::AlignRight);

  auto* buttons = new QHBoxLayout;
  QPushButton* save =
      AddButton("Button2", "&Save", &SettingsScreen::Button2, &SettingsScreen::Save);
  SetDefaultButton(save);
  QPushButton* back =
      AddButton("Button1", "&Back", &SettingsScreen::Button1, &SettingsScreen::Back);
  QPushButton* reset = AddButton("Button8", "&R", &SettingsScreen::Button8, &SettingsScreen::Reset);
  reset->setAccessibleName("Reset");
  QPushButton* deleteDataset = AddButton("Button6", "Delete Dataset", &SettingsScreen::Button6,
                                         &SettingsScreen::DeleteDataset);
  buttons->addWidget(reset);
  buttons->addWidget(deleteDataset);
  buttons->addStretch(1);
  buttons->addWidget(back);
  buttons->addWidget(save);
  layout->addLayout(buttons);
  resize(720, 480);
}

QLineEdit* SettingsView::AddEdit(QFormLayout* form, EditState SettingsScreen::*state,
                                 const char* name, const char* caption) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  auto* label = new QLabel(caption, this);
  label->setBuddy(edit);
  form->addRow(label, edit);
  m_edits.emplace_back(edit, state);
  return edit;
}

QDateTimeEdit* SettingsView::AddPicker(QFormLayout* form,
                                       DateTimePickerState SettingsScreen::*state, const char* name,
                                       const char* caption) {
  auto* picker = new QDateTimeEdit(this);
  picker->setObjectName(name);
  picker->setDisplayFormat("yyyy-MM-dd HH:mm");
  picker->setCalendarPopup(true);
  picker->setTimeSpec(Qt::UTC);
  // The years a stored date text can name.
  picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
  auto* label = new QLabel(caption, this);
  label->setBuddy(picker);
  form->addRow(label, picker);
  m_pickers.emplace_back(picker, state);
  return picker;
}

QPushButton* SettingsView::AddButton(const char* name, const char* text,
                                     ButtonState SettingsScreen::*state,
                                     void (SettingsScreen::*action)()) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  m_buttons.emplace_back(button, state);
  return button;
}

QLabel* SettingsView::AddLabel(const char* name, LabelState SettingsScreen::*state) {
  auto* label = new QLabel(this);
  label->setObjectName(name);
  m_labels.emplace_back(label, state);
  return label;
}

void SettingsView::AddManagerRow(QGridLayout* grid, int row, QLabel* line, QPushButton* button) {
  grid->addWidget(line, row, 0);
  grid->addWidget(button, row, 1);
  grid->setColumnStretch(0, 1);
}

void SettingsView::LoadFromLogic() {
  Sync();
  if (auto* first = findChild<QLineEdit*>("fFirstName")) {
    first->setFocus();
    first->selectAll();
  }
}

void SettingsView::Sync() {
  setWindowTitle(L1(m_logic.caption));
  for (auto [edit, state] : m_edits) {
    const EditState& s = m_logic.*state;
    edit->setMaxLength(s.maxLength);
    const QString text = L1(s.text);
    if (edit->text() != text) edit->setText(text);
    edit->setEnabled(s.enabled);
    edit->setVisible(s.visible);
  }
  for (auto [picker, state] : m_pickers) {
    const DateTimePickerState& s = m_logic.*state;
    picker->setDateTime(ToQt(s.value));
    picker->setEnabled(s.enabled);
    picker->setVisible(s.visible);
  }
  m_fAPRR->setChecked(m_logic.fAPRR.checked);
  m_fAPRR->setEnabled(m_logic.fAPRR.enabled);
  m_fAPRR->setVisible(m_logic.fAPRR.visible);
  for (auto [label, state] : m_labels) {
    label->setText(L1((m_logic.*state).caption));
    label->setVisible((m_logic.*state).visible);
  }
  for (auto [button, state] : m_buttons) {
    button->setEnabled((m_logic.*state).enabled);
    button->setVisible((m_logic.*state).visible);
  }
}

void SettingsView::CopyIn() {
  for (auto [edit, state] : m_edits) (m_logic.*state).text = edit->text().toLatin1().toStdString();
  for (auto [picker, state] : m_pickers) (m_logic.*state).value = FromQt(picker->dateTime());
  m_logic.fAPRR.checked = m_fAPRR->isChecked();
}

void SettingsView::Run(void (SettingsScreen::*action)()) {
  CopyIn();
  (m_logic.*action)();
  Sync();
  if (m_logic.closeRequested) QDialog::accept();
}

void SettingsView::reject() { Run(&SettingsScreen::Back); }

}  // namespace dk
