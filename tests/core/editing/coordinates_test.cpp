/*
 * Checks how a station's latitude and longitude move between degrees, minutes and seconds, signed
 * decimal degrees and the stored coordinate text, and how the entry fields behave when the user
 * leaves them. The first tests call the conversions directly. The fixture tests write raw text
 * into a field, run its exit handler and look at the other fields, the error list and the save
 * button, which all live in the fixture. Handlers see one axis at a time, so messages shared by
 * both axes need KeepSharedCoordinateMessages after the handler.
 */
#include "editing/coordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace dk {
namespace {

// The coordinate fields of the station screen, both axes, with the screen's error list.
class CoordinateFieldsTest : public ::testing::Test {
 protected:
  CoordinateFieldsTest() {
    // The hemisphere lists are filled before the loads below, which select an item and show its
    // text. Item 0 is north or west, item 1 south or east.
    latHemisphere.items = HemisphereItems(Axis::kLatitude);
    longHemisphere.items = HemisphereItems(Axis::kLongitude);
    // From here on the save button follows the list: it is disabled while a message stands and
    // enabled again once the list is empty.
    errors.Govern(save);
    // Every test starts from 45 degrees 30 minutes 30 seconds north, decimal 45.508333, and 75
    // degrees 15 minutes west, decimal -75.25. Tests that change one field count on these values
    // in the others.
    LoadCoordinate(Axis::kLatitude, "045N3030.0000", Latitude());
    LoadCoordinate(Axis::kLongitude, "075W1500.0000", Longitude());
  }

  // The controls refer to the fixture's own fields, so what a handler writes through this
  // temporary shows up in latDeg and the rest. The order is degrees, hemisphere, minutes, seconds,
  // decimal; swapping two edit fields would still compile.
  CoordinateControls Latitude() { return {latDeg, latHemisphere, latMin, latSec, latDec}; }
  CoordinateControls Longitude() { return {longDeg, longHemisphere, longMin, longSec, longDec}; }

