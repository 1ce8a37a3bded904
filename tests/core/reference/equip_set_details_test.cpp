// The Equipment Sets Manager, Equipment Set Details and Equipment Details logic on a real store,
// with a scripted host playing the operator in the message boxes and in the screens it shows.

#include "equipment_screens_fixture.h"

namespace dk::test {
namespace {

// An item's type code decides its slot. Codes 255 and 50 have none, so Select leaves the slots and
// the change flag alone; code 8 goes to slot 0, code 0 to slot 1 and code 99 to slot 7. The items
// are stored before Load because PickItem searches the list that Load fills.
TEST_F(EquipmentScreensTest, SelectPlacesAnItemInTheSlotOfItsTypeOnly) {
  const int32_t rx = AddItem("R-75", kReceiver);
  const int32_t loop = AddItem("Loop", kLoop);
  const int32_t undefined = AddItem("Box", 255);
  const int32_t odd = AddItem("Odd", 50);
  const int32_t other = AddItem("Clock", 99);
  details->Load(EquipSetRec{}, EquipSetDetailsScreen::kAddCaption);
  // The items without a slot are tried first, while every slot is still empty, so a wrong
  // placement cannot hide behind a valid one.
  for (int32_t id : {undefined, odd}) {
    PickItem(id);
    details->Select();
  }
  for (int slot = 0; slot < kEquipSlotCount; ++slot) {
    EXPECT_EQ(details->SlotEdit(slot).text, "") << slot;
    EXPECT_EQ(details->Links()[static_cast<size_t>(slot)], 0) << slot;
  }
  EXPECT_FALSE(details->Changed());
  for (int32_t id : {rx, loop, other}) {
    PickItem(id);
    details->Select();
  }
  EXPECT_EQ(details->fReceiver.text, "R-75");
  EXPECT_EQ(details->fAntenna.text, "Loop");
  EXPECT_EQ(details->fOther.text, "Clock");
  EXPECT_EQ(details->Links()[kReceiverSlot], rx);
  EXPECT_EQ(details->Links()[kAntennaSlot], loop);
  EXPECT_EQ(details->Links()[kOtherSlot], other);
  EXPECT_TRUE(details->Changed());
  // Box was added third yet fills the first row, so the rows do not follow the order of creation.
  // An undefined item is still listed, with its type text saying that it cannot be selected.
  EXPECT_EQ(details->StringGrid1.rows[0],
            (Row{std::to_string(undefined), "Box", "", "", "Undefined (Unselectable)"}));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Select"));
}

// ClearSlot empties one slot of the edit buffer and sets the change flag; the store changes at
// Save, which must write the blank text and link 0 together and carry the other slots over
// unchanged.
TEST_F(EquipmentScreensTest, ClrAndSaveStoreAnEmptySlotWithLinkZero) {
  const int32_t rx = AddItem("R-75", kReceiver);
  const int32_t loop = AddItem("Loop", kLoop);
  EquipSetRec set = Stored<EquipSetRec>(AddSetWith("Home", kReceiverSlot, rx));
  // A set keeps both the link and a copy of the item's name for each slot, so a slot filled by
  // hand needs both.
  set.antennaId = loop;
  set.antenna = "Loop";
  // Saving a record that is already stored returns 0, while the fixture's helpers expect a result
  // above 0 for a new one.
  ASSERT_EQ(db().Save(Instance::kMain, set), 0);
  details->Load(Stored<EquipSetRec>(set.equipSetId), EquipSetDetailsScreen::kEditCaption);
  details->ClearSlot(kReceiverSlot);
  EXPECT_TRUE(details->Changed());
  details->Save();
  ASSERT_TRUE(details->closeRequested);
  const EquipSetRec stored = Stored<EquipSetRec>(set.equipSetId);
  EXPECT_EQ(stored.receiver, "");
  EXPECT_EQ(stored.receiverId, 0);
  EXPECT_EQ(stored.antenna, "Loop");  // the other slots stay
  EXPECT_EQ(stored.antennaId, loop);
}

// Clearing a slot that holds nothing must leave the change flag down, otherwise Back would ask
// about abandoning changes that were not made.
TEST_F(EquipmentScreensTest, ClrOnAnEmptySlotIsNoChange) {
  details->Load(Stored<EquipSetRec>(AddSet("Home")), EquipSetDetailsScreen::kEditCaption);
  details->ClearSlot(kOtherSlot);
  EXPECT_FALSE(details->Changed());
  details->Back();
  EXPECT_TRUE(details->closeRequested);
  EXPECT_THAT(host.questions, IsEmpty());
}

// ---- the set buffer survives the item screens ---------------------------------------------------

TEST_F(EquipmentScreensTest, WhatWasTypedOnTheSetSurvivesCreatingAnItem) {
  // NewItem opens the item screen over a set that is still being edited. On return the grid must
  // be rebuilt with the new item, while the typed name and the receiver already placed stay as
  // they were.
  const int32_t rx = AddItem("R-75", kReceiver);
  details->Load(EquipSetRec{}, EquipSetDetailsScreen::kAddCaption);
  details->fName.text = "Portable";  // typed, the field never left
  PickItem(rx);
  details->Select();
  // This only registers the operator's input; it runs when NewItem shows the item screen. Type
  // position 0 is code 0, which belongs in the antenna slot.
  OnItemDetails("Wellbrook", 0);
  details->NewItem();
  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kEquipmentDetails));
  EXPECT_EQ(item->caption, "Add Equipment");
  EXPECT_EQ(details->fName.text, "Portable");
  EXPECT_EQ(details->fReceiver.text, "R-75");
  EXPECT_EQ(details->Links()[kReceiverSlot], rx);
  EXPECT_EQ(details->lNoEqt.caption, "2 Equipment Items on Record");
  // The new item is selected, ready to go into its slot.
  const int32_t loop = item->Buffer().equipId;
  // Grid rows count from 1 and Items() from 0, so row 2 is Items()[1].
  ASSERT_EQ(details->StringGrid1.selectedRow, 2);
  EXPECT_EQ(details->Items()[1].equipId, loop);
  // There is no PickItem before this Select: it relies on the selection NewItem has just made.
  details->Select();
  details->Save();
  ASSERT_TRUE(details->closeRequested);
  // The set began as an empty record, so its identifier is known only after Save has put it in the
  // buffer.
  const EquipSetRec stored = Stored<EquipSetRec>(details->Buffer().equipSetId);
  EXPECT_EQ(stored.name, "Portable");
  EXPECT_EQ(stored.receiverId, rx);
  EXPECT_EQ(stored.antennaId, loop);
  EXPECT_EQ(stored.antenna, "Wellbrook");
}

