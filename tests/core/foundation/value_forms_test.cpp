/*
 * Pins down the small conversions that values go through: unit codes to names and multipliers,
 * amounts to whole base units, padding, cutting, trimming, number reading and the making of file
 * names. Tables of inputs are run through free functions and compared with exact results.
 * TakeField and TakeFieldText differ from the rest in that they shorten the string they are given,
 * so the order of their calls matters.
 */
#include "foundation/value_forms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/text_utils.h"

namespace dk {
namespace {

// From code 1 to 5 the multiplier is 1000 to the power of code minus 1, so code 4 gives
// 1000000000. Other codes, negative ones included, give 0. Frequency and power share the
// multipliers, counted from Hz and mW.
TEST(UnitNames, CodesGiveNamesLabelsAndMultipliers) {
  const struct {
    int code;
    const char* frequency;
    const char* power;
    int64_t multiplier;
  } cases[] = {
      {0, "(None)", "(None)", 0},   {1, "Hz", "mW", 1},           {2, "kHz", "W", 1000},
      {3, "MHz", "kW", 1000000},    {4, "GHz", "MW", 1000000000}, {5, "THz", "GW", 1000000000000},
      {6, "(None)", "(None)", 0},   {7, "(None)", "(None)", 0},   {-1, "(None)", "(None)", 0},
      {255, "(None)", "(None)", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrequencyUnitName(c.code), c.frequency) << c.code;
    EXPECT_EQ(PowerUnitName(c.code), c.power) << c.code;
    EXPECT_EQ(FrequencyMultiplier(c.code), c.multiplier) << c.code;
    EXPECT_EQ(PowerMultiplier(c.code), c.multiplier) << c.code;
    // Without a unit the name reads (None) but the label is empty.
    const bool none = c.multiplier == 0;
    EXPECT_EQ(FrequencyUnitLabel(c.code), none ? "" : c.frequency);
    EXPECT_EQ(PowerUnitLabel(c.code), none ? "" : c.power);
  }
}

// Fractions of a base unit are cut, not rounded: 12.3456 kHz is 12345.6 Hz and gives 12345. A
// plain cast would not do, though: 1.005 * 1000 in binary floating point falls just below 1005 and
// would be cut to 1004.
TEST(UnitNames, ValuesInTheirUnitBecomeWholeBaseUnits) {
  const struct {
    double value;
    int code;
    int64_t expected;
  } cases[] = {
      {1010, 2, 1010000},   {6.07, 3, 6070000},      {0.5, 1, 0},  {1.005, 2, 1005},
      {0.1, 3, 100000},     {99.9, 3, 99900000},     {1.7, 1, 1},  {12.3456, 2, 12345},
      {50, 4, 50000000000}, {2.5, 5, 2500000000000}, {1010, 0, 0}, {1010, 9, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToBaseUnits(c.value, c.code), c.expected) << c.value << " unit " << c.code;
}

TEST(FlagForms, YesNoAndDigitsOnly) {
  EXPECT_EQ(YesNo(true), "Yes");
  EXPECT_EQ(YesNo(false), "No");
  const struct {
    std::string text;
    bool digits;
  } cases[] = {
      {"0042", true},
      {"", false},
      {"   ", false},
      {" 42", false},
      {"4 2", false},
      {"42 ", false},
      {"-42", false},
      {"4.2", false},
      {std::string(255, '9'), true},
      {std::string(255, '9') + "x", true},  // only the first 255 characters are looked at
  };
  for (const auto& c : cases) EXPECT_EQ(DigitsOnly(c.text), c.digits) << "'" << c.text << "'";
}

TEST(FlagForms, DataPathIsBelowTheDataFolder) {
  EXPECT_EQ(DataPath("Stations.DB"), "Data/Stations.DB");
}

// The parts run from year to minute with leading zeros, so comparing the strings compares the
// times. kZeroStamp sorts ahead of a stamp from the year 1800.
TEST(Stamps, FixedWidthStampsSortAsText) {
  EXPECT_LT(std::string("2024-03-05@09:05"), std::string("2024-03-05@21:30"));
  EXPECT_LT(std::string("2019-12-31@23:59"), std::string("2020-01-01@00:00"));
  EXPECT_LT(std::string(kZeroStamp), std::string("1800-01-01@00:00"));
}

// PadRight and PadLeft also cut, keeping the front and the end of the text respectively, while
// PadLeftWith leaves a longer text whole. Spaces stops at 255. Mid counts from 1, and a start past
// the end gives an empty text.
TEST(TextUtils, PaddingAndCutting) {
  EXPECT_EQ(PadRight("ABCDEFG", 4), "ABCD");
  EXPECT_EQ(PadLeft("ABCDEFG", 4), "DEFG");
  EXPECT_EQ(PadRight("AB", 4), "AB  ");
  EXPECT_EQ(PadLeft("AB", 4), "  AB");
  EXPECT_EQ(PadLeftWith("7", 3, '0'), "007");
  EXPECT_EQ(PadLeftWith("12345", 3, '0'), "12345");
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(Spaces(300).size(), 255u);
  EXPECT_EQ(Left("abc", 2), "ab");
  EXPECT_EQ(Left("abc", 9), "abc");
  EXPECT_EQ(Right("abc", 2), "bc");
  EXPECT_EQ(Right("abc", 9), "abc");
  EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Mid("abcdef", 5, 9), "ef");
  EXPECT_EQ(Mid("abcdef", 7, 1), "");
}

TEST(TextUtils, TrimmingTouchesOnlyTheEnds) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("\ta \t"), "\ta \t");  // only spaces are trimmed
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(TrimChar("xxaxbxx", 'x'), "axb");
  EXPECT_EQ(UpperAscii("abz AZ 09 \xe9"), "ABZ AZ 09 \xe9");
}

