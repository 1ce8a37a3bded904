// The Equipment Sets Manager, Equipment Set Details and Equipment Details logic on a real store,
// with a scripted host playing the operator in the message boxes and in the screens it shows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "fake_host.h"
#include "reference/equip_set_details_screen.h"
#include "reference/equip_sets_manager_screen.h"
#include "reference/equipment_details_screen.h"
#include "reference/equipment_types.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Row = std::vector<std::string>;

constexpr uint8_t kLoop = 0;
constexpr uint8_t kReceiver = 8;
constexpr uint8_t kHeadphones = 11;
constexpr int kReceiverSlot = 0;
constexpr int kAntennaSlot = 1;
constexpr int kOtherSlot = 7;

class EquipmentScreensTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    item = std::make_unique<EquipmentDetailsScreen>(*ctx, host);
    details = std::make_unique<EquipSetDetailsScreen>(*ctx, host, *item);
    manager = std::make_unique<EquipSetsManagerScreen>(*ctx, host, *details);
  }
  int32_t AddItem(const std::string& name, uint8_t type) {
    EquipmentRec r;
    r.name = name;
    r.equipType = type;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.equipId;
  }
  int32_t AddSetWith(const std::string& name, int slot, int32_t equipId) {
    EquipSetRec r;
    r.name = name;
    const EquipSlot& s = EquipSlots()[static_cast<size_t>(slot)];
    r.*s.link = equipId;
    r.*s.text = Stored<EquipmentRec>(equipId).name;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.equipSetId;
  }
  // Selects the items grid row of the item with this identifier.
  void PickItem(int32_t equipId) {
    for (size_t i = 0; i < details->Items().size(); ++i)
      if (details->Items()[i].equipId == equipId)
        details->StringGrid1.selectedRow = static_cast<int>(i) + 1;
  }
  // The set details screen as the operator fills it in when the manager shows it.
  void OnSetDetails(std::string name) {
    host.onShow[ScreenId::kEquipSetDetails] = [=, this] {
      details->fName.text = name;
      details->OnNameExit();
      details->Save();
    };
  }
  void OnItemDetails(std::string name, int typePosition) {
    host.onShow[ScreenId::kEquipmentDetails] = [=, this] {
      item->fName.text = name;
      item->OnNameExit();
      item->fType.Select(typePosition);
      item->Save();
    };
  }
  void SetProperty(const std::string& line) { ctx->Properties().ParseLines({line}, ctx->Log()); }

  FakeHost host;
  std::unique_ptr<EquipmentDetailsScreen> item;
  std::unique_ptr<EquipSetDetailsScreen> details;
  std::unique_ptr<EquipSetsManagerScreen> manager;
};

// ---- the type list and the slots ----------------------------------------------------------------

TEST(EquipmentTypes, CodesListPositionsGridTextsAndSlotsFollowTheTypeTable) {
  struct Case {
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
  EXPECT_EQ(list[1], "Antenna (Longwire)");
  EXPECT_EQ(list[13], "Other");
  EXPECT_EQ(list[14], "Undefined");
  for (int position = 0; position <= 12; ++position) EXPECT_EQ(EquipTypeCode(position), position);
  EXPECT_EQ(EquipTypeCode(13), 99);
  EXPECT_EQ(EquipTypeCode(14), 255);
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
  EXPECT_THAT(manager->StringGrid1.rows, ElementsAre(Row{"No", "Equipment", "Sets", "Defined"}));
  const auto before = Snapshot();
  manager->Edit();
  manager->Delete();
  manager->Default();
  EXPECT_THAT(host.shown, IsEmpty());
  EXPECT_THAT(host.questions, IsEmpty());
  EXPECT_EQ(op().defaultEquipSetId, 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(EquipmentScreensTest, TheFirstSetBecomesTheDefaultAndDefaultMovesIt) {
  manager->Activate();
  OnSetDetails("Portable");
  manager->New();
  const int32_t first = details->Buffer().equipSetId;
  ASSERT_GT(first, 0);
  EXPECT_EQ(op().defaultEquipSetId, first);
  EXPECT_EQ(manager->boldRow, 1);
  OnSetDetails("Home");
  manager->New();
  const int32_t second = details->Buffer().equipSetId;
  EXPECT_EQ(op().defaultEquipSetId, first);  // only the first set takes the default
  EXPECT_EQ(manager->StringGrid1.rows[0][1], "Home");
  EXPECT_EQ(manager->StringGrid1.selectedRow, 1);  // the set just saved
  EXPECT_EQ(manager->boldRow, 2);
  manager->Default();
  EXPECT_EQ(manager->boldRow, 1);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: New"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Default"));
  Restart();  // the default was written to the operator settings
  EXPECT_EQ(op().defaultEquipSetId, second);
}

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
  db().EquipSets().Close(Instance::kMain);
  manager->Activate();
  EXPECT_FALSE(manager->closeRequested);
  EXPECT_THAT(manager->StringGrid1.rows, ElementsAre(Row{"No", "Equipment", "Sets", "Defined"}));
  EXPECT_THAT(DebugLog(), HasSubstr("WARNING: SLES is not initialized"));
}

