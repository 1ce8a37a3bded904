// The Maintain Dataset and Please Wait windows driven through their widgets, offscreen, with a
// scripted host answering the delete question.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "fake_host.h"
#include "maintenance/maintain_dataset_screen.h"
#include "maintenance/maintain_dataset_view.h"
#include "maintenance/wait_view.h"
#include "session/backups.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "temp_dir.h"

namespace {

// A started program on a fresh data folder with the screen and its window.
struct Program {
  Program() : ctx(dir.Path(), std::make_unique<dk::FixedClock>()) {
    started = dk::Startup(ctx).ok;
    logic = std::make_unique<dk::MaintainDatasetScreen>(ctx, host, wait);
    view = std::make_unique<dk::MaintainDatasetView>(*logic, wait);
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
  void AddLocation(const std::string& name) {
    dk::LocationRec r;
    r.name = name;
    ctx.Stores().Save(dk::Instance::kMain, r);
  }
  template <class T>
  T* Find(const char* name) {
    return view->findChild<T*>(name, Qt::FindDirectChildrenOnly);
  }
  template <class T>
  T* InWait(const char* name) {
    return view->WaitWindow().findChild<T*>(name);
  }

  dk::test::TempDir dir;
  dk::Context ctx;
  bool started = false;
  dk::test::FakeHost host;
  dk::WaitScreen wait;
  std::unique_ptr<dk::MaintainDatasetScreen> logic;
  std::unique_ptr<dk::MaintainDatasetView> view;
};

}  // namespace

class MaintainDatasetTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowShowsEveryDatasetWithItsCount() {
    Program p;
    QVERIFY(p.started);
    p.AddLocation("Home");
    p.AddLocation("Attic");
    p.Show();
    QCOMPARE(p.view->windowTitle(), QString("Maintain Dataset"));
    QCOMPARE(p.Find<QLabel>("lTitle")->text(), QString("Maintain Dataset"));
    QCOMPARE(p.Find<QLabel>("lNote2")->text(),
             QString("These are bulk data delete functions. No attempt is made to update other "
                     "records."));
    QCOMPARE(p.Find<QLabel>("lRecordsOnFile")->text(), QString("Records on File:"));
    auto* count = p.Find<QLineEdit>("fLocRecs");
    QCOMPARE(count->text(), QString("2"));
    QVERIFY(count->isReadOnly());
    QCOMPARE(p.Find<QLineEdit>("fRBRecs")->text(), QString("0"));
    QCOMPARE(p.Find<QLabel>("lfLocRecs")->buddy(), count);
    QCOMPARE(p.Find<QCheckBox>("cbRES")->accessibleName(), QString("Reindex Equipment Sets"));
    QCOMPARE(p.Find<QPushButton>("Button1")->text(), QString("Submit"));
    QCOMPARE(p.Find<QPushButton>("Button2")->text(), QString("Back"));
    QVERIFY(!p.view->WaitWindow().isVisible());
  }

  void checkingOneBoxOfARowUnchecksTheOther() {
    Program p;
    QVERIFY(p.started);
    p.Show();
    auto* del = p.Find<QCheckBox>("cbS");
    auto* re = p.Find<QCheckBox>("cbRS");
    del->click();
    QVERIFY(del->isChecked());
    re->click();
    QVERIFY(re->isChecked());
    QVERIFY(!del->isChecked());
    QVERIFY(!p.logic->cbS.checked);
    del->click();
    QVERIFY(!re->isChecked());
    QVERIFY(!p.Find<QCheckBox>("cbL")->isChecked());
  }

  void aRebuildShowsThePleaseWaitWindowUntilOk() {
    Program p;
    QVERIFY(p.started);
    p.AddLocation("Home");
    p.AddLocation("Attic");
    p.Show();
    p.Find<QCheckBox>("cbRLoc")->click();
    p.Find<QPushButton>("Button1")->click();
    dk::WaitView& wait = p.view->WaitWindow();
    QVERIFY(wait.isVisible());
    QVERIFY(wait.isWindow());
    QVERIFY(!wait.isModal());
    QCOMPARE(wait.windowTitle(), QString("Please Wait"));
    QCOMPARE(p.InWait<QLabel>("lTitle")->text(), QString("Please Wait..."));
    QCOMPARE(p.InWait<QLabel>("lStatus")->text(), QString("Geerating Data... Done."));
    QVERIFY(!p.Find<QCheckBox>("cbRLoc")->isChecked());
    QVERIFY(p.host.questions.empty());
    QVERIFY(p.view->isVisible());
    auto* ok = p.InWait<QPushButton>("Button1");
    QVERIFY(ok->isEnabled());
    ok->click();
    QVERIFY(!wait.isVisible());
    QCOMPARE(wait.result(), int(QDialog::Accepted));
    QCOMPARE(p.InWait<QLabel>("lStatus")->text(), QString("Generating Data..."));
  }

