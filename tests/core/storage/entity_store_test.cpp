// The stores as they write the data folder: file images, identifiers, counts, defaults, dates,
// and refusals.

#include <gmock/gmock.h>

#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::HasSubstr;

using EntityStoreTest = StoreFixture;

// The table names the expected folder contents. Record files begin with three counts (live
// records, slots used, highest identifier given), all zero here. Index headers hold an entry
// count, a key kind (1 integer, 3 text) and a direction, where false means descending. A renamed
// file or a flipped direction therefore fails on its own row.
TEST_F(EntityStoreTest, AFreshFolderGetsEmptyRecordFilesAndIndexes) {
  const struct {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"Locations.DB", RecordHeader(0, 0, 0)},   {"Networks.DB", RecordHeader(0, 0, 0)},
      {"EquipSets.DB", RecordHeader(0, 0, 0)},   {"Equipment.DB", RecordHeader(0, 0, 0)},
      {"Stations.DB", RecordHeader(0, 0, 0)},    {"ReceptionReport.DB", RecordHeader(0, 0, 0)},
      {"NewLogEntry.DB", RecordHeader(0, 0, 0)}, {"RadioBand.DB", RecordHeader(0, 0, 0)},
      {"lIdxId.idx", IndexHeader(0, 1, true)},   {"lIdxN.idx", IndexHeader(0, 3, true)},
      {"nIdxId.idx", IndexHeader(0, 1, true)},   {"nIdxN.idx", IndexHeader(0, 3, true)},
      {"nIdxA.idx", IndexHeader(0, 3, true)},    {"esIdxId.idx", IndexHeader(0, 1, true)},
      {"esIdxN.idx", IndexHeader(0, 3, true)},   {"eIdxId.idx", IndexHeader(0, 1, true)},
      {"eIdxN.idx", IndexHeader(0, 3, true)},    {"sIdxId.idx", IndexHeader(0, 1, true)},
      {"sIdxC.idx", IndexHeader(0, 3, true)},    {"sIdxP.idx", IndexHeader(0, 3, true)},
      {"rIdxId.idx", IndexHeader(0, 1, true)},   {"rIdxD.idx", IndexHeader(0, 3, false)},
      {"nleIdxId.idx", IndexHeader(0, 1, true)}, {"nleIdxD.idx", IndexHeader(0, 3, false)},
      {"rbIdxId.idx", IndexHeader(0, 1, true)},  {"rbIdxN.idx", IndexHeader(0, 3, false)},
      {"rbIdxF.idx", IndexHeader(0, 3, true)},
  };
  for (const auto& c : cases) EXPECT_EQ(Bytes(c.file), c.bytes) << c.file;
  // The loop alone would pass with an extra file in the folder; comparing the sizes catches that.
  EXPECT_EQ(Snapshot().size(), std::size(cases));
  EXPECT_EQ(op().stationCount, 0);
}

TEST_F(EntityStoreTest, SavedNetworksAreWrittenByteForByte) {
  AddNetwork("Radio Beta", "RB");
  AddNetwork("Alpha Net", "AN");
  // A slot holds the identifier, the name, the abbreviation and an int32 that is zero in both
  // records. There are no separators, so a changed field width would shift everything after it.
  const auto slot = [](int32_t id, const std::string& name, const std::string& abbr) {
    return Le32(id) + Text(name, 30) + Text(abbr, 10) + Le32(0);
  };
  EXPECT_EQ(Bytes("Networks.DB"),
            RecordHeader(2, 2, 2) + slot(1, "Radio Beta", "RB") + slot(2, "Alpha Net", "AN"));
  EXPECT_EQ(Bytes("nIdxId.idx"), IndexHeader(2, 1, true) + IntEntry(1, 1) + IntEntry(2, 2));
  // Entries pair a record number with its key. "Alpha Net" was saved second, so record 2 leads
  // here, while the record file keeps the slots in the order of saving.
  EXPECT_EQ(Bytes("nIdxN.idx"),
            IndexHeader(2, 3, true) + TextEntry(2, "Alpha Net") + TextEntry(1, "Radio Beta"));
  EXPECT_EQ(Bytes("nIdxA.idx"), IndexHeader(2, 3, true) + TextEntry(2, "AN") + TextEntry(1, "RB"));
  EXPECT_EQ(op().networkCount, 2);
}

