// The Main Screen's logic: the filter boxes, the clock, the row colours, Add with its quota,
// Edit, Delete with its question, and Exit and close with the program's shut-down.

#include "catalogue/main_screen.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>

#include "fake_host.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Records what the screen hands over instead of editing it, so a test can tell whether a station
// was loaded, which one, and whether it counted as new.
class FakeEditor : public StationEditor {
 public:
  void LoadStation(const StationRec& rec, bool isNew) override { loads.push_back({rec, isNew}); }
  std::vector<std::pair<StationRec, bool>> loads;
};

// Gives a test a screen that has not been activated yet. Tests call Activate themselves where they
// need filled boxes and a station list, and put records in the store before or between those
// calls.
class MainScreenTest : public StoreFixture {
 protected:
  void SetUp() override {
    // Must come first, as the query and the screen are both built on the context.
    StoreFixture::SetUp();
    query = std::make_unique<StationQuery>(*ctx);
    screen = std::make_unique<MainScreen>(*ctx, host, *query, &editor);
  }
  // After Exit or Close the screen has shut the program down itself.
  void Forget() {
    // Releases in order of dependence: the screen refers to the query, and both refer to the
    // context.
    screen.reset();
    query.reset();
    ctx.reset();
  }

  // A locId of 0 leaves the station without a location; another value becomes the single entry of
  // its location list. The identifier is read only after saving, so it is the one the store knows.
  int32_t AddStationAt(int64_t hz, const std::string& call, int32_t locId = 0) {
    StationRec s = MakeStation(hz, call);
    if (locId) s.locations = ListWithId("", locId);
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  int32_t AddBand(const std::string& name, int64_t lowHz) {
    RadioBandRec b;
    b.name = name;
    // The band is 1000 Hz wide, which is enough here because these tests look at the order of the
    // bands and not at what they filter.
    b.lowFreqHz = lowHz;
    b.highFreqHz = lowHz + 1000;
    EXPECT_GT(db().Save(Instance::kMain, b), 0);
    return b.bandId;
  }
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    std::vector<std::string> cells;
    // Grid rows count from 1, and cell 1 is the callsign column.
    for (int row = 1; row <= screen->GridRowCount(); ++row) {
      screen->GridRow(row, cells);
      calls.push_back(cells.at(1));
    }
    return calls;
  }
  // The messages of the DEBUG lines in Debug.log, in order.
  std::vector<std::string> DebugLines() const {
    std::vector<std::string> lines;
    std::istringstream in(DebugLog());
    const std::string tag = ":DEBUG: ";
    for (std::string line; std::getline(in, line);) {
      // The log's lines end with CR LF and getline removes only the LF. Without this the messages
      // would not equal plain text: a line ending in ":DEBUG: Done." plus CR must give "Done.".
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (const size_t at = line.find(tag); at != std::string::npos)
        lines.push_back(line.substr(at + tag.size()));
    }
    return lines;
  }
  void SetQuotaProperty(const std::string& value) {
    // Goes through the parser as a line of a properties file would, so the quota tests also cover
    // values that are not numbers.
    ctx->Properties().ParseLines({"maximumStationRecords=" + value}, ctx->Log());
  }

  FakeHost host;
  FakeEditor editor;
  // Declared before the screen so that it is destroyed after it, since the screen holds a
  // reference to it.
  std::unique_ptr<StationQuery> query;
  std::unique_ptr<MainScreen> screen;
};

// Nothing is activated here, so these are the values the constructor leaves. Buttons 4 to 7 stay
// off until SetLogScreen, SetSettingsScreen, SetStatsScreen and SetDataScreen wire their screens.
TEST_F(MainScreenTest, StartsWithTheDesignedCaptionsAndTheLaterButtonsOff) {
  EXPECT_EQ(screen->caption, "Dialkeeper Desktop: Main Screen");
  EXPECT_EQ(screen->lNoStations.caption, "0 Stations and Counting");
  EXPECT_EQ(screen->lDate.caption, "0000-00-00");
  EXPECT_EQ(screen->lTime.caption, "00:00");
  for (const ComboState* box : {&screen->ComboBox1, &screen->ComboBox2, &screen->ComboBox3}) {
    EXPECT_THAT(box->items, ElementsAre("(None)"));
    EXPECT_EQ(box->itemIndex, 0);
  }
  for (const ButtonState* b :
       {&screen->Button4, &screen->Button5, &screen->Button6, &screen->Button7})
    EXPECT_FALSE(b->enabled);
  for (const ButtonState* b :
       {&screen->Button1, &screen->Button2, &screen->Button3, &screen->Button8})
    EXPECT_TRUE(b->enabled);
  EXPECT_EQ(screen->StringGrid1.headers.size(), 12u);
}

