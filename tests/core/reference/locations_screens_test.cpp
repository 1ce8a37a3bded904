// The Locations Manager and Location Details logic on a real store, with a scripted host playing
// the operator in the message boxes and in the details screen.

#include "locations_screens_fixture.h"

namespace dk::test {
namespace {

TEST_F(LocationsScreensTest, AnEmptyStoreShowsThePlaceholderAndEditDeleteDefaultDoNothing) {
  manager->Activate();
  EXPECT_EQ(manager->lNoLocs.caption, "0 locations on Record");
  EXPECT_THAT(manager->StringGrid1.headers, ElementsAre("#", "Location Name", "City", "Prov/State",
                                                        "Country", "Latitude", "Longitude"));
  // The placeholder is an ordinary grid row, so the calls below must recognise that it stands for
  // no location.
  EXPECT_THAT(manager->StringGrid1.rows,
              ElementsAre(Row{"No", "Locations", "Defined", "", "", "", ""}));
  // Taken after Activate, so the comparison further down covers just the three commands and not
  // the showing of the list.
  const auto before = Snapshot();
  manager->Edit();
  manager->Delete();
  manager->Default();
  EXPECT_THAT(host.shown, IsEmpty());
  EXPECT_THAT(host.questions, IsEmpty());
  EXPECT_THAT(host.informations, IsEmpty());
  EXPECT_EQ(op().defaultLocId, 0);
  EXPECT_EQ(Snapshot(), before);
  for (const char* line : {"DEBUG: Edit", "DEBUG: Delete", "DEBUG: Default"})
    EXPECT_THAT(DebugLog(), HasSubstr(line));
}

TEST_F(LocationsScreensTest, TheListIsInNameOrderWithTheDefaultRowMarked) {
  // Slots are handed out in order of saving: Zulu 1, Mike 2, alpha 3, Bravo 4. With Mike deleted,
  // the name order is Bravo, Zulu, alpha, which differs from the slot order, so the two cannot be
  // confused.
  const int32_t zulu = AddPlace("Zulu", "045N3012.3456", "075W0000.0000", "Ottawa");
  const int32_t gone = AddPlace("Mike");
  const int32_t alpha = AddPlace("alpha");  // lower case sorts after upper case
  const int32_t bravo = AddPlace("Bravo");
  ASSERT_EQ(db().Delete<LocationRec>(gone), 0);
  ASSERT_EQ(op().defaultLocId, zulu);  // the first location stored became the default
  manager->Activate();
  EXPECT_EQ(manager->lNoLocs.caption, "3 locations on Record");
  ASSERT_EQ(manager->StringGrid1.rows.size(), 3u);
  EXPECT_EQ(manager->StringGrid1.rows[0][1], "Bravo");
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(manager->StringGrid1.rows[1], (Row{std::to_string(zulu), "Zulu", "Ottawa", "", "Canada",
                                               "045N3012.3456", "075W0000.0000"}));
  EXPECT_EQ(manager->StringGrid1.rows[2][0], std::to_string(alpha));
  EXPECT_EQ(manager->List()[0].recNo, 4);  // the slot number travels with the copy
  // IsDefaultRow counts grid rows from 1, while rows and List() are indexed from 0. Zulu is
  // therefore rows[1] but row 2 here.
  EXPECT_FALSE(manager->IsDefaultRow(1));
  EXPECT_TRUE(manager->IsDefaultRow(2));
  EXPECT_FALSE(manager->IsDefaultRow(3));

  // Row 1 is Bravo. The new default has to show up in three places: the settings in memory, the
  // file on disk and the row mark, which moves without another Activate.
  manager->StringGrid1.selectedRow = 1;
  manager->Default();
  EXPECT_EQ(op().defaultLocId, bravo);
  EXPECT_EQ(OperatorOnDisk().defaultLocId, bravo);
  EXPECT_TRUE(manager->IsDefaultRow(1));
  EXPECT_FALSE(manager->IsDefaultRow(2));
}

// ---- Add and the quota --------------------------------------------------------------------------

TEST_F(LocationsScreensTest, AddStoresTheLocationTypedInTheDetailsAndMakesItTheDefault) {
  manager->Activate();
  // The callback runs inside Add, while the details screen is being shown. Its first checks see
  // the fields as the manager loaded them, before anything is typed. Save has to happen here too,
  // because Add carries on with the outcome once the callback returns.
  host.onShow[ScreenId::kLocationDetails] = [this] {
    EXPECT_EQ(details->caption, "Add Location");
    // A new location starts at 0 degrees; the sign follows the hemisphere, also for zero.
    EXPECT_EQ(details->fLatDeg.text, "000");
    EXPECT_EQ(details->ListBox1.itemIndex, 0);
    EXPECT_EQ(details->fLatSec.text, "00.0000");
    EXPECT_EQ(details->fLatDec.text, "000.000000");
    EXPECT_EQ(details->ListBox2.text, "W - West");
    EXPECT_EQ(details->fLongDec.text, "-000.000000");
    Fill("Cabin", "Wakefield", "Canada");
    Type(Axis::kLatitude, "45", 0, "38", "7");
    Type(Axis::kLongitude, "75", 0, "55", "30.5");
    details->Save();
  };
  manager->Add();
  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kLocationDetails));
  ASSERT_TRUE(details->closeRequested);
  // The buffer had no id when the screen opened. Save put the new one there, which makes it the
  // way to find the stored record.
  const int32_t id = details->Buffer().locId;
  ASSERT_GT(id, 0);
  const LocationRec stored = Stored<LocationRec>(id);
  EXPECT_EQ(stored.name, "Cabin");
  // Degrees are padded to three digits, minutes to two and seconds to two plus four decimals: 45,
  // N, 38 and 7 become 045N3807.0000.
  EXPECT_EQ(stored.latitude, "045N3807.0000");
  EXPECT_EQ(stored.longitude, "075W5530.5000");
  EXPECT_EQ(stored.oldId, 0);
  EXPECT_EQ(op().defaultLocId, id);
  EXPECT_EQ(manager->lNoLocs.caption, "1 locations on Record");
  EXPECT_EQ(manager->StringGrid1.selectedRow, 1);
  EXPECT_TRUE(manager->IsDefaultRow(1));
  EXPECT_THAT(DebugLog(), HasSubstr("ANNOUNCE: Entering procedure TLDF.Button2Click()"));
  EXPECT_THAT(DebugLog(), HasSubstr("ANNOUNCE: Exiting procedure TLDF.Button2Click()"));
}

