/*
 * Converts between the program's stored values and the text ADIF uses: tagged fields, ASCII text,
 * band names, frequencies in megahertz, locators, dates and times. The functions keep no state and
 * share only constant tables, so they can be called in any order. A value with no ADIF form comes
 * back empty or as nullopt, and AppendAdifField writes nothing for empty data, so such a field
 * drops out of the record. HertzOfAdifMegahertz reads back what AdifMegahertz writes for positive
 * frequencies.
 */
#include "exchange/adif_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editing/calendar.h"
#include "foundation/text_utils.h"

namespace dk {
namespace {

// The ASCII forms of Latin-1's upper half, U+00A0 to U+00FF, in code point order; "?" where
// ASCII has no form. Symbols keep a form only where it reads the same (no-break space, soft
// hyphen, the multiplication sign).
constexpr std::string_view kUpperHalf[96] = {
    " ", "?", "?", "?", "?", "?", "?",  "?", "?", "?", "?", "?", "?", "-", "?",  "?",   // A0-AF
    "?", "?", "?", "?", "?", "?", "?",  "?", "?", "?", "?", "?", "?", "?", "?",  "?",   // B0-BF
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",   // C0-CF
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",  // D0-DF
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",   // E0-EF
    "d", "n", "o", "o", "o", "o", "o",  "?", "o", "u", "u", "u", "u", "y", "th", "y",   // F0-FF
};

// The ADIF band table: name and edges in hertz, both edges inside the band.
struct AdifBand {
  std::string_view name;
  int64_t low;
  int64_t high;
};
// The ranges must not overlap, since both edges count as inside. 54,000,000 Hz belongs to 6m, so
// 5m starts one hertz higher.
constexpr AdifBand kAdifBands[] = {
    {"2190m", 135'700, 137'800},
    {"630m", 472'000, 479'000},
    {"560m", 501'000, 504'000},
    {"160m", 1'800'000, 2'000'000},
    {"80m", 3'500'000, 4'000'000},
    {"60m", 5'060'000, 5'450'000},
    {"40m", 7'000'000, 7'300'000},
    {"30m", 10'100'000, 10'150'000},
    {"20m", 14'000'000, 14'350'000},
    {"17m", 18'068'000, 18'168'000},
    {"15m", 21'000'000, 21'450'000},
    {"12m", 24'890'000, 24'990'000},
    {"10m", 28'000'000, 29'700'000},
    {"8m", 40'000'000, 45'000'000},
    {"6m", 50'000'000, 54'000'000},
    {"5m", 54'000'001, 69'900'000},
    {"4m", 70'000'000, 71'000'000},
    {"2m", 144'000'000, 148'000'000},
    {"1.25m", 222'000'000, 225'000'000},
    {"70cm", 420'000'000, 450'000'000},
    {"33cm", 902'000'000, 928'000'000},
    {"23cm", 1'240'000'000, 1'300'000'000},
    {"13cm", 2'300'000'000, 2'450'000'000},
    {"9cm", 3'300'000'000, 3'500'000'000},
    {"6cm", 5'650'000'000, 5'925'000'000},
    {"3cm", 10'000'000'000, 10'500'000'000},
    {"1.25cm", 24'000'000'000, 24'250'000'000},
    {"6mm", 47'000'000'000, 47'200'000'000},
    {"4mm", 75'500'000'000, 81'000'000'000},
    {"2.5mm", 119'980'000'000, 123'000'000'000},
    {"2mm", 134'000'000'000, 149'000'000'000},
    {"1mm", 241'000'000'000, 250'000'000'000},
    {"submm", 300'000'000'000, 7'500'000'000'000},
};

constexpr int64_t kHertzPerMegahertz = 1'000'000;
// The stored frequencies are whole hertz in 64 bits; ADIF frequencies beyond this are no
// frequencies a receiver hears.
constexpr double kLargestMegahertz = 9e12;

}  // namespace

// The length counts the bytes of data exactly as appended, so any conversion has to happen before
// the call. The closing space lies outside that length: CALL with "AB1" becomes "<CALL:3>AB1 ".
void AppendAdifField(std::string& out, std::string_view name, std::string_view data) {
  if (data.empty()) return;
  out += '<';
  out += name;
  out += ':';
  out += std::to_string(data.size());
  out += '>';
  out += data;
  out += ' ';
}

// The result can be longer than the input ("ß" becomes "ss"), so a field length must be taken from
// the result. Line breaks and other control characters turn into spaces, which keeps a text on one
// line.
std::string AdifAscii(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char c : latin1) {
    // Where char is signed, bytes from 0x80 up are negative and would miss the table. As unsigned,
    // 0xE4 gives index 68, "a".
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F)
      out += c;
    else if (b < 0x20 || b == 0x7F)
      out += ' ';
    else if (b >= 0xA0)
      out += kUpperHalf[b - 0xA0];
    else
      out += '?';  // Latin-1 has no characters 128 to 159
  }
  // Spaces at the ends, typed or from a line end, carry nothing.
  return Trim(out);
}

