/*
 * Checks the index file format byte by byte in both directions: what create, insert and save
 * write, and what open accepts, notes or refuses. A file is an 8-byte header (entry count, key
 * kind, ascending, unique and one more flag) followed by entries of a record number and a key.
 * Expected bytes are written by hand, so that an error shared by reading and writing cannot hide.
 * Create and open return a handle, starting at 1, which the later calls take; failures return
 * codes such as 253 and leave a line in the log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

// ---- File format --------------------------------------------------------------------------

TEST_F(LineIndexTest, IntIndexFileMatchesHandWrittenBytes) {
  const auto file = dir / "sIdxId.idx";
  ASSERT_EQ(idx.Idx_Create(file, kInt, true, false, 1), 1);
  EXPECT_EQ(test::ReadBytes(file), "\x00\x00\x00\x00\x01\x01\x00\x01"s);
  // Position 0 means there is no current entry; positions count from 1.
  EXPECT_EQ(idx.CurPos(1), 0);

  EXPECT_EQ(idx.Idx_Insert_Int(1, 7, 3), 0);
  EXPECT_EQ(idx.Idx_Insert_Int(1, -2, 1), 0);
  // The index is not unique, so a second key 7 is accepted. It goes after the first one, giving
  // record order 1, 3, 9, 2 in the file.
  EXPECT_EQ(idx.Idx_Insert_Int(1, 7, 9), 0);
  EXPECT_EQ(idx.Idx_Insert_Int(1, 300, 2), 0);

  // clang-format off
  EXPECT_EQ(test::ReadBytes(file),
            "\x04\x00\x00\x00" "\x01\x01\x00\x01"    // 4 entries; integer, ascending, not unique
            "\x01\x00\x00\x00" "\xFE\xFF\xFF\xFF"    // rn 1, key -2
            "\x03\x00\x00\x00" "\x07\x00\x00\x00"    // rn 3, key 7
            "\x09\x00\x00\x00" "\x07\x00\x00\x00"    // rn 9, key 7 (after the earlier 7)
            "\x02\x00\x00\x00" "\x2C\x01\x00\x00"s); // rn 2, key 300
  // clang-format on
}

TEST_F(LineIndexTest, TextIndexFileMatchesHandWrittenBytes) {
  const auto file = dir / "sIdxC.idx";
  ASSERT_EQ(idx.Idx_Create(file, kText, false, true, 1), 1);
  EXPECT_EQ(idx.Idx_Insert_Str(1, "Bravo", 2), 0);
  EXPECT_EQ(idx.Idx_Insert_Str(1, "Alpha", 5), 0);
  EXPECT_EQ(idx.Idx_Insert_Str(1, "Bravo Two", 4), 0);
  // An insert moves the current position to the new entry. In descending order "Bravo Two" comes
  // ahead of its prefix "Bravo", at position 1, and the empty key goes last, at position 4.
  EXPECT_EQ(idx.CurPos(1), 1);
  EXPECT_EQ(idx.Idx_Insert_Str(1, "", 7), 0);
  EXPECT_EQ(idx.CurPos(1), 4);

  // clang-format off
  EXPECT_EQ(test::ReadBytes(file),
            "\x04\x00\x00\x00" "\x03\x00\x01\x01"  // 4 entries; text, descending, unique
            "\x04\x00\x00\x00" "\x09" "Bravo Two"
            "\x02\x00\x00\x00" "\x05" "Bravo"
            "\x05\x00\x00\x00" "\x05" "Alpha"
            "\x07\x00\x00\x00" "\x00"s);
  // clang-format on
}

TEST_F(LineIndexTest, HandMadeFilesOpenWithTheirEntriesAndSaveUnchanged) {
  // clang-format off
  const std::string text =
      "\x03\x00\x00\x00" "\x03\x01\x00\x07"  // 3 entries; text, ascending, not unique, flag 7
      "\x0C\x00\x00\x00" "\x00"              // rn 12, ""
      "\x03\x00\x00\x00" "\x05" "K7ABC"      // rn 3
      "\x2A\x00\x00\x00" "\x05" "W1AW "s;    // rn 42
  const std::string real =
      "\x02\x00\x00\x00" "\x02\x01\x00\x01"
      "\x04\x00\x00\x00" "\x00\x00\x00\x00\x00\x00\xF8\x3F"    // rn 4, key 1.5
      "\x08\x00\x00\x00" "\x00\x00\x00\x00\x80\x84\x2E\x41"s;  // rn 8, key 1e6
  // clang-format on
  test::WriteBytes(dir / "t.idx", text);
  // The real-key file is made by hand because such keys cannot be inserted through the index.
  test::WriteBytes(dir / "r.idx", real);

  const int t = idx.Idx_Open(dir / "t.idx");
  ASSERT_EQ(t, 1);
  // Opening an index that has entries sets the current position to the first, unlike a newly
  // created one, which stays at 0.
  EXPECT_EQ(idx.CurPos(t), 1);
  EXPECT_EQ(idx.KeyKind(t), kText);
  EXPECT_TRUE(idx.Ascending(t));
  EXPECT_FALSE(idx.Unique(t));
  // The last header byte is kept as read, 7 here, and must come back unchanged in the save below.
  EXPECT_EQ(idx.Flag3(t), 7);
  EXPECT_THAT(RecNos(t), ElementsAre(12, 3, 42));
  EXPECT_THAT(StrKeys(t), ElementsAre("", "K7ABC", "W1AW "));
  EXPECT_EQ(idx.Idx_Find_Str(t, "W1AW "), 42);
  // The trailing space belongs to the key, so the search term without it finds nothing and returns
  // -1.
  EXPECT_EQ(idx.Idx_Find_Str(t, "W1AW"), -1);
  idx.Idx_Save(t);
  EXPECT_EQ(test::ReadBytes(dir / "t.idx"), text);

  const int r = idx.Idx_Open(dir / "r.idx");
  ASSERT_EQ(r, 2);
  EXPECT_EQ(idx.KeyKind(r), kReal);
  // Real-key indexes can be listed, positioned and saved. Searching them returns -3 and changing
  // them 253, the same codes as for a bad handle.
  EXPECT_THAT(Walk(r), ElementsAre(4, 8));
  EXPECT_EQ(idx.Idx_Goto(r, 1), 4);
  idx.Idx_Save(r);
  EXPECT_EQ(test::ReadBytes(dir / "r.idx"), real);
  // Real keys have no insert, find or delete.
  EXPECT_EQ(idx.Idx_Insert_Int(r, 1, 1), 253);
  EXPECT_EQ(idx.Idx_Find_Int(r, 1), -3);
  EXPECT_EQ(idx.Idx_Delete_Str(r, "", 4), 253);
}

TEST_F(LineIndexTest, CreateWhileDeferredLeavesTheOldFileUntilTheDirtyAreSaved) {
  // A rebuild creates its indexes deferred: the old file stays until the full one replaces it.
  const auto file = dir / "x.idx";
  // One integer entry, record 5 with key 9. The new index has text keys, so old and new bytes
  // cannot be confused.
  const std::string old = "\x01\x00\x00\x00\x01\x01\x00\x01\x05\x00\x00\x00\x09\x00\x00\x00"s;
  test::WriteBytes(file, old);
  idx.SetDeferredSaving(true);
  ASSERT_EQ(idx.Idx_Create(file, kText, true, false, 1), 1);
  // In memory the index is already the new empty one, while the disk still has the old entry. An
  // interrupted rebuild thus leaves the earlier file in place until SaveDirty runs.
  EXPECT_EQ(idx.EntryCount(1), 0);
  EXPECT_EQ(test::ReadBytes(file), old);
  EXPECT_TRUE(idx.HasDirty());
  ASSERT_TRUE(idx.SaveDirty());
  EXPECT_FALSE(idx.HasDirty());
  EXPECT_EQ(test::ReadBytes(file), "\x00\x00\x00\x00\x03\x01\x00\x01"s);
}

TEST_F(LineIndexTest, CreateWithUnknownKeyKindIsRefused) {
  EXPECT_EQ(idx.Idx_Create(dir / "bad.idx", 4, true, false, 1), 253);
  EXPECT_THAT(LastLogLine(), HasSubstr((dir / "bad.idx").string()));
  EXPECT_EQ(idx.OpenCount(), 0);
  // The refused create used no slot, so the next one still gets handle 1.
  EXPECT_EQ(idx.Idx_Create(dir / "good.idx", kInt, true, false, 1), 1);
}

TEST_F(LineIndexTest, DamagedFilesAreNotOpened) {
  // clang-format off
  const struct {
    const char* name;
    // The optional separates a file that does not exist from one that exists with no bytes; the
    // two give different messages.
    std::optional<std::string> bytes;  // nullopt: no file at all
    const char* problem;
  } cases[] = {
      {"missing", std::nullopt, "is missing or unreadable"},
      {"empty", ""s, "is shorter than its 8-byte header"},
      {"half header", "\x00\x00\x00\x00\x01"s, "is shorter than its 8-byte header"},
      {"int entries cut",
       "\x02\x00\x00\x00" "\x01\x01\x00\x01" "\x01\x00\x00\x00" "\x05\x00\x00\x00"
       "\x02\x00\x00\x00"s,
       "is shorter than its header says (2 entries)"},
      {"text chars cut",
       "\x01\x00\x00\x00" "\x03\x01\x00\x01" "\x01\x00\x00\x00" "\x05" "abc"s,
       "is shorter than its header says (1 entries)"},
      {"real key cut",
       "\x01\x00\x00\x00" "\x02\x01\x00\x01" "\x01\x00\x00\x00" "\x00\x00"s,
       "is shorter than its header says (1 entries)"},
      {"40000 entries", Le32(40000) + "\x01\x01\x00\x01"s, "claims 40000 entries"},
      {"negative count", Le32(-1) + "\x01\x01\x00\x01"s, "claims -1 entries"},
      {"key kind 0", "\x00\x00\x00\x00" "\x00\x01\x00\x01"s, "has unknown key kind 0"},
      {"key kind 4", "\x00\x00\x00\x00" "\x04\x01\x00\x01"s, "has unknown key kind 4"},
      {"key length 61",
       "\x01\x00\x00\x00" "\x03\x01\x00\x01" "\x01\x00\x00\x00" "\x3D"s + std::string(61, 'k'),
       "has a key of 61 characters at entry 1"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Each case has its own file name, which must also appear in the warning. The lengths are
    // checked against the header: "int entries cut" claims 2 entries, needs 8 + 2 * 8 = 24 bytes
    // and has 20. A count above the capacity of 32768 or a key longer than 60 characters is
    // refused too.
    const auto file = dir / (std::string(c.name) + ".idx");
    if (c.bytes) test::WriteBytes(file, *c.bytes);
    EXPECT_EQ(idx.Idx_Open(file), 253) << c.name;
    EXPECT_THAT(LastLogLine(), HasSubstr("WARNING: Line_Index.Idx_Open(): index file " +
                                         file.string() + " " + c.problem))
        << c.name;
    EXPECT_EQ(idx.OpenCount(), 0) << c.name;
  }
  // After the whole series of refusals handle 1 is still free, so a failed open leaves no slot
  // taken.
  EXPECT_EQ(idx.Idx_Create(dir / "fresh.idx", kInt, true, false, 1), 1);
}

TEST_F(LineIndexTest, TrailingBytesAndDisorderAreNotedButTheIndexOpens) {
  // clang-format off
  test::WriteBytes(dir / "tail.idx",
                   "\x01\x00\x00\x00" "\x01\x01\x00\x01"
                   "\x01\x00\x00\x00" "\x05\x00\x00\x00" "xyz"s);
  // Key 9 stands before key 5 in an index marked ascending, so entry 2 is the one reported.
  test::WriteBytes(dir / "order.idx",
                   "\x02\x00\x00\x00" "\x01\x01\x00\x01"
                   "\x01\x00\x00\x00" "\x09\x00\x00\x00"
                   "\x02\x00\x00\x00" "\x05\x00\x00\x00"s);
  // clang-format on
  EXPECT_EQ(idx.Idx_Open(dir / "tail.idx"), 1);
  // The file has 19 bytes: 8 for the header, 8 for its one entry and 3 extra. The extra bytes are
  // logged but not counted as an entry.
  EXPECT_THAT(LastLogLine(), HasSubstr("has 3 bytes after its last entry"));
  EXPECT_EQ(idx.EntryCount(1), 1);
  EXPECT_EQ(idx.Idx_Open(dir / "order.idx"), 2);
  EXPECT_THAT(LastLogLine(), HasSubstr("is out of key order at entry 2"));
}

// ---- Order and inserts --------------------------------------------------------------------

}  // namespace
}  // namespace dk
