#include "exchange/listing_values.h"

#include <gtest/gtest.h>

#include <string>

namespace dk {
namespace {

TEST(ListingValuesTest, NumbersUnitsAndFlags) {
  const struct {
    double value;
    const char* text;
  } reals[] = {{1010.0, "1010"}, {99.5, "99.5"}, {0.0, "0"},      {-0.0, "0"},
               {1.005, "1.005"}, {9.58, "9.58"}, {1e20, "1e+20"}, {-45.503429, "-45.503429"}};
  for (const auto& r : reals) EXPECT_EQ(ListingReal(r.value), r.text) << r.text;
  EXPECT_EQ(ListingInteger(-12), "-12");
  EXPECT_EQ(ListingFrequencyUnit(2), "kHz");
  EXPECT_EQ(ListingFrequencyUnit(6), "(None)");
  EXPECT_EQ(ListingFrequencyUnit(-1), "(None)");
  EXPECT_EQ(ListingPowerUnit(1), "mW");
  EXPECT_EQ(ListingPowerUnit(0), "(None)");
  EXPECT_EQ(ListingYesNo(true), "Yes");
  EXPECT_EQ(ListingYesNo(false), "No");
}

TEST(ListingValuesTest, TextsDatesAndCodeLists) {
  EXPECT_EQ(ListingEscaped("O'Brien \"Classic\""), "O&apo;Brien &quo;Classic&quo;");
  EXPECT_EQ(ListingEscaped("a,b & <c>"), "a,b & <c>");
  // Escaping can lengthen a text past the limit: the result is cut.
  EXPECT_EQ(ListingEscaped(std::string(60, '\'')).size(), 255u);
  EXPECT_EQ(ListingTrimmedEscaped("  Home  "), "Home");
  EXPECT_EQ(ListingDate(""), "nodate");
  EXPECT_EQ(ListingDate("2024-03-05@21:30"), "2024-03-05@21:30");
  EXPECT_EQ(ListingCodeList(std::string{3, 7}), "#3#7");
  EXPECT_EQ(ListingCodeList(std::string{static_cast<char>(200)}), "#200");
  EXPECT_EQ(ListingCodeList(""), "");
}

TEST(ListingValuesTest, OptionalLines) {
  EXPECT_TRUE(KeepOptional(false, ""));
  EXPECT_FALSE(KeepOptional(true, "   "));
  EXPECT_TRUE(KeepOptional(true, " x "));
  EXPECT_FALSE(KeepOptional(true, 0.0));
  EXPECT_TRUE(KeepOptional(true, 0.5));
  EXPECT_EQ(OptionalLine("City: ", "Toronto"), "City: Toronto\r\n");
  // A line past 255 characters is cut there and loses its line end.
  const std::string line = OptionalLine("Notes: ", std::string(250, 'x'));
  EXPECT_EQ(line.size(), 255u);
  EXPECT_EQ(line.back(), 'x');
  EXPECT_EQ(OptionalLine("Notes: ", std::string(246, 'x')).size(), 255u);
  EXPECT_EQ(OptionalLine("Notes: ", std::string(246, 'x')).substr(253), "\r\n");
}

}  // namespace
}  // namespace dk
