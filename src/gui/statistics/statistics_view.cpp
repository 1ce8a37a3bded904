/*
 * Builds the report window's widgets and keeps them in step with the StatisticsScreen behind them.
 * The constructor lays out the report choices, the filters, the buttons and the results, then sets
 * the tab order. User events go through Run: CopyIn writes the widgets' values into the logic, one
 * of the logic's methods runs, and LoadFromLogic shows the outcome. These steps share m_busy,
 * which stops signals raised while state is being shown from starting another event. Choosing a
 * band is lighter: it only notes the row in the logic.
 */
#include "statistics/statistics_view.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

#include "foundation/view_support.h"
#include "statistics/report_chart_view.h"

namespace dk {

namespace {

// The number alone decides a button's object name and its slot in m_radios, while the position in
// kRadios decides where it stands in the window.
struct RadioChoice {
  int number;  // RadioButtonN
  const char* text;
  CheckState StatisticsScreen::*state;
};

// In the order the window shows them.
constexpr RadioChoice kRadios[] = {
    {1, "Stations by Country, Prov/State", &StatisticsScreen::RadioButton1},
    {2, "Stations by Location", &StatisticsScreen::RadioButton2},
    {3, "Stations by Equipment Set", &StatisticsScreen::RadioButton3},
    {4, "Stations by Network", &StatisticsScreen::RadioButton4},
    {5, "Stations by Date First Heard", &StatisticsScreen::RadioButton5},
    {10, "Reception Reports by Distance", &StatisticsScreen::RadioButton10},
    {6, "Reception Reports by Date", &StatisticsScreen::RadioButton6},
    {7, "Reception Reports by Hour", &StatisticsScreen::RadioButton7},
    {8, "Log Entries by Date", &StatisticsScreen::RadioButton8},
    {9, "Log Entries by Hour", &StatisticsScreen::RadioButton9},
};

}  // namespace

StatisticsView::StatisticsView(StatisticsScreen& logic, QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TSCForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);

  auto* top = new QHBoxLayout;
  top->addLayout(BuildChoices());
  top->addSpacing(12);
  top->addLayout(BuildFilters(), 1);
  layout->addLayout(top);
  layout->addLayout(BuildButtons());

  m_output = new QPlainTextEdit(this);
  m_output->setObjectName("Memo1");
  m_output->setReadOnly(true);
  m_output->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // m_shownChart is still default-constructed here, so the view starts out in agreement with the
  // value LoadFromLogic later compares against.
  m_chartView = new QChartView(BuildReportChart(m_shownChart), this);
  m_chartView->setObjectName("chartView");
  m_chartView->setAccessibleName("Chart of the report");
  m_chartView->setRenderHint(QPainter::Antialiasing);
  m_chartView->setMinimumWidth(320);
  // The text keeps its own column; the chart takes the room the window is widened by.
  auto* results = new QSplitter(Qt::Horizontal, this);
  results->setChildrenCollapsible(false);
  results->addWidget(m_output);
  results->addWidget(m_chartView);
  // The report's lines are short; the chart gets the larger share and the room the window gains.
  results->setStretchFactor(0, 0);
  results->setStretchFactor(1, 1);
  results->setSizes({480, 680});
  layout->addWidget(BuddyCaption("Output:", m_output, this));
  layout->addWidget(results, 1);

  // Tab order: the choices, the band list, the limit, the buttons, the output, the chart.
  QWidget* previous = m_radios[0].first;
  // Follows kRadios and not m_radios, because the two orders differ: number 10 sits at index 9 but
  // comes sixth in the window. On the first pass next equals previous, so nothing is set.
  for (const RadioChoice& choice : kRadios) {
    QWidget* next = m_radios[static_cast<size_t>(choice.number - 1)].first;
    if (next != previous) setTabOrder(previous, next);
    previous = next;
  }
  for (QWidget* next : std::initializer_list<QWidget*>{m_bands, m_limit}) {
    setTabOrder(previous, next);
    previous = next;
  }
  // m_buttons keeps the order in which BuildButtons added them (Submit, Save as Text, Save
  // Chart..., Back), so reordering the calls there changes the tab order too.
  for (const auto& [button, state] : m_buttons) {
    setTabOrder(previous, button);
    previous = button;
  }
  setTabOrder(previous, m_output);
  setTabOrder(m_output, m_chartView);
  resize(1180, 660);
}

QLayout* StatisticsView::BuildChoices() {
  auto* column = new QVBoxLayout;
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  for (const RadioChoice& choice : kRadios) {
    auto* radio = new QRadioButton(choice.text, this);
    radio->setObjectName(QString("RadioButton%1").arg(choice.number));
    group->addButton(radio);
    // CopyIn and LoadFromLogic dereference the whole array, so kRadios must hold the numbers 1 to
    // 10 once each; a gap would leave a null button in its slot.
    m_radios[static_cast<size_t>(choice.number - 1)] = {radio, choice.state};
    // A change of choice emits toggled twice, for the button going off and the one coming on.
    // Acting only on the latter runs ReportChoice once.
    connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      if (on) Run([this] { m_logic.ReportChoice(); });
    });
    column->addWidget(radio);
  }
  column->addStretch(1);
  return column;
}

