// The Station Details logic on a real store, with a scripted host playing the operator in the
// message boxes and in the Networks Manager.

#include "editing/station_details_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/station_query.h"
#include "fake_host.h"
#include "reference/network_details_screen.h"
#include "reference/networks_manager_screen.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using Row = std::vector<std::string>;

class StationDetailsTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    query = std::make_unique<StationQuery>(*ctx);
    networkDetails = std::make_unique<NetworkDetailsScreen>(*ctx, host);
    networks = std::make_unique<NetworksManagerScreen>(*ctx, host, *networkDetails);
    screen = std::make_unique<StationDetailsScreen>(*ctx, host, *query, *networks);
  }

  void NewStation() { screen->LoadStation(StationRec{}, true); }
  void EditStation(int32_t id) { screen->LoadStation(Stored<StationRec>(id), false); }
  // What the operator does in the frequency and callsign fields, leaving each.
  void Enter(const std::string& frequency, const std::string& callSign) {
    screen->fFreq.text = frequency;
    screen->OnFrequencyExit();
    screen->fCallSign.text = callSign;
    screen->OnCallSignExit();
  }
  // Types a letter into the frequency unit box and leaves it.
  void TypeUnit(const std::string& typed) {
    screen->fFT.itemIndex = -1;
    screen->fFT.text = typed;
    screen->OnFrequencyUnitExit();
  }
  bool Duplicate() const { return screen->Errors().Holds(StationDetailsScreen::kDuplicateMessage); }
  int32_t Stations() { return db().Stations().RecordCount(); }
  int32_t AddLocationAt(const std::string& name, const std::string& latitude,
                        const std::string& longitude) {
    LocationRec r;
    r.name = name;
    r.latitude = latitude;
    r.longitude = longitude;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.locId;
  }
  int32_t AddReportWithDistance(int32_t stationId, int32_t locId, int32_t distance,
                                const std::string& date = "2024-03-05@10:00") {
    ReceptionReportRec r;
    r.stationId = stationId;
    r.locId = locId;
    r.date = date;
    r.distance = distance;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.receptionId;
  }

  FakeHost host;
  std::unique_ptr<StationQuery> query;
  std::unique_ptr<NetworkDetailsScreen> networkDetails;
  std::unique_ptr<NetworksManagerScreen> networks;
  std::unique_ptr<StationDetailsScreen> screen;
};

// ---- the duplicate check -----------------------------------------------------------------------

TEST_F(StationDetailsTest, ASecondActiveStationWithTheSameKeyIsRefusedUntilMadeInactive) {
  AddStation(1010000, "CFRB");
  NewStation();
  Enter("1010", "CFRB");
  EXPECT_TRUE(Duplicate());
  EXPECT_FALSE(screen->Button2.enabled);
  EXPECT_THAT(screen->Memo1.text, HasSubstr("Station currently matches another"));
  screen->Save();
  EXPECT_EQ(Stations(), 1);
  EXPECT_TRUE(screen->IsNew());

  screen->CheckBox1.checked = false;
  screen->OnActiveExit();
  EXPECT_FALSE(Duplicate());
  EXPECT_TRUE(screen->Button2.enabled);
  screen->Save();
  EXPECT_EQ(Stations(), 2);
  const StationRec saved = Stored<StationRec>(screen->StationId());
  EXPECT_FALSE(saved.active);
  EXPECT_EQ(saved.frequencyHz, 1010000);
}

