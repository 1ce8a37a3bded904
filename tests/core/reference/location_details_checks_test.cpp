// The Locations Manager and Location Details logic on a real store, with a scripted host playing
// the operator in the message boxes and in the details screen.

#include "locations_screens_fixture.h"

namespace dk::test {
namespace {

// Each message carries its own closing carriage return, so the list is a plain concatenation. The
// change flag is set when a text field is left, not while it is being typed in.
TEST_F(LocationsScreensTest, CityAndCountryMustNotBeBlankAndLeavingATextFieldNotesAChange) {
  details->Load(Stored<LocationRec>(AddPlace("Home")), "Edit Location");
  details->fCity.text = " ";
  details->OnCityExit();
  details->fCountry.text = "";
  details->OnCountryExit();
  EXPECT_EQ(details->mErrors.text,
            "Please enter a name for the city\rCountry cannot be left blank\r");
  EXPECT_TRUE(details->Changed());
  // Loading again clears both the flag and the messages, so each part below starts afresh.
  details->Load(Stored<LocationRec>(1), "Edit Location");
  details->fPostalZip.text = "K1A 0A6";
  EXPECT_FALSE(details->Changed());
  details->OnPostalZipExit();
  EXPECT_TRUE(details->Changed());
  details->Load(Stored<LocationRec>(1), "Edit Location");
  details->fLatDeg.text = "46";  // coordinates do not set the flag
  // Leaving a coordinate field rewrites its text but leaves the flag down. Back therefore cannot
  // rely on the flag alone to notice a moved location.
  details->OnDegreesExit(Axis::kLatitude);
  EXPECT_FALSE(details->Changed());
}

// ---- Location Details: the coordinate fields ----------------------------------------------------

TEST_F(LocationsScreensTest, CoordinateFieldsAreRewrittenOrRefusedWithTheirOwnMessages) {
  enum Field { kDeg, kMin, kSec };
  struct Case {
    Axis axis;
    Field field;
    const char* text;
    // Accepted degrees are padded to three digits on both axes, minutes to two, and seconds to two
    // with four decimals: 5 becomes 005, 7 becomes 07 and 5.5 becomes 05.5000. A refused text
    // stays as typed so that the operator can correct it.
    const char* shown;         // the field afterwards
    std::string_view message;  // empty when accepted
  } cases[] = {
      {Axis::kLatitude, kDeg, "5", "005", ""},
      {Axis::kLatitude, kDeg, "90", "090", ""},
      {Axis::kLatitude, kDeg, "91", "91", Screen::kLatDegrees.range},
      {Axis::kLatitude, kDeg, "", "", Screen::kLatDegrees.blank},
      {Axis::kLongitude, kDeg, "180", "180", ""},
      {Axis::kLongitude, kDeg, "181", "181", Screen::kLongDegrees.range},
      {Axis::kLatitude, kMin, "7", "07", ""},
      {Axis::kLatitude, kMin, "60", "60", Screen::kLatMinutes.range},
      {Axis::kLongitude, kMin, "", "", Screen::kLongMinutes.blank},
      {Axis::kLatitude, kSec, "7", "07.0000", ""},
      {Axis::kLatitude, kSec, "5.5", "05.5000", ""},
      {Axis::kLatitude, kSec, "59.9999", "59.9999", ""},
      {Axis::kLatitude, kSec, "60", "60", Screen::kLatSeconds.range},
      {Axis::kLatitude, kSec, "x", "x", Screen::kLatSeconds.range},
      {Axis::kLatitude, kSec, "", "", Screen::kLatSeconds.blank},
      {Axis::kLongitude, kSec, "60", "60", Screen::kLongSeconds.range},
      {Axis::kLongitude, kSec, " ", " ", Screen::kLongSeconds.blank},
  };
  for (const Case& c : cases) {
    // A fresh load empties the error list, so the message compared below belongs to this case
    // alone.
    details->Load(Screen::NewLocation(), "Add Location");
    const bool lat = c.axis == Axis::kLatitude;
    // This must be a reference: the text has to land in the screen's own field, where the exit
    // handler reads it.
    EditState& field = c.field == kDeg   ? (lat ? details->fLatDeg : details->fLongDeg)
                       : c.field == kMin ? (lat ? details->fLatMin : details->fLongMin)
                                         : (lat ? details->fLatSec : details->fLongSec);
    field.text = c.text;
    if (c.field == kDeg) details->OnDegreesExit(c.axis);
    if (c.field == kMin) details->OnMinutesExit(c.axis);
    if (c.field == kSec) details->OnSecondsExit(c.axis);
    EXPECT_EQ(field.text, c.shown) << c.text;
    EXPECT_EQ(details->mErrors.text, c.message) << c.text;
  }
  EXPECT_EQ(Screen::kLatSeconds.blank, "Latitude Seoonds must not be blank\r");
}

// The range and blank messages of a field are posted separately. The blank check ends the handler
// before the range check and does not lift an earlier range message, so both stand after 95 and
// then an empty field. A valid value removes both and enables the button.
TEST_F(LocationsScreensTest, ABlankFieldPostsOnlyItsBlankMessageAndAValidOneLiftsBoth) {
  details->Load(Screen::NewLocation(), "Add Location");
  details->fLatDeg.text = "95";
  details->OnDegreesExit(Axis::kLatitude);
  details->fLatDeg.text = "";
  details->OnDegreesExit(Axis::kLatitude);
  // The messages are listed in the order in which they were posted.
  EXPECT_EQ(details->Errors().Messages(),
            (std::vector<std::string>{std::string(Screen::kLatDegrees.range),
                                      std::string(Screen::kLatDegrees.blank)}));
  details->fLatDeg.text = "45";
  details->OnDegreesExit(Axis::kLatitude);
  EXPECT_EQ(details->ErrorCount(), 0);
  EXPECT_TRUE(details->Button2.enabled);
}

// The coordinate text is three digits of degrees, a hemisphere letter, two digits of minutes, then
// the seconds. 045N3012.3456 gives 45 + 30/60 + 12.3456/3600 = 45.503429. South, west or a leading
// minus makes the value negative, and a zero in the west keeps its minus sign. Text that does not
// fit this form shows as zero.
TEST_F(LocationsScreensTest, TheDecimalFieldShowsTheCoordinateTextInDegrees) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"045N3012.3456", "045.503429"},
      {"045S3012.3456", "-045.503429"},
      {"075W1500.0000", "-075.250000"},
      {"075E1500.0000", "075.250000"},
      {"000N0000.0000", "000.000000"},
      {"000W0000.0000", "-000.000000"},
      {"-045N3012.3456", "-045.503429"},
      {"", "000.000000"},
      {"045", "000.000000"},
      {"045X3012.3456", "000.000000"},
      {"012S0030.0000", "-012.008333"},
  };
  for (const Case& c : cases) EXPECT_EQ(LocationDecimalText(c.text), c.shown) << c.text;
  // The numeric form follows the same rule: 45 + 30/60 with S gives -45.5. An unknown hemisphere
  // letter gives 0, which cannot be told from a real zero coordinate.
  EXPECT_DOUBLE_EQ(LocationDegrees("045S3000.0000"), -45.5);
  EXPECT_DOUBLE_EQ(LocationDegrees("045Q3000.0000"), 0.0);
}

