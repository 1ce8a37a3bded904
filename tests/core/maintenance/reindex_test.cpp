// Rebuilding indexes: the files come out byte for byte as the stores write them, damaged or
// missing index files are whole again afterwards, and only the named datasets are touched.

#include "maintenance/reindex.h"

#include <gmock/gmock.h>

#include "storage/store_check.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Every call as a line, to see the order of a rebuild.
class RecordedProgress : public ReindexProgress {
 public:
  // The three calls give lines of different shape, so one list can show them all in order:
  // "networks start 1", "networks 1/1", "networks done 1/1".
  void Started(Dataset d, int32_t slots) override {
    calls.push_back(std::string(DatasetWord(d)) + " start " + std::to_string(slots));
  }
  void AtSlot(Dataset d, int32_t slot, int32_t slots) override {
    calls.push_back(std::string(DatasetWord(d)) + " " + std::to_string(slot) + "/" +
                    std::to_string(slots));
  }
  void Finished(Dataset d, int32_t entered, int32_t slots) override {
    calls.push_back(std::string(DatasetWord(d)) + " done " + std::to_string(entered) + "/" +
                    std::to_string(slots));
  }
  std::vector<std::string> calls;
};

// Most tests here fill the stores, spoil or remove index files, rebuild, and then compare the
// files on disk with known bytes as well as asking CheckStores for problems.
class ReindexTest : public StoreFixture {
 protected:
  // Every kind, with deleted slots, equal keys and reports and log entries out of date order.
  void Populate() {
    const int32_t home = AddLocation("Home");
    AddLocation("Home");
    // Added and deleted at once, so that a blank slot lies between live ones and a rebuild has to
    // step over it while the later slots keep their numbers.
    db().Delete<LocationRec>(AddLocation("Gone"));
    AddLocation("Attic");
    const int32_t set = AddSet("Portable");
    AddSet("Base");
    AddEquipment("R75");
    AddEquipment("Loop");
    AddNetwork("Canadian Broadcasting", "CBC");
    db().Delete<NetworkRec>(AddNetwork("Gone", "G"));
    AddNetwork("Radio France", "RF");
    const int32_t s = AddStation(1010000, "CFRB");
    // The same frequency and call are saved again two stations later, with a deleted station
    // between them, so equal keys come from slots that are not neighbours.
    AddStation(540000, "CBK");
    db().Delete<StationRec>(AddStation(680000, "CJOB"));
    AddStation(540000, "CBK");
    // Four reports are saved and the third is deleted, which leaves identifiers 1, 2 and 4.
    // Reports 1 and 4 share a date, and report 2 is older than both.
    AddReport(s, "2024-03-05@21:30", home, set);
    AddReport(s, "2023-01-01@01:00", home, set);
    db().Delete<ReceptionReportRec>(AddReport(s, "2025-01-01@01:00"));
    AddReport(s, "2024-03-05@21:30");
    AddLogEntry("2024-03-05@21:31", home, set);
    AddLogEntry("2022-03-06@21:31");
    AddLogEntry("2024-03-05@21:31");
    for (const auto& [name, low] : {std::pair{"MW", 530000}, {"LW", 150000}, {"SW", 2300000}}) {
      RadioBandRec band;
      band.name = name;
      band.lowFreqHz = low;
      db().Save(Instance::kMain, band);
    }
    // Identifier 2 is LW, the second band saved, so MW and SW remain on either side of a blank
    // slot.
    db().Delete<RadioBandRec>(2);
  }
  // Narrows the snapshot to the index files, so that a comparison is not upset by changes in the
  // other files of the folder.
  std::map<std::string, std::string> IndexFiles() {
    std::map<std::string, std::string> files;
    for (const auto& [name, bytes] : Snapshot())
      if (name.ends_with(".idx")) files[name] = bytes;
    return files;
  }
};

