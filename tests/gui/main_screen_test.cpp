// The Main Screen window opens on a fresh data folder with its caption and count label.

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "catalogue/t_form1.h"
#include "foundation/context.h"
#include "foundation/lifecycle.h"

class MainScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithCaptionAndCount() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    dk::Context ctx(dir.path().toStdString(), std::make_unique<dk::FixedClock>());
    QVERIFY(dk::Startup(ctx).ok);
    {
      dk::TForm1 form(ctx);
      form.show();
      QCOMPARE(form.objectName(), QString("TForm1"));
      QCOMPARE(form.windowTitle(), QString("Dialkeeper Desktop: Main Screen"));
      auto* count = form.findChild<QLabel*>("lNoStations");
      QVERIFY(count != nullptr);
      QCOMPARE(count->text(), QString("0 Stations and Counting"));
      QVERIFY(count->font().bold());
    }
    dk::ShutDown(ctx);
  }
};

QTEST_MAIN(MainScreenTest)
#include "main_screen_test.moc"
