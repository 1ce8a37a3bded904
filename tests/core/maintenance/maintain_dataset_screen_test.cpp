// The Maintain Dataset screen: counts, the boxes that exclude each other, rebuilds with their
// progress in the Please Wait window, and deletions after one question that leave every other
// record alone.

#include "maintenance/maintain_dataset_screen.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <set>

#include "fake_host.h"
#include "storage/record_layout.h"
#include "storage/store_check.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The Please Wait window as the screen sees it: what it showed each time it was refreshed.
class FakeWaitDisplay : public WaitDisplay {
 public:
  explicit FakeWaitDisplay(const WaitScreen& wait) : m_wait(wait) {}
  void ShowWaitWindow() override { ++shows; }
  // Each refresh adds one entry to both lists, so equal indexes in statuses and okEnabled describe
  // the same moment. The hook runs last and cannot alter what was just recorded.
  void RefreshWaitWindow() override {
    statuses.push_back(m_wait.lStatus.caption);
    okEnabled.push_back(m_wait.Button1.enabled);
    if (onRefresh) onRefresh();
  }
  // What the operator does while the event loop turns.
  std::function<void()> onRefresh;
  int shows = 0;
  std::vector<std::string> statuses;
  std::vector<bool> okEnabled;

 private:
  // A reference, not a copy, so each refresh reads the caption and button as they stand at that
  // moment.
  const WaitScreen& m_wait;
};

class MaintainDatasetScreenTest : public StoreFixture {
 protected:
  // The base class goes first because the screen is built on *ctx.
  void SetUp() override {
    StoreFixture::SetUp();
    screen = std::make_unique<MaintainDatasetScreen>(*ctx, host, wait);
    screen->SetWaitDisplay(&display);
  }
  void AddBand(const std::string& name, int64_t lowHz) {
    RadioBandRec band;
    band.name = name;
    band.lowFreqHz = lowHz;
    // If this fails, the ASSERT ends only the helper; the calling test goes on.
    ASSERT_GT(db().Save(Instance::kMain, band), 0);
  }
  // Two of everything; the second station has a report at the first location.
  void Populate() {
    // With two of each kind, a wiped store (0) can be told from an untouched one (2). Only the
    // identifiers needed as links later on are kept.
    home = AddLocation("Home");
    AddLocation("Cabin");
    set = AddSet("Portable");
    AddSet("Base");
    AddEquipment("R75");
    AddEquipment("Loop");
    AddNetwork("Canadian Broadcasting", "CBC");
    AddNetwork("Radio France", "RF");
    const int32_t s = AddStation(1010000, "CFRB");
    AddStation(540000, "CBK");
    AddReport(s, "2024-03-05@21:30", home, set);
    AddReport(s, "2023-01-01@01:00", home, set);
    AddLogEntry("2024-03-05@21:31", home, set);
    AddLogEntry("2024-03-06@21:31", home, set);
    AddBand("MW", 530000);
    AddBand("LW", 150000);
  }

  // The order of these members matters: display binds a reference to wait, and screen comes after
  // the objects it is given, so it is destroyed before them.
  FakeHost host;
  WaitScreen wait;
  FakeWaitDisplay display{wait};
  std::unique_ptr<MaintainDatasetScreen> screen;
  int32_t home = 0, set = 0;
};

TEST_F(MaintainDatasetScreenTest, ActivationShowsTheRecordsInUseOfEveryStore) {
  Populate();
  // The deleted network must not be counted: of two saved, one remains in use.
  db().Delete<NetworkRec>(1);
  // A third log entry gives this row a number of its own, so a mix-up with another row would show.
  AddLogEntry("2024-03-07@21:31");
  screen->Activate();
  const struct {
    Dataset dataset;
    const char* count;
  } expected[] = {{Dataset::kNetworks, "1"},   {Dataset::kLocations, "2"},
                  {Dataset::kEquipment, "2"},  {Dataset::kEquipSets, "2"},
                  {Dataset::kStations, "2"},   {Dataset::kReports, "2"},
                  {Dataset::kLogEntries, "3"}, {Dataset::kBands, "2"}};
  for (const auto& e : expected)
    EXPECT_EQ(screen->Count(e.dataset).text, e.count) << DatasetCaption(e.dataset);
  EXPECT_EQ(screen->fNetRecs.text, "1");
  EXPECT_EQ(screen->fRBRecs.text, "2");
  EXPECT_EQ(screen->caption, "Maintain Dataset");
}

