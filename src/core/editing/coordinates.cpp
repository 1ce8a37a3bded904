/*
 * Converts a coordinate between its stored text, the entry fields for degrees, hemisphere, minutes
 * and seconds, and signed decimal degrees, and computes the distance between two positions.
 * LoadCoordinate fills the fields from a stored text and ComposeCoordinate builds the text again.
 * In between, the exit handlers parse the field just left, rewrite it in its fixed width or post
 * its message, and let ShowDecimal renew the decimal field; OnDecimalExit works the other way and
 * fills the other four. Sums near a limit are taken in whole ten-thousandths of a second, so that
 * rounding cannot tip them over.
 */
#include "editing/coordinates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "editing/calendar.h"
#include "editing/entry_rules.h"
#include "foundation/text_utils.h"
#include "foundation/value_forms.h"

namespace dk {

namespace {

constexpr double kEarthRadiusKm = 6371.0;
constexpr double kPi = 3.14159265358979323846;
// The highest longitude seconds accepted, itself included; latitude seconds must be below 60
// instead.
constexpr double kLongitudeSecondsLimit = 59.9999;
// Seconds are kept to four decimals: one unit is a ten-thousandth of a second of arc.
constexpr int64_t kUnitsPerSecond = 10000;
constexpr int64_t kUnitsPerMinute = 60 * kUnitsPerSecond;
// 36,000,000 units. 180 degrees make 6,480,000,000, which is more than 32 bits hold, so unit sums
// must stay in int64_t.
constexpr int64_t kUnitsPerDegree = 60 * kUnitsPerMinute;

int DegreesLimit(Axis axis) { return axis == Axis::kLatitude ? 90 : 180; }

std::string_view DegreesMessage(Axis axis) {
  return axis == Axis::kLatitude ? kLatitudeDegreesMessage : kLongitudeDegreesMessage;
}

std::string_view DecimalMessage(Axis axis) {
  return axis == Axis::kLatitude ? kLatitudeDecimalMessage : kLongitudeDecimalMessage;
}

std::string_view PositionMessage(Axis axis) {
  return axis == Axis::kLatitude ? kLatitudePositionMessage : kLongitudePositionMessage;
}

// A whole number written with digits only, at most maxDigits of them once leading zeros are
// dropped (so that no text overflows); nothing otherwise.
std::optional<int> WholeNumber(std::string_view text, size_t maxDigits) {
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  // Checked after the zeros are gone: with maxDigits 3, "0090" reads as 90 and "1000" is refused.
  if (text.size() > maxDigits) return std::nullopt;
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// Lets DegreesOf add up texts nobody has checked, such as stored ones; an unreadable part adds
// nothing.
double NumberOrZero(std::string_view text) { return ParseReal(text).value_or(0.0); }

// Stored texts may carry the padding of their slot after the text.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// "ss.ssss" from whole ten-thousandths of a second (below one minute).
std::string SecondsOfUnits(int64_t units) {
  char buffer[32];
  // Whole and fractional seconds are printed as integers, so printf has nothing to round: 52500
  // units become "05.2500".
  std::snprintf(buffer, sizeof buffer, "%02lld.%04lld",
                static_cast<long long>(units / kUnitsPerSecond),
                static_cast<long long>(units % kUnitsPerSecond));
  return buffer;
}

// A missing or unknown letter reads as north for a latitude and as west for a longitude, which is
// item 0 of either list.
bool LetterIsNegative(Axis axis, std::string_view letter) {
  return axis == Axis::kLatitude ? letter == "S" : letter != "E";
}

// Sets index and text together so that the box cannot show one and mean the other. REQUIRES item 0
// or 1, because it indexes the list unchecked.
void SelectHemisphere(Axis axis, ComboState& box, int item) {
  box.itemIndex = item;
  box.text = HemisphereItems(axis)[static_cast<size_t>(item)];
}

// Recomputes the decimal field from the other four once they tell a position. While a field
// holds a refused text, or the fields add up to no position, the decimal field keeps the last
// position it showed: the refused text and its message are what the operator must put right.
void ShowDecimal(Axis axis, CoordinateControls& c, ErrorList& errors) {
  // CheckPosition also posts or withdraws the position message, even when nothing is recomputed
  // here.
  if (!CheckPosition(axis, c, errors)) return;
  // The decimal text is about to be replaced by a computed one, so a complaint about the old text
  // no longer applies.
  errors.Withdraw(DecimalMessage(axis));
  c.decimal.text = DecimalDegreesText(DegreesOf(c.degrees.text, c.minutes.text, c.seconds.text),
                                      IsNegativeHemisphere(axis, c.hemisphere.itemIndex));
}

}  // namespace

// The order is a contract: IsNegativeHemisphere, HemisphereItemOf, ComposeCoordinate and
// OnHemisphereExit all count on north and west being item 0.
std::vector<std::string> HemisphereItems(Axis axis) {
  if (axis == Axis::kLatitude) return {"N - North", "S - South"};
  return {"W - West", "E - East"};
}

// North and east are positive. An index other than 0, including -1 for no selection, counts as
// item 1, the same reading as in ComposeCoordinate.
bool IsNegativeHemisphere(Axis axis, int item) {
  return axis == Axis::kLatitude ? item != 0 : item == 0;
}

int HemisphereItemOf(Axis axis, bool negative) {
  return axis == Axis::kLatitude ? (negative ? 1 : 0) : (negative ? 0 : 1);
}

std::optional<int> DegreesValue(std::string_view text, Axis axis) {
  // Digits only, so a sign or a decimal point is refused. The limit itself is accepted here;
  // WithinAxis decides whether minutes and seconds may follow it.
  const std::optional<int> value = WholeNumber(text, 3);
  if (!value || *value > DegreesLimit(axis)) return std::nullopt;
  return value;
}

std::optional<int> MinutesValue(std::string_view text) {
  const std::optional<int> value = WholeNumber(text, 2);
  if (!value || *value > 59) return std::nullopt;
  return value;
}

std::optional<double> SecondsValue(std::string_view text, Axis axis) {
  const std::optional<double> value = ParseReal(text);
  if (!value || *value < 0.0) return std::nullopt;
  if (axis == Axis::kLatitude ? *value >= 60.0 : *value > kLongitudeSecondsLimit) {
    return std::nullopt;
  }
  // Negative zero is not below 0.0 and so passes the check above; adding positive zero turns it
  // into a plain zero.
  return *value + 0.0;  // "-0" reads as 0
}

std::string SecondsText(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) return SecondsOfUnits(0);
  // The cap at 60 keeps a huge value within the range of llround. The clamp below then holds the
  // result at 599999 units, so 59.99999 gives "59.9999" and not "60.0000".
  const int64_t units =
      std::llround(std::fmin(seconds, 60.0) * static_cast<double>(kUnitsPerSecond));
  return SecondsOfUnits(std::clamp<int64_t>(units, 0, kUnitsPerMinute - 1));
}

std::optional<double> DecimalDegreesValue(std::string_view text, Axis axis) {
  const std::optional<double> value = ParseReal(text);
  if (!value || std::fabs(*value) > DegreesLimit(axis)) return std::nullopt;
  return value;
}

// The hemisphere is left to the caller, so the sum is a magnitude: 45, 30 and 36 give 45 + 0.5 +
// 0.01 = 45.51.
double DegreesOf(std::string_view degrees, std::string_view minutes, std::string_view seconds) {
  return NumberOrZero(degrees) + NumberOrZero(minutes) / 60.0 + NumberOrZero(seconds) / 3600.0;
}

std::string DecimalDegreesText(double magnitude, bool negative) {
  // The sign is dropped first, so a signed value may be passed, and the zeros are added before the
  // minus goes in front: 45.51 with negative set gives "-045.510000".
  const std::string digits = PadLeftWith(FixedText(std::fabs(magnitude), 6), 10, '0');
  return negative ? "-" + digits : digits;
}

DmsTexts DmsOfDegrees(double magnitude) {
  // Splitting whole units keeps 10.1 degrees from turning into 5 minutes 60.0000 seconds.
  const int64_t units = std::llround(std::fabs(magnitude) * static_cast<double>(kUnitsPerDegree));
  // 10.1 degrees are 363,600,000 units: 10 degrees, then 3,600,000 / 600,000 = 6 minutes, and no
  // seconds left.
  const int64_t degrees = units / kUnitsPerDegree;
  const int64_t minutes = units % kUnitsPerDegree / kUnitsPerMinute;
  return {PadLeftWith(std::to_string(degrees), 3, '0'), TwoDigitText(static_cast<int>(minutes)),
          SecondsOfUnits(units % kUnitsPerMinute)};
}

std::string ComposeCoordinate(Axis axis, std::string_view degrees, int hemisphereItem,
                              std::string_view minutes, std::string_view seconds) {
  const char* letter = axis == Axis::kLatitude ? (hemisphereItem == 0 ? "N" : "S")
                                               : (hemisphereItem == 0 ? "W" : "E");
  // ParseCoordinate reads by position, so degrees must come as three characters and minutes as
  // two, the widths the exit handlers write. "045", north, "30" and "36.0000" give
  // "045N3036.0000", 13 characters and within the limit of 14.
  return Left(std::string(degrees) + letter + std::string(minutes) + std::string(seconds), 14);
}

std::string ComposeCoordinate(Axis axis, const CoordinateControls& controls) {
  return ComposeCoordinate(axis, controls.degrees.text, controls.hemisphere.itemIndex,
                           controls.minutes.text, controls.seconds.text);
}

double ParseCoordinate(std::string_view text, Axis axis) {
  const std::string_view stored = UpToNul(text);
  if (stored.empty()) return 0.0;
  // Positions count from 1: degrees in 1-3, the letter at 4, minutes in 5-6 and seconds from 7 on.
  // "045S3036.0000" gives -45.51.
  const double magnitude = DegreesOf(Mid(stored, 1, 3), Mid(stored, 5, 2), Mid(stored, 7, 255));
  return LetterIsNegative(axis, Mid(stored, 4, 1)) ? -magnitude : magnitude;
}

int DistanceKm(double latitude1, double longitude1, double latitude2, double longitude2) {
  // Two zeros stand for a position that is not set, as ParseCoordinate returns 0 for an empty
  // text. Negative zero compares equal to 0.0, so "000W" or "000S" with zero minutes and seconds
  // counts too. A result of 0 can therefore mean an unknown distance as well as the same place.
  if ((latitude1 == 0.0 && longitude1 == 0.0) || (latitude2 == 0.0 && longitude2 == 0.0)) return 0;
  const double toRadians = kPi / 180.0;
  const double phi1 = latitude1 * toRadians;
  const double phi2 = latitude2 * toRadians;
  // The haversine formula, which stays accurate for points close together; h is the squared sine
  // of half the angle between them.
  const double sinHalfPhi = std::sin((phi2 - phi1) / 2.0);
  const double sinHalfLambda = std::sin((longitude2 - longitude1) * toRadians / 2.0);
  double h =
      sinHalfPhi * sinHalfPhi + std::cos(phi1) * std::cos(phi2) * sinHalfLambda * sinHalfLambda;
  // Must come before the clamp, which would let a NaN through to the integer conversion at the
  // end.
  if (!std::isfinite(h)) return 0;
  h = std::clamp(h, 0.0, 1.0);  // rounding must not take a square root of a negative number
  const double km = kEarthRadiusKm * 2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h));
  // Fractions are cut off, not rounded: one degree of latitude is 111.19 km and gives 111. Half
  // the globe is about 20015 km, well under the upper bound.
  return static_cast<int>(std::clamp(std::trunc(km), 0.0, 65535.0));
}