  EditState latDeg, latMin, latSec, latDec, longDeg, longMin, longSec, longDec;
  ComboState latHemisphere, longHemisphere;
  ButtonState save;
  ErrorList errors;
};

// The limit is 90 for latitude and 180 for longitude, inclusive. Leading zeros do not matter, so
// 0180 is a valid longitude, but a sign, a letter or a number too large for an int yields no
// value.
TEST(CoordinatesTest, DegreesAndMinutes) {
  const struct {
    const char* text;
    std::optional<int> latitude;
    std::optional<int> longitude;
  } cases[] = {{"90", 90, 90},
               {"91", std::nullopt, 91},
               {"090", 90, 90},
               {"180", std::nullopt, 180},
               {"181", std::nullopt, std::nullopt},
               {"0", 0, 0},
               {"000", 0, 0},
               {"0180", std::nullopt, 180},
               {"", std::nullopt, std::nullopt},
               {"-5", std::nullopt, std::nullopt},
               {"9a", std::nullopt, std::nullopt},
               {"99999999999", std::nullopt, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(DegreesValue(c.text, Axis::kLatitude), c.latitude) << c.text;
    EXPECT_EQ(DegreesValue(c.text, Axis::kLongitude), c.longitude) << c.text;
  }
  EXPECT_EQ(MinutesValue("07"), 7);
  EXPECT_EQ(MinutesValue("59"), 59);
  EXPECT_EQ(MinutesValue("00"), 0);
  EXPECT_EQ(MinutesValue("60"), std::nullopt);
  EXPECT_EQ(MinutesValue(""), std::nullopt);
  // A trailing blank is refused and not trimmed.
  EXPECT_EQ(MinutesValue("5 "), std::nullopt);
}

TEST(CoordinatesTest, Seconds) {
  const struct {
    const char* text;
    const char* latitude;  // the text written back; nullptr: refused
    const char* longitude;
  } cases[] = {
      {"59.99995", "59.9999", nullptr},
      {"59.9999", "59.9999", "59.9999"},
      {"59.99994", "59.9999", nullptr},
      {"5.5", "05.5000", "05.5000"},
      {"0", "00.0000", "00.0000"},
      {"-0", "00.0000", "00.0000"},
      {"12.34567", "12.3457", "12.3457"},
      {"60", nullptr, nullptr},
      {"-0.1", nullptr, nullptr},
      {"abc", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"1,5", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    for (Axis axis : {Axis::kLatitude, Axis::kLongitude}) {
      const char* expected = axis == Axis::kLatitude ? c.latitude : c.longitude;
      const std::optional<double> value = SecondsValue(c.text, axis);
      // ASSERT, because the lines below would otherwise go on with a verdict that is already
      // wrong; a case refused as expected has no text to compare.
      ASSERT_EQ(value.has_value(), expected != nullptr) << c.text;
      if (value) {
        EXPECT_EQ(SecondsText(*value), expected) << c.text;
      }
    }
  }
}

TEST(CoordinatesTest, DecimalDegreesFromDegreesMinutesSeconds) {
  EXPECT_EQ(DecimalDegreesText(DegreesOf("045", "30", "30"), false), "045.508333");
  EXPECT_EQ(DecimalDegreesText(DegreesOf("075", "15", "00.0000"), true), "-075.250000");
  // The sign comes from the flag and not from the value, so a zero position in the western
  // hemisphere still shows a minus.
  EXPECT_EQ(DecimalDegreesText(DegreesOf("000", "00", "00.0000"), true), "-000.000000");
  EXPECT_EQ(DecimalDegreesText(DegreesOf("180", "00", "00.0000"), false), "180.000000");
}

// Seconds that round to 60 must carry. 10.1 has no exact binary form and may come out as 5 minutes
// and 59.99999 seconds, yet has to read 06 and 00.0000. For 179.99999999 the seconds are
// 59.999964, and the carry runs through the minutes into the degrees, giving 180. The sign is
// dropped here, since the hemisphere expresses it.
TEST(CoordinatesTest, DegreesMinutesSecondsFromDecimalNeverShowSixtySeconds) {
  const struct {
    double value;
    const char* degrees;
    const char* minutes;
    const char* seconds;
  } cases[] = {{45.5, "045", "30", "00.0000"},      {10.1, "010", "06", "00.0000"},
               {45.508333, "045", "30", "29.9988"}, {179.99999999, "180", "00", "00.0000"},
               {0.0, "000", "00", "00.0000"},       {-75.25, "075", "15", "00.0000"}};
  for (const auto& c : cases) {
    const DmsTexts dms = DmsOfDegrees(c.value);
    EXPECT_EQ(dms.degrees, c.degrees) << c.value;
    EXPECT_EQ(dms.minutes, c.minutes) << c.value;
    EXPECT_EQ(dms.seconds, c.seconds) << c.value;
  }
}

TEST(CoordinatesTest, ComposeAndParseCoordinateTexts) {
  EXPECT_EQ(ComposeCoordinate(Axis::kLatitude, "045", 0, "30", "30.0000"), "045N3030.0000");
  EXPECT_EQ(ComposeCoordinate(Axis::kLatitude, "045", 1, "30", "30.0000"), "045S3030.0000");
  EXPECT_EQ(ComposeCoordinate(Axis::kLongitude, "075", 0, "15", "00.0000"), "075W1500.0000");
  EXPECT_EQ(ComposeCoordinate(Axis::kLongitude, "075", 1, "15", "00.0000"), "075E1500.0000");
  // Seconds that are too long are cut, not rounded: the nine characters 00.000099 leave eight,
  // 00.00009.
  EXPECT_EQ(ComposeCoordinate(Axis::kLongitude, "075", 1, "15", "00.000099"), "075E1500.00009");

  const struct {
    const char* text;
    Axis axis;
    double value;
  } cases[] = {{"045N3030.0000", Axis::kLatitude, 45.5083333333},
               {"045S3030.0000", Axis::kLatitude, -45.5083333333},
               {"075W1500.0000", Axis::kLongitude, -75.25},
               {"075E1500.0000", Axis::kLongitude, 75.25},
               {"075X1500.0000", Axis::kLongitude, -75.25},
               {"000N0000.0000", Axis::kLatitude, 0.0},
               {"", Axis::kLongitude, 0.0},
               {"045N3012.3456", Axis::kLatitude, 45.5034293333}};
  for (const auto& c : cases) {
    EXPECT_NEAR(ParseCoordinate(c.text, c.axis), c.value, 1e-9) << c.text;
  }
  // The explicit length of 15 keeps the two NUL characters behind the 13 characters of the
  // coordinate, where a plain C string would end before them. They must not disturb the seconds.
  EXPECT_EQ(ParseCoordinate(std::string_view("046N0030.0000\0\0", 15), Axis::kLatitude),
            46.0 + 30.0 / 3600.0);
}

TEST(CoordinatesTest, Distance) {
  // One degree along a meridian, or along the equator, is about 111 km, and the direction of
  // travel makes no difference.
  EXPECT_EQ(DistanceKm(45.0, -75.0, 46.0, -75.0), 111);
  EXPECT_EQ(DistanceKm(46.0, -75.0, 45.0, -75.0), 111);
  EXPECT_EQ(DistanceKm(0.0, 10.0, 0.0, 11.0), 111);
  EXPECT_EQ(DistanceKm(45.0, -75.0, 45.0, -75.0), 0);
  // Ottawa to London: about 5,360 km.
  EXPECT_NEAR(DistanceKm(45.4215, -75.6972, 51.5074, -0.1278), 5360, 15);
  // These points are exact opposites, so the result is half the circumference of a sphere of
  // radius 6,371 km. Rounding is most delicate here, as an inverse sine or cosine can be handed a
  // value slightly beyond 1.
  EXPECT_EQ(DistanceKm(1.0, 0.0, -1.0, 180.0), 20015);
  // A point at exactly 0 N 0 W has no position.
  EXPECT_EQ(DistanceKm(0.0, 0.0, 45.0, -75.0), 0);
  // Negative zero compares equal to zero, so this point has no position either. The cases below
  // show that both coordinates must be zero: a longitude of 0.001 is enough to be measured.
  EXPECT_EQ(DistanceKm(45.0, -75.0, 0.0, -0.0), 0);
  EXPECT_EQ(DistanceKm(0.0, 0.001, 45.0, -75.0), DistanceKm(45.0, -75.0, 0.0, 0.001));
  EXPECT_GT(DistanceKm(0.0, 0.001, 45.0, -75.0), 0);
}

TEST_F(CoordinateFieldsTest, LoadShowsThePiecesAndTheSignedDecimal) {
  EXPECT_EQ(latDeg.text, "045");
  EXPECT_EQ(latHemisphere.itemIndex, 0);
  EXPECT_EQ(latHemisphere.text, "N - North");
  EXPECT_EQ(latMin.text, "30");
  EXPECT_EQ(latSec.text, "30.0000");
  EXPECT_EQ(latDec.text, "045.508333");
  EXPECT_EQ(longHemisphere.text, "W - West");
  EXPECT_EQ(longDec.text, "-075.250000");
  EXPECT_EQ(ComposeCoordinate(Axis::kLatitude, Latitude()), "045N3030.0000");

  // An empty text loads as zero with item 0, which is west for the longitude, hence the minus
  // before a zero decimal.
  LoadCoordinate(Axis::kLongitude, "", Longitude());
  EXPECT_EQ(ComposeCoordinate(Axis::kLongitude, Longitude()), "000W0000.0000");
  EXPECT_EQ(longDec.text, "-000.000000");
}

TEST_F(CoordinateFieldsTest, DegreesExit) {
  // The loaded 30 minutes 30 seconds have to go first; with them 90 degrees would lie beyond the
  // pole and be refused as a position.
  latDeg.text = "90";
  latMin.text = "00";
  latSec.text = "00.0000";
  OnDegreesExit(Axis::kLatitude, Latitude(), errors);
  EXPECT_EQ(latDeg.text, "090");
  EXPECT_EQ(latDec.text, "090.000000");
  EXPECT_TRUE(errors.Empty());

  // A refused value stays as typed with its message, and so it stays refused when checked again;
  // the decimal field keeps the last position it showed.
  for (int run = 0; run < 2; ++run) {
    // The second run leaves the field as the first run left it, which proves that a refused value
    // is not rewritten into something acceptable.
    latDeg.text = run == 0 ? "91" : latDeg.text;
    OnDegreesExit(Axis::kLatitude, Latitude(), errors);
    EXPECT_EQ(latDeg.text, "91");
    EXPECT_EQ(latDec.text, "090.000000");
    EXPECT_TRUE(errors.Holds(kLatitudeDegreesMessage));
    EXPECT_FALSE(save.enabled);
  }

  // The decimal is worked out anew from all fields: 5 degrees and the loaded 15 minutes give 5.25,
  // negative for west.
  longDeg.text = "5";
  OnDegreesExit(Axis::kLongitude, Longitude(), errors);
  EXPECT_EQ(longDeg.text, "005");
  EXPECT_EQ(longDec.text, "-005.250000");
  longDeg.text = "180";
  // Without the 15 minutes the longitude is exactly 180 and still allowed, so the one message left
  // is that for the latitude degrees.
  longMin.text = "00";
  OnDegreesExit(Axis::kLongitude, Longitude(), errors);
  EXPECT_EQ(errors.Count(), 1);
}

TEST_F(CoordinateFieldsTest, MinutesMessageIsSharedByBothAxes) {
  latMin.text = "60";
  OnMinutesExit(Axis::kLatitude, Latitude(), errors);
  longMin.text = "75";
  OnMinutesExit(Axis::kLongitude, Longitude(), errors);
  // Both axes raise the same text, and the list holds it once.
  EXPECT_EQ(errors.Count(), 1);
  EXPECT_EQ(errors.Text(), "Minutes are up to two integers from 0-59.\r");
  EXPECT_EQ(latMin.text, "60");
  EXPECT_EQ(longMin.text, "75");
  EXPECT_EQ(longDec.text, "-075.250000");

  // Correcting one axis withdraws the shared message only once the other axis is right too.
  latMin.text = "7";
  OnMinutesExit(Axis::kLatitude, Latitude(), errors);
  // The handler gets the latitude controls alone and cannot know that the longitude minutes are
  // still 75. This call sees both axes and keeps the message standing, so it has to follow the
  // handler.
  KeepSharedCoordinateMessages(Latitude(), Longitude(), errors);
  EXPECT_EQ(latMin.text, "07");
  EXPECT_EQ(errors.Text(), "Minutes are up to two integers from 0-59.\r");
  EXPECT_FALSE(save.enabled);
  longMin.text = "15";
  OnMinutesExit(Axis::kLongitude, Longitude(), errors);
  KeepSharedCoordinateMessages(Latitude(), Longitude(), errors);
  EXPECT_TRUE(errors.Empty());
  EXPECT_TRUE(save.enabled);
  EXPECT_EQ(ComposeCoordinate(Axis::kLongitude, Longitude()), "075W1500.0000");
}

// The mirror case of the minutes: here the good value is entered after the bad one, on the other
// axis.
TEST_F(CoordinateFieldsTest, SharedSecondsMessageStandsWhileEitherAxisIsRefused) {
  longSec.text = "60";
  OnSecondsExit(Axis::kLongitude, Longitude(), errors);
  // Leaving the latitude seconds with a good value does not clear the longitude's complaint.
  latSec.text = "12";
  OnSecondsExit(Axis::kLatitude, Latitude(), errors);
  KeepSharedCoordinateMessages(Latitude(), Longitude(), errors);
  EXPECT_EQ(latSec.text, "12.0000");
  EXPECT_EQ(longSec.text, "60");
  EXPECT_TRUE(errors.Holds(kSecondsMessage));
}

TEST_F(CoordinateFieldsTest, SecondsJustBelowAMinute) {
  latSec.text = "59.99995";
  OnSecondsExit(Axis::kLatitude, Latitude(), errors);
  EXPECT_EQ(latSec.text, "59.9999");
  // 45.5 plus 59.9999 / 3600 is 45.51666664, which rounds to 45.516667 at six decimals.
  EXPECT_EQ(latDec.text, "045.516667");
  EXPECT_EQ(ComposeCoordinate(Axis::kLatitude, Latitude()), "045N3059.9999");
  EXPECT_TRUE(errors.Empty());

  longSec.text = "59.99995";
  OnSecondsExit(Axis::kLongitude, Longitude(), errors);
  // The same input is over the longitude's lower limit, so it stays as typed and raises the
  // message until a good value replaces it.
  EXPECT_EQ(longSec.text, "59.99995");
  EXPECT_TRUE(errors.Holds(kSecondsMessage));
  longSec.text = "5.5";
  OnSecondsExit(Axis::kLongitude, Longitude(), errors);
  EXPECT_EQ(longSec.text, "05.5000");
  EXPECT_TRUE(errors.Empty());
}

// The first letter decides, in either case. Latitude looks for S and longitude for E; anything
// else, including an empty text or the other axis's letter, falls back to item 0. So S gives south
// on one axis and west on the other.
TEST_F(CoordinateFieldsTest, HemisphereExitFollowsTheTypedLetterAndTheSign) {
  const struct {
    const char* typed;
    int latitudeItem;
    int longitudeItem;
  } cases[] = {{"S", 1, 0}, {"s", 1, 0}, {"South", 1, 0},    {"N", 0, 0}, {"x", 0, 0},
               {"", 0, 0},  {"E", 0, 1}, {"e - east", 0, 1}, {"W", 0, 0}};
  for (const auto& c : cases) {
    // Index -1 stands for text typed by hand with no item chosen, which makes the handler go by
    // the text. It is set anew for each case because the handler stores an item.
    latHemisphere.itemIndex = -1;
    latHemisphere.text = c.typed;
    OnHemisphereExit(Axis::kLatitude, Latitude(), errors);
    EXPECT_EQ(latHemisphere.itemIndex, c.latitudeItem) << c.typed;
    EXPECT_EQ(latDec.text, c.latitudeItem == 1 ? "-045.508333" : "045.508333") << c.typed;
    longHemisphere.itemIndex = -1;
    longHemisphere.text = c.typed;
    OnHemisphereExit(Axis::kLongitude, Longitude(), errors);
    EXPECT_EQ(longHemisphere.itemIndex, c.longitudeItem) << c.typed;
    // The sign runs opposite to the latitude check above: item 1 is east and positive here, while
    // south is negative.
    EXPECT_EQ(longDec.text, c.longitudeItem == 1 ? "075.250000" : "-075.250000") << c.typed;
  }
  // A chosen item also brings the decimal field in line with it.
  longHemisphere.Select(1);
  OnHemisphereExit(Axis::kLongitude, Longitude(), errors);
  EXPECT_EQ(longDec.text, "075.250000");
}

TEST_F(CoordinateFieldsTest, DecimalExitRewritesTheOtherFields) {
  // The sign selects the hemisphere and the rest is split up: 45.5 becomes 45 degrees, 30 minutes
  // and 0 seconds south.
  latDec.text = "-45.5";
  OnDecimalExit(Axis::kLatitude, Latitude(), errors);
  EXPECT_EQ(latDec.text, "-045.500000");
  EXPECT_EQ(latHemisphere.itemIndex, 1);
  EXPECT_EQ(latHemisphere.text, "S - South");
  EXPECT_EQ(latDeg.text, "045");
  EXPECT_EQ(latMin.text, "30");
  EXPECT_EQ(latSec.text, "00.0000");
  EXPECT_EQ(ComposeCoordinate(Axis::kLatitude, Latitude()), "045S3000.0000");

  longDec.text = "10.1";
  OnDecimalExit(Axis::kLongitude, Longitude(), errors);
  EXPECT_EQ(ComposeCoordinate(Axis::kLongitude, Longitude()), "010E0600.0000");
  // The lower limit itself is accepted, and the minus moves into the letter W.
  longDec.text = "-180";
  OnDecimalExit(Axis::kLongitude, Longitude(), errors);
  EXPECT_EQ(ComposeCoordinate(Axis::kLongitude, Longitude()), "180W0000.0000");
  EXPECT_TRUE(errors.Empty());
}

// A refused decimal leaves the degrees field untouched, so the fields still hold the last good
// position. As with the degrees, the second run checks the text the first one left.
TEST_F(CoordinateFieldsTest, RefusedDecimalKeepsItsTextUntilCorrected) {
  for (int run = 0; run < 2; ++run) {
    latDec.text = run == 0 ? "90.5" : latDec.text;
    OnDecimalExit(Axis::kLatitude, Latitude(), errors);
    EXPECT_EQ(latDec.text, "90.5");
    EXPECT_EQ(latDeg.text, "045");
    EXPECT_TRUE(errors.Holds(kLatitudeDecimalMessage));
  }
  longDec.text = "east";
  OnDecimalExit(Axis::kLongitude, Longitude(), errors);
  EXPECT_EQ(longDec.text, "east");
  EXPECT_EQ(errors.Count(), 2);

  longDec.text = "180";
  OnDecimalExit(Axis::kLongitude, Longitude(), errors);
  EXPECT_EQ(longDec.text, "180.000000");
  // Correcting the longitude withdraws its own message and no other.
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{std::string(kLatitudeDecimalMessage)});
}

// 95 degrees and 61 seconds raise two separate messages. An accepted decimal overwrites the fields
// that caused them, here with 12 degrees 15 minutes 0 seconds, so both must go without those
// fields being left again.
TEST_F(CoordinateFieldsTest, AcceptedDecimalClearsTheComplaintsItsFieldsAnswered) {
  latDeg.text = "95";
  OnDegreesExit(Axis::kLatitude, Latitude(), errors);
  latSec.text = "61";
  OnSecondsExit(Axis::kLatitude, Latitude(), errors);
  EXPECT_EQ(errors.Count(), 2);
  latDec.text = "12.25";
  OnDecimalExit(Axis::kLatitude, Latitude(), errors);
  EXPECT_TRUE(errors.Empty());
  EXPECT_EQ(ComposeCoordinate(Axis::kLatitude, Latitude()), "012N1500.0000");
}

// Degrees and minutes are checked one by one; 90 degrees 30 minutes is still no latitude.
TEST_F(CoordinateFieldsTest, SumBeyondTheAxisIsRefused) {
  latDeg.text = "90";
  OnDegreesExit(Axis::kLatitude, Latitude(), errors);
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{std::string(kLatitudePositionMessage)});
  // 90 is valid as degrees and is padded like any accepted value; it is the sum with the loaded 30
  // minutes 30 seconds that fails.
  EXPECT_EQ(latDeg.text, "090");
  EXPECT_EQ(latDec.text, "045.508333");  // the last position, until the fields tell one again
  EXPECT_FALSE(save.enabled);

  latMin.text = "0";
  OnMinutesExit(Axis::kLatitude, Latitude(), errors);
  // 90 degrees and 30 seconds is still too far, so the message outlasts this correction and goes
  // only when the seconds are 0 too.
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{std::string(kLatitudePositionMessage)});
  latSec.text = "0";
  OnSecondsExit(Axis::kLatitude, Latitude(), errors);
  EXPECT_TRUE(errors.Empty());
  EXPECT_EQ(latDec.text, "090.000000");
}