// Without the property the limit is the table size, 255. A larger value such as 1000 is cut to 255
// and a negative one is raised to 0, so the result stays between 0 and 255.
TEST_F(LocationsScreensTest, TheQuotaComesFromThePropertiesAndNeverExceedsTheTable) {
  struct Case {
    const char* line;
    int32_t quota;
  } cases[] = {
      {nullptr, 255},
      {"maximumLocations=3", 3},
      {"maximumLocations=1000", 255},
      {"maximumLocations=-1", 0},
  };
  for (const Case& c : cases) {
    // Dropping the previous line lets each case start from no property, whatever ran before it.
    ctx->Properties().Clear();
    if (c.line) SetQuota(c.line);
    EXPECT_EQ(manager->Quota(), c.quota) << (c.line ? c.line : "absent");
  }
}

// Home takes slot 1 and Car slot 2. Deleting Car leaves one location in the list but two slots
// used, and it is the slot count that is held against the limit of 2.
TEST_F(LocationsScreensTest, ADeletedLocationsSlotKeepsCountingTowardsTheQuota) {
  SetQuota("maximumLocations=2");
  AddPlace("Home");
  ASSERT_EQ(db().Delete<LocationRec>(AddPlace("Car")), 0);
  manager->Activate();
  EXPECT_EQ(manager->List().size(), 1u);
  manager->Add();
  EXPECT_THAT(host.quotaNotices, ElementsAre("Reached maximum (2) of Locations."));
  EXPECT_THAT(host.shown, IsEmpty());
  EXPECT_EQ(db().Locations().SlotsUsed(), 2);
}

// ---- Delete -------------------------------------------------------------------------------------

TEST_F(LocationsScreensTest, ALocationUsedByALiveReportIsNeverDeleted) {
  const int32_t id = AddPlace("Home");
  const int32_t station = AddStation(1010000, "WINS");
  const int32_t deletedReport = AddReport(station, "2026-01-01 10:00", id);
  const int32_t liveReport = AddReport(station, "2026-01-02 10:00", id);
  manager->Activate();
  // The first Delete is refused before any question is put, so this answer is still waiting when
  // the second Delete asks.
  host.yesNoAnswers = {true};
  manager->Delete();
  ASSERT_EQ(host.informations.size(), 1u);
  EXPECT_EQ(host.informations[0].text,
            "Cannot delete this Location, as it is used in active Reception Reports");
  EXPECT_THAT(host.questions, IsEmpty());
  // Find gives a positive number for a live record and a negative one once it is deleted, as
  // checked again below.
  EXPECT_GT(db().Locations().Find(id), 0);

  // A deleted report holds nothing; a log entry never blocks and loses its link.
  ASSERT_EQ(db().Delete<ReceptionReportRec>(deletedReport), 0);
  ASSERT_EQ(db().Delete<ReceptionReportRec>(liveReport), 0);
  const int32_t entry = AddLogEntry("2026-01-03 10:00", id);
  manager->Delete();
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].caption, "Delete?");
  EXPECT_EQ(host.questions[0].text, "Are you sure you want to delete Home?");
  EXPECT_LT(db().Locations().Find(id), 0);
  // The log entry itself survives the deletion; its locId is set to 0 so that it does not point at
  // a location that is gone.
  EXPECT_EQ(Stored<LogEntryRec>(entry).locId, 0);
  EXPECT_THAT(manager->StringGrid1.rows,
              ElementsAre(Row{"No", "Locations", "Defined", "", "", "", ""}));
}

