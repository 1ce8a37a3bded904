// Every details window that holds typed changes asks before Back, Escape or the window's close
// button drops them, and closes at once when nothing was changed: one table of the windows,
// driven through their widgets offscreen with a scripted host answering the question.

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>

#include "catalogue/station_query.h"
#include "editing/reception_report_screen.h"
#include "editing/reception_report_view.h"
#include "editing/station_details_screen.h"
#include "editing/station_details_view.h"
#include "fake_host.h"
#include "reference/band_details_screen.h"
#include "reference/band_details_view.h"
#include "reference/equip_set_details_screen.h"
#include "reference/equip_set_details_view.h"
#include "reference/equip_sets_manager_screen.h"
#include "reference/equipment_details_screen.h"
#include "reference/equipment_details_view.h"
#include "reference/location_details_screen.h"
#include "reference/location_details_view.h"
#include "reference/locations_manager_screen.h"
#include "reference/network_details_screen.h"
#include "reference/network_details_view.h"
#include "reference/networks_manager_screen.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "settings/country_colours_screen.h"
#include "settings/custom_colour_screen.h"
#include "settings/settings_screen.h"
#include "settings/settings_view.h"
#include "temp_dir.h"

namespace {

// A started program with one stored record of each kind and every details screen and window.
struct Program {
  // Members are built in the order they are declared below, not in the order of this list, so each
  // one has to stay declared after those passed to it: ctx after dir, equipmentDetails before
  // setDetails, and setDetails before sets.
  Program()
      : ctx(dir.Path(), std::make_unique<dk::FixedClock>()),
        query(ctx),
        locationDetails(ctx, host),
        locations(ctx, host, locationDetails),
        networkDetails(ctx, host),
        networks(ctx, host, networkDetails),
        equipmentDetails(ctx, host),
        setDetails(ctx, host, equipmentDetails),
        sets(ctx, host, setDetails),
        bandDetails(ctx, host),
        countryColours(ctx, host),
        customColours(ctx, host, countryColours),
        settings(ctx, host, customColours) {
    // A constructor has no result to return, so the outcome is kept for the tests, which check it
    // before they open a window.
    started = dk::Startup(ctx).ok;
    station = std::make_unique<dk::StationDetailsScreen>(ctx, host, query, networks);
    report = std::make_unique<dk::ReceptionReportScreen>(ctx, host, locations, sets);
    station->SetReportScreen(*report);
    Store();
  }
  // The window goes first because it was built over one of the screens here, which work on ctx.
  // Leaving it to member destruction would be too late, since that starts only after this body has
  // run ShutDown.
  ~Program() {
    view.reset();
    dk::ShutDown(ctx);
  }
  // Most rows of the table read their record back with At(1), so the record saved here has to be
  // the first of its kind. Stations are looked up by identifier instead, as two of them are saved.
  // The identifiers are not set here: Save is relied on to fill them in.
  void Store() {
    location.name = "Home";
    location.latitude = "045N3000.0000";
    location.longitude = "075W4200.0000";
    ctx.Stores().Save(dk::Instance::kMain, location);
    network.name = "Canadian Broadcasting";
    network.abbreviation = "CBC";
    ctx.Stores().Save(dk::Instance::kMain, network);
    item.name = "Sony ICF-2010";
    item.make = "Sony";
    ctx.Stores().Save(dk::Instance::kMain, item);
    set.name = "Portable";
    ctx.Stores().Save(dk::Instance::kMain, set);
    band.name = "Medium Wave";
    // Value, type and hertz are written by hand and have to agree: 530 with type 2 is 530000 Hz,
    // and 1.7 with type 3 is 1700000 Hz.
    band.lowFreqVal = 530;
    band.lowFreqType = 2;
    band.lowFreqHz = 530000;
    band.highFreqVal = 1.7;
    band.highFreqType = 3;
    band.highFreqHz = 1700000;
    ctx.Stores().Save(dk::Instance::kMain, band);
    stationRec.frequency = 1010;
    stationRec.frequencyType = 2;
    stationRec.frequencyHz = 1010000;
    stationRec.callSign = "CFRB";
    stationRec.city = "Toronto";
    stationRec.latitude = "043N3900.0000";
    stationRec.longitude = "079W2300.0000";
    ctx.Stores().Save(dk::Instance::kMain, stationRec);
    // As a cross-post leaves the station it creates: callsign, city and province, a date.
    crossPosted.frequency = 1570;
    crossPosted.frequencyType = 2;
    crossPosted.frequencyHz = 1570000;
    crossPosted.callSign = "XERF";
    crossPosted.city = "Matehuala";
    crossPosted.provState = "SLP";
    crossPosted.lastReceived = "2025-02-11";
    // The name is left unset, and it is the field this station's row types into, so that row
    // covers a change to a field that starts out blank.
    ctx.Stores().Save(dk::Instance::kMain, crossPosted);
    ctx.Operator().lastName = "Lee";
  }
  // The window as the host shows it, after the opener loaded its logic.
  bool Show(std::unique_ptr<dk::ScreenView> made) {
    view = std::move(made);
    view->LoadFromLogic();
    view->show();
    // Focus and key events need an active window. If it does not become active in time this gives
    // false, and the test stops at its check of open.
    return QTest::qWaitForWindowActive(view.get());
  }
  // Joins the fields that the two station rows type into, city and name, with the province. Find
  // turns the identifier into the record number that At takes. The first station gives "|Toronto|"
  // as long as nothing has changed it.
  std::string StoredStation(int32_t id) {
    const dk::StationRec& s = ctx.Stores().Stations().At(ctx.Stores().Stations().Find(id));
    return s.name + "|" + s.city + "|" + s.provState;
  }

