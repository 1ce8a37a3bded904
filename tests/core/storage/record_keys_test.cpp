/*
 * Checks the text keys and packed id lists derived from station and band records, with expected
 * results written out as literals. Zero-padded frequencies make byte order agree with numeric
 * order, and the sorting test relies on that. Station lists are strings holding one byte per id,
 * so an id survives only modulo 256.
 */
#include "storage/record_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace dk {
namespace {

StationRec Station(int64_t frequencyHz, bool active, std::string callSign) {
  StationRec station;
  station.frequencyHz = frequencyHz;
  station.active = active;
  station.callSign = std::move(callSign);
  return station;
}

// Sixteen is a minimum width, not a limit: the int64 extremes keep all 19 digits. A minus sign
// takes one of the sixteen places, so -5 is the sign and fifteen digits.
TEST(Digits16, PadsToSixteenAndNeverFails) {
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {
      {0, "0000000000000000"},
      {1010000, "0000000001010000"},
      {9999999999999999, "9999999999999999"},
      {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
      {-5, "-000000000000005"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(Digits16(c.value), c.text) << c.value;
}

TEST(CatalogueKey, FrequencyThenActivityThenCallSign) {
  EXPECT_EQ(CatalogueKey(Station(1010000, true, "XYZ")), "0000000001010000AXYZ");
  // Frequency zero and an empty call sign still give a full key, because the digits and the
  // activity letter (A active, Z inactive) are written regardless.
  EXPECT_EQ(CatalogueKey(Station(0, false, "")), std::string(16, '0') + "Z");

  // Walking the keys in byte order lists stations by frequency (999 kHz before 1010 kHz even
  // though "999" > "1010" as text), active before inactive, then by call sign.
  std::vector<std::string> keys = {
      CatalogueKey(Station(1010000, false, "AAA")),
      CatalogueKey(Station(1010000, true, "ZZZ")),
      CatalogueKey(Station(999000, false, "CKAC")),
      CatalogueKey(Station(1010000, true, "CFRB")),
  };
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"0000000000999000ZCKAC", "0000000001010000ACFRB",
                                            "0000000001010000AZZZ", "0000000001010000ZAAA"}));
}

TEST(PlaceKey, JoinsCountryProvinceCityCutTo255) {
  StationRec station;
  station.country = "Canada";
  station.provState = "ON";
  station.city = "Toronto";
  EXPECT_EQ(PlaceKey(station), "CanadaONToronto");

  station.country = std::string(200, 'c');
  station.provState = std::string(50, 'p');
  station.city = "Toronto";
  // The cut applies to the joined text, not to each part: 200 + 50 characters leave 5 of the 255
  // for the city.
  EXPECT_EQ(PlaceKey(station), std::string(200, 'c') + std::string(50, 'p') + "Toron");
}

TEST(BandFrequencyKey, LowEdgeInSixteenDigits) {
  RadioBandRec band;
  band.lowFreqHz = 5900000;
  band.highFreqHz = 6200000;
  EXPECT_EQ(BandFrequencyKey(band), "0000000005900000");
}

TEST(StationLabel, FrequencyDashCallSignCutTo30) {
  EXPECT_EQ(StationLabel(Station(1010000, true, "CFRB")), "0000000001010000-CFRB");
  // Sixteen digits and the dash use 17 of the 30 characters, so 13 letters of the call sign
  // remain, A to M.
  EXPECT_EQ(StationLabel(Station(1010000, true, "ABCDEFGHIJKLMNOP")),
            "0000000001010000-ABCDEFGHIJKLM");
}

TEST(StationLists, AddHoldRemoveAndListIds) {
  std::string list = ListWithId("", 3);
  list = ListWithId(list, 7);
  EXPECT_EQ(list, "\x03\x07");
  EXPECT_EQ(ListWithId(list, 3), list);  // already there: unchanged
  EXPECT_TRUE(ListHasId(list, 3));
  EXPECT_TRUE(ListHasId(list, 7));
  EXPECT_FALSE(ListHasId(list, 5));
  EXPECT_FALSE(ListHasId("", 3));
  EXPECT_EQ(ListIds(list), (std::vector<int32_t>{3, 7}));
  EXPECT_TRUE(ListIds("").empty());

  EXPECT_EQ(ListWithoutId("\x07", 7), "");
  // Removal drops both occurrences of 7 and keeps the order of the rest.
  EXPECT_EQ(ListWithoutId("\x03\x07\x05\x07\x01", 7), "\x03\x05\x01");
  EXPECT_EQ(ListWithoutId(list, 9), list);
}

TEST(StationLists, IdentifiersCountModulo256) {
  // 456 and 200 share the character with code 200, which must read back as 200, not -56.
  const std::string list = ListWithId("", 456);
  EXPECT_EQ(list, "\xC8");
  EXPECT_TRUE(ListHasId(list, 200));
  EXPECT_EQ(ListIds(list), (std::vector<int32_t>{200}));
  EXPECT_EQ(ListWithId(list, 200), list);
  EXPECT_EQ(ListWithoutId("\x01\xC8\x02", 200), "\x01\x02");
  // 259 - 256 = 3, and -1 wraps to 255, so out-of-range ids are reduced rather than refused.
  EXPECT_EQ(ListWithId("", 259), "\x03");
  EXPECT_EQ(ListWithId("", -1), "\xFF");
}

}  // namespace
}  // namespace dk
