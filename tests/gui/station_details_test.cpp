// The Station Details window driven through its widgets, offscreen, with a scripted host
// answering the message boxes.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "catalogue/station_query.h"
#include "editing/station_details_screen.h"
#include "editing/station_details_view.h"
#include "fake_host.h"
#include "reference/network_details_screen.h"
#include "reference/networks_manager_screen.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "temp_dir.h"

namespace {

// A started program on a fresh data folder with the station screen and its window.
struct Program {
  Program() : ctx(dir.Path(), std::make_unique<dk::FixedClock>()), query(ctx) {
    started = dk::Startup(ctx).ok;
    networkDetails = std::make_unique<dk::NetworkDetailsScreen>(ctx, host);
    networks = std::make_unique<dk::NetworksManagerScreen>(ctx, host, *networkDetails);
    screen = std::make_unique<dk::StationDetailsScreen>(ctx, host, query, *networks);
    view = std::make_unique<dk::StationDetailsView>(*screen);
  }
  ~Program() {
    view.reset();
    dk::ShutDown(ctx);
  }
  // What the Main Screen's Add does, then the window as the host shows it.
  bool ShowNewStation() {
    screen->LoadStation(dk::StationRec{}, true);
    view->LoadFromLogic();
    view->show();
    return QTest::qWaitForWindowActive(view.get());
  }
  int32_t AddStation(int64_t hz, const std::string& call) {
    dk::StationRec s;
    s.frequency = static_cast<double>(hz) / 1000.0;
    s.frequencyType = 2;
    s.frequencyHz = hz;
    s.callSign = call;
    ctx.Stores().Save(dk::Instance::kMain, s);
    return s.stationId;
  }
  template <class T>
  T* Find(const char* name) {
    return view->findChild<T*>(name);
  }
  QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
  // Types into a field and leaves it with Tab.
  void Type(const char* name, const QString& text) {
    QLineEdit* edit = Edit(name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  // A key the test keyboard cannot type: one key press carrying the character.
  void TypeCharacter(QWidget* widget, QChar c) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
  int32_t Stations() { return ctx.Stores().Stations().RecordCount(); }

  dk::test::TempDir dir;
  dk::Context ctx;
  dk::StationQuery query;
  bool started = false;
  dk::test::FakeHost host;
  std::unique_ptr<dk::NetworkDetailsScreen> networkDetails;
  std::unique_ptr<dk::NetworksManagerScreen> networks;
  std::unique_ptr<dk::StationDetailsScreen> screen;
  std::unique_ptr<dk::StationDetailsView> view;
};

}  // namespace

class StationDetailsTest : public QObject {
  Q_OBJECT

 private slots:
  void aStationTypedInIsSaved() {
    Program p;
    QVERIFY(p.started);
    QVERIFY(p.ShowNewStation());
    QCOMPARE(p.view->windowTitle(), QString("Station Details"));
    QVERIFY(p.Edit("fFreq")->hasFocus());
    QVERIFY(!p.Find<QTableWidget>("StringGrid1")->isEnabled());
    QVERIFY(!p.Find<QPushButton>("Button6")->isEnabled());

    p.Type("fFreq", "1010");
    auto* unit = p.Find<QComboBox>("fFT");
    QVERIFY(unit->hasFocus());  // the unit box follows the frequency
    QCOMPARE(unit->currentText(), QString("kHz"));
    p.Type("fCallSign", "CFRB");
    auto* name = p.Edit("fName");
    name->setFocus();
    QTest::keyClicks(name, "Radio ");
    p.TypeCharacter(name, QChar(0x3A9));  // no omega in Latin-1
    QTest::keyClicks(name, " Caf");
    p.TypeCharacter(name, QChar(0xE9));
    QTest::keyClick(name, Qt::Key_Tab);
    QCOMPARE(p.Edit("fName")->text(), QString::fromUtf8("Radio  Caf\xC3\xA9"));
    p.Type("fProvState", "Ontario Province");
    p.Type("fLatDeg", "43");
    QCOMPARE(p.Edit("fLatDec")->text(), QString("043.000000"));
    p.Edit("fCity")->setFocus();
    QTest::keyClicks(p.Edit("fCity"), "Toronto");
    p.Find<QPushButton>("Button2")->click();

    QCOMPARE(p.Stations(), 1);
    QVERIFY(p.view->isVisible());
    const dk::StationRec saved = p.screen->Buffer();
    QCOMPARE(saved.frequencyHz, int64_t{1010000});
    QCOMPARE(saved.callSign, std::string("CFRB"));
    QCOMPARE(saved.name, std::string("Radio  Caf\xE9"));
    QCOMPARE(saved.city, std::string("Toronto"));  // typed and never left before Save
    QCOMPARE(saved.provState, std::string("Ontario Pr"));
    QCOMPARE(saved.latitude, std::string("043N0000.0000"));
    QCOMPARE(p.Edit("fProvState")->text(), QString("Ontario Pr"));
    QVERIFY(p.Find<QTableWidget>("StringGrid1")->isEnabled());
    QVERIFY(p.Find<QPushButton>("Button6")->isEnabled());
    QVERIFY(!p.Find<QPushButton>("Button4")->isEnabled());
  }

  void aFrequencyInAnotherUnitIsStillADuplicate() {
    Program p;
    QVERIFY(p.started);
    p.AddStation(1010000, "CFRB");
    QVERIFY(p.ShowNewStation());
    p.Type("fFreq", "1.01");
    // A letter typed into the unit box picks the unit when the box is left.
    auto* unit = p.Find<QComboBox>("fFT");
    unit->lineEdit()->selectAll();
    QTest::keyClicks(unit->lineEdit(), "M");
    QTest::keyClick(unit, Qt::Key_Tab);
    QCOMPARE(unit->currentText(), QString("MHz"));
    QVERIFY(p.Edit("fCallSign")->hasFocus());
    p.Type("fCallSign", "CFRB");
    QCOMPARE(p.Find<QPlainTextEdit>("Memo1")->toPlainText(),
             QString("Station currently matches another in Frequency, Callsign/Station Name, "
                     "and Active status"));
    auto* save = p.Find<QPushButton>("Button2");
    QVERIFY(!save->isEnabled());
    save->click();
    QCOMPARE(p.Stations(), 1);

    // Unchecking "Active Station:" makes it another station at once.
    p.Find<QCheckBox>("CheckBox1")->click();
    QVERIFY(p.Find<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
    QVERIFY(save->isEnabled());
    save->click();
    QCOMPARE(p.Stations(), 2);
    QCOMPARE(p.screen->Buffer().frequencyType, uint8_t{3});
  }

  void backOnANewStationAsksFirst() {
    Program p;
    QVERIFY(p.started);
    QVERIFY(p.ShowNewStation());
    p.host.yesNoAnswers = {false, true};
    p.Find<QPushButton>("Button1")->click();
    QVERIFY(p.view->isVisible());
    QCOMPARE(p.host.questions.size(), size_t{1});
    QCOMPARE(QString::fromStdString(p.host.questions[0].caption), QString("New Station"));
    QCOMPARE(QString::fromStdString(p.host.questions[0].text),
             QString("Abandon this New Station record without saving?"));
    p.view->close();  // the window's close button is Back too
    QVERIFY(!p.view->isVisible());
    QCOMPARE(p.host.questions.size(), size_t{2});
    QCOMPARE(p.Stations(), 0);
  }
};

QTEST_MAIN(StationDetailsTest)
#include "station_details_test.moc"