  // Declared first so that it is destroyed last: the folder has to outlive the Context working in
  // it.
  dk::test::TempDir dir;
  dk::Context ctx;
  dk::test::FakeHost host;
  dk::StationQuery query;
  dk::LocationDetailsScreen locationDetails;
  dk::LocationsManagerScreen locations;
  dk::NetworkDetailsScreen networkDetails;
  dk::NetworksManagerScreen networks;
  dk::EquipmentDetailsScreen equipmentDetails;
  dk::EquipSetDetailsScreen setDetails;
  dk::EquipSetsManagerScreen sets;
  dk::BandDetailsScreen bandDetails;
  dk::CountryColoursScreen countryColours;
  dk::CustomColourScreen customColours;
  dk::SettingsScreen settings;
  std::unique_ptr<dk::StationDetailsScreen> station;
  std::unique_ptr<dk::ReceptionReportScreen> report;
  // Empty until Show. It owns the window, so a closed window can still be asked whether it is
  // visible and what its fields hold.
  std::unique_ptr<dk::ScreenView> view;
  bool started = false;
  dk::LocationRec location;
  dk::NetworkRec network;
  dk::EquipmentRec item;
  dk::EquipSetRec set;
  dk::RadioBandRec band;
  dk::StationRec stationRec;
  dk::StationRec crossPosted;
};

// One window of the table: how its opener loads and shows it, a field to type into, its Back
// button, its question, and what it has stored (which Back must leave as it was).
struct Window {
  const char* name;
  std::function<bool(Program&)> open;
  // The object name of a QLineEdit; a widget of another type is not found under it.
  const char* field;
  const char* back;
  // Caption and text are compared exactly, and the windows differ in their wording: the location
  // window's caption is "Abandon?" where the others have "Abandon Changes?".
  const char* caption;
  const char* text;
  // Reads from the program's records rather than from the window, so that it can be compared
  // before typing and after closing.
  std::function<std::string(Program&)> stored;
};

// The table is built once, at the first call, and then stays put, so the tests can hold references
// into it and name a window by its index. The functions capture nothing and get their Program as
// an argument, which lets one row serve many programs.
const std::vector<Window>& Windows() {
  static const std::vector<Window> windows = {
      {"existing station",
       [](Program& p) {
         p.station->LoadStation(p.stationRec, false);
         return p.Show(std::make_unique<dk::StationDetailsView>(*p.station));
       },
       "fCity", "Button1", "Abandon Changes?", "Abandon changes?",
       [](Program& p) { return p.StoredStation(p.stationRec.stationId); }},
      {"station made by a cross-post",
       [](Program& p) {
         p.station->LoadStation(p.crossPosted, false);
         return p.Show(std::make_unique<dk::StationDetailsView>(*p.station));
       },
       "fName", "Button1", "Abandon Changes?", "Abandon changes?",
       [](Program& p) { return p.StoredStation(p.crossPosted.stationId); }},
      {"reception report",
       [](Program& p) {
         dk::ReceptionReportRec r;
         r.date = "2026-12-01@21:30";
         r.stationId = p.stationRec.stationId;
         // The report itself is never saved, so this row compares the number of stored reports:
         // one stored on the way out would raise it.
         p.report->Load(r, r, p.stationRec);
         return p.Show(std::make_unique<dk::ReceptionReportView>(*p.report));
       },
       "fSignalQuality", "Button1", "Abandon Changes?", "Abandon changes?",
       [](Program& p) { return std::to_string(p.ctx.Stores().Reports().RecordCount()); }},
      {"frequency band",
       [](Program& p) {
         p.bandDetails.Load(p.band, dk::BandDetailsScreen::kEditCaption);
         return p.Show(std::make_unique<dk::BandDetailsView>(p.bandDetails));
       },
       "fComments", "Button2", "Abandon Changes?", "Abandon changes?",
       [](Program& p) { return p.ctx.Stores().Bands().At(1).comments; }},
      {"equipment item",
       [](Program& p) {
         p.equipmentDetails.Load(p.item, dk::EquipmentDetailsScreen::kEditCaption);
         return p.Show(std::make_unique<dk::EquipmentDetailsView>(p.equipmentDetails));
       },
       "fModel", "Button1", "Abandon Changes?", "Abandon changes?",
       [](Program& p) { return p.ctx.Stores().Equipment().At(1).model; }},
      {"settings",
       [](Program& p) {
         // No record is passed in. The row's stored value is the operator's city in the running
         // Context, so a typed city that reached it would be noticed even before any file was
         // written.
         p.settings.Activate();
         return p.Show(std::make_unique<dk::SettingsView>(p.settings));
       },
       "fCity", "Button1", "Abandon Changes?", "Abandon changes?",
       [](Program& p) { return p.ctx.Operator().city; }},
      {"location",
       [](Program& p) {
         p.locationDetails.Load(p.location, "Edit Location");
         return p.Show(std::make_unique<dk::LocationDetailsView>(p.locationDetails));
       },
       "fCity", "Button1", "Abandon?", "Abandon changes?",
       [](Program& p) { return p.ctx.Stores().Locations().At(1).city; }},
      {"network",
       [](Program& p) {
         p.networkDetails.Load(p.network, "Edit Network");
         return p.Show(std::make_unique<dk::NetworkDetailsView>(p.networkDetails));
       },
       "fName", "Button1", "Abandon Changes?", "Abandon your changes?",
       [](Program& p) { return p.ctx.Stores().Networks().At(1).name; }},
      {"equipment set",
       [](Program& p) {
         p.setDetails.Load(p.set, "Edit EquipSet");
         return p.Show(std::make_unique<dk::EquipSetDetailsView>(p.setDetails));
       },
       "fName", "Button1", "Abandon Changes?", "Do you wish to abandon your changes?",
       [](Program& p) { return p.ctx.Stores().EquipSets().At(1).name; }},
  };
  return windows;
}

}  // namespace

