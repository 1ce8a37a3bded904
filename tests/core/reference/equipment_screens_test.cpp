// The Equipment Sets Manager, Equipment Set Details and Equipment Details logic on a real store,
// with a scripted host playing the operator in the message boxes and in the screens it shows.

#include "equipment_screens_fixture.h"

namespace dk::test {
namespace {

// Checks the type table in both directions. Codes 0 to 12 equal their list positions, but 99 sits
// at 13 and 255 at 14. An unknown code shares position 14 with 255 and differs from it by its
// empty grid text.
TEST(EquipmentTypes, CodesListPositionsGridTextsAndSlotsFollowTheTypeTable) {
  struct Case {
    // Held as int so that a failure prints a number; a uint8_t would be streamed as a character.
    int code;
    int position;
    const char* gridText;
    int slot;
  } cases[] = {
      {0, 0, "Antenna (Loop)", kAntennaSlot},
      {1, 1, "Antenna (LongWire)", kAntennaSlot},
      {6, 6, "Antenna (Other)", kAntennaSlot},
      {7, 7, "RF Amplifier", 5},
      {8, 8, "Receiver", kReceiverSlot},
      {9, 9, "Preamp", 2},
      {10, 10, "Recorder", 3},
      {11, 11, "Headphones", 4},
      {12, 12, "Audio Filter", 6},
      {99, 13, "Other", kOtherSlot},
      {255, 14, "Undefined (Unselectable)", -1},
      {13, 14, "", -1},  // unknown codes show no text and are never placed
      {98, 14, "", -1},
      {100, 14, "", -1},
  };
  for (const Case& c : cases) {
    const auto code = static_cast<uint8_t>(c.code);
    EXPECT_EQ(EquipTypePosition(code), c.position) << c.code;
    EXPECT_EQ(EquipTypeText(code), c.gridText) << c.code;
    EXPECT_EQ(EquipSlotOfType(code), c.slot) << c.code;
  }
  const std::vector<std::string>& list = EquipTypeListItems();
  ASSERT_EQ(list.size(), 15u);
  // The list spells this entry "Longwire" while the grid text above has "LongWire", so the two
  // texts cannot be derived from each other.
  EXPECT_EQ(list[1], "Antenna (Longwire)");
  EXPECT_EQ(list[13], "Other");
  EXPECT_EQ(list[14], "Undefined");
  for (int position = 0; position <= 12; ++position) EXPECT_EQ(EquipTypeCode(position), position);
  EXPECT_EQ(EquipTypeCode(13), 99);
  EXPECT_EQ(EquipTypeCode(14), 255);
  // A position outside the list gives code 0, the same as position 0. A caller that must tell
  // "nothing selected" from a loop antenna has to look at the position itself.
  EXPECT_EQ(EquipTypeCode(-1), 0);  // nothing selected
  EXPECT_EQ(EquipTypeCode(15), 0);
}

// ---- the manager's list and the default set ----------------------------------------------------

TEST_F(EquipmentScreensTest, WithNoSetsThePlaceholderShowsAndEditDeleteDefaultDoNothing) {
  manager->Activate();
  EXPECT_EQ(manager->lEqSets.caption, "0 EquipSets on Record");
  EXPECT_THAT(manager->StringGrid1.headers,
              ElementsAre("#", "Name", "Receiver", "Antenna", "Preamp", "Recorder", "H'phones",
                          "RfAmp", "Filter", "Other"));
  // The placeholder row has four cells where a set's row has ten. The actions below must not take
  // it for a set.
  EXPECT_THAT(manager->StringGrid1.rows, ElementsAre(Row{"No", "Equipment", "Sets", "Defined"}));
  // Taken after Activate, so the comparison covers just the three actions.
  const auto before = Snapshot();
  manager->Edit();
  manager->Delete();
  manager->Default();
  EXPECT_THAT(host.shown, IsEmpty());
  EXPECT_THAT(host.questions, IsEmpty());
  EXPECT_EQ(op().defaultEquipSetId, 0);
  EXPECT_EQ(Snapshot(), before);
}

// The default is kept as a set identifier in the operator settings, and boldRow is the grid row
// where that set currently stands. The row therefore moves when the list is rebuilt, even though
// the default has not changed.
TEST_F(EquipmentScreensTest, TheFirstSetBecomesTheDefaultAndDefaultMovesIt) {
  manager->Activate();
  OnSetDetails("Portable");
  manager->New();
  const int32_t first = details->Buffer().equipSetId;
  ASSERT_GT(first, 0);
  EXPECT_EQ(op().defaultEquipSetId, first);
  EXPECT_EQ(manager->boldRow, 1);
  // A script stays registered until it is replaced; without this line the second New would enter
  // Portable again.
  OnSetDetails("Home");
  manager->New();
  const int32_t second = details->Buffer().equipSetId;
  EXPECT_EQ(op().defaultEquipSetId, first);  // only the first set takes the default
  // Home is listed before Portable although it was saved later. It takes row 1 and pushes the
  // default set down to row 2, where the bold mark follows it.
  EXPECT_EQ(manager->StringGrid1.rows[0][1], "Home");
  EXPECT_EQ(manager->StringGrid1.selectedRow, 1);  // the set just saved
  EXPECT_EQ(manager->boldRow, 2);
  // Default acts on the selected row, which New left on Home, so the bold mark moves from row 2 to
  // row 1.
  manager->Default();
  EXPECT_EQ(manager->boldRow, 1);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: New"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Default"));
  Restart();  // the default was written to the operator settings
  EXPECT_EQ(op().defaultEquipSetId, second);
}

