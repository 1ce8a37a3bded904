// The Statistics Center window driven through its widgets, offscreen, with a scripted host for
// the save dialog.

#include <QLabel>
#include <QLineEdit>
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
  void AddStation(int64_t hz, const std::string& call, const std::string& firstHeard) {
    dk::StationRec s;
    s.frequency = static_cast<double>(hz) / 1000.0;
    s.frequencyType = 2;
    s.frequencyHz = hz;
    s.callSign = call;
    s.firstHeard = firstHeard;
    s.country = "Canada";
    ctx.Stores().Save(dk::Instance::kMain, s);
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