// Records are saved out of order on purpose: SW, LW, MW must come out as LW, MW, SW, and Home,
// Cabin as Cabin, Home. "(None)" keeps index 0, so the first record is at index 1.
TEST_F(MainScreenTest, ActivationFillsTheBoxesInIndexOrderAndRunsTheQuery) {
  AddBand("SW", 2300000);
  AddBand("LW", 150000);
  AddBand("MW", 530000);
  AddLocation("Home");
  AddLocation("Cabin");
  AddSet("Portable");
  AddStationAt(1010000, "CFRB");
  screen->Activate();
  EXPECT_THAT(screen->ComboBox3.items, ElementsAre("(None)", "LW", "MW", "SW"));
  EXPECT_THAT(screen->ComboBox1.items, ElementsAre("(None)", "Cabin", "Home"));
  EXPECT_THAT(screen->ComboBox2.items, ElementsAre("(None)", "Portable"));
  EXPECT_EQ(screen->ComboBox1.itemIndex, 0);
  EXPECT_THAT(Calls(), ElementsAre("CFRB"));
  EXPECT_EQ(screen->lNoStations.caption, "1 stations found");
  EXPECT_THAT(DebugLines(), testing::Contains("2 locations loaded."));
}

TEST_F(MainScreenTest, ABoxWithoutRecordsKeepsItsDesignedItemAndFiltersNothing) {
  AddStationAt(1010000, "CFRB");
  screen->Activate();
  EXPECT_THAT(screen->ComboBox1.items, ElementsAre("(None)"));
  EXPECT_EQ(screen->ComboBox1.itemIndex, 0);
  EXPECT_THAT(Calls(), ElementsAre("CFRB"));
  EXPECT_THAT(DebugLines(), testing::Contains("0 locations loaded."));
  // The last location deleted while chosen: the box returns to its designed item.
  const int32_t home = AddLocation("Home");
  screen->Activate();
  // Index 1 is Home. CFRB has no location, so a filter on Home that survived the deletion would
  // hide it, and the last check would fail.
  screen->ComboBox1.Select(1);
  ASSERT_EQ(db().Delete<LocationRec>(home), 0);
  screen->Activate();
  EXPECT_THAT(screen->ComboBox1.items, ElementsAre("(None)"));
  EXPECT_EQ(screen->ComboBox1.itemIndex, 0);
  EXPECT_THAT(Calls(), ElementsAre("CFRB"));
}

// The choice is kept by record and not by position. Adding Attic moves Home from index 1 to 2
// while CFRB stays the only station listed. Once Home is deleted the box falls back to 0 and both
// stations return, 600 kHz before 1010 kHz.
TEST_F(MainScreenTest, AChosenFilterFollowsItsRecordAcrossActivations) {
  const int32_t home = AddLocation("Home");
  AddStationAt(1010000, "CFRB", home);
  AddStationAt(600000, "CKAC");
  screen->Activate();
  screen->ComboBox1.Select(1);
  screen->OnFilterSelected();
  EXPECT_THAT(Calls(), ElementsAre("CFRB"));
  AddLocation("Attic");        // sorts before Home
  screen->OnFilterSelected();  // choosing does not refill
  EXPECT_THAT(screen->ComboBox1.items, ElementsAre("(None)", "Home"));
  screen->Activate();
  EXPECT_THAT(screen->ComboBox1.items, ElementsAre("(None)", "Attic", "Home"));
  EXPECT_EQ(screen->ComboBox1.itemIndex, 2);
  EXPECT_THAT(Calls(), ElementsAre("CFRB"));
  ASSERT_EQ(db().Delete<LocationRec>(home), 0);
  screen->Activate();
  EXPECT_EQ(screen->ComboBox1.itemIndex, 0);
  EXPECT_THAT(Calls(), ElementsAre("CKAC", "CFRB"));
}