// Puts the stored parts into the fields without checking them and touches no messages.
void LoadCoordinate(Axis axis, std::string_view text, CoordinateControls controls) {
  std::string_view stored = UpToNul(text);
  if (stored.empty()) stored = axis == Axis::kLatitude ? kUnsetLatitude : kUnsetLongitude;
  controls.degrees.text = Mid(stored, 1, 3);
  controls.minutes.text = Mid(stored, 5, 2);
  controls.seconds.text = Mid(stored, 7, 255);
  const bool negative = LetterIsNegative(axis, Mid(stored, 4, 1));
  SelectHemisphere(axis, controls.hemisphere, HemisphereItemOf(axis, negative));
  // Computed from the fields just filled, so that the decimal field agrees with what they show,
  // also for the unset text.
  controls.decimal.text = DecimalDegreesText(
      DegreesOf(controls.degrees.text, controls.minutes.text, controls.seconds.text), negative);
}

// Nothing when a field is refused on its own, otherwise whether the sum stays within the axis.
// Latitude 90 0 0 is exactly 3,240,000,000 units and passes; 90 0 0.0001 is one unit more and does
// not.
std::optional<bool> WithinAxis(Axis axis, std::string_view degreesText,
                               std::string_view minutesText, std::string_view secondsText) {
  const std::optional<int> degrees = DegreesValue(degreesText, axis);
  const std::optional<int> minutes = MinutesValue(minutesText);
  const std::optional<double> seconds = SecondsValue(secondsText, axis);
  if (!degrees || !minutes || !seconds) return std::nullopt;
  const int64_t units = *degrees * kUnitsPerDegree + *minutes * kUnitsPerMinute +
                        std::llround(*seconds * static_cast<double>(kUnitsPerSecond));
  return units <= DegreesLimit(axis) * kUnitsPerDegree;
}

