#include "exchange/data_center_view.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>

#include "foundation/view_support.h"

namespace dk {

namespace {

struct RadioSpec {
  const char* text;
  CheckState DataCenterScreen::*state;
};

// RadioButton1 to RadioButton8, in the window's order.
constexpr RadioSpec kRadios[] = {
    {"a Station listing", &DataCenterScreen::RadioButton1},
    {"a  Reception Reports listing", &DataCenterScreen::RadioButton2},
    {"a  Log listing", &DataCenterScreen::RadioButton3},
    {"a  Locations Listing", &DataCenterScreen::RadioButton4},
    {"an Equipment Sets listing", &DataCenterScreen::RadioButton5},
    {"an Equipment listing", &DataCenterScreen::RadioButton6},
    {"a Networks listing", &DataCenterScreen::RadioButton7},
    {"a Radio Bands listing", &DataCenterScreen::RadioButton8},
};

QDate QDateOf(const CalendarDate& d) { return QDate(d.year, d.month, d.day); }

// A date picker that may hold no date: the day before the first date it takes stands for "no
// date" and shows "-". Delete clears the date; stepping up from "-" starts at today, and the
// calendar opened from "-" shows today's month. A whole date may be typed as "YYYY-MM-DD" over
// "-", over a selected date or from the year on: the typed text is collected as it stands and
// handed to typed when the operator leaves the box or presses Return; a text typed takes nothing
// until then, and Escape drops it. Digits typed in the month or day edit that part alone.
class OptionalDateEdit : public QDateEdit {
 public:
  OptionalDateEdit(const DatePickerState& range, QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat("yyyy-MM-dd");
    setCalendarPopup(true);
    setDateRange(QDateOf(range.minimum).addDays(-1), QDateOf(range.maximum));
    setSpecialValueText("-");
    setDate(minimumDate());
    setToolTip("Type YYYY-MM-DD or choose from the calendar. Optional: Delete clears the date.");
  }
  // typed takes a whole typed text and answers whether it became the date.
  void SetTypedHandler(std::function<bool(const QString&)> typed) { m_typed = std::move(typed); }
  std::optional<CalendarDate> Value() const {
    if (date() == minimumDate()) return std::nullopt;
    return CalendarDate{date().year(), date().month(), date().day()};
  }
  void SetValue(const std::optional<CalendarDate>& value) {
    const QDate shown = value ? QDateOf(*value) : minimumDate();
    if (date() != shown) setDate(shown);
    if (!m_typing) ShowDate();
  }
  void stepBy(int steps) override {
    if (date() == minimumDate() && steps > 0) {
      const QDate first = minimumDate().addDays(1);
      setDate(std::clamp(QDate::currentDate(), first, maximumDate()));
      return;
    }
    QDateEdit::stepBy(steps);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (TypingKey(event)) return;
    if (event->key() == Qt::Key_Delete) {
      setDate(minimumDate());
      return;
    }
    QDateEdit::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    FinishTyping();
    QDateEdit::focusOutEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    FinishTyping();
    const bool noDate = date() == minimumDate();
    QDateEdit::mousePressEvent(event);
    if (noDate && calendarWidget() != nullptr)
      calendarWidget()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
  }

 private:
  // A key of a whole typed date; true when it was taken here.
  bool TypingKey(QKeyEvent* event) {
    const QString text = event->text();
    const bool dateChar = text.size() == 1 && (text[0].isDigit() || text[0] == '-');
    if (!m_typing && dateChar && text[0].isDigit() && StartsWholeDate()) {
      m_typing = true;
      m_text.clear();
      // The box's own check would bend a half-typed date into its parts; the whole text is
      // judged when it is handed over.
      m_validator = lineEdit()->validator();
      lineEdit()->setValidator(nullptr);
    }
    if (!m_typing) return false;
    switch (event->key()) {
      case Qt::Key_Backspace: m_text.chop(1); break;
      case Qt::Key_Escape: m_typing = false; break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // A refused date stays with the operator: Return then presses no default button.
        if (!FinishTyping()) return true;
        return false;
      default:
        if (!dateChar) {
          FinishTyping();
          return false;
        }
        if (m_text.size() < kTypedLimit) m_text += text;
    }
    if (m_typing)
      ShowText(m_text);
    else
      ShowDate();
    return true;
  }
  bool StartsWholeDate() const {
    return date() == minimumDate() || lineEdit()->selectedText() == lineEdit()->text() ||
           currentSection() == QDateTimeEdit::YearSection;
  }
  // Hands the typed text over; false when it was refused (the date shown is kept).
  bool FinishTyping() {
    if (!m_typing) return true;
    m_typing = false;
    const bool taken = m_text.isEmpty() || (m_typed && m_typed(m_text));
    ShowDate();
    return taken;
  }
  // The date held, shown anew: setting the "-" text again makes the box forget what was typed
  // and show its date.
  void ShowDate() {
    if (m_validator != nullptr) lineEdit()->setValidator(m_validator);
    m_validator = nullptr;
    setSpecialValueText(specialValueText());
  }
  // The editor's text without the spin box reading it back as a value.
  void ShowText(const QString& text) {
    const QSignalBlocker block(lineEdit());
    lineEdit()->setText(text);
  }