// QtTest calls the slot with the _data suffix first, then runs the test of the same name once for
// each row it added. Each run tries the three ways of closing, so a window added to the table is
// covered by both tests with no further code.
class UnsavedChangesTest : public QObject {
  Q_OBJECT

 private slots:
  void backWithoutChangesClosesWithoutAQuestion_data() { Rows(); }
  void backWithoutChangesClosesWithoutAQuestion() {
    QFETCH(int, row);
    const Window& w = Windows()[static_cast<size_t>(row)];
    // Back (the cursor leaves the field it was in), Escape and the close button alike.
    for (int way = 0; way < 3; ++way) {
      // A fresh program for each way of closing, so that no question, answer or changed record
      // carries over from the one before.
      Program p;
      QVERIFY(p.started);
      QVERIFY(w.open(p));
      // Walking through the field changes nothing.
      auto* field = p.view->findChild<QLineEdit*>(w.field);
      QVERIFY2(field != nullptr, w.field);
      field->setFocus();
      // Tab takes the focus away, so whatever the window does when a field is left runs on
      // unchanged text, and must not count as a change.
      QTest::keyClick(field, Qt::Key_Tab);
      Close(p, w, way);
      // The message may be evaluated even when the check passes, and then there is no first
      // question to index, hence the second test for empty.
      QVERIFY2(p.host.questions.empty(),
               p.host.questions.empty() ? "" : p.host.questions[0].text.c_str());
      QVERIFY(!p.view->isVisible());
    }
  }