TEST_F(LocationsScreensTest, ShowingALocationSplitsItsCoordinatesIntoTheFields) {
  LocationRec rec = Screen::NewLocation();
  rec.latitude = "045S3012.3456";
  // The text has both a leading minus and a W. The two do not cancel each other: the degrees field
  // drops the sign, the list shows West and the decimal value stays negative.
  rec.longitude = "-075W1500.0000";
  details->Load(rec, "Edit Location");
  EXPECT_EQ(details->fLatDeg.text, "045");
  EXPECT_EQ(details->ListBox1.text, "S - South");
  EXPECT_EQ(details->fLatMin.text, "30");
  EXPECT_EQ(details->fLatSec.text, "12.3456");
  EXPECT_EQ(details->fLatDec.text, "-045.503429");
  EXPECT_EQ(details->fLongDeg.text, "075");
  EXPECT_EQ(details->ListBox2.text, "W - West");
  EXPECT_EQ(details->fLongDec.text, "-075.250000");
  // Choosing North and leaving a field both show the new value at once.
  details->ListBox1.Select(0);
  // Selecting an entry in the test does not call the handler, so the change is announced by hand
  // for the decimal field to be worked out again.
  details->OnHemisphereChange(Axis::kLatitude);
  EXPECT_EQ(details->fLatDec.text, "045.503429");
  details->fLongDeg.text = "76";
  details->OnDegreesExit(Axis::kLongitude);
  // The new value is 76 + 15/60 = 76.25, negative for west.
  EXPECT_EQ(details->fLongDec.text, "-076.250000");
  // The stored form is put together from the fields. The hemisphere letter carries the direction,
  // so the leading minus of the loaded text does not come back.
  EXPECT_EQ(details->ComposedLongitude(), "076W1500.0000");
}

