// The Networks Manager and Network Details logic on a real store, with a scripted host playing
// the operator in the message boxes and in the details screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "fake_host.h"
#include "reference/network_details_screen.h"
#include "reference/networks_manager_screen.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Row = std::vector<std::string>;

class NetworksScreensTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    MakeScreens();
  }
  // The manager is dropped first because it refers to the details screen that the next line
  // replaces. Tests that restart the store call this again, since the screens are tied to the
  // context they were built with.
  void MakeScreens() {
    manager.reset();
    details = std::make_unique<NetworkDetailsScreen>(*ctx, host);
    manager = std::make_unique<NetworksManagerScreen>(*ctx, host, *details);
  }
  // The details screen as the operator fills it in when the manager shows it.
  void OnDetails(std::string abbreviation, std::string name, bool save = true) {
    // The texts are captured by value because the parameters are gone by the time the host runs
    // this.
    host.onShow[ScreenId::kNetworkDetails] = [=, this] {
      details->fAbbreviation.text = abbreviation;
      details->OnAbbreviationExit();
      details->fName.text = name;
      details->OnNameExit();
      if (save) details->Save();
    };
  }
  // The frequency is given in the unit the messages print, and MakeStation takes it times 1000:
  // 1010 becomes 1010000. The field is then set to the exact value passed in.
  int32_t AddStationOn(int32_t netId, double frequency, const std::string& call,
                       const std::string& name = "") {
    StationRec s = MakeStation(static_cast<int64_t>(frequency * 1000), call);
    s.frequency = frequency;
    s.name = name;
    s.netId = netId;
    // A station keeps the abbreviation as text beside the network's id. This is the copy that must
    // follow when the network is edited.
    s.network = Stored<NetworkRec>(netId).abbreviation;
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  void SetQuota(const std::string& line) { ctx->Properties().ParseLines({line}, ctx->Log()); }

  FakeHost host;
  std::unique_ptr<NetworkDetailsScreen> details;
  std::unique_ptr<NetworksManagerScreen> manager;
};

// ---- the list -----------------------------------------------------------------------------------

TEST_F(NetworksScreensTest, AnEmptyStoreShowsThePlaceholderAndEditAndDeleteDoNothing) {
  manager->Activate();
  EXPECT_EQ(manager->lNoNets.caption, "0 Networks on Record");
  EXPECT_THAT(manager->StringGrid1.headers, ElementsAre("#", "Network Name", "Abbreviation"));
  // With no networks the grid still has one row, made of placeholder text. Edit and Delete must
  // not take it for a network, so neither the details screen nor a message box may appear.
  EXPECT_THAT(manager->StringGrid1.rows, ElementsAre(Row{"No", "Networks", "Defined"}));
  manager->Edit();
  manager->Delete();
  EXPECT_THAT(host.shown, IsEmpty());
  EXPECT_THAT(host.questions, IsEmpty());
  EXPECT_THAT(host.informations, IsEmpty());
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Network Manager"));
}

TEST_F(NetworksScreensTest, TheListFollowsTheNameIndexAndSkipsDeletedNetworks) {
  // The slots are Zeta 1, Mid 2, Alpha 3 and its twin 4. After Mid is deleted the list runs by
  // name, and the two equal names appear in the order in which they were stored.
  const int32_t zeta = AddNetwork("Zeta Radio", "ZR");
  const int32_t gone = AddNetwork("Mid Radio", "MR");
  const int32_t alpha = AddNetwork("Alpha Radio", "AR");
  const int32_t twin = AddNetwork("Alpha Radio", "AR2");  // names need not be unique
  ASSERT_EQ(db().Delete<NetworkRec>(gone), 0);
  manager->Activate();
  EXPECT_EQ(manager->lNoNets.caption, "3 Networks on Record");
  EXPECT_THAT(manager->StringGrid1.rows,
              ElementsAre(Row{std::to_string(alpha), "Alpha Radio", "AR"},
                          Row{std::to_string(twin), "Alpha Radio", "AR2"},
                          Row{std::to_string(zeta), "Zeta Radio", "ZR"}));
  ASSERT_EQ(manager->List().size(), 3u);
  // List() holds copies in display order, so its first element is Alpha from slot 3. The position
  // in the list says nothing about the place in the table.
  EXPECT_EQ(manager->List()[0].recNo, 3);  // the slot number travels with the copy
  EXPECT_EQ(manager->StringGrid1.selectedRow, 1);
}

