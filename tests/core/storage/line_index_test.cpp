/*
 * Exercises the index in memory: key order, searching, moving through entries, inserting,
 * deleting, replacing and the handling of slots. The calls share one current position per index,
 * which successful finds, moves and inserts set and refused ones leave alone, so many checks look
 * at it next to the result. Result codes fall in two groups: lookups and moves return a record
 * number or a negative value, changes return 0 or a value from 252 to 255. Outside deferred mode a
 * change reaches the file at once; in deferred mode it waits for SaveDirty, or for a save after
 * the mode is switched off.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "line_index_fixture.h"

namespace dk {
namespace {

using namespace std::string_literals;
using test::kInt;
using test::kReal;
using test::kText;
using test::Le32;
using test::LineIndexTest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

TEST_F(LineIndexTest, TextKeysSortAsUnsignedBytesWithShorterPrefixFirst) {
  // "\xC4" is 196 as an unsigned byte and sorts after "z" (122); compared as a signed char it
  // would be -60 and come near the front. "A" before "AB" covers the rule for prefixes.
  const std::vector<std::string> keys = {"z", "AB", "\xC4rger", "a", "", "Z", "A", "B"};
  const std::vector<std::string> ascending = {"", "A", "AB", "B", "Z", "a", "z", "\xC4rger"};
  ASSERT_EQ(idx.Idx_Create(dir / "a.idx", kText, true, false, 1), 1);
  ASSERT_EQ(idx.Idx_Create(dir / "d.idx", kText, false, false, 1), 2);
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(idx.Idx_Insert_Str(1, keys[i], static_cast<int32_t>(i + 1)), 0);
    ASSERT_EQ(idx.Idx_Insert_Str(2, keys[i], static_cast<int32_t>(i + 1)), 0);
  }
  EXPECT_THAT(StrKeys(1), ElementsAreArray(ascending));
  // The keys are all different, so the descending index is the exact reverse of the ascending one.
  // With equal keys it would not be.
  EXPECT_THAT(StrKeys(2), ElementsAreArray(ascending.rbegin(), ascending.rend()));
}

TEST_F(LineIndexTest, IntKeysSortAsSignedNumbers) {
  ASSERT_EQ(idx.Idx_Create(dir / "i.idx", kInt, true, false, 1), 1);
  // INT32_MIN and -1 have to come before 0; compared as unsigned numbers they would land after
  // INT32_MAX.
  for (int32_t key : {5, INT32_MAX, -1, 0, INT32_MIN}) idx.Idx_Insert_Int(1, key, key == 0 ? 9 : 1);
  std::vector<int32_t> keys;
  for (int32_t p = 1; p <= idx.EntryCount(1); ++p) keys.push_back(idx.IntKeyAt(1, p));
  EXPECT_THAT(keys, ElementsAre(INT32_MIN, -1, 0, 5, INT32_MAX));
}

TEST_F(LineIndexTest, EqualKeysLandAfterExistingOnesInBothDirections) {
  const struct {
    bool ascending;
    std::vector<int32_t> order;
  } cases[] = {{true, {4, 1, 2, 5, 3}}, {false, {3, 1, 2, 5, 4}}};
  int n = 0;
  for (const auto& c : cases) {
    const int hi =
        idx.Idx_Create(dir / ("i" + std::to_string(++n) + ".idx"), kInt, c.ascending, false, 1);
    const int hs =
        idx.Idx_Create(dir / ("s" + std::to_string(n) + ".idx"), kText, c.ascending, false, 1);
    const struct {
      int32_t key;
      const char* text;
    } inserts[] = {{5, "m"}, {5, "m"}, {9, "x"}, {1, "b"}, {5, "m"}};
    for (int32_t rn = 1; rn <= 5; ++rn) {
      ASSERT_EQ(idx.Idx_Insert_Int(hi, inserts[rn - 1].key, rn), 0);
      ASSERT_EQ(idx.Idx_Insert_Str(hs, inserts[rn - 1].text, rn), 0);
    }
    EXPECT_EQ(idx.CurPos(hs), 4) << "the third m lands after the other two";
    EXPECT_THAT(RecNos(hi), ElementsAreArray(c.order)) << c.ascending;
    EXPECT_THAT(RecNos(hs), ElementsAreArray(c.order)) << c.ascending;
    // A plain find stops at the first of the equal keys, record 1 at position 2. The _RN form goes
    // on to the entry that also has the given record number, record 5 at position 4.
    EXPECT_EQ(idx.Idx_Find_Int(hi, 5), 1);
    EXPECT_EQ(idx.Idx_Find_Str(hs, "m"), 1);
    EXPECT_EQ(idx.CurPos(hs), 2);
    EXPECT_EQ(idx.Idx_Find_Str_RN(hs, "m", 5), 5);
    EXPECT_EQ(idx.CurPos(hs), 4);
  }
}

TEST_F(LineIndexTest, DescendingDateStampsPutNewerFirstAndKeepOrderOfEqualStamps) {
  ASSERT_EQ(idx.Idx_Create(dir / "rIdxD.idx", kText, false, false, 1), 1);
  // The stamps have a fixed width with the year first, so text order is also time order. Records 2
  // and 3 have the same stamp and keep their order of insertion.
  idx.Idx_Insert_Str(1, "2018-06-01@10:00", 1);
  idx.Idx_Insert_Str(1, "2019-01-15@08:30", 2);
  idx.Idx_Insert_Str(1, "2019-01-15@08:30", 3);
  idx.Idx_Insert_Str(1, "2018-12-31@23:59", 4);
  EXPECT_THAT(Walk(1), ElementsAre(2, 3, 4, 1));
}

// Binary search must give what a scan from position 1 gives: the first match in index order,
// and new entries after every equal key.
TEST_F(LineIndexTest, FindsAndInsertsAgreeWithAScanFromTheStart) {
  for (bool ascending : {true, false}) {
    const int h = idx.Idx_Create(dir / (ascending ? "a.idx" : "d.idx"), kInt, ascending, false, 1);
    // Without deferred saving, each of the 1500 inserts would write the index file again.
    idx.SetDeferredSaving(true);
    // A fixed seed gives the same keys on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::vector<std::pair<int32_t, int32_t>> model;  // (key, rn) in index order
    for (int32_t rn = 1; rn <= 1500; ++rn) {
      // There are 41 possible keys, -20 to 20, for 1500 entries, which gives long runs of equal
      // keys. The cast comes before the subtraction because the generator's result is unsigned and
      // would wrap below zero.
      const auto key = static_cast<int32_t>(random() % 41) - 20;
      // The model moves past keys that sort before the new one and past equal ones, stopping at
      // the first that sorts after it. That is the insert position expected of the binary search.
      auto stop = model.begin();
      while (stop != model.end() && !(ascending ? stop->first > key : stop->first < key)) ++stop;
      model.insert(stop, {key, rn});
      ASSERT_EQ(idx.Idx_Insert_Int(h, key, rn), 0);
    }
    for (int32_t p = 1; p <= static_cast<int32_t>(model.size()); ++p) {
      ASSERT_EQ(idx.IntKeyAt(h, p), model[p - 1].first) << p;
      ASSERT_EQ(idx.RecNoAt(h, p), model[p - 1].second) << p;
    }
    // The range reaches two beyond the stored keys at both ends, so searches before the first and
    // after the last entry are covered and must give -1.
    for (int32_t key = -22; key <= 22; ++key) {
      size_t first = 0;
      while (first < model.size() && model[first].first != key) ++first;
      if (first == model.size()) {
        EXPECT_EQ(idx.Idx_Find_Int(h, key), -1) << key;
        continue;
      }
      // The last entry of the run is the hard case for the _RN search: it must go from the first
      // match through the whole run, and not beyond it.
      size_t last = first;
      while (last + 1 < model.size() && model[last + 1].first == key) ++last;
      EXPECT_EQ(idx.Idx_Find_Int(h, key), model[first].second) << key;
      EXPECT_EQ(idx.CurPos(h), static_cast<int32_t>(first + 1)) << key;
      EXPECT_EQ(idx.Idx_Find_Int_RN(h, key, model[last].second), model[last].second) << key;
      EXPECT_EQ(idx.CurPos(h), static_cast<int32_t>(last + 1)) << key;
    }
    idx.SetDeferredSaving(false);
  }
}

TEST_F(LineIndexTest, UniqueIndexRejectsAnEqualKeyAndStillSaves) {
  const auto file = dir / "u.idx";
  ASSERT_EQ(idx.Idx_Create(file, kText, true, true, 1), 1);
  idx.Idx_Insert_Str(1, "Alpha", 1);
  idx.Idx_Insert_Str(1, "Bravo", 2);
  idx.Idx_Goto(1, 1);
  // Overwriting the file shows whether the refused insert still saves. The bytes must be the
  // proper index again afterwards, although the entries did not change.
  test::WriteBytes(file, "stale");
  EXPECT_EQ(idx.Idx_Insert_Str(1, "Bravo", 3), 254);
  EXPECT_EQ(LastLogLine(), "WARNING: Uniqueness violation.");
  EXPECT_THAT(RecNos(1), ElementsAre(1, 2));
  // The refused insert leaves the current position where Idx_Goto put it.
  EXPECT_EQ(idx.CurPos(1), 1);
  // clang-format off
  EXPECT_EQ(test::ReadBytes(file),
            "\x02\x00\x00\x00" "\x03\x01\x01\x01"
            "\x01\x00\x00\x00" "\x05" "Alpha"
            "\x02\x00\x00\x00" "\x05" "Bravo"s);
  // clang-format on

  ASSERT_EQ(idx.Idx_Create(dir / "ui.idx", kInt, true, true, 1), 2);
  EXPECT_EQ(idx.Idx_Insert_Int(2, 8, 1), 0);
  EXPECT_EQ(idx.Idx_Insert_Int(2, 8, 2), 254);
  EXPECT_EQ(idx.EntryCount(2), 1);
}

TEST_F(LineIndexTest, FullIndexRefusesInsertAndLeavesMemoryAndFileUnchanged) {
  for (uint8_t kind : {kInt, kText}) {
    // The full index is built as file bytes and opened, which avoids 32768 separate inserts.
    std::string bytes = Le32(LineIndex::kCapacity) + static_cast<char>(kind) + "\x01\x00\x01"s;
    for (int32_t i = 0; i < LineIndex::kCapacity; ++i) {
      bytes += Le32(i + 1);
      if (kind == kInt) {
        // Keys are the even numbers, so key 3 has a free place between 2 and 4, at position 3. The
        // insert is then refused for lack of room and not for its key.
        bytes += Le32(2 * i);
      } else {
        char key[8];
        // The largest key is 65534, so six digits are enough, and the leading zeros make text
        // order equal numeric order.
        std::snprintf(key, sizeof key, "%06d", 2 * i);
        bytes += "\x06"s + key;
      }
    }
    const auto file = dir / ("full" + std::to_string(kind) + ".idx");
    test::WriteBytes(file, bytes);
    const int h = idx.Idx_Open(file);
    ASSERT_EQ(idx.EntryCount(h), 32768);
    idx.Idx_Goto(h, 7);

    const int result =
        kind == kInt ? idx.Idx_Insert_Int(h, 3, 99) : idx.Idx_Insert_Str(h, "000003", 99);
    EXPECT_EQ(result, 255);
    EXPECT_EQ(LastLogLine(), "WARNING: Index full.");
    EXPECT_EQ(idx.EntryCount(h), 32768);
    // Record 3 is still at position 3, so nothing was shifted before the index was found to be
    // full.
    EXPECT_EQ(idx.RecNoAt(h, 3), 3);
    EXPECT_EQ(idx.CurPos(h), 7);
    EXPECT_EQ(test::ReadBytes(file), bytes);

    // One place freed is one place to insert.
    if (kind == kInt) {
      // Removing key 0 leaves key 2 (record 2) first. Key 3 (record 99) then goes to position 2,
      // ahead of key 4 (record 3), and the index is full again.
      EXPECT_EQ(idx.Idx_Delete_Int(h, 0, 1), 0);
      EXPECT_EQ(idx.Idx_Insert_Int(h, 3, 99), 0);
      EXPECT_THAT((std::vector<int32_t>{idx.RecNoAt(h, 1), idx.RecNoAt(h, 2), idx.RecNoAt(h, 3)}),
                  ElementsAre(2, 99, 3));
    } else {
      EXPECT_EQ(idx.Idx_Delete_Str(h, "000000", 1), 0);
      EXPECT_EQ(idx.Idx_Insert_Str(h, "000003", 99), 0);
      EXPECT_EQ(idx.CurPos(h), 2);
    }
    EXPECT_EQ(idx.EntryCount(h), 32768);
  }
}

TEST_F(LineIndexTest, LongTextKeyIsStoredCutAndFoundOnlyByItsFirst60Characters) {
  std::string key70;
  for (int i = 0; i < 7; ++i) key70 += "ABCDEFGHIJ";
  const std::string key60 = key70.substr(0, 60);
  const auto file = dir / "long.idx";
  ASSERT_EQ(idx.Idx_Create(file, kText, true, false, 1), 1);
  ASSERT_EQ(idx.Idx_Insert_Str(1, key70, 5), 0);
  // The stored key is cut to 60 characters, 0x3C in the length byte.
  EXPECT_EQ(idx.StrKeyAt(1, 1), key60);
  EXPECT_EQ(test::ReadBytes(file), "\x01\x00\x00\x00\x03\x01\x00\x01\x05\x00\x00\x00\x3C"s + key60);
  // A search or delete term is not cut, so the 70 characters that were inserted do not match their
  // own entry. Callers have to pass the first 60 characters to find or delete it.
  EXPECT_EQ(idx.Idx_Find_Str(1, key70), -1);
  EXPECT_EQ(idx.Idx_Find_Str_RN(1, key70, 5), -1);
  EXPECT_EQ(idx.Idx_Find_Str(1, key60), 5);
  EXPECT_EQ(idx.Idx_Delete_Str(1, key70, 5), 255);
  EXPECT_EQ(idx.Idx_Delete_Str(1, key60, 5), 0);
}

TEST_F(LineIndexTest, EmptyTermIsNotedAndStillInserted) {
  ASSERT_EQ(idx.Idx_Create(dir / "d.idx", kText, false, false, 1), 1);
  EXPECT_EQ(idx.Idx_Insert_Str(1, "000000000.000Z", 4), 0);
  // This particular term is logged as empty, yet the insert returns 0 and the entry can be found
  // like any other.
  EXPECT_EQ(LastLogLine(), "WARNING: Empty term");
  EXPECT_EQ(idx.Idx_Find_Str(1, "000000000.000Z"), 4);
}

// ---- Navigation and bad handles -----------------------------------------------------------

TEST_F(LineIndexTest, SkipAndGotoStopAtBothEndsWithoutMovingCurPos) {
  ASSERT_EQ(idx.Idx_Create(dir / "n.idx", kInt, true, false, 1), 1);
  EXPECT_EQ(idx.Idx_First(1), -1);
  for (int32_t rn : {10, 20, 30}) idx.Idx_Insert_Int(1, rn, rn);
  EXPECT_THAT(Walk(1), ElementsAre(10, 20, 30));
  EXPECT_EQ(idx.CurPos(1), 3);
  // A skip past the end gives -2 and one before the start -1, and neither moves the position, so a
  // listing can turn back from where it stopped.
  EXPECT_EQ(idx.Idx_Skip(1, 1), -2);
  EXPECT_EQ(idx.CurPos(1), 3);
  EXPECT_EQ(idx.Idx_Skip(1, -2), 10);
  EXPECT_EQ(idx.Idx_Skip(1, -1), -1);
  EXPECT_EQ(idx.CurPos(1), 1);
  // From position 1 the sum 1 + INT_MAX does not fit in an int; the skip must still report the end
  // and not wrap round to the start.
  EXPECT_EQ(idx.Idx_Skip(1, INT_MAX), -2);
  EXPECT_EQ(idx.Idx_Skip(1, INT_MIN), -1);
  EXPECT_EQ(idx.Idx_Goto(1, 2), 20);
  // Unlike Idx_Skip, Idx_Goto gives -1 on both sides, and the position stays at 2.
  for (int outside : {0, 4, -1}) {
    EXPECT_EQ(idx.Idx_Goto(1, outside), -1) << outside;
    EXPECT_EQ(idx.CurPos(1), 2) << outside;
  }
}

TEST_F(LineIndexTest, SkipWarnsWhenItReturnsRecordNumberZero) {
  // clang-format off
  test::WriteBytes(dir / "z.idx",
                   "\x02\x00\x00\x00" "\x01\x01\x00\x01"
                   "\x04\x00\x00\x00" "\x01\x00\x00\x00"   // rn 4, key 1
                   "\x00\x00\x00\x00" "\x02\x00\x00\x00"s); // rn 0, key 2
  // clang-format on
  ASSERT_EQ(idx.Idx_Open(dir / "z.idx"), 1);
  // Opening puts the position on entry 1, so the skip reaches record number 0. That is no end
  // mark, since listings run until a negative value, hence the warning in the log.
  EXPECT_EQ(idx.Idx_Skip(1, 1), 0);
  EXPECT_EQ(LastLogLine(), "WARNING: Line_Index.Idx_Skip(); RV = 0!");
}

TEST_F(LineIndexTest, FindsOnAnEmptyIndexAndBadHandles) {
  ASSERT_EQ(idx.Idx_Create(dir / "i.idx", kInt, true, false, 1), 1);
  ASSERT_EQ(idx.Idx_Create(dir / "s.idx", kText, true, false, 1), 2);
  // An empty index answers a find with -2, which differs from -1 for a key not found among
  // entries. Deletes return 255 in both cases.
  EXPECT_EQ(idx.Idx_Find_Int(1, 5), -2);
  EXPECT_EQ(idx.Idx_Find_Int_RN(1, 5, 1), -2);
  EXPECT_EQ(idx.Idx_Find_Str(2, "a"), -2);
  EXPECT_EQ(idx.Idx_Find_Str_RN(2, "a", 1), -2);
  EXPECT_EQ(idx.Idx_Goto(1, 1), -1);
  EXPECT_EQ(idx.Idx_Delete_Int(1, 5, 1), 255);
  EXPECT_EQ(idx.Idx_Delete_Str(2, "a", 1), 255);

  // Handles run from 1 to 50, so 0 and 51 are the nearest ones outside.
  for (int h : {0, 51, -1, 7}) {  // 7 is inside the range but not open
    EXPECT_EQ(idx.Idx_Find_Int(h, 5), -3) << h;
    EXPECT_EQ(idx.Idx_Find_Int_RN(h, 5, 1), -3) << h;
    EXPECT_EQ(idx.Idx_Find_Str(h, "a"), -3) << h;
    EXPECT_EQ(idx.Idx_Find_Str_RN(h, "a", 1), -3) << h;
    EXPECT_EQ(idx.Idx_First(h), -3) << h;
    EXPECT_EQ(idx.Idx_Skip(h, 1), -3) << h;
    EXPECT_EQ(idx.Idx_Goto(h, 1), -3) << h;
    EXPECT_EQ(idx.Idx_Insert_Int(h, 1, 1), 253) << h;
    EXPECT_EQ(idx.Idx_Insert_Str(h, "a", 1), 253) << h;
    EXPECT_EQ(idx.Idx_Delete_Int(h, 1, 1), 253) << h;
    EXPECT_EQ(idx.Idx_Delete_Str(h, "a", 1), 253) << h;
    EXPECT_EQ(idx.Idx_Replace_Str(h, "a", "b", 1), 253) << h;
    // Save, clear and close return nothing and ignore a bad handle; the read calls below answer
    // with 0 or empty values.
    idx.Idx_Save(h);
    idx.Idx_Clear(h);
    idx.Idx_Close(h);
    EXPECT_FALSE(idx.IsOpen(h));
    EXPECT_EQ(idx.EntryCount(h), 0);
    EXPECT_EQ(idx.RecNoAt(h, 1), 0);
    EXPECT_EQ(idx.StrKeyAt(h, 1), "");
    EXPECT_TRUE(idx.FileName(h).empty());
  }
  // An index of the other key kind is no index for the operation.
  EXPECT_EQ(idx.Idx_Find_Str(1, "a"), -3);
  EXPECT_EQ(idx.Idx_Insert_Int(2, 1, 1), 253);
  EXPECT_EQ(idx.OpenCount(), 2);
}

// ---- Deletes, clear, replace --------------------------------------------------------------

TEST_F(LineIndexTest, DeleteIntWithKeyUnderAnotherRecordNumberChangesNothing) {
  const auto file = dir / "d.idx";
  ASSERT_EQ(idx.Idx_Create(file, kInt, true, false, 1), 1);
  idx.Idx_Insert_Int(1, 5, 1);
  idx.Idx_Insert_Int(1, 5, 2);
  idx.Idx_Insert_Int(1, 8, 3);
  idx.Idx_Goto(1, 3);
  const std::string before = test::ReadBytes(file);
  // Key 5 is stored under records 1 and 2 but not 3. A delete must match both key and record
  // number; going by the key alone would remove another record's entry.
  EXPECT_EQ(idx.Idx_Delete_Int(1, 5, 3), 255);
  EXPECT_EQ(idx.Idx_Delete_Int(1, 8, 1), 255);
  EXPECT_THAT(RecNos(1), ElementsAre(1, 2, 3));
  EXPECT_EQ(idx.CurPos(1), 3);
  EXPECT_EQ(test::ReadBytes(file), before);
}

TEST_F(LineIndexTest, DeleteIntWritesItsProgressToTheLog) {
  ASSERT_EQ(idx.Idx_Create(dir / "d.idx", kInt, true, false, 1), 1);
  idx.Idx_Insert_Int(1, 5, 11);
  idx.Idx_Insert_Int(1, 5, 12);
  idx.Idx_Insert_Int(1, 8, 13);
  const std::string enter = "ANNOUNCE: Entering procedure Idx_Delete_Int()";
  // The entry line is logged without the procedure's name in front; the lines that follow, the
  // exit line included, carry it.
  const std::string exit = "Idx_Delete_Int() :ANNOUNCE: Exiting procedure Idx_Delete_Int()";
  const std::string in = "Idx_Delete_Int() :DEBUG: ";
  const struct {
    int32_t key, rn;
    int result;
    // The steps build on each other. The first DP is the find's result and the second the
    // position; EntryCnt is the count before removal. Deleting position 2 of 3 shifts the entry
    // behind it, while position 2 of 2 has nothing to shift and logs no such line. On an empty
    // index the procedure exits before searching.
    std::vector<std::string> lines;
  } steps[] = {
      // clang-format off
      {5, 12, 0, {enter, in + "Val = 5; RN = 12", in + "Okay so far", in + "DP = 12",
                  in + "DP = 2; EntryCnt = 3", in + "Shifting stuff down.", exit}},
      {8, 13, 0, {enter, in + "Val = 8; RN = 13", in + "Okay so far", in + "DP = 13",
                  in + "DP = 2; EntryCnt = 2", exit}},
      {-4, 11, 255, {enter, in + "Val = -4; RN = 11", in + "Okay so far", in + "DP = -1", exit}},
      {5, 11, 0, {enter, in + "Val = 5; RN = 11", in + "Okay so far", in + "DP = 11",
                  in + "DP = 1; EntryCnt = 1", exit}},
      {5, 11, 255, {enter, in + "Val = 5; RN = 11", exit}},  // now empty
      // clang-format on
  };
  for (const auto& s : steps) {
    const size_t from = LogLines().size();
    EXPECT_EQ(idx.Idx_Delete_Int(1, s.key, s.rn), s.result) << s.key << " " << s.rn;
    EXPECT_THAT(LogLinesFrom(from), ElementsAreArray(s.lines)) << s.key << " " << s.rn;
  }
  // Each path out, the failed ones too, has to log its exit, or the depth would not return to 0.
  EXPECT_EQ(log.ProcedureDepth(), 0);
}

TEST_F(LineIndexTest, DeferredSavingHoldsEveryChangeUntilTheDirtyAreSaved) {
  const auto file = dir / "def.idx";
  ASSERT_EQ(idx.Idx_Create(file, kInt, true, false, 1), 1);
  idx.Idx_Insert_Int(1, 1, 1);
  const std::string oneEntry = test::ReadBytes(file);
  idx.SetDeferredSaving(true);
  idx.Idx_Insert_Int(1, 2, 2);
  idx.Idx_Insert_Int(1, 3, 3);
  // While saving is deferred even an explicit Idx_Save leaves the file alone.
  idx.Idx_Save(1);
  EXPECT_EQ(test::ReadBytes(file), oneEntry);

  EXPECT_EQ(idx.Idx_Delete_Int(1, 1, 1), 0);
  EXPECT_TRUE(idx.DeferredSaving());
  EXPECT_EQ(test::ReadBytes(file), oneEntry);
  ASSERT_TRUE(idx.SaveDirty());
  // clang-format off
  EXPECT_EQ(test::ReadBytes(file),
            "\x02\x00\x00\x00" "\x01\x01\x00\x01"
            "\x02\x00\x00\x00" "\x02\x00\x00\x00"
            "\x03\x00\x00\x00" "\x03\x00\x00\x00"s);
  // clang-format on
  idx.Idx_Clear(1);
  // The clear is held back as well: the file still has its 8-byte header and two 8-byte entries.
  // It shrinks to the bare header with the Idx_Save that follows the end of deferred mode.
  EXPECT_EQ(test::ReadBytes(file).size(), 24u);
  idx.SetDeferredSaving(false);
  idx.Idx_Save(1);
  EXPECT_EQ(test::ReadBytes(file), "\x00\x00\x00\x00\x01\x01\x00\x01"s);
  EXPECT_FALSE(idx.HasDirty());
}

TEST_F(LineIndexTest, DeleteStrIsHeldWhileDeferred) {
  const auto file = dir / "s.idx";
  ASSERT_EQ(idx.Idx_Create(file, kText, true, false, 1), 1);
  const std::string empty = test::ReadBytes(file);
  idx.SetDeferredSaving(true);
  idx.Idx_Insert_Str(1, "a", 1);
  idx.Idx_Insert_Str(1, "b", 2);
  EXPECT_EQ(idx.Idx_Delete_Str(1, "a", 1), 0);
  // Two inserts and a delete have happened, yet the file is still the one Idx_Create wrote.
  EXPECT_EQ(test::ReadBytes(file), empty);
  ASSERT_TRUE(idx.SaveDirty());
  // clang-format off
  EXPECT_EQ(test::ReadBytes(file),
            "\x01\x00\x00\x00" "\x03\x01\x00\x01" "\x02\x00\x00\x00" "\x01" "b"s);
  // clang-format on
}

TEST_F(LineIndexTest, ReplaceStrResultCodes) {
  ASSERT_EQ(idx.Idx_Create(dir / "u.idx", kText, true, true, 1), 1);
  ASSERT_EQ(idx.Idx_Create(dir / "e.idx", kText, true, true, 1), 2);
  ASSERT_EQ(idx.Idx_Create(dir / "i.idx", kInt, true, true, 1), 3);
  idx.Idx_Insert_Str(1, "Alpha", 1);
  idx.Idx_Insert_Str(1, "Bravo", 2);
  idx.Idx_Insert_Str(1, "Charlie", 3);

  // The record moves to where its new key sorts, from position 1 to 3, and the current position
  // follows it.
  EXPECT_EQ(idx.Idx_Replace_Str(1, "Alpha", "Delta", 1), 0);
  EXPECT_THAT(StrKeys(1), ElementsAre("Bravo", "Charlie", "Delta"));
  EXPECT_EQ(idx.CurPos(1), 3);
  // Replacing a key with itself must succeed in a unique index; the record's own entry may not
  // count as a duplicate.
  EXPECT_EQ(idx.Idx_Replace_Str(1, "Charlie", "Charlie", 3), 0);

  // A refused new key leaves the record under its old key.
  EXPECT_EQ(idx.Idx_Replace_Str(1, "Bravo", "Charlie", 2), 252);
  EXPECT_THAT(LogLines(), Contains("WARNING: Uniqueness violation."));
  EXPECT_THAT(StrKeys(1), ElementsAre("Bravo", "Charlie", "Delta"));
  EXPECT_EQ(idx.Idx_Find_Str(1, "Bravo"), 2);

  // 254 covers three ways of not finding the old entry: a key that is absent, a key stored under
  // another record number (Delta belongs to record 1) and an empty index.
  EXPECT_EQ(idx.Idx_Replace_Str(1, "Echo", "Foxtrot", 1), 254);
  EXPECT_EQ(idx.Idx_Replace_Str(1, "Delta", "Foxtrot", 2), 254);
  EXPECT_EQ(idx.Idx_Replace_Str(2, "Alpha", "Bravo", 1), 254);
  // Index 3 has integer keys and gets 253, the same as handle 51.
  EXPECT_EQ(idx.Idx_Replace_Str(3, "Alpha", "Bravo", 1), 253);
  EXPECT_EQ(idx.Idx_Replace_Str(51, "Alpha", "Bravo", 1), 253);
  EXPECT_THAT(StrKeys(1), ElementsAre("Bravo", "Charlie", "Delta"));
}

// ---- Slots --------------------------------------------------------------------------------

TEST_F(LineIndexTest, FiftyFirstIndexIsRefusedAndAFreedSlotIsTakenAgain) {
  for (int i = 1; i <= 50; ++i)
    ASSERT_EQ(idx.Idx_Create(dir / (std::to_string(i) + ".idx"), kInt, true, false, 1), i);
  // Create and open both return 255 when the 50 slots are taken, but they log different messages.
  EXPECT_EQ(idx.Idx_Create(dir / "51.idx", kInt, true, false, 1), 255);
  EXPECT_EQ(LastLogLine(), "WARNING:  IndexCnt exceeds maximum.");
  EXPECT_EQ(idx.Idx_Open(dir / "7.idx"), 255);
  EXPECT_EQ(LastLogLine(), "WARNING:  Maximum indexes overrun");
  EXPECT_EQ(idx.OpenCount(), 50);

  idx.Idx_Close(17);
  EXPECT_EQ(idx.OpenCount(), 49);
  EXPECT_FALSE(idx.IsOpen(17));
  // A closed index frees its handle, and the next open takes it over. A handle kept after closing
  // may therefore point to a different index.
  EXPECT_EQ(idx.Idx_Open(dir / "17.idx"), 17);
  EXPECT_EQ(idx.FileName(17), dir / "17.idx");
  idx.Idx_Close(40);
  idx.Idx_Close(3);
  // Slots 40 and 3 are free, closed in that order. The lowest free one, 3, is taken first.
  EXPECT_EQ(idx.Idx_Create(dir / "a.idx", kInt, true, false, 1), 3);
  EXPECT_EQ(idx.Idx_Open(dir / "40.idx"), 40);
  idx.Idx_Close(0);
  idx.Idx_Close(-5);
  EXPECT_EQ(idx.OpenCount(), 50);
}

TEST_F(LineIndexTest, CloseDoesNotSave) {
  const auto file = dir / "c.idx";
  ASSERT_EQ(idx.Idx_Create(file, kInt, true, false, 1), 1);
  idx.SetDeferredSaving(true);
  idx.Idx_Insert_Int(1, 4, 4);
  // Closing drops the unsaved insert. The file still has the empty index from Idx_Create, so
  // callers must save before they close.
  idx.Idx_Close(1);
  idx.SetDeferredSaving(false);
  ASSERT_EQ(idx.Idx_Open(file), 1);
  EXPECT_EQ(idx.EntryCount(1), 0);
}

}  // namespace
}  // namespace dk
