// Writes a stop cuts in two: the kernel took the first part of an in-place write of slots, then
// the process was killed. The journal entry written before the slots lets the next start give a
// half-written slot its old bytes back. The torn state is made through the program's own write
// path, with a disk that stores only the first part of the write and says it took all of it (so
// the program goes on as a killed one never would), and the data folder is copied at that
// moment: the copy is what the kill leaves.

#include <gmock/gmock.h>

#include <functional>

#include "storage/record_layout.h"
#include "storage/slot_journal.h"
#include "storage/store_check.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Stores only the first keep bytes of the next write and reports it whole; later writes go to
// the disk as they are.
DiskWrite KilledAfter(size_t keep) {
  auto done = std::make_shared<bool>(false);
  return [keep, done](int fd, const void* data, size_t size, off_t offset) -> ssize_t {
    if (*done) return ::pwrite(fd, data, size, offset);
    *done = true;
    const size_t part = std::min(keep, size);
    if (part > 0 && ::pwrite(fd, data, part, offset) != static_cast<ssize_t>(part)) return -1;
    return static_cast<ssize_t>(size);
  };
}

constexpr size_t kWhole = static_cast<size_t>(-1);

class TornWriteTest : public StoreFixture {
 protected:
  void TearDown() override {
    if (m_after) ShutDown(*m_after);
    StoreFixture::TearDown();
  }
  std::filesystem::path CrashData(std::string_view name) const {
    return m_crash.Path() / "Data" / name;
  }
  // Starts a second program on a copy of the data folder as the kill left it.
  void StartOnCrashCopy() {
    if (m_after) ShutDown(*m_after);
    m_after.reset();
    std::filesystem::remove_all(m_crash.Path() / "Data");
    std::filesystem::create_directories(m_crash.Path() / "Data");
    for (const auto& e : std::filesystem::directory_iterator(Data("")))
      if (e.path().filename() != "dialkeeper.lock")
        std::filesystem::copy(e.path(), CrashData(e.path().filename().string()));
    m_after = std::make_unique<Context>(m_crash.Path(), std::make_unique<FixedClock>());
    m_report = Startup(*m_after);
    ASSERT_TRUE(m_report.ok);
  }
  template <class Rec>
  std::string SlotOnDisk(const std::filesystem::path& file, int32_t rn) {
    const size_t size = RecordLayout<Rec>::kSize;
    return ReadBytes(file).substr(kRecordHeaderSize + (rn - 1) * size, size);
  }
  template <class Rec>
  std::string SlotInTable(int32_t rn) {
    return EncodeRecord(db().Of<Rec>().At(rn));
  }
  StationRec StationWith(const std::string& call, const std::string& slogan,
                         const std::string& city) {
    StationRec s = MakeStation(1010000, call);
    s.slogans = slogan;
    s.city = city;
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s;
  }
  void SaveStation(int32_t id, const std::string& slogan, const std::string& city) {
    StationRec s = Stored<StationRec>(id);
    s.slogans = slogan;
    s.city = city;
    EXPECT_EQ(db().Save(Instance::kMain, s), 0);
  }

  TempDir m_crash;
  std::unique_ptr<Context> m_after;
  StartupReport m_report;
};

