// Writes the disk refuses part-way: an in-place update or a cascade's run of slots that comes
// back short or failed leaves every slot on disk byte for byte its old or its new version, the
// save reports the failure in true words, and the folder checks sound afterwards.

#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "faulty_disk.h"
#include "storage/record_layout.h"
#include "storage/store_check.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::IsEmpty;

class RefusedWriteTest : public StoreFixture {
 protected:
  // The slots of a record file as they are on disk, read from its bytes.
  std::vector<std::string> SlotsOnDisk(std::string_view file, size_t slotSize) {
    const std::string bytes = ReadBytes(Data(file));
    std::vector<std::string> slots;
    for (size_t at = kRecordHeaderSize; at + slotSize <= bytes.size(); at += slotSize)
      slots.push_back(bytes.substr(at, slotSize));
    return slots;
  }
  std::string StationSlot(int32_t id) {
    const int rn = db().Stations().Find(id);
    return SlotsOnDisk(StoreKind<StationRec>::kFile, RecordLayout<StationRec>::kSize).at(rn - 1);
  }
  void SetStationDisk(DiskWrite write) {
    db().Stations().File(Instance::kMain).SetDiskWrite(std::move(write));
  }
};

// The slogan sits in the first half of a station's slot and the city in the second: a write cut
// in half would leave the new slogan beside the old city.
TEST_F(RefusedWriteTest, AnUpdateTheDiskRefusesPartWayLeavesTheOldSlotWhole) {
  const struct {
    const char* name;
    Disk disk;
    const char* failure;
  } cases[] = {
      {"half the slot taken", {Fault::kHalf}, "The disk is full: nothing was stored."},
      {"disk full", {Fault::kError, ENOSPC}, "The disk is full: nothing was stored."},
      {"I/O error",
       {Fault::kError, EIO},
       "The disk reported an error (Input/output error): nothing was stored."},
      {"I/O error after half the slot",
       {Fault::kHalfThenError, EIO},
       "The disk reported an error (Input/output error): nothing was stored."},
      {"half taken and the old bytes refused too",
       {Fault::kHalf, ENOSPC, true},
       "The disk is full: part of a record reached Stations.DB and its old version could not be "
       "written back yet; Dialkeeper writes it back with the next change of this kind and when "
       "it closes."},
  };
  // An import's merge updates stored stations inside a bulk load, through the same save.
  const struct {
    const char* name;
    std::function<int(StationRec&)> save;
  } ways[] = {
      {"save", [&](StationRec& s) { return db().Save(Instance::kMain, s); }},
      {"merge-style update",
       [&](StationRec& s) {
         db().Stations().BeginBulk(Instance::kMain);
         const int result = db().Stations().Save(Instance::kMain, s);
         EXPECT_TRUE(db().Stations().EndBulk(Instance::kMain));
         return result;
       }},
  };
  StationRec station = MakeStation(1010000, "CFRB");
  station.slogans = "Old slogan";
  station.city = "Old city";
  ASSERT_GT(db().Save(Instance::kMain, station), 0);
  AddStation(880000, "WCBS");
  Flush();
  for (const auto& way : ways) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(way.name) + ": " + c.name);
      const std::string oldSlot = StationSlot(station.stationId);
      const std::string oldFile = ReadBytes(Data("Stations.DB"));
      StationRec changed = Stored<StationRec>(station.stationId);
      changed.slogans = "New slogan";
      changed.city = "New city";

      SetStationDisk(Faulty(c.disk));
      EXPECT_EQ(way.save(changed), kSaveFailedWrite);
      EXPECT_EQ(db().LastFailure(), c.failure);
      EXPECT_EQ(StationSlot(station.stationId) != oldSlot, c.disk.staysBroken);
      // What the program shows is the stored version.
      EXPECT_EQ(Stored<StationRec>(station.stationId).slogans, "Old slogan");

      SetStationDisk({});
      Restart();
      EXPECT_EQ(StationSlot(station.stationId), oldSlot);
      EXPECT_EQ(ReadBytes(Data("Stations.DB")), oldFile);
      EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
      EXPECT_EQ(Stored<StationRec>(station.stationId).city, "Old city");
    }
  }
  // Once the disk takes writes, the same change is stored whole.
  StationRec changed = Stored<StationRec>(station.stationId);
  changed.slogans = "New slogan";
  changed.city = "New city";
  ASSERT_EQ(db().Save(Instance::kMain, changed), 0);
  const StationRec onDisk =
      db().Stations().File(Instance::kMain).ReadRecord(db().Stations().Find(station.stationId));
  EXPECT_EQ(onDisk.slogans, "New slogan");
  EXPECT_EQ(onDisk.city, "New city");
}

// The kernel's own short write: a file size limit inside the slot lets the update's write store
// its first part and cut off the rest.
TEST_F(RefusedWriteTest, AWriteTheKernelCutsShortLeavesTheOldSlotWhole) {
  AddStation(880000, "WCBS");
  StationRec station = MakeStation(1010000, "CFRB");
  station.slogans = "Old slogan";
  station.city = "Old city";
  ASSERT_GT(db().Save(Instance::kMain, station), 0);
  Flush();
  const std::string oldFile = ReadBytes(Data("Stations.DB"));
  StationRec changed = Stored<StationRec>(station.stationId);
  changed.slogans = "New slogan";
  changed.city = "New city";
  {
    FullDisk full(kRecordHeaderSize + RecordLayout<StationRec>::kSize + 600);
    EXPECT_EQ(db().Save(Instance::kMain, changed), kSaveFailedWrite);
  }
  EXPECT_EQ(db().LastFailure(), "The disk is full: nothing was stored.");
  EXPECT_EQ(ReadBytes(Data("Stations.DB")), oldFile);
  EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
}