TEST_F(EntityStoreTest, StationIndexesHoldCatalogueAndPlaceKeys) {
  StationRec s = MakeStation(1010000, "XYZ");
  s.country = "Canada";
  s.provState = "ON";
  s.city = "Toronto";
  ASSERT_EQ(db().Save(Instance::kMain, s), 1);
  StationRec off = MakeStation(540000, "CBK");
  off.active = false;
  ASSERT_EQ(db().Save(Instance::kMain, off), 2);
  // The catalogue key is the station's number padded to 16 digits, then A for an active or Z for
  // an inactive station, then the call text. The padding makes text order agree with numeric
  // order: 540000 comes before 1010000, although unpadded "1010000" would sort before "540000".
  EXPECT_EQ(Bytes("sIdxC.idx"), IndexHeader(2, 3, true) + TextEntry(2, "0000000000540000ZCBK") +
                                    TextEntry(1, "0000000001010000AXYZ"));
  // The place key joins country, province or state and city without separators. A station with no
  // place gets an empty key, which sorts before the others.
  EXPECT_EQ(Bytes("sIdxP.idx"),
            IndexHeader(2, 3, true) + TextEntry(2, "") + TextEntry(1, "CanadaONToronto"));
  EXPECT_EQ(Bytes("Stations.DB").size(), 17u + 2 * 1288u);
}

TEST_F(EntityStoreTest, DeletedSlotsKeepTheirDataAndAreNeverReused) {
  AddLocation("One");
  const int32_t two = AddLocation("Two");
  AddLocation("Three");
  ASSERT_EQ(db().Delete<LocationRec>(two), 0);
  const std::string file = Bytes("Locations.DB");
  // Deleting one of three lowers the live count to 2 but leaves slots used and highest identifier
  // at 3.
  EXPECT_EQ(file.substr(0, 17), RecordHeader(2, 3, 3));
  // Slot 2 starts after the 17-byte header and one 229-byte slot, at offset 246. The delete zeroes
  // its identifier, yet the length byte and text of "Two" remain at offset 8.
  const std::string slot2 = file.substr(17 + 229, 229);
  EXPECT_EQ(slot2.substr(0, 4), Le32(0));
  EXPECT_EQ(slot2.substr(8, 4), std::string("\x03Two", 4));
  EXPECT_EQ(db().Locations().At(2).locId, 0);
  // The new location takes identifier 4 and slot 4, not the freed slot 2, so a record number held
  // elsewhere cannot come to mean another record.
  EXPECT_EQ(AddLocation("Four"), 4);
  EXPECT_EQ(db().Locations().SlotsUsed(), 4);
  EXPECT_EQ(op().locationCount, 3);
  EXPECT_EQ(Bytes("lIdxN.idx"), IndexHeader(3, 3, true) + TextEntry(4, "Four") +
                                    TextEntry(1, "One") + TextEntry(3, "Three"));
}

TEST_F(EntityStoreTest, IdentifiersRiseAndAreNeverGivenTwice) {
  for (int i = 0; i < 9; ++i) AddNetwork("N" + std::to_string(i), "A");
  db().Empty<NetworkRec>();
  // Emptying resets the live and slot counts but keeps the highest identifier, 9. The next save
  // therefore goes to record 1 with identifier 10, and an old reference to 1 through 9 cannot
  // match a new record.
  EXPECT_EQ(Bytes("Networks.DB"), RecordHeader(0, 0, 9));
  EXPECT_EQ(Bytes("nIdxA.idx"), IndexHeader(0, 3, true));
  EXPECT_EQ(op().networkCount, 0);
  NetworkRec next;
  EXPECT_EQ(db().Save(Instance::kMain, next), 1);
  EXPECT_EQ(next.netId, 10);

  NetworkRec given;
  // An identifier set by the caller that is not yet stored makes an insert, and it raises the
  // highest one given: after 20 the next automatic identifier is 21, not 11.
  given.netId = 20;
  EXPECT_EQ(db().Save(Instance::kMain, given), 2);
  EXPECT_EQ(given.netId, 20);
  NetworkRec after;
  db().Save(Instance::kMain, after);
  EXPECT_EQ(after.netId, 21);
}