TEST_F(StationDetailsTest, TheDuplicateKeyIsHertzActivityAndCallsignOrName) {
  AddStation(1010000, "CFRB");
  struct Case {
    const char* frequency;
    const char* unit;  // typed into the unit box after the frequency; "" keeps kHz
    bool active;
    const char* callSign;
    const char* name;
    bool duplicate;
  } cases[] = {
      {"1010", "", true, "CFRB", "", true},
      {"1.01", "M", true, "CFRB", "", true},   // the same hertz in another unit
      {"1010", "", true, " CFRB ", "", true},  // spaces around do not make another station
      {"1010", "", true, "", "CFRB", true},    // without a callsign the name is the key
      {"1010", "", false, "CFRB", "", false},
      {"1020", "", true, "CFRB", "", false},
      {"1010", "", true, "cfrb", "", false},
      {"1010", "h", true, "CFRB", "", false},  // 1010 Hz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frequency) + " " + c.unit + " [" + c.callSign + "]");
    NewStation();
    screen->fFreq.text = c.frequency;
    screen->OnFrequencyExit();
    if (*c.unit) TypeUnit(c.unit);
    screen->CheckBox1.checked = c.active;
    screen->OnActiveExit();
    screen->fName.text = c.name;
    screen->OnNameExit();
    screen->fCallSign.text = c.callSign;
    screen->OnCallSignExit();
    EXPECT_EQ(Duplicate(), c.duplicate);
    screen->Save();
    EXPECT_EQ(Stations(), c.duplicate ? 1 : 2);
    if (!c.duplicate) {
      EXPECT_EQ(db().Delete<StationRec>(screen->StationId()), 0);
    }
  }
}

TEST_F(StationDetailsTest, AnExistingStationIsNoDuplicateOfItselfButOfAnotherWithItsKey) {
  const int32_t id = AddStation(1010000, "CFRB");
  EditStation(id);
  screen->Save();
  EXPECT_FALSE(Duplicate());
  EXPECT_THAT(host.informations, IsEmpty());
  EXPECT_EQ(Stations(), 1);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Extant Station"));

  // A second station with the same key (from an import) sorts after the first one's entry.
  AddStation(1010000, "CFRB");
  EditStation(id);
  screen->fCallSign.text = "CFRB";
  screen->OnCallSignExit();
  EXPECT_TRUE(Duplicate());
}

// ---- fields and what is stored -----------------------------------------------------------------

TEST_F(StationDetailsTest, TextsAreCutToTheirStoredCapacityAndShownAsStored) {
  NewStation();
  EXPECT_EQ(screen->fProvState.maxLength, 30);
  EXPECT_EQ(screen->fFax.maxLength, 30);
  EXPECT_EQ(screen->fFreq.maxLength, 8);
  EXPECT_EQ(screen->fName.maxLength, 255);
  Enter("1010", " CFRB");
  screen->fProvState.text = "Ontario-Province";   // 16
  screen->fFax.text = "+1 416 555 0199 ext. 12";  // 23
  screen->fSchedule.text = "24 hours";
  screen->Save();
  const StationRec saved = Stored<StationRec>(screen->StationId());
  EXPECT_EQ(saved.provState, "Ontario-Pr");
  EXPECT_EQ(saved.fax, "+1 416 555 0199 ext.");
  EXPECT_EQ(saved.callSign, "CFRB");
  EXPECT_EQ(saved.schedule, "24 hours");
  EXPECT_EQ(screen->fProvState.text, "Ontario-Pr");
  EXPECT_EQ(screen->fCallSign.text, "CFRB");
}

TEST_F(StationDetailsTest, AStoredTextLongerThanItsEditLimitSurvivesASave) {
  StationRec s = MakeStation(1010000, "CFRB");
  s.postalZip = "M5V 3L9 CANADA-X";  // 16: more than may be typed, within what is stored
  ASSERT_GT(db().Save(Instance::kMain, s), 0);
  EditStation(s.stationId);
  EXPECT_EQ(screen->fPostalZip.text, s.postalZip);
  EXPECT_GE(screen->fPostalZip.maxLength, 16);
  screen->Save();
  EXPECT_EQ(Stored<StationRec>(s.stationId).postalZip, s.postalZip);
}

TEST_F(StationDetailsTest, WithoutANetworkTheStationStoresNoneAndZero) {
  AddNetwork("Canadian Broadcasting", "CBC");
  NewStation();
  EXPECT_THAT(screen->ComboBox1.items, ElementsAre("(None)", "CBC"));
  EXPECT_EQ(screen->ComboBox1.itemIndex, 0);
  Enter("1010", "CFRB");
  screen->Save();
  const StationRec saved = Stored<StationRec>(screen->StationId());
  EXPECT_EQ(saved.netId, 0);
  EXPECT_EQ(saved.network, "(None)");
}

