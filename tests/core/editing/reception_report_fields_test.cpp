// The Reception Report Details logic opened from Station Details on a real store, with a scripted
// host playing the operator on the report screen each time Station Details shows it.

#include "reception_report_screen_fixture.h"

namespace dk::test {
namespace {

TEST_F(ReceptionReportTest, TheDistanceFollowsAChosenLocationAndStaysWithNone) {
  AddLocationAt("Home", "045N0000.0000", "075W0000.0000");
  AddLocationAt("Cottage", "044N0000.0000", "075W0000.0000");
  const int32_t id = AddPlacedStation(1010000);
  ReceptionReportRec stored;
  stored.stationId = id;
  stored.date = "2024-03-05@21:30";
  stored.distance = 777;
  stored.location = "(None)";
  ASSERT_GT(db().Save(Instance::kMain, stored), 0);
  EditStation(id);

  // A report from no location keeps the distance it was opened with.
  turns.push_back([](Screen& s) {
    EXPECT_EQ(s.ComboBox3.text, "(None)");
    EXPECT_EQ(s.fDistance.text, "777");
    s.Save();
  });
  EditFirstReport();
  EXPECT_EQ(db().Reports().At(1).distance, 777);
  EXPECT_EQ(db().Reports().At(1).locId, 0);
  EXPECT_EQ(db().Reports().At(1).location, "(None)");

  turns.push_back([](Screen& s) {
    Choose(s.ComboBox3, "Home");
    s.OnLocationSelected();
    EXPECT_EQ(s.fDistance.text, "111");
    Choose(s.ComboBox3, "(None)");
    s.OnLocationSelected();
    EXPECT_EQ(s.fDistance.text, "111");
    // A typed part of a name picks the location and its distance.
    s.ComboBox3.itemIndex = -1;
    s.ComboBox3.text = "Cott";
    s.OnLocationExit();
    EXPECT_EQ(s.ComboBox3.text, "Cottage");
    EXPECT_EQ(s.fDistance.text, "222");
    // "R" shows the report as it was opened, choices included.
    s.Reset();
    EXPECT_EQ(s.ComboBox3.text, "(None)");
    EXPECT_EQ(s.fDistance.text, "777");
    Choose(s.ComboBox3, "Home");
    s.OnLocationSelected();
    s.Save();
  });
  EditFirstReport();
  EXPECT_EQ(db().Reports().At(1).location, "Home");
  EXPECT_EQ(db().Reports().At(1).distance, 111);
}

TEST_F(ReceptionReportTest, MessagesKeepTheReportFromBeingSavedAndBackSavesNothing) {
  AddLocationAt("Home", "", "");
  const int32_t id = AddPlacedStation(1010000);
  EditStation(id);
  turns.push_back([](Screen& s) {
    TypeDate(s, "2024-02-30");
    s.ComboBox3.itemIndex = -1;
    s.ComboBox3.text = "Office";
    s.OnLocationExit();
    EXPECT_EQ(s.Errors().Count(), 2);
    EXPECT_FALSE(s.Button2.enabled);
    EXPECT_FALSE(s.Button3.enabled);
    EXPECT_THAT(s.Memo1.text, HasSubstr("Please select a location from the list"));
    s.Save();
    s.SaveAndNew();
    EXPECT_FALSE(s.closeRequested);
    EXPECT_FALSE(s.AnotherReport());
    s.Back();
  });
  host.yesNoAnswers.push_back(true);
  station->AddReport();
  EXPECT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(db().Reports().RecordCount(), 0);
  EXPECT_EQ(Stored<StationRec>(id).lastReceived, "");

  // The next showing starts without the messages.
  turns.push_back([](Screen& s) {
    EXPECT_THAT(s.Errors().Messages(), IsEmpty());
    EXPECT_TRUE(s.Button2.enabled);
    s.Back();
  });
  station->AddReport();
}

TEST_F(ReceptionReportTest, AMissingDefaultIsAWarningAndTheReportStartsWithoutIt) {
  AddLocationAt("Home", "", "");
  AddSet("Sony");
  op().defaultLocId = 99;
  op().defaultEquipSetId = 98;
  const int32_t id = AddPlacedStation(1010000);
  EditStation(id);
  turns.push_back([](Screen& s) {
    EXPECT_EQ(s.ComboBox3.text, "(None)");
    EXPECT_EQ(s.ComboBox4.text, "(None)");
    s.Save();
  });
  station->AddReport();
  const std::string log = DebugLog();
  EXPECT_THAT(log, HasSubstr("WARNING: Could not seek default LocId!"));
  EXPECT_THAT(log, HasSubstr("WARNING: Could not seek default ES Id"));
  EXPECT_EQ(db().Reports().At(1).locId, 0);
  EXPECT_EQ(db().Reports().At(1).equipSetId, 0);
  EXPECT_EQ(Stored<StationRec>(id).locations, "");
}

TEST_F(ReceptionReportTest, AManagerRefillsItsBoxAndKeepsTheFieldsTyped) {
  AddLocationAt("Home", "", "");
  const int32_t id = AddPlacedStation(1010000);
  EditStation(id);
  int32_t attic = 0;
  host.onShow[ScreenId::kLocationsManager] = [&] {
    attic = AddLocationAt("Attic", "", "");
    op().defaultLocId = static_cast<uint16_t>(attic);
  };
  turns.push_back([](Screen& s) {
    s.fSignalQuality.text = "Fair";
    TypeDate(s, "2024-03-05");
    s.LocationsManager();
    EXPECT_THAT(s.ComboBox3.items, ElementsAre("(None)", "Attic", "Home"));
    // A report never stored shows the operator's default, now the attic.
    EXPECT_EQ(s.ComboBox3.text, "Attic");
    EXPECT_EQ(s.fSignalQuality.text, "Fair");
    EXPECT_EQ(s.fDate.text, "2024-03-05");
    s.Save();
  });
  station->AddReport();
  EXPECT_THAT(host.shown,
              ElementsAre(ScreenId::kReceptionReportDetails, ScreenId::kLocationsManager));
  EXPECT_EQ(db().Reports().At(1).locId, attic);
  EXPECT_EQ(db().Reports().At(1).signalQuality, "Fair");
  EXPECT_EQ(ListIds(Stored<StationRec>(id).locations), std::vector<int32_t>{attic});
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Locations Manager"));
}

TEST_F(ReceptionReportTest, WithoutAReportScreenOrForANewStationAddAndEditStayOff) {
  auto bare = std::make_unique<StationDetailsScreen>(*ctx, host, *query, *networks);
  bare->LoadStation(Stored<StationRec>(AddPlacedStation(1010000)), false);
  EXPECT_FALSE(bare->Button4.enabled);
  EXPECT_FALSE(bare->Button5.enabled);
  bare->AddReport();
  EXPECT_THAT(host.shown, IsEmpty());

  station->LoadStation(StationRec{}, true);
  EXPECT_FALSE(station->Button4.enabled);
  EXPECT_FALSE(station->Button5.enabled);
  station->AddReport();
  EXPECT_THAT(host.shown, IsEmpty());
}

}  // namespace
}  // namespace dk::test