TEST_F(NetworksScreensTest, ASlotThatReadsAsDeletedIsLeftOutAlthoughTheIndexNamesIt) {
  AddNetwork("A", "A");
  AddNetwork("B", "B");
  // The context is shut down before the file is read and changed, so that its own writes are
  // finished and cannot undo the edit.
  ShutDown(*ctx);
  std::string file = Bytes("Networks.DB");
  // The offset skips 17 bytes and the first slot of 50, so bytes 67 to 116 are zeroed. The
  // replacement has the same length, which leaves the file size unchanged. Just the data file is
  // touched, so the index still lists B.
  file.replace(17 + 50, 50, std::string(50, '\0'));  // the second slot reads as deleted
  WriteBytes(Data("Networks.DB"), file);
  // The old context has to go before Start opens the store again, and the screens are then rebuilt
  // because the old ones referred to it.
  ctx.reset();
  Start();
  MakeScreens();
  manager->Activate();
  ASSERT_EQ(manager->List().size(), 1u);
  EXPECT_EQ(manager->List()[0].name, "A");
}

// ---- Add and the quota --------------------------------------------------------------------------

TEST_F(NetworksScreensTest, AddStoresTheNetworkTypedInTheDetailsAndSelectsIt) {
  // Canadian Broadcasting sorts ahead of Zulu, so the network added last is expected on row 1,
  // which is rows[0].
  AddNetwork("Zulu", "Z");
  manager->Activate();
  OnDetails("CBC", "Canadian Broadcasting");
  manager->Add();
  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kNetworkDetails));
  EXPECT_EQ(details->caption, "Add Network");
  EXPECT_TRUE(details->closeRequested);
  // Save fills in the id of the new record, and the buffer is where the test picks it up.
  const int32_t id = details->Buffer().netId;
  ASSERT_GT(id, 0);
  const NetworkRec stored = Stored<NetworkRec>(id);
  EXPECT_EQ(stored.abbreviation, "CBC");
  EXPECT_EQ(stored.name, "Canadian Broadcasting");
  EXPECT_EQ(stored.oldId, 0);
  EXPECT_EQ(manager->lNoNets.caption, "2 Networks on Record");
  EXPECT_EQ(manager->StringGrid1.selectedRow, 1);
  EXPECT_EQ(manager->StringGrid1.rows[0][1], "Canadian Broadcasting");
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Add"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Save"));
}

TEST_F(NetworksScreensTest, AddStartsFromAnEmptyNetworkWhateverWasEditedBefore) {
  AddNetwork("Zulu", "Z");
  manager->Activate();
  // The screen is shown but nothing is typed or saved, so the fields checked afterwards are
  // exactly what the manager loaded. Edit leaves Zulu in them, and Add has to replace it with an
  // empty record whose netId is 0.
  host.onShow[ScreenId::kNetworkDetails] = [] {};
  manager->Edit();
  manager->Add();
  EXPECT_EQ(details->fAbbreviation.text, "");
  EXPECT_EQ(details->fName.text, "");
  EXPECT_EQ(details->Buffer().netId, 0);
}

TEST_F(NetworksScreensTest, TheQuotaComesFromThePropertiesAndNeverExceedsTheTable) {
  // The limit stays between 0 and the table size of 1000. A value that is no number, such as
  // "many", counts as 0 and so blocks adding; it does not fall back to 1000 as a missing property
  // does.
  struct Case {
    const char* line;
    int32_t quota;
  } cases[] = {
      {nullptr, 1000},
      {"maximumNetworkRecords=2", 2},
      {"maximumNetworkRecords=5000", 1000},
      {"maximumNetworkRecords=-4", 0},
      {"maximumNetworkRecords=many", 0},
  };
  for (const Case& c : cases) {
    ctx->Properties().Clear();
    if (c.line) SetQuota(c.line);
    EXPECT_EQ(manager->Quota(), c.quota) << (c.line ? c.line : "absent");
  }
}

TEST_F(NetworksScreensTest, AtTheQuotaTheNoticeShowsAndNothingIsCreated) {
  SetQuota("maximumNetworkRecords=2");
  AddNetwork("A", "A");
  ASSERT_EQ(db().Delete<NetworkRec>(AddNetwork("B", "B")), 0);  // deleted slots still count
  manager->Activate();
  // The script would store a network if the details screen were shown, so a missed quota check
  // would be visible in both the shown list and the slot count.
  OnDetails("C", "C");
  manager->Add();
  EXPECT_THAT(host.quotaNotices, ElementsAre("Maximum (2) number of network records on file."));
  EXPECT_THAT(host.shown, IsEmpty());
  // The count is the same 2 as before Add: one live network and one deleted slot, with nothing new
  // taken.
  EXPECT_EQ(db().Networks().SlotsUsed(), 2);
}

