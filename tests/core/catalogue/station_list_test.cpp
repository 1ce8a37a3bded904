// The station list as the Main Screen keeps it: record numbers into the station table rather
// than copies, rows made when they are read, and a typed letter that narrows the search walking
// only the last list. Whatever path a query takes, it lists what a fresh query lists.

#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/station_query.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

class StationListTest : public StoreFixture {
 protected:
  int32_t Add(double frequency, uint8_t unit, const std::string& call, const std::string& name,
              bool active = true) {
    StationRec s;
    s.frequency = frequency;
    s.frequencyType = unit;
    s.frequencyHz = ToBaseUnits(frequency, unit);
    s.callSign = call;
    s.name = name;
    s.active = active;
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  // Column col of every row the query lists, read as a window reads them.
  static std::vector<std::string> Shown(const StationQuery& query, size_t col = 1) {
    std::vector<std::string> shown, cells;
    for (int row = 1; row <= query.RowCount(); ++row) {
      query.RowCells(row, cells);
      shown.push_back(cells.at(col));
    }
    return shown;
  }
  std::vector<std::string> Fresh(const StationFilter& filter) {
    StationQuery fresh(*ctx);
    GridState grid;
    LabelState label;
    fresh.List(filter, grid, label);
    return Shown(fresh);
  }

  GridState grid;
  LabelState label;
};

TEST_F(StationListTest, EveryTypedTextListsWhatAFreshQueryLists) {
  Add(1010, 2, "KABC", "Radio Uno");
  Add(101, 2, "WXYZ", "Talk");  // matches "101" by its frequency only
  Add(99.5, 3, "CFRB", "Radio Dos 10");
  Add(1200, 2, "CFGO", "Radio Tres", false);
  const struct {
    const char* what;
    std::vector<std::string> typed;
    bool activeOnly = false;
  } cases[] = {
      {"a name letter by letter", {"R", "Ra", "Rad", "Radio", "Radio D", "Radio Do"}},
      {"digits that become a frequency", {"1", "10", "101"}},
      {"a letter taken back", {"Radio U", "Radio ", "Radio T"}},
      {"text typed in the middle", {"Radio", "Radio Uno", "dio"}},
      {"active only", {"R", "Ra"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StationQuery query(*ctx);
    StationFilter filter;
    filter.activeOnly = c.activeOnly;
    query.List(filter, grid, label);
    for (const std::string& text : c.typed) {
      SCOPED_TRACE(text);
      filter.searchText = text;
      query.List(filter, grid, label);
      EXPECT_EQ(Shown(query), Fresh(filter));
      EXPECT_EQ(label.caption, std::to_string(query.Count()) + " stations found");
    }
  }
  // "101" lists the station whose frequency it is, though "10" did not.
  StationQuery query(*ctx);
  StationFilter filter;
  for (const char* text : {"10", "101"}) {
    filter.searchText = text;
    query.List(filter, grid, label);
  }
  const std::vector<std::string> shown = Shown(query);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "WXYZ"), shown.end());
}

TEST_F(StationListTest, RowsShowTheStationsAsTheTableHoldsThem) {
  const int32_t id = Add(1010, 2, "KABC", "Radio Uno");
  StationQuery query(*ctx);
  StationFilter filter;
  query.List(filter, grid, label);
  EXPECT_TRUE(grid.rows.empty());  // the window reads the rows itself
  StationRec changed = Stored<StationRec>(id);
  changed.city = "Montevideo";
  ASSERT_GE(db().Save(Instance::kMain, changed), 0);
  // The list refers to the table: the row shows the change before the next query, and the same
  // query again lists it the same way.
  EXPECT_EQ(Shown(query, 4), std::vector<std::string>{"Montevideo"});
  EXPECT_EQ(query.Entry(1).city, "Montevideo");
  query.List(filter, grid, label);
  EXPECT_EQ(Shown(query, 4), std::vector<std::string>{"Montevideo"});
  // Rows made for the window are those the grid fill writes.
  GridState filled;
  StationQuery other(*ctx);
  other.Fill(filter, filled, label);
  std::vector<std::string> cells;
  query.RowCells(1, cells);
  ASSERT_EQ(filled.rows.size(), 1u);
  EXPECT_EQ(cells, filled.rows[0]);
}

TEST_F(StationListTest, AnEmptyListHasThePlaceholderRow) {
  StationQuery query(*ctx);
  StationFilter filter;
  query.List(filter, grid, label);
  EXPECT_EQ(query.Count(), 0);
  EXPECT_EQ(query.RowCount(), 1);
  std::vector<std::string> cells;
  query.RowCells(1, cells);
  EXPECT_EQ(cells, (std::vector<std::string>{"", "(No", "Stations", "Entered)", "", "", "", "", "",
                                             "", "", ""}));
  EXPECT_EQ(grid.selectedRow, -1);
}

}  // namespace
}  // namespace dk::test