// The replacement is looked for in slot 1 alone. When A in slot 1 is the deleted default, B and C
// are still there, yet the default becomes 0. When C goes and slot 1 is live, A takes over.
// Deleting a location that is not the default changes nothing.
TEST_F(LocationsScreensTest, DeletingTheDefaultMovesItToTheLocationInTheFirstSlotOrToNone) {
  struct Case {
    const char* name;
    int defaultSlot;  // the default before, by slot
    int deleteSlot;
    bool firstSlotFree;
    int expectedSlot;  // 0 for no default
  } cases[] = {
      {"the default goes, slot 1 is live", 3, 3, false, 1},
      {"the default in slot 1 goes", 1, 1, false, 0},
      {"the default goes, slot 1 is free", 3, 3, true, 0},
      {"another location goes", 2, 3, false, 2},
  };
  for (const Case& c : cases) {
    db().Empty<LocationRec>();  // slots are used from the first again
    const std::vector<int32_t> ids = {AddPlace("A"), AddPlace("B"), AddPlace("C")};
    if (c.firstSlotFree) {
      ASSERT_EQ(db().Delete<LocationRec>(ids[0]), 0);
    }
    // Set after the places are added, because storing a location can itself set the default. Slot
    // 3 is ids[2], hence the minus one.
    op().defaultLocId = static_cast<uint16_t>(ids[static_cast<size_t>(c.defaultSlot - 1)]);
    manager->Activate();
    // The places are named after their slots, so slot 3 gives 'A' + 2, which is C.
    const std::string name(1, static_cast<char>('A' + c.deleteSlot - 1));
    // The row is searched by name because it need not equal the slot: with slot 1 free, C is in
    // slot 3 but on row 2.
    for (int row = 1; row <= static_cast<int>(manager->List().size()); ++row)
      if (manager->List()[static_cast<size_t>(row - 1)].name == name)
        manager->StringGrid1.selectedRow = row;
    host.yesNoAnswers = {true};
    manager->Delete();
    const int32_t expected = c.expectedSlot ? ids[static_cast<size_t>(c.expectedSlot - 1)] : 0;
    EXPECT_EQ(op().defaultLocId, expected) << c.name;
    EXPECT_EQ(OperatorOnDisk().defaultLocId, expected) << c.name;
  }
}

TEST_F(LocationsScreensTest, DeletingTheOnlyLocationLeavesNoDefault) {
  AddPlace("Home");
  manager->Activate();
  // The answers are used in order. The no leaves the record count at 1, and the yes brings it to
  // 0.
  host.yesNoAnswers = {false, true};
  manager->Delete();
  EXPECT_EQ(db().Locations().RecordCount(), 1);
  manager->Delete();
  EXPECT_EQ(db().Locations().RecordCount(), 0);
  EXPECT_EQ(op().defaultLocId, 0);
  // Rows count from 1, so a value below 1 means that no row is selected, even though the grid
  // still has its placeholder.
  EXPECT_TRUE(manager->StringGrid1.selectedRow < 1);
}

// ---- Location Details: the text fields ---------------------------------------------------------

TEST_F(LocationsScreensTest, TheNameMustBeFilledAndUnlikeEveryOtherLocationsName) {
  const int32_t own = AddPlace("Home");
  AddPlace("Cabin");
  ASSERT_EQ(db().Delete<LocationRec>(AddPlace("Old Car")), 0);
  // Surrounding blanks are ignored: three spaces count as blank and " Cabin " clashes with Cabin.
  // The id being edited decides whether Home is a clash, since a location may keep its own name
  // but a new one may not take it.
  struct Case {
    int32_t editing;  // 0 for a new location
    const char* text;
    std::string_view message;  // empty when accepted
  } cases[] = {
      {0, "", Screen::kBlankName},
      {0, "   ", Screen::kBlankName},
      {0, "Cabin", Screen::kNameExists},
      {0, " Cabin ", Screen::kNameExists},
      {0, "cabin", ""},  // letter case counts
      {0, "Home", Screen::kNameExists},
      {own, "Home", ""},                    // keeping its own name
      {own, "Cabin", Screen::kNameExists},  // renaming to another location's name
      {0, "Old Car", ""},                   // a deleted location holds no name
  };
  for (const Case& c : cases) {
    // Loading afresh for each case clears the messages of the one before and sets which record the
    // duplicate check has to leave out.
    details->Load(c.editing ? Stored<LocationRec>(c.editing) : Screen::NewLocation(), "x");
    details->fName.text = c.text;
    details->OnNameExit();
    EXPECT_EQ(details->mErrors.text, c.message) << "'" << c.text << "'";
    // The save button follows the message list: it is enabled exactly when the case expects no
    // message.
    EXPECT_EQ(details->Button2.enabled, c.message.empty()) << c.text;
  }
}

}  // namespace
}  // namespace dk::test
