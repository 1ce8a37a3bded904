// The Main Screen window over a real data folder: the placeholder row of an empty catalogue, the
// search box, the row colours, the quota notice of Add and Delete after its question.

#include "catalogue/main_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "catalogue/main_window.h"
#include "catalogue/station_query.h"
#include "fake_host.h"
#include "grid_cells.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "storage/record_keys.h"

namespace {

// A started program on a fresh folder with the Main Screen over a scripted host.
struct Program {
  // stationsFile, when given, is the station file the program starts on.
  explicit Program(const std::string& colourDefs = "", const std::string& stationsFile = "") {
    for (const auto& [name, bytes] : {std::pair{"Data/ColourDefs.txt", colourDefs},
                                      std::pair{"Data/Stations.DB", stationsFile}}) {
      if (bytes.empty()) continue;
      QDir(dir.path()).mkpath("Data");
      QFile file(dir.filePath(name));
      if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), qint64(bytes.size()));
    }
    ctx =
        std::make_unique<dk::Context>(dir.path().toStdString(), std::make_unique<dk::FixedClock>());
    started = dk::Startup(*ctx).ok;
    query = std::make_unique<dk::StationQuery>(*ctx);
    logic = std::make_unique<dk::MainScreen>(*ctx, host, *query, nullptr);
    form = std::make_unique<dk::MainWindow>(*logic);
  }
  ~Program() {
    form.reset();
    if (!logic->HasShutDown()) dk::ShutDown(*ctx);
  }
  int32_t AddStation(int64_t khz, const std::string& call, const std::string& country = "",
                     bool active = true) {
    dk::StationRec s;
    s.frequency = static_cast<double>(khz);
    s.frequencyType = 2;
    s.frequencyHz = khz * 1000;
    s.callSign = call;
    s.country = country;
    s.active = active;
    return ctx->Stores().Save(dk::Instance::kMain, s) > 0 ? s.stationId : 0;
  }
  // What the window does when it becomes the active window.
  void Activate() {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
  }
  QTableView* Grid() { return form->findChild<QTableView*>("StringGrid1"); }
  QString Count() { return form->findChild<QLabel*>("lNoStations")->text(); }
  QPushButton* Button(const char* name) { return form->findChild<QPushButton*>(name); }

  QTemporaryDir dir;
  std::unique_ptr<dk::Context> ctx;
  bool started = false;
  dk::test::FakeHost host;
  std::unique_ptr<dk::StationQuery> query;
  std::unique_ptr<dk::MainScreen> logic;
  std::unique_ptr<dk::MainWindow> form;
};

QStringList RowTexts(QTableView* grid, int row) {
  QStringList texts;
  for (int c = 0; c < dk::test::ColumnCount(grid); ++c) texts << dk::test::CellText(grid, row, c);
  return texts;
}

}  // namespace

class MainScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void anEmptyFolderShowsThePlaceholderRow() {
    Program p;
    QVERIFY(p.started);
    QCOMPARE(p.form->objectName(), QString("TForm1"));
    QCOMPARE(p.form->windowTitle(), QString("Dialkeeper Desktop: Main Screen"));
    QCOMPARE(p.Count(), QString("0 Stations and Counting"));
    p.form->show();
    p.Activate();
    QTableView* grid = p.Grid();
    QVERIFY(grid != nullptr);
    QCOMPARE(dk::test::ColumnCount(grid), 12);
    QCOMPARE(dk::test::HeaderText(grid, 0), QString("Freq"));
    QCOMPARE(dk::test::HeaderText(grid, 11), QString("Last Received"));
    QCOMPARE(dk::test::RowCount(grid), 1);
    QCOMPARE(RowTexts(grid, 0),
             (QStringList{"", "(No", "Stations", "Entered)", "", "", "", "", "", "", "", ""}));
    QCOMPARE(p.Count(), QString("0 stations found"));
    QVERIFY(p.form->findChild<QLabel*>("lNoStations")->font().bold());
    QVERIFY(grid->alternatingRowColors());
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (const char* later : {"Button4", "Button5", "Button6", "Button7"})
      QVERIFY2(!p.Button(later)->isEnabled(), later);
    QVERIFY(p.Button("Button1")->isEnabled());
  }

  void typingInTheSearchBoxNarrowsTheList() {
    Program p;
    p.AddStation(1010, "CFRB");
    p.AddStation(680, "CFTR");
    p.AddStation(740, "CHWO");
    p.form->show();
    p.Activate();
    QCOMPARE(p.Count(), QString("3 stations found"));
    QCOMPARE(dk::test::CellText(p.Grid(), 0, 0), QString("680 kHz"));
    QTest::keyClicks(p.form->findChild<QLineEdit*>("Edit1"), "CF");
    QCOMPARE(p.Count(), QString("2 stations found"));
    QTest::keyClicks(p.form->findChild<QLineEdit*>("Edit1"), "R");
    QCOMPARE(p.Count(), QString("1 stations found"));
    QCOMPARE(dk::test::RowCount(p.Grid()), 1);
    QCOMPARE(dk::test::CellText(p.Grid(), 0, 1), QString("CFRB"));
    p.form->findChild<QLineEdit*>("Edit1")->clear();
    p.form->findChild<QCheckBox*>("CheckBox1")->setChecked(true);  // activation, empty search
    QCOMPARE(p.Count(), QString("3 stations found"));
  }

  void choosingALocationNarrowsTheList() {
    Program p;
    dk::LocationRec home;
    home.name = "Home";
    QVERIFY(p.ctx->Stores().Save(dk::Instance::kMain, home) > 0);
    const int32_t heard = p.AddStation(1010, "CFRB");
    p.AddStation(680, "CFTR");
    dk::StationRec s = p.ctx->Stores().Stations().At(p.ctx->Stores().Stations().Find(heard));
    s.locations = dk::ListWithId("", home.locId);
    QCOMPARE(p.ctx->Stores().Save(dk::Instance::kMain, s), 0);
    p.form->show();
    p.Activate();
    auto* box = p.form->findChild<QComboBox*>("ComboBox1");
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(1), QString("Home"));
    QCOMPARE(p.Count(), QString("2 stations found"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(p.Count(), QString("1 stations found"));
    QCOMPARE(dk::test::CellText(p.Grid(), 0, 1), QString("CFRB"));
    p.Activate();  // the choice survives the refill
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(p.Count(), QString("1 stations found"));
  }

  void rowsArePaintedInTheirCountryColourAndBoldWhenActive() {
    Program p("Canada=0000FF\r\n");
    p.AddStation(540, "CBK", "Canada", true);
    p.AddStation(600, "CKAC", "Canada", false);
    p.AddStation(700, "WLW", "USA", true);
    p.form->show();
    p.Activate();
    QTableView* grid = p.Grid();
    QCOMPARE(dk::test::RowCount(grid), 3);
    for (int c = 0; c < dk::test::ColumnCount(grid); ++c) {
      QCOMPARE(dk::test::CellInk(grid, 0, c), QColor(255, 0, 0));
      QVERIFY(dk::test::CellBold(grid, 0, c));
      QCOMPARE(dk::test::CellInk(grid, 1, c), QColor(255, 0, 0));
      QVERIFY(!dk::test::CellBold(grid, 1, c));
      QCOMPARE(dk::test::CellInk(grid, 2, c), QColor(0, 0, 0));
      QVERIFY(dk::test::CellBold(grid, 2, c));
    }
    // A row reused for another station takes that station's look.
    QTest::keyClicks(p.form->findChild<QLineEdit*>("Edit1"), "WLW");
    QCOMPARE(dk::test::CellText(grid, 0, 1), QString("WLW"));
    QCOMPARE(dk::test::CellInk(grid, 0, 1), QColor(0, 0, 0));
  }

  void addAtTheQuotaShowsTheNotice() {
    Program p;
    p.ctx->Properties().ParseLines({"maximumStationRecords=1"}, p.ctx->Log());
    p.AddStation(1010, "CFRB");
    p.form->show();
    p.Activate();
    p.Button("Button1")->click();
    QCOMPARE(p.host.quotaNotices.size(), size_t{1});
    QCOMPARE(QString::fromStdString(p.host.quotaNotices[0]),
             QString("Station records at maximum (1)."));
    QVERIFY(p.host.shown.empty());
  }

  // A station file whose identifiers are all given out refuses every new station: Add says so
  // at once instead of opening Station Details for a station that Save would refuse.
  void addAtAFullStationFileShowsTheNoticeAtOnce() {
    // The 17-byte header alone: version "1.00", no records, no slots, highest identifier 32767.
    const std::string header = std::string(
                                   "\x04"
                                   "1.00",
                                   5) +
                               std::string(10, '\0') + "\xFF\x7F";
    Program p("", header);
    QVERIFY(p.started);
    QCOMPARE(p.ctx->Stores().Stations().SlotsUsed(), 0);
    p.form->show();
    p.Activate();
    p.Button("Button1")->click();
    QCOMPARE(p.host.quotaNotices.size(), size_t{1});
    QCOMPARE(QString::fromStdString(p.host.quotaNotices[0]),
             QString("Station records at maximum (32767)."));
    QVERIFY(p.host.shown.empty());
    QCOMPARE(p.ctx->Stores().Stations().RecordCount(), 0);
  }

  void deleteAfterYesRemovesTheStationAndItsReports() {
    Program p;
    const int32_t keep = p.AddStation(680, "CFTR");
    const int32_t doomed = p.AddStation(1010, "CFRB");
    dk::ReceptionReportRec report;
    report.stationId = doomed;
    report.date = "2024-03-05@21:30";
    QVERIFY(p.ctx->Stores().Save(dk::Instance::kMain, report) > 0);
    p.form->show();
    p.Activate();
    p.Grid()->selectRow(1);
    p.host.yesNoAnswers = {true};
    p.Button("Button3")->click();
    QCOMPARE(p.host.questions.size(), size_t{1});
    QCOMPARE(QString::fromStdString(p.host.questions[0].caption), QString("Delete?"));
    QVERIFY(p.ctx->Stores().Stations().Find(doomed) < 0);
    QVERIFY(p.ctx->Stores().Stations().Find(keep) > 0);
    QVERIFY(p.ctx->Stores().Reports().Find(report.receptionId) < 0);
    QCOMPARE(dk::test::RowCount(p.Grid()), 1);
    QCOMPARE(dk::test::CellText(p.Grid(), 0, 1), QString("CFTR"));
    QCOMPARE(p.Count(), QString("1 stations found"));
  }

  void exitShutsDownAndClosesTheWindow() {
    Program p;
    p.form->show();
    p.Button("Button8")->click();
    QVERIFY(p.logic->HasShutDown());
    QVERIFY(!p.form->isVisible());
  }

  void closingTheWindowShutsDown() {
    Program p;
    p.form->show();
    QVERIFY(p.form->close());
    QVERIFY(p.logic->HasShutDown());
    QVERIFY(!p.logic->closeRequested);
  }
};

QTEST_MAIN(MainScreenTest)
#include "main_screen_test.moc"