// A slot the disk left half written, when even its old bytes were refused, is put back by the
// next write of that file once the disk takes writes again.
TEST_F(RefusedWriteTest, AHalfWrittenSlotIsPutBackByTheNextChangeOfItsKind) {
  StationRec station = MakeStation(1010000, "CFRB");
  station.slogans = "Old slogan";
  ASSERT_GT(db().Save(Instance::kMain, station), 0);
  const int32_t other = AddStation(880000, "WCBS");
  const std::string oldSlot = StationSlot(station.stationId);
  StationRec changed = Stored<StationRec>(station.stationId);
  changed.slogans = "New slogan";
  changed.city = "New city";

  SetStationDisk(Faulty({Fault::kHalf, ENOSPC, true}));
  ASSERT_EQ(db().Save(Instance::kMain, changed), kSaveFailedWrite);
  ASSERT_NE(StationSlot(station.stationId), oldSlot);
  SetStationDisk({});
  StationRec next = Stored<StationRec>(other);
  next.slogans = "Another";
  ASSERT_EQ(db().Save(Instance::kMain, next), 0);
  EXPECT_FALSE(db().Stations().File(Instance::kMain).HasTornSlots());
  EXPECT_EQ(StationSlot(station.stationId), oldSlot);
  EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
}

// A rename that other records copy rewrites their slots in one run; a run the disk cuts short
// leaves each slot old or new, never part of each, and the next start finishes the rename.
TEST_F(RefusedWriteTest, ACascadeRunTheDiskCutsShortLeavesEverySlotOldOrNew) {
  const struct {
    const char* name;
    std::string_view file;
    size_t slotSize;
    std::function<void(DiskWrite)> setDisk;
    std::function<void()> populate;
    std::function<void()> rename;
  } cases[] = {
      {"location into reception reports", StoreKind<ReceptionReportRec>::kFile,
       RecordLayout<ReceptionReportRec>::kSize,
       [&](DiskWrite w) { db().Reports().File(Instance::kMain).SetDiskWrite(std::move(w)); },
       [&] {
         const int32_t home = AddLocation("Home");
         const int32_t station = AddStation(1010000, "CFRB");
         for (int day = 1; day <= 5; ++day)
           AddReport(station, "2024-03-0" + std::to_string(day) + "@21:30", home);
       },
       [&] {
         LocationRec home = Stored<LocationRec>(1);
         home.name = "Home Base";
         EXPECT_EQ(db().Save(Instance::kMain, home), kSaveFailedWrite);
       }},
      {"network into stations", StoreKind<StationRec>::kFile, RecordLayout<StationRec>::kSize,
       [&](DiskWrite w) { db().Stations().File(Instance::kMain).SetDiskWrite(std::move(w)); },
       [&] {
         const int32_t net = AddNetwork("Canadian Broadcasting", "CBC");
         for (int i = 1; i <= 5; ++i) {
           StationRec s = MakeStation(500000 + 10000 * i, "CB" + std::to_string(i));
           s.netId = net;
           s.network = "CBC";
           ASSERT_GT(db().Save(Instance::kMain, s), 0);
         }
       },
       [&] {
         NetworkRec net = Stored<NetworkRec>(1);
         net.abbreviation = "RADIO-CAN";
         EXPECT_EQ(db().Save(Instance::kMain, net), kSaveFailedWrite);
       }},
      {"equipment item into sets", StoreKind<EquipSetRec>::kFile, RecordLayout<EquipSetRec>::kSize,
       [&](DiskWrite w) { db().EquipSets().File(Instance::kMain).SetDiskWrite(std::move(w)); },
       [&] {
         const int32_t radio = AddEquipment("Old radio");
         for (int i = 1; i <= 5; ++i) AddSet("Set " + std::to_string(i), radio, "Old radio");
       },
       [&] {
         EquipmentRec radio = Stored<EquipmentRec>(1);
         radio.name = "Renamed radio";
         EXPECT_EQ(db().Save(Instance::kMain, radio), kSaveFailedWrite);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEmpty();
    c.populate();
    Flush();
    const auto before = SlotsOnDisk(c.file, c.slotSize);

    c.setDisk(Faulty({Fault::kHalf}));
    c.rename();
    const auto cut = SlotsOnDisk(c.file, c.slotSize);
    c.setDisk({});
    Restart();  // the marker names the rename, and this start finishes it
    const auto after = SlotsOnDisk(c.file, c.slotSize);

    ASSERT_EQ(cut.size(), before.size());
    ASSERT_EQ(after.size(), before.size());
    size_t olds = 0, news = 0;
    for (size_t i = 0; i < cut.size(); ++i) {
      SCOPED_TRACE("slot " + std::to_string(i + 1));
      EXPECT_TRUE(cut[i] == before[i] || cut[i] == after[i]);
      olds += cut[i] == before[i] && before[i] != after[i];
      news += cut[i] == after[i] && before[i] != after[i];
    }
    // The run was really cut: some slots were written, some not.
    EXPECT_GT(olds, 0u);
    EXPECT_GT(news, 0u);
    EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
  }
}

}  // namespace
}  // namespace dk::test
