// The real windows of one run with the real Qt host: a station added through the Main Screen's
// Add and the Station Details window comes back selected in the grid.

#include "foundation/app_windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "catalogue/t_form1.h"
#include "editing/t_station_details_form.h"
#include "foundation/context.h"
#include "foundation/lifecycle.h"
#include "temp_dir.h"

namespace {

// Runs action on the modal Station Details window as soon as it is shown.
void WhenStationDetailsShows(std::function<void(dk::TStationDetailsForm*)> action) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, action] {
    auto* form = qobject_cast<dk::TStationDetailsForm*>(QApplication::activeModalWidget());
    if (form == nullptr || !form->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    action(form);
  });
  poll->start(10);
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
      windows.MainWindow().show();
      QVERIFY(QTest::qWaitForWindowExposed(&windows.MainWindow()));
      bool saved = false;
      WhenStationDetailsShows([&](dk::TStationDetailsForm* form) {
        Type(form, "fFreq", "1010");
        Type(form, "fCallSign", "CFRB");
        Type(form, "fName", "Newstalk 1010");
        form->findChild<QPushButton*>("Button2")->click();
        saved = ctx.Stores().Stations().RecordCount() == 3;
        form->findChild<QPushButton*>("Button1")->click();
      });
      windows.MainWindow().findChild<QPushButton*>("Button1")->click();
      QVERIFY(saved);
      auto* grid = windows.MainWindow().findChild<QTableWidget*>("StringGrid1");
      QCOMPARE(grid->rowCount(), 3);
      QCOMPARE(grid->currentRow(), 1);  // between 540 and 1500 kHz
      QCOMPARE(grid->item(1, 1)->text(), QString("CFRB"));
      QCOMPARE(windows.MainWindow().findChild<QLabel*>("lNoStations")->text(),
               QString("3 stations found"));
    }
    dk::ShutDown(ctx);
  }
};

QTEST_MAIN(AppWindowsTest)
#include "app_windows_test.moc"
