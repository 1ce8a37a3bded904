#include "editing/t_station_details_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QValidator>

#include "foundation/view_support.h"

namespace dk {

TStationDetailsForm::TStationDetailsForm(StationDetailsScreen& logic, QWidget* parent)
    : FieldExitView(parent), m_logic(logic) {
  setObjectName("TStationDetailsForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = new QLabel(this);
  m_title->setObjectName("lTitle");
  QFont big = m_title->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.4);
  m_title->setFont(big);
  layout->addWidget(m_title);

  auto* columns = new QHBoxLayout;
  columns->addLayout(BuildLeftColumn(), 1);
  columns->addSpacing(12);
  columns->addLayout(BuildRightColumn(), 1);
  layout->addLayout(columns);

  auto* saveRow = new QHBoxLayout;
  QPushButton* save = AddButton("Button2", "Save", &Screen::Button2, &Screen::Save);
  QPushButton* back = AddButton("Button1", "Back", &Screen::Button1, &Screen::Back);
  QPushButton* reset = AddButton("Button7", "R", &Screen::Button7, &Screen::Reset);
  reset->setAccessibleName("Reset");
  saveRow->addWidget(reset);
  saveRow->addStretch(1);
  saveRow->addWidget(back);
  saveRow->addWidget(save);

  m_memo = new QPlainTextEdit(this);
  m_memo->setObjectName("Memo1");
  m_memo->setReadOnly(true);
  m_memo->setStyleSheet("color: red;");
  m_memo->setMaximumHeight(m_memo->fontMetrics().lineSpacing() * 5 + 12);
  layout->addWidget(Caption("Error Messages:", m_memo));
  layout->addWidget(m_memo);
  layout->addLayout(saveRow);
  layout->addWidget(BuildReports(), 1);
  resize(980, 720);
}

QLineEdit* TStationDetailsForm::AddEdit(const char* name, EditState Screen::*state, Action exit) {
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

QComboBox* TStationDetailsForm::AddCombo(const char* name, ComboState Screen::*state, Action exit) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(name);
  combo->setEditable(true);
  // Typed text is the logic's to resolve: no new items and no completion ("M" is not "mW").
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  combo->setValidator(new Latin1Validator(combo));
  m_combos.emplace_back(combo, state);
  AddExit(combo, std::move(exit));
  connect(combo, &QComboBox::activated, this, [this, combo] { RunExit(combo); });
  return combo;
}

QPushButton* TStationDetailsForm::AddButton(const char* name, const char* text,
                                            ButtonState Screen::*state, void (Screen::*action)()) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  button->setAutoDefault(false);
  m_buttons.emplace_back(button, state);
  connect(button, &QPushButton::clicked, this,
          [this, action] { Run([this, action] { (m_logic.*action)(); }); });
  return button;
}

QLabel* TStationDetailsForm::Caption(const char* text, QWidget* buddy) {
  auto* label = new QLabel(text, this);
  label->setBuddy(buddy);
  return label;
}

QLayout* TStationDetailsForm::Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : widgets) row->addWidget(w);
  return row;
}