TEST_F(NetworksScreensTest, WithoutAPropertyAddingStopsWhenTheSlotsReach1000) {
  // Index saving is put off during the bulk fill, and the indexes are then saved once for all 999
  // records. Deferral is switched off again before the screens are used, so Add runs under the
  // normal setting.
  ctx->Index().SetDeferredSaving(true);
  for (int i = 1; i <= 999; ++i) AddNetwork("N" + std::to_string(i), "A" + std::to_string(i));
  db().Networks().SaveIndexes(Instance::kMain);
  ctx->Index().SetDeferredSaving(false);
  manager->Activate();
  OnDetails("LAST", "Last");
  // 999 slots are below the limit, so this Add goes through and takes the last one. The next Add
  // finds 1000 used and gets the notice instead, which pins the boundary from both sides.
  manager->Add();
  EXPECT_THAT(host.quotaNotices, IsEmpty());
  EXPECT_EQ(db().Networks().SlotsUsed(), 1000);
  manager->Add();
  EXPECT_THAT(host.quotaNotices, ElementsAre("Maximum (1000) number of network records on file."));
  EXPECT_EQ(manager->List().size(), 1000u);
}

// ---- Edit ---------------------------------------------------------------------------------------

TEST_F(NetworksScreensTest, EditCarriesAChangedAbbreviationIntoTheNetworksStations) {
  AddNetwork("Alpha", "AL");
  const int32_t id = AddNetwork("Bravo", "BR");
  const int32_t station = AddStationOn(id, 1010, "WINS");
  manager->Activate();
  // Row 2 is Bravo, as the rows are in name order. The new name, Bravo Network, still sorts after
  // Alpha, so the edited network is expected on the same row afterwards.
  manager->StringGrid1.selectedRow = 2;
  OnDetails("BRV", "Bravo Network");
  manager->Edit();
  EXPECT_EQ(details->caption, "Edit Network");
  // The snapshot is what the manager loaded, so its id shows that the selected row, not the first
  // one, was opened.
  EXPECT_EQ(details->Snapshot().netId, id);
  EXPECT_EQ(Stored<NetworkRec>(id).abbreviation, "BRV");
  EXPECT_EQ(Stored<NetworkRec>(id).name, "Bravo Network");
  // The station was not edited itself. Its stored abbreviation changes because saving the network
  // also updates the stations that belong to it.
  EXPECT_EQ(Stored<StationRec>(station).network, "BRV");
  EXPECT_EQ(db().Networks().RecordCount(), 2);
  EXPECT_EQ(manager->StringGrid1.rows[1], (Row{std::to_string(id), "Bravo Network", "BRV"}));
  EXPECT_EQ(manager->StringGrid1.selectedRow, 2);
}

// ---- Delete -------------------------------------------------------------------------------------

TEST_F(NetworksScreensTest, ANetworkInUseIsNeverDeletedAndTheMessageNamesTheFirstStation) {
  struct StationOnNetwork {
    double frequency;
    const char* call;
    const char* name;
  };
  // The message shows the call sign when there is one and the station name otherwise, as in
  // 6.07-Radio Six. With several stations it names the one stored first: 880-WCBS, although 660 is
  // the lowest frequency, and adds "and others".
  struct Case {
    std::vector<StationOnNetwork> stations;
    const char* message;
  } cases[] = {
      {{{1010, "WINS", "Ten Ten"}},
       "Cannot delete this network, as is used by a station (1010-WINS.)"},
      {{{6.07, "", "Radio Six"}},
       "Cannot delete this network, as is used by a station (6.07-Radio Six.)"},
      {{{880, "WCBS", ""}, {1010, "WINS", ""}, {660, "WFAN", ""}},
       "Cannot delete this network, as is used by a number of stations (880-WCBS and others.)"},
  };
  for (const Case& c : cases) {
    db().Empty<StationRec>();
    db().Empty<NetworkRec>();
    const int32_t id = AddNetwork("Busy", "BZ");
    for (const StationOnNetwork& s : c.stations) AddStationOn(id, s.frequency, s.call, s.name);
    // Assigning a new value keeps the same host object, so the screens' references stay valid,
    // while the messages recorded by the previous case are gone.
    host = FakeHost{};
    // The yes is there on purpose: if the question were put after all, the network would be
    // deleted and the checks below would fail.
    host.yesNoAnswers = {true};
    manager->Activate();
    manager->Delete();
    ASSERT_EQ(host.informations.size(), 1u) << c.message;
    EXPECT_EQ(host.informations[0].text, c.message);
    EXPECT_THAT(host.questions, IsEmpty());
    EXPECT_GT(db().Networks().Find(id), 0);
  }
}