// A row has ten cells: the identifier, the name and the eight slot texts in slot order. The texts
// come from the copies kept in the set record.
TEST_F(EquipmentScreensTest, TheGridShowsTheSlotTextsAsStored) {
  const int32_t rx = AddItem("R-75", kReceiver);
  const int32_t set = AddSetWith("Home", kReceiverSlot, rx);
  manager->Activate();
  EXPECT_EQ(manager->lEqSets.caption, "1 EquipSets on Record");
  EXPECT_THAT(manager->StringGrid1.rows,
              ElementsAre(Row{std::to_string(set), "Home", "R-75", "", "", "", "", "", "", ""}));
}

TEST_F(EquipmentScreensTest, BackReleasesTheListAndAClosedStoreLeavesItUnbuilt) {
  AddSet("Home");
  manager->Activate();
  manager->Back();
  EXPECT_TRUE(manager->closeRequested);
  EXPECT_THAT(manager->List(), IsEmpty());
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Back"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Close"));
  // With the set table closed, Activate has nothing to read. It must fall back to the placeholder
  // and log a warning instead of failing.
  db().EquipSets().Close(Instance::kMain);
  manager->Activate();
  // Activate also takes back the close request left by the earlier Back, so the same screen object
  // can be shown again.
  EXPECT_FALSE(manager->closeRequested);
  EXPECT_THAT(manager->StringGrid1.rows, ElementsAre(Row{"No", "Equipment", "Sets", "Defined"}));
  EXPECT_THAT(DebugLog(), HasSubstr("WARNING: SLES is not initialized"));
}

// ---- quotas -----------------------------------------------------------------------------------