QLayout* TStationDetailsForm::BuildLeftColumn() {
  auto* form = new QFormLayout;
  auto& s = m_logic;
  QLineEdit* freq = AddEdit("fFreq", &Screen::fFreq, [&s] { s.OnFrequencyExit(); });
  QComboBox* unit = AddCombo("fFT", &Screen::fFT, [&s] { s.OnFrequencyUnitExit(); });
  unit->setAccessibleName("Frequency unit");
  form->addRow(Caption("Freq:", freq), Row({freq, unit}));
  QLineEdit* call = AddEdit("fCallSign", &Screen::fCallSign, [&s] { s.OnCallSignExit(); });
  form->addRow(Caption("Callsign:", call), call);
  QLineEdit* name = AddEdit("fName", &Screen::fName, [&s] { s.OnNameExit(); });
  form->addRow(Caption("Station Name:", name), name);
  QComboBox* network = AddCombo("ComboBox1", &Screen::ComboBox1, [&s] { s.OnNetworkExit(); });
  QPushButton* manager =
      AddButton("Button3", "Network Manager", &Screen::Button3, &Screen::NetworkManager);
  form->addRow(Caption("Network:", network), Row({network, manager}));
  for (auto [field, caption, state] :
       {std::tuple{"fSchedule", "Schedule:", &Screen::fSchedule},
        {"fStationSlogans", "Stn. Slogans:", &Screen::fStationSlogans},
        {"fFormat", "Format:", &Screen::fFormat}}) {
    QLineEdit* edit = AddEdit(field, state);
    form->addRow(Caption(caption, edit), edit);
  }
  const auto day = PowerPeriod::kDaytime, night = PowerPeriod::kNighttime;
  QLineEdit* dayPower =
      AddEdit("fDaytimePower", &Screen::fDaytimePower, [&s, day] { s.OnPowerExit(day); });
  QComboBox* dayUnit = AddCombo("fDPT", &Screen::fDPT, [&s, day] { s.OnPowerUnitExit(day); });
  dayUnit->setAccessibleName("Daytime power unit");
  form->addRow(Caption("Daytime Power:", dayPower), Row({dayPower, dayUnit}));
  QLineEdit* nightPower =
      AddEdit("fNighttimePower", &Screen::fNighttimePower, [&s, night] { s.OnPowerExit(night); });
  QComboBox* nightUnit = AddCombo("fNPT", &Screen::fNPT, [&s, night] { s.OnPowerUnitExit(night); });
  nightUnit->setAccessibleName("Nighttime power unit");
  form->addRow(Caption("Nighttime Power:", nightPower), Row({nightPower, nightUnit}));
  m_active = new QCheckBox(this);
  m_active->setObjectName("CheckBox1");
  connect(m_active, &QCheckBox::toggled, this, [this] {
    // Run holds back while an action runs or the window closes; a hidden window acts on nothing.
    if (!isVisible()) return;
    Run([this] { m_logic.OnActiveExit(); });
  });
  form->addRow(Caption("Active Station:", m_active), m_active);
  QLineEdit* onAir = AddEdit("fOnAirDate", &Screen::fOnAirDate);
  form->addRow(Caption("On-Air Date:", onAir), onAir);
  QLineEdit* defunct = AddEdit("fDefunctDate", &Screen::fDefunctDate);
  form->addRow(Caption(" Defunct Date:", defunct), defunct);
  QLineEdit* lastHeard = AddEdit("fLastHeard", &Screen::fLastHeard);
  lastHeard->setReadOnly(true);
  form->addRow(Caption("Last Heard:", lastHeard), lastHeard);
  return form;
}

QLayout* TStationDetailsForm::BuildRightColumn() {
  auto* form = new QFormLayout;
  for (auto [field, caption, state] : {std::tuple{"fAddress1", "Address 1:", &Screen::fAddress1},
                                       {"fAddress2", "Address 2:", &Screen::fAddress2},
                                       {"fCity", "City:", &Screen::fCity},
                                       {"fProvState", "Prov/State:", &Screen::fProvState},
                                       {"fPostalZip", "Postal/Zip:", &Screen::fPostalZip},
                                       {"fCountry", "Country:", &Screen::fCountry},
                                       {"fTelephone", "Telephone:", &Screen::fTelephone},
                                       {"fFax", "Fax:", &Screen::fFax}}) {
    QLineEdit* edit = AddEdit(field, state);
    form->addRow(Caption(caption, edit), edit);
  }
  for (Axis axis : {Axis::kLatitude, Axis::kLongitude}) {
    QLayout* row = CoordinateRow(axis);
    const bool lat = axis == Axis::kLatitude;
    QWidget* degrees = findChild<QLineEdit*>(lat ? "fLatDeg" : "fLongDeg");
    form->addRow(Caption(lat ? "Latitude:" : "Longitude:", degrees), row);
  }
  return form;
}

QLayout* TStationDetailsForm::CoordinateRow(Axis axis) {
  const bool lat = axis == Axis::kLatitude;
  const QString axisName = lat ? "Latitude" : "Longitude";
  auto& s = m_logic;
  QLineEdit* degrees =
      AddEdit(lat ? "fLatDeg" : "fLongDeg", lat ? &Screen::fLatDeg : &Screen::fLongDeg,
              [&s, axis] { s.OnDegreesExit(axis); });
  QComboBox* hemisphere =
      AddCombo(lat ? "fLatHem" : "fLongHem", lat ? &Screen::fLatHem : &Screen::fLongHem,
               [&s, axis] { s.OnHemisphereExit(axis); });
  QLineEdit* minutes =
      AddEdit(lat ? "fLatMin" : "fLongMin", lat ? &Screen::fLatMin : &Screen::fLongMin,
              [&s, axis] { s.OnMinutesExit(axis); });
  QLineEdit* seconds =
      AddEdit(lat ? "fLatSec" : "fLongSec", lat ? &Screen::fLatSec : &Screen::fLongSec,
              [&s, axis] { s.OnSecondsExit(axis); });
  QLineEdit* decimal =
      AddEdit(lat ? "fLatDec" : "fLongDec", lat ? &Screen::fLatDec : &Screen::fLongDec,
              [&s, axis] { s.OnDecimalExit(axis); });
  const QRegularExpression digits("[0-9]*");
  for (QLineEdit* whole : {degrees, minutes})
    whole->setValidator(new QRegularExpressionValidator(digits, whole));
  const int digit = fontMetrics().horizontalAdvance('0');
  degrees->setMaximumWidth(digit * 6);
  minutes->setMaximumWidth(digit * 5);
  seconds->setMaximumWidth(digit * 10);
  degrees->setAccessibleName(axisName + " degrees");
  hemisphere->setAccessibleName(axisName + " hemisphere");
  minutes->setAccessibleName(axisName + " minutes");
  seconds->setAccessibleName(axisName + " seconds");
  decimal->setAccessibleName(axisName + " decimal degrees");
  QLabel* unit = new QLabel(this);
  unit->setObjectName(lat ? "lLatDegUnit" : "lLongDegUnit");
  (lat ? m_latUnit : m_longUnit) = unit;
  return Row({degrees, unit, hemisphere, minutes, seconds, decimal});
}