bool CheckPosition(Axis axis, const CoordinateControls& controls, ErrorList& errors) {
  const std::optional<bool> within =
      WithinAxis(axis, controls.degrees.text, controls.minutes.text, controls.seconds.text);
  // A refused field's own message says what is wrong; the sum means nothing yet.
  if (within == false)
    errors.Post(PositionMessage(axis));
  else
    errors.Withdraw(PositionMessage(axis));
  // An empty optional equals neither true nor false, so a refused field takes the withdrawing
  // branch above and still returns false here.
  return within == true;
}

// Both axes share one minutes message and one seconds message, so a good latitude field withdraws
// a message that the longitude still needs. This posts it again and must therefore run after the
// exit handlers; it withdraws nothing itself.
void KeepSharedCoordinateMessages(const CoordinateControls& latitude,
                                  const CoordinateControls& longitude, ErrorList& errors) {
  if (!MinutesValue(latitude.minutes.text) || !MinutesValue(longitude.minutes.text))
    errors.Post(kMinutesMessage);
  if (!SecondsValue(latitude.seconds.text, Axis::kLatitude) ||
      !SecondsValue(longitude.seconds.text, Axis::kLongitude))
    errors.Post(kSecondsMessage);
}

// A refused text stays as typed with its message: replacing it with a zero text would let the
// next check accept a value the operator never entered.
void OnDegreesExit(Axis axis, CoordinateControls controls, ErrorList& errors) {
  const std::optional<int> degrees = DegreesValue(controls.degrees.text, axis);
  if (degrees) {
    errors.Withdraw(DegreesMessage(axis));
    // "7" becomes "007", the width that ComposeCoordinate relies on.
    controls.degrees.text = PadLeftWith(std::to_string(*degrees), 3, '0');
  } else {
    errors.Post(DegreesMessage(axis));
  }
  // Runs after a refusal too: the decimal field then stays as it is, but an outdated position
  // message is withdrawn.
  ShowDecimal(axis, controls, errors);
}