// The item screen's round trip must not reset the set's change flag. No answer is scripted for the
// question Back asks, and that counts as a no: the screen stays open with the typed name.
TEST_F(EquipmentScreensTest, AChangeMadeBeforeAnItemActionIsStillAskedAbout) {
  details->Load(Stored<EquipSetRec>(AddSet("Home")), EquipSetDetailsScreen::kEditCaption);
  details->fName.text = "Home Two";
  details->OnNameExit();
  // The operator leaves the item screen with Back, so no item is stored and the set's new name is
  // the one change left to ask about.
  host.onShow[ScreenId::kEquipmentDetails] = [this] { item->Back(); };
  details->NewItem();
  details->Back();
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].caption, "Abandon Changes?");
  EXPECT_EQ(host.questions[0].text, "Do you wish to abandon your changes?");
  EXPECT_FALSE(details->closeRequested);
  EXPECT_EQ(details->fName.text, "Home Two");
}

// Editing or deleting an item must also correct the open edit buffer, which holds its own copy of
// the item's name and link. Otherwise Save would write back the old name, or a link to an item
// that is gone.
TEST_F(EquipmentScreensTest, TheOpenSetFollowsARenamedOrDeletedItem) {
  const int32_t rx = AddItem("R-75", kReceiver);
  const int32_t loop = AddItem("Loop", kLoop);
  const int32_t set = AddSetWith("Home", kReceiverSlot, rx);
  details->Load(Stored<EquipSetRec>(set), EquipSetDetailsScreen::kEditCaption);
  PickItem(loop);
  details->Select();  // placed, not yet saved
  PickItem(rx);
  // The second argument is a position in the type list, not a code. kReceiver serves as both
  // because codes 0 to 12 equal their positions.
  OnItemDetails("R-75 Mk II", kReceiver);
  details->EditItem();
  EXPECT_EQ(details->fReceiver.text, "R-75 Mk II");
  PickItem(loop);
  host.yesNoAnswers = {true};
  // The antenna link exists only in the open buffer, so the check for sets using the item finds
  // nothing and the deletion goes on to its question, answered yes above.
  details->DeleteItem();  // no stored set links it
  EXPECT_EQ(details->fAntenna.text, "");
  EXPECT_EQ(details->Links()[kAntennaSlot], 0);
  details->Save();
  const EquipSetRec stored = Stored<EquipSetRec>(set);
  EXPECT_EQ(stored.receiver, "R-75 Mk II");
  EXPECT_EQ(stored.antennaId, 0);
  EXPECT_EQ(stored.antenna, "");
}

