#pragma once
// The error list of a details screen (station, reception report, log entry): the messages about
// fields left with a refused value, shown in the red memo under "Error Messages:", and the save
// buttons that stay disabled while any message stands. The messages the shared entry rules post
// are defined here, exactly as the operator sees them.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/control_states.h"

namespace dk {

// Ends a message so that the next one starts on its own line in the memo.
inline constexpr std::string_view kMessageLineEnd = "\r";

// Frequency value and frequency unit box.
inline constexpr std::string_view kFrequencyMessage =
    "* Frequency must be a non-zero integer or floating-point value (three decimals) to "
    "9999.999\r";
inline constexpr std::string_view kFrequencyUnitMessage =
    "Please select a value, or specify one of (n,h,k,m,g,t)\r";
// Power values and power unit boxes, daytime and nighttime.
inline constexpr std::string_view kDaytimePowerMessage =
    "* Daytime Power values must be integers or floating-point, up to 3 decimals, max 9999.999.\r";
inline constexpr std::string_view kNighttimePowerMessage =
    "* Nighttime Power values must be integers or floating-point, up to 3 decimals, max "
    "9999.999.\r";
inline constexpr std::string_view kDaytimePowerZeroMessage =
    "Daytime Power value field must be nonzero.\r";
inline constexpr std::string_view kNighttimePowerZeroMessage =
    "Nighttime Power value field must be nonzero.\r";
inline constexpr std::string_view kDaytimePowerUnitMessage =
    "(DTP) Select a value from the list, or enter one of (n,m,w,k,M,g)\r";
inline constexpr std::string_view kNighttimePowerUnitMessage =
    "(NTP) Select a value from the list, or enter one of (n,m,w,k,M,g)\r";
// Date and time; these two have no line end.
inline constexpr std::string_view kDateMessage =
    "Please enter a valid date from 1900-01-01 to 2099-12-31";
inline constexpr std::string_view kTimeMessage = "Please enter a valid time 00:00 to 23:59";
// Coordinates; the minutes and seconds messages are shared by latitude and longitude.
inline constexpr std::string_view kLatitudeDegreesMessage =
    "* Latitude degrees are up to three integers from 0-090.\r";
inline constexpr std::string_view kLongitudeDegreesMessage =
    "* Longitude degrees are up to three integers from 0-180.\r";
inline constexpr std::string_view kMinutesMessage = "Minutes are up to two integers from 0-59.\r";
inline constexpr std::string_view kSecondsMessage =
    "Seconds is an FP value in the range of 0-59.9999\r";
// A latitude of 90 degrees and some minutes, or a longitude beyond 180 degrees, is no position,
// although each of its fields is within its own range.
inline constexpr std::string_view kLatitudePositionMessage =
    "* Latitude is at most 90 degrees 00 minutes 00 seconds.\r";
inline constexpr std::string_view kLongitudePositionMessage =
    "* Longitude is at most 180 degrees 00 minutes 00 seconds.\r";
inline constexpr std::string_view kLatitudeDecimalMessage =
    "Decimal degrees is an FP value in the range of 0 to +/-90.000000\r";
inline constexpr std::string_view kLongitudeDecimalMessage =
    "Decimal degrees is an FP value in the range of 0 to +/-180.000000\r";
// Location and equipment set chosen by typing.
inline constexpr std::string_view kLocationMessage = "Please select a location from the list\r";
inline constexpr std::string_view kEquipmentSetMessage =
    "Please select an Equipment Set from the list\r";

// Messages are whole entries: posting one that stands changes nothing, so two fields that share
// a message share one entry, and withdrawing it clears it for both.
// The list keeps pointers to the buttons and the memo it governs; they must outlive it (they are
// members of the same screen), which is why the list can be neither copied nor moved.
class ErrorList {
 public:
  ErrorList() = default;
  ErrorList(const ErrorList&) = delete;
  ErrorList& operator=(const ErrorList&) = delete;

  // Adds a save button that is disabled while any message stands; takes its state at once.
  void Govern(ButtonState& button);
  // The memo whose text follows the list text from now on.
  void ShowIn(EditState& memo);

  // Appends the message unless it stands already; true when the list changed.
  bool Post(std::string_view message);
  // Removes the message when it stands; true when the list changed. The governed buttons are
  // enabled when no message is left.
  bool Withdraw(std::string_view message);
  // Removes every message and enables the governed buttons (a screen shown afresh).
  void Clear();

  bool Holds(std::string_view message) const;
  // 0-255 in practice: one per distinct message.
  int Count() const { return static_cast<int>(m_messages.size()); }
  bool Empty() const { return m_messages.empty(); }
  const std::vector<std::string>& Messages() const { return m_messages; }
  // The memo text: the messages in posting order. A message without a line end that is followed
  // by another gets one, so that no two messages share a line.
  const std::string& Text() const { return m_text; }

 private:
  void Refresh();

  std::vector<std::string> m_messages;
  std::string m_text;
  std::vector<ButtonState*> m_buttons;
  EditState* m_memo = nullptr;
};

}  // namespace dk