// ---- Location Details: Save ---------------------------------------------------------------------

TEST_F(LocationsScreensTest, SaveReChecksEachAxisInOrderAndStopsAtItsFirstFailure) {
  // Save checks each axis from degrees to seconds and ends that axis at its first failure, but a
  // failing latitude does not keep the longitude from being checked. Here the latitude ends at its
  // blank degrees, and the longitude passes its degrees and ends at 75 minutes.
  details->Load(Screen::NewLocation(), "Add Location");
  Fill("Home", "Ottawa", "Canada");
  details->fLatDeg.text = "";
  details->fLatMin.text = "";  // not complained of: the latitude stops at its degrees
  details->fLongDeg.text = "5";
  details->fLongMin.text = "75";
  details->fLongSec.text = "";
  const auto before = Snapshot();
  details->Save();
  EXPECT_FALSE(details->closeRequested);
  EXPECT_EQ(details->mErrors.text,
            "Latitude Degrees must not be blank.\r"
            "Longitude Minutes must be an integer in the range of 00-59\r");
  EXPECT_EQ(details->fLongDeg.text, "005");  // a passing field is rewritten
  // A refused Save must leave the store exactly as it was.
  EXPECT_EQ(Snapshot(), before);
  EXPECT_THAT(DebugLog(), HasSubstr("WARNING: Error!"));
  EXPECT_THAT(DebugLog(), HasSubstr("ANNOUNCE: Exiting procedure TLDF.Button2Click()"));

  // Putting the fields right with their exits brings "Save/Back" back.
  Type(Axis::kLatitude, "45", 0, "0", "0");
  details->fLongMin.text = "15";
  // The longitude seconds are still blank, but no check has reached them yet. They have no message
  // in the list, so the button comes back and the next Save finds them.
  details->OnMinutesExit(Axis::kLongitude);
  EXPECT_TRUE(details->Button2.enabled);
  details->Save();
  // Save reports the blank seconds with the range message, unlike the exit handler, which has a
  // separate message for a blank field.
  EXPECT_EQ(details->mErrors.text,
            "Longitude Seconds must be a decimal value in the range of "
            "0.0 - 59.9999\r");
  details->fLongSec.text = "1";
  details->OnSecondsExit(Axis::kLongitude);
  details->Save();
  ASSERT_TRUE(details->closeRequested);
  const LocationRec stored = Stored<LocationRec>(details->Buffer().locId);
  EXPECT_EQ(stored.latitude, "045N0000.0000");
  // The fields were 005, 15 and 1, and the hemisphere was left as a new location has it, which
  // gives 005W1501.0000.
  EXPECT_EQ(stored.longitude, "005W1501.0000");
}

