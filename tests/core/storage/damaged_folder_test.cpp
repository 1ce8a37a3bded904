// Start-up on a damaged data folder: it never crashes, never hangs and never overwrites what it
// cannot understand; it repairs the safe disagreements from the slots and says what it did.

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <functional>

#include "storage/index_file_format.h"
#include "storage/record_layout.h"
#include "storage/store_check.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr size_t kNetSlot = RecordLayout<NetworkRec>::kSize;

// Header field offsets of a record file: record count, slots used, highest identifier.
constexpr size_t kCountAt = 11, kSlotsAt = 13, kHighestAt = 15;

void Put16(std::string& file, size_t at, int v) { file.replace(at, 2, Le16(v)); }

class DamagedFolderTest : public StoreFixture {
 protected:
  // Three networks, shut down cleanly; returns Networks.DB as it stands.
  std::string ThreeNetworks() {
    AddNetwork("Alpha", "A");
    AddNetwork("Beta", "B");
    AddNetwork("Gamma", "G");
    ShutDown(*ctx);
    return ReadBytes(Data("Networks.DB"));
  }
  void StartOn(const std::string& networks) {
    WriteBytes(Data("Networks.DB"), networks);
    ctx.reset();
    Start();
  }
  std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
  }
};

// Headers that cannot be trusted: the store opens read-only, says why, and stays byte for byte.
TEST_F(DamagedFolderTest, UntrustworthyHeadersLeaveTheStoreReadOnlyAndUntouched) {
  const std::string sound = ThreeNetworks();
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* message;
  } cases[] = {
      {"another version", [](std::string& f) { f.replace(1, 4, "2.00"); }, "has version \"2.00\""},
      {"negative count", [](std::string& f) { Put16(f, kCountAt, -3); }, "damaged header"},
      {"negative slots", [](std::string& f) { Put16(f, kSlotsAt, -1); }, "damaged header"},
      {"slots above the file", [](std::string& f) { Put16(f, kSlotsAt, 5); },
       "counts 5 slots but holds only 3"},
      {"shorter than a header", [](std::string& f) { f.resize(9); }, "shorter than its header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = sound;
    c.damage(damaged);
    StartOn(damaged);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_THAT(report.problems[0], HasSubstr("Networks.DB"));
    EXPECT_THAT(report.problems[0], HasSubstr(c.message));
    EXPECT_EQ(db().Networks().SlotsUsed(), 0);
    NetworkRec r;
    r.name = "Delta";
    EXPECT_EQ(db().Save(Instance::kMain, r), kSaveRefusedReadOnly);
    EXPECT_EQ(db().Delete<NetworkRec>(1), 255);
    EXPECT_FALSE(db().Empty<NetworkRec>());
    // The check names the store instead of reading past its table.
    EXPECT_THAT(Joined(CheckStores(db()).problems), HasSubstr("Networks.DB is not open"));
    ShutDown(*ctx);
    EXPECT_EQ(ReadBytes(Data("Networks.DB")), damaged);
  }
}