TEST_F(StationDetailsTest, ATypedNetworkPicksAnEqualAbbreviationBeforeOneContainingIt) {
  AddNetwork("Alpha", "ACBC");
  const int32_t cbc = AddNetwork("Canadian Broadcasting", "CBC");
  const int32_t npr = AddNetwork("National Public Radio", "NPR");
  NewStation();
  struct Case {
    const char* typed;
    int32_t netId;
  } cases[] = {{"cbc", cbc}, {"p", npr}, {"", 0}, {"none", 0}, {"XYZ", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    screen->ComboBox1.itemIndex = -1;
    screen->ComboBox1.text = c.typed;
    screen->OnNetworkExit();
    Enter("1010", "CFRB");
    screen->Save();
    EXPECT_EQ(Stored<StationRec>(screen->StationId()).netId, c.netId);
  }
  EXPECT_EQ(Stored<StationRec>(screen->StationId()).network, "(None)");
  EXPECT_EQ(Stations(), 1);
}

TEST_F(StationDetailsTest, TheNetworkManagerRefillsTheBoxAndKeepsTheChosenNetwork) {
  const int32_t npr = AddNetwork("National Public Radio", "NPR");
  NewStation();
  screen->ComboBox1.Select(1);
  host.onShow[ScreenId::kNetworksManager] = [&] { AddNetwork("Alpha", "AAA"); };
  screen->NetworkManager();
  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kNetworksManager));
  EXPECT_EQ(networks->lNoNets.caption, "1 Networks on Record");  // activated before showing
  EXPECT_THAT(screen->ComboBox1.items, ElementsAre("(None)", "AAA", "NPR"));
  EXPECT_EQ(screen->ComboBox1.itemIndex, 2);
  Enter("1010", "CFRB");
  screen->Save();
  EXPECT_EQ(Stored<StationRec>(screen->StationId()).netId, npr);
  EXPECT_EQ(Stored<StationRec>(screen->StationId()).network, "NPR");
}

TEST_F(StationDetailsTest, AUnitBoxLeftOnNoneStoresNoUnitAndNoBaseValue) {
  StationRec s = MakeStation(1010000, "CFRB");
  s.daytimePower = 50;
  s.daytimePowerType = 3;
  s.daytimePowerMw = 50000000;
  ASSERT_GT(db().Save(Instance::kMain, s), 0);
  EditStation(s.stationId);
  EXPECT_EQ(screen->fDaytimePower.text, "50");
  EXPECT_EQ(screen->fDPT.text, "kW");
  screen->fDPT.Select(0);
  screen->OnPowerUnitExit(PowerPeriod::kDaytime);
  // A unit typed into the night box and never left is resolved by Save: "M" is megawatts.
  screen->fNighttimePower.text = "1.5";
  screen->fNPT.itemIndex = -1;
  screen->fNPT.text = "M";
  screen->Save();
  const StationRec saved = Stored<StationRec>(s.stationId);
  EXPECT_EQ(saved.daytimePowerType, 0);
  EXPECT_EQ(saved.daytimePowerMw, 0);
  EXPECT_EQ(saved.daytimePower, 0.0);
  EXPECT_EQ(saved.nighttimePowerType, 4);
  EXPECT_EQ(saved.nighttimePowerMw, 1500000000);
}

// ---- Save --------------------------------------------------------------------------------------

TEST_F(StationDetailsTest, SaveChecksFieldsThatWereNeverLeft) {
  NewStation();
  screen->Save();
  EXPECT_TRUE(screen->Errors().Holds(kFrequencyMessage));
  EXPECT_TRUE(screen->Errors().Holds(StationDetailsScreen::kNameMessage));
  EXPECT_EQ(Stations(), 0);
  screen->fFreq.text = "1010";
  screen->fName.text = "Radio One";
  screen->OnFrequencyExit();
  screen->OnNameExit();
  EXPECT_TRUE(screen->Button2.enabled);
  screen->Save();
  EXPECT_EQ(Stations(), 1);
}