// Each field within its own range may still add up to no position on the globe.
TEST_F(LocationsScreensTest, APositionBeyondTheAxisIsRefusedAtTheExitAndAtSave) {
  // The limit applies to the whole position. 90 degrees and 180 degrees are valid with nothing
  // added, but even 0.0001 seconds more is refused, and 179 degrees 59 minutes 59 seconds still
  // passes.
  const struct {
    Axis axis;
    const char* degrees;
    // Position in the hemisphere list: 0 is north or west, 1 is south or east.
    int hemisphere;
    const char* minutes;
    const char* seconds;
    std::string_view message;  // empty when accepted
    // The decimal field afterwards: the last position the fields told, never one past the axis.
    const char* decimal;
  } cases[] = {
      {Axis::kLatitude, "90", 0, "59", "59.9999", Screen::kLatPosition, "090.000000"},
      {Axis::kLatitude, "90", 1, "0", "0.0001", Screen::kLatPosition, "-090.000000"},
      {Axis::kLatitude, "90", 1, "0", "0", "", "-090.000000"},
      {Axis::kLongitude, "180", 0, "1", "10", Screen::kLongPosition, "-180.000000"},
      {Axis::kLongitude, "180", 1, "0", "0", "", "180.000000"},
      {Axis::kLongitude, "179", 0, "59", "59", "", "-179.999722"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.degrees) + " " + c.minutes + " " + c.seconds);
    const bool lat = c.axis == Axis::kLatitude;
    details->Load(Screen::NewLocation(), "Add Location");
    // Accepted locations stay in the store for the cases that follow, so each row needs a name of
    // its own or Save would refuse it as a duplicate.
    Fill("Far " + std::string(c.degrees) + c.minutes + c.seconds, "Town", "Land");
    Type(c.axis, c.degrees, c.hemisphere, c.minutes, c.seconds);
    EXPECT_EQ(details->mErrors.text, c.message);
    // For 90 degrees 59 minutes the field keeps 090.000000, the value from before the minutes made
    // the position invalid. For 179 degrees 59 minutes 59 seconds it moves on to 179 + 59/60 +
    // 59/3600 = 179.999722, negative for west.
    EXPECT_EQ((lat ? details->fLatDec : details->fLongDec).text, c.decimal);
    const int32_t before = db().Locations().RecordCount();
    details->Save();
    EXPECT_EQ(details->closeRequested, c.message.empty());
    // An accepted location adds exactly one record and a refused one adds none.
    EXPECT_EQ(db().Locations().RecordCount(), before + (c.message.empty() ? 1 : 0));
  }

  // Save finds a position that was never checked by leaving its fields.
  details->Load(Screen::NewLocation(), "Add Location");
  Fill("Pole", "Town", "Land");
  // The texts are set without calling the exit handlers, so Save is the first to see 90 degrees
  // with 30 minutes.
  details->fLatDeg.text = "90";
  details->fLatMin.text = "30";
  details->Save();
  EXPECT_FALSE(details->closeRequested);
  EXPECT_EQ(details->mErrors.text, Screen::kLatPosition);
  details->fLatMin.text = "0";
  // Leaving any one field of the axis with a valid position is enough to lift the position
  // message; here it is the minutes field.
  details->OnMinutesExit(Axis::kLatitude);
  EXPECT_TRUE(details->Button2.enabled);
  details->Save();
  EXPECT_TRUE(details->closeRequested);
  EXPECT_EQ(Stored<LocationRec>(details->Buffer().locId).latitude, "090N0000.0000");
}

// Save trims the texts and then cuts them to the record's capacities: 30 characters for the name,
// 40 for the address line, 20 for the country and 10 for the province, where "Ontario Province"
// becomes "Ontario Pr".
TEST_F(LocationsScreensTest, SaveStoresTheTextsTrimmedAndCutToTheirCapacities) {
  LocationRec imported = Screen::NewLocation();
  // A location saved from this screen does not keep an old identifier: the 77 given here must be
  // stored as 0.
  imported.oldId = 77;
  details->Load(imported, "Add Location");
  Fill(std::string(35, 'n'), "  Ottawa  ", std::string(25, 'c'));
  details->fAddress1.text = std::string(45, 'a');
  details->fProvState.text = "Ontario Province";
  details->fPostalZip.text = " K1A 0A6 ";
  details->Save();
  ASSERT_TRUE(details->closeRequested);
  const LocationRec stored = Stored<LocationRec>(details->Buffer().locId);
  EXPECT_EQ(stored.name, std::string(30, 'n'));
  EXPECT_EQ(stored.city, "Ottawa");
  EXPECT_EQ(stored.country, std::string(20, 'c'));
  EXPECT_EQ(stored.address1, std::string(40, 'a'));
  EXPECT_EQ(stored.provState, "Ontario Pr");
  EXPECT_EQ(stored.postalZip, "K1A 0A6");
  EXPECT_EQ(stored.oldId, 0);
  // After Save the screen's snapshot equals the stored record, with the cut texts included, so a
  // later comparison finds no unsaved change.
  EXPECT_EQ(details->Snapshot(), stored);
  EXPECT_FALSE(details->Changed());
}