// Disagreements the slots settle: repaired at start-up with a WARNING, every record kept.
TEST_F(DamagedFolderTest, SafeDisagreementsAreRepairedFromTheSlots) {
  const std::string sound = ThreeNetworks();
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* repair;
  } cases[] = {
      // An insert stopped after its record and before its header, or a header that under-counts.
      {"uncounted slot", [](std::string& f) { Put16(f, kSlotsAt, 2), Put16(f, kCountAt, 2); },
       "1 slot(s) written after the 2 the header counted were taken in"},
      {"count above the live slots", [](std::string& f) { Put16(f, kCountAt, 32767); },
       "the header counted 32767 records; 3 slots are live"},
      {"count below the live slots", [](std::string& f) { Put16(f, kCountAt, 2); },
       "the header counted 2 records; 3 slots are live"},
      {"highest identifier too low", [](std::string& f) { Put16(f, kHighestAt, 1); },
       "the highest identifier was raised from 1 to 3"},
      {"partial slot at the end", [](std::string& f) { f += std::string(20, 'x'); },
       "a partial slot of 20 bytes at the end was cut off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = sound;
    c.damage(damaged);
    StartOn(damaged);
    EXPECT_THAT(report.problems, IsEmpty());
    EXPECT_THAT(Joined(report.repairs), HasSubstr(c.repair));
    EXPECT_THAT(DebugLog() + PendingLog(), HasSubstr(c.repair));
    EXPECT_EQ(db().Networks().SlotsUsed(), 3);
    EXPECT_EQ(db().Networks().RecordCount(), 3);
    EXPECT_EQ(op().networkCount, 3);
    EXPECT_EQ(Stored<NetworkRec>(3).name, "Gamma");
    // The next record takes a new slot and a new identifier: nothing is overwritten.
    EXPECT_EQ(AddNetwork("Delta", "D"), 4);
    EXPECT_EQ(db().Networks().SlotsUsed(), 4);
    EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
    ShutDown(*ctx);
    EXPECT_EQ(ReadBytes(Data("Networks.DB")).size(), 17 + 4 * kNetSlot);
  }
}