TEST_F(EntityStoreTest, SavingAgainUpdatesInPlace) {
  StationRec s = MakeStation(1010000, "XYZ");
  StationRec seed = MakeStation(1, "S");
  // Starting from identifier 12 keeps identifiers and record numbers apart: the next station has
  // identifier 13 in record 2, so mixing up the two would show.
  seed.stationId = 12;
  db().Save(Instance::kMain, seed);
  ASSERT_EQ(db().Save(Instance::kMain, s), 2);
  EXPECT_EQ(s.stationId, 13);
  s.name = "Renamed";
  s.recNo = 99;  // a wrong record number from the caller must not send the write elsewhere
  // Save returns the new record number for an insert but 0 for an update. The record is found by
  // its identifier, and the caller's recNo is corrected from 99 to 2.
  EXPECT_EQ(db().Save(Instance::kMain, s), 0);
  EXPECT_EQ(s.recNo, 2);
  EXPECT_EQ(db().Stations().At(2).name, "Renamed");
  EXPECT_EQ(db().Stations().SlotsUsed(), 2);
}

TEST_F(EntityStoreTest, TheFirstLocationAndSetBecomeDefaultsAndDefaultsMoveOnDelete) {
  AddLocation("Five", 5);
  AddLocation("Six");
  AddLocation("Seven");
  EXPECT_EQ(op().defaultLocId, 5);
  // Making 6 the default forces the fallback when it is deleted. The fallback looks at table entry
  // 1 and does not search on, which is why the default later becomes 0 while location 7 is still
  // stored in entry 3.
  op().defaultLocId = 6;
  ASSERT_EQ(db().Delete<LocationRec>(6), 0);
  EXPECT_EQ(op().defaultLocId, 5);  // the location in table entry 1
  ASSERT_EQ(db().Delete<LocationRec>(5), 0);
  EXPECT_EQ(op().defaultLocId, 0);  // table entry 1 is now a deleted slot
  ASSERT_EQ(db().Delete<LocationRec>(7), 0);
  EXPECT_EQ(op().defaultLocId, 0);
  EXPECT_THAT(Bytes("Operator.txt"), HasSubstr("\r\n0\r\n0\r\nFalse"));

  const int32_t set = AddSet("Portable");
  EXPECT_EQ(op().defaultEquipSetId, set);
  ASSERT_EQ(db().Delete<EquipSetRec>(set), 0);
  EXPECT_EQ(op().defaultEquipSetId, 0);
}

TEST_F(EntityStoreTest, OperatorSettingsAreWrittenByTheFlushNotByEverySave) {
  AddLocation("Home");
  const std::string before = Bytes("Operator.txt");
  AddLocation("Cabin");
  AddLocation("Camp");
  EXPECT_EQ(op().locationCount, 3);
  // The count in memory is already 3 while the settings file still has its earlier bytes. Until
  // the flush, the marker file dialkeeper.dirty shows that changes are waiting.
  EXPECT_EQ(ReadBytes(Data("Operator.txt")), before);
  EXPECT_TRUE(std::filesystem::exists(Data("dialkeeper.dirty")));
  ASSERT_TRUE(db().Flush());
  EXPECT_NE(ReadBytes(Data("Operator.txt")), before);
  EXPECT_FALSE(std::filesystem::exists(Data("dialkeeper.dirty")));
  Restart();
  EXPECT_EQ(op().locationCount, 3);
}

TEST_F(EntityStoreTest, DatesWidenTheOperatorRangesOnEverySave) {
  AddStation(1010000, "XYZ");
  AddReport(1, "0000-00-00@00:00");
  EXPECT_EQ(op().firstRRDate, "0000-00-00@00:00");
  EXPECT_EQ(op().latestRRDate, "0000-00-00@00:00");
  AddReport(1, "2024-03-05@21:30");
  // A date inside the range moves neither end. The all-zero date takes part as an ordinary value
  // and sorts below real dates, so it stays the first report date.
  AddReport(1, "2019-01-01@09:05");
  EXPECT_EQ(op().firstRRDate, "0000-00-00@00:00");
  EXPECT_EQ(op().latestRRDate, "2024-03-05@21:30");
  AddLogEntry("2020-06-01@12:00");
  // Saving an older entry after a newer one moves the first date back to 2018 and leaves the
  // latest at 2020.
  AddLogEntry("2018-06-01@12:00");
  EXPECT_EQ(op().firstLogDate, "2018-06-01@12:00");
  EXPECT_EQ(op().latestLogDate, "2020-06-01@12:00");
  EXPECT_THAT(Bytes("Operator.txt"), HasSubstr("2018-06-01@12:00\r\n2020-06-01@12:00\r\n"
                                               "0000-00-00@00:00\r\n2024-03-05@21:30\r\n"));
  // The descending date index lists the newest first.
  EXPECT_EQ(Bytes("rIdxD.idx"), IndexHeader(3, 3, false) + TextEntry(2, "2024-03-05@21:30") +
                                    TextEntry(3, "2019-01-01@09:05") +
                                    TextEntry(1, "0000-00-00@00:00"));
}

