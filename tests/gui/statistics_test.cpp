// The Statistics Center window driven through its widgets, offscreen, with a scripted host for
// the save dialogs. Charts are read back from the chart view's series, not from the logic.

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "fake_host.h"
#include "foundation/text_file.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "statistics/statistics_screen.h"
#include "statistics/statistics_view.h"
#include "temp_dir.h"

namespace {

// A started program on a fresh data folder with the screen and its window.
struct Program {
  Program()
      : ctx(dir.Path(), std::make_unique<dk::FixedClock>(dk::LocalDateTime{2026, 12, 15, 10, 0})) {
    started = dk::Startup(ctx).ok;
    screen = std::make_unique<dk::StatisticsScreen>(ctx, host);
    view = std::make_unique<dk::StatisticsView>(*screen);
  }
  ~Program() {
    view.reset();
    dk::ShutDown(ctx);
  }
  // What the main screen does to open the Statistics Center.
  bool Show() {
    screen->Activate();
    view->LoadFromLogic();
    view->show();
    return QTest::qWaitForWindowExposed(view.get());
  }
  int32_t AddStation(int64_t hz, const std::string& call, const std::string& firstHeard,
                     const std::string& locations = "") {
    dk::StationRec s;
    s.locations = locations;
    s.frequency = static_cast<double>(hz) / 1000.0;
    s.frequencyType = 2;
    s.frequencyHz = hz;
    s.callSign = call;
    s.firstHeard = firstHeard;
    s.country = "Canada";
    ctx.Stores().Save(dk::Instance::kMain, s);
    return s.stationId;
  }
  int32_t AddLocation(const std::string& name) {
    dk::LocationRec r;
    r.name = name;
    ctx.Stores().Save(dk::Instance::kMain, r);
    return r.locId;
  }
  void AddReport(int32_t stationId, const std::string& date, int32_t locId, int32_t distance) {
    dk::ReceptionReportRec r;
    r.stationId = stationId;
    r.date = date;
    r.locId = locId;
    r.distance = distance;
    ctx.Stores().Save(dk::Instance::kMain, r);
  }
  void AddLog(const std::string& dateTime, double khz) {
    dk::LogEntryRec e;
    e.dateTime = dateTime;
    e.freq = khz;
    e.freqType = 2;
    ctx.Stores().Save(dk::Instance::kMain, e);
  }
  // Three stations (two at Home), their reports and two log entries.
  void AddSmallLog() {
    const int32_t home = AddLocation("Home");
    const std::string atHome(1, static_cast<char>(home));
    const int32_t cfrb = AddStation(1010000, "CFRB", "2024-02-01", atHome);
    AddStation(610000, "CKYE", "2024-02-01", atHome);
    const int32_t cbk = AddStation(540000, "CBK", "2024-03-15");
    AddReport(cfrb, "2024-03-01@05:30", home, 450);
    AddReport(cfrb, "2024-03-01@05:50", home, 480);
    AddReport(cbk, "2024-03-04@06:10", home, 2100);
    AddLog("2024-03-01@23:10", 1010);
    AddLog("2024-03-02@23:40", 610);
  }
  // Chooses the radio button, runs Submit and gives the chart view's chart.
  QChart* Chart(int radio) {
    Find<QRadioButton>(qPrintable(QString("RadioButton%1").arg(radio)))->click();
    Find<QPushButton>("Button2")->click();
    return Find<QChartView>("chartView")->chart();
  }
  void AddBand(const std::string& name, int64_t lowHz, int64_t highHz) {
    dk::RadioBandRec b;
    b.name = name;
    b.lowFreqHz = lowHz;
    b.highFreqHz = highHz;
    ctx.Stores().Save(dk::Instance::kMain, b);
  }
  // The field a caption names.
  QWidget* Buddy(const QString& caption) {
    for (QLabel* label : view->findChildren<QLabel*>())
      if (label->text() == caption) return label->buddy();
    return nullptr;
  }
  template <class T>
  T* Find(const char* name) {
    return view->findChild<T*>(name);
  }

