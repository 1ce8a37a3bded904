#pragma once
// The value forms of ADIF files (the tagged ".adi" form other loggers exchange): fields as
// "<NAME:LENGTH>DATA" with the length in bytes, frequencies in megahertz, the amateur band of a
// frequency, Maidenhead locators, and the ASCII that every field of an ".adi" file must hold.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dk {

// "<NAME:LENGTH>DATA" followed by a space; nothing at all for an empty data text (an empty field
// tells another logger nothing). REQUIRES: data is ASCII (see AdifAscii), so that its length in
// bytes is its length in characters.
void AppendAdifField(std::string& out, std::string_view name, std::string_view data);

// The Latin-1 text as ADIF's ASCII: spaces at both ends removed, letters with accents as their
// plain letters (é as e, ü as u, ñ as n, ø as o), ligatures and special letters spelt out (Æ as
// AE, ß as ss, Þ as TH), a no-break space as a space, line ends and other control characters as
// spaces, and every other character ASCII cannot hold as "?".
std::string AdifAscii(std::string_view latin1);

// The band of the ADIF band table whose edges (both included) hold the frequency in hertz:
// "2190m", "630m", ... "160m", "80m", ... "70cm", ... "submm"; nothing when it lies in none (the
// medium-wave broadcast band, 530-1700 kHz, lies in none).
std::optional<std::string_view> AdifBandOf(int64_t hz);

// The frequency in megahertz as ADIF writes it: "1.01", "14.0745", "145.0125" (the hertz
// exactly, no trailing zeros); empty for 0 or a negative frequency.
std::string AdifMegahertz(int64_t hz);
// The hertz of an ADIF frequency text in megahertz ("7.2", " 14.074 "); nothing for a text that
// is not a number, is not above 0, or is too large for the stored frequencies.
std::optional<int64_t> HertzOfAdifMegahertz(std::string_view text);

// The six-character Maidenhead locator of a position in decimal degrees (north and east
// positive): 51.5, -0.1 gives "IO91wm". The poles and the antimeridian fall into the last
// square; positions outside the earth give nothing.
std::optional<std::string> MaidenheadLocator(double latitude, double longitude);

// A stored stamp "YYYY-MM-DD@HH:MM" as ADIF's QSO_DATE "YYYYMMDD" and TIME_ON "HHMM" (or
// "HHMMSS" when the stamp has seconds); nothing for the cleared stamp or another text. date is
// empty when the stamp's date is no day of the calendar (2024-02-30, year 0), time when its time
// is no time of day (24:00, 12:60): another logger would refuse the whole record for either.
struct AdifDateTime {
  std::string date;
  std::string time;
};
std::optional<AdifDateTime> AdifDateTimeOf(std::string_view stamp);

}  // namespace dk