QWidget* TStationDetailsForm::BuildReports() {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  m_grid = new QTableWidget(box);
  m_grid->setObjectName("StringGrid1");
  m_grid->setColumnCount(StationReportList::kColumnCount);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->verticalHeader()->setVisible(false);
  m_grid->horizontalHeader()->setStretchLastSection(true);
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this] { Run([this] { m_logic.OnGridDoubleClick(); }); });
  auto* title = new QLabel("Reception Reports Manager", box);
  title->setBuddy(m_grid);
  layout->addWidget(title);
  layout->addWidget(m_grid, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton("Button4", "Add", &Screen::Button4, &Screen::AddReport));
  buttons->addWidget(AddButton("Button5", "Edit", &Screen::Button5, &Screen::EditReport));
  buttons->addWidget(AddButton("Button6", "Delete", &Screen::Button6, &Screen::DeleteReport));
  buttons->addStretch(1);
  layout->addLayout(buttons);
  return box;
}

void TStationDetailsForm::LoadFromLogic() {
  Reopen();
  Sync();
  auto* freq = findChild<QLineEdit*>("fFreq");
  freq->setFocus();
  freq->selectAll();
}

void TStationDetailsForm::Sync() {
  const QSignalBlocker blockActive(m_active);
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_latUnit->setText(L1(m_logic.lLatDegUnit.caption));
  m_longUnit->setText(L1(m_logic.lLongDegUnit.caption));
  for (auto [edit, state] : m_edits) SetEdit(edit, m_logic.*state);
  for (auto [combo, state] : m_combos) {
    const QSignalBlocker block(combo);
    SetCombo(combo, m_logic.*state);
  }
  m_active->setChecked(m_logic.CheckBox1.checked);
  m_active->setEnabled(m_logic.CheckBox1.enabled);
  QString errors = L1(m_logic.Memo1.text);
  errors.replace('\r', '\n');
  if (errors.endsWith('\n')) errors.chop(1);
  if (m_memo->toPlainText() != errors) m_memo->setPlainText(errors);
  for (auto [button, state] : m_buttons) {
    button->setEnabled((m_logic.*state).enabled);
    button->setVisible((m_logic.*state).visible);
  }
  SyncGrid();
}

void TStationDetailsForm::SyncGrid() {
  const GridState& grid = m_logic.StringGrid1;
  const QSignalBlocker block(m_grid);
  QStringList headers;
  for (const auto& h : grid.headers) headers << L1(h);
  m_grid->setHorizontalHeaderLabels(headers);
  m_grid->setRowCount(static_cast<int>(grid.rows.size()));
  for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r) {
    const auto& cells = grid.rows[static_cast<size_t>(r)];
    for (int c = 0; c < static_cast<int>(cells.size()) && c < m_grid->columnCount(); ++c)
      m_grid->setItem(r, c, new QTableWidgetItem(L1(cells[static_cast<size_t>(c)])));
  }
  if (grid.selectedRow >= 1 && grid.selectedRow <= m_grid->rowCount())
    m_grid->setCurrentCell(grid.selectedRow - 1, 0);
  else
    m_grid->clearSelection();
  m_grid->setEnabled(m_logic.StringGrid1Enabled);
}

void TStationDetailsForm::CopyIn() {
  for (auto [edit, state] : m_edits) (m_logic.*state).text = Latin1(edit->text());
  for (auto [combo, state] : m_combos) CopyCombo(combo, m_logic.*state);
  m_logic.CheckBox1.checked = m_active->isChecked();
  const int row = m_grid->currentRow();
  if (m_grid->rowCount() > 0 && row >= 0) m_logic.StringGrid1.selectedRow = row + 1;
}

bool TStationDetailsForm::CloseRequested() const { return m_logic.closeRequested; }

void TStationDetailsForm::Back() { m_logic.Back(); }

}  // namespace dk
