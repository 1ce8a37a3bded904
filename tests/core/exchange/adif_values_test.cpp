// ADIF's value forms: the band table's edges, Maidenhead locators of known places, megahertz
// both ways, the ASCII of Latin-1 texts, stamps as QSO_DATE and TIME_ON, and the field form.

#include "exchange/adif_values.h"

#include <gtest/gtest.h>

#include <string>

namespace dk {
namespace {

// Both ends of a band belong to it: 135'700 and 137'800 give 2190m, while one hertz further out on
// either side gives no band. Where two bands touch, the shared edge goes to the lower one:
// 54'000'000 is 6m and 54'000'001 is 5m.
TEST(AdifValuesTest, BandTableEdges) {
  const struct {
    // Needs 64 bits, as the microwave rows pass what 32 bits can hold.
    int64_t hz;
    const char* band;  // nullptr: in no ADIF band
  } cases[] = {
      {135'699, nullptr},
      {135'700, "2190m"},
      {137'800, "2190m"},
      {137'801, nullptr},
      {475'000, "630m"},
      {502'000, "560m"},
      {530'000, nullptr},
      {1'010'000, nullptr},
      {1'700'000, nullptr},
      {1'799'999, nullptr},
      {1'800'000, "160m"},
      {2'000'000, "160m"},
      {2'000'001, nullptr},
      {3'500'000, "80m"},
      {5'060'000, "60m"},
      {6'005'000, nullptr},
      {7'300'000, "40m"},
      {10'150'000, "30m"},
      {14'074'000, "20m"},
      {18'168'000, "17m"},
      {21'450'000, "15m"},
      {24'890'000, "12m"},
      {29'700'000, "10m"},
      {29'700'001, nullptr},
      {40'000'000, "8m"},
      {54'000'000, "6m"},
      {54'000'001, "5m"},
      {69'900'000, "5m"},
      {70'500'000, "4m"},
      {99'500'000, nullptr},
      {145'000'000, "2m"},
      {223'000'000, "1.25m"},
      {432'100'000, "70cm"},
      {915'000'000, "33cm"},
      {1'296'000'000, "23cm"},
      {10'368'000'000, "3cm"},
      {300'000'000'000, "submm"},
      {7'500'000'000'001, nullptr},
      {0, nullptr},
  };
  for (const auto& c : cases) {
    const auto band = AdifBandOf(c.hz);
    // The message reads *band only when the expectation fails, which is just when there is a value
    // to read.
    if (c.band == nullptr)
      EXPECT_FALSE(band) << c.hz << " Hz gave " << *band;
    else
      EXPECT_EQ(band.value_or("(none)"), c.band) << c.hz << " Hz";
  }
}

// London worked through: longitude -0.1 + 180 = 179.9, which is 8 fields of 20 degrees (I), 9
// squares of 2 degrees and 22 steps of 5 minutes (w). Latitude 51.5 + 90 = 141.5 is 14 fields of
// 10 degrees (O), 1 square and 12 steps of 2.5 minutes (m), so IO91wm.
TEST(AdifValuesTest, MaidenheadLocatorsOfKnownPlaces) {
  const struct {
    double latitude, longitude;
    const char* locator;
  } cases[] = {
      {51.5, -0.1, "IO91wm"},             // London
      {41.714775, -72.727260, "FN31pr"},  // W1AW, Newington
      {-33.8688, 151.2093, "QF56od"},     // Sydney
      {43.65, -79.3833, "FN03hp"},        // Toronto
      {-90, -180, "AA00aa"},              // the first square
      {90, 180, "RR99xx"},                // the far edges fall into the last square
      {0, 0, "JJ00aa"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MaidenheadLocator(c.latitude, c.longitude).value_or("(none)"), c.locator)
        << c.latitude << ", " << c.longitude;
  // Only coordinates beyond the poles or the 180th meridian are refused; the limits themselves
  // have locators above.
  EXPECT_FALSE(MaidenheadLocator(90.5, 0));
  EXPECT_FALSE(MaidenheadLocator(0, -180.5));
}

// The text carries no trailing zeros and no point for whole megahertz, and its sixth decimal is
// one hertz: 7'000'001 is "7.000001".
TEST(AdifValuesTest, MegahertzBothWays) {
  const struct {
    int64_t hz;
    const char* text;
  } cases[] = {
      {1'010'000, "1.01"},     {6'005'000, "6.005"},      {14'074'500, "14.0745"},
      {99'500'000, "99.5"},    {145'012'500, "145.0125"}, {500, "0.0005"},
      {7'000'001, "7.000001"}, {10'368'000'000, "10368"}, {1'000'000, "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AdifMegahertz(c.hz), c.text) << c.hz;
    EXPECT_EQ(HertzOfAdifMegahertz(c.text).value_or(-1), c.hz) << c.text;
  }
  // Zero is no frequency either way: it is written as empty text, and both "" and "0" are refused
  // when read.
  EXPECT_EQ(AdifMegahertz(0), "");
  EXPECT_EQ(HertzOfAdifMegahertz(" 7.2 ").value_or(-1), 7'200'000);
  EXPECT_EQ(HertzOfAdifMegahertz(".5").value_or(-1), 500'000);
  // The last of these is a tenth of a hertz, too small for a whole number of hertz.
  for (const char* bad : {"", "0", "0.0", "-7.2", "7,2", "7.2.1", "1e3", "abc", ".", "0.0000001"})
    EXPECT_FALSE(HertzOfAdifMegahertz(bad)) << bad;
}

// A literal has to be split where a hex digit follows the escape, since \xE9 would otherwise take
// in the "a" of "al". One letter may become two, a character without an ASCII form becomes "?",
// and CR and LF turn into one space each.
TEST(AdifValuesTest, AsciiOfLatin1) {
  const struct {
    const char* latin1;
    const char* ascii;
  } cases[] = {
      {"Montr\xE9"
       "al",
       "Montreal"},
      {"M\xFCnchen", "Munchen"},
      {"Stra\xDF"
       "e",
       "Strasse"},
      {"\xC6r\xF8", "AEro"},
      {"Espa\xF1"
       "a",
       "Espana"},
      {"\xC5lesund \xD8st", "Alesund Ost"},
      {"\xDE"
       "ingvellir",
       "THingvellir"},
      {"S\xE3o Paulo", "Sao Paulo"},
      {"Z\xFCrich\xA0"
       "Nord",
       "Zurich Nord"},
      {"5\xB0 \xBD \xA9 \xA3", "5? ? ? ?"},
      {"\x80\x9F", "??"},
      {"line one\r\nline two", "line one  line two"},
      {"  padded  ", "padded"},
      {"<CALL:4>", "<CALL:4>"},
  };
  for (const auto& c : cases) EXPECT_EQ(AdifAscii(c.latin1), c.ascii) << c.latin1;
}

// The time has four digits or six, depending on whether the stamp has seconds. An all-zero stamp,
// a date alone and a stamp without the "@" give no value.
TEST(AdifValuesTest, StampsAsDateAndTime) {
  const auto when = AdifDateTimeOf("2024-03-05@21:30");
  ASSERT_TRUE(when);
  EXPECT_EQ(when->date, "20240305");
  EXPECT_EQ(when->time, "2130");
  EXPECT_EQ(AdifDateTimeOf("2024-03-05@21:30:15").value_or(AdifDateTime{}).time, "213015");
  for (const char* none : {"0000-00-00@00:00", "", "2024-03-05", "2024-03-05 21:30", "nodate"})
    EXPECT_FALSE(AdifDateTimeOf(none)) << none;
}

// The length lets a reader skip over the value, so "a <b> c" goes in unescaped as 7 bytes.
TEST(AdifValuesTest, FieldLengthIsTheByteCountAndEmptyFieldsAreLeftOut) {
  std::string out;
  AppendAdifField(out, "CALL", "W1AW");
  AppendAdifField(out, "QTH", "");
  AppendAdifField(out, "COMMENT", "a <b> c");
  EXPECT_EQ(out, "<CALL:4>W1AW <COMMENT:7>a <b> c ");
}

}  // namespace
}  // namespace dk
