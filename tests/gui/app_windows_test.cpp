// The real windows of one run with the real Qt host: a station added through the Main Screen's
// Add comes back selected in the grid; reference data entered through Settings; a log entry
// cross-posted from the Log Manager becomes a station with its reception report.

#include "foundation/app_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "catalogue/main_window.h"
#include "editing/station_details_view.h"
#include "grid_cells.h"
#include "session/backups.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "temp_dir.h"

namespace {

// Runs action on the modal window of the given object name as soon as it is the one shown on
// top and active (the real host shows screens with exec(), so the test acts from inside their
// loops). Only an active window moves the focus, and leaving a field is what runs its checks,
// as it does for the operator.
void WhenShown(const char* objectName, std::function<void(QWidget*)> action) {
  auto* poll = new QTimer;
  const QString name(objectName);
  QObject::connect(poll, &QTimer::timeout, [poll, name, action] {
    QWidget* top = QApplication::activeModalWidget();
    if (top == nullptr || top->objectName() != name || !top->isVisible()) return;
    if (!top->isActiveWindow()) {
      top->activateWindow();
      return;
    }
    poll->stop();
    poll->deleteLater();
    action(top);
  });
  poll->start(10);
}

void WhenStationDetailsShows(std::function<void(dk::StationDetailsView*)> action) {
  WhenShown("TStationDetailsForm",
            [action](QWidget* w) { action(qobject_cast<dk::StationDetailsView*>(w)); });
}

void Click(QWidget* window, const char* button) {
  auto* b = window->findChild<QPushButton*>(button);
  QVERIFY2(b != nullptr, button);
  QVERIFY2(b->isEnabled(), button);
  b->click();
}

void Type(QWidget* form, const char* name, const QString& text) {
  auto* edit = form->findChild<QLineEdit*>(name);
  QVERIFY2(edit != nullptr, name);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Tab);
}

}  // namespace

class AppWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void addedStationComesBackSelected() {
    dk::test::TempDir dir;
    dk::Context ctx(dir.Path(), std::make_unique<dk::FixedClock>());
    QVERIFY(dk::Startup(ctx).ok);
    dk::StationRec low;
    low.frequency = 540;
    low.frequencyType = 2;
    low.frequencyHz = 540000;
    low.callSign = "CBK";
    ctx.Stores().Save(dk::Instance::kMain, low);
    dk::StationRec high = low;
    high.stationId = 0;
    high.frequency = 1500;
    high.frequencyHz = 1500000;
    high.callSign = "WTOP";
    ctx.Stores().Save(dk::Instance::kMain, high);
    {
      dk::AppWindows windows(ctx);
      windows.MainView().show();
      QVERIFY(QTest::qWaitForWindowExposed(&windows.MainView()));
      bool saved = false;
      WhenStationDetailsShows([&](dk::StationDetailsView* form) {
        Type(form, "fFreq", "1010");
        Type(form, "fCallSign", "CFRB");
        Type(form, "fName", "Newstalk 1010");
        form->findChild<QPushButton*>("Button2")->click();
        saved = ctx.Stores().Stations().RecordCount() == 3;
        form->findChild<QPushButton*>("Button1")->click();
      });
      windows.MainView().findChild<QPushButton*>("Button1")->click();
      QVERIFY(saved);
      auto* grid = windows.MainView().findChild<QTableView*>("StringGrid1");
      QCOMPARE(dk::test::RowCount(grid), 3);
      QCOMPARE(dk::test::CurrentRow(grid), 1);  // between 540 and 1500 kHz
      QCOMPARE(dk::test::CellText(grid, 1, 1), QString("CFRB"));
      QCOMPARE(windows.MainView().findChild<QLabel*>("lNoStations")->text(),
               QString("3 stations found"));
    }
    dk::ShutDown(ctx);
  }

  // Settings from the Main Screen's button, the managers from the Settings buttons, records typed
  // into their details windows and stored.
  void referenceDataIsEnteredThroughSettings() {
    dk::test::TempDir dir;
    dk::Context ctx(dir.Path(), std::make_unique<dk::FixedClock>());
    QVERIFY(dk::Startup(ctx).ok);
    {
      dk::AppWindows windows(ctx);
      windows.MainView().show();
      QVERIFY(QTest::qWaitForWindowExposed(&windows.MainView()));
      bool sawSettings = false, sawLocations = false, sawBands = false, sawColours = false;
      WhenShown("TSettingsForm", [&](QWidget* settings) {
        sawSettings = true;
        WhenShown("TLocationsManagerForm", [&](QWidget* manager) {
          WhenShown("TLocDetailsForm", [&](QWidget* details) {
            Type(details, "fName", "Cabin");
            Type(details, "fCity", "Wakefield");
            Type(details, "fCountry", "Canada");
            Type(details, "fLatDeg", "45");
            Type(details, "fLatMin", "30");
            Type(details, "fLatSec", "12.3456");
            Click(details, "Button2");  // Save/Back
          });
          Click(manager, "Button7");  // Add
          sawLocations = ctx.Stores().Locations().RecordCount() == 1;
          Click(manager, "Button11");  // Back
        });
        Click(settings, "Button3");  // Locations Manager
        WhenShown("TBMForm", [&](QWidget* manager) {
          WhenShown("TBDForm", [&](QWidget* details) {
            Type(details, "fName", "Medium Wave");
            Type(details, "fLowFreqVal", "530");
            Type(details, "fHighFreqVal", "1700");
            Click(details, "btnSave");
          });
          Click(manager, "btnAdd");
          sawBands = ctx.Stores().Bands().RecordCount() == 1;
          Click(manager, "btnBack");
        });
        Click(settings, "btnRBM");  // Frequency Bands Mgr
        WhenShown("TEquipSetsManagerForm", [&](QWidget* manager) {
          WhenShown("TEquipSetDetailsForm", [&](QWidget* details) {
            Type(details, "fName", "Portable");
            WhenShown("TEquipmentDetailsForm", [&](QWidget* item) {
              Type(item, "fName", "AOR AR7030");
              auto* type = item->findChild<QComboBox*>("fType");
              type->setFocus();
              QTest::keyClicks(type, "Receiver");
              Click(item, "Button2");  // Save
            });
            Click(details, "Button3");  // New item
            Click(details, "Button6");  // Select: the item goes into the slot of its type
            Click(details, "Button2");  // Save/Back
          });
          Click(manager, "Button2");  // New
          Click(manager, "Button1");  // Back
        });
        Click(settings, "Button4");  // EquipSets Manager
        WhenShown("TNetworksManagerForm", [&](QWidget* manager) {
          WhenShown("TNetworkDetailsForm", [&](QWidget* details) {
            Type(details, "fAbbreviation", "CBC");
            Type(details, "fName", "Canadian Broadcasting");
            Click(details, "Button2");  // Save/Back
          });
          Click(manager, "Button5");  // Add
          Click(manager, "Button1");  // Back
        });
        Click(settings, "Button5");  // Networks Manager
        WhenShown("TCustomColourForm", [&](QWidget* colours) {
          sawColours = true;
          WhenShown("TCCForm", [&](QWidget* definition) {
            Type(definition, "fCountry", "Peru");
            Click(definition, "Button3");                               // Save
            if (definition->isVisible()) Click(definition, "Button2");  // Back
          });
          Click(colours, "Button3");  // Add Country
          Click(colours, "Button5");  // Save
          Click(colours, "Button1");  // Back
        });
        Click(settings, "Button7");  // the colour definitions
        Click(settings, "Button1");  // Back
      });
      Click(&windows.MainView(), "Button5");  // Settings
      QVERIFY(sawSettings);
      QVERIFY(sawLocations);
      QVERIFY(sawBands);
      QVERIFY(sawColours);
      QCOMPARE(ctx.Stores().EquipSets().RecordCount(), 1);
      QCOMPARE(ctx.Stores().EquipSets().At(1).name, std::string("Portable"));
      QCOMPARE(ctx.Operator().defaultEquipSetId, ctx.Stores().EquipSets().At(1).equipSetId);
      QCOMPARE(ctx.Stores().Equipment().RecordCount(), 1);
      QCOMPARE(ctx.Stores().EquipSets().At(1).receiverId, ctx.Stores().Equipment().At(1).equipId);
      QCOMPARE(ctx.Stores().EquipSets().At(1).receiver, std::string("AOR AR7030"));
      QCOMPARE(ctx.Stores().Networks().RecordCount(), 1);
      QCOMPARE(ctx.Stores().Networks().At(1).abbreviation, std::string("CBC"));
      QVERIFY(ctx.Colours().Lookup("Peru") != "Not Found");
      const dk::LocationRec loc = ctx.Stores().Locations().At(1);
      QCOMPARE(loc.name, std::string("Cabin"));
      QCOMPARE(loc.latitude, std::string("045N3012.3456"));
      QCOMPARE(ctx.Operator().defaultLocId, loc.locId);
      const dk::RadioBandRec band = ctx.Stores().Bands().At(1);
      QCOMPARE(band.name, std::string("Medium Wave"));
      QCOMPARE(band.lowFreqHz, int64_t{530000});
      QCOMPARE(band.highFreqHz, int64_t{1700000});
      // Back on the Main Screen, its next activation lists them in the filter boxes.
      windows.MainLogic().Activate();
      windows.MainView().LoadFromLogic();
      auto* bands = windows.MainView().findChild<QComboBox*>("ComboBox3");
      QCOMPARE(bands->count(), 2);
      QCOMPARE(bands->itemText(1), QString("Medium Wave"));
    }
    dk::ShutDown(ctx);
  }
  // The listener's path: a log entry made in the Log Manager and cross-posted creates the
  // station, which then stands on the Main Screen with that reception report.
  void loggedEntryCrossPostedBecomesAStationWithItsReport() {
    dk::test::TempDir dir;
    dk::Context ctx(dir.Path(), std::make_unique<dk::FixedClock>(
                                    dk::LocalDateTime{2026, 12, 15, 21, 30, 0, 0}));
    QVERIFY(dk::Startup(ctx).ok);
    dk::LocationRec home;
    home.name = "Home";
    QVERIFY(ctx.Stores().Save(dk::Instance::kMain, home) > 0);
    ctx.Operator().defaultLocId = static_cast<uint16_t>(home.locId);
    {
      dk::AppWindows windows(ctx);
      windows.MainView().show();
      QVERIFY(QTest::qWaitForWindowExposed(&windows.MainView()));
      bool sawNewStation = false;
      QString managerFirstCall;
      WhenShown("TLogManagerForm", [&](QWidget* manager) {
        WhenShown("TLogEntryDetailsForm", [&](QWidget* entry) {
          Type(entry, "fFreq", "1010");
          Type(entry, "fCallSign", "CFRB");
          Type(entry, "fCity", "Toronto, ON");
          Type(entry, "fObservations", "Traffic and weather");
          WhenStationDetailsShows([&](dk::StationDetailsView* details) {
            auto* reports = details->findChild<QTableView*>("StringGrid1");
            sawNewStation = details->findChild<QLineEdit*>("fCallSign")->text() == "CFRB" &&
                            dk::test::CellText(reports, 0, 0) == "2026-12-15@21:30";
            Click(details, "Button1");  // Back
          });
          Click(entry, "Button7");  // Save/XPost
        });
        Click(manager, "Button2");  // New
        auto* grid = manager->findChild<QTableView*>("StringGrid1");
        managerFirstCall = dk::test::CellText(grid, 0, 3);
        Click(manager, "Button1");  // Back
      });
      Click(&windows.MainView(), "Button4");  // Log
      QVERIFY(sawNewStation);
      QCOMPARE(managerFirstCall, QString("CFRB"));
      QCOMPARE(ctx.Stores().LogEntries().At(1).posted, true);

      // The Main Screen lists the new station; Edit shows its report.
      auto* grid = windows.MainView().findChild<QTableView*>("StringGrid1");
      QCOMPARE(dk::test::RowCount(grid), 1);
      QCOMPARE(dk::test::CellText(grid, 0, 1), QString("CFRB"));
      grid->setCurrentIndex(grid->model()->index(0, 0));
      QString reportRow;
      WhenStationDetailsShows([&](dk::StationDetailsView* details) {
        auto* reports = details->findChild<QTableView*>("StringGrid1");
        reportRow = dk::test::CellText(reports, 0, 0) + " " + dk::test::CellText(reports, 0, 1);
        Click(details, "Button1");  // Back
      });
      Click(&windows.MainView(), "Button2");  // Edit
      QCOMPARE(reportRow, QString("2026-12-15@21:30 Home"));
      const dk::StationRec station = ctx.Stores().Stations().At(1);
      QCOMPARE(station.city, std::string("Toronto"));
      QCOMPARE(station.provState, std::string("ON"));  // trimmed, as Station Details keeps it
    }
    dk::ShutDown(ctx);
  }

  // Stats and Data open their screens, and the Data Center opens Maintain Dataset.
  void statsAndDataOpenTheirScreens() {
    dk::test::TempDir dir;
    dk::Context ctx(dir.Path(), std::make_unique<dk::FixedClock>());
    QVERIFY(dk::Startup(ctx).ok);
    {
      dk::AppWindows windows(ctx);
      windows.MainView().show();
      QVERIFY(QTest::qWaitForWindowExposed(&windows.MainView()));
      bool sawStats = false, sawDataCenter = false, sawMaintain = false;
      WhenShown("TSCForm", [&](QWidget* stats) {
        sawStats = true;
        Click(stats, "Button1");  // Back
      });
      Click(&windows.MainView(), "Button6");  // Stats
      WhenShown("TDataCenterForm", [&](QWidget* center) {
        sawDataCenter = true;
        for (const char* name : {"Button3", "Button6"}) {  // Import, Search/Replace
          QVERIFY2(!center->findChild<QPushButton*>(name)->isVisible(), name);
          QVERIFY2(!center->findChild<QPushButton*>(name)->isEnabled(), name);
        }
        WhenShown("TDelDataForm", [&](QWidget* maintain) {
          sawMaintain = true;
          Click(maintain, "Button2");  // Back
        });
        Click(center, "Button4");  // Maintain Data
        Click(center, "Button1");  // Back
      });
      Click(&windows.MainView(), "Button7");  // Data
      QVERIFY(sawStats);
      QVERIFY(sawDataCenter);
      QVERIFY(sawMaintain);
    }
    dk::ShutDown(ctx);
  }

  // A backup chosen under Restore... in Maintain Dataset (over the Data Center, over the Main
  // Screen) closes every window and ends the program's event loop, leaving the choice for the
  // program to put back.
  void aConfirmedRestoreClosesEveryWindow() {
    dk::test::TempDir dir;
    dk::Context ctx(dir.Path(), std::make_unique<dk::FixedClock>());
    QVERIFY(dk::Startup(ctx).ok);
    const dk::BackupOutcome backup = dk::MakeBackup(ctx, "test");
    QVERIFY(backup.ok);
    int status = -1;
    {
      dk::AppWindows windows(ctx);
      windows.MainView().show();
      QVERIFY(QTest::qWaitForWindowExposed(&windows.MainView()));
      // Answers the list of backups with its first entry and the question with Yes.
      QTimer answer;
      QObject::connect(&answer, &QTimer::timeout, [&answer] {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* list = qobject_cast<QInputDialog*>(top)) {
          list->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(top)) {
          box->button(QMessageBox::Yes)->click();
          answer.stop();
        }
      });
      WhenShown("TDataCenterForm", [&](QWidget* center) {
        WhenShown("TDelDataForm", [&](QWidget* maintain) {
          answer.start(10);
          Click(maintain, "Button4");  // Restore...
        });
        Click(center, "Button4");  // Maintain Data
      });
      QTimer::singleShot(0, [&] { Click(&windows.MainView(), "Button7"); });  // Data
      // A loop that does not end fails the test instead of hanging it.
      QTimer guard;
      guard.setSingleShot(true);
      QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
      guard.start(30000);
      status = QApplication::exec();
    }
    QCOMPARE(status, 0);
    QCOMPARE(ctx.RestoreAfterWindows(), backup.name);
    dk::ShutDown(ctx);
  }

  // An installation that offers the Import Center: the Data Center's Import and Search/Replace
  // show, and Import opens the Import Center.
  void importCenterIsOfferedByTheSystemProperty() {
    dk::test::TempDir dir;
    dk::test::WriteBytes(dir / "Data" / "systemproperties.ini", "showImportCenter=true\r\n");
    dk::Context ctx(dir.Path(), std::make_unique<dk::FixedClock>());
    QVERIFY(dk::Startup(ctx).ok);
    {
      dk::AppWindows windows(ctx);
      windows.MainView().show();
      QVERIFY(QTest::qWaitForWindowExposed(&windows.MainView()));
      bool offered = false, sawImportCenter = false;
      WhenShown("TDataCenterForm", [&](QWidget* center) {
        offered = true;
        for (const char* name : {"Button3", "Button6"}) {
          auto* button = center->findChild<QPushButton*>(name);
          offered = offered && button->isVisible() && button->isEnabled();
        }
        WhenShown("TImportCenterForm", [&](QWidget* import) {
          sawImportCenter = import->windowTitle() == "Dialkeeper D.E.: Import Center";
          Click(import, "Button7");  // Back
        });
        Click(center, "Button3");  // Import
        Click(center, "Button1");  // Back
      });
      Click(&windows.MainView(), "Button7");  // Data
      QVERIFY(offered);
      QVERIFY(sawImportCenter);
    }
    dk::ShutDown(ctx);
  }
};

QTEST_MAIN(AppWindowsTest)
#include "app_windows_test.moc"