// The limit is inclusive, and one ten-thousandth of a second beyond it is refused. All three
// fields are filled at once and just the seconds are left, which shows that this one handler
// judges the whole position.
TEST_F(CoordinateFieldsTest, PositionsEndAtTheAxisLimit) {
  const struct {
    Axis axis;
    const char* degrees;
    const char* minutes;
    const char* seconds;
    bool accepted;
  } cases[] = {
      {Axis::kLatitude, "90", "00", "00", true},
      {Axis::kLatitude, "90", "59", "59.9999", false},
      {Axis::kLatitude, "90", "00", "00.0001", false},
      {Axis::kLatitude, "89", "59", "59.9999", true},
      {Axis::kLongitude, "180", "00", "00", true},
      {Axis::kLongitude, "180", "01", "10", false},
      {Axis::kLongitude, "179", "59", "59.9999", true},
  };
  for (const auto& c : cases) {
    const bool lat = c.axis == Axis::kLatitude;
    CoordinateControls controls = lat ? Latitude() : Longitude();
    controls.degrees.text = c.degrees;
    controls.minutes.text = c.minutes;
    controls.seconds.text = c.seconds;
    // Kept for comparison, because a refused position must not change the decimal field.
    const std::string before = controls.decimal.text;
    OnSecondsExit(c.axis, controls, errors);
    const std::string_view message = lat ? kLatitudePositionMessage : kLongitudePositionMessage;
    const std::string label = std::string(c.degrees) + " " + c.minutes + " " + c.seconds;
    EXPECT_EQ(errors.Holds(message), !c.accepted) << label;
    // Checking again gives the same verdict as the handler and raises or withdraws no message
    // wrongly.
    EXPECT_EQ(CheckPosition(c.axis, controls, errors), c.accepted) << label;
    if (!c.accepted) {
      EXPECT_EQ(controls.decimal.text, before) << label;
    }
    // The next case starts from a good position again.
    LoadCoordinate(c.axis, lat ? "045N3030.0000" : "075W1500.0000", controls);
    // Loading takes no error list, so this check is what withdraws the position message of a
    // refused case.
    CheckPosition(c.axis, controls, errors);
    EXPECT_TRUE(errors.Empty()) << label;
  }
}

}  // namespace
}  // namespace dk