  void backWithChangesAsksFirst_data() { Rows(); }
  void backWithChangesAsksFirst() {
    QFETCH(int, row);
    const Window& w = Windows()[static_cast<size_t>(row)];
    for (int way = 0; way < 3; ++way) {
      Program p;
      QVERIFY(p.started);
      QVERIFY(w.open(p));
      // Taken after the window is loaded and before typing, so only what typing and closing do can
      // make a difference.
      const std::string before = w.stored(p);
      auto* field = p.view->findChild<QLineEdit*>(w.field);
      QVERIFY2(field != nullptr, w.field);
      field->setFocus();
      // Moves the cursor to the end and drops any selection, so the keys add to the text instead
      // of replacing it: "Toronto" would become "Torontoxyz".
      field->end(false);
      // No Tab follows, so the field still has the focus when the window is closed: an edit that
      // has not been left yet has to count as well.
      QTest::keyClicks(field, "xyz");
      // Read back from the field rather than worked out, so the later comparison holds even where
      // a field limits or alters what is typed.
      const QString typed = field->text();

      // No keeps the window open with what was typed.
      p.host.yesNoAnswers.push_back(false);
      Close(p, w, way);
      // The host's list is never cleared within a program, so the count is 1 after the first
      // attempt and 2 after the second, which shows that No does not silence the next question.
      QCOMPARE(p.host.questions.size(), size_t{1});
      QCOMPARE(QString::fromStdString(p.host.questions[0].caption), QString(w.caption));
      QCOMPARE(QString::fromStdString(p.host.questions[0].text), QString(w.text));
      QVERIFY(p.view->isVisible());
      QCOMPARE(field->text(), typed);

      // Yes closes it and nothing is stored.
      p.host.yesNoAnswers.push_back(true);
      Close(p, w, way);
      QCOMPARE(p.host.questions.size(), size_t{2});
      QVERIFY(!p.view->isVisible());
      QCOMPARE(w.stored(p), before);
    }
  }

 private:
  // Only the index goes into the data table, because QtTest can carry an int as it is, while a
  // Window would need registering as a type. The window's name becomes the row's tag: "location"
  // carries index 6.
  static void Rows() {
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < Windows().size(); ++i)
      QTest::newRow(Windows()[i].name) << static_cast<int>(i);
  }
  // 0: the window's Back button; 1: Escape; 2: the window's close button.
  static void Close(Program& p, const Window& w, int way) {
    if (way == 0) {
      auto* back = p.view->findChild<QPushButton*>(w.back);
      QVERIFY2(back != nullptr, w.back);
      back->click();
    } else if (way == 1) {
      // The key goes to the window itself, not to the field being edited.
      QTest::keyClick(p.view.get(), Qt::Key_Escape);
    } else {
      // close() sends a close event that a window may refuse, so the tests look at isVisible
      // afterwards rather than take the window as gone.
      p.view->close();
    }
  }
};

QTEST_MAIN(UnsavedChangesTest)
#include "unsaved_changes_test.moc"