QLayout* StatisticsView::BuildFilters() {
  auto* column = new QVBoxLayout;
  m_bands = new QListWidget(this);
  m_bands->setObjectName("ListBox1");
  m_bands->setSelectionMode(QAbstractItemView::SingleSelection);
  // Clearing and refilling the list in LoadFromLogic also changes the current row. Without the
  // m_busy test that would overwrite itemIndex before LoadFromLogic reads it to restore the
  // selection.
  connect(m_bands, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_busy) m_logic.ListBox1.itemIndex = row;
  });
  column->addWidget(BuddyCaption("Freq. Band:", m_bands, this));
  column->addWidget(m_bands, 1);

  auto* limitRow = new QHBoxLayout;
  m_limit = new QLineEdit(this);
  m_limit->setObjectName("Edit1");
  m_limit->setAlignment(Qt::AlignRight);
  m_limit->setMaxLength(m_logic.Edit1.maxLength);
  m_limit->setFixedWidth(m_limit->fontMetrics().horizontalAdvance("0000") + 16);
  // Return and leaving the field both finish editing.
  connect(m_limit, &QLineEdit::editingFinished, this,
          [this] { Run([this] { m_logic.OnEdit1Exit(); }); });
  limitRow->addWidget(BuddyCaption("Limit Finds to ", m_limit, this));
  limitRow->addWidget(m_limit);
  limitRow->addWidget(new QLabel("entries (max. 100)", this));
  limitRow->addStretch(1);
  column->addLayout(limitRow);
  return column;
}

QLayout* StatisticsView::BuildButtons() {
  auto* row = new QHBoxLayout;
  row->addWidget(AddButton("Button2", "Submit", &Screen::Button2, &Screen::Submit));
  row->addWidget(AddButton("Button3", "Save as Text", &Screen::Button3, &Screen::SaveAsText));
  QPushButton* saveChart = MakeButton(this, "bSaveChart", "Save Chart...");
  m_buttons.emplace_back(saveChart, &Screen::bSaveChart);
  // Wired by hand because SaveChart takes the function that writes the image, while AddButton
  // expects an action without arguments.
  connect(saveChart, &QPushButton::clicked, this,
          [this] { Run([this] { m_logic.SaveChart(&WriteChartPng); }); });
  row->addWidget(saveChart);
  row->addStretch(1);
  row->addWidget(AddButton("Button1", "Back", &Screen::Button1, &Screen::Back));
  return row;
}

// Links the button to its state through m_buttons, which is how ShowButtons reaches it later. The
// click handler owns its copy of event, since it lives on after this call returns.
QPushButton* StatisticsView::AddButton(const char* name, const char* text,
                                       ButtonState Screen::*state, void (Screen::*action)()) {
  QPushButton* button = MakeButton(this, name, text);
  m_buttons.emplace_back(button, state);
  connect(button, &QPushButton::clicked, this, [this, event = LogicEvent(m_logic, action)] {
    // A button pressed from the limit field leaves it first, as a click would.
    Run([this, &event] {
      // Run has already copied the typed limit into the logic, so the exit handler sees it, and
      // the action then works with the limit as that handler left it.
      if (m_limit->hasFocus()) m_logic.OnEdit1Exit();
      event();
    });
  });
  return button;
}

void StatisticsView::CopyIn() {
  for (const auto& [radio, state] : m_radios) (m_logic.*state).checked = radio->isChecked();
  // An empty list has no current row and would report -1, so the logic's own index is left alone.
  if (m_bands->count() > 0) m_logic.ListBox1.itemIndex = m_bands->currentRow();
  m_logic.Edit1.text = Latin1(m_limit->text());
}

void StatisticsView::Run(const std::function<void()>& event) {
  // Showing the logic's state moves the focus (a field being disabled); that is no event.
  if (m_busy) return;
  m_busy = true;
  CopyIn();
  event();
  LoadFromLogic();
  m_busy = false;
  // Comes after the final state is shown and m_busy is cleared. The test is made here, so an event
  // closes the window only by setting closeRequested.
  if (m_logic.closeRequested) QDialog::accept();
}

void StatisticsView::LoadFromLogic() {
  // Restored at the end instead of being cleared: when Run is the caller, the flag has to stay set
  // until Run itself resets it.
  const bool wasBusy = m_busy;
  m_busy = true;
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  for (const auto& [radio, state] : m_radios) {
    const CheckState& check = m_logic.*state;
    const QSignalBlocker block(radio);
    radio->setChecked(check.checked);
    radio->setEnabled(check.enabled);
    radio->setVisible(check.visible);
  }
  QStringList items;
  for (const std::string& item : m_logic.ListBox1.items) items << L1(item);
  QStringList shown;
  for (int i = 0; i < m_bands->count(); ++i) shown << m_bands->item(i)->text();
  // Rebuilds the list only when its texts differ, so an ordinary event leaves the items in place.
  if (shown != items) {
    m_bands->clear();
    m_bands->addItems(items);
  }
  // Has to follow the refill, because clearing the list drops its current row. An index of -1
  // leaves no row current.
  m_bands->setCurrentRow(m_logic.ListBox1.itemIndex);
  SetEdit(m_limit, m_logic.Edit1);
  // The report's lines end with CR LF; the box breaks lines at LF alone.
  const QString output = L1(m_logic.Memo1.text).replace("\r\n", "\n");
  // Setting the text puts the cursor and the scroll position back to the start, so an unchanged
  // report is left as the reader has it.
  if (m_output->toPlainText() != output) m_output->setPlainText(output);
  if (!(m_logic.KeptChart() == m_shownChart)) {
    m_shownChart = m_logic.KeptChart();
    QChart* old = m_chartView->chart();
    m_chartView->setChart(BuildReportChart(m_shownChart));
    delete old;  // setChart leaves the chart it replaces to us
  }
  ShowButtons(m_buttons, m_logic);
  m_busy = wasBusy;
}

// Closing depends on Back setting closeRequested. While another event is running, Run returns at
// once and the request is dropped.
void StatisticsView::reject() {
  Run([this] { m_logic.Back(); });
}

}  // namespace dk