// Gives nullopt between bands, for example at 6,000,000 Hz. The returned name views a string
// literal and stays valid after the call.
std::optional<std::string_view> AdifBandOf(int64_t hz) {
  for (const AdifBand& band : kAdifBands)
    if (band.low <= hz && hz <= band.high) return band.name;
  return std::nullopt;
}

std::string AdifMegahertz(int64_t hz) {
  if (hz <= 0) return {};
  std::string text = std::to_string(hz / kHertzPerMegahertz);
  const int64_t fraction = hz % kHertzPerMegahertz;
  if (fraction == 0) return text;
  // Padding keeps the zeros after the point: 7,050,000 Hz leaves 50000, padded to "050000" and
  // trimmed to "7.05" rather than "7.5". The trimming loop ends because the fraction is not zero
  // here.
  std::string decimals = PadLeftWith(std::to_string(fraction), 6, '0');
  while (decimals.back() == '0') decimals.pop_back();
  return text + "." + decimals;
}

std::optional<int64_t> HertzOfAdifMegahertz(std::string_view text) {
  const std::string trimmed = Trim(text);
  // Digits with at most one point: ADIF's Number type without sign or exponent.
  int digits = 0, points = 0;
  for (const char c : trimmed) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++points;
    else
      return std::nullopt;
  }
  // Refuses empty text and a lone point, while "7." and ".5" pass.
  if (digits == 0 || points > 1) return std::nullopt;
  const double mhz = std::strtod(trimmed.c_str(), nullptr);
  // The upper limit keeps the product below at 9e18, within 64 bits.
  if (!(mhz > 0) || mhz > kLargestMegahertz) return std::nullopt;
  // Rounded, not truncated, because a decimal such as 14.074 may be held slightly too low and
  // would lose a hertz.
  const auto hz = static_cast<int64_t>(std::llround(mhz * kHertzPerMegahertz));
  // A tiny positive value such as 0.0000001 MHz rounds to 0 Hz.
  if (hz <= 0) return std::nullopt;
  return hz;
}

// Builds six characters, longitude before latitude in each pair: fields of 20 by 10 degrees,
// squares of 2 by 1, then 24 parts each way. Latitude 52.52, longitude 13.405 gives "JO62qm".
std::optional<std::string> MaidenheadLocator(double latitude, double longitude) {
  if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 ||
      std::abs(longitude) > 180)
    return std::nullopt;
  // Measured from the south pole and the antimeridian; the far edges belong to the last square.
  const double lon = std::min(longitude + 180.0, 359.999999);
  const double lat = std::min(latitude + 90.0, 179.999999);
  // At longitude 180 an unclamped 360 / 20 would give 18, a letter past "R".
  const int fieldLon = static_cast<int>(lon / 20);
  const int fieldLat = static_cast<int>(lat / 10);
  const double inFieldLon = lon - fieldLon * 20.0;
  const double inFieldLat = lat - fieldLat * 10.0;
  const int squareLon = static_cast<int>(inFieldLon / 2);
  const int squareLat = static_cast<int>(inFieldLat);
  // The cap at 23 keeps the letter within "x" should the floating-point remainder come out a shade
  // too large.
  const int subLon = std::min(static_cast<int>((inFieldLon - squareLon * 2.0) * 12), 23);
  const int subLat = std::min(static_cast<int>((inFieldLat - squareLat) * 24), 23);
  std::string locator;
  locator += static_cast<char>('A' + fieldLon);
  locator += static_cast<char>('A' + fieldLat);
  locator += static_cast<char>('0' + squareLon);
  locator += static_cast<char>('0' + squareLat);
  locator += static_cast<char>('a' + subLon);
  locator += static_cast<char>('a' + subLat);
  return locator;
}

// Takes "YYYY-MM-DD@HH:MM", with or without ":SS". A stamp of another shape gives nullopt; one of
// the right shape with an impossible date or time comes back with just that part empty, so
// "2024-02-30@12:00" yields no date and the time "1200".
std::optional<AdifDateTime> AdifDateTimeOf(std::string_view stamp) {
  const std::string s = Trim(stamp);
  if (s.size() != 16 && s.size() != 19) return std::nullopt;
  // The length check above keeps these fixed positions inside the string.
  if (s[4] != '-' || s[7] != '-' || s[10] != '@' || s[13] != ':') return std::nullopt;
  if (s.size() == 19 && s[16] != ':') return std::nullopt;
  AdifDateTime out;
  out.date = s.substr(0, 4) + s.substr(5, 2) + s.substr(8, 2);
  out.time = s.substr(11, 2) + s.substr(14, 2);
  if (s.size() == 19) out.time += s.substr(17, 2);
  if (!DigitsValue(out.date) || !DigitsValue(out.time) || out.date == "00000000")
    return std::nullopt;
  const auto number = [&s](size_t at, size_t length) {
    return static_cast<int>(IntegerOf(std::string_view(s).substr(at, length)));
  };
  // The month is checked before DaysInMonth is asked about it.
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    out.date.clear();
  if (number(11, 2) > 23 || number(14, 2) > 59 || (s.size() == 19 && number(17, 2) > 59))
    out.time.clear();
  return out;
}

}  // namespace dk
