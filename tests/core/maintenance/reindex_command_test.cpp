// `dialkeeper reindex [KIND...]`: its words, its output and its exit status.

#include "maintenance/reindex_command.h"

#include <gmock/gmock.h>

#include <sstream>

#include "storage/record_layout.h"
#include "storage/store_check.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs the command in-process with both streams captured, so that one test can compare the exit
// status, the output and the messages of the same run.
class ReindexCommandTest : public StoreFixture {
 protected:
  // Both streams are emptied first, so after several runs in one test they hold the text of the
  // last run alone.
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return RunReindexCommand(*ctx, args, out, err);
  }
  // A log of `slots` deleted slots made by hand, then two entries saved by the store.
  void LargeLog(int32_t slots) {
    // The running context has to be shut down before its log file is replaced, and a new one
    // started before entries are added, so that the store works from the hand-made file.
    ShutDown(*ctx);
    // A record made of zero bytes has identifier 0, which is how a deleted slot reads. The cast to
    // size_t comes before the multiplication, so the byte count is not computed in 32 bits.
    WriteBytes(
        Data("NewLogEntry.DB"),
        RecordHeader(0, slots, 0) +
            std::string(static_cast<size_t>(slots) * RecordLayout<LogEntryRec>::kSize, '\0'));
    ctx.reset();
    Start();
    // The two live entries come after the blank ones: LargeLog(2499) puts identifier 1 in slot
    // 2500 and identifier 2 in slot 2501.
    AddLogEntry("2024-03-05@21:31");
    AddLogEntry("2024-03-06@21:31");
  }
  std::ostringstream out, err;
};

TEST_F(ReindexCommandTest, EveryKindIsRebuiltWithOneLineEachInScreenOrder) {
  AddLocation("Home");
  AddLocation("Attic");
  // Deleting Home empties its slot without removing it, which is why the locations line below
  // reads 1 record from 2 slots.
  db().Delete<LocationRec>(1);
  AddStation(1010000, "CFRB");
  std::filesystem::remove(Data("lIdxN.idx"));
  std::filesystem::remove(Data("sIdxP.idx"));
  // No words at all means every kind, including those whose stores are empty; these still print
  // their line.
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(out.str(),
            "networks: 0 records indexed from 0 slots\n"
            "locations: 1 records indexed from 2 slots\n"
            "equipment: 0 records indexed from 0 slots\n"
            "equipment-sets: 0 records indexed from 0 slots\n"
            "stations: 1 records indexed from 1 slots\n"
            "reception-reports: 0 records indexed from 0 slots\n"
            "log-entries: 0 records indexed from 0 slots\n"
            "radio-bands: 0 records indexed from 0 slots\n");
  EXPECT_EQ(err.str(), "");
  // Attic keeps slot 2 in the rebuilt index, because an entry holds the slot of its record and not
  // its position among the live ones.
  EXPECT_EQ(Bytes("lIdxN.idx"), IndexHeader(1, 3, true) + TextEntry(2, "Attic"));
  EXPECT_TRUE(std::filesystem::exists(Data("sIdxP.idx")));
  EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
}

// The accepted cases show that the order of the words does not matter and that a repeated word
// counts once. The refused ones show that case matters and that an empty word is an unknown kind,
// not a request for all of them.
TEST_F(ReindexCommandTest, TheWordsNameTheKinds) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* out;
  } cases[] = {
      {{"radio-bands", "equipment-sets"},
       0,
       "equipment-sets: 0 records indexed from 0 slots\nradio-bands: 0 records indexed from 0 "
       "slots\n"},
      {{"reception-reports", "reception-reports"},
       0,
       "reception-reports: 0 records indexed from 0 slots\n"},
      {{"equipment"}, 0, "equipment: 0 records indexed from 0 slots\n"},
      {{"Stations"}, 2, ""},
      {{"stations", "bands"}, 2, ""},
      {{""}, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // Removed before each run so that its absence afterwards means something: in the case
    // "stations", "bands" the first word is valid, yet the bad second word must keep the station
    // index from being made.
    std::filesystem::remove(Data("sIdxId.idx"));
    EXPECT_EQ(Run(c.args), c.status);
    EXPECT_EQ(out.str(), c.out);
    if (c.status == 2) {
      // One line naming the word, and nothing rebuilt, not even the kinds named before it.
      const std::string message = err.str();
      // In each refused case the unknown word is the last one, so args.back() is the word the
      // message has to name.
      EXPECT_THAT(message, HasSubstr("unknown kind " + c.args.back()));
      EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
      EXPECT_FALSE(std::filesystem::exists(Data("sIdxId.idx")));
    } else {
      EXPECT_EQ(err.str(), "");
    }
  }
}

TEST_F(ReindexCommandTest, LargeStoresPrintTheirProgress) {
  // 2499 blank slots and 2 entries make 2501 slots, so progress is due at 1000 and 2000, and the
  // closing line gives the full count.
  LargeLog(2499);
  EXPECT_EQ(Run({"log-entries"}), 0);
  EXPECT_EQ(out.str(),
            "log-entries: 1000 of 2501 slots\n"
            "log-entries: 2000 of 2501 slots\n"
            "log-entries: 2 records indexed from 2501 slots\n");
  EXPECT_EQ(Bytes("nleIdxId.idx"), IndexHeader(2, 1, true) + IntEntry(2500, 1) + IntEntry(2501, 2));
}

TEST_F(ReindexCommandTest, AStoreAtTheProgressSizeIsQuiet) {
  // The two entries added by LargeLog bring the store to exactly kReindexProgressFrom slots. At
  // that size only the closing line may appear, so this pins the boundary from the quiet side.
  LargeLog(kReindexProgressFrom - 2);
  EXPECT_EQ(Run({"log-entries"}), 0);
  EXPECT_EQ(out.str(), "log-entries: 2 records indexed from 2000 slots\n");
}

TEST_F(ReindexCommandTest, AKindThatCannotBeChangedFailsTheCommandButNotTheOthers) {
  AddStation(1010000, "CFRB");
  ShutDown(*ctx);
  // The literal is split after \x04 because a hex escape takes in every hex digit that follows:
  // "\x042" would be the single character 0x42. The explicit length 5 covers that byte and the
  // four characters of "2.00".
  WriteBytes(Data("Locations.DB"), std::string("\x04"
                                               "2.00",
                                               5) +
                                       std::string(12, '\0'));
  ctx.reset();
  Start();
  std::filesystem::remove(Data("sIdxC.idx"));
  // The refused kind comes first in screen order, so the stations line shows that the run went on
  // after it. The status is 1 here, while an unknown word gives 2 and stops everything.
  EXPECT_EQ(Run({"locations", "stations"}), 1);
  EXPECT_EQ(err.str(),
            "dialkeeper: reindex: the locations file cannot be changed; its indexes were not "
            "rebuilt\n");
  EXPECT_EQ(out.str(), "stations: 1 records indexed from 1 slots\n");
  EXPECT_TRUE(std::filesystem::exists(Data("sIdxC.idx")));
}

}  // namespace
}  // namespace dk::test