TEST_F(NetworksScreensTest, DeleteAsksAndDeletesOnlyOnYes) {
  const int32_t keep = AddNetwork("Alpha", "AL");
  const int32_t id = AddNetwork("Bravo", "BR");
  // A station that was deleted, or belongs to another network, does not hold the network.
  ASSERT_EQ(db().Delete<StationRec>(AddStationOn(id, 1010, "WINS")), 0);
  // This station is live but belongs to Alpha, so the use check has to compare network ids and not
  // merely find a station.
  AddStationOn(keep, 880, "WCBS");
  manager->Activate();
  manager->StringGrid1.selectedRow = 2;
  // The no answers the first Delete and the yes the second, so the same network is tried twice and
  // must survive the first attempt.
  host.yesNoAnswers = {false, true};
  manager->Delete();
  EXPECT_GT(db().Networks().Find(id), 0);
  manager->Delete();
  EXPECT_LT(db().Networks().Find(id), 0);
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.questions[1].caption, "Delete?");
  EXPECT_EQ(host.questions[1].text, "Are you sure you want to delete Bravo?");
  EXPECT_THAT(host.informations, IsEmpty());
  EXPECT_EQ(manager->lNoNets.caption, "1 Networks on Record");
  EXPECT_THAT(manager->StringGrid1.rows, ElementsAre(Row{std::to_string(keep), "Alpha", "AL"}));
  // Bravo was on row 2, which no longer exists, so the selection must move to a row that does.
  EXPECT_EQ(manager->StringGrid1.selectedRow, 1);
}

TEST_F(NetworksScreensTest, BackReleasesTheListAndDefaultOnlyLogs) {
  AddNetwork("Alpha", "AL");
  manager->Activate();
  // Networks have no default, so the command must leave the stored data exactly as this snapshot
  // has it; its trace is the log line checked at the end.
  const auto before = Snapshot();
  manager->Default();
  EXPECT_EQ(Snapshot(), before);
  // Back both asks for the window to close and empties the list. The next Activate has to undo the
  // two: it clears the close request and reads the networks again.
  manager->Back();
  EXPECT_TRUE(manager->closeRequested);
  EXPECT_THAT(manager->List(), IsEmpty());
  manager->Activate();  // the next showing
  EXPECT_FALSE(manager->closeRequested);
  EXPECT_EQ(manager->List().size(), 1u);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Default"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Back"));
}

// ---- Network Details: checks and the error list ------------------------------------------------

TEST_F(NetworksScreensTest, TheAbbreviationCheckRefusesBlanksAndDuplicatesOfOtherNetworks) {
  const int32_t own = AddNetwork("Own", "OWN");
  AddNetwork("Other", "CBC");
  AddNetwork("Gone", "OLD");
  // The id is written out: Gone is the third network added to an empty store, so it is 3. Adding
  // another network above this point would delete the wrong one.
  ASSERT_EQ(db().Delete<NetworkRec>(Stored<NetworkRec>(3).netId), 0);
  // The text is compared without its surrounding blanks, so " CBC " is a duplicate. OWN is refused
  // for a new network but accepted for the one that already holds it, which is why the id being
  // edited is part of the case.
  struct Case {
    int32_t editing;  // 0 for a new network
    const char* text;
    std::string_view message;  // empty when accepted
  } cases[] = {
      {0, "", NetworkDetailsScreen::kBlankAbbreviation},
      {0, "   ", NetworkDetailsScreen::kBlankAbbreviation},
      {0, "CBC", NetworkDetailsScreen::kDuplicateAbbreviation},
      {0, " CBC ", NetworkDetailsScreen::kDuplicateAbbreviation},
      {0, "cbc", ""},  // letter case counts
      {0, "OWN", NetworkDetailsScreen::kDuplicateAbbreviation},
      {own, "OWN", ""},  // its own abbreviation is no duplicate
      {own, "CBC", NetworkDetailsScreen::kDuplicateAbbreviation},
      {0, "OLD", ""},  // a deleted network holds nothing
  };
  for (const Case& c : cases) {
    // Load clears the previous case's messages and tells the check which record is being edited;
    // an empty record stands for a new network.
    details->Load(c.editing ? Stored<NetworkRec>(c.editing) : NetworkRec{}, "x");
    details->fAbbreviation.text = c.text;
    details->OnAbbreviationExit();
    // The message constants end in a carriage return, as the list does after each entry, so the
    // whole text can be compared with a single constant.
    EXPECT_EQ(details->mErrors.text, c.message) << "'" << c.text << "'";
    EXPECT_EQ(details->Button2.enabled, c.message.empty()) << c.text;
  }
}