// ---- set name checks, Save and Back -------------------------------------------------------------

TEST_F(EquipmentScreensTest, TheSetNameCheckRefusesBlanksAndOtherSetsNames) {
  const int32_t own = AddSet("Home");
  AddSet("Portable");
  struct Case {
    // Identifier of the stored set being edited, or 0 for a new one. It matters because a set may
    // keep its own name: Home passes for the set called Home, while Portable is refused there as
    // it is for a new set.
    int32_t editing;
    const char* text;
    std::string expected;
  } cases[] = {
      {0, "", "Equipment Set Name cannot be left blank"},
      {0, "  ", "Equipment Set Name cannot be left blank"},
      {0, "Portable", "That name already exists"},
      {0, "portable", ""},  // letter case counts
      {own, "Home", ""},
      {own, "Portable", "That name already exists"},
  };
  for (const Case& c : cases) {
    // Loading again for each case empties the error list, so the expected text is the whole list
    // and not a remainder of the case before.
    details->Load(c.editing ? Stored<EquipSetRec>(c.editing) : EquipSetRec{}, "x");
    details->fName.text = c.text;
    details->OnNameExit();
    EXPECT_EQ(details->mErrors.text, c.expected) << "'" << c.text << "'";
    // The save button follows the error list: it is enabled exactly when the name check has left
    // no message.
    EXPECT_EQ(details->Button2.enabled, c.expected.empty()) << c.text;
  }
}

// Save runs the name check itself, even when the field was never left, and then a second duplicate
// check before writing. Each posts its own message, so one bad name counts as two errors, joined
// by a carriage return.
TEST_F(EquipmentScreensTest, ADuplicateAtSaveIsListedUntilTheNameIsPutRight) {
  AddSet("Portable");
  details->Load(EquipSetRec{}, EquipSetDetailsScreen::kAddCaption);
  details->fName.text = "Portable";
  details->Save();
  EXPECT_FALSE(details->closeRequested);
  EXPECT_EQ(details->ErrorCount(), 2);
  EXPECT_EQ(details->mErrors.text,
            "That name already exists\rError: Duplicate EquipSet Name found.");
  EXPECT_THAT(DebugLog(), HasSubstr("WARNING: Error: Duplicate found"));
  details->fName.text = "Home";
  // Leaving the field with a valid name lifts both messages, including the one posted by Save, and
  // so enables the button again. The item screen differs: its duplicate message stays until the
  // next Load.
  details->OnNameExit();
  EXPECT_TRUE(details->Button2.enabled);
  details->Save();
  EXPECT_TRUE(details->closeRequested);
  EXPECT_EQ(db().EquipSets().RecordCount(), 2);
}

