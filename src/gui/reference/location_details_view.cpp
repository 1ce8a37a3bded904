#include "reference/location_details_view.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QValidator>
#include <utility>

#include "foundation/view_support.h"

namespace dk {

LocationDetailsView::LocationDetailsView(LocationDetailsScreen& logic, QWidget* parent)
    : FieldExitView(parent), m_logic(logic) {
  setObjectName("TLocDetailsForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);
  layout->addLayout(BuildTexts());
  layout->addLayout(BuildCoordinates());

  m_mErrors = MakeErrorMemo(this, "mErrors");
  layout->addWidget(BuddyCaption("Error Messages:", m_mErrors, this));
  layout->addWidget(m_mErrors, 1);

  auto* buttons = new QHBoxLayout;
  QPushButton* reset = AddButton("Button3", "R", &Screen::Button3, &Screen::Reset);
  reset->setAccessibleName("Reset");
  QPushButton* back = AddButton("Button1", "Back", &Screen::Button1, &Screen::Back);
  QPushButton* save = AddButton("Button2", "Save/Back", &Screen::Button2, &Screen::Save);
  SetDefaultButton(save);
  buttons->addWidget(reset);
  buttons->addStretch(1);
  buttons->addWidget(back);
  buttons->addWidget(save);
  layout->addLayout(buttons);

  // The fields in reading order, then the buttons, the memo last.
  QWidget* previous = nullptr;
  for (auto [edit, state] : m_edits) {
    if (edit->isReadOnly()) continue;
    if (previous) setTabOrder(previous, edit);
    previous = edit;
    if (edit->objectName() == "fLatDeg" || edit->objectName() == "fLongDeg") {
      QListWidget* list =
          findChild<QListWidget*>(edit->objectName() == "fLatDeg" ? "ListBox1" : "ListBox2");
      setTabOrder(previous, list);
      previous = list;
    }
  }
  for (QWidget* next : std::initializer_list<QWidget*>{save, back, reset, m_mErrors}) {
    setTabOrder(previous, next);
    previous = next;
  }
  resize(620, 560);
}

QLineEdit* LocationDetailsView::AddEdit(const char* name, EditState Screen::*state, Action exit) {
  QLineEdit* edit = MakeEdit(this, name);
  m_edits.emplace_back(edit, state);
  // Return runs the exit too; focus changes are the event filter's.
  AddReturnExit(edit, std::move(exit));
  return edit;
}

QListWidget* LocationDetailsView::AddHemisphereList(const char* name, ComboState Screen::*state,
                                                    Axis axis) {
  auto* list = new QListWidget(this);
  list->setObjectName(name);
  for (const std::string& item : HemisphereItems(axis)) list->addItem(L1(item));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setFixedHeight(list->sizeHintForRow(0) * 2 + 2 * list->frameWidth() + 4);
  list->setMaximumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + 8);
  m_lists.emplace_back(list, state);
  connect(list, &QListWidget::currentRowChanged, this, [this, axis](int row) {
    if (row < 0) return;
    Run([this, axis] { m_logic.OnHemisphereChange(axis); });
  });
  return list;
}

QPushButton* LocationDetailsView::AddButton(const char* name, const char* text,
                                            ButtonState Screen::*state, void (Screen::*action)()) {
  QPushButton* button = AddRunButton(name, text, LogicEvent(m_logic, action));
  m_buttons.emplace_back(button, state);
  return button;
}

QLayout* LocationDetailsView::BuildTexts() {
  auto* form = new QFormLayout;
  auto& s = m_logic;
  const struct {
    const char* name;
    const char* caption;
    EditState Screen::*state;
    void (Screen::*exit)();
  } fields[] = {
      {"fName", "Location Name:", &Screen::fName, &Screen::OnNameExit},
      {"fAddress1", "Address 1:", &Screen::fAddress1, &Screen::OnAddress1Exit},
      {"fAddress2", "Address 2:", &Screen::fAddress2, &Screen::OnAddress2Exit},
      {"fCity", "City:", &Screen::fCity, &Screen::OnCityExit},
      {"fProvState", "Prov/State:", &Screen::fProvState, &Screen::OnProvStateExit},
      {"fPostalZip", "Postal/Zip:", &Screen::fPostalZip, &Screen::OnPostalZipExit},
      {"fCountry", "Country:", &Screen::fCountry, &Screen::OnCountryExit},
  };
  for (const auto& f : fields) {
    QLineEdit* edit = AddEdit(f.name, f.state, [&s, exit = f.exit] { (s.*exit)(); });
    form->addRow(BuddyCaption(f.caption, edit, this), edit);
  }
  return form;
}

QLayout* LocationDetailsView::BuildCoordinates() {
  auto* grid = new QGridLayout;
  AddCoordinateRow(grid, 0, Axis::kLatitude);
  AddCoordinateRow(grid, 1, Axis::kLongitude);
  grid->setColumnStretch(8, 1);
  return grid;
}

void LocationDetailsView::AddCoordinateRow(QGridLayout* grid, int row, Axis axis) {
  const bool lat = axis == Axis::kLatitude;
  const QString axisName = lat ? "Latitude" : "Longitude";
  auto& s = m_logic;
  QLineEdit* degrees =
      AddEdit(lat ? "fLatDeg" : "fLongDeg", lat ? &Screen::fLatDeg : &Screen::fLongDeg,
              [&s, axis] { s.OnDegreesExit(axis); });
  QListWidget* hemisphere = AddHemisphereList(lat ? "ListBox1" : "ListBox2",
                                              lat ? &Screen::ListBox1 : &Screen::ListBox2, axis);
  QLineEdit* minutes =
      AddEdit(lat ? "fLatMin" : "fLongMin", lat ? &Screen::fLatMin : &Screen::fLongMin,
              [&s, axis] { s.OnMinutesExit(axis); });
  QLineEdit* seconds =
      AddEdit(lat ? "fLatSec" : "fLongSec", lat ? &Screen::fLatSec : &Screen::fLongSec,
              [&s, axis] { s.OnSecondsExit(axis); });
  // Nothing reads the decimal field back: it only shows the position in degrees.
  QLineEdit* decimal =
      AddEdit(lat ? "fLatDec" : "fLongDec", lat ? &Screen::fLatDec : &Screen::fLongDec, {});
  decimal->setReadOnly(true);
  decimal->setFocusPolicy(Qt::ClickFocus);
  const QRegularExpression digits("[0-9]*");
  for (QLineEdit* whole : {degrees, minutes})
    whole->setValidator(new QRegularExpressionValidator(digits, whole));
  const int digit = fontMetrics().horizontalAdvance('0');
  degrees->setMaximumWidth(digit * 6);
  minutes->setMaximumWidth(digit * 5);
  seconds->setMaximumWidth(digit * 10);
  decimal->setMaximumWidth(digit * 14);
  degrees->setAccessibleName(axisName + " degrees");
  hemisphere->setAccessibleName(axisName + " hemisphere");
  minutes->setAccessibleName(axisName + " minutes");
  seconds->setAccessibleName(axisName + " seconds");
  decimal->setAccessibleName(axisName + " decimal degrees");
  int column = 0;
  grid->addWidget(BuddyCaption(axisName + ":", degrees, this), row, column++);
  for (QWidget* w : std::initializer_list<QWidget*>{degrees, hemisphere, minutes, seconds})
    grid->addWidget(w, row, column++);
  grid->addWidget(new QLabel("OR", this), row, column++);
  grid->addWidget(decimal, row, column++);
  grid->addWidget(new QLabel(lat ? "(S is negative)" : "(W is negative)", this), row, column++);
}

void LocationDetailsView::LoadFromLogic() {
  Reopen();
  ForgetBusy();
  Sync();
  auto* name = findChild<QLineEdit*>("fName");
  name->setFocus();
  name->selectAll();
}

void LocationDetailsView::Sync() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  ShowEdits(m_edits, m_logic);
  for (auto [list, state] : m_lists) {
    const QSignalBlocker block(list);
    const ComboState& box = m_logic.*state;
    list->setCurrentRow(box.itemIndex >= 0 && box.itemIndex < list->count() ? box.itemIndex : 0);
  }
  ShowErrors(m_mErrors, m_logic.mErrors.text);
  ShowButtons(m_buttons, m_logic);
}

void LocationDetailsView::CopyIn() {
  CopyEdits(m_edits, m_logic);
  for (auto [list, state] : m_lists) (m_logic.*state).Select(list->currentRow());
}

bool LocationDetailsView::CloseRequested() const { return m_logic.closeRequested; }

void LocationDetailsView::Back() { m_logic.Back(); }

}  // namespace dk