// Sorted, the names are Big Lake at 1, Lake at 2 and Lakeside at 3, which gives the indexes
// expected below. Each location has one station, so the listed callsign shows which filter was
// applied.
TEST_F(MainScreenTest, ATypedFilterTextPrefersAnEqualNameThenTheFirstHoldingIt) {
  const int32_t big = AddLocation("Big Lake");
  const int32_t lake = AddLocation("Lake");
  const int32_t lakeside = AddLocation("Lakeside");
  AddStationAt(600000, "BIG", big);
  AddStationAt(700000, "LAKE", lake);
  AddStationAt(800000, "SIDE", lakeside);
  screen->Activate();
  const struct {
    std::string typed;
    int index;
    std::vector<std::string> calls;
  } cases[] = {
      {"Lake", 2, {"LAKE"}},  // equal beats "Big Lake", which holds it and sorts first
      {"ake", 1, {"BIG"}},    // the first name holding it
      {"akes", 3, {"SIDE"}},
      {"lake", -1, {"BIG", "LAKE", "SIDE"}},  // exact case: no name, no filter
      {"(None)", -1, {"BIG", "LAKE", "SIDE"}},
  };
  for (const auto& c : cases) {
    // Index -1 together with a text means typed and not chosen. Without the reset the choice found
    // in the previous case would still be in force.
    screen->ComboBox1.itemIndex = -1;
    screen->ComboBox1.text = c.typed;
    screen->Activate();
    EXPECT_EQ(screen->ComboBox1.itemIndex, c.index) << c.typed;
    EXPECT_EQ(Calls(), c.calls) << c.typed;
    if (c.index == -1) {
      // A text that names no record stays as the operator typed it and is not replaced by "(None)"
      // or cleared.
      EXPECT_EQ(screen->ComboBox1.text, c.typed);
    }
  }
}

// The expected values are constants, so the test relies on the fixture's clock standing still and
// not on the machine's time.
TEST_F(MainScreenTest, TheClockShowsTodayAndTheTimeWithoutSeconds) {
  screen->Tick();
  EXPECT_EQ(screen->lDate.caption, "2026-12-15");
  EXPECT_EQ(screen->lTime.caption, "10:00");
}

// The definition holds blue, green and red as hex pairs, and the result is 0xRRGGBB: "123456" is
// blue 12, green 34, red 56 and gives 0x563412. Anything but exactly six hex digits gives 0, so a
// leading space or a missing digit is not tolerated.
TEST_F(MainScreenTest, TheRowColourComesFromTheCountryInBlueGreenRedOrder) {
  const struct {
    std::string def;
    uint32_t rgb;
  } cases[] = {
      {"0000FF", 0xFF0000},
      {"FF0000", 0x0000FF},
      {"00FF00", 0x00FF00},
      {"123456", 0x563412},
      {"abcdef", 0xEFCDAB},
      {"Not Found", 0},
      {"12345", 0},
      {"1234567", 0},
      {"GG0000", 0},
      {" 0000FF", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RgbOfColourDef(c.def), c.rgb) << c.def;

  ctx->Colours().SortedInsert({"Canada", "0000FF"});
  StationRec s = MakeStation(1010000, "CFRB");
  s.country = "Canada";
  EXPECT_EQ(StationRowLook(s, ctx->Colours()), (RowLook{true, 0xFF0000}));
  s.active = false;
  // Countries are matched with exact case, so "canada" does not find the colour entered for
  // "Canada" and the row falls back to 0.
  s.country = "canada";
  EXPECT_EQ(StationRowLook(s, ctx->Colours()), (RowLook{false, 0}));

  ASSERT_GT(db().Save(Instance::kMain, s), 0);
  screen->Activate();
  EXPECT_EQ(screen->LookOfRow(1), (RowLook{false, 0}));
  // Only row 1 holds a station. The rows on either side of it get the default look instead of an
  // error.
  EXPECT_EQ(screen->LookOfRow(2), RowLook{});
  EXPECT_EQ(screen->LookOfRow(0), RowLook{});
}

TEST_F(MainScreenTest, AddLoadsANewStationAndShowsItsScreen) {
  // The hook runs while the details screen counts as open and saves a station as the operator
  // would. The test never calls Activate, so seeing CFRB afterwards shows that Add refreshes the
  // list on return.
  host.onShow[ScreenId::kStationDetails] = [&] { AddStationAt(1010000, "CFRB"); };
  screen->Add();
  ASSERT_EQ(editor.loads.size(), 1u);
  EXPECT_EQ(editor.loads[0].first, StationRec{});
  EXPECT_TRUE(editor.loads[0].second);
  EXPECT_EQ(editor.loads[0].first.latitude, "000N0000.0000");
  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kStationDetails));
  EXPECT_THAT(Calls(), ElementsAre("CFRB"));
  EXPECT_EQ(screen->lNoStations.caption, "1 stations found");
  EXPECT_THAT(host.quotaNotices, IsEmpty());
}