TEST_F(EquipmentScreensTest, QuotasComeFromThePropertiesAndNeverExceedTheTables) {
  struct Case {
    // Property lines to parse. A missing key gives 255, which is also the ceiling, so 900 is cut
    // to 255. A negative or non-numeric value gives 0. Where both set keys are present with 9 and
    // 5, the quota is 5.
    std::vector<std::string> lines;
    int32_t sets;
    int32_t items;
  } cases[] = {
      {{}, 255, 255},
      {{"maximumEquipSets=3", "maximumPiecesEquipment=4"}, 3, 4},
      {{"maximumEquipmentSets=2"}, 2, 255},  // the key the properties file documents
      {{"maximumEquipSets=9", "maximumEquipmentSets=5"}, 5, 255},
      {{"maximumEquipSets=900", "maximumPiecesEquipment=900"}, 255, 255},
      {{"maximumEquipSets=-1", "maximumPiecesEquipment=lots"}, 0, 0},
  };
  for (const Case& c : cases) {
    // The properties of the case before are dropped first; otherwise a key this case leaves out
    // would keep its old value instead of falling back to 255.
    ctx->Properties().Clear();
    ctx->Properties().ParseLines(c.lines, ctx->Log());
    EXPECT_EQ(manager->Quota(), c.sets) << testing::PrintToString(c.lines);
    EXPECT_EQ(details->ItemQuota(), c.items) << testing::PrintToString(c.lines);
  }
}

// The quota is compared with the slots used in the file, not with the records still alive. One
// live set and one deleted set fill both slots of a quota of 2, so New shows the notice and opens
// no screen.
TEST_F(EquipmentScreensTest, AtTheSetQuotaTheNoticeShowsAndDeletedSetsStillCount) {
  SetProperty("maximumEquipSets=2");
  AddSet("A");
  ASSERT_EQ(db().Delete<EquipSetRec>(AddSet("B")), 0);
  manager->Activate();
  // The operator's input is registered although the screen must not appear: if it did, set C would
  // be saved and take a third slot.
  OnSetDetails("C");
  manager->New();
  EXPECT_THAT(host.quotaNotices, ElementsAre("Reached maximum (2) Equipment Sets Count."));
  EXPECT_THAT(host.shown, IsEmpty());
  EXPECT_EQ(db().EquipSets().SlotsUsed(), 2);
}

// The quota is checked before the item screen is shown, so the scripted Loop entry never runs and
// the record count stays at 1.
TEST_F(EquipmentScreensTest, AtTheItemQuotaTheNoticeShowsAndNoItemIsCreated) {
  SetProperty("maximumPiecesEquipment=1");
  AddItem("R-75", kReceiver);
  details->Load(EquipSetRec{}, EquipSetDetailsScreen::kAddCaption);
  OnItemDetails("Loop", 0);
  details->NewItem();
  EXPECT_THAT(host.quotaNotices, ElementsAre("Equipment Items has reached maximum (1)."));
  EXPECT_THAT(host.shown, IsEmpty());
  EXPECT_EQ(db().Equipment().RecordCount(), 1);
}

// ---- deleting sets ------------------------------------------------------------------------------

TEST_F(EquipmentScreensTest, ASetUsedByAReceptionReportIsNotDeleted) {
  const int32_t set = AddSet("Home");
  AddReport(AddStation(1010000, "WINS"), "2026-01-02", 0, set);
  manager->Activate();
  // A yes is waiting, so the set would be deleted if the question were asked. The check for
  // reports comes first and ends the action with a notice.
  host.yesNoAnswers = {true};
  manager->Delete();
  ASSERT_EQ(host.informations.size(), 1u);
  EXPECT_EQ(host.informations[0].caption, "Equipment Sets Manager");
  EXPECT_EQ(host.informations[0].text,
            "Cannot delete this Equipment Set, as is used by Reception Report(s).");
  EXPECT_THAT(host.questions, IsEmpty());
  // Find gives a value above 0 for a stored record and one below 0 for an identifier that is not
  // there.
  EXPECT_GT(db().EquipSets().Find(set), 0);
}