TEST_F(EntityStoreTest, DeletingWhatIsNotStoredChangesNothing) {
  AddStation(1010000, "XYZ");
  const auto before = Snapshot();
  // The lookup for identifier 77 fails, and its -1 appears in the warning as the record number.
  // The result is 255 here, but 254 from the report store, which holds nothing.
  EXPECT_EQ(db().Delete<StationRec>(77), 255);
  EXPECT_THAT(DebugLog(), HasSubstr("WARNING: Warning: RecNo is out of range (-1)"));
  EXPECT_EQ(db().Delete<LocationRec>(77), 255);
  EXPECT_EQ(db().Delete<ReceptionReportRec>(1), 254);  // no report stored at all
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(EntityStoreTest, AfterDeletingOneNetworkTheLastCanStillBeDeleted) {
  AddNetwork("A", "A");
  AddNetwork("B", "B");
  AddNetwork("C", "C");
  ASSERT_EQ(db().Delete<NetworkRec>(1), 0);
  // Two records are live but the last one sits in slot 3. A range check against the live count
  // would wrongly refuse it; the limit has to be the slots used.
  EXPECT_EQ(db().Delete<NetworkRec>(3), 0);
  EXPECT_EQ(Bytes("nIdxId.idx"), IndexHeader(1, 1, true) + IntEntry(2, 2));
}

TEST_F(EntityStoreTest, StagingInsertsChangeNoCountOrDefault) {
  ASSERT_EQ(db().Locations().CreateStaging(), 0);
  LocationRec r;
  r.name = "Imported";
  r.oldId = 40;
  // A staging save returns its record number like a main save, but leaves the operator's count and
  // default alone. CreateStaging has to come first, and the staging index is keyed by oldId, here
  // 40.
  EXPECT_EQ(db().Save(Instance::kStaging, r), 1);
  EXPECT_EQ(op().locationCount, 0);
  EXPECT_EQ(op().defaultLocId, 0);
  EXPECT_EQ(Bytes("alIdxOldId.idx"), IndexHeader(1, 1, true) + IntEntry(1, 40));
  EXPECT_EQ(db().Locations().FindStaged("Imported", [](const LocationRec& l) { return l.name; }),
            1);
  // FindStaged compares the text that the callback takes from a record; with no match it returns
  // -2.
  EXPECT_EQ(db().Locations().FindStaged("Other", [](const LocationRec& l) { return l.name; }), -2);
  db().Locations().Close(Instance::kStaging);
}

TEST_F(EntityStoreTest, AStoreAtItsLastIdentifierRefusesWithoutWriting) {
  NetworkRec top;
  // Giving 32767 by hand reaches the identifier limit with a single slot in use, so the refusal
  // cannot come from a full table. Files and count must stay as they were.
  top.netId = 32767;
  ASSERT_EQ(db().Save(Instance::kMain, top), 1);
  const auto before = Snapshot();
  NetworkRec more;
  EXPECT_EQ(db().Save(Instance::kMain, more), kSaveRefusedFull);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_THAT(DebugLog(), HasSubstr("The network store is full"));
  EXPECT_EQ(op().networkCount, 1);
}

TEST_F(EntityStoreTest, AStoreAtItsTableCapacityRefuses) {
  for (int i = 0; i < 255; ++i) AddEquipment("E" + std::to_string(i));
  EquipmentRec one_more;
  // The table takes 255 equipment records; the 256th save is refused and the slot count stays at
  // 255.
  EXPECT_EQ(db().Save(Instance::kMain, one_more), kSaveRefusedFull);
  EXPECT_EQ(db().Equipment().SlotsUsed(), 255);
}

}  // namespace
}  // namespace dk::test