TEST_F(StationDetailsTest, TheFirstSaveMakesTheStationExistingAndSelectedOnTheMainScreen) {
  AddStation(990000, "CBL");
  AddStation(1050000, "CHUM");
  NewStation();
  EXPECT_FALSE(screen->StringGrid1Enabled);
  EXPECT_FALSE(screen->Button6.enabled);
  EXPECT_THAT(screen->StringGrid1.rows,
              ElementsAre(Row{"(No", "Reception", "Reports", "Entered)", ""}));
  Enter("1010", "CFRB");
  screen->fCity.text = "Toronto";
  screen->Save();
  EXPECT_FALSE(screen->IsNew());
  EXPECT_GT(screen->StationId(), 0);
  EXPECT_EQ(screen->RecordNumber(), db().Stations().Find(screen->StationId()));
  EXPECT_TRUE(screen->StringGrid1Enabled);
  EXPECT_TRUE(screen->Button6.enabled);
  // Without a reception report screen Add and Edit stay disabled.
  EXPECT_FALSE(screen->Button4.enabled);
  EXPECT_FALSE(screen->Button5.enabled);
  EXPECT_FALSE(screen->closeRequested);
  EXPECT_TRUE(query->HasReselectKey());
  EXPECT_EQ(query->Run(StationFilter{}), 2);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Save()"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: New Station"));

  // Saving again updates the same record.
  screen->fCity.text = "Toronto ON";
  screen->Save();
  EXPECT_EQ(Stations(), 3);
  EXPECT_EQ(Stored<StationRec>(screen->StationId()).city, "Toronto ON");
}

TEST_F(StationDetailsTest, AMovedStationGetsNewReportDistancesAnUnmovedOneNone) {
  const int32_t home = AddLocationAt("Home", "045N0000.0000", "075W0000.0000");
  StationRec s = MakeStation(1010000, "CFRB");
  s.latitude = "047N0000.0000";
  s.longitude = "075W0000.0000";
  ASSERT_GT(db().Save(Instance::kMain, s), 0);
  const int32_t other = AddStation(1020000, "KDKA");
  const int32_t stale = AddReportWithDistance(s.stationId, home, 999);
  const int32_t lost = AddReportWithDistance(s.stationId, 4242, 7);  // its location is gone
  const int32_t foreign = AddReportWithDistance(other, home, 5);

  // Saving without a move keeps even a wrong distance.
  EditStation(s.stationId);
  screen->fCity.text = "Toronto";
  screen->fLatDeg.text = "47";
  screen->OnDegreesExit(Axis::kLatitude);
  screen->Save();
  EXPECT_EQ(Stored<ReceptionReportRec>(stale).distance, 999);

  screen->fLatDeg.text = "46";
  screen->OnDegreesExit(Axis::kLatitude);
  EXPECT_EQ(screen->fLatDec.text, "046.000000");
  screen->Save();
  EXPECT_EQ(Stored<StationRec>(s.stationId).latitude, "046N0000.0000");
  EXPECT_EQ(Stored<ReceptionReportRec>(stale).distance, 111);
  EXPECT_EQ(Stored<ReceptionReportRec>(lost).distance, 7);
  EXPECT_EQ(Stored<ReceptionReportRec>(foreign).distance, 5);
}

TEST_F(StationDetailsTest, ASaveKeepsWhatReportsChangedInTheStoredStation) {
  const int32_t id = AddStation(1010000, "CFRB");
  EditStation(id);
  // A reception report saved meanwhile updates the stored station behind the screen's back.
  StationRec behind = Stored<StationRec>(id);
  behind.locations = "\x01\x02";
  behind.equipSets = "\x03";
  behind.firstHeard = "2024-03-05@10:00";
  behind.lastReceived = "2024-03-09@22:15";
  ASSERT_EQ(db().Save(Instance::kMain, behind), 0);

  screen->fCity.text = "Toronto";
  screen->Save();
  StationRec saved = Stored<StationRec>(id);
  EXPECT_EQ(saved.city, "Toronto");
  EXPECT_EQ(saved.locations, "\x01\x02");
  EXPECT_EQ(saved.equipSets, "\x03");
  EXPECT_EQ(saved.firstHeard, "2024-03-05@10:00");
  EXPECT_EQ(saved.lastReceived, "2024-03-09@22:15");
  EXPECT_EQ(screen->fLastHeard.text, "2024-03-09@22:15");

  // An On-Air Date the operator typed wins over the stored one.
  screen->fOnAirDate.text = "1922-01-01";
  screen->Save();
  saved = Stored<StationRec>(id);
  EXPECT_EQ(saved.firstHeard, "1922-01-01");
  EXPECT_EQ(saved.lastReceived, "2024-03-09@22:15");
}

