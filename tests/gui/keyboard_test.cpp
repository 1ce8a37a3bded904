// The windows driven by the keyboard alone: Tab walks the Main Screen and the managers in reading
// order and leaves their grids, Return in a grid opens the selected record, Delete asks before
// deleting it, Insert adds, Return presses the focused button, and the Alt letters press theirs.
// The Main Screen fills when it is shown and after a screen it opened closes, with no window
// activation at all (a desktop without a window manager sends none).

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "catalogue/main_screen.h"
#include "catalogue/main_window.h"
#include "catalogue/station_editor.h"
#include "catalogue/station_query.h"
#include "fake_host.h"
#include "grid_cells.h"
#include "reference/band_details_screen.h"
#include "reference/bands_manager_screen.h"
#include "reference/bands_manager_view.h"
#include "reference/equip_set_details_screen.h"
#include "reference/equip_sets_manager_screen.h"
#include "reference/equip_sets_manager_view.h"
#include "reference/equipment_details_screen.h"
#include "reference/location_details_screen.h"
#include "reference/locations_manager_screen.h"
#include "reference/locations_manager_view.h"
#include "reference/network_details_screen.h"
#include "reference/networks_manager_screen.h"
#include "reference/networks_manager_view.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "settings/country_colours_screen.h"
#include "settings/custom_colour_screen.h"
#include "settings/settings_screen.h"
#include "settings/settings_view.h"

namespace {

// Station Details as the Main Screen sees it: the stations it was asked to show.
struct LoadedStations : dk::StationEditor {
  void LoadStation(const dk::StationRec& rec, bool isNew) override {
    loaded.push_back(isNew ? std::string("(new)") : rec.callSign);
  }
  std::vector<std::string> loaded;
};

// A started program on a fresh folder: the Main Screen with its buttons wired, and the four
// managers, over a scripted host.
struct Program {
  Program()
      : ctx(std::make_unique<dk::Context>(dir.path().toStdString(),
                                          std::make_unique<dk::FixedClock>())),
        started(dk::Startup(*ctx).ok),
        query(*ctx),
        main(*ctx, host, query, &stations),
        locationDetails(*ctx, host),
        locations(*ctx, host, locationDetails),
        networkDetails(*ctx, host),
        networks(*ctx, host, networkDetails),
        equipment(*ctx, host),
        equipSetDetails(*ctx, host, equipment),
        equipSets(*ctx, host, equipSetDetails),
        bandDetails(*ctx, host),
        bands(*ctx, host, bandDetails),
        countryColour(*ctx, host),
        colours(*ctx, host, countryColour),
        settings(*ctx, host, colours) {
    main.SetSettingsScreen([] {});
    main.SetLogScreen([] {});
    main.SetStatsScreen([] {});
    main.SetDataScreen([] {});
  }
  ~Program() {
    views.clear();
    form.reset();
    if (!main.HasShutDown()) dk::ShutDown(*ctx);
  }
  void AddStation(int64_t khz, const std::string& call) {
    dk::StationRec s;
    s.frequency = static_cast<double>(khz);
    s.frequencyType = 2;
    s.frequencyHz = khz * 1000;
    s.callSign = call;
    s.active = true;
    QVERIFY(ctx->Stores().Save(dk::Instance::kMain, s) > 0);
  }
  // One record of every kind a manager lists.
  void AddReferenceData() {
    dk::LocationRec home;
    home.name = "Home";
    home.latitude = "000N0000.0000";
    home.longitude = "000W0000.0000";
    QVERIFY(ctx->Stores().Save(dk::Instance::kMain, home) > 0);
    dk::NetworkRec cbc;
    cbc.name = "Canadian Broadcasting";
    cbc.abbreviation = "CBC";
    QVERIFY(ctx->Stores().Save(dk::Instance::kMain, cbc) > 0);
    dk::EquipSetRec portable;
    portable.name = "Portable";
    QVERIFY(ctx->Stores().Save(dk::Instance::kMain, portable) > 0);
    dk::RadioBandRec mw;
    mw.name = "Medium Wave";
    mw.lowFreqVal = 530;
    mw.lowFreqType = 2;
    mw.lowFreqHz = 530000;
    mw.highFreqVal = 1700;
    mw.highFreqType = 2;
    mw.highFreqHz = 1700000;
    QVERIFY(ctx->Stores().Save(dk::Instance::kMain, mw) > 0);
  }
  dk::MainWindow& MainWindow() {
    if (!form) form = std::make_unique<dk::MainWindow>(main);
    return *form;
  }
  // Shows window and makes it the active one, so that its Alt letters reach it.
  static bool ShowActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
  }

