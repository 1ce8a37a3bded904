// Retakes the README's window pictures (docs/screenshots/*.png) from the real windows over a
// small made-up log, offscreen. Not a test: run it by hand after a layout change, e.g.
//   QT_QPA_PLATFORM=offscreen build/tests/dialkeeper_screenshots docs/screenshots

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "catalogue/main_window.h"
#include "exchange/export_command.h"
#include "exchange/import_center_screen.h"
#include "foundation/app_windows.h"
#include "grid_cells.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "temp_dir.h"

namespace {

QString g_out;
int g_failures = 0;

void Save(QWidget* window, const char* name) {
  const QString file = QDir(g_out).filePath(QString(name) + ".png");
  if (!window->grab().save(file)) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(file));
    ++g_failures;
  } else {
    std::printf("%s\n", qPrintable(file));
  }
}

void Click(QWidget* window, const char* button) {
  auto* b = window->findChild<QAbstractButton*>(button);
  if (b == nullptr) {
    std::fprintf(stderr, "%s has no %s\n", qPrintable(window->objectName()), button);
    ++g_failures;
    return;
  }
  b->click();
}

// Runs act on the next modal window as soon as it is shown, then closes it unless act did;
// opener shows it.
void OnNextModal(const std::function<void(QDialog*)>& act, const std::function<void()>& opener) {
  QWidget* before = QApplication::activeModalWidget();
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, before, act] {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (modal == nullptr || modal == before || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    QTest::qWait(50);
    act(modal);
    if (modal->isVisible()) modal->reject();
  });
  poll->start(20);
  opener();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

dk::StationRec Station(double khz, const char* call, const char* name, const char* city,
                       const char* prov, const char* country, double kw, bool active) {
  dk::StationRec s;
  s.frequency = khz >= 10000 ? khz / 1000 : khz;
  s.frequencyType = khz >= 10000 ? 3 : 2;
  s.frequencyHz = static_cast<int64_t>(khz * 1000);
  s.callSign = call;
  s.name = name;
  s.city = city;
  s.provState = prov;
  s.country = country;
  s.daytimePower = kw;
  s.daytimePowerType = 3;
  s.daytimePowerMw = static_cast<int64_t>(kw * 1000000);
  s.active = active;
  s.firstHeard = "2026-11-02";
  s.lastReceived = "2026-12-14@21:30";
  return s;
}

void MakeLog(dk::Context& ctx) {
  dk::LocationRec home;
  home.name = "Home QTH";
  home.city = "Guelph";
  home.provState = "ON";
  home.country = "Canada";
  home.latitude = "043N3300.0000";
  home.longitude = "080W1500.0000";
  ctx.Stores().Save(dk::Instance::kMain, home);
  const struct {
    const char* name;
    const char* make;
    const char* model;
    uint8_t type;
  } items[] = {{"Tecsun PL-880", "Tecsun", "PL-880", 8},
               {"Wellbrook ALA1530", "Wellbrook", "ALA1530", 0},
               {"Sony MDR-7506", "Sony", "MDR-7506", 11}};
  std::vector<dk::EquipmentRec> saved;
  for (const auto& i : items) {
    dk::EquipmentRec e;
    e.name = i.name;
    e.make = i.make;
    e.model = i.model;
    e.equipType = i.type;
    ctx.Stores().Save(dk::Instance::kMain, e);
    saved.push_back(e);
  }
  dk::EquipSetRec set;
  set.name = "Portable with loop";
  set.receiverId = saved[0].equipId;
  set.receiver = saved[0].name;
  set.antennaId = saved[1].equipId;
  set.antenna = saved[1].name;
  set.headphonesId = saved[2].equipId;
  set.headphones = saved[2].name;
  ctx.Stores().Save(dk::Instance::kMain, set);
  dk::RadioBandRec band;
  band.name = "Medium Wave";
  band.lowFreqVal = 530;
  band.lowFreqType = 2;
  band.lowFreqHz = 530000;
  band.highFreqVal = 1700;
  band.highFreqType = 2;
  band.highFreqHz = 1700000;
  ctx.Stores().Save(dk::Instance::kMain, band);

  dk::StationRec stations[] = {
      Station(540, "CBK", "CBC Radio One", "Watrous", "SK", "Canada", 50, true),
      Station(570, "CMDC", "Radio Reloj", "Havana", "", "Cuba", 10, true),
      Station(640, "WHO", "Newsradio 1040", "Des Moines", "IA", "United States", 50, false),
      Station(1010, "CFRB", "Newstalk 1010", "Toronto", "ON", "Canada", 50, true),
      Station(1010, "WINS", "1010 WINS", "New York", "NY", "United States", 50, true),
      Station(6070, "CFRX", "CFRB shortwave relay", "Toronto", "ON", "Canada", 1, true),
      Station(99100, "CBLA-FM", "CBC Radio One Toronto", "Toronto", "ON", "Canada", 100, true)};
  // The stations of the log's entries have their places, so the Path column has states.
  const char* places[][2] = {{"051N4000.0000", "105W2800.0000"},
                             {"023N0800.0000", "082W2200.0000"},
                             {"041N3500.0000", "093W3700.0000"}};
  for (int i = 0; i < 3; ++i) {
    stations[i].latitude = places[i][0];
    stations[i].longitude = places[i][1];
  }
  for (dk::StationRec& s : stations) ctx.Stores().Save(dk::Instance::kMain, s);
  const char* stamps[] = {"2026-12-14@21:30", "2026-12-13@05:10", "2026-12-12@23:45"};
  for (int i = 0; i < 3; ++i) {
    dk::ReceptionReportRec r;
    r.stationId = stations[i + 3].stationId;
    r.date = stamps[i];
    r.locId = home.locId;
    r.location = home.name;
    r.equipSetId = set.equipSetId;
    r.signalQuality = "S9 fair, some fading";
    ctx.Stores().Save(dk::Instance::kMain, r);
    dk::LogEntryRec e;
    e.dateTime = stamps[i];
    e.freq = stations[i].frequency;
    e.freqType = 2;
    e.callSign = stations[i].callSign;
    e.city = stations[i].city;
    e.observations = "ID at the top of the hour";
    e.locId = home.locId;
    e.location = home.name;
    e.equipSetId = set.equipSetId;
    e.equipSet = set.name;
    ctx.Stores().Save(dk::Instance::kMain, e);
  }
}