TEST_F(ReindexTest, RebuiltIndexesAreByteIdenticalToTheStoresOwn) {
  Populate();
  Restart();
  // Taken before the rebuild, so these are the bytes the stores wrote by themselves.
  const auto before = Snapshot();
  const int32_t reportSlots = db().Reports().SlotsUsed();
  RecordedProgress progress;
  const auto results = Reindex(db(), {}, progress);
  // The whole snapshot is compared, not just the indexes: a rebuild may not alter a data file
  // either.
  EXPECT_EQ(Snapshot(), before);
  ASSERT_EQ(results.size(), 8u);
  // An empty list of datasets means all eight, and in screen order the reports come sixth, at
  // index 5.
  EXPECT_EQ(results[5].dataset, Dataset::kReports);
  EXPECT_TRUE(results[5].rebuilt);
  // The deleted report still occupies its slot, so 4 slots are read but only 3 entries go into the
  // index.
  EXPECT_EQ(results[5].slotsUsed, 4);
  EXPECT_EQ(results[5].entered, 3);
  EXPECT_EQ(db().Reports().SlotsUsed(), reportSlots);
  EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
  // The rebuilt indexes serve the program as before.
  EXPECT_EQ(db().Reports().At(db().Reports().Find(4)).date, "2024-03-05@21:30");
}

// A hand-made example: the descending date index keeps equal dates in slot order.
TEST_F(ReindexTest, TheDateIndexIsWrittenNewestFirst) {
  const int32_t s = AddStation(1010000, "CFRB");
  AddReport(s, "2023-01-01@01:00");
  AddReport(s, "2024-03-05@21:30");
  AddReport(s, "2023-01-01@01:00");
  std::filesystem::remove(Data("rIdxD.idx"));
  std::filesystem::remove(Data("rIdxId.idx"));
  RecordedProgress progress;
  ReindexDataset(db(), Dataset::kReports, progress);
  // The false in the header marks descending order. Slot 2 holds the 2024 report and comes first;
  // slots 1 and 3 share a 2023 date and follow as 1, then 3. Simply reversing an ascending index
  // would give 3, then 1.
  EXPECT_EQ(Bytes("rIdxD.idx"), IndexHeader(3, 3, false) + TextEntry(2, "2024-03-05@21:30") +
                                    TextEntry(1, "2023-01-01@01:00") +
                                    TextEntry(3, "2023-01-01@01:00"));
  EXPECT_EQ(Bytes("rIdxId.idx"),
            IndexHeader(3, 1, true) + IntEntry(1, 1) + IntEntry(2, 2) + IntEntry(3, 3));
  // Each slot is reported, the last one included, between one start and one finish.
  EXPECT_THAT(progress.calls, ElementsAre("reception-reports start 3", "reception-reports 1/3",
                                          "reception-reports 2/3", "reception-reports 3/3",
                                          "reception-reports done 3/3"));
}

TEST_F(ReindexTest, DamagedIndexesAreWholeAgain) {
  Populate();
  Restart();
  // Kept before the damage is done; the rebuilt files are compared with these bytes at the end.
  const auto sound = IndexFiles();
  LineIndex& index = ctx->Index();
  // Damage while the program runs: files gone or overwritten, entries that name nothing.
  std::filesystem::remove(Data("sIdxC.idx"));
  std::filesystem::remove(Data("nleIdxId.idx"));
  WriteBytes(Data("lIdxN.idx"), "not an index");
  // These calls go straight to the index and bypass the stores, so no record changes with them. No
  // network has identifier 77, and no band has slot 9, since only three were saved.
  index.Idx_Insert_Int(db().Networks().IdIndex(Instance::kMain), 77, 2);
  index.Idx_Insert_Str(db().Bands().TextIndexes(Instance::kMain)[1], "0000000000000001", 9);
  // The opposite damage: the first equipment set is still stored, but its identifier entry is
  // gone.
  index.Idx_Delete_Int(db().EquipSets().IdIndex(Instance::kMain), 1, 1);
  // Makes sure the check notices the damage; without this, its clean result after the rebuild
  // would prove little.
  ASSERT_THAT(CheckStores(db()).problems, Not(IsEmpty()));
  RecordedProgress progress;
  Reindex(db(), {}, progress);
  EXPECT_EQ(IndexFiles(), sound);
  EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
}

