#include "editing/place_choices.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace dk {
namespace {

TEST(PlaceChoicesTest, IdentifierComesFromTheLastParentheses) {
  const struct {
    const char* text;
    int32_t id;
  } cases[] = {
      {"Home (3)", 3},         {"Shack (North) (7)", 7},
      {"Cottage (12) (x)", 0},  // the last pair holds no number
      {"(None)", 0},           {"Home", 0},
      {"Home ()", 0},          {"Home (255", 0},
      {"Odd )(4", 0},  // the last ")" comes before the last "("
  };
  for (const auto& c : cases) EXPECT_EQ(IdOfItemText(c.text), c.id) << c.text;
  EXPECT_EQ(IdOfItemText(IdItemText("Lake (cabin)", 41)), 41);
}

class PlaceChoicesStoreTest : public test::StoreFixture {};

TEST_F(PlaceChoicesStoreTest, ListsLiveRecordsInNameOrder) {
  const int32_t zulu = AddLocation("Zulu");
  const int32_t alpha = AddLocation("Alpha");
  const int32_t gone = AddLocation("Mike");
  ASSERT_EQ(db().Delete<LocationRec>(gone), 0);
  const std::vector<NamedRecord> list = LocationsByName(*ctx);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "Alpha");
  EXPECT_EQ(list[1].id, zulu);

  ComboState box;
  FillIdItems(box, list);
  EXPECT_EQ(box.items, (std::vector<std::string>{"(None)", "Alpha (" + std::to_string(alpha) + ")",
                                                 "Zulu (" + std::to_string(zulu) + ")"}));
  FillNameItems(box, list);
  EXPECT_EQ(box.items, (std::vector<std::string>{"(None)", "Alpha", "Zulu"}));
  EXPECT_EQ(ItemOfId(list, zulu), 2);
  EXPECT_EQ(ItemOfId(list, gone), -1);
  EXPECT_EQ(ItemOfId(list, 0), -1);
}

}  // namespace
}  // namespace dk
