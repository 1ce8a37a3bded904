#pragma once
// The value entry rules shared by the details screens: frequency and power values with their unit
// boxes and typed unit letters, dates, times, and a location or equipment set chosen by typing.
// Each rule comes twice: as a plain function of the texts it reads, and as the exit event of its
// field, which applies the result to the control states and the screen's error list.
// Numbers are read and written with "." as decimal separator whatever the locale.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/error_list.h"
#include "foundation/control_states.h"

namespace dk {

// Unit indexes used by the rules (the unit box items, in the order of value_forms.h).
inline constexpr int kNoUnit = 0;
inline constexpr int kKilohertz = 2;
inline constexpr int kKilowatts = 3;

// Which screen checks a frequency: the station screen also refuses the text "0" and picks "kHz"
// before the check; the log entry screen picks it after an accepted value.
enum class FrequencyScreen { kStation, kLogEntry };
enum class PowerPeriod { kDaytime, kNighttime };
enum class ChoiceKind { kLocation, kEquipmentSet };

// --- Numbers ---------------------------------------------------------------------------------

// The text (spaces at either end ignored; optional sign; digits with an optional "." and
// exponent) as a finite real number; nothing for any other text, "inf" and "nan" included.
std::optional<double> ParseReal(std::string_view text);
// The shortest general form with up to 15 significant digits ("1010", "9.5", "0.53").
std::string RealText(double value);
// Fixed notation with the given number of decimals (0-15), rounded.
std::string FixedText(double value, int decimals);

// --- Frequencies and powers --------------------------------------------------------------------

// The unit index of a typed letter (n h k m g t, either case); -1 when it is none.
int FrequencyUnitOfLetter(char letter);
// The unit index of a typed letter (n N m w W k K M g G; "m" milliwatts, "M" megawatts); -1 when
// it is none.
int PowerUnitOfLetter(char letter);

// The value of an accepted frequency text: up to 4 integer digits, optionally "." and 1-3
// decimals, not 0. Nothing when refused.
std::optional<double> FrequencyValue(std::string_view text, FrequencyScreen screen);
// True for the texts a power field treats as "no power": empty and exactly "0".
bool IsZeroPowerText(std::string_view text);
// The value of a power text that is not a zero text: digits with at most one "." (".5" and "5."
// included), up to 4 integer and 3 decimal digits. Nothing when refused or for a zero text.
std::optional<double> PowerValue(std::string_view text);

// Exit of a frequency edit: posts or withdraws kFrequencyMessage and picks "kHz" in the unit box
// as the screen does. True when the value was accepted (the station screen then checks for a
// duplicate).
bool OnFrequencyExit(FrequencyScreen screen, const EditState& frequency, ComboState& unit,
                     ErrorList& errors);
// Exit of a frequency unit box. A typed text selects the unit of its first letter, "(None)" (and
// the frequency "0") for an empty text, "(None)" or "n"; any other letter posts
// kFrequencyUnitMessage. A chosen item withdraws that message.
void OnFrequencyUnitExit(ComboState& unit, EditState& frequency, ErrorList& errors);
// Exit of a power edit: refuses a malformed value, and a zero text while a unit is chosen; a zero
// text without a unit becomes "0"; an accepted value without a unit picks "kW".
void OnPowerExit(PowerPeriod period, EditState& power, ComboState& unit, ErrorList& errors);
// Exit of a power unit box: a typed letter selects its unit ("n", "N" and "(None)" select
// "(None)"), any other text posts the unit message; then the chosen unit is checked against the
// power text ("(None)" sets it to "0"; a unit with a zero text posts the nonzero message).
void OnPowerUnitExit(PowerPeriod period, ComboState& unit, EditState& power, ErrorList& errors);

// --- Dates and times ---------------------------------------------------------------------------

// "yyyy-mm-dd" for an accepted date text: "yyyy-mm-dd", "yy-mm-dd", "yyyymmdd" or "yymmdd"
// (two-digit years below 60 are 20xx, others 19xx), year 1900-2099, a real day of that month.
// Nothing when refused.
std::optional<std::string> NormalDate(std::string_view text);
// "hh:nn" for an accepted time text: "hh:nn", "h:nn", "hhnn" or "hnn", hour 0-23, minutes 0-59.
// Nothing when refused.
std::optional<std::string> NormalTime(std::string_view text);

// Exit of a date (time) edit: rewrites an accepted text in its normal form and withdraws
// kDateMessage (kTimeMessage), or posts it. True when accepted.
bool OnDateExit(EditState& date, ErrorList& errors);
bool OnTimeExit(EditState& time, ErrorList& errors);

// --- Location or equipment set chosen by typing ------------------------------------------------

// The item a typed text picks in a box listing "(None)" then the names of the in-use records in
// name order: 0 for an empty text, "(None)" or "NONE" in any case; else the item whose name
// equals the text, else the first whose name contains it (exact case, spaces at either end of
// the typed text ignored). Nothing when no name contains it.
std::optional<int> TypedChoiceItem(std::string_view typed, const std::vector<std::string>& items);
// Exit of a location or equipment set box: a typed text selects its item (TypedChoiceItem) and
// withdraws the box's message, or posts it when nothing matches; a chosen item withdraws it.
void OnTypedChoiceExit(ChoiceKind kind, ComboState& box, ErrorList& errors);

}  // namespace dk