// An index file opened with flags the store never writes would keep them through a clear.
TEST_F(ReindexTest, AnIndexWithForeignFlagsIsMadeAfresh) {
  AddLocation("Home");
  AddLocation("Attic");
  ShutDown(*ctx);
  // Read after the shutdown and before the flags are changed, so it is the file as the store left
  // it.
  const std::string sound = Bytes("lIdxN.idx");
  std::string flipped = sound;
  flipped[5] = 0;  // descending
  flipped[6] = 1;  // unique
  flipped[7] = 0;
  WriteBytes(Data("lIdxN.idx"), flipped);
  // The new context opens the index with the altered flags, which is the state the rebuild has to
  // undo.
  ctx.reset();
  Start();
  RecordedProgress progress;
  ReindexDataset(db(), Dataset::kLocations, progress);
  // Equal bytes mean that the flags are back as well as the entries; emptying the file and filling
  // it again would have kept the altered header.
  EXPECT_EQ(Bytes("lIdxN.idx"), sound);
  EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
  LocationRec r;
  r.name = "Barn";
  EXPECT_GT(db().Save(Instance::kMain, r), 0);  // the store still reaches its index
  // Home, Attic and Barn make three. The count is taken through the handle the store holds now, so
  // it would fall short if the new name had gone to some other index.
  EXPECT_EQ(ctx->Index().EntryCount(db().Locations().TextIndexes(Instance::kMain)[0]), 3);
}

TEST_F(ReindexTest, AnEmptyStoreGetsEmptyFilesWithoutProgress) {
  std::filesystem::remove(Data("nIdxN.idx"));
  // An entry in an index whose store has no records. The rebuild has to drop it even though there
  // is no slot to read.
  ctx->Index().Idx_Insert_Int(db().Networks().IdIndex(Instance::kMain), 5, 1);
  RecordedProgress progress;
  const ReindexResult result = ReindexDataset(db(), Dataset::kNetworks, progress);
  // An empty store still counts as rebuilt: its files are written with a header and no entries,
  // but no progress call is made, not even a start or a finish.
  EXPECT_TRUE(result.rebuilt);
  EXPECT_EQ(result.slotsUsed, 0);
  EXPECT_TRUE(progress.calls.empty());
  EXPECT_EQ(Bytes("nIdxN.idx"), IndexHeader(0, 3, true));
  EXPECT_EQ(Bytes("nIdxId.idx"), IndexHeader(0, 1, true));
}

TEST_F(ReindexTest, OnlyTheNamedDatasetsAreRebuiltEachOnceInScreenOrder) {
  AddLocation("Home");
  AddStation(1010000, "CFRB");
  AddNetwork("Radio France", "RF");
  Flush();
  std::filesystem::remove(Data("sIdxId.idx"));
  // Locations are not among the named datasets, so this file has to be still absent at the end,
  // while the other two come back.
  std::filesystem::remove(Data("lIdxId.idx"));
  std::filesystem::remove(Data("nIdxId.idx"));
  RecordedProgress progress;
  // Stations are named first and twice, yet two results are expected, with networks ahead of
  // stations.
  const auto results =
      Reindex(db(), {Dataset::kStations, Dataset::kNetworks, Dataset::kStations}, progress);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].dataset, Dataset::kNetworks);
  EXPECT_EQ(results[1].dataset, Dataset::kStations);
  EXPECT_EQ(progress.calls.front(), "networks start 1");
  EXPECT_TRUE(std::filesystem::exists(Data("sIdxId.idx")));
  EXPECT_TRUE(std::filesystem::exists(Data("nIdxId.idx")));
  EXPECT_FALSE(std::filesystem::exists(Data("lIdxId.idx")));
}

TEST_F(ReindexTest, AStoreThatCannotBeChangedIsLeftAlone) {
  ShutDown(*ctx);
  // The split literal keeps \x04 from running on into the digit 2, and the length of 5 is given
  // explicitly. The twelve zero bytes are added as a separate string, since a plain literal would
  // end at its first zero.
  const std::string other = std::string(
                                "\x04"
                                "2.00",
                                5) +
                            std::string(12, '\0');
  WriteBytes(Data("Locations.DB"), other);
  // With the index gone beforehand, a rebuild that went ahead in spite of the refusal would show
  // itself by creating the file.
  std::filesystem::remove(Data("lIdxN.idx"));
  ctx.reset();
  Start();
  RecordedProgress progress;
  const ReindexResult result = ReindexDataset(db(), Dataset::kLocations, progress);
  EXPECT_FALSE(result.rebuilt);
  // The refusal comes before any progress is reported, so a caller learns of it from the result
  // and the log alone.
  EXPECT_TRUE(progress.calls.empty());
  EXPECT_FALSE(std::filesystem::exists(Data("lIdxN.idx")));
  EXPECT_EQ(Bytes("Locations.DB"), other);
  // The two log texts are joined, so the message is found whichever of them holds it.
  EXPECT_THAT(PendingLog() + DebugLog(),
              HasSubstr("Locations.DB cannot be changed; its indexes were not rebuilt."));
}

}  // namespace
}  // namespace dk::test