  dk::test::TempDir dir;
  dk::Context ctx;
  dk::test::FakeHost host;
  bool started = false;
  std::unique_ptr<dk::StatisticsScreen> screen;
  std::unique_ptr<dk::StatisticsView> view;
};

// What a chart shows, read from its one series: the number of bars or points, the largest value
// and the label of the first bar holding it (bar charts only).
struct Shown {
  int count = 0;
  qreal largest = 0;
  QString largestLabel;
};

Shown ShownBy(QChart* chart) {
  Shown shown;
  if (chart->series().isEmpty()) return shown;
  QAbstractSeries* series = chart->series().front();
  if (auto* line = qobject_cast<QLineSeries*>(series)) {
    shown.count = line->count();
    for (const QPointF& p : line->points()) shown.largest = std::max(shown.largest, p.y());
    return shown;
  }
  auto* bars = qobject_cast<QAbstractBarSeries*>(series);
  QBarSet* set = bars->barSets().front();
  QBarCategoryAxis* labels = nullptr;
  for (QAbstractAxis* axis : bars->attachedAxes())
    if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) labels = categories;
  shown.count = set->count();
  // A horizontal chart lists its bars from the bottom: the top one comes first in reading order.
  const bool horizontal = qobject_cast<QHorizontalBarSeries*>(bars) != nullptr;
  for (int n = 0; n < set->count(); ++n) {
    const int i = horizontal ? set->count() - 1 - n : n;
    if (set->at(i) > shown.largest) {
      shown.largest = set->at(i);
      shown.largestLabel = labels->at(i);
    }
  }
  return shown;
}

const char* const kHead =
    "Listing of Stations by Date First Heard\nGenerated 2026-12-15 @ 10:00\n\n";

}  // namespace

class StatisticsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheTenChoicesTheBandsAndTheLimit() {
    Program p;
    QVERIFY(p.started);
    p.AddStation(1010000, "CFRB", "2024-02-01");
    p.AddBand("Medium Wave", 530000, 1700000);
    QVERIFY(p.Show());
    QCOMPARE(p.view->windowTitle(), QString("Dialkeeper: Stats Center"));
    QCOMPARE(p.Find<QLabel>("lTitle")->text(), QString("Statistics Center"));
    for (int n = 1; n <= 10; ++n)
      QVERIFY(p.Find<QRadioButton>(qPrintable(QString("RadioButton%1").arg(n))));
    QCOMPARE(p.Find<QRadioButton>("RadioButton10")->text(),
             QString("Reception Reports by Distance"));
    QVERIFY(p.Find<QRadioButton>("RadioButton1")->isChecked());
    QVERIFY(p.Find<QRadioButton>("RadioButton5")->isEnabled());
    QVERIFY(!p.Find<QRadioButton>("RadioButton10")->isEnabled());  // no reception reports
    auto* bands = p.Find<QListWidget>("ListBox1");
    QCOMPARE(bands->count(), 2);
    QCOMPARE(bands->item(0)->text(), QString("(None)"));
    QCOMPARE(bands->item(1)->text(), QString("Medium Wave"));
    QCOMPARE(bands->currentRow(), 0);
    QCOMPARE(p.Buddy("Freq. Band:"), static_cast<QWidget*>(bands));
    QCOMPARE(p.Buddy("Limit Finds to "), static_cast<QWidget*>(p.Find<QLineEdit>("Edit1")));
    QCOMPARE(p.Buddy("Output:"), static_cast<QWidget*>(p.Find<QPlainTextEdit>("Memo1")));
    auto* limit = p.Find<QLineEdit>("Edit1");
    QCOMPARE(limit->text(), QString("10"));
    QVERIFY(!limit->isEnabled());
    QCOMPARE(limit->maxLength(), 3);
    auto* memo = p.Find<QPlainTextEdit>("Memo1");
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!p.Find<QPushButton>("Button3")->isEnabled());
  }

  void theLimitFieldFollowsTheChoiceAndResetsBadText() {
    Program p;
    p.AddStation(1010000, "CFRB", "2024-02-01");
    QVERIFY(p.Show());
    auto* limit = p.Find<QLineEdit>("Edit1");
    p.Find<QRadioButton>("RadioButton5")->click();
    QVERIFY(limit->isEnabled());
    limit->setFocus();
    limit->selectAll();
    QTest::keyClicks(limit, "500");
    QCOMPARE(limit->text(), QString("500"));
    QTest::keyClick(limit, Qt::Key_Return);
    QCOMPARE(limit->text(), QString("10"));
    limit->selectAll();
    QTest::keyClicks(limit, "7");
    QTest::keyClick(limit, Qt::Key_Return);
    QCOMPARE(p.screen->Edit1.text, std::string("7"));
    p.Find<QRadioButton>("RadioButton2")->click();
    QVERIFY(!limit->isEnabled());
    QVERIFY(!p.screen->Edit1.enabled);
  }

  void submitFillsTheOutputInTheChosenBand() {
    Program p;
    p.AddStation(1010000, "CFRB", "2024-02-01");
    p.AddStation(610000, "CKYE", "2024-02-01");
    p.AddBand("Upper", 1000000, 1700000);
    QVERIFY(p.Show());
    p.Find<QRadioButton>("RadioButton5")->click();
    p.Find<QListWidget>("ListBox1")->setCurrentRow(1);
    p.Find<QPushButton>("Button2")->click();
    QCOMPARE(p.Find<QPlainTextEdit>("Memo1")->toPlainText(),
             QString(kHead) + "2 stations found.\n\n2024-02-01: 1010 kHz-CFRB\n");
    QVERIFY(p.Find<QPushButton>("Button3")->isEnabled());
  }

  void saveAsTextWritesTheReportThroughTheHost() {
    Program p;
    p.AddStation(1010000, "CFRB", "2024-02-01");
    QVERIFY(p.Show());
    p.Find<QRadioButton>("RadioButton5")->click();
    p.Find<QPushButton>("Button2")->click();
    const auto file = p.dir.Path() / "stats.txt";
    p.host.fileAnswers = {file.string()};
    p.Find<QPushButton>("Button3")->click();
    QCOMPARE(QString::fromStdString(dk::test::ReadBytes(file)),
             QString(kHead).replace("\n", "\r\n") +
                 "1 stations found.\r\n\r\n2024-02-01: 1010 kHz-CFRB\r\n\r\n");
    QVERIFY(p.host.informations.empty());
  }

  // A file that exists is replaced only after the Data Center's question is answered Yes; No
  // (the default) keeps the old file as it was.
  void saveAsTextAsksBeforeReplacingAFile_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("No keeps the old file") << 1 << false;
    QTest::newRow("Yes replaces it") << 0 << true;
  }
  void saveAsTextAsksBeforeReplacingAFile() {
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    Program p;
    p.AddStation(1010000, "CFRB", "2024-02-01");
    QVERIFY(p.Show());
    p.Find<QRadioButton>("RadioButton5")->click();
    p.Find<QPushButton>("Button2")->click();
    const auto file = p.dir.Path() / "stats.txt";
    const std::string old = "last week's report\r\n";
    QVERIFY(dk::WriteFileAtomically(file, old));
    p.host.fileAnswers = {file.string()};
    p.host.choiceAnswers = {answer};
    p.Find<QPushButton>("Button3")->click();
    QCOMPARE(p.host.questions.size(), size_t{1});
    QCOMPARE(p.host.questions[0].caption, std::string("File exists"));
    QCOMPARE(p.host.questions[0].text,
             std::string("The filename you have selected already exists. Overwrite the file?"));
    const std::string now = dk::test::ReadBytes(file);
    QCOMPARE(now != old, replaced);
    if (replaced) QVERIFY(now.find("1010 kHz-CFRB") != std::string::npos);
    QVERIFY(p.host.informations.empty());
  }

  // Each report's chart against the text the window shows beside it.
  void eachReportsChartAgreesWithTheTextBesideIt_data() {
    QTest::addColumn<int>("radio");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("largest");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("textLine");  // the text's line that gives the largest value
    QTest::newRow("country") << 1 << 1 << 3 << "Canada"
                             << "Canada: 3";
    QTest::newRow("location") << 2 << 1 << 2 << "Home"
                              << "Home: 2";
    QTest::newRow("equipment set") << 3 << 0 << 0 << ""
                                   << "No data to report on";
    QTest::newRow("network") << 4 << 0 << 0 << ""
                             << "No data to report on";
    QTest::newRow("first heard")
        << 5 << 2 << 2 << "2024-02"
        << "2024-02-01: 1010 kHz-CFRB\n                       610 kHz-CKYE";
    QTest::newRow("distance") << 10 << 11 << 2 << "400-599"
                              << "3 qualifying entries found.";
    QTest::newRow("reports by date") << 6 << 4 << 2 << ""
                                     << "2024-03-01: 1010 kHz-CFRB\n";
    QTest::newRow("reports by hour") << 7 << 24 << 2 << "05"
                                     << "            05       2";
    QTest::newRow("log by date") << 8 << 2 << 1 << ""
                                 << "2024-03-02: ";
    QTest::newRow("log by hour") << 9 << 24 << 2 << "23"
                                 << "            23       2";
  }
  void eachReportsChartAgreesWithTheTextBesideIt() {
    QFETCH(int, radio);
    QFETCH(int, count);
    QFETCH(int, largest);
    QFETCH(QString, label);
    QFETCH(QString, textLine);
    Program p;
    p.AddSmallLog();
    QVERIFY(p.Show());
    const Shown shown = ShownBy(p.Chart(radio));
    QVERIFY(p.Find<QPlainTextEdit>("Memo1")->toPlainText().contains(textLine));
    QCOMPARE(shown.count, count);
    QCOMPARE(shown.largest, qreal(largest));
    QCOMPARE(shown.largestLabel, label);
    QCOMPARE(p.Find<QPushButton>("bSaveChart")->isEnabled(), count > 0);
  }

  void theChartFollowsTheChoiceAndTheBand() {
    Program p;
    p.AddSmallLog();
    p.AddBand("Upper", 1000000, 1700000);
    QVERIFY(p.Show());
    QCOMPARE(ShownBy(p.Chart(7)).largest, qreal(2));  // 05 UTC: both CFRB reports
    p.Find<QListWidget>("ListBox1")->setCurrentRow(1);
    QChart* chart = p.Chart(7);
    QVERIFY(chart->title().contains("band Upper"));
    QCOMPARE(ShownBy(chart).count, 24);
    QCOMPARE(ShownBy(chart).largest, qreal(2));
    // CKYE (610 kHz) is out of the band: one station at Home.
    QCOMPARE(ShownBy(p.Chart(2)).largest, qreal(1));
    QVERIFY(p.Find<QPlainTextEdit>("Memo1")->toPlainText().contains("Home: 1"));
    p.Find<QPushButton>("Button1")->click();
    QVERIFY(p.Find<QChartView>("chartView")->chart()->series().isEmpty());
  }

  void saveChartWritesAPngOrSaysItCouldNot() {
    Program p;
    p.AddSmallLog();
    QVERIFY(p.Show());
    QVERIFY(!p.Find<QPushButton>("bSaveChart")->isEnabled());
    p.Chart(7);
    const auto file = p.dir.Path() / "hours.png";
    p.host.fileAnswers = {file.string()};
    p.Find<QPushButton>("bSaveChart")->click();
    const QImage image(QString::fromStdString(file.string()));
    QCOMPARE(image.size(), QSize(1200, 800));
    QVERIFY(p.host.informations.empty());

    const auto nowhere = p.dir.Path() / "no such folder" / "hours.png";
    p.host.fileAnswers = {nowhere.string()};
    p.Find<QPushButton>("bSaveChart")->click();
    QCOMPARE(p.host.informations.size(), size_t{1});
    QVERIFY(p.host.informations[0].text.find(nowhere.string()) != std::string::npos);
  }

  void backClosesTheWindowAndEmptiesTheOutput() {
    Program p;
    p.AddStation(1010000, "CFRB", "2024-02-01");
    QVERIFY(p.Show());
    p.Find<QPushButton>("Button2")->click();
    QVERIFY(!p.Find<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
    p.Find<QPushButton>("Button1")->click();
    QVERIFY(!p.view->isVisible());
    QVERIFY(p.Find<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
    QCOMPARE(p.Find<QListWidget>("ListBox1")->count(), 0);
  }
};

QTEST_MAIN(StatisticsWindowTest)
#include "statistics_test.moc"
