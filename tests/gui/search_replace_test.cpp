// The Search/Replace window driven through its widgets, offscreen: what it shows, and a row's
// Submit changing the stores with the entries the operator chose.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "fake_host.h"
#include "maintenance/search_replace_screen.h"
#include "maintenance/search_replace_view.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "storage/record_keys.h"
#include "temp_dir.h"

namespace {

// A started program on a fresh data folder with the screen and its window.
struct Program {
  Program() : ctx(dir.Path(), std::make_unique<dk::FixedClock>()) {
    started = dk::Startup(ctx).ok;
    logic = std::make_unique<dk::SearchReplaceScreen>(ctx, host);
    view = std::make_unique<dk::SearchReplaceView>(*logic);
  }
  ~Program() {
    view.reset();
    dk::ShutDown(ctx);
  }
  // What the Data Center does to open the screen.
  void Show() {
    logic->Activate();
    view->LoadFromLogic();
    view->show();
  }
  template <class Rec>
  int32_t Add(Rec rec) {
    ctx.Stores().Save(dk::Instance::kMain, rec);
    return dk::StoreKind<Rec>::Id(rec);
  }
  int32_t AddLocation(const std::string& name) {
    dk::LocationRec r;
    r.name = name;
    return Add(r);
  }
  int32_t AddNetwork(const std::string& name, const std::string& abbreviation) {
    dk::NetworkRec r;
    r.name = name;
    r.abbreviation = abbreviation;
    return Add(r);
  }
  int32_t AddStation(const std::string& call, int32_t netId, const std::string& network,
                     const std::string& locations = "") {
    dk::StationRec s;
    s.frequency = 1010;
    s.frequencyType = 2;
    s.frequencyHz = 1010000;
    s.callSign = call;
    s.netId = netId;
    s.network = network;
    s.locations = locations;
    return Add(s);
  }
  template <class Rec>
  Rec Stored(int32_t id) {
    auto& store = ctx.Stores().Of<Rec>();
    return store.At(store.Find(id));
  }
  template <class T>
  T* Find(const char* name) {
    return view->findChild<T*>(name);
  }

  dk::test::TempDir dir;
  dk::Context ctx;
  bool started = false;
  dk::test::FakeHost host;
  std::unique_ptr<dk::SearchReplaceScreen> logic;
  std::unique_ptr<dk::SearchReplaceView> view;
};

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

}  // namespace

class SearchReplaceTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowShowsTheWarningAndTheFourRows() {
    Program p;
    QVERIFY(p.started);
    p.AddNetwork("Alpha Radio", "ALPHA");
    p.AddNetwork("Beta Radio", "BETA");
    p.Show();
    QCOMPARE(p.view->objectName(), QString("TSRForm"));
    QCOMPARE(p.view->windowTitle(), QString("Search/Replace"));
    QCOMPARE(p.Find<QLabel>("lTitle")->text(), QString("Search and Replace"));
    auto* warning = p.Find<QLabel>("lWarning");
    QCOMPARE(warning->text(), QString("Warning:"));
    QVERIFY(warning->font().bold());
    QCOMPARE(p.Find<QLabel>("lWarningText")->text(),
             QString("Before Searching/Replacing, it would be a good idea to download copies of "
                     "all your current data, from the Data Center."));
    QCOMPARE(p.Find<QLabel>("lSearchReplace")->text(), QString("Search/Replace:"));
    const char* rows[][3] = {{"lNetworks", "Networks:", "ComboBox1"},
                             {"lEquipment", "Equipment:", "ComboBox3"},
                             {"lEquipSets", "Equipment Sets:", "ComboBox5"},
                             {"lLocations", "Locations:", "ComboBox7"}};
    for (const auto& row : rows) {
      auto* label = p.Find<QLabel>(row[0]);
      QCOMPARE(label->text(), QString(row[1]));
      QVERIFY(label->font().bold());
    }
    QCOMPARE(p.Find<QLabel>("lComboBox1")->text(), QString("Search:"));
    QCOMPARE(p.Find<QLabel>("lComboBox1")->buddy(), p.Find<QComboBox>("ComboBox1"));
    QCOMPARE(p.Find<QLabel>("lComboBox8")->text(), QString("Replace With:"));
    QCOMPARE(p.Find<QLabel>("lComboBox8")->buddy(), p.Find<QComboBox>("ComboBox8"));
    for (const char* name : {"Button1", "Button2", "Button3", "Button4"})
      QCOMPARE(p.Find<QPushButton>(name)->text(), QString("Submit"));
    QCOMPARE(p.Find<QPushButton>("Button5")->text(), QString("Back"));

    // Filled boxes offer "(None)" and the networks, with nothing chosen yet.
    for (const char* name : {"ComboBox1", "ComboBox2"}) {
      auto* box = p.Find<QComboBox>(name);
      QVERIFY(!box->isEditable());
      QCOMPARE(Items(box), QStringList({"(None)", "Alpha Radio", "Beta Radio"}));
      QCOMPARE(box->currentIndex(), -1);
    }
    QCOMPARE(p.Find<QComboBox>("ComboBox7")->count(), 0);
  }

  void submittingANetworkRowRewritesItsStations() {
    Program p;
    QVERIFY(p.started);
    const int32_t a = p.AddNetwork("Alpha Radio", "ALPHA");
    const int32_t b = p.AddNetwork("Beta Radio", "BETA");
    const int32_t s = p.AddStation("WINS", a, "ALPHA");
    p.Show();
    auto* search = p.Find<QComboBox>("ComboBox1");
    auto* replace = p.Find<QComboBox>("ComboBox2");
    search->setCurrentIndex(1);
    replace->setCurrentIndex(2);
    p.Find<QPushButton>("Button1")->click();
    const dk::StationRec station = p.Stored<dk::StationRec>(s);
    QCOMPARE(station.netId, b);
    QCOMPARE(station.network, std::string("BETA"));
    // The choices stay for the next Submit; the window stays open and nothing was asked.
    QCOMPARE(search->currentIndex(), 1);
    QCOMPARE(replace->currentIndex(), 2);
    QVERIFY(p.view->isVisible());
    QVERIFY(p.host.questions.empty());
    QVERIFY(p.host.informations.empty());
  }

  void submittingALocationRowWithNoneAsReplacement() {
    Program p;
    QVERIFY(p.started);
    const int32_t l = p.AddLocation("Lakeside");
    const int32_t m = p.AddLocation("Mountain top");
    const int32_t s = p.AddStation("WINS", 0, "(None)", dk::ListWithId(dk::ListWithId("", l), m));
    p.Show();
    p.Find<QComboBox>("ComboBox7")->setCurrentIndex(1);
    p.Find<QComboBox>("ComboBox8")->setCurrentIndex(0);
    p.Find<QPushButton>("Button4")->click();
    QCOMPARE(p.Stored<dk::StationRec>(s).locations, dk::ListWithId("", m));
  }

  void escapeActsAsBack() {
    Program p;
    QVERIFY(p.started);
    p.Show();
    QTest::keyClick(p.view.get(), Qt::Key_Escape);
    QVERIFY(p.logic->closeRequested);
    QVERIFY(!p.view->isVisible());
    QCOMPARE(p.view->result(), int(QDialog::Accepted));
  }

  void backCloses() {
    Program p;
    QVERIFY(p.started);
    p.Show();
    p.Find<QPushButton>("Button5")->click();
    QVERIFY(!p.view->isVisible());
  }
};

QTEST_MAIN(SearchReplaceTest)
#include "search_replace_test.moc"