// Two checks guard the name. The name check stops an ordinary new location, and a duplicate check
// just before writing catches what the first lets through. Neither attempt adds a record.
TEST_F(LocationsScreensTest, ANewLocationWithAStoredLocationsNameIsRefused) {
  const int32_t home = AddPlace("Home");
  details->Load(Screen::NewLocation(), "Add Location");
  Fill("Home", "Ottawa", "Canada");
  details->Save();
  EXPECT_FALSE(details->closeRequested);
  EXPECT_EQ(details->mErrors.text, "Name already exists.\r");
  EXPECT_EQ(db().Locations().RecordCount(), 1);

  // A buffer that never was in a slot is new whatever identifier it carries: the last check
  // before writing refuses the name and the refusal stands until the screen is shown again.
  LocationRec unstored = Stored<LocationRec>(home);
  // Record number 0 marks the buffer as never stored, while its identifier is still that of the
  // stored Home. The name check posts nothing for it, so only the last check is left to refuse the
  // write.
  unstored.recNo = 0;
  details->Load(unstored, "Add Location");
  details->Save();
  EXPECT_FALSE(details->closeRequested);
  EXPECT_EQ(details->mErrors.text, "Error: Duplicate Location Name found.\r");
  EXPECT_THAT(DebugLog(), HasSubstr("WARNING: Error: Duplicate found"));
  details->fName.text = "Home Two";
  // The new name is valid, yet the button stays disabled: the exit check does not lift the
  // duplicate message. Reset does, because it empties the whole list.
  details->OnNameExit();
  EXPECT_FALSE(details->Button2.enabled);
  details->Reset();
  EXPECT_TRUE(details->Button2.enabled);
  EXPECT_EQ(db().Locations().RecordCount(), 1);
}

// Saving a moved location works out the distances of its reports again, and a new name is copied
// into every report and log entry that links it. Reports of another location must stay untouched
// even when they share the station.
TEST_F(LocationsScreensTest, AMovedLocationsReportsGetNewDistancesAndARenameReachesEveryCopy) {
  // Home and Other start at the same position, one degree north of the first station. A degree of
  // latitude is about 111 km, which is the distance stored below.
  const int32_t home = AddPlace("Home", "046N0000.0000", "075W0000.0000");
  const int32_t other = AddPlace("Other", "046N0000.0000", "075W0000.0000");
  const int32_t near = AddStationAt("045N0000.0000", "075W0000.0000", "NEAR");
  // A station at zero latitude and longitude counts as having no known position, so the 99 stored
  // for its report becomes 0 instead of a computed distance.
  const int32_t nowhere = AddStationAt("000N0000.0000", "000E0000.0000", "ZERO");
  const int32_t r1 = AddReportWithDistance(near, home, 111);
  const int32_t r2 = AddReportWithDistance(nowhere, home, 99);
  const int32_t r3 = AddReportWithDistance(9999, home, 111);  // its station cannot be found
  const int32_t r4 = AddReportWithDistance(near, other, 111);
  const int32_t entry = AddLogEntry("2026-01-03 10:00", home);

  manager->Activate();
  host.onShow[ScreenId::kLocationDetails] = [this] {
    details->fName.text = "Home Base";
    details->OnNameExit();
    // This moves Home from 46 to 47 degrees north, two degrees from the station, so the distance
    // of the first report doubles from 111 to 222.
    Type(Axis::kLatitude, "47", 0, "00", "0");
    details->Save();
  };
  manager->Edit();  // "Home" is the first row
  ASSERT_TRUE(details->closeRequested);
  EXPECT_EQ(Stored<LocationRec>(home).latitude, "047N0000.0000");
  EXPECT_EQ(Stored<ReceptionReportRec>(r1).distance, 222);
  EXPECT_EQ(Stored<ReceptionReportRec>(r2).distance, 0);
  // Without its station the distance cannot be worked out, so the old value stays. The new name
  // still reaches this report, as the loop below shows.
  EXPECT_EQ(Stored<ReceptionReportRec>(r3).distance, 111);
  EXPECT_EQ(Stored<ReceptionReportRec>(r4).distance, 111);
  for (int32_t r : {r1, r2, r3}) EXPECT_EQ(Stored<ReceptionReportRec>(r).location, "Home Base");
  EXPECT_EQ(Stored<ReceptionReportRec>(r4).location, "Other");
  EXPECT_EQ(Stored<LogEntryRec>(entry).location, "Home Base");
  // The records are written out before the restart below reads them back from the files.
  EXPECT_TRUE(db().Flush());
  EXPECT_EQ(manager->StringGrid1.rows[0][1], "Home Base");

  // What was written survives a restart: record files and index files agree.
  Restart();
  EXPECT_EQ(Stored<ReceptionReportRec>(r1).distance, 222);
  EXPECT_EQ(Stored<ReceptionReportRec>(r1).location, "Home Base");
  EXPECT_THAT(report.problems, IsEmpty());
  EXPECT_EQ(other, Stored<LocationRec>(other).locId);
}