TEST_F(NetworksScreensTest, MessagesArePostedOnceAndWithdrawnWhenTheFieldIsPutRight) {
  AddNetwork("Other", "CBC");
  details->Load(NetworkRec{}, "Add Network");
  // The name is still empty, so both calls fail the same check, but the message must be in the
  // list just once. That is why the count below is 2, one for each field, and not 3.
  details->OnNameExit();
  details->OnNameExit();
  details->fAbbreviation.text = "CBC";
  details->OnAbbreviationExit();
  EXPECT_EQ(details->ErrorCount(), 2);
  EXPECT_EQ(details->mErrors.text,
            "Network Name cannot be left blank.\rDuplicate network abbreviation detected.\r");
  // A field has at most one message at a time here: the blank message replaces the duplicate one,
  // while the name's message stays ahead of it.
  details->fAbbreviation.text = "";  // the complaint about a duplicate gives way to the blank one
  details->OnAbbreviationExit();
  EXPECT_EQ(details->mErrors.text,
            "Network Name cannot be left blank.\rNetwork Abbreviation cannot be blank.\r");
  details->fName.text = "Name";
  details->OnNameExit();
  // Setting the text alone changes nothing. The check runs when the field is left, so the button
  // stays disabled until the handler is called.
  details->fAbbreviation.text = "NEW";
  EXPECT_FALSE(details->Button2.enabled);
  details->OnAbbreviationExit();
  EXPECT_EQ(details->mErrors.text, "");
  EXPECT_EQ(details->ErrorCount(), 0);
  EXPECT_TRUE(details->Button2.enabled);
}

TEST_F(NetworksScreensTest, SaveWithAFailingCheckLogsErrorAndStoresNothing) {
  details->Load(NetworkRec{}, "Add Network");
  // Neither exit handler is called, so the blank name can only be found by Save running the checks
  // itself. It does so before writing, and the store snapshot stays equal.
  details->fAbbreviation.text = "ABC";
  const auto before = Snapshot();
  details->Save();
  EXPECT_FALSE(details->closeRequested);
  EXPECT_EQ(details->mErrors.text, "Network Name cannot be left blank.\r");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_THAT(DebugLog(), HasSubstr("WARNING: Error!"));
}

TEST_F(NetworksScreensTest, SaveStoresTheTextsTrimmedAndCutToTheirCapacities) {
  NetworkRec imported;
  // A nonzero value shows that Save stores 0 in oldId whatever the loaded record held.
  imported.oldId = 77;
  details->Load(imported, "Add Network");
  // The cut comes before the trim, so the two leading blanks use up two of the ten characters and
  // eight letters remain. The name has no leading blanks and keeps its full 30.
  details->fAbbreviation.text = "  ABCDEFGHIJKLMNOP";
  details->fName.text = std::string(40, 'n') + "  ";
  details->Save();
  ASSERT_TRUE(details->closeRequested);
  const NetworkRec stored = Stored<NetworkRec>(details->Buffer().netId);
  EXPECT_EQ(stored.abbreviation, "ABCDEFGH");  // cut to ten, then trimmed
  EXPECT_EQ(stored.name, std::string(30, 'n'));
  EXPECT_EQ(stored.oldId, 0);
  // A successful Save also moves the snapshot on to the stored record. Otherwise the texts just
  // saved would still count as a change.
  EXPECT_EQ(details->Snapshot(), stored);
  EXPECT_FALSE(details->Changed());
}

