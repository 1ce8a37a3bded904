#pragma once
// Geographic coordinates on the station screen: per axis a degrees edit, a hemisphere box, a
// minutes edit, a seconds edit and a decimal-degrees edit that always tell the same position.
// The coordinate text "000N0000.0000" / "000W0000.0000" (degrees, hemisphere letter, minutes,
// seconds with four decimals) is how records store a position; decimal degrees are signed,
// negative for South and West. Also the great-circle distance between two positions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/error_list.h"
#include "foundation/control_states.h"

namespace dk {

enum class Axis { kLatitude, kLongitude };

// The controls of one axis. The screen builds this from its members for each call.
struct CoordinateControls {
  EditState& degrees;
  ComboState& hemisphere;
  EditState& minutes;
  EditState& seconds;
  EditState& decimal;
};

// "N - North", "S - South" (latitude) or "W - West", "E - East" (longitude): the box items.
std::vector<std::string> HemisphereItems(Axis axis);
// True when the box item makes the position negative: any latitude item but "N - North" (item 0),
// the longitude item "W - West" (item 0). Matches the letter ComposeCoordinate writes.
bool IsNegativeHemisphere(Axis axis, int item);
// The box item for a sign: South or West when negative, else North or East.
int HemisphereItemOf(Axis axis, bool negative);

// The degrees of an accepted degrees text (digits only; 0-90 latitude, 0-180 longitude).
std::optional<int> DegreesValue(std::string_view text, Axis axis);
// The minutes of an accepted minutes text (digits only; 0-59).
std::optional<int> MinutesValue(std::string_view text);
// The seconds of an accepted seconds text: a real number from 0, below 60 for latitude and at
// most 59.9999 for longitude.
std::optional<double> SecondsValue(std::string_view text, Axis axis);
// Seconds with four decimals, "0" in front up to 7 characters ("05.5000"). A value that would
// round to 60 is shown as "59.9999", so the text never claims a whole minute.
std::string SecondsText(double seconds);

// The signed decimal degrees of an accepted decimal text: -90..90 or -180..180, ends included.
std::optional<double> DecimalDegreesValue(std::string_view text, Axis axis);
// degrees + minutes / 60 + seconds / 3600, each text read as a number (0 when it is none).
double DegreesOf(std::string_view degrees, std::string_view minutes, std::string_view seconds);
// Six decimals, "0" in front up to 10 characters, "-" before when negative ("-075.250000").
std::string DecimalDegreesText(double magnitude, bool negative);

// A position's degrees, minutes and seconds as the fields show them ("045", "30", "00.0000"),
// from a magnitude in degrees; rounded to a ten-thousandth of a second before splitting.
// REQUIRES |magnitude| <= 180 (an accepted decimal value).
struct DmsTexts {
  std::string degrees;
  std::string minutes;
  std::string seconds;
};
DmsTexts DmsOfDegrees(double magnitude);

// degrees text + hemisphere letter of the item + minutes text + seconds text, cut to 14.
std::string ComposeCoordinate(Axis axis, std::string_view degrees, int hemisphereItem,
                              std::string_view minutes, std::string_view seconds);
std::string ComposeCoordinate(Axis axis, const CoordinateControls& controls);
// The signed decimal degrees of a coordinate text: negative for "S", and for any longitude
// letter but "E". Parts that are no number count as 0; an empty text gives 0.
double ParseCoordinate(std::string_view text, Axis axis);

// Kilometres along the great circle (earth radius 6371.0 km), truncated, 0-65535. A point at
// exactly (0, 0) has no position: its distance to anything is 0.
int DistanceKm(double latitude1, double longitude1, double latitude2, double longitude2);

// Fills the controls from a coordinate text: its pieces as stored, the hemisphere from its
// letter, the decimal field from the pieces. An empty text shows the cleared coordinate.
void LoadCoordinate(Axis axis, std::string_view text, CoordinateControls controls);

// Whether accepted degrees, minutes and seconds texts together stay within the axis: latitude at
// most 90 00 00, longitude at most 180 00 00 (seconds counted to four decimals). Nothing when a
// text is no accepted value (seconds as the axis takes them).
std::optional<bool> WithinAxis(Axis axis, std::string_view degrees, std::string_view minutes,
                               std::string_view seconds);
// True when the degrees, minutes and seconds fields hold accepted texts that together tell a
// position: latitude at most 90 00 00, longitude at most 180 00 00 (seconds counted to four
// decimals). Posts the axis's position message when the fields add up to more, withdraws it
// otherwise.
bool CheckPosition(Axis axis, const CoordinateControls& controls, ErrorList& errors);
// The minutes and seconds messages are shared by both axes: each is posted again while a field
// of either axis holds a refused text, so that putting one axis right leaves the other's
// complaint standing.
void KeepSharedCoordinateMessages(const CoordinateControls& latitude,
                                  const CoordinateControls& longitude, ErrorList& errors);

// Exit events. Each checks its field, posts or withdraws the field's message, writes an accepted
// value in its normal form (a refused text stays as typed while its message stands) and brings
// the other fields of the axis in line: the degrees, minutes, seconds and hemisphere exits
// recompute the decimal field once the four tell a position (CheckPosition); the decimal exit
// rewrites the other four from an accepted value.
void OnDegreesExit(Axis axis, CoordinateControls controls, ErrorList& errors);
void OnMinutesExit(Axis axis, CoordinateControls controls, ErrorList& errors);
void OnSecondsExit(Axis axis, CoordinateControls controls, ErrorList& errors);
// A typed hemisphere starting with "S" ("E" for longitude), either case, selects South (East);
// any other text North (West).
void OnHemisphereExit(Axis axis, CoordinateControls controls, ErrorList& errors);
void OnDecimalExit(Axis axis, CoordinateControls controls, ErrorList& errors);

}  // namespace dk