TEST_F(StationDetailsTest, ASaveTheStoreRefusesIsToldAndChangesNothing) {
  NewStation();
  Enter("1010", "CFRB");
  screen->fCity.text = "Toronto";
  db().Stations().Close(Instance::kMain);
  screen->Save();
  ASSERT_THAT(host.informations, SizeIs(1));
  EXPECT_EQ(host.informations[0].caption, "Station Details");
  EXPECT_THAT(host.informations[0].text, HasSubstr("could not be saved"));
  EXPECT_TRUE(screen->IsNew());
  EXPECT_EQ(screen->StationId(), 0);
  EXPECT_EQ(screen->fCity.text, "Toronto");
  EXPECT_FALSE(query->HasReselectKey());
  EXPECT_FALSE(screen->Button6.enabled);
}

// ---- Back, R and the report grid ---------------------------------------------------------------

TEST_F(StationDetailsTest, BackOnANewStationAsksAndStaysOnNo) {
  NewStation();
  Enter("1010", "CFRB");
  host.yesNoAnswers = {false, true};
  screen->Back();
  EXPECT_FALSE(screen->closeRequested);
  screen->Back();
  EXPECT_TRUE(screen->closeRequested);
  ASSERT_THAT(host.questions, SizeIs(2));
  EXPECT_EQ(host.questions[0].caption, "New Station");
  EXPECT_EQ(host.questions[0].text, "Abandon this New Station record without saving?");
  EXPECT_EQ(Stations(), 0);

  EditStation(AddStation(1020000, "KDKA"));
  EXPECT_FALSE(screen->closeRequested);
  screen->Back();
  EXPECT_TRUE(screen->closeRequested);
  EXPECT_THAT(host.questions, SizeIs(2));
}

TEST_F(StationDetailsTest, ResetShowsTheBufferAgainWithoutItsMessages) {
  const int32_t id = AddStation(1010000, "CFRB");
  EditStation(id);
  screen->fFreq.text = "10000";
  screen->OnFrequencyExit();
  screen->fCallSign.text = "";
  screen->OnCallSignExit();
  EXPECT_FALSE(screen->Button2.enabled);
  screen->Reset();
  EXPECT_EQ(screen->fFreq.text, "1010");
  EXPECT_EQ(screen->fFT.text, "kHz");
  EXPECT_EQ(screen->fCallSign.text, "CFRB");
  EXPECT_TRUE(screen->Errors().Empty());
  EXPECT_TRUE(screen->Button2.enabled);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Reset"));
}

TEST_F(StationDetailsTest, TheGridListsTheStationsReportsNewestFirstAndDeletesTheSelectedOne) {
  const int32_t home = AddLocation("Home");
  const int32_t id = AddStation(1010000, "CFRB");
  const int32_t older = AddReport(id, "2024-01-02@03:04", home);
  const int32_t newer = AddReport(id, "2024-05-06@07:08");
  AddReport(AddStation(1020000, "KDKA"), "2024-03-03@03:03");
  EditStation(id);
  EXPECT_TRUE(screen->StringGrid1Enabled);
  EXPECT_THAT(screen->StringGrid1.headers, ElementsAre("Date@Time", "Location", "Equipment Set",
                                                       "Signal Quality", "Activity Report"));
  ASSERT_THAT(screen->StringGrid1.rows, SizeIs(2));
  EXPECT_EQ(screen->StringGrid1.rows[0][0], "2024-05-06@07:08");
  EXPECT_EQ(screen->StringGrid1.rows[1][1], "Home");

  screen->StringGrid1.selectedRow = 2;
  host.yesNoAnswers = {false, true};
  screen->DeleteReport();
  EXPECT_THAT(screen->StringGrid1.rows, SizeIs(2));
  screen->DeleteReport();
  ASSERT_THAT(host.questions, SizeIs(2));
  EXPECT_EQ(host.questions[1].caption, "Delete?");
  EXPECT_EQ(host.questions[1].text, "Are you sure you wish to delete this Reception Report?");
  EXPECT_LT(db().Reports().Find(older), 0);
  EXPECT_GT(db().Reports().Find(newer), 0);
  ASSERT_THAT(screen->StringGrid1.rows, SizeIs(1));
  EXPECT_EQ(screen->StringGrid1.rows[0][0], "2024-05-06@07:08");
  EXPECT_EQ(screen->StringGrid1.selectedRow, 1);
}