// The text is a number as a whole or not at all: "4 2" gives 0 instead of 4, and so does a value
// too large for 64 bits. The result cannot be told from a real 0.
TEST(TextUtils, IntegerOfAcceptsOnlyWholeDecimalNumbers) {
  const struct {
    const char* text;
    int64_t value;
  } cases[] = {{" 42 ", 42}, {"-7", -7}, {"+8", 8}, {"4 2", 0},
               {"", 0},      {"x1", 0},  {"-", 0},  {"99999999999999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(IntegerOf(c.text), c.value) << c.text;
}

// An empty result does not mean the line is used up: the third field is empty while c still waits
// in source. TakeFieldText also trims the spaces around each field.
TEST(TextUtils, TakeFieldYieldsTheFieldsOfALineInOrder) {
  std::string source = "a,b,,c";
  std::vector<std::string> fields;
  for (int i = 0; i < 4; ++i) fields.push_back(TakeField(source, ','));
  EXPECT_EQ(fields, (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(source, "");
  EXPECT_EQ(TakeField(source, ','), "");

  std::string text = " one <@> two<@>three ";
  EXPECT_EQ(TakeFieldText(text, "<@>"), "one");
  EXPECT_EQ(TakeFieldText(text, "<@>"), "two");
  EXPECT_EQ(TakeFieldText(text, "<@>"), "three");
  EXPECT_EQ(text, "");
}

// A default file name made from the operator's name stays one plain name in its folder whatever
// the name holds, and is never empty.
TEST(TextUtils, PlainFileNameStaysInItsFolder) {
  using namespace std::string_literals;
  // A leading ".." turns into a single underscore, so "..." gives "_.". The std::string literals
  // matter for the null byte, at which a plain char pointer would end.
  const struct {
    std::string text;
    const char* name;
  } cases[] = {
      {"AnnLee", "AnnLee"},
      {"AC/DC", "AC_DC"},
      {"../outside/pwn", "__outside_pwn"},
      {"..", "_"},
      {"...", "_."},
      {".", "_"},
      {"a.b", "a.b"},
      {"C:\\Windows\\x", "C__Windows_x"},
      {"<>:\"|?*", "_______"},
      {"tab\there\nnew\rline\x7f"s, "tab_here_new_line_"},
      {"nul\0byte"s, "nul_byte"},
      {"M\xfcller", "M\xfcller"},  // Latin-1 letters are names like any other
      {"", "Stations"},
      {"   ", "Stations"},
  };
  const std::filesystem::path folder = "/work/folder";
  for (const auto& c : cases) {
    const std::string name = PlainFileName(c.text, "Stations");
    EXPECT_EQ(name, c.name) << c.text;
    // Normalizing resolves dots and separators without touching the disk, so a ".." or slash left
    // in the name would show up as another parent folder.
    const std::filesystem::path file = (folder / name).lexically_normal();
    EXPECT_EQ(file.parent_path(), folder) << c.text;
    EXPECT_EQ(file.filename(), name) << c.text;
  }
}

}  // namespace
}  // namespace dk