TEST_F(MaintainDatasetScreenTest, TheTwoBoxesOfARowExcludeEachOther) {
  for (const auto& row : MaintainDatasetScreen::Rows()) {
    const Dataset d = row.dataset;
    CheckState& del = screen->DeleteBox(d);
    CheckState& re = screen->ReindexBox(d);
    // The state is set by hand before the handler is called, because the handler goes by the new
    // state of the box.
    del.checked = true;
    screen->DeleteBoxClicked(d);
    re.checked = true;
    screen->ReindexBoxClicked(d);
    EXPECT_FALSE(del.checked) << row.deleteBox;
    EXPECT_TRUE(re.checked) << row.reindexBox;
    del.checked = true;
    screen->DeleteBoxClicked(d);
    EXPECT_FALSE(re.checked) << row.reindexBox;
    // Unchecking a box leaves the other one as it is.
    del.checked = false;
    // The other box is off by now, so this shows that unchecking one does not switch its neighbour
    // on.
    screen->DeleteBoxClicked(d);
    EXPECT_FALSE(re.checked) << row.reindexBox;
    // Other rows are not touched.
    screen->cbS.checked = true;
    screen->cbRNet.checked = true;
    screen->DeleteBoxClicked(d);
    // The row that owns the box is exempt in each line; the check is about boxes of foreign rows.
    EXPECT_TRUE(d == Dataset::kStations || screen->cbS.checked);
    EXPECT_TRUE(d == Dataset::kNetworks || screen->cbRNet.checked);
    // Cleared so that the next row starts with every box off.
    screen->cbS.checked = screen->cbRNet.checked = false;
  }
  // The row's widget names follow its dataset.
  EXPECT_STREQ(MaintainDatasetScreen::Rows()[4].count, "fSRecs");
  // Addresses are compared, which proves that the lookup hands out the screen's own box and not an
  // equal copy.
  EXPECT_EQ(&screen->DeleteBox(Dataset::kStations), &screen->cbS);
  EXPECT_EQ(&screen->ReindexBox(Dataset::kBands), &screen->cbRRB);
}

// Six locations are saved and the second and fifth deleted. Their slots stay in the file, so the
// progress counts to 6 while the rebuilt indexes hold 4 entries.
TEST_F(MaintainDatasetScreenTest, RebuildingCountsEverySlotAndEntersOnlyTheLiveRecords) {
  for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"})
    AddLocation(name);
  db().Delete<LocationRec>(2);
  db().Delete<LocationRec>(5);
  // One index is removed and the other overwritten, so the bytes expected below can only come from
  // the rebuild and not from what was there before.
  std::filesystem::remove(Data("lIdxId.idx"));
  WriteBytes(Data("lIdxN.idx"), "garbage");
  screen->Activate();
  screen->cbRLoc.checked = true;
  screen->Submit();

  EXPECT_EQ(display.shows, 1);
  EXPECT_THAT(display.statuses,
              ElementsAre("Generating Data... 1 of 6 items", "Generating Data... 2 of 6 items",
                          "Generating Data... 3 of 6 items", "Generating Data... 4 of 6 items",
                          "Generating Data... 5 of 6 items", "Generating Data... 6 of 6 items",
                          "Geerating Data... Done."));
  // Index 5 is the refresh for the last slot, index 6 the closing one: OK is enabled only once the
  // work is done.
  EXPECT_FALSE(display.okEnabled[5]);
  EXPECT_TRUE(display.okEnabled[6]);
  EXPECT_EQ(host.eventTurns, 8);  // the showing, six slots, the end
  EXPECT_FALSE(screen->cbRLoc.checked);
  EXPECT_TRUE(host.questions.empty());
  // The first number of an index header is its entry count. The entries keep the slots 1, 3, 4 and
  // 6, since a rebuild does not move records together.
  EXPECT_EQ(Bytes("lIdxId.idx"), IndexHeader(4, 1, true) + IntEntry(1, 1) + IntEntry(3, 3) +
                                     IntEntry(4, 4) + IntEntry(6, 6));
  EXPECT_EQ(Bytes("lIdxN.idx"), IndexHeader(4, 3, true) + TextEntry(1, "Alpha") +
                                    TextEntry(3, "Charlie") + TextEntry(4, "Delta") +
                                    TextEntry(6, "Foxtrot"));
  EXPECT_EQ(db().Locations().SlotsUsed(), 6);
  EXPECT_EQ(screen->fLocRecs.text, "4");
  EXPECT_THAT(PendingLog() + DebugLog(), HasSubstr("Submit"));
}