TEST_F(LocationsScreensTest, SavingWithoutAMoveLeavesTheDistancesAsTheyAre) {
  const int32_t home = AddPlace("Home", "046N0000.0000", "075W0000.0000");
  const int32_t station = AddStationAt("045N0000.0000", "075W0000.0000", "NEAR");
  // The positions would give about 111, so a needless recalculation would show up as a changed
  // value.
  const int32_t r = AddReportWithDistance(station, home, 5);  // not what the positions give
  details->Load(Stored<LocationRec>(home), "Edit Location");
  // The city is no part of the position, so saving it must not touch the distances.
  details->fCity.text = "Elsewhere";
  details->OnCityExit();
  details->Save();
  ASSERT_TRUE(details->closeRequested);
  EXPECT_EQ(Stored<ReceptionReportRec>(r).distance, 5);
  EXPECT_EQ(Stored<LocationRec>(home).city, "Elsewhere");
}

// ---- Location Details: Back and "R" -------------------------------------------------------------

TEST_F(LocationsScreensTest, BackAsksOnlyWhenSomethingWasChanged) {
  const LocationRec stored = Stored<LocationRec>(AddPlace("Home"));
  details->Load(stored, "Edit Location");
  details->Back();
  EXPECT_TRUE(details->closeRequested);
  EXPECT_THAT(host.questions, IsEmpty());

  // Back has to notice a change in whichever way it was made. The first entry leaves its field and
  // so sets the flag; the other two call no handler and are found only by comparing the fields
  // with the loaded record.
  struct Change {
    const char* what;
    std::function<void()> make;
  } changes[] = {
      {"a field left",
       [this] {
         details->fAddress2.text = "Unit 2";
         details->OnAddress2Exit();
       }},
      {"a field typed in", [this] { details->fName.text = "Home Two"; }},
      {"a coordinate", [this] { details->ListBox2.Select(1); }},
  };
  for (const Change& change : changes) {
    details->Load(stored, "Edit Location");
    change.make();
    // The questions of the change before are dropped, so that the count below starts from zero.
    host = FakeHost{};
    // The first Back is refused and must leave the screen open; the second is confirmed and closes
    // it.
    host.yesNoAnswers = {false, true};
    details->Back();
    EXPECT_FALSE(details->closeRequested) << change.what;
    ASSERT_EQ(host.questions.size(), 1u) << change.what;
    EXPECT_EQ(host.questions[0].caption, "Abandon?");
    EXPECT_EQ(host.questions[0].text, "Abandon changes?");
    details->Back();
    EXPECT_TRUE(details->closeRequested) << change.what;
  }
  // Each change was abandoned, so the stored record must still equal the one read at the start.
  EXPECT_EQ(Stored<LocationRec>(stored.locId), stored);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Back"));
}

// Reset fills the fields from the edit buffer, which typing does not alter, so the loaded values
// come back. It also empties the error list and clears the change flag, which leaves the screen as
// it was after Load.
TEST_F(LocationsScreensTest, RShowsTheEditBufferAgainWithAnEmptyErrorList) {
  const LocationRec stored = Stored<LocationRec>(AddPlace("Home", "045N3012.3456"));
  details->Load(stored, "Edit Location");
  details->fName.text = "";
  details->OnNameExit();
  details->fLatSec.text = "61";
  details->OnSecondsExit(Axis::kLatitude);
  // South is chosen as well, so that the list position and the sign of the decimal field have
  // something to return from.
  details->ListBox1.Select(1);
  details->OnHemisphereChange(Axis::kLatitude);
  ASSERT_FALSE(details->Button2.enabled);
  details->Reset();
  EXPECT_EQ(details->fName.text, "Home");
  EXPECT_EQ(details->fLatSec.text, "12.3456");
  EXPECT_EQ(details->ListBox1.itemIndex, 0);
  // North is back with 30 minutes and 12.3456 seconds, so the value is positive again: 45 + 30/60
  // + 12.3456/3600 = 45.503429.
  EXPECT_EQ(details->fLatDec.text, "045.503429");
  EXPECT_EQ(details->mErrors.text, "");
  EXPECT_TRUE(details->Button2.enabled);
  EXPECT_FALSE(details->Changed());
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Reset"));
}

}  // namespace
}  // namespace dk::test