TEST_F(DamagedFolderTest, ASoundFolderIsNotWrittenAtStartUp) {
  const std::string sound = ThreeNetworks();
  ctx.reset();
  const auto before = Snapshot();
  const std::string settings = ReadBytes(Data("Operator.txt"));
  struct stat st {};
  ASSERT_EQ(::stat(Data("Operator.txt").c_str(), &st), 0);
  const auto modified = st.st_mtim;
  Start();
  EXPECT_THAT(report.repairs, IsEmpty());
  ASSERT_EQ(::stat(Data("Operator.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, modified.tv_sec);
  EXPECT_EQ(st.st_mtim.tv_nsec, modified.tv_nsec);
  EXPECT_FALSE(std::filesystem::exists(Data("dialkeeper.dirty")));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(ReadBytes(Data("Operator.txt")), settings);
}

// A store whose slots are all taken refuses the next record instead of wrapping its counts.
TEST_F(DamagedFolderTest, AFullStoreRefusesTheInsertInsteadOfWrapping) {
  ShutDown(*ctx);
  const size_t slot = RecordLayout<LogEntryRec>::kSize;
  std::string full = RecordHeader(0, kMaxSlots, kMaxSlots) + std::string(kMaxSlots * slot, '\0');
  WriteBytes(Data("NewLogEntry.DB"), full);
  ctx.reset();
  Start();
  EXPECT_EQ(db().LogEntries().SlotsUsed(), kMaxSlots);
  LogEntryRec e;
  e.dateTime = "2024-03-05@21:30";
  EXPECT_EQ(db().Save(Instance::kMain, e), kSaveRefusedFull);
  ShutDown(*ctx);
  EXPECT_EQ(ReadBytes(Data("NewLogEntry.DB")).substr(0, 17), full.substr(0, 17));
  ctx.reset();
  Start();
  EXPECT_THAT(report.problems, IsEmpty());
}

// Add and New ask the store before the operator types a record: the limit they name is the
// quota, else the store's own limit whenever Save would refuse the insert.
TEST_F(DamagedFolderTest, TheLimitForANewRecordIsTheQuotaOrTheStoresOwn) {
  const size_t slot = RecordLayout<LogEntryRec>::kSize;
  const struct {
    const char* why;
    int slots;
    int highest;
    int32_t quota;
    std::optional<int32_t> limit;
  } cases[] = {
      {"room left", 2, 2, 50000, std::nullopt},
      {"quota reached, deleted slots included", 2, 2, 2, 2},
      {"a quota of 0 admits nothing", 0, 0, 0, 0},
      {"every slot used", kMaxSlots, kMaxSlots, 50000, kMaxSlots},
      {"no identifier left", 1, kMaxIdentifier, 50000, kMaxIdentifier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ShutDown(*ctx);
    ctx.reset();
    WriteBytes(Data("NewLogEntry.DB"), RecordHeader(0, c.slots, c.highest) +
                                           std::string(static_cast<size_t>(c.slots) * slot, '\0'));
    Start();
    EXPECT_EQ(db().LogEntries().LimitForNew(c.quota), c.limit);
    // The store's own answer agrees: it refuses exactly when a limit of its own is named.
    LogEntryRec e;
    e.dateTime = "2024-03-05@21:30";
    const bool storeFull = c.limit.has_value() && *c.limit != c.quota;
    EXPECT_EQ(db().Save(Instance::kMain, e) == kSaveRefusedFull, storeFull);
  }
}

// Things that are not files in a data file's place are refused at once, never waited on.
TEST_F(DamagedFolderTest, AFifoInPlaceOfADataFileNeitherHangsNorIsReplaced) {
  ThreeNetworks();
  std::filesystem::remove(Data("nIdxId.idx"));
  ASSERT_EQ(::mkfifo(Data("nIdxId.idx").c_str(), 0644), 0);
  ctx.reset();
  Start();
  EXPECT_EQ(db().Networks().RecordCount(), 3);
  EXPECT_EQ(db().Networks().Find(2), 2);
  ShutDown(*ctx);

  std::filesystem::remove(Data("Networks.DB"));
  ASSERT_EQ(::mkfifo(Data("Networks.DB").c_str(), 0644), 0);
  ctx.reset();
  Start();
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_THAT(report.problems[0], HasSubstr("is not a regular file"));
  NetworkRec r;
  r.name = "Delta";
  EXPECT_EQ(db().Save(Instance::kMain, r), kSaveRefusedReadOnly);
  ShutDown(*ctx);
  EXPECT_TRUE(std::filesystem::is_fifo(Data("Networks.DB")));
  ctx.reset();
}

// Index files that disagree with the records in what can be seen without reading every key: a
// flipped sort order byte, entries missing. Start-up rebuilds them, says so among its repairs,
// and the next save keeps the index in order.
TEST_F(DamagedFolderTest, AnIndexThatDisagreesWithTheRecordsIsRebuiltAtStartUp) {
  struct Case {
    const char* what;
    const char* index;
    void (*damage)(std::string& bytes);
    const char* said;
  };
  const Case cases[] = {
      {"descending order flipped", "nleIdxD.idx",
       [](std::string& b) { b[index_file::kAscending.offset] ^= 1; }, "order"},
      {"ascending order flipped", "nIdxN.idx",
       [](std::string& b) { b[index_file::kAscending.offset] ^= 1; }, "order"},
      {"the last entry missing", "nleIdxId.idx",
       [](std::string& b) {
         b.replace(0, 4, Le32(2));
         b.resize(b.size() - index_file::kIntEntrySize);
       },
       "2 entries for 3 records"},
  };
  ThreeNetworks();
  ctx.reset();
  Start();
  for (const char* when : {"2026-12-01@21:00", "2026-12-02@21:00", "2026-12-03@21:00"})
    AddLogEntry(when);
  ShutDown(*ctx);
  ctx.reset();
  const auto sound = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = sound.at(c.index);
    c.damage(bytes);
    WriteBytes(Data(c.index), bytes);
    Start();
    EXPECT_THAT(Joined(report.repairs), HasSubstr("Rebuilt the index " + std::string(c.index)));
    EXPECT_THAT(Joined(report.repairs), HasSubstr(c.said));
    EXPECT_THAT(report.problems, IsEmpty());
    AddLogEntry("2026-12-04@21:00");
    AddNetwork("Delta", "D");
    EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
    ShutDown(*ctx);
    ctx.reset();
    Start();
    EXPECT_THAT(report.repairs, IsEmpty());
    EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
    ShutDown(*ctx);
    ctx.reset();
    for (const auto& [file, fileBytes] : sound) WriteBytes(Data(file), fileBytes);
  }
}

}  // namespace
}  // namespace dk::test