TEST_F(MaintainDatasetScreenTest, EmptyDatasetsRebuildWithoutAWindowAndBandsCountTheirSlots) {
  AddBand("MW", 530000);
  AddBand("LW", 150000);
  AddBand("SW", 2300000);
  // The second band is read back to get its bandId for the deletion instead of assuming the
  // number.
  RadioBandRec lw = Stored<RadioBandRec>(2);
  db().Delete<RadioBandRec>(lw.bandId);
  screen->cbRNet.checked = true;  // no networks stored
  screen->Submit();
  EXPECT_EQ(display.shows, 0);
  EXPECT_TRUE(display.statuses.empty());
  EXPECT_FALSE(screen->cbRNet.checked);
  // Nothing was rebuilt, so OK was not enabled either.
  EXPECT_FALSE(wait.Button1.enabled);

  screen->cbRRB.checked = true;
  screen->Submit();
  EXPECT_EQ(display.shows, 1);
  // Three slots are counted although LW is deleted; the indexes below hold only the other two.
  EXPECT_EQ(display.statuses.front(), "Generating Data... 1 of 3 items");
  EXPECT_EQ(display.statuses[2], "Generating Data... 3 of 3 items");
  // The last header argument is the direction. The name index is descending, so SW stands ahead of
  // MW.
  EXPECT_EQ(Bytes("rbIdxN.idx"),
            IndexHeader(2, 3, false) + TextEntry(3, "SW") + TextEntry(1, "MW"));
  // Frequencies are indexed as text, padded with zeros to 16 digits so that text order is number
  // order. Unpadded, 2300000 would sort ahead of 530000.
  EXPECT_EQ(Bytes("rbIdxF.idx"), IndexHeader(2, 3, true) + TextEntry(1, "0000000000530000") +
                                     TextEntry(3, "0000000002300000"));
}

TEST_F(MaintainDatasetScreenTest, ALargeStoreRepaintsTheWindowOnlyNowAndThen) {
  // A log with 1000 deleted slots, made by hand.
  ShutDown(*ctx);
  // Written between ShutDown and Start, so that the new context opens this file. The header says
  // no records in use, 1000 slots and a highest identifier of 0, and the slots are all zero bytes.
  WriteBytes(Data("NewLogEntry.DB"),
             RecordHeader(0, 1000, 0) + std::string(1000 * RecordLayout<LogEntryRec>::kSize, '\0'));
  // The screen was built on *ctx, so it goes first. A new screen knows nothing of the display,
  // which therefore has to be set again.
  screen.reset();
  ctx.reset();
  Start();
  screen = std::make_unique<MaintainDatasetScreen>(*ctx, host, wait);
  screen->SetWaitDisplay(&display);
  screen->cbRL.checked = true;
  screen->Submit();
  // Guards the index below: with fewer than two statuses, size() - 2 would wrap around or pass the
  // front.
  ASSERT_GE(display.statuses.size(), 2u);
  // The extra one is the closing message. A repaint for each slot would give 1001 statuses.
  EXPECT_LE(display.statuses.size(), 1u + MaintainDatasetScreen::kRepaintsPerDataset);
  // However many slots go by without a repaint, the last one gets its own, so the count is seen to
  // reach the end.
  EXPECT_EQ(display.statuses[display.statuses.size() - 2], "Generating Data... 1000 of 1000 items");
  EXPECT_EQ(display.statuses.back(), "Geerating Data... Done.");
  EXPECT_EQ(Bytes("nleIdxId.idx"), IndexHeader(0, 1, true));
}

