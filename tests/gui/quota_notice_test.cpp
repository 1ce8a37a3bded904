// The Quota Reached notice: its fixed texts, the caller's message in bold, and Back closing it.

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "settings/quota_notice_dialog.h"

class QuotaNoticeTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheMessageInBoldAndClosesOnBack() {
    dk::QuotaNoticeDialog notice;
    notice.SetMessage("Station records at maximum (10000).");
    QCOMPARE(notice.objectName(), QString("TQRForm"));
    QCOMPARE(notice.windowTitle(), QString("Quota Reached"));
    auto* message = notice.findChild<QLabel*>("lMsg");
    QVERIFY(message != nullptr);
    QCOMPARE(message->text(), QString("Station records at maximum (10000)."));
    QVERIFY(message->font().bold());
    QStringList texts;
    for (auto* label : notice.findChildren<QLabel*>()) texts << label->text();
    QVERIFY(texts.contains("Uh... Congratulations. Sorta."));
    QVERIFY(
        texts.contains("Now, ideally, you'd never see this page. But you have been incedibly "
                       "prolific. Dialkeeper simply cannot "));
    auto* back = notice.findChild<QPushButton*>("Button1");
    QVERIFY(back != nullptr);
    QCOMPARE(back->text(), QString("Back"));
    QTimer::singleShot(0, back, &QPushButton::click);
    QCOMPARE(notice.exec(), int(QDialog::Accepted));
  }
};

QTEST_MAIN(QuotaNoticeTest)
#include "quota_notice_test.moc"
