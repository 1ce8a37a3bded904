// The Data Center window driven through its widgets, offscreen, with a scripted host for the
// save dialog; its file is compared with the export command's for the same choices.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>
#include <sstream>

#include "exchange/data_center_screen.h"
#include "exchange/data_center_view.h"
#include "exchange/export_command.h"
#include "fake_host.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "temp_dir.h"

namespace {

// A started program on a fresh data folder with the screen and its window.
struct Program {
  Program()
      : ctx(dir.Path(), std::make_unique<dk::FixedClock>(dk::LocalDateTime{2026, 12, 15, 10, 0})) {
    started = dk::Startup(ctx).ok;
    ctx.Operator().firstName = "Ann";
    ctx.Operator().lastName = "Lee";
    screen = std::make_unique<dk::DataCenterScreen>(ctx, host);
    view = std::make_unique<dk::DataCenterView>(*screen);
  }
  ~Program() {
    view.reset();
    dk::ShutDown(ctx);
  }
  // What the main screen does to open the Data Center.
  bool Show() {
    screen->Activate();
    view->LoadFromLogic();
    view->show();
    return QTest::qWaitForWindowActive(view.get());
  }
  int32_t AddLocation(const std::string& name) {
    dk::LocationRec r;
    r.name = name;
    ctx.Stores().Save(dk::Instance::kMain, r);
    return r.locId;
  }
  void AddReports(int32_t locId) {
    dk::StationRec s;
    s.frequency = 1010;
    s.frequencyType = 2;
    s.frequencyHz = 1010000;
    s.callSign = "CFRB";
    ctx.Stores().Save(dk::Instance::kMain, s);
    for (const char* date :
         {"2024-03-09@23:59", "2024-03-10@00:00", "2024-03-12@23:59", "2024-03-13@00:00"}) {
      dk::ReceptionReportRec r;
      r.stationId = s.stationId;
      r.date = date;
      r.locId = locId;
      ctx.Stores().Save(dk::Instance::kMain, r);
    }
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
  // Types into a list and leaves it for the next field.
  void TypeAndLeave(const char* name, const QString& text, QWidget* next) {
    auto* box = Find<QComboBox>(name);
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
    next->setFocus();
  }
  std::string Command(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = dk::RunExportCommand(ctx, args, out, err);
    if (status != 0) return "status " + std::to_string(status) + ": " + err.str();
    return dk::test::ReadBytes(out.str().substr(0, out.str().size() - 1));
  }

  dk::test::TempDir dir;
  dk::Context ctx;
  dk::test::FakeHost host;
  bool started = false;
  std::unique_ptr<dk::DataCenterScreen> screen;
  std::unique_ptr<dk::DataCenterView> view;
};

}  // namespace

class DataCenterTest : public QObject {
  Q_OBJECT