TEST_F(MaintainDatasetScreenTest, DeletingAsksOnceAndANoKeepsEverything) {
  Populate();
  screen->Activate();
  const auto before = Snapshot();
  screen->cbS.checked = screen->cbLoc.checked = true;
  screen->cbRRB.checked = true;
  // No answer has been queued, and the fake host then counts as a No. Two marked datasets still
  // lead to a single question.
  screen->Submit();
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].caption, "Delete?");
  EXPECT_EQ(host.questions[0].text, "Are you sure you wish to delete the marked datasets?");
  // The marks survive a No, and the second Submit below works from them without setting them
  // again.
  EXPECT_TRUE(screen->cbS.checked);
  EXPECT_TRUE(screen->cbLoc.checked);
  EXPECT_FALSE(screen->cbRRB.checked);  // the rebuild ran before the question
  // The bands were rebuilt in between, so this also shows that rebuilding intact indexes gives the
  // same bytes again.
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(screen->fSRecs.text, "2");

  host.yesNoAnswers = {true};
  screen->Submit();
  EXPECT_EQ(host.questions.size(), 2u);
  EXPECT_FALSE(screen->cbS.checked);
  EXPECT_FALSE(screen->cbLoc.checked);
  EXPECT_EQ(screen->fSRecs.text, "0");
  EXPECT_EQ(screen->fLocRecs.text, "0");
  EXPECT_EQ(screen->fRRecs.text, "2");
  EXPECT_EQ(db().Stations().RecordCount(), 0);
  EXPECT_EQ(db().Reports().RecordCount(), 2);  // a bulk delete cascades nothing
}

// Every kind: its file cut to the header with highestId kept, its indexes empty, its count 0 in
// the saved settings with the other counts as they were, and every other file as it was.
TEST_F(MaintainDatasetScreenTest, DeletingADatasetWipesOnlyThatStore) {
  Populate();
  screen.reset();
  ShutDown(*ctx);
  ctx.reset();
  // Taken after the shutdown, when nothing has the stores open any more.
  const auto populated = Snapshot();
  // Kept by itself and written back with the other files each round, as the counts are saved in
  // it.
  const std::string settings = Bytes("Operator.txt");
  for (const auto& row : MaintainDatasetScreen::Rows()) {
    SCOPED_TRACE(DatasetCaption(row.dataset));
    // Each round starts from the same full folder, so what one row wiped cannot hide a mistake in
    // the next.
    for (const auto& [name, bytes] : populated) WriteBytes(Data(name), bytes);
    WriteBytes(Data("Operator.txt"), settings);
    Start();
    // No wait display is set here; a run that only deletes gets by without one.
    screen = std::make_unique<MaintainDatasetScreen>(*ctx, host, wait);
    host.yesNoAnswers = {true};
    screen->Activate();
    screen->DeleteBox(row.dataset).checked = true;
    screen->Submit();
    EXPECT_EQ(screen->Count(row.dataset).text, "0");
    // Turns the dataset, known only at run time, into a record type, so that the file names,
    // indexes and count field of its store can be taken from StoreKind.
    WithRecordKind(row.dataset, [&](auto kind) {
      using Kind = StoreKind<typename decltype(kind)::Record>;
      // No records, no slots, but the highest identifier is still 2.
      EXPECT_EQ(Bytes(Kind::kFile), RecordHeader(0, 0, 2));
      std::set<std::string> own = {std::string(Kind::kFile), std::string(Kind::kIdIndex)};
      EXPECT_EQ(Bytes(Kind::kIdIndex), IndexHeader(0, 1, true));
      for (const auto& keyed : Kind::MainTextIndexes()) {
        EXPECT_EQ(Bytes(keyed.file), IndexHeader(0, 3, keyed.ascending)) << keyed.file;
        own.insert(std::string(keyed.file));
      }
      // Files of the wiped store are skipped, the rest must match byte for byte. A file that was
      // not there before makes at() throw, so a stray new one fails the test as well.
      for (const auto& [name, bytes] : Snapshot())
        if (!own.count(name)) {
          EXPECT_EQ(bytes, populated.at(name)) << name;
        }
      const uint16_t counts[] = {op().stationCount,  op().locationCount,  op().networkCount,
                                 op().equipSetCount, op().equipmentCount, op().receptionReportCount,
                                 op().logEntryCount};
      const int zeros = static_cast<int>(std::count(std::begin(counts), std::end(counts), 0));
      const int twos = static_cast<int>(std::count(std::begin(counts), std::end(counts), 2));
      // Seven of the eight datasets have a count in the settings; the bands have none, so wiping
      // them leaves no zero. The sum of 7 rules out values other than 0 and 2.
      EXPECT_EQ(zeros, Kind::kCount != nullptr ? 1 : 0);
      EXPECT_EQ(zeros + twos, 7);
      // Must be if constexpr: for a kind whose kCount is nullptr the member access inside would
      // not compile.
      if constexpr (Kind::kCount != nullptr) {
        EXPECT_EQ(op().*Kind::kCount, 0);
      }
    });
    // Compares the file on disk with the settings in memory, so the new count must have been saved
    // by the deletion itself, ahead of the shutdown.
    EXPECT_EQ(Bytes("Operator.txt"), RenderOperatorSettings(op()));
    screen.reset();
    ShutDown(*ctx);
    ctx.reset();
  }
}