void OnMinutesExit(Axis axis, CoordinateControls controls, ErrorList& errors) {
  const std::optional<int> minutes = MinutesValue(controls.minutes.text);
  if (minutes) {
    // Withdrawn without a look at the other axis; KeepSharedCoordinateMessages restores it where
    // that axis still needs it.
    errors.Withdraw(kMinutesMessage);
    controls.minutes.text = TwoDigitText(*minutes);
  } else {
    errors.Post(kMinutesMessage);
  }
  ShowDecimal(axis, controls, errors);
}

void OnSecondsExit(Axis axis, CoordinateControls controls, ErrorList& errors) {
  const std::optional<double> seconds = SecondsValue(controls.seconds.text, axis);
  if (seconds) {
    errors.Withdraw(kSecondsMessage);
    // Rewritten before ShowDecimal runs, so the decimal field is computed from the rounded seconds
    // on display.
    controls.seconds.text = SecondsText(*seconds);
  } else {
    errors.Post(kSecondsMessage);
  }
  ShowDecimal(axis, controls, errors);
}

void OnHemisphereExit(Axis axis, CoordinateControls controls, ErrorList& errors) {
  // A negative index means text that matches no selected item. Its first letter decides: "south"
  // selects item 1 of a latitude, while an empty or other text falls back to item 0, so this field
  // has no message of its own.
  if (controls.hemisphere.itemIndex < 0) {
    const std::string typed = UpperAscii(Trim(controls.hemisphere.text));
    const char other = axis == Axis::kLatitude ? 'S' : 'E';
    SelectHemisphere(axis, controls.hemisphere, !typed.empty() && typed.front() == other ? 1 : 0);
  }
  ShowDecimal(axis, controls, errors);
}

void OnDecimalExit(Axis axis, CoordinateControls controls, ErrorList& errors) {
  const std::optional<double> value = DecimalDegreesValue(controls.decimal.text, axis);
  if (!value) {
    errors.Post(DecimalMessage(axis));
    // The other four fields keep the last position they held.
    return;
  }
  errors.Withdraw(DecimalMessage(axis));
  const bool negative = *value < 0.0;
  controls.decimal.text = DecimalDegreesText(*value, negative);
  SelectHemisphere(axis, controls.hemisphere, HemisphereItemOf(axis, negative));
  // The sign is already in the hemisphere, and DmsOfDegrees drops it: -45.51 on the latitude gives
  // south, "045", "30" and "36.0000".
  const DmsTexts dms = DmsOfDegrees(*value);
  controls.degrees.text = dms.degrees;
  controls.minutes.text = dms.minutes;
  controls.seconds.text = dms.seconds;
  // The four fields now hold a position taken from an accepted value.
  errors.Withdraw(DegreesMessage(axis));
  errors.Withdraw(kMinutesMessage);
  errors.Withdraw(kSecondsMessage);
  errors.Withdraw(PositionMessage(axis));
}

}  // namespace dk
