// The Import Center window driven through its widgets, offscreen, with a scripted host for the
// open-file dialog and the questions: a locations file chosen, imported, then kept (Done) or
// thrown away (Back); the counts moving while the file is read; the Please Wait window of a log
// entry import.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "exchange/import_center_screen.h"
#include "exchange/import_center_view.h"
#include "fake_host.h"
#include "maintenance/wait_view.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "temp_dir.h"

namespace {

// A locations listing as the Data Center writes it in CSV, three locations.
constexpr const char* kLocationsCsv =
    "# Locations listing for Operator Ann Lee\r\n"
    "#  Found 3 Locations total.\r\n"
    "\r\n"
    "# LocId,'Name',Latitude,Longitude,'Address1','Address2','City','ProvState','PostalZip',"
    "'Country'\r\n"
    "\r\n"
    "3,'Home',000N0000.0000,000W0000.0000,'12 Main St','','Springfield','IL','62701','USA'\r\n"
    "4,'Smith&apo;s Farm',045N3012.0000,075W4200.0000,'RR 2','','Wakefield','QC','','Canada'\r\n"
    "9,'Cabin',000N0000.0000,000W0000.0000,'','','','','',''\r\n";

// A host whose event-loop turns run a test-given step, to look at the window mid-import.
class TurningHost : public dk::test::FakeHost {
 public:
  void ProcessEvents() override {
    FakeHost::ProcessEvents();
    if (onTurn) onTurn();
  }
  std::function<void()> onTurn;
};

// A started program on a fresh data folder with the screen and its window.
struct Program {
  Program() : ctx(dir.Path(), std::make_unique<dk::FixedClock>()) {
    started = dk::Startup(ctx).ok;
    logic = std::make_unique<dk::ImportCenterScreen>(ctx, host, wait);
    view = std::make_unique<dk::ImportCenterView>(*logic, wait);
  }
  ~Program() {
    view.reset();
    logic->Session().Discard();
    dk::ShutDown(ctx);
  }
  // What the Data Center does to open the screen.
  void Show() {
    logic->Activate();
    view->LoadFromLogic();
    view->show();
  }
  // The Please Wait window has an "OK" named Button1 too: only the window's own widgets count.
  template <class T>
  T* Find(const char* name) {
    return view->findChild<T*>(name, Qt::FindDirectChildrenOnly);
  }
  QString Text(const char* name) { return Find<QLineEdit>(name)->text(); }
  void Click(const char* name) {
    auto* button = Find<QPushButton>(name);
    QVERIFY2(button != nullptr && button->isEnabled(), name);
    button->click();
  }
  // Writes content to a file named name in the test folder and picks it with "Browse".
  std::string Choose(const char* browse, const char* name, const char* content) {
    const std::string path = (dir / name).string();
    dk::test::WriteBytes(path, content);
    host.fileAnswers.push_back(path);
    Click(browse);
    return path;
  }
  // The staging files ("a" and the store's name) in the data folder.
  std::set<std::string> StagingFiles() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "Data")) {
      const std::string name = entry.path().filename().string();
      if (name.front() == 'a') names.insert(name);
    }
    return names;
  }
  int32_t AddLocation(const std::string& name) {
    dk::LocationRec r;
    r.name = name;
    ctx.Stores().Save(dk::Instance::kMain, r);
    return r.locId;
  }

  dk::test::TempDir dir;
  dk::Context ctx;
  bool started = false;
  TurningHost host;
  dk::WaitScreen wait;
  std::unique_ptr<dk::ImportCenterScreen> logic;
  std::unique_ptr<dk::ImportCenterView> view;
};

}  // namespace

class ImportCenterTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowShowsItsTextsAndOneRowPerCategory() {
    Program p;
    QVERIFY(p.started);
    p.Show();
    QCOMPARE(p.view->windowTitle(), QString("Dialkeeper D.E.: Import Center"));
    QStringList texts;
    for (QLabel* label : p.view->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
      texts << label->text();
    for (const char* text :
         {"Import Center", "Warning:",
          "Before importing, it would be a good idea to download copies of all your current data, "
          "from the Data Center.",
          "Please click on [Done] to finalize your import, or [Cancel] to forget it and move on.",
          "Please provide the following files, one at a time, in the order in which they appear.",
          "You can skip any category.",
          "Category:", "File Name:", "Record Count:", "Broken Links:", "Upload:"})
      QVERIFY2(texts.contains(text), text);

    const struct {
      const char* label;
      const char* fileName;
      const char* records;
      const char* broken;  // "" = the row has none
      const char* browse;
      const char* import;
    } rows[] = {
        {"Locations:", "fLocFileName", "fLocRecs", "", "Button11", "Button1"},
        {"Networks:", "fNetFileName", "fNetRecs", "", "Button17", "Button10"},
        {"Equipment Items:", "fEquipFileName", "fEquipRecs", "", "Button12", "Button2"},
        {"Equipment Sets:", "fESFileName", "fESRecs", "fBrES", "Button13", "Button3"},
        {"Stations:", "fStationFileName", "fStnRecs", "fBrStn", "Button14", "Button4"},
        {"Reception Reports:", "fRRFileName", "fRRRecs", "fBrRR", "Button15", "Button5"},
        {"Log Entries:", "fLogFileName", "fLogRecs", "fBrLog", "Button16", "Button6"},
    };
    for (const auto& r : rows) {
      auto* fileName = p.Find<QLineEdit>(r.fileName);
      QVERIFY2(fileName != nullptr && fileName->text().isEmpty(), r.fileName);
      QLabel* caption = nullptr;
      for (QLabel* label : p.view->findChildren<QLabel*>())
        if (label->text() == r.label) caption = label;
      QVERIFY2(caption != nullptr && caption->buddy() == fileName, r.label);
      std::vector<const char*> counts = {r.records};
      if (*r.broken != '\0') counts.push_back(r.broken);
      for (const char* name : counts) {
        auto* count = p.Find<QLineEdit>(name);
        QVERIFY2(count != nullptr, name);
        QCOMPARE(count->text(), QString("0"));
        QVERIFY(count->isReadOnly());
        QVERIFY(count->alignment() & Qt::AlignRight);
      }
      QCOMPARE(p.Find<QPushButton>(r.browse)->text(), QString("Browse"));
      QVERIFY(p.Find<QPushButton>(r.browse)->isEnabled());
      QCOMPARE(p.Find<QPushButton>(r.import)->text(), QString("Import"));
      QVERIFY2(!p.Find<QPushButton>(r.import)->isEnabled(), r.import);
    }
    // Only the four linked categories count broken links.
    QCOMPARE(p.view->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly).size(), 18);