// ---- quotas -----------------------------------------------------------------------------------

TEST_F(EquipmentScreensTest, QuotasComeFromThePropertiesAndNeverExceedTheTables) {
  struct Case {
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
    ctx->Properties().Clear();
    ctx->Properties().ParseLines(c.lines, ctx->Log());
    EXPECT_EQ(manager->Quota(), c.sets) << testing::PrintToString(c.lines);
    EXPECT_EQ(details->ItemQuota(), c.items) << testing::PrintToString(c.lines);
  }
}

TEST_F(EquipmentScreensTest, AtTheSetQuotaTheNoticeShowsAndDeletedSetsStillCount) {
  SetProperty("maximumEquipSets=2");
  AddSet("A");
  ASSERT_EQ(db().Delete<EquipSetRec>(AddSet("B")), 0);
  manager->Activate();
  OnSetDetails("C");
  manager->New();
  EXPECT_THAT(host.quotaNotices, ElementsAre("Reached maximum (2) Equipment Sets Count."));
  EXPECT_THAT(host.shown, IsEmpty());
  EXPECT_EQ(db().EquipSets().SlotsUsed(), 2);
}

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
  host.yesNoAnswers = {true};
  manager->Delete();
  ASSERT_EQ(host.informations.size(), 1u);
  EXPECT_EQ(host.informations[0].caption, "Equipment Sets Manager");
  EXPECT_EQ(host.informations[0].text,
            "Cannot delete this Equipment Set, as is used by Reception Report(s).");
  EXPECT_THAT(host.questions, IsEmpty());
  EXPECT_GT(db().EquipSets().Find(set), 0);
}

TEST_F(EquipmentScreensTest, ASetUsedOnlyByLogEntriesIsDeletedAndTheEntriesLoseIt) {
  const int32_t keep = AddSet("Alpha");
  const int32_t set = AddSet("Home");
  const int32_t entry = AddLogEntry("2026-01-02 10:00", 0, set);
  // A deleted report does not hold the set.
  const int32_t report = AddReport(AddStation(1010000, "WINS"), "2026-01-02", 0, set);
  ASSERT_EQ(db().Delete<ReceptionReportRec>(report), 0);
  manager->Activate();
  manager->StringGrid1.selectedRow = 2;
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
    db().Empty<EquipSetRec>();
    db().Empty<EquipmentRec>();
    const int32_t id = AddItem("Piece", c.type);
    AddSet("Unrelated");
    if (c.linkedSlot >= 0) AddSetWith("Holder", c.linkedSlot, id);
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
      EXPECT_THAT(details->StringGrid1.rows,
                  ElementsAre(Row{"No", "Equipment", "Items", "Defined"}));
    }
  }
}

// ---- Select and Clr -----------------------------------------------------------------------------

TEST_F(EquipmentScreensTest, SelectPlacesAnItemInTheSlotOfItsTypeOnly) {
  const int32_t rx = AddItem("R-75", kReceiver);
  const int32_t loop = AddItem("Loop", kLoop);
  const int32_t undefined = AddItem("Box", 255);
  const int32_t odd = AddItem("Odd", 50);
  const int32_t other = AddItem("Clock", 99);
  details->Load(EquipSetRec{}, EquipSetDetailsScreen::kAddCaption);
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
  EXPECT_EQ(details->StringGrid1.rows[0],
            (Row{std::to_string(undefined), "Box", "", "", "Undefined (Unselectable)"}));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Select"));
}