  static constexpr int kTypedLimit = 10;
  std::function<bool(const QString&)> m_typed;
  bool m_typing = false;
  QString m_text;
  const QValidator* m_validator = nullptr;
};

// A list shows the logic's text even where it is not the chosen entry's (a location's name, an
// equipment set's typed text).
void ShowList(QComboBox* combo, const ComboState& state) {
  SetCombo(combo, state);
  if (state.itemIndex >= 0 && combo->currentText() != L1(state.text))
    combo->setEditText(L1(state.text));
}

// A list the operator left as the logic showed it keeps the logic's choice.
void CopyList(const QComboBox* combo, ComboState& state) {
  if (combo->currentIndex() == state.itemIndex && combo->currentText() == L1(state.text)) return;
  CopyCombo(combo, state);
}

}  // namespace

DataCenterView::DataCenterView(DataCenterScreen& logic, QWidget* parent)
    : FieldExitView(parent), m_logic(logic) {
  setObjectName("TDataCenterForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);

  auto* top = new QHBoxLayout;
  top->addLayout(BuildKinds());
  top->addSpacing(16);
  top->addLayout(BuildChoices(), 1);
  layout->addLayout(top);
  layout->addStretch(1);
  layout->addLayout(BuildButtons());

  // Tab order: the kinds, the dates, the lists, the check box, the buttons.
  std::vector<QWidget*> order;
  for (const auto& [radio, state] : m_radios) order.push_back(radio);
  for (const auto& [picker, state] : m_pickers) order.push_back(picker);
  for (const auto& [combo, state] : m_lists) order.push_back(combo);
  order.push_back(m_condensed);
  for (const auto& [button, state] : m_buttons) order.push_back(button);
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  resize(640, 420);
}

QLayout* DataCenterView::BuildKinds() {
  auto* column = new QVBoxLayout;
  m_giveMe = new QLabel(this);
  m_giveMe->setObjectName("lGiveMe");
  column->addWidget(m_giveMe);
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  for (size_t i = 0; i < std::size(kRadios); ++i) {
    auto* radio = new QRadioButton(kRadios[i].text, this);
    radio->setObjectName(QString("RadioButton%1").arg(i + 1));
    group->addButton(radio);
    m_radios[i] = {radio, kRadios[i].state};
    connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      if (on) RunEvent([this] { m_logic.KindChoice(); });
    });
    column->addWidget(radio);
  }
  column->addStretch(1);
  return column;
}

QLayout* DataCenterView::BuildChoices() {
  auto* form = new QFormLayout;
  const struct {
    const char* name;
    const char* caption;
    DatePickerState Screen::*state;
  } pickers[] = {{"DateTimePicker1", "Start Date (YYYY-MM-DD):", &Screen::DateTimePicker1},
                 {"DateTimePicker2", "End Date (YYYY-MM-DD):", &Screen::DateTimePicker2}};
  for (const auto& p : pickers) {
    QDateEdit* picker = AddPicker(p.name, p.caption, p.state);
    auto* row = new QHBoxLayout;
    row->addWidget(picker);
    row->addWidget(new QLabel("(Optional):", this));
    row->addStretch(1);
    form->addRow(BuddyCaption(p.caption, picker, this), row);
  }
  const struct {
    const char* name;
    const char* caption;
    ComboState Screen::*state;
    void (Screen::*exit)();
    bool returnLeaves;
  } lists[] = {
      {"ComboBox1", "for Locations:", &Screen::ComboBox1, &Screen::OnComboBox1Exit, true},
      {"ComboBox2", "for Equipment Sets:", &Screen::ComboBox2, &Screen::OnComboBox2Exit, false},
      {"ComboBox4", "for Radio Band:", &Screen::ComboBox4, &Screen::OnComboBox4Exit, false},
      {"ComboBox3", "Format:", &Screen::ComboBox3, &Screen::OnComboBox3Exit, true}};
  for (const auto& l : lists) {
    QComboBox* combo = AddList(l.name, l.state, l.exit, l.returnLeaves);
    form->addRow(BuddyCaption(l.caption, combo, this), combo);
  }
  m_condensed = new QCheckBox("Condensed Format", this);
  m_condensed->setObjectName("CheckBox1");
  form->addRow(QString(), m_condensed);
  return form;
}