TEST_F(MaintainDatasetScreenTest, DeletedLocationsStayLinkedAndIdentifiersKeepRising) {
  Populate();
  host.yesNoAnswers = {true};
  screen->cbLoc.checked = screen->cbES.checked = true;
  screen->Submit();
  // 17 bytes are the header alone.
  EXPECT_EQ(Bytes("Locations.DB").size(), 17u);
  const ReceptionReportRec report = db().Reports().At(1);
  EXPECT_EQ(report.locId, home);
  // The report carries the location's name itself, so it can still show it once the location is
  // gone.
  EXPECT_EQ(report.location, "Home");
  EXPECT_EQ(op().defaultLocId, home);
  EXPECT_EQ(op().defaultEquipSetId, set);
  // The wipe keeps the highest identifier, so the new location gets 3 although it lands in slot 1.
  // Were numbering to start again at 1, the old reports would suddenly belong to Attic.
  EXPECT_EQ(AddLocation("Attic"), 3);
  EXPECT_EQ(db().Locations().At(1).name, "Attic");
  // The check finds the reports' links to the wiped locations, as the screen's note warns.
  EXPECT_THAT(CheckStores(db()).problems, testing::Contains(HasSubstr("not stored")));
}

TEST_F(MaintainDatasetScreenTest, SubmitAndBackWaitWhileARebuildRuns) {
  AddLocation("Home");
  screen->cbRLoc.checked = true;
  // A Yes is ready, so if the nested Submit got as far as asking, the location would really be
  // deleted and the checks below would fail.
  host.yesNoAnswers = {true};
  // Runs inside the outer Submit, at each refresh including the closing one, so the screen has to
  // count as busy until the rebuild is completely over.
  display.onRefresh = [this] {
    screen->cbLoc.checked = true;
    screen->Submit();
    screen->Back();
    // Unchecked again because the outer Submit turns to deletions after its rebuilds and would
    // otherwise find the box marked and ask.
    screen->cbLoc.checked = false;
  };
  screen->Submit();
  EXPECT_TRUE(host.questions.empty());
  EXPECT_FALSE(screen->closeRequested);
  EXPECT_EQ(db().Locations().RecordCount(), 1);
  // The busy state must end with the outer Submit, or Submit and Back would stay blocked for good.
  EXPECT_FALSE(screen->Busy());
}

TEST_F(MaintainDatasetScreenTest, BackClosesTheScreen) {
  screen->Back();
  EXPECT_TRUE(screen->closeRequested);
  EXPECT_THAT(PendingLog() + DebugLog(), HasSubstr("Close"));
  // Activation withdraws the request, so the same screen object can be opened again without
  // closing at once.
  screen->Activate();
  EXPECT_FALSE(screen->closeRequested);
}

TEST(WaitScreenTest, OkStaysOffUntilTheFirstRebuildIsDoneAndResetsTheStatus) {
  WaitScreen wait;
  EXPECT_EQ(wait.caption, "Please Wait");
  EXPECT_EQ(wait.lTitle.caption, "Please Wait...");
  EXPECT_EQ(wait.lMessage.caption, " Answering your request may take some moments.");
  EXPECT_EQ(wait.lStatus.caption, "Generating data...");
  EXPECT_FALSE(wait.Button1.enabled);
  wait.ShowProgress(12, 345);
  EXPECT_EQ(wait.lStatus.caption, "Generating Data... 12 of 345 items");
  wait.Done();
  EXPECT_TRUE(wait.Button1.enabled);
  wait.OK();
  EXPECT_TRUE(wait.closeRequested);
  // The reset text has a capital D, unlike the caption of a new window, so the two cannot share
  // one constant.
  EXPECT_EQ(wait.lStatus.caption, "Generating Data...");
  wait.Activate();
  EXPECT_FALSE(wait.closeRequested);
}

}  // namespace
}  // namespace dk::test