TEST_F(NetworksScreensTest, ANameEqualToAnotherNetworksAbbreviationIsAccepted) {
  AddNetwork("Columbia", "CBS");
  details->Load(NetworkRec{}, "Add Network");
  details->fAbbreviation.text = "NEW";
  // The text equals an abbreviation in use, but the duplicate check compares abbreviations with
  // abbreviations, so a name may repeat one.
  details->fName.text = "CBS";
  details->Save();
  EXPECT_TRUE(details->closeRequested);
  EXPECT_EQ(db().Networks().RecordCount(), 2);
}

TEST_F(NetworksScreensTest, ARefusedWriteKeepsTheWindowOpenWithWhatWasTyped) {
  ShutDown(*ctx);
  // The file is replaced by 17 bytes with no records, and the store then refuses to write to it.
  // The literal is split after \x04 because a hex escape takes in every hex digit that follows, so
  // the 2 would otherwise become part of it.
  WriteBytes(Data("Networks.DB"), std::string("\x04"
                                              "2.00",
                                              5) +
                                      std::string(12, '\0'));
  ctx.reset();
  Start();
  MakeScreens();
  details->Load(NetworkRec{}, "Add Network");
  details->fAbbreviation.text = "ABC";
  details->fName.text = "Alphabet";
  details->Save();
  EXPECT_FALSE(details->closeRequested);
  ASSERT_EQ(host.informations.size(), 1u);
  EXPECT_THAT(host.informations[0].text, HasSubstr("could not be saved"));
  EXPECT_EQ(details->fName.text, "Alphabet");
  // The id must stay 0 after the refusal. The record is still a new one, so a later Save has to
  // create it and not look for an existing network.
  EXPECT_EQ(details->Buffer().netId, 0);
  details->Back();  // what was typed is still a change
  EXPECT_THAT(host.questions, Not(IsEmpty()));
}

// ---- Network Details: Back, snapshot and "R" ----------------------------------------------------

TEST_F(NetworksScreensTest, BackAsksOnlyWhenSomethingWasChanged) {
  const NetworkRec stored = Stored<NetworkRec>(AddNetwork("Alpha", "AL"));
  details->Load(stored, "Edit Network");
  details->Back();
  EXPECT_TRUE(details->closeRequested);
  EXPECT_THAT(host.questions, IsEmpty());

  details->Load(stored, "Edit Network");
  // The exit handler is not called on purpose: Back has to compare the text in the field itself,
  // not a buffer updated on leaving it.
  details->fName.text = "Alpha Two";  // typed, and Back pressed without leaving the field
  host.yesNoAnswers = {false, true};
  // The first answer is no, so the window stays open and the edit is kept. The second Back asks
  // again, gets the yes and closes.
  details->Back();
  EXPECT_FALSE(details->closeRequested);
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].caption, "Abandon Changes?");
  EXPECT_EQ(host.questions[0].text, "Abandon your changes?");
  details->Back();
  EXPECT_TRUE(details->closeRequested);
  // Abandoning puts the screen back to its unchanged state, and the stored record is still equal
  // to the one loaded.
  EXPECT_FALSE(details->Changed());
  EXPECT_EQ(Stored<NetworkRec>(stored.netId), stored);
}

TEST_F(NetworksScreensTest, OnlyTheManagerRetakesTheSnapshotAndRResetsTheFields) {
  const NetworkRec alpha = Stored<NetworkRec>(AddNetwork("Alpha", "AL"));
  details->Load(alpha, "Edit Network");
  // Leaving the field blank posts a message and disables the button, so Reset has more to undo
  // than the text: the message list and the button must recover as well.
  details->fAbbreviation.text = "";
  details->OnAbbreviationExit();
  EXPECT_TRUE(details->Changed());
  details->Reset();
  EXPECT_EQ(details->fAbbreviation.text, "AL");
  EXPECT_EQ(details->fName.text, "Alpha");
  EXPECT_EQ(details->mErrors.text, "");
  EXPECT_TRUE(details->Button2.enabled);
  EXPECT_FALSE(details->Changed());

  details->fName.text = "Changed";
  details->OnNameExit();
  details->Activate();  // shown again by other means: the snapshot stays, the change too
  EXPECT_EQ(details->Snapshot(), alpha);
  EXPECT_TRUE(details->Changed());
  // Loading takes a new snapshot and refills the fields from it, so the typed name is gone and
  // nothing counts as changed.
  details->Load(alpha, "Edit Network");
  EXPECT_FALSE(details->Changed());
}

}  // namespace
}  // namespace dk::test