// Log entries do not hold a set. Deleting it resets their link to 0 and their text to "(None)", so
// that no entry points to a missing set.
TEST_F(EquipmentScreensTest, ASetUsedOnlyByLogEntriesIsDeletedAndTheEntriesLoseIt) {
  // Alpha is listed before Home, which puts the set to be deleted in row 2.
  const int32_t keep = AddSet("Alpha");
  const int32_t set = AddSet("Home");
  const int32_t entry = AddLogEntry("2026-01-02 10:00", 0, set);
  // A deleted report does not hold the set.
  const int32_t report = AddReport(AddStation(1010000, "WINS"), "2026-01-02", 0, set);
  ASSERT_EQ(db().Delete<ReceptionReportRec>(report), 0);
  manager->Activate();
  manager->StringGrid1.selectedRow = 2;
  // The first Delete is declined and must leave the set in place; the second is confirmed.
  host.yesNoAnswers = {false, true};
  manager->Delete();
  EXPECT_GT(db().EquipSets().Find(set), 0);
  manager->Delete();
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.questions[1].caption, "Delete?");
  EXPECT_EQ(host.questions[1].text, "Are you sure you want to delete Home?");
  EXPECT_LT(db().EquipSets().Find(set), 0);
  EXPECT_EQ(Stored<LogEntryRec>(entry).equipSetId, 0);
  EXPECT_EQ(Stored<LogEntryRec>(entry).equipSet, "(None)");
  EXPECT_THAT(manager->StringGrid1.rows,
              ElementsAre(Row{std::to_string(keep), "Alpha", "", "", "", "", "", "", "", ""}));
}

// ---- deleting items -----------------------------------------------------------------------------

TEST_F(EquipmentScreensTest, AnItemLinkedByASetIsNeverDeleted) {
  // What counts is whether a stored set links the item, in whatever slot, and not whether the
  // item's type fits that slot. The headphones in the receiver slot are refused for this reason.
  struct Case {
    const char* what;
    uint8_t type;
    int linkedSlot;  // -1: no set links it
    bool refused;
  } cases[] = {
      {"loop antenna as antenna", kLoop, kAntennaSlot, true},
      {"other item as other", 99, kOtherSlot, true},
      {"unlinked other item", 99, -1, false},
      {"unlinked undefined item", 255, -1, false},
      // Its type was changed after it was placed: the set still holds it.
      {"headphones left in the receiver slot", kHeadphones, kReceiverSlot, true},
  };
  for (const Case& c : cases) {
    // Both tables are emptied so that Piece is the only item. DeleteItem then acts on it without a
    // PickItem, through the selection that Load makes.
    db().Empty<EquipSetRec>();
    db().Empty<EquipmentRec>();
    const int32_t id = AddItem("Piece", c.type);
    // A set that links nothing is always present, so a refusal must come from a link and not from
    // the mere existence of a set.
    AddSet("Unrelated");
    if (c.linkedSlot >= 0) AddSetWith("Holder", c.linkedSlot, id);
    // Assigning a fresh host clears the notices and questions of the case before, while the
    // screens' references to the host object stay valid.
    host = FakeHost{};
    host.yesNoAnswers = {true};
    details->Load(EquipSetRec{}, EquipSetDetailsScreen::kAddCaption);
    details->DeleteItem();
    if (c.refused) {
      ASSERT_EQ(host.informations.size(), 1u) << c.what;
      EXPECT_EQ(host.informations[0].text,
                "Cannot delete this Equipment Item, as is used by Equipment Set(s),");
      EXPECT_THAT(host.questions, IsEmpty()) << c.what;
      EXPECT_GT(db().Equipment().Find(id), 0) << c.what;
    } else {
      EXPECT_THAT(host.informations, IsEmpty()) << c.what;
      ASSERT_EQ(host.questions.size(), 1u) << c.what;
      EXPECT_EQ(host.questions[0].text, "Are you sure you want to delete Piece?");
      EXPECT_LT(db().Equipment().Find(id), 0) << c.what;
      // The last item is gone, so the rebuilt grid shows its placeholder row.
      EXPECT_THAT(details->StringGrid1.rows,
                  ElementsAre(Row{"No", "Equipment", "Items", "Defined"}));
    }
  }
}

// ---- Select and Clr -----------------------------------------------------------------------------

}  // namespace
}  // namespace dk::test