QString g_listing;

// The Import Center, with the locations listing chosen and imported where the file dialog can be
// driven; where it cannot (offscreen), the picture shows the centre as it opens.
void ImportLocations(QDialog* center) {
  const auto& row = dk::ImportCenterScreen::Rows()[0];
  OnNextModal(
      [](QDialog* d) {
        if (auto* files = qobject_cast<QFileDialog*>(d)) {
          files->selectFile(g_listing);
          QMetaObject::invokeMethod(files, "accept");
        }
      },
      [center, &row] { Click(center, row.browse); });
  Click(center, row.import);
  QTest::qWait(50);
  Save(center, "import-center");
}

void TakePictures(dk::AppWindows& windows) {
  dk::MainWindow& main = windows.MainView();
  Save(&main, "main-screen");
  OnNextModal([](QDialog* d) { Save(d, "log-manager"); }, [&] { Click(&main, "Button4"); });
  OnNextModal(
      [](QDialog* d) {
        auto* stations = d->findChild<QRadioButton*>("RadioButton1");
        if (stations != nullptr) stations->click();
        Click(d, "Button2");
        Save(d, "statistics");
        auto* hours = d->findChild<QRadioButton*>("RadioButton7");
        if (hours != nullptr) hours->click();
        Click(d, "Button2");
        Save(d, "statistics-chart");
      },
      [&] { Click(&main, "Button6"); });
  OnNextModal(
      [](QDialog* settings) {
        Save(settings, "settings");
        OnNextModal(
            [](QDialog* manager) {
              auto* grid = manager->findChild<QTableView*>("StringGrid1");
              if (grid != nullptr && dk::test::RowCount(grid) > 0)
                grid->setCurrentIndex(grid->model()->index(0, 0));
              OnNextModal([](QDialog* d) { Save(d, "equipment-set-details"); },
                          [manager] { Click(manager, "Button3"); });
            },
            [settings] { Click(settings, "Button4"); });
      },
      [&] { Click(&main, "Button5"); });
  OnNextModal(
      [](QDialog* data) {
        OnNextModal([](QDialog* d) { ImportLocations(d); }, [data] { Click(data, "Button3"); });
      },
      [&] { Click(&main, "Button7"); });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("docs/screenshots");
  dk::test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "Data");
  WriteFile(dir.Path() / "Data" / "ColourDefs.txt",
            "Canada=0000FF\r\nCuba=008000\r\nUnited States=800000\r\n");
  WriteFile(dir.Path() / "Data" / "systemproperties.ini", "showImportCenter=true\r\n");
  dk::Context ctx(dir.Path(),
                  std::make_unique<dk::FixedClock>(dk::LocalDateTime{2026, 12, 15, 10, 0}));
  if (!dk::Startup(ctx).ok) {
    std::fprintf(stderr, "start-up failed\n");
    return 1;
  }
  ctx.Operator().firstName = "Ann";
  ctx.Operator().lastName = "Lee";
  MakeLog(ctx);
  std::ostringstream out, err;
  if (dk::RunExportCommand(ctx, {"locations", "text"}, out, err) == 0)
    g_listing = QString::fromStdString(out.str()).trimmed();
  {
    dk::AppWindows windows(ctx);
    windows.MainView().show();
    if (!QTest::qWaitForWindowExposed(&windows.MainView())) return 1;
    QTest::qWait(100);
    TakePictures(windows);
  }
  dk::ShutDown(ctx);
  return g_failures == 0 ? 0 : 1;
}
