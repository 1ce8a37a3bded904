// The Station Details logic on a real store, with a scripted host playing the operator in the
// message boxes and in the Networks Manager.

#include "station_details_screen_fixture.h"

namespace dk::test {
namespace {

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