 private slots:
  void WidgetsCarryTheirNamesCaptionsAndRanges() {
    Program p;
    QVERIFY(p.started);
    QVERIFY(p.Show());
    QCOMPARE(p.view->windowTitle(), QString("Dialkeeper D.E.: Data Center"));
    QCOMPARE(p.Find<QLabel>("lTitle")->text(), QString("Data Center (Export)"));
    QCOMPARE(p.Find<QLabel>("lGiveMe")->text(), QString("Please Give Me:"));
    QVERIFY(p.Find<QRadioButton>("RadioButton1")->isChecked());
    QCOMPARE(p.Find<QRadioButton>("RadioButton2")->text(), QString("a  Reception Reports listing"));
    QCOMPARE(p.Find<QRadioButton>("RadioButton8")->text(), QString("a Radio Bands listing"));

    auto* start = p.Find<QDateEdit>("DateTimePicker1");
    auto* end = p.Find<QDateEdit>("DateTimePicker2");
    QCOMPARE(static_cast<QWidget*>(start), p.Buddy("Start Date (YYYY-MM-DD):"));
    QCOMPARE(static_cast<QWidget*>(end), p.Buddy("End Date (YYYY-MM-DD):"));
    QCOMPARE(start->text(), QString("-"));
    QCOMPARE(end->text(), QString("-"));
    QVERIFY(!start->isEnabled() && !end->isEnabled());
    QCOMPARE(start->minimumDate().addDays(1), QDate(1900, 1, 1));
    QCOMPARE(start->maximumDate(), QDate(2049, 12, 31));
    QCOMPARE(end->minimumDate().addDays(1), QDate(1752, 10, 1));
    QCOMPARE(end->maximumDate(), QDate(9999, 12, 31));
    start->setEnabled(true);
    start->setDate(QDate(2024, 3, 5));
    QCOMPARE(start->text(), QString("2024-03-05"));

    const struct {
      const char* name;
      const char* caption;
    } lists[] = {{"ComboBox1", "for Locations:"},
                 {"ComboBox2", "for Equipment Sets:"},
                 {"ComboBox4", "for Radio Band:"},
                 {"ComboBox3", "Format:"}};
    for (const auto& l : lists) {
      auto* box = p.Find<QComboBox>(l.name);
      QVERIFY2(box && box->isEditable(), l.name);
      QCOMPARE(static_cast<QWidget*>(box), p.Buddy(l.caption));
    }
    auto* format = p.Find<QComboBox>("ComboBox3");
    QCOMPARE(format->count(), 5);  // text, CSV, XML, spreadsheet CSV, ADIF
    QCOMPARE(format->currentText(), QString("Text file"));
    QCOMPARE(p.Find<QComboBox>("ComboBox1")->currentText(), QString("(All)"));
    QCOMPARE(p.Find<QCheckBox>("CheckBox1")->text(), QString("Condensed Format"));
    QVERIFY(!p.Find<QCheckBox>("CheckBox1")->isChecked());

    const struct {
      const char* name;
      const char* text;
      bool shown;
    } buttons[] = {{"Button1", "Back", true},    {"Button2", "Submit", true},
                   {"Button3", "Import", false}, {"Button4", "Maintain Data", true},
                   {"Button5", "R", true},       {"Button6", "Search/Replace", false}};
    for (const auto& b : buttons) {
      auto* button = p.Find<QPushButton>(b.name);
      QVERIFY2(button, b.name);
      QCOMPARE(button->text(), QString(b.text));
      QCOMPARE(button->isVisible(), b.shown);
      QCOMPARE(button->isEnabled(), b.shown);
    }
  }

  void KindsEnableDatesAndLists() {
    Program p;
    QVERIFY(p.Show());
    p.Find<QRadioButton>("RadioButton3")->click();
    QVERIFY(p.Find<QDateEdit>("DateTimePicker1")->isEnabled());
    QVERIFY(p.Find<QComboBox>("ComboBox4")->isEnabled());
    p.Find<QRadioButton>("RadioButton6")->click();
    QVERIFY(!p.Find<QDateEdit>("DateTimePicker2")->isEnabled());
    QVERIFY(!p.Find<QComboBox>("ComboBox1")->isEnabled());
    p.Find<QPushButton>("Button5")->click();
    QVERIFY(p.Find<QRadioButton>("RadioButton1")->isChecked());
    QVERIFY(p.Find<QComboBox>("ComboBox1")->isEnabled());
  }

  void SubmitWritesWhatTheCommandWrites() {
    Program p;
    p.AddLocation("My Home");
    const int32_t homestead = p.AddLocation("Homestead");
    p.AddReports(homestead);
    QVERIFY(p.Show());

    p.Find<QRadioButton>("RadioButton2")->click();
    auto* format = p.Find<QComboBox>("ComboBox3");
    format->setFocus();
    format->lineEdit()->selectAll();
    QTest::keyClicks(format->lineEdit(), "XML");
    QTest::keyClick(format->lineEdit(), Qt::Key_Return);
    QCOMPARE(format->currentText(), QString("XML file"));
    p.Find<QCheckBox>("CheckBox1")->click();
    // Typed text picks the first location in name order holding it, and shows its name.
    p.TypeAndLeave("ComboBox1", "Home", p.Find<QComboBox>("ComboBox2"));
    QCOMPARE(p.Find<QComboBox>("ComboBox1")->currentText(), QString("Homestead"));
    p.Find<QDateEdit>("DateTimePicker1")->setDate(QDate(2024, 3, 10));
    p.Find<QDateEdit>("DateTimePicker2")->setDate(QDate(2024, 3, 12));

    const std::string file = (p.dir.Path() / "chosen.xml").string();
    p.host.fileAnswers.push_back(file);
    p.Find<QPushButton>("Button2")->click();
    QVERIFY(p.host.informations.empty());
    const std::string written = dk::test::ReadBytes(file);
    QVERIFY(written.size() > 2);
    QCOMPARE(written.substr(written.size() - 2), std::string("\r\n"));
    QVERIFY(written.find("Homestead (#" + std::to_string(homestead) + ")") != std::string::npos);
    const std::string command =
        p.Command({"reception-reports", "xml", "--condensed", "--location",
                   std::to_string(homestead), "--from", "2024-03-10", "--to", "2024-03-12"});
    QCOMPARE(written, command);
    // The window stays open and shows the location's name still.
    QVERIFY(p.view->isVisible());
    QCOMPARE(p.Find<QComboBox>("ComboBox1")->currentText(), QString("Homestead"));
  }