TEST_F(EquipmentScreensTest, ClrAndSaveStoreAnEmptySlotWithLinkZero) {
  const int32_t rx = AddItem("R-75", kReceiver);
  const int32_t loop = AddItem("Loop", kLoop);
  EquipSetRec set = Stored<EquipSetRec>(AddSetWith("Home", kReceiverSlot, rx));
  set.antennaId = loop;
  set.antenna = "Loop";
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
  const int32_t rx = AddItem("R-75", kReceiver);
  details->Load(EquipSetRec{}, EquipSetDetailsScreen::kAddCaption);
  details->fName.text = "Portable";  // typed, the field never left
  PickItem(rx);
  details->Select();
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
  ASSERT_EQ(details->StringGrid1.selectedRow, 2);
  EXPECT_EQ(details->Items()[1].equipId, loop);
  details->Select();
  details->Save();
  ASSERT_TRUE(details->closeRequested);
  const EquipSetRec stored = Stored<EquipSetRec>(details->Buffer().equipSetId);
  EXPECT_EQ(stored.name, "Portable");
  EXPECT_EQ(stored.receiverId, rx);
  EXPECT_EQ(stored.antennaId, loop);
  EXPECT_EQ(stored.antenna, "Wellbrook");
}

TEST_F(EquipmentScreensTest, AChangeMadeBeforeAnItemActionIsStillAskedAbout) {
  details->Load(Stored<EquipSetRec>(AddSet("Home")), EquipSetDetailsScreen::kEditCaption);
  details->fName.text = "Home Two";
  details->OnNameExit();
  host.onShow[ScreenId::kEquipmentDetails] = [this] { item->Back(); };
  details->NewItem();
  details->Back();
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].caption, "Abandon Changes?");
  EXPECT_EQ(host.questions[0].text, "Do you wish to abandon your changes?");
  EXPECT_FALSE(details->closeRequested);
  EXPECT_EQ(details->fName.text, "Home Two");
}

TEST_F(EquipmentScreensTest, TheOpenSetFollowsARenamedOrDeletedItem) {
  const int32_t rx = AddItem("R-75", kReceiver);
  const int32_t loop = AddItem("Loop", kLoop);
  const int32_t set = AddSetWith("Home", kReceiverSlot, rx);
  details->Load(Stored<EquipSetRec>(set), EquipSetDetailsScreen::kEditCaption);
  PickItem(loop);
  details->Select();  // placed, not yet saved
  PickItem(rx);
  OnItemDetails("R-75 Mk II", kReceiver);
  details->EditItem();
  EXPECT_EQ(details->fReceiver.text, "R-75 Mk II");
  PickItem(loop);
  host.yesNoAnswers = {true};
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
    details->Load(c.editing ? Stored<EquipSetRec>(c.editing) : EquipSetRec{}, "x");
    details->fName.text = c.text;
    details->OnNameExit();
    EXPECT_EQ(details->mErrors.text, c.expected) << "'" << c.text << "'";
    EXPECT_EQ(details->Button2.enabled, c.expected.empty()) << c.text;
  }
}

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
  details->OnNameExit();
  EXPECT_TRUE(details->Button2.enabled);
  details->Save();
  EXPECT_TRUE(details->closeRequested);
  EXPECT_EQ(db().EquipSets().RecordCount(), 2);
}

TEST_F(EquipmentScreensTest, BackAsksOnlyAfterAChange) {
  const int32_t rx = AddItem("R-75", kReceiver);
  const EquipSetRec set = Stored<EquipSetRec>(AddSet("Home"));
  details->Load(set, EquipSetDetailsScreen::kEditCaption);
  details->Back();
  EXPECT_TRUE(details->closeRequested);
  EXPECT_THAT(host.questions, IsEmpty());
  EXPECT_THAT(details->Items(), IsEmpty());  // released on closing

  details->Load(set, EquipSetDetailsScreen::kEditCaption);
  PickItem(rx);
  details->Select();
  host.yesNoAnswers = {false, true};
  details->Back();
  EXPECT_FALSE(details->closeRequested);
  details->Back();
  EXPECT_TRUE(details->closeRequested);
  EXPECT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(Stored<EquipSetRec>(set.equipSetId), set);
}

// ---- Equipment Details --------------------------------------------------------------------------

TEST_F(EquipmentScreensTest, ANewItemStartsUndefinedAndSavesWithoutATypeAsCodeZero) {
  item->Load(EquipmentRec{}, EquipmentDetailsScreen::kAddCaption);
  EXPECT_EQ(item->fType.itemIndex, 14);
  EXPECT_EQ(item->fType.text, "Undefined");
  item->fName.text = "Whip";
  item->fMake.text = std::string(50, 'm');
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
  EXPECT_EQ(item->fType.itemIndex, 13);
}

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