// Two slots have been used and one station deleted, so a single station is left, yet a quota of 2
// is reached. The refusal must come before the editor is loaded or a screen is shown.
TEST_F(MainScreenTest, AddAtTheQuotaShowsTheNoticeEvenWhenSlotsHoldDeletedStations) {
  SetQuotaProperty("2");
  AddStationAt(600000, "CKAC");
  const int32_t gone = AddStationAt(700000, "GONE");
  ASSERT_EQ(db().Delete<StationRec>(gone), 0);
  screen->Add();
  EXPECT_THAT(host.quotaNotices, ElementsAre("Station records at maximum (2)."));
  EXPECT_THAT(editor.loads, IsEmpty());
  EXPECT_THAT(host.shown, IsEmpty());
  EXPECT_THAT(Calls(), ElementsAre("CKAC"));  // activation ran after the notice
  EXPECT_THAT(DebugLines(), testing::Contains("Add Station"));
}

// 10000 is both the default and the ceiling, so 20000 is cut down to it. A negative number or a
// text such as "many" gives 0.
TEST_F(MainScreenTest, TheQuotaIsThePropertyWithinTheStationTable) {
  const struct {
    std::string property;  // empty: not present
    int32_t quota;
  } cases[] = {{"", 10000}, {"3", 3}, {"0", 0}, {"many", 0}, {"20000", 10000}, {"-5", 0}};
  for (const auto& c : cases) {
    // Keeps a value set by one case from reaching the next.
    ctx->Properties().Clear();
    if (!c.property.empty()) SetQuotaProperty(c.property);
    EXPECT_EQ(screen->Quota(), c.quota) << c.property;
  }
}

TEST_F(MainScreenTest, WithoutStationDetailsAddAndEditOnlyLog) {
  // A second screen over the same query, built without an editor. Both actions must still write
  // their log line, but show neither a screen nor a quota notice.
  MainScreen bare(*ctx, host, *query, nullptr);
  AddStationAt(600000, "CKAC");
  bare.Activate();
  bare.Add();
  bare.Edit();
  EXPECT_THAT(host.shown, IsEmpty());
  EXPECT_THAT(host.quotaNotices, IsEmpty());
  const auto lines = DebugLines();
  EXPECT_THAT(lines, testing::Contains("Add Station"));
  EXPECT_THAT(lines, testing::Contains("Edit Station"));
}

TEST_F(MainScreenTest, EditLoadsTheSelectedStationAsItIs) {
  screen->Activate();
  // The row exists in the grid but has no station behind it, so Edit must not load anything.
  screen->StringGrid1.selectedRow = 1;  // the placeholder row
  screen->Edit();
  EXPECT_THAT(editor.loads, IsEmpty());
  AddStationAt(600000, "CKAC");
  AddStationAt(700000, "CKLW");
  screen->Activate();
  screen->StringGrid1.selectedRow = 2;
  screen->Edit();
  ASSERT_EQ(editor.loads.size(), 1u);
  EXPECT_EQ(editor.loads[0].first.callSign, "CKLW");
  // Grid rows and query entries share the same numbering from 1, so row 2 is Entry(2), the 700 kHz
  // station.
  EXPECT_EQ(editor.loads[0].first.stationId, query->Entry(2).stationId);
  EXPECT_FALSE(editor.loads[0].second);
  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kStationDetails));
  // -1 means no selection; the count of loads staying at 1 shows that Edit did nothing.
  screen->StringGrid1.selectedRow = -1;
  screen->Edit();
  EXPECT_EQ(editor.loads.size(), 1u);
}

TEST_F(MainScreenTest, DeleteAsksAndRemovesTheStationWithItsReports) {
  screen->StringGrid1.selectedRow = 1;
  screen->Delete();  // nothing listed: no question
  EXPECT_THAT(host.questions, IsEmpty());
  const int32_t keep = AddStationAt(600000, "CKAC");
  const int32_t doomed = AddStationAt(700000, "CKLW");
  // Two reports belong to the doomed station and one to the other, which shows that the deletion
  // follows the station and does not empty the report table.
  const int32_t r1 = AddReport(doomed, "2024-03-05@21:30");
  const int32_t r2 = AddReport(doomed, "2024-03-06@21:30");
  const int32_t other = AddReport(keep, "2024-03-07@21:30");
  screen->Activate();
  screen->StringGrid1.selectedRow = 2;

  // A "No" must leave both the station and its reports in place. Find gives a positive number for
  // a record on file and a negative one for a record that is gone.
  host.yesNoAnswers = {false};
  screen->Delete();
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].caption, "Delete?");
  EXPECT_EQ(host.questions[0].text,
            "Are you sure you wish to delete this station and all associated Reception Reports?");
  EXPECT_GT(db().Stations().Find(doomed), 0);
  EXPECT_GT(db().Reports().Find(r1), 0);

  // The selection is not set again, so the refused deletion must have left row 2 selected.
  host.yesNoAnswers = {true};
  screen->Delete();
  EXPECT_LT(db().Stations().Find(doomed), 0);
  EXPECT_LT(db().Reports().Find(r1), 0);
  EXPECT_LT(db().Reports().Find(r2), 0);
  EXPECT_GT(db().Reports().Find(other), 0);
  EXPECT_EQ(op().stationCount, 1);
  EXPECT_THAT(Calls(), ElementsAre("CKAC"));
  EXPECT_EQ(screen->lNoStations.caption, "1 stations found");
}