TEST_F(StationDetailsTest, ANewLoadForgetsTheMessagesOfTheLastStation) {
  NewStation();
  screen->fFreq.text = "abc";
  screen->OnFrequencyExit();
  host.yesNoAnswers = {true};
  screen->Back();
  EditStation(AddStation(1010000, "CFRB"));
  EXPECT_TRUE(screen->Errors().Empty());
  EXPECT_TRUE(screen->Button2.enabled);
}

// A refused coordinate keeps the text the operator typed and its message however often the field
// is left (a second exit once judged a zero text put in its place and stored it silently).
TEST_F(StationDetailsTest, ARefusedCoordinateStaysWithItsMessageAndIsNeverStored) {
  using Field = EditState StationDetailsScreen::*;
  using Exit = void (StationDetailsScreen::*)(Axis);
  const struct {
    Field field;
    Exit exit;
    Axis axis;
    const char* typed;
    std::string_view message;
  } cases[] = {
      {&StationDetailsScreen::fLatDeg, &StationDetailsScreen::OnDegreesExit, Axis::kLatitude, "145",
       kLatitudeDegreesMessage},
      {&StationDetailsScreen::fLongDeg, &StationDetailsScreen::OnDegreesExit, Axis::kLongitude,
       "181", kLongitudeDegreesMessage},
      {&StationDetailsScreen::fLatMin, &StationDetailsScreen::OnMinutesExit, Axis::kLatitude, "60",
       kMinutesMessage},
      {&StationDetailsScreen::fLongMin, &StationDetailsScreen::OnMinutesExit, Axis::kLongitude,
       "75", kMinutesMessage},
      {&StationDetailsScreen::fLatSec, &StationDetailsScreen::OnSecondsExit, Axis::kLatitude, "60",
       kSecondsMessage},
      {&StationDetailsScreen::fLatDec, &StationDetailsScreen::OnDecimalExit, Axis::kLatitude, "95",
       kLatitudeDecimalMessage},
      {&StationDetailsScreen::fLongDec, &StationDetailsScreen::OnDecimalExit, Axis::kLongitude,
       "-180.5", kLongitudeDecimalMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    NewStation();
    Enter("1010", "CFRB");
    ((*screen).*c.field).text = c.typed;
    ((*screen).*c.exit)(c.axis);
    ((*screen).*c.exit)(c.axis);  // leaving the field again judges the same text
    EXPECT_EQ(((*screen).*c.field).text, c.typed);
    EXPECT_TRUE(screen->Errors().Holds(c.message));
    EXPECT_FALSE(screen->Button2.enabled);
    screen->Save();
    EXPECT_EQ(((*screen).*c.field).text, c.typed);
    EXPECT_EQ(Stations(), 0);
  }
}

TEST_F(StationDetailsTest, AFieldPutRightLeavesTheSharedMessageWhileTheOtherAxisIsWrong) {
  NewStation();
  Enter("1010", "CFRB");
  screen->fLatMin.text = "60";
  screen->OnMinutesExit(Axis::kLatitude);
  screen->fLongMin.text = "75";
  screen->OnMinutesExit(Axis::kLongitude);
  screen->fLatMin.text = "6";
  screen->OnMinutesExit(Axis::kLatitude);
  EXPECT_TRUE(screen->Errors().Holds(kMinutesMessage));
  EXPECT_FALSE(screen->Button2.enabled);
  screen->fLongMin.text = "7";
  screen->OnMinutesExit(Axis::kLongitude);
  EXPECT_TRUE(screen->Errors().Empty());
  screen->Save();
  EXPECT_EQ(Stored<StationRec>(screen->StationId()).latitude, "000N0600.0000");
  EXPECT_EQ(Stored<StationRec>(screen->StationId()).longitude, "000W0700.0000");
}

// The decimal field shows six decimals: only a value the operator changed may rebuild the others.
TEST_F(StationDetailsTest, ADecimalFieldLeftUnchangedRewritesNothing) {
  StationRec s = MakeStation(1010000, "CFRB");
  s.latitude = "045N3014.0000";
  s.longitude = "075W1514.0000";
  ASSERT_GT(db().Save(Instance::kMain, s), 0);
  EditStation(s.stationId);
  for (Axis axis : {Axis::kLatitude, Axis::kLongitude}) screen->OnDecimalExit(axis);
  EXPECT_EQ(screen->fLatSec.text, "14.0000");
  EXPECT_EQ(screen->fLongSec.text, "14.0000");
  screen->fName.text = "Radio";
  screen->Save();
  EXPECT_EQ(Stored<StationRec>(s.stationId).latitude, "045N3014.0000");
  EXPECT_EQ(Stored<StationRec>(s.stationId).longitude, "075W1514.0000");

  // A new seconds value is shown in the decimal field, and tabbing through that keeps it too.
  screen->fLatSec.text = "44";
  screen->OnSecondsExit(Axis::kLatitude);
  screen->OnDecimalExit(Axis::kLatitude);
  EXPECT_EQ(screen->fLatSec.text, "44.0000");

  // A changed decimal value, left or not before Save, tells the position.
  screen->fLatDec.text = "-12.25";
  screen->Save();
  EXPECT_EQ(screen->fLatSec.text, "00.0000");
  EXPECT_EQ(Stored<StationRec>(s.stationId).latitude, "012S1500.0000");
}

TEST_F(StationDetailsTest, APositionBeyondTheAxisIsRefusedAtTheExitAndAtSave) {
  const struct {
    Axis axis;
    const char* degrees;
    const char* minutes;
    const char* seconds;
    int hemisphere;
    std::string_view message;
  } cases[] = {
      {Axis::kLatitude, "90", "59", "59.9999", 0, kLatitudePositionMessage},
      {Axis::kLatitude, "90", "00", "00.0001", 1, kLatitudePositionMessage},
      {Axis::kLongitude, "180", "01", "10", 0, kLongitudePositionMessage},
  };
  int32_t stored = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.degrees) + " " + c.minutes + " " + c.seconds);
    const bool lat = c.axis == Axis::kLatitude;
    NewStation();
    Enter(std::to_string(1010 + stored), "CFRB");
    (lat ? screen->fLatHem : screen->fLongHem).Select(c.hemisphere);
    (lat ? screen->fLatDeg : screen->fLongDeg).text = c.degrees;
    (lat ? screen->fLatMin : screen->fLongMin).text = c.minutes;
    (lat ? screen->fLatSec : screen->fLongSec).text = c.seconds;
    // Save checks the fields although none of them was left.
    screen->Save();
    EXPECT_TRUE(screen->Errors().Holds(c.message));
    EXPECT_EQ(Stations(), stored);
    screen->OnSecondsExit(c.axis);
    EXPECT_TRUE(screen->Errors().Holds(c.message));
    EXPECT_FALSE(screen->Button2.enabled);
    (lat ? screen->fLatMin : screen->fLongMin).text = "0";
    (lat ? screen->fLatSec : screen->fLongSec).text = "0";
    screen->OnMinutesExit(c.axis);
    screen->OnSecondsExit(c.axis);
    EXPECT_TRUE(screen->Errors().Empty());
    screen->Save();
    EXPECT_EQ(Stations(), ++stored);
  }
}

}  // namespace
}  // namespace dk::test