  QTemporaryDir dir;
  std::unique_ptr<dk::Context> ctx;
  bool started;
  dk::test::FakeHost host;
  LoadedStations stations;
  dk::StationQuery query;
  dk::MainScreen main;
  dk::LocationDetailsScreen locationDetails;
  dk::LocationsManagerScreen locations;
  dk::NetworkDetailsScreen networkDetails;
  dk::NetworksManagerScreen networks;
  dk::EquipmentDetailsScreen equipment;
  dk::EquipSetDetailsScreen equipSetDetails;
  dk::EquipSetsManagerScreen equipSets;
  dk::BandDetailsScreen bandDetails;
  dk::BandsManagerScreen bands;
  dk::CountryColoursScreen countryColour;
  dk::CustomColourScreen colours;
  dk::SettingsScreen settings;
  std::unique_ptr<dk::MainWindow> form;
  std::vector<std::unique_ptr<dk::ScreenView>> views;
};

// The name of the control holding the focus (a box's inner field counts as the box).
QString FocusName() {
  for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) return w->objectName();
  return "<none>";
}

// The controls Tab reaches, one press after another, starting from the focused one.
QStringList TabWalk(int presses) {
  QStringList names;
  for (int i = 0; i < presses; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    names << FocusName();
  }
  return names;
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void theMainScreenIsWalkedByKeyboardAlone() {
    Program p;
    QVERIFY(p.started);
    p.AddStation(540, "CBK");
    p.AddStation(1010, "CFRB");
    dk::MainWindow& form = p.MainWindow();
    QVERIFY(Program::ShowActive(form));
    form.findChild<QWidget*>("Edit1")->setFocus();
    // The filters, the grid (one press leaves it, whatever its cells), the buttons as they read
    // from left to right, and round again.
    QCOMPARE(TabWalk(14), QStringList({"ComboBox3", "ComboBox1", "ComboBox2", "CheckBox1",
                                       "StringGrid1", "Button8", "Button4", "Button5", "Button6",
                                       "Button7", "Button1", "Button2", "Button3", "Edit1"}));
    QCOMPARE(TabWalk(5).last(), QString("StringGrid1"));

    auto* grid = form.findChild<QTableView*>("StringGrid1");
    Press(Qt::Key_Down);
    QCOMPARE(dk::test::CurrentRow(grid), 1);
    for (Qt::Key idle : {Qt::Key_E, Qt::Key_Space, Qt::Key_1}) Press(idle);
    QVERIFY(p.host.shown.empty());
    Press(Qt::Key_Return);  // opens the selected station
    QCOMPARE(p.stations.loaded, std::vector<std::string>({"CFRB"}));
    QCOMPARE(p.host.shown, std::vector<dk::ScreenId>({dk::ScreenId::kStationDetails}));

    p.host.yesNoAnswers = {false};
    Press(Qt::Key_Delete);  // asks, and no keeps it
    QCOMPARE(p.host.questions.size(), size_t{1});
    QCOMPARE(QString::fromStdString(p.host.questions[0].caption), QString("Delete?"));
    QCOMPARE(p.ctx->Stores().Stations().RecordCount(), 2);
    p.host.yesNoAnswers = {true};
    Press(Qt::Key_Delete);
    QCOMPARE(p.ctx->Stores().Stations().RecordCount(), 1);
    QCOMPARE(form.findChild<QLabel*>("lNoStations")->text(), QString("1 stations found"));

    Press(Qt::Key_Insert);  // adds
    QCOMPARE(p.stations.loaded.back(), std::string("(new)"));
    grid->setCurrentIndex(grid->model()->index(0, 0));
    form.findChild<QPushButton*>("Button2")->setFocus();
    Press(Qt::Key_Return);  // the focused button: Edit
    QCOMPARE(p.stations.loaded.back(), std::string("CBK"));
    Press(Qt::Key_A, Qt::AltModifier);  // "&Add", pressed as a click shows
    QTRY_COMPARE(p.stations.loaded.size(), size_t{4});
    QCOMPARE(p.stations.loaded.back(), std::string("(new)"));
    QCOMPARE(form.findChild<QPushButton*>("Button1")->text().remove('&'), QString("Add"));
  }

  // Every manager: Tab leaves the grid for its buttons in reading order, the menu key opens the
  // pop-up menu, Return opens the selected record, a letter or Space opens nothing, Delete asks (no
  // keeps the record), Insert adds, and Return on a focused button presses it.
  void theManagersAreWalkedByKeyboardAlone() {
    Program p;
    QVERIFY(p.started);
    p.AddReferenceData();
    using Make = std::function<dk::ScreenView*()>;
    const struct {
      const char* form;
      std::function<void()> activate;
      Make make;
      QStringList tabs;
      dk::ScreenId details;
      std::function<int()> records;
    } cases[] = {
        {"TLocationsManagerForm",
         [&] { p.locations.Activate(); },
         [&] { return new dk::LocationsManagerView(p.locations); },
         {"Button7", "Button9", "Button8", "Button10", "Button11", "StringGrid1"},
         dk::ScreenId::kLocationDetails,
         [&] { return p.ctx->Stores().Locations().RecordCount(); }},
        {"TNetworksManagerForm",
         [&] { p.networks.Activate(); },
         [&] { return new dk::NetworksManagerView(p.networks); },
         {"Button5", "Button4", "Button3", "Button1", "StringGrid1"},
         dk::ScreenId::kNetworkDetails,
         [&] { return p.ctx->Stores().Networks().RecordCount(); }},
        {"TEquipSetsManagerForm",
         [&] { p.equipSets.Activate(); },
         [&] { return new dk::EquipSetsManagerView(p.equipSets); },
         {"Button2", "Button3", "Button4", "Button5", "Button1", "StringGrid1"},
         dk::ScreenId::kEquipSetDetails,
         [&] { return p.ctx->Stores().EquipSets().RecordCount(); }},
        {"TBMForm",
         [&] { p.bands.Activate(); },
         [&] { return new dk::BandsManagerView(p.bands); },
         {"btnAdd", "btnEdit", "btnDel", "btnBack", "StringGrid1"},
         dk::ScreenId::kBandDetails,
         [&] { return p.ctx->Stores().Bands().RecordCount(); }},
    };
    for (const auto& c : cases) {
      const QByteArray form(c.form);
      c.activate();
      dk::ScreenView* view = c.make();
      p.views.emplace_back(view);
      QCOMPARE(view->objectName(), QString(form));
      view->LoadFromLogic();
      QVERIFY2(Program::ShowActive(*view), form);
      auto* grid = view->findChild<QTableView*>("StringGrid1");
      QVERIFY2(grid->hasFocus(), form);  // the list has the cursor when the window opens
      QVERIFY2(TabWalk(static_cast<int>(c.tabs.size())) == c.tabs, form);
      // The menu key opens the pop-up menu where a manager has one (the bands manager has none).
      if (auto* popup = view->findChild<QMenu*>("PopupMenu1")) {
        Press(Qt::Key_Menu);
        QVERIFY2(popup->isVisible(), form);
        popup->hide();
        grid->setFocus();
      }

      p.host.shown.clear();
      p.host.questions.clear();
      grid->selectRow(0);
      for (Qt::Key idle : {Qt::Key_E, Qt::Key_Space}) Press(idle);
      QVERIFY2(p.host.shown.empty(), form);
      Press(Qt::Key_Return);
      QVERIFY2(p.host.shown == std::vector<dk::ScreenId>({c.details}), form);
      p.host.yesNoAnswers = {false};
      Press(Qt::Key_Delete);
      QVERIFY2(p.host.questions.size() == 1, form);
      QVERIFY2(c.records() == 1, form);
      Press(Qt::Key_Insert);
      QVERIFY2(p.host.shown.size() == 2, form);
      Press(Qt::Key_Tab);  // onto the first button: Add or New
      Press(Qt::Key_Return);
      QVERIFY2(p.host.shown.size() == 3, form);
      QVERIFY2(view->isVisible(), form);
      Press(Qt::Key_Escape);  // Back
      QVERIFY2(!view->isVisible(), form);
    }
  }

  // Return in a typed field is that field's (its check runs) and saves nothing; from a choice
  // such as a check box it presses the screen's default button, Save.
  void returnInAFieldStaysThereAndFromAChoiceItSaves() {
    Program p;
    QVERIFY(p.started);
    p.settings.Activate();
    auto* view = new dk::SettingsView(p.settings);
    p.views.emplace_back(view);
    view->LoadFromLogic();
    QVERIFY(Program::ShowActive(*view));
    auto* first = view->findChild<QLineEdit*>("fFirstName");
    first->setFocus();
    QTest::keyClicks(first, "Ann");
    Press(Qt::Key_Return);
    QCOMPARE(FocusName(), QString("fFirstName"));
    QVERIFY(p.host.informations.empty());
    QCOMPARE(p.ctx->Operator().firstName, std::string());
    view->findChild<QCheckBox*>("fAPRR")->setFocus();
    Press(Qt::Key_Return);
    QCOMPARE(p.host.informations.size(), size_t{1});
    QCOMPARE(QString::fromStdString(p.host.informations[0].text),
             QString("Your settings have been saved."));
    QCOMPARE(p.ctx->Operator().firstName, std::string("Ann"));
  }

  void theMainScreenIsFilledWhenShownWithoutActivation() {
    Program p;
    QVERIFY(p.started);
    p.AddStation(540, "CBK");
    p.AddStation(1010, "CFRB");
    dk::MainWindow& form = p.MainWindow();
    form.show();  // no event loop turn: an activation could not have arrived yet
    auto* grid = form.findChild<QTableView*>("StringGrid1");
    QCOMPARE(form.findChild<QLabel*>("lNoStations")->text(), QString("2 stations found"));
    QCOMPARE(dk::test::RowCount(grid), 2);
    QCOMPARE(dk::test::CellText(grid, 1, 1), QString("CFRB"));
  }

  // Each screen the Main Screen opens may change what it lists; when it closes, the list is
  // refreshed with no window activation.
  void theMainScreenIsRefreshedWhenAScreenItOpenedCloses() {
    Program p;
    QVERIFY(p.started);
    p.AddStation(540, "CBK");
    dk::MainWindow& form = p.MainWindow();
    form.show();
    int added = 0;
    for (auto [button, screen] : {std::pair{"Button5", dk::ScreenId::kSettings},
                                  std::pair{"Button6", dk::ScreenId::kStatistics},
                                  std::pair{"Button4", dk::ScreenId::kLogManager},
                                  std::pair{"Button7", dk::ScreenId::kDataCenter}}) {
      p.host.onShow[screen] = [&] {
        ++added;
        p.AddStation(600 + 10 * added, "NEW" + std::to_string(added));
      };
      form.findChild<QPushButton*>(button)->click();
      QCOMPARE(dk::test::RowCount(form.findChild<QTableView*>("StringGrid1")), 1 + added);
      QCOMPARE(form.findChild<QLabel*>("lNoStations")->text(),
               QString("%1 stations found").arg(1 + added));
    }
  }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
