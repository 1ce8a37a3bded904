// The Statistics Center's tallies: keyed count, ranked insert and grouped insert, with their
// capacities.

#include "statistics/tallies.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dk {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> Keys(const SortList1& list) {
  std::vector<std::string> keys;
  for (int32_t i = 0; i < list.Count(); ++i)
    keys.push_back(list[i].key1 + "/" + list[i].key2 + "=" + std::to_string(list[i].count));
  return keys;
}

std::vector<std::string> Items(const SortRec2& entry) { return entry.items; }

TEST(SortList1Test, KeyedCountKeepsByteOrderOfBothKeysAndAddsOneToAFoundEntry) {
  SortList1 list;
  EXPECT_TRUE(list.KeyedCount({"Canada", "Quebec", 1}));
  EXPECT_TRUE(list.KeyedCount({"Canada", "", 1}));
  EXPECT_TRUE(list.KeyedCount({"Can", "Zulu", 1}));   // a shorter text before a longer one
  EXPECT_TRUE(list.KeyedCount({"\xC9tats", "", 1}));  // Latin-1 letters after every ASCII one
  EXPECT_TRUE(list.KeyedCount({"canada", "", 1}));    // lower case after upper case
  EXPECT_TRUE(list.KeyedCount({"Canada", "Ontario", 5}));
  // A found entry gets 1 added, whatever count the new entry carries.
  EXPECT_TRUE(list.KeyedCount({"Canada", "Ontario", 5}));
  EXPECT_TRUE(list.KeyedCount({"Canada", "", 0}));
  EXPECT_THAT(Keys(list), ElementsAre("Can/Zulu=1", "Canada/=2", "Canada/Ontario=6",
                                      "Canada/Quebec=1", "canada/=1", "\xC9tats/=1"));
  EXPECT_FALSE(list.Overflowed());
}

TEST(SortList1Test, RankedInsertPutsLargerCountsFirstAndKeepsEqualCountsInArrivalOrder) {
  SortList1 list;
  for (const SortRec1& rec : std::vector<SortRec1>{
           {"a", "", 500}, {"b", "", 1200}, {"c", "", 500}, {"d", "", 7}, {"e", "", 1200}})
    EXPECT_TRUE(list.RankedInsert(rec));
  EXPECT_THAT(Keys(list), ElementsAre("b/=1200", "e/=1200", "a/=500", "c/=500", "d/=7"));
}

TEST(SortList1Test, AFullKeyedCountStillCountsKnownKeysButTakesNoNewOne) {
  SortList1 list;
  for (int32_t i = 0; i < SortList1::kCapacity; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "%06d", i);
    ASSERT_TRUE(list.KeyedCount({key, "", 1}));
  }
  EXPECT_FALSE(list.Overflowed());
  EXPECT_TRUE(list.KeyedCount({"000007", "", 1}));
  EXPECT_EQ(list[7].count, 2);
  EXPECT_FALSE(list.KeyedCount({"new", "", 1}));
  EXPECT_EQ(list.Count(), SortList1::kCapacity);
  EXPECT_TRUE(list.Overflowed());
}

TEST(SortList1Test, AFullRankedListKeepsTheLargestCounts) {
  SortList1 list;
  for (int32_t i = 0; i < SortList1::kCapacity; ++i)
    ASSERT_TRUE(list.RankedInsert({"old", "", 100}));
  // Equal to the last entry: it would go after it, so it is left out.
  EXPECT_FALSE(list.RankedInsert({"equal", "", 100}));
  EXPECT_TRUE(list.Overflowed());
  EXPECT_TRUE(list.RankedInsert({"big", "", 101}));
  EXPECT_EQ(list.Count(), SortList1::kCapacity);
  EXPECT_EQ(list[0].key1, "big");
  EXPECT_EQ(list[SortList1::kCapacity - 1].key1, "old");
  EXPECT_EQ(list[SortList1::kCapacity - 1].count, 100);
}

TEST(SortList2Test, GroupedInsertKeepsKeysAndItemsInTextOrder) {
  SortList2 list;
  EXPECT_TRUE(list.GroupedInsert("2024-02-01", "610 kHz-CKYE"));
  EXPECT_TRUE(list.GroupedInsert("2024-01-31", "530 kHz-CJLO"));
  EXPECT_TRUE(list.GroupedInsert("2024-02-01", "1010 kHz-CFRB"));
  EXPECT_TRUE(list.GroupedInsert("2024-02-01", "610 kHz-CKYE"));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].key, "2024-01-31");
  EXPECT_EQ(list[0].count, 1);
  EXPECT_EQ(list[1].key, "2024-02-01");
  EXPECT_EQ(list[1].count, 3);
  EXPECT_THAT(Items(list[1]), ElementsAre("1010 kHz-CFRB", "610 kHz-CKYE", "610 kHz-CKYE"));
}

TEST(SortList2Test, AKeyHoldsAtMostAHundredItemsLosingTheLastInOrder) {
  SortList2 list;
  for (int i = 0; i < SortList2::kItemCapacity; ++i) {
    char item[8];
    std::snprintf(item, sizeof item, "m%03d", i);
    ASSERT_TRUE(list.GroupedInsert("day", item));
  }
  EXPECT_EQ(list[0].count, 100);
  // After all 100: not added.
  EXPECT_FALSE(list.GroupedInsert("day", "z"));
  // Equal to the last: it would go after it, so it is not added either.
  EXPECT_FALSE(list.GroupedInsert("day", "m099"));
  // Before the last: added, and the last falls off.
  EXPECT_TRUE(list.GroupedInsert("day", "a"));
  EXPECT_TRUE(list.GroupedInsert("day", "m050"));  // after the equal one
  EXPECT_EQ(list[0].count, 100);
  ASSERT_EQ(list[0].items.size(), 100u);
  EXPECT_EQ(list[0].items.front(), "a");
  EXPECT_EQ(list[0].items[51], "m050");
  EXPECT_EQ(list[0].items[52], "m050");
  EXPECT_EQ(list[0].items[99], "m097");
  EXPECT_FALSE(list.Overflowed());
}

TEST(SortList2Test, AFullListTakesNoNewKey) {
  SortList2 list;
  for (int32_t i = 0; i < SortList2::kCapacity; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "%06d", i);
    ASSERT_TRUE(list.GroupedInsert(key, "x"));
  }
  EXPECT_TRUE(list.GroupedInsert("000001", "y"));
  EXPECT_FALSE(list.GroupedInsert("new", "x"));
  EXPECT_TRUE(list.Overflowed());
  EXPECT_EQ(list.Count(), SortList2::kCapacity);
}

}  // namespace
}  // namespace dk