// The slogan lies in the first half of a station's slot and the city in the second; a
// location's name is copied at byte 120 of each reception report's slot.
TEST_F(TornWriteTest, ASlotAStopLeftHalfWrittenGetsItsOldBytesBack) {
  constexpr size_t kStation = RecordLayout<StationRec>::kSize;
  constexpr size_t kReport = RecordLayout<ReceptionReportRec>::kSize;
  const struct {
    const char* name;
    // Builds the folder (flushed) and returns the identifier the change is made to.
    std::function<int32_t()> populate;
    // Unflushed changes before the torn one, still covered by the same marker and journal.
    std::function<void(int32_t)> earlier;
    std::function<void(int32_t)> change;
    bool reports;  // the torn write is the reports' run, else the station's slot
    int32_t slot;  // the record number that must be whole afterwards
    size_t keep;   // bytes of the write the kill let through
    bool backToOld;
    const char* repair;
  } cases[] = {
      {"station update cut in half",
       [&] { return StationWith("CFRB", "Old slogan", "Old city").stationId; }, [](int32_t) {},
       [&](int32_t id) { SaveStation(id, "New slogan", "New city"); }, false, 1, kStation / 2, true,
       "Put back the record 1 of Stations.DB that a stop left half written."},
      {"station update that reached the disk whole",
       [&] { return StationWith("CFRB", "Old slogan", "Old city").stationId; }, [](int32_t) {},
       [&](int32_t id) { SaveStation(id, "New slogan", "New city"); }, false, 1, kWhole, false,
       nullptr},
      {"station update killed before its slot was written",
       [&] { return StationWith("CFRB", "Old slogan", "Old city").stationId; }, [](int32_t) {},
       [&](int32_t id) { SaveStation(id, "New slogan", "New city"); }, false, 1, 0, true, nullptr},
      {"second update of a slot cut in half: the first one stays",
       [&] {
         StationWith("WCBS", "Other", "Other");
         return StationWith("CFRB", "Old slogan", "Old city").stationId;
       },
       [&](int32_t id) { SaveStation(id, "Middle slogan", "Middle city"); },
       [&](int32_t id) { SaveStation(id, "New slogan", "New city"); }, false, 2, kStation / 2, true,
       "Put back the record 2 of Stations.DB that a stop left half written."},
      {"location rename: the reports' run cut inside the third slot",
       [&] {
         const int32_t home = AddLocation("Home");
         const int32_t station = AddStation(1010000, "CFRB");
         for (int day = 1; day <= 5; ++day)
           AddReport(station, "2024-03-0" + std::to_string(day) + "@21:30", home);
         return home;
       },
       [](int32_t) {},
       [&](int32_t id) {
         LocationRec home = Stored<LocationRec>(id);
         home.name = "Home Base";
         ASSERT_EQ(db().Save(Instance::kMain, home), 0);
       },
       true, 3, 2 * kReport + 125, false,
       "Put back the record 3 of ReceptionReport.DB that a stop left half written."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEmpty();
    const int32_t id = c.populate();
    Flush();
    c.earlier(id);
    const std::string file = c.reports ? "ReceptionReport.DB" : "Stations.DB";
    const std::string oldSlot = c.reports ? SlotOnDisk<ReceptionReportRec>(Data(file), c.slot)
                                          : SlotOnDisk<StationRec>(Data(file), c.slot);
    if (c.reports)
      db().Reports().File(Instance::kMain).SetDiskWrite(KilledAfter(c.keep));
    else
      db().Stations().File(Instance::kMain).SetDiskWrite(KilledAfter(c.keep));
    c.change(id);
    const std::string newSlot =
        c.reports ? SlotInTable<ReceptionReportRec>(c.slot) : SlotInTable<StationRec>(c.slot);
    const std::string tornSlot = c.reports ? SlotOnDisk<ReceptionReportRec>(Data(file), c.slot)
                                           : SlotOnDisk<StationRec>(Data(file), c.slot);
    ASSERT_NE(oldSlot, newSlot);
    ASSERT_TRUE(std::filesystem::exists(Data("dialkeeper.dirty")));
    ASSERT_TRUE(std::filesystem::exists(Data("dialkeeper.journal")));

    StartOnCrashCopy();
    const std::string slot = c.reports ? SlotOnDisk<ReceptionReportRec>(CrashData(file), c.slot)
                                       : SlotOnDisk<StationRec>(CrashData(file), c.slot);
    if (c.reports) {
      // The old slot came back, and the rename the marker lists was then carried into it.
      EXPECT_NE(tornSlot, oldSlot);
      EXPECT_NE(tornSlot, newSlot);
      EXPECT_EQ(slot, newSlot);
      EXPECT_THAT(m_report.repairs, Contains(HasSubstr("Finished carrying the new name")));
    } else {
      EXPECT_EQ(slot, c.backToOld ? oldSlot : newSlot);
    }
    if (c.repair)
      EXPECT_THAT(m_report.repairs, Contains(std::string(c.repair)));
    else
      EXPECT_THAT(m_report.repairs, Not(Contains(HasSubstr("Put back"))));
    EXPECT_THAT(m_report.problems, IsEmpty());
    EXPECT_THAT(CheckStores(m_after->Stores()).problems, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(CrashData("dialkeeper.journal")));
    EXPECT_FALSE(std::filesystem::exists(CrashData("dialkeeper.dirty")));
    db().Reports().File(Instance::kMain).SetDiskWrite({});
    db().Stations().File(Instance::kMain).SetDiskWrite({});
  }
}

// A kill during the append of a journal entry leaves an entry that is not whole; only whole
// entries with the right checksum are read, and those before it are still used.
TEST_F(TornWriteTest, AJournalEntryThatIsNotWholeIsLeftOut) {
  const struct {
    const char* name;
    std::function<void(std::string& journal, size_t lastEntry)> damage;
  } cases[] = {
      {"cut in the middle",
       [](std::string& j, size_t last) { j.resize(last + (j.size() - last) / 2); }},
      {"cut after its length", [](std::string& j, size_t last) { j.resize(last + 8); }},
      // Were it read, the station's whole new slot would match neither of its versions.
      {"new bytes damaged",
       [](std::string& j, size_t) {
         j[j.size() - 4 - RecordLayout<StationRec>::kSize / 2] ^= 0x55;
       }},
  };
  const int32_t torn = StationWith("CFRB", "Old slogan", "Old city").stationId;
  const int32_t whole = StationWith("WCBS", "Old slogan", "Old city").stationId;
  Flush();
  const std::string tornOld = SlotOnDisk<StationRec>(Data("Stations.DB"), 1);
  db().Stations()
      .File(Instance::kMain)
      .SetDiskWrite(KilledAfter(RecordLayout<StationRec>::kSize / 2));
  SaveStation(torn, "New slogan", "New city");
  const size_t lastEntry = ReadBytes(Data("dialkeeper.journal")).size();
  SaveStation(whole, "New slogan", "New city");
  const std::string wholeNew = SlotOnDisk<StationRec>(Data("Stations.DB"), 2);
  const std::string journal = ReadBytes(Data("dialkeeper.journal"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = journal;
    c.damage(damaged, lastEntry);
    WriteBytes(Data("dialkeeper.journal"), damaged);
    StartOnCrashCopy();
    EXPECT_EQ(SlotOnDisk<StationRec>(CrashData("Stations.DB"), 1), tornOld);
    EXPECT_EQ(SlotOnDisk<StationRec>(CrashData("Stations.DB"), 2), wholeNew);
    EXPECT_THAT(m_report.repairs,
                Contains("Put back the record 1 of Stations.DB that a stop left half written."));
    EXPECT_THAT(m_report.repairs, Not(Contains(HasSubstr("record 2 of Stations.DB"))));
    EXPECT_THAT(CheckStores(m_after->Stores()).problems, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(CrashData("dialkeeper.journal")));
  }
}

// An emptied store takes new records into the slots the journal's earlier entries describe:
// those entries no longer say anything about them.
TEST_F(TornWriteTest, EntriesFromBeforeAStoreWasEmptiedAreLeftOut) {
  const int32_t id = StationWith("CFRB", "Old slogan", "Old city").stationId;
  Flush();
  SaveStation(id, "New slogan", "New city");
  ASSERT_TRUE(db().Empty<StationRec>());
  StationWith("WCBS", "Fresh", "Fresh");
  const std::string fresh = SlotOnDisk<StationRec>(Data("Stations.DB"), 1);

  StartOnCrashCopy();
  EXPECT_EQ(SlotOnDisk<StationRec>(CrashData("Stations.DB"), 1), fresh);
  EXPECT_THAT(m_report.repairs, Not(Contains(HasSubstr("Put back"))));
  EXPECT_THAT(CheckStores(m_after->Stores()).problems, IsEmpty());
}

// A journal entry that cannot be appended refuses the write it would cover: a kill during an
// unnoted write could not be put right. Appends need no entry and go on.
TEST_F(TornWriteTest, AnUpdateWhoseJournalEntryIsRefusedIsNotWritten) {
  const int32_t id = StationWith("CFRB", "Old slogan", "Old city").stationId;
  Flush();
  const std::string oldSlot = SlotOnDisk<StationRec>(Data("Stations.DB"), 1);
  std::filesystem::create_directory(Data("dialkeeper.journal"));
  StationRec changed = Stored<StationRec>(id);
  changed.slogans = "New slogan";
  EXPECT_EQ(db().Save(Instance::kMain, changed), kSaveFailedWrite);
  EXPECT_THAT(db().LastFailure(), HasSubstr("nothing was stored"));
  EXPECT_EQ(SlotOnDisk<StationRec>(Data("Stations.DB"), 1), oldSlot);
  EXPECT_EQ(Stored<StationRec>(id).slogans, "Old slogan");
  EXPECT_GT(AddStation(880000, "WCBS"), 0);
  Flush();
  EXPECT_TRUE(std::filesystem::exists(Data("dialkeeper.dirty")));

  std::filesystem::remove(Data("dialkeeper.journal"));
  Restart();
  EXPECT_EQ(Stored<StationRec>(id).slogans, "Old slogan");
  EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
}

// Without the marker every write the journal covers returned: a journal left by a stop between
// removing the two is removed unread, and nothing is written back.
TEST_F(TornWriteTest, AJournalWithoutTheMarkerIsRemovedUnread) {
  StationWith("CFRB", "Old slogan", "Old city");
  Flush();
  const std::string slot = SlotOnDisk<StationRec>(Data("Stations.DB"), 1);
  SlotJournal::Entry entry{false, "Stations.DB", 1, std::string(slot.size(), 'a'),
                           std::string(slot.size(), 'b')};
  WriteBytes(Data("dialkeeper.journal"), SlotJournal::Encode(entry));
  Restart();
  EXPECT_EQ(SlotOnDisk<StationRec>(Data("Stations.DB"), 1), slot);
  EXPECT_THAT(report.repairs, IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(Data("dialkeeper.journal")));
}

}  // namespace
}  // namespace dk::test