    auto* unique = p.Find<QCheckBox>("cbUnique");
    QCOMPARE(unique->text(), QString("Unique Records Only:"));
    QVERIFY(unique->isEnabled() && !unique->isChecked());
    QCOMPARE(p.Find<QPushButton>("Button7")->text(), QString("Back"));
    QVERIFY(p.Find<QPushButton>("Button7")->isEnabled());
    QCOMPARE(p.Find<QPushButton>("Button8")->text(), QString("Done"));
    QVERIFY(!p.Find<QPushButton>("Button8")->isEnabled());
  }

  // The path the operator changed after Browse is the one imported.
  void ImportReadsTheFileNameAsTheBoxHoldsIt() {
    Program p;
    p.Show();
    const std::string path = p.Choose("Button11", "AB-Locations.csv", kLocationsCsv);
    QCOMPARE(p.Text("fLocFileName"), QString::fromStdString(path));
    QVERIFY(p.Find<QPushButton>("Button1")->isEnabled());
    QVERIFY(!p.Find<QPushButton>("Button10")->isEnabled());

    p.Find<QLineEdit>("fLocFileName")->setText(QString::fromStdString(path + ".gone"));
    p.Click("Button1");
    QCOMPARE(p.host.informations.size(), size_t{1});
    QCOMPARE(p.host.informations[0].text, std::string("The file cannot be located."));
    QCOMPARE(p.Text("fLocFileName"), QString::fromStdString(path + ".gone"));
    QCOMPARE(p.Text("fLocRecs"), QString("0"));
    QVERIFY(p.Find<QPushButton>("Button1")->isEnabled());
    QVERIFY(p.Find<QCheckBox>("cbUnique")->isEnabled());
  }

  // The count box follows the records as they are staged, then Done keeps them.
  void ImportCountsAsItReadsAndDoneKeepsTheRecords() {
    Program p;
    p.Show();
    p.Choose("Button11", "AB-Locations.csv", kLocationsCsv);
    QStringList seen;
    p.host.onTurn = [&] { seen << p.Text("fLocRecs"); };
    p.Click("Button1");
    p.host.onTurn = nullptr;
    // Each turn comes before its record is staged: the box showed the records before it.
    QCOMPARE(seen, QStringList({"0", "1", "2"}));
    QCOMPARE(p.Text("fLocRecs"), QString("3"));
    QVERIFY(p.host.informations.empty());
    QVERIFY(!p.Find<QPushButton>("Button1")->isEnabled());
    QVERIFY(!p.Find<QCheckBox>("cbUnique")->isEnabled());
    QVERIFY(p.StagingFiles().count("aLocations.DB") == 1);
    QCOMPARE(p.ctx.Stores().Locations().RecordCount(), 0);

    p.Click("Button8");  // Done
    QVERIFY(p.view->isVisible());
    QCOMPARE(p.ctx.Stores().Locations().RecordCount(), 3);
    QCOMPARE(p.ctx.Stores().Locations().At(1).name, std::string("Home"));
    QCOMPARE(p.ctx.Stores().Locations().At(1).city, std::string("Springfield"));
    QCOMPARE(p.ctx.Stores().Locations().At(2).name, std::string("Smith's Farm"));
    QVERIFY(p.StagingFiles().empty());
    QCOMPARE(p.Text("fLocRecs"), QString("0"));
    QVERIFY(p.Text("fLocFileName").isEmpty());
    QVERIFY(!p.Find<QPushButton>("Button8")->isEnabled());
    QVERIFY(p.Find<QCheckBox>("cbUnique")->isEnabled());
  }

  // The buttons stay live while a file is read, but Back then must not pull the staging store
  // from under the reader: the press is let go and the import ends whole.
  void BackPressedWhileReadingIsLetGo() {
    Program p;
    p.Show();
    p.Choose("Button11", "AB-Locations.csv", kLocationsCsv);
    p.host.onTurn = [&] { p.Find<QPushButton>("Button7")->click(); };
    p.Click("Button1");
    p.host.onTurn = nullptr;
    QVERIFY(p.view->isVisible());
    QCOMPARE(p.Text("fLocRecs"), QString("3"));
    QVERIFY(p.Find<QPushButton>("Button8")->isEnabled());
    p.Click("Button8");  // Done
    QCOMPARE(p.ctx.Stores().Locations().RecordCount(), 3);
  }

  // Unique Records Only, as ticked when the import starts: a stored identifier is skipped.
  void UniqueRecordsOnlyIsTakenFromTheBox() {
    Program p;
    p.AddLocation("Old 1");
    p.AddLocation("Old 2");
    p.AddLocation("Old 3");  // identifier 3, as "Home" in the file
    p.Show();
    p.Choose("Button11", "AB-Locations.csv", kLocationsCsv);
    p.Find<QCheckBox>("cbUnique")->setChecked(true);
    p.Click("Button1");
    QCOMPARE(p.Text("fLocRecs"), QString("2"));
    QVERIFY(p.Find<QCheckBox>("cbUnique")->isChecked());
    QVERIFY(!p.Find<QCheckBox>("cbUnique")->isEnabled());
  }

  // "Merge with stations already stored", ticked before Done: the station the file shares with
  // the catalogue is updated, the other added, and a message counts them.
  void MergeBoxMergesStationsAtDone() {
    Program p;
    dk::StationRec stored;
    stored.frequency = 1010;
    stored.frequencyType = 2;
    stored.frequencyHz = 1010000;
    stored.callSign = "CFRB";
    QVERIFY(p.ctx.Stores().Save(dk::Instance::kMain, stored) > 0);
    p.Show();
    auto* merge = p.Find<QCheckBox>("cbMerge");
    QVERIFY(merge != nullptr);
    QCOMPARE(merge->text(), QString("Merge with stations already stored"));
    QVERIFY(merge->isEnabled() && !merge->isChecked());
    p.Choose("Button14", "AB-Stations.csv",
             "call,freq,city\r\nCFRB,1010,Toronto\r\nCJBC,860,Toronto\r\n");
    p.host.yesNoAnswers.push_back(true);  // "This may take a few moments. Proceed?"
    p.Click("Button4");
    QCOMPARE(p.Text("fStnRecs"), QString("2"));
    merge->setChecked(true);
    p.Click("Button8");  // Done
    QCOMPARE(p.ctx.Stores().Stations().RecordCount(), 2);
    QCOMPARE(p.ctx.Stores().Stations().At(1).city, std::string("Toronto"));
    QVERIFY(!p.host.informations.empty());
    QCOMPARE(p.host.informations.back().text,
             std::string("Stations merged: 1 added, 1 updated, 0 unchanged."));
  }

  // Back throws the staged records away and closes the window; the main store is as it was.
  void BackForgetsTheImport() {
    Program p;
    p.AddLocation("Den");
    const std::set<std::string> before = p.StagingFiles();
    p.Show();
    p.Choose("Button11", "AB-Locations.csv", kLocationsCsv);
    p.Click("Button1");
    QCOMPARE(p.Text("fLocRecs"), QString("3"));
    QVERIFY(p.StagingFiles() != before);

    p.Click("Button7");  // Back
    QVERIFY(!p.view->isVisible());
    QCOMPARE(p.view->result(), int(QDialog::Accepted));
    QCOMPARE(p.StagingFiles(), before);
    QCOMPARE(p.ctx.Stores().Locations().RecordCount(), 1);
    QCOMPARE(p.ctx.Stores().Locations().At(1).name, std::string("Den"));

    // The next showing is a new visit.
    p.Show();
    QVERIFY(p.Text("fLocFileName").isEmpty());
    QCOMPARE(p.Text("fLocRecs"), QString("0"));
  }

  // Escape is Back too.
  void EscapeForgetsTheImport() {
    Program p;
    p.Show();
    p.Choose("Button11", "AB-Locations.csv", kLocationsCsv);
    p.Click("Button1");
    QTest::keyClick(p.view.get(), Qt::Key_Escape);
    QVERIFY(!p.view->isVisible());
    QVERIFY(p.StagingFiles().empty());
    QCOMPARE(p.ctx.Stores().Locations().RecordCount(), 0);
  }

  // A log entry import shows the Please Wait window and enables its "OK" when the file is read.
  void LogEntryImportShowsThePleaseWaitWindow() {
    Program p;
    p.Show();
    p.Choose("Button16", "AB-LogEntries.csv",
             "# Logs listing for Operator Ann Lee\r\n"
             "#  Found 1 Log Entries total.\r\n"
             "#  Found 1 matching Log Entries:\r\n"
             "\r\n"
             "#  LogId,DateTime,FreqVal,FreqType,'Callsign','City','Observations',LocId,"
             "'Location',EquipSetId,'EquipSet','Flag',Posted\r\n"
             "\r\n"
             "9,2024-03-10@00:00,6.07,MHz,'R. Mi Amigo','Washington, DC','Clear',0,'',0,'',"
             "'*',No\r\n");
    p.host.yesNoAnswers = {true};
    p.Click("Button6");
    QCOMPARE(p.host.questions.size(), size_t{1});
    QCOMPARE(p.host.questions[0].text, std::string("This may take a few moments. Proceed?"));
    QCOMPARE(p.Text("fLogRecs"), QString("1"));
    dk::WaitView& wait = p.view->WaitWindow();
    QVERIFY(wait.isVisible());
    QCOMPARE(wait.windowTitle(), QString("Please Wait"));
    auto* ok = wait.findChild<QPushButton*>("Button1");
    QVERIFY(ok->isEnabled());
    ok->click();
    QVERIFY(!wait.isVisible());
    QVERIFY(p.view->isVisible());
    QVERIFY(p.Find<QPushButton>("Button8")->isEnabled());
  }
};

QTEST_MAIN(ImportCenterTest)
#include "import_center_test.moc"
