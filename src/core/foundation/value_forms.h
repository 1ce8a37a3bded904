#pragma once
// The text forms of values shared by records, screens and listings: frequency and power unit
// codes with their names and multipliers, the Yes/No form of a flag, the digits-only test and the
// data folder's path form. Coordinate texts and the date-time stamp are fixed-width texts whose
// cleared values are given here too.

#include <cstdint>
#include <string>
#include <string_view>

namespace dk {

// Cleared values of a station's coordinates; both mean "no coordinate set".
inline constexpr std::string_view kUnsetLatitude = "000N0000.0000";
inline constexpr std::string_view kUnsetLongitude = "000W0000.0000";
// Cleared value of report dates and log entry date-times; sorts before every real stamp.
inline constexpr std::string_view kZeroStamp = "0000-00-00@00:00";
inline constexpr std::string_view kNoneText = "(None)";
inline constexpr std::string_view kDataFolder = "Data";

// Unit names of codes 1 to 5; 0 and any other code give "(None)".
std::string FrequencyUnitName(int code);
std::string PowerUnitName(int code);
// As the names, with "(None)" turned into the empty text (for a value shown with its unit).
std::string FrequencyUnitLabel(int code);
std::string PowerUnitLabel(int code);
// 1, 1000, 1000000, 1000000000, 1000000000000 for codes 1 to 5; 0 for any other code.
int64_t FrequencyMultiplier(int code);
int64_t PowerMultiplier(int code);
// value × the multiplier of code with the fraction cut off: hertz or milliwatts. A product that
// lies within binary rounding noise of a whole number counts as that number, so that 1.005 kHz
// gives 1005 Hz and not 1004.
int64_t ToBaseUnits(double value, int code);

// "Yes" or "No".
std::string YesNo(bool flag);
// True when the text, cut to 255 characters, is not empty after trimming spaces and consists of
// the characters 0 to 9 only (so any space, inner or outer, makes it false).
bool DigitsOnly(std::string_view text);
// "Data/" + name: the path of a data file relative to the working directory.
std::string DataPath(std::string_view name);

}  // namespace dk