  void theWaitWindowCannotBeClosedBeforeTheWorkIsDone() {
    Program p;
    QVERIFY(p.started);
    dk::WaitView& wait = p.view->WaitWindow();
    wait.ShowWaitWindow();
    QCOMPARE(p.InWait<QLabel>("lStatus")->text(), QString("Generating data..."));
    QVERIFY(!p.InWait<QPushButton>("Button1")->isEnabled());
    QTest::keyClick(&wait, Qt::Key_Escape);
    QVERIFY(wait.isVisible());
    p.wait.Done();
    wait.RefreshWaitWindow();
    QTest::keyClick(&wait, Qt::Key_Escape);
    QVERIFY(!wait.isVisible());
  }

  void deletingAsksAndShowsTheEmptiedCount() {
    Program p;
    QVERIFY(p.started);
    p.AddLocation("Home");
    p.Show();
    p.Find<QCheckBox>("cbLoc")->click();
    p.Find<QPushButton>("Button1")->click();  // the host answers no
    QCOMPARE(p.host.questions.size(), size_t{1});
    QCOMPARE(QString::fromStdString(p.host.questions[0].caption), QString("Delete?"));
    QVERIFY(p.Find<QCheckBox>("cbLoc")->isChecked());
    QCOMPARE(p.Find<QLineEdit>("fLocRecs")->text(), QString("1"));
    p.host.yesNoAnswers = {true};
    p.Find<QPushButton>("Button1")->click();
    QVERIFY(!p.Find<QCheckBox>("cbLoc")->isChecked());
    QCOMPARE(p.Find<QLineEdit>("fLocRecs")->text(), QString("0"));
    QCOMPARE(p.ctx.Stores().Locations().RecordCount(), 0);
    QVERIFY(!p.view->WaitWindow().isVisible());
  }

  void backAndEscapeCloseTheWindow() {
    Program p;
    QVERIFY(p.started);
    p.Show();
    p.Find<QPushButton>("Button2")->click();
    QVERIFY(!p.view->isVisible());
    QCOMPARE(p.view->result(), int(QDialog::Accepted));
    p.Show();
    QTest::keyClick(p.view.get(), Qt::Key_Escape);
    QVERIFY(!p.view->isVisible());
  }

  // The backup buttons: one backs up at once and says where; the other offers the backups and,
  // once a choice is confirmed, closes the window and asks every window to close so that the
  // program can put the backup back.
  void backUpNowAndRestoreWorkFromTheirButtons() {
    Program p;
    QVERIFY(p.started);
    p.AddLocation("Home");
    p.Show();
    auto* backUp = p.Find<QPushButton>("Button3");
    auto* restore = p.Find<QPushButton>("Button4");
    QCOMPARE(backUp->text(), QString("Back Up Now"));
    QCOMPARE(restore->text(), QString("Restore..."));
    backUp->click();
    QCOMPARE(p.host.informations.size(), size_t{1});
    QVERIFY(QString::fromStdString(p.host.informations[0].text).contains("backed up to"));
    const auto backups = dk::ListBackups(dk::BackupsFolder(p.ctx));
    QCOMPARE(backups.size(), size_t{1});

    p.host.itemAnswers = {0};
    p.host.yesNoAnswers = {false};
    restore->click();
    QCOMPARE(p.host.itemLists.back().size(), size_t{1});
    QVERIFY(QString::fromStdString(p.host.itemLists.back()[0]).contains("1 location"));
    QVERIFY(p.view->isVisible());
    QVERIFY(p.ctx.RestoreAfterWindows().empty());

    p.host.itemAnswers = {0};
    p.host.yesNoAnswers = {true};
    restore->click();
    QVERIFY(!p.view->isVisible());
    QCOMPARE(p.ctx.RestoreAfterWindows(), backups[0].name);
    QVERIFY(!p.ctx.BackUpAtShutDown());
  }
};

QTEST_MAIN(MaintainDatasetTest)
#include "maintain_dataset_test.moc"