// Back closes at once when nothing has changed; after a change it asks, and only a yes closes the
// screen and drops the edit buffer.
TEST_F(EquipmentScreensTest, BackAsksOnlyAfterAChange) {
  const int32_t rx = AddItem("R-75", kReceiver);
  const EquipSetRec set = Stored<EquipSetRec>(AddSet("Home"));
  details->Load(set, EquipSetDetailsScreen::kEditCaption);
  details->Back();
  EXPECT_TRUE(details->closeRequested);
  EXPECT_THAT(host.questions, IsEmpty());
  EXPECT_THAT(details->Items(), IsEmpty());  // released on closing

  // The items were released when the screen closed, so it must be loaded again before PickItem can
  // find a row.
  details->Load(set, EquipSetDetailsScreen::kEditCaption);
  PickItem(rx);
  details->Select();
  // One answer is used for each question: the first Back is refused and the second one confirmed.
  host.yesNoAnswers = {false, true};
  details->Back();
  EXPECT_FALSE(details->closeRequested);
  details->Back();
  EXPECT_TRUE(details->closeRequested);
  EXPECT_EQ(host.questions.size(), 2u);
  // The whole record is compared, which shows that the receiver placed in the buffer never reached
  // the store.
  EXPECT_EQ(Stored<EquipSetRec>(set.equipSetId), set);
}

// ---- Equipment Details --------------------------------------------------------------------------

TEST_F(EquipmentScreensTest, ANewItemStartsUndefinedAndSavesWithoutATypeAsCodeZero) {
  item->Load(EquipmentRec{}, EquipmentDetailsScreen::kAddCaption);
  // Position 14 is the last of the fifteen list entries and stands for code 255.
  EXPECT_EQ(item->fType.itemIndex, 14);
  EXPECT_EQ(item->fType.text, "Undefined");
  item->fName.text = "Whip";
  // The make is cut to 40 characters on saving, so ten of these fifty are dropped.
  item->fMake.text = std::string(50, 'm');
  // Position -1 means that nothing is selected, and EquipTypeCode turns it into 0. That is also
  // the code of a loop antenna, so a stored 0 does not tell the two apart.
  item->fType.itemIndex = -1;
  item->Save();
  ASSERT_TRUE(item->closeRequested);
  const EquipmentRec stored = Stored<EquipmentRec>(item->Buffer().equipId);
  EXPECT_EQ(stored.equipType, 0);
  EXPECT_EQ(stored.make, std::string(40, 'm'));
  EXPECT_THAT(DebugLog(), HasSubstr("Entering procedure Button2Click(save)"));
  EXPECT_THAT(DebugLog(), HasSubstr("Exiting procedure Button2Click(save)"));

  EquipmentRec other = stored;
  other.equipType = 99;
  item->Load(other, EquipmentDetailsScreen::kEditCaption);
  // Code 99 is not its own position; it has to be mapped back to entry 13, "Other".
  EXPECT_EQ(item->fType.itemIndex, 13);
}

// Names are compared exactly, so LOOP may stand beside Loop. The test calls Save directly, past
// the disabled button, to show that Save checks the name again and refuses it by itself.
TEST_F(EquipmentScreensTest, ItemNamesDifferingInCaseAreBothAcceptedAndACopiedNameIsRefused) {
  AddItem("Loop", kLoop);
  item->Load(EquipmentRec{}, EquipmentDetailsScreen::kAddCaption);
  item->fName.text = "LOOP";
  item->Save();
  EXPECT_TRUE(item->closeRequested);

  item->Load(EquipmentRec{}, EquipmentDetailsScreen::kAddCaption);
  item->fName.text = "Loop";
  item->OnNameExit();
  EXPECT_EQ(item->lErrorMsg.caption, "Name already exists");
  EXPECT_FALSE(item->Button2.enabled);
  item->Save();
  EXPECT_FALSE(item->closeRequested);
  EXPECT_EQ(item->lErrorMsg.caption, "Name already exists\rError: Duplicate Equipment Name found.");
  item->fName.text = "";
  // The exit check replaces only the messages of its own: "Name already exists" goes and the blank
  // message is added at the end, while the duplicate message from Save stays until Load.
  item->OnNameExit();
  EXPECT_EQ(item->lErrorMsg.caption,
            "Error: Duplicate Equipment Name found.\rEquipment Name cannot be left blank");
  EXPECT_EQ(db().Equipment().RecordCount(), 2);
  item->Load(EquipmentRec{}, EquipmentDetailsScreen::kAddCaption);  // shown again: emptied
  EXPECT_EQ(item->lErrorMsg.caption, "");
  EXPECT_TRUE(item->Button2.enabled);
}

}  // namespace
}  // namespace dk::test