QLayout* DataCenterView::BuildButtons() {
  auto* row = new QHBoxLayout;
  QPushButton* reset = AddButton("Button5", "R", &Screen::Button5, &Screen::Reset);
  reset->setAccessibleName("Reset");
  row->addWidget(reset);
  row->addWidget(AddButton("Button4", "Maintain Data", &Screen::Button4, &Screen::MaintainData));
  row->addWidget(AddButton("Button3", "Import", &Screen::Button3, &Screen::Import));
  row->addWidget(AddButton("Button6", "Search/Replace", &Screen::Button6, &Screen::SearchReplace));
  row->addStretch(1);
  row->addWidget(AddButton("Button1", "Back", &Screen::Button1, &Screen::Back));
  QPushButton* submit = AddButton("Button2", "Submit", &Screen::Button2, &Screen::Submit);
  SetDefaultButton(submit);
  row->addWidget(submit);
  return row;
}

QDateEdit* DataCenterView::AddPicker(const char* name, const char* caption,
                                     DatePickerState Screen::*state) {
  auto* picker = new OptionalDateEdit(m_logic.*state, this);
  // The message names the box as its caption does, without the form hint.
  const std::string field = Latin1(QString(caption).section(" (", 0, 0));
  picker->SetTypedHandler([this, picker, state, field](const QString& text) {
    if (!m_logic.TypeDate(m_logic.*state, field, Latin1(text))) return false;
    picker->SetValue((m_logic.*state).date);
    return true;
  });
  picker->setObjectName(name);
  m_pickers.emplace_back(picker, state);
  return picker;
}

QComboBox* DataCenterView::AddList(const char* name, ComboState Screen::*state,
                                   void (Screen::*exit)(), bool returnLeaves) {
  QComboBox* combo = MakeTypedCombo(this, name);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(24);
  m_lists.emplace_back(combo, state);
  AddExit(combo, LogicEvent(m_logic, exit));
  if (returnLeaves)
    connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this, combo] { RunExit(combo); });
  return combo;
}

QPushButton* DataCenterView::AddButton(const char* name, const char* text,
                                       ButtonState Screen::*state, void (Screen::*action)()) {
  QPushButton* button = AddRunButton(name, text, LogicEvent(m_logic, action));
  m_buttons.emplace_back(button, state);
  return button;
}

void DataCenterView::LoadFromLogic() {
  Reopen();
  WithoutExits([this] {
    Sync();
    for (const auto& [radio, state] : m_radios)
      if (radio->isChecked()) radio->setFocus();
  });
}

void DataCenterView::Sync() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_giveMe->setText(L1(m_logic.lGiveMe.caption));
  for (const auto& [radio, state] : m_radios) {
    const CheckState& check = m_logic.*state;
    const QSignalBlocker block(radio);
    radio->setChecked(check.checked);
    radio->setEnabled(check.enabled);
    radio->setVisible(check.visible);
  }
  for (const auto& [picker, state] : m_pickers) {
    const DatePickerState& date = m_logic.*state;
    static_cast<OptionalDateEdit*>(picker)->SetValue(date.date);
    picker->setEnabled(date.enabled);
  }
  for (const auto& [combo, state] : m_lists) {
    const QSignalBlocker block(combo);
    ShowList(combo, m_logic.*state);
  }
  m_condensed->setChecked(m_logic.CheckBox1.checked);
  m_condensed->setEnabled(m_logic.CheckBox1.enabled);
  ShowButtons(m_buttons, m_logic);
}

void DataCenterView::CopyIn() {
  for (const auto& [radio, state] : m_radios) (m_logic.*state).checked = radio->isChecked();
  for (const auto& [picker, state] : m_pickers)
    (m_logic.*state).date = static_cast<const OptionalDateEdit*>(picker)->Value();
  for (const auto& [combo, state] : m_lists) CopyList(combo, m_logic.*state);
  m_logic.CheckBox1.checked = m_condensed->isChecked();
}

bool DataCenterView::CloseRequested() const { return m_logic.closeRequested; }

void DataCenterView::Back() { m_logic.Back(); }

}  // namespace dk