// Settings, Log, Stats and Data show their screens only once those are wired in, and refresh the
// filter lists afterwards, since those screens can change or empty the stores: the window may
// never be activated again when they close.
TEST_F(MainScreenTest, TheSettingsLogStatsAndDataButtonsShowTheirScreensThenRefresh) {
  using Setter = void (MainScreen::*)(std::function<void()>);
  using Action = void (MainScreen::*)();
  const struct {
    Setter set;
    Action press;
    ButtonState MainScreen::*button;
    ScreenId screen;
    const char* line;
  } cases[] = {
      {&MainScreen::SetSettingsScreen, &MainScreen::Settings, &MainScreen::Button5,
       ScreenId::kSettings, "Settings Button pressed"},
      {&MainScreen::SetLogScreen, &MainScreen::Log, &MainScreen::Button4, ScreenId::kLogManager,
       "Log"},
      {&MainScreen::SetStatsScreen, &MainScreen::Stats, &MainScreen::Button6, ScreenId::kStatistics,
       "Stats button pressed"},
      {&MainScreen::SetDataScreen, &MainScreen::Data, &MainScreen::Button7, ScreenId::kDataCenter,
       "Delete button pressed"},
  };
  int added = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    host.shown.clear();
    ((*screen).*c.press)();  // nothing wired yet: only the log line
    EXPECT_FALSE(((*screen).*c.button).enabled);
    EXPECT_THAT(host.shown, IsEmpty());
    // Collects the order of events: the wired function has to run before the host shows the
    // screen. Both lambdas hold this vector by reference and stay wired after the pass, so a later
    // pass must not press this case's button.
    std::vector<std::string> steps;
    ((*screen).*c.set)([&] { steps.push_back("prepare"); });
    EXPECT_TRUE(((*screen).*c.button).enabled);
    // A new name per case, so finding it in the box proves this case's refresh and not an earlier
    // one.
    const std::string name = "Place " + std::to_string(++added);
    host.onShow[c.screen] = [&] {
      steps.push_back("shown");
      AddLocation(name);  // changed while the screen was open
    };
    ((*screen).*c.press)();
    EXPECT_THAT(steps, ElementsAre("prepare", "shown"));
    EXPECT_THAT(host.shown, ElementsAre(c.screen));
    const auto& items = screen->ComboBox1.items;
    EXPECT_NE(std::find(items.begin(), items.end(), name), items.end());
    const auto lines = DebugLines();
    // One line from the press before wiring and one from the press after it.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.line), 2);
  }
}

TEST_F(MainScreenTest, ExitShutsDownOnceAndAsksForTheWindowToClose) {
  screen->Activate();
  screen->Exit();
  EXPECT_TRUE(screen->closeRequested);
  EXPECT_TRUE(screen->HasShutDown());
  // Neither this Close nor the Activate after it may log or shut down again. The comparison below
  // runs to the end of the log, so one extra message would fail it.
  screen->Close();  // the window's close that follows
  screen->Activate();
  const auto lines = DebugLines();
  const auto exit = std::find(lines.begin(), lines.end(), "Exit button pressed.");
  ASSERT_NE(exit, lines.end());
  EXPECT_THAT(std::vector<std::string>(exit, lines.end()),
              ElementsAre("Exit button pressed.", "Done.", "Quitting"));
  // Shutting down also empties the query, though the fixture still owns the object.
  EXPECT_EQ(query->Count(), 0);
  Forget();
}

// The window is closing already, so closeRequested stays false and no "Quitting" line follows.
// That flag and that line belong to Exit alone.
TEST_F(MainScreenTest, ClosingTheWindowShutsDownWithoutQuitting) {
  screen->Close();
  EXPECT_TRUE(screen->HasShutDown());
  EXPECT_FALSE(screen->closeRequested);
  const auto lines = DebugLines();
  const auto click = std::find(lines.begin(), lines.end(), "Exit-click");
  ASSERT_NE(click, lines.end());
  EXPECT_THAT(std::vector<std::string>(click, lines.end()), ElementsAre("Exit-click", "Done."));
  Forget();
}

}  // namespace
}  // namespace dk::test