  // A whole date typed over "-" or over a date becomes the start bound: the proposed name
  // carries it and only the reports from that day on are listed.
  void ATypedStartDateIsTaken_data() {
    QTest::addColumn<QDate>("before");
    QTest::newRow("over -") << QDate();
    QTest::newRow("over a date") << QDate(2026, 1, 1);
  }
  void ATypedStartDateIsTaken() {
    QFETCH(QDate, before);
    Program p;
    p.AddReports(p.AddLocation("Home"));
    QVERIFY(p.Show());
    p.Find<QRadioButton>("RadioButton2")->click();
    auto* start = p.Find<QDateEdit>("DateTimePicker1");
    if (before.isValid()) start->setDate(before);
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(start, "2024-03-10");
    QCOMPARE(start->text(), QString("2024-03-10"));
    QTest::keyClick(start, Qt::Key_Tab);
    QCOMPARE(start->date(), QDate(2024, 3, 10));
    QVERIFY(p.host.informations.empty());

    const std::string file = (p.dir.Path() / "reports.txt").string();
    p.host.fileAnswers.push_back(file);
    p.Find<QPushButton>("Button2")->click();
    QCOMPARE(p.host.proposals.size(), size_t{1});
    QVERIFY2(
        p.host.proposals[0].find("-ReceptionReports-From_2024-03-09@23:59-") != std::string::npos,
        p.host.proposals[0].c_str());
    const std::string written = dk::test::ReadBytes(file);
    const std::string date = "Date            = ";
    QVERIFY(written.find(date + "2024-03-09@23:59") == std::string::npos);
    for (const char* listed : {"2024-03-10@00:00", "2024-03-12@23:59", "2024-03-13@00:00"})
      QVERIFY2(written.find(date + listed) != std::string::npos, listed);
  }

  // A typed text that is no date the box takes gets a message naming the box and is not taken:
  // the box keeps its date, and Return does not go on to Submit.
  void ATypedDateThatIsNoDateIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such day") << "2024-02-30"
                                 << "not a date";
    QTest::newRow("not the form") << "2024-3-5"
                                  << "not a date";
    QTest::newRow("past the last date") << "2050-01-01"
                                        << "1900-01-01 to 2049-12-31";
  }
  void ATypedDateThatIsNoDateIsRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Program p;
    QVERIFY(p.Show());
    p.Find<QRadioButton>("RadioButton2")->click();
    auto* start = p.Find<QDateEdit>("DateTimePicker1");
    start->setDate(QDate(2024, 3, 5));
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(start, typed);
    QTest::keyClick(start, Qt::Key_Return);
    QCOMPARE(p.host.informations.size(), size_t{1});
    const QString said = QString::fromStdString(p.host.informations[0].text);
    QVERIFY2(said.startsWith("Start Date: ") && said.contains(message), qPrintable(said));
    QCOMPARE(start->date(), QDate(2024, 3, 5));
    QCOMPARE(start->text(), QString("2024-03-05"));
    QVERIFY(p.host.proposals.empty());
  }

  void DeleteClearsADateAndBackCloses() {
    Program p;
    QVERIFY(p.Show());
    p.Find<QRadioButton>("RadioButton3")->click();
    auto* start = p.Find<QDateEdit>("DateTimePicker1");
    start->setDate(QDate(2024, 3, 10));
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Delete);
    QCOMPARE(start->text(), QString("-"));
    p.Find<QPushButton>("Button1")->click();
    QVERIFY(!p.view->isVisible());
    QVERIFY(!p.screen->Choice().startDate.has_value());
  }
};

QTEST_MAIN(DataCenterTest)
#include "data_center_test.moc"
