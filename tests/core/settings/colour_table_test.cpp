/*
 * Checks how a table of country colours is read from ColourDefs.txt, kept in name order and
 * written back. Most tests write the file as raw bytes, load it and compare entries, lookups and
 * logged warnings; others build the table through SortedInsert and change or save it. Load
 * discards what the table held before, even when it fails. Each test starts with its own folder,
 * log and empty table.
 */
#include "settings/colour_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "temp_dir.h"

namespace dk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Insert = ColourTable::InsertResult;

std::vector<std::string> Names(const ColourTable& table) {
  std::vector<std::string> names;
  for (const auto& entry : table.Entries()) names.push_back(entry.countryName);
  return names;
}

class ColourTableTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir / "ColourDefs.txt"; }
  const std::string& Warnings() const { return log.PendingText(1); }

  test::TempDir dir;
  FixedClock clock{LocalDateTime{2024, 3, 5, 14, 7, 9, 42}};
  // Built from clock, so it has to stay declared after it: members are initialised in the order of
  // declaration.
  ActivityLog log{clock};
  ColourTable table;
};

TEST_F(ColourTableTest, CommentsEndAndLinesWithoutEqualsAreSkipped) {
  test::WriteBytes(File(), "# x\r\n\r\nEND\r\nCanada = 0000FF\r\nMexico\r\n");
  ASSERT_EQ(table.Load(dir.Path(), log), kColourOk);
  EXPECT_EQ(table.Entries(), (std::vector<ColourDefRec>{{"Canada", "0000FF"}}));
  EXPECT_EQ(table.Lookup("Canada"), "0000FF");
  // Loading trims the spaces round a name, but a lookup does not: case and a trailing space both
  // count.
  EXPECT_EQ(table.Lookup("canada"), "Not Found");
  EXPECT_EQ(table.Lookup("Canada "), "Not Found");
  EXPECT_EQ(table.Lookup("Mexico"), "Not Found");
  EXPECT_EQ(Warnings(), "");
}

TEST_F(ColourTableTest, LinesAreTrimmedAndSplitAtTheFirstEquals) {
  // "END" is skipped, not the end of the file; a comment may stand behind spaces; LF alone ends a
  // line too.
  test::WriteBytes(File(),
                   "   # indented comment\r\nEND\r\nPeru=00FF00\nSaint Kitts and Nevis =  a=b \r\n"
                   " = 123456\r\n#Chile=000000\r\nEND \r\nBrazil=\r\n");
  ASSERT_EQ(table.Load(dir.Path(), log), kColourOk);
  // An empty name or colour still makes an entry: " = 123456" becomes {"", "123456"} and sorts
  // first. The second equals sign of "a=b" belongs to the colour.
  EXPECT_EQ(
      table.Entries(),
      (std::vector<ColourDefRec>{
          {"", "123456"}, {"Brazil", ""}, {"Peru", "00FF00"}, {"Saint Kitts and Nevis", "a=b"}}));
}

TEST_F(ColourTableTest, SortedInsertComparesPlainBytes) {
  // By byte value 'B' (0x42) comes before 'P' (0x50) and 'b' (0x62) after both, so the two
  // spellings of Brazil are separate entries at opposite ends.
  for (const char* name : {"Peru", "Brazil", "brazil"}) table.SortedInsert({name, "000000"});
  EXPECT_THAT(Names(table), ElementsAre("Brazil", "Peru", "brazil"));

  table.Clear();
  // "\xC9quateur" is a Latin-1 capital E acute: its byte sorts after every ASCII letter.
  for (const char* name : {"\xC9quateur", "canada", "Canada ", "Canada", "Can"}) {
    EXPECT_EQ(table.SortedInsert({name, "000000"}), Insert::kInserted) << name;
  }
  // A name sorts before a longer one that begins with it. Bytes must compare as unsigned: taken as
  // signed, 0xC9 would be negative and come first.
  EXPECT_THAT(Names(table), ElementsAre("Can", "Canada", "Canada ", "canada", "\xC9quateur"));
  EXPECT_EQ(table.Lookup("\xC9quateur"), "000000");
  EXPECT_EQ(table.Lookup("Canad"), "Not Found");
}

TEST_F(ColourTableTest, DuplicateNameKeepsTheFirstColour) {
  EXPECT_EQ(table.SortedInsert({"Peru", "0000FF"}), Insert::kInserted);
  EXPECT_EQ(table.SortedInsert({"Peru", "FF0000"}), Insert::kDuplicate);
  EXPECT_EQ(table.Count(), 1u);
  EXPECT_EQ(table.Lookup("Peru"), "0000FF");

  test::WriteBytes(File(), "Chile=111111\r\nChile=222222\r\n");
  ASSERT_EQ(table.Load(dir.Path(), log), kColourOk);
  // Peru is gone because Load starts afresh, and a name repeated in the file follows the same rule
  // as a repeated insert.
  EXPECT_EQ(table.Entries(), (std::vector<ColourDefRec>{{"Chile", "111111"}}));
}

