// What a stop at any moment leaves, and how the next start-up brings the folder back to sound: a
// copy of the data folder taken while the program runs is exactly what a crash at that moment
// leaves on disk.

#include <gmock/gmock.h>

#include <functional>

#include "faulty_disk.h"
#include "storage/dirty_marker.h"
#include "storage/store_check.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs two programs side by side: the fixture's own, which stays open as the one that stopped, and
// m_after, started on a copy of its folder. Tests change the first and look for the repair in the
// second.
class CrashRecoveryTest : public StoreFixture {
 protected:
  // A station with two reports, all written.
  void Populate() {
    // The location and the station are the first of their kind and get identifier 1, the number
    // the hand-written markers below refer to.
    m_home = AddLocation("Home");
    m_station = AddStation(1010000, "CFRB");
    AddReport(m_station, "2024-03-05@21:30", m_home);
    AddReport(m_station, "2024-03-06@21:30", m_home);
    AddLogEntry("2024-03-05@21:31", m_home);
    // Everything up to here reaches the disk, so in a later copy only the changes a test makes
    // afterwards are unflushed.
    Flush();
  }
  // Starts a second program on a copy of the data folder as it is on disk now.
  void StartOnCrashCopy() {
    std::filesystem::create_directories(m_crash.Path() / "Data");
    // The lock file belongs to the program that is still running and is not part of the data, so
    // it stays out of the copy.
    for (const auto& e : std::filesystem::directory_iterator(Data("")))
      if (e.path().filename() != "dialkeeper.lock")
        std::filesystem::copy_file(e.path(), m_crash.Path() / "Data" / e.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    m_after = std::make_unique<Context>(m_crash.Path(), std::make_unique<FixedClock>());
    m_report = Startup(*m_after);
    ASSERT_TRUE(m_report.ok);
  }
  // The second program is shut down before the base class takes down the first. m_after is null
  // when a test never started a copy or has already released it.
  void TearDown() override {
    if (m_after) ShutDown(*m_after);
    StoreFixture::TearDown();
  }
  Database& after() { return m_after->Stores(); }
  std::string Repairs() const {
    std::string all;
    for (const auto& line : m_report.repairs) all += line + "\n";
    return all;
  }
  // Writes the marker a run stopped in the middle of an operation leaves.
  void WriteMarker(const std::string& lines) {
    WriteBytes(Data("dialkeeper.dirty"), "Dialkeeper dirty marker\r\n" + lines);
  }

  int32_t m_home = 0;
  int32_t m_station = 0;
  // Declared before m_after and therefore destroyed after it, so the folder object outlives the
  // context that works in it.
  TempDir m_crash;
  std::unique_ptr<Context> m_after;
  StartupReport m_report;
};

TEST_F(CrashRecoveryTest, SavesNotYetFlushedAreFoundAndIndexedAfterACrash) {
  Populate();
  const int32_t report = AddReport(m_station, "2024-03-07@21:30", m_home);
  LocationRec home = Stored<LocationRec>(m_home);
  home.name = "Home Base";
  ASSERT_EQ(db().Save(Instance::kMain, home), 0);
  // The marker is on disk while changes are unflushed, and the copy carries it along to tell the
  // next start that indexes may be out of date.
  ASSERT_TRUE(std::filesystem::exists(Data("dialkeeper.dirty")));

  StartOnCrashCopy();
  EXPECT_THAT(m_report.problems, IsEmpty());
  EXPECT_THAT(Repairs(), HasSubstr("Rebuilt the indexes of ReceptionReport.DB"));
  // Find gives a slot number, and slots count from 1, so 1 or more means the report was found
  // through the rebuilt index.
  EXPECT_GE(after().Reports().Find(report), 1);
  // Two flushed reports and one unflushed make 3. The count and the latest date must both take in
  // the unflushed one.
  EXPECT_EQ(m_after->Operator().receptionReportCount, 3);
  EXPECT_EQ(m_after->Operator().latestRRDate, "2024-03-07@21:30");
  EXPECT_THAT(CheckStores(after()).problems, IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(m_crash.Path() / "Data" / "dialkeeper.dirty"));
}

// A cascade stopped half way is run again from the marker; running it again changes nothing
// that was already done.
TEST_F(CrashRecoveryTest, InterruptedOperationsAreFinishedAtStartUp) {
  Populate();
  // Each case pairs a state of the stores with the marker found beside it. For the deletion not
  // begun, the station still exists, so its reports must stay despite the unlink line. For the
  // emptied store nothing is done beforehand, so the marker alone makes start-up remove the
  // network. An unreadable marker must cost no records.
  const struct {
    const char* name;
    std::function<void(Database&)> halfDone;  // the main record changed, its followers not
    std::string marker;
    std::function<void(Database&)> expect;
  } cases[] = {
      {"location renamed",
       [&](Database& d) {
         // Saves through the location store itself and not through Database::Save, which would
         // carry the new name into the reports and log entries and leave nothing half done.
         LocationRec home = d.Locations().At(d.Locations().Find(m_home));
         home.name = "Home Base";
         d.Locations().Save(Instance::kMain, home);
       },
       "kind Locations.DB\r\nop relabel Locations.DB 1\r\n",
       [](Database& d) {
         for (int32_t n = 1; n <= d.Reports().SlotsUsed(); ++n)
           EXPECT_EQ(d.Reports().At(n).location, "Home Base");
         EXPECT_EQ(d.LogEntries().At(1).location, "Home Base");
       }},
      {"station deleted", [&](Database& d) { d.Stations().Delete(m_station); },
       "kind Stations.DB\r\nop unlink Stations.DB 1\r\n",
       [](Database& d) { EXPECT_EQ(d.Reports().RecordCount(), 0); }},
      {"station deletion not begun", [](Database&) {}, "op unlink Stations.DB 1\r\n",
       [](Database& d) { EXPECT_EQ(d.Reports().RecordCount(), 2); }},
      {"store emptied", [](Database&) {}, "op empty Networks.DB\r\n",
       [](Database& d) { EXPECT_EQ(d.Networks().RecordCount(), 0); }},
      {"unreadable marker", [](Database&) {}, "garbage\r\n",
       [](Database& d) { EXPECT_EQ(d.Reports().RecordCount(), 2); }},
  };
  // Gives the emptied-store case a record to lose; without it the count would be 0 from the start.
  AddNetwork("Net", "N");
  Flush();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins with a fresh copy, so neither records nor markers of the case before it
    // carry over.
    m_after.reset();
    std::filesystem::remove_all(m_crash.Path() / "Data");
    StartOnCrashCopy();
    c.halfDone(after());
    ASSERT_TRUE(after().Flush());
    ShutDown(*m_after);
    // Written only after the flush and shutdown, so the next start finds exactly this marker next
    // to stores that are complete on disk.
    WriteBytes(m_crash.Path() / "Data" / "dialkeeper.dirty",
               "Dialkeeper dirty marker\r\n" + c.marker);
    m_after = std::make_unique<Context>(m_crash.Path(), std::make_unique<FixedClock>());
    m_report = Startup(*m_after);
    ASSERT_TRUE(m_report.ok);
    EXPECT_THAT(m_report.problems, IsEmpty());
    c.expect(after());
    EXPECT_THAT(CheckStores(after()).problems, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(m_crash.Path() / "Data" / "dialkeeper.dirty"));
    // Shut down and released here, so the next case can replace the folder and TearDown does not
    // shut the same context down a second time.
    ShutDown(*m_after);
    m_after.reset();
  }
}

TEST_F(CrashRecoveryTest, LeftoverTemporaryFilesAreRemovedAtStartUp) {
  Populate();
  WriteBytes(Data("sIdxC.idx.tmp"), "half");
  // A file the program does not know must survive the clean-up, which is meant for its own
  // temporary files.
  WriteBytes(Data("notes.txt"), "mine");
  StartOnCrashCopy();
  EXPECT_FALSE(std::filesystem::exists(m_crash.Path() / "Data" / "sIdxC.idx.tmp"));
  EXPECT_TRUE(std::filesystem::exists(m_crash.Path() / "Data" / "notes.txt"));
  EXPECT_THAT(Repairs(), HasSubstr("sIdxC.idx.tmp"));
}

TEST_F(CrashRecoveryTest, AFullDiskRefusesTheSaveAndLeavesTheStoreAsItWas) {
  Populate();
  const auto before = Snapshot();
  ReceptionReportRec r;
  r.stationId = m_station;
  r.date = "2024-03-08@21:30";
  {
    // The limit is the report file's present size, so a third report, which needs a new slot at
    // the end, cannot be written. The block ends the limit before the checks and the retry.
    FullDisk full(std::filesystem::file_size(Data("ReceptionReport.DB")));
    EXPECT_EQ(db().Save(Instance::kMain, r), kSaveFailedWrite);
  }
  EXPECT_EQ(db().LastFailure(), "The disk is full: nothing was stored.");
  // The identifier stays 0, so saving the same record again later inserts it and does not update a
  // record that was never stored.
  EXPECT_EQ(r.receptionId, 0);
  EXPECT_EQ(db().Reports().RecordCount(), 2);
  // The operator's count and latest date must not run ahead of a record that was refused.
  EXPECT_EQ(op().receptionReportCount, 2);
  EXPECT_EQ(op().latestRRDate, "2024-03-06@21:30");
  EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
  EXPECT_EQ(Snapshot(), before);
  // Once there is room again the same report is stored once.
  EXPECT_GT(db().Save(Instance::kMain, r), 0);
  EXPECT_EQ(db().Reports().RecordCount(), 3);
}

TEST_F(CrashRecoveryTest, AFailedFlushKeepsTheMarkerAndTheNextStartRepairs) {
  Populate();
  const int32_t report = AddReport(m_station, "2024-03-07@21:30", m_home);
  std::string error;
  {
    // The report itself was stored before the limit applies; with room for only 64 bytes it is the
    // index files that cannot be brought up to date.
    FullDisk full(64);
    EXPECT_FALSE(db().Flush(&error));
  }
  EXPECT_THAT(error, HasSubstr("could not bring its index files up to date"));
  // The marker has to outlast the failed flush, since it is what makes the next start rebuild the
  // stale indexes and find the report again.
  EXPECT_TRUE(std::filesystem::exists(Data("dialkeeper.dirty")));
  StartOnCrashCopy();
  EXPECT_GE(after().Reports().Find(report), 1);
  EXPECT_THAT(CheckStores(after()).problems, IsEmpty());
}

}  // namespace
}  // namespace dk::test