TEST_F(ColourTableTest, FileWithMoreThan255NamesKeepsTheFirst255AndWarns) {
  // Written in descending order, so that the name left out sorts first: what is kept follows the
  // order of the file, not the order of the names.
  std::string bytes = "Country 100=ABCDEF\r\n";  // a duplicate further down must not count
  for (int i = 255; i >= 0; --i) {
    char line[32];
    std::snprintf(line, sizeof line, "Country %03d=00000%d\r\n", i, i % 10);
    bytes += line;
  }
  test::WriteBytes(File(), bytes);
  ASSERT_EQ(table.Load(dir.Path(), log), kColourOk);

  EXPECT_EQ(table.Count(), 255u);
  EXPECT_EQ(table.At(0).countryName, "Country 001");
  EXPECT_EQ(table.Lookup("Country 000"), "Not Found");
  EXPECT_EQ(table.Lookup("Country 100"), "ABCDEF");
  EXPECT_THAT(Warnings(), HasSubstr(":WARNING: ColourDefs.txt line 257: "));
  EXPECT_THAT(Warnings(), HasSubstr("\"Country 000\""));

  EXPECT_EQ(table.SortedInsert({"Zambia", "000000"}), Insert::kFull);
  // In a full table a known name is still reported as a duplicate, so that check has to come
  // before the one for room.
  EXPECT_EQ(table.SortedInsert({"Country 001", "000000"}), Insert::kDuplicate);
  EXPECT_EQ(table.Count(), 255u);
}

TEST_F(ColourTableTest, SaveWritesDefinitionsInNameOrderWithCrLf) {
  table.SortedInsert({"Peru", "0000FF"});
  table.SortedInsert({"Brazil", "00ff00"});
  table.SortedInsert({"Saint Lucia", "000000"});
  ASSERT_EQ(table.Save(dir.Path(), log), kColourOk);
  EXPECT_EQ(test::ReadBytes(File()), "Brazil=00ff00\r\nPeru=0000FF\r\nSaint Lucia=000000\r\n");

  ColourTable reloaded;
  ASSERT_EQ(reloaded.Load(dir.Path(), log), kColourOk);
  EXPECT_EQ(reloaded, table);
}

TEST_F(ColourTableTest, SaveCutsEachLineTo255Characters) {
  const std::string name(250, 'n');
  table.SortedInsert({name, "0000FF"});
  ASSERT_EQ(table.Save(dir.Path(), log), kColourOk);
  // 250 letters, the equals sign and four digits make 255; the CR LF is not counted. The colour
  // loses its last two digits.
  EXPECT_EQ(test::ReadBytes(File()), name + "=0000\r\n");
}

TEST_F(ColourTableTest, SavingAnEmptyTableEmptiesTheFile) {
  test::WriteBytes(File(), "Peru=0000FF\r\n");
  ASSERT_EQ(table.Save(dir.Path(), log), kColourOk);
  EXPECT_TRUE(std::filesystem::exists(File()));
  EXPECT_EQ(test::ReadBytes(File()), "");
}

TEST_F(ColourTableTest, MissingFileGivesAnEmptyTable) {
  // Gives Load something to clear, so an empty table afterwards proves more than that nothing was
  // read.
  table.SortedInsert({"Peru", "0000FF"});
  EXPECT_EQ(table.Load(dir.Path(), log), kColourFileMissing);
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.Lookup("Peru"), "Not Found");
  EXPECT_EQ(Warnings(), "");
}

TEST_F(ColourTableTest, UnreadableFileWarnsAndGivesAnEmptyTable) {
  // A folder under the file's name exists but cannot be read as a file, whatever rights the user
  // running the test has.
  std::filesystem::create_directories(File());
  EXPECT_EQ(table.Load(dir.Path(), log), kColourFileUnreadable);
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_THAT(Warnings(), HasSubstr(":WARNING: Cannot read "));
  EXPECT_THAT(Warnings(), HasSubstr("ColourDefs.txt"));
}

TEST_F(ColourTableTest, UnwritableTargetWarnsAndKeepsTheTable) {
  table.SortedInsert({"Peru", "0000FF"});
  const ColourTable before = table;
  EXPECT_EQ(table.Save(dir / "NoSuchFolder", log), kColourSaveFailed);
  EXPECT_EQ(table, before);
  EXPECT_THAT(Warnings(), HasSubstr(":WARNING: Cannot write "));
  EXPECT_THAT(Warnings(), HasSubstr("ColourDefs.txt"));
}

TEST_F(ColourTableTest, ReplaceAndRemoveKeepTheTableInNameOrder) {
  for (const char* name : {"Brazil", "Chile", "Peru"}) table.SortedInsert({name, "000000"});

  EXPECT_TRUE(table.Replace(1, {"Chile", "0000FF"}));
  EXPECT_EQ(table.Lookup("Chile"), "0000FF");
  // Positions count from 0 in name order. Moving Brazil's entry to Uruguay shifts the others down:
  // Chile is now 0, Peru 1 and Uruguay 2.
  EXPECT_TRUE(table.Replace(0, {"Uruguay", "00FF00"}));  // a renamed entry moves to its place
  EXPECT_THAT(Names(table), ElementsAre("Chile", "Peru", "Uruguay"));
  EXPECT_FALSE(table.Replace(0, {"Peru", "FFFFFF"}));  // another entry has that name
  // Three entries have positions 0 to 2, so 3 is just past the end.
  EXPECT_FALSE(table.Replace(3, {"Bolivia", "FFFFFF"}));
  EXPECT_EQ(table.Lookup("Peru"), "000000");

  EXPECT_TRUE(table.Remove(1));
  // Position 2 was valid until the removal above left two entries.
  EXPECT_FALSE(table.Remove(2));
  EXPECT_THAT(Names(table), ElementsAre("Chile", "Uruguay"));
}

}  // namespace
}  // namespace dk
