/*
 * Turns typed texts into values or normal forms and keeps the controls and the error list in step
 * with the outcome. Plain functions judge a text and answer a refusal with an empty optional or
 * -1; the exit handlers call them, then post or withdraw a message and update the controls.
 * Nothing is remembered here between calls: lasting state sits in the controls and the ErrorList
 * passed in. A negative itemIndex marks typed text still to be resolved, 0 means none. Value and
 * unit constrain each other, so the exit of either field receives both controls.
 */
#include "editing/entry_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "editing/calendar.h"
#include "foundation/text_utils.h"
#include "foundation/value_forms.h"

namespace dk {

namespace {

// The outcome of the character scan shared by frequency and power texts: digits, and at most one
// "." that switches to the decimal part.
struct DecimalShape {
  // Cleared by a second point or any other character. The scan still runs on to the end, so the
  // counts mean something only while this is true.
  bool wellFormed = true;
  bool point = false;
  int integerDigits = 0;
  int decimalDigits = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An empty text comes back well formed with zero digits, so callers must test the counts too.
// Signs, spaces and exponents are refused here, although ParseReal alone would take them.
DecimalShape ScanDecimal(std::string_view text) {
  DecimalShape shape;
  for (char c : text) {
    if (IsDigit(c)) {
      ++(shape.point ? shape.decimalDigits : shape.integerDigits);
    } else if (c == '.' && !shape.point) {
      shape.point = true;
    } else {
      shape.wellFormed = false;
    }
  }
  return shape;
}

// Selects a unit and shows its name, also in a box whose items were never filled.
void SelectUnit(ComboState& box, int index, const std::string& name) {
  box.itemIndex = index;
  box.text = name;
}

// Item 0 is "(None)" and a negative index is unresolved typed text; both count as no unit.
bool UnitChosen(const ComboState& box) { return box.itemIndex > 0; }

// Reads count digits at position from; false when any of them is not a digit.
bool ReadNumber(std::string_view text, size_t from, size_t count, int& value) {
  // On failure value may hold the digits read so far, so it must not be used then. Callers ask for
  // at most 4 digits, which keeps the sum far from int overflow.
  value = 0;
  for (size_t i = from; i < from + count; ++i) {
    if (i >= text.size() || !IsDigit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// True for an empty text as well; the callers test the length first.
bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// Each period has its own message, so settling the daytime field leaves a nighttime complaint
// standing.
std::string_view PowerValueMessage(PowerPeriod period) {
  return period == PowerPeriod::kDaytime ? kDaytimePowerMessage : kNighttimePowerMessage;
}

std::string_view PowerZeroMessage(PowerPeriod period) {
  return period == PowerPeriod::kDaytime ? kDaytimePowerZeroMessage : kNighttimePowerZeroMessage;
}

std::string_view PowerUnitMessage(PowerPeriod period) {
  return period == PowerPeriod::kDaytime ? kDaytimePowerUnitMessage : kNighttimePowerUnitMessage;
}

}  // namespace

std::optional<double> ParseReal(std::string_view text) {
  std::string trimmed = Trim(text);
  std::string_view digits = trimmed;
  // from_chars takes no "+"; a "+" followed by another sign stays refused.
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;
  }
  if (digits.empty()) return std::nullopt;
  double value = 0.0;
  const char* end = digits.data() + digits.size();
  const auto result = std::from_chars(digits.data(), end, value, std::chars_format::general);
  // Three separate refusals: a number out of range such as "1e999", trailing characters as in
  // "12abc", and the words "inf" and "nan", which from_chars itself accepts.
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string RealText(double value) {
  if (value == 0.0) value = 0.0;  // no "-0"
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

std::string FixedText(double value, int decimals) {
  // Room for the longest result: the largest double has 309 integer digits, and a sign, the point
  // and 15 decimals bring it to 326 characters.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                    std::clamp(decimals, 0, 15));
  if (result.ec != std::errc()) return RealText(value);
  return std::string(buffer, result.ptr);
}

int FrequencyUnitOfLetter(char letter) {
  switch (letter) {
    case 'n':
    case 'N': return 0;
    case 'h':
    case 'H': return 1;
    case 'k':
    case 'K': return 2;
    case 'm':
    case 'M': return 3;
    case 'g':
    case 'G': return 4;
    case 't':
    case 'T': return 5;
    default: return -1;
  }
}

int PowerUnitOfLetter(char letter) {
  switch (letter) {
    case 'n':
    case 'N': return 0;
    // Case decides only for this letter: "m" gives 1 and "M" gives 4. Folding the case as
    // FrequencyUnitOfLetter does would merge the two.
    case 'm': return 1;
    case 'w':
    case 'W': return 2;
    case 'k':
    case 'K': return 3;
    case 'M': return 4;
    case 'g':
    case 'G': return 5;
    default: return -1;
  }
}

std::optional<double> FrequencyValue(std::string_view text, FrequencyScreen screen) {
  const DecimalShape shape = ScanDecimal(text);
  // At least one integer digit is required, so ".5" is refused here while PowerValue takes it.
  // With the limits on both sides the largest accepted value is 9999.999.
  if (!shape.wellFormed || shape.integerDigits == 0 || shape.integerDigits > 4) return std::nullopt;
  if (shape.point && (shape.decimalDigits == 0 || shape.decimalDigits > 3)) return std::nullopt;
  if (screen == FrequencyScreen::kStation && text == "0") return std::nullopt;
  const std::optional<double> value = ParseReal(text);
  // Catches zeros that have a valid shape, such as "0.000" or "0000".
  if (!value || *value == 0.0) return std::nullopt;
  return value;
}

bool IsZeroPowerText(std::string_view text) { return text.empty() || text == "0"; }

std::optional<double> PowerValue(std::string_view text) {
  // A zero text also gives nothing, so an empty result alone does not prove a malformed text;
  // OnPowerExit tests IsZeroPowerText before it calls this.
  if (IsZeroPowerText(text)) return std::nullopt;
  const DecimalShape shape = ScanDecimal(text);
  if (!shape.wellFormed || shape.integerDigits + shape.decimalDigits == 0) return std::nullopt;
  if (shape.integerDigits > 4 || shape.decimalDigits > 3) return std::nullopt;
  return ParseReal(text);
}

bool OnFrequencyExit(FrequencyScreen screen, const EditState& frequency, ComboState& unit,
                     ErrorList& errors) {
  const bool station = screen == FrequencyScreen::kStation;
  // Runs before the value is judged, so a refused frequency on the station screen still leaves
  // "kHz" selected. On the log entry screen a refused text leaves the unit box untouched.
  if (station && !UnitChosen(unit)) SelectUnit(unit, kKilohertz, FrequencyUnitName(kKilohertz));
  if (!FrequencyValue(frequency.text, screen)) {
    errors.Post(kFrequencyMessage);
    return false;
  }
  if (!station && !UnitChosen(unit)) SelectUnit(unit, kKilohertz, FrequencyUnitName(kKilohertz));
  errors.Withdraw(kFrequencyMessage);
  return true;
}

void OnFrequencyUnitExit(ComboState& unit, EditState& frequency, ErrorList& errors) {
  if (unit.itemIndex >= 0) {
    // A chosen item is always a unit, so a complaint about an earlier typed letter is void.
    errors.Withdraw(kFrequencyUnitMessage);
    return;
  }
  const std::string trimmed = Trim(unit.text);
  // The test for a blank text must come first: it guarantees that unit.text has a first character
  // to read.
  const int index =
      trimmed.empty() || trimmed == kNoneText ? kNoUnit : FrequencyUnitOfLetter(unit.text[0]);
  if (index < 0) {
    errors.Post(kFrequencyUnitMessage);
    return;
  }
  SelectUnit(unit, index, FrequencyUnitName(index));
  // Reached only for typed text; a picked item has already returned above and leaves the frequency
  // as it is.
  if (index == kNoUnit) frequency.text = "0";
  errors.Withdraw(kFrequencyUnitMessage);
}

void OnPowerExit(PowerPeriod period, EditState& power, ComboState& unit, ErrorList& errors) {
  if (!IsZeroPowerText(power.text)) {
    if (!PowerValue(power.text)) {
      errors.Post(PowerValueMessage(period));
      return;
    }
    // The text is a real non-zero text now, so an earlier "must be nonzero" no longer applies.
    errors.Withdraw(PowerValueMessage(period));
    errors.Withdraw(PowerZeroMessage(period));
    if (!UnitChosen(unit)) SelectUnit(unit, kKilowatts, PowerUnitName(kKilowatts));
    return;
  }
  // A zero text is never malformed, so only its agreement with the unit remains to be judged: with
  // a unit chosen it is refused, without one an empty text is written as "0".
  errors.Withdraw(PowerValueMessage(period));
  if (UnitChosen(unit)) {
    errors.Post(PowerZeroMessage(period));
  } else {
    power.text = "0";
    errors.Withdraw(PowerZeroMessage(period));
  }
}

void OnPowerUnitExit(PowerPeriod period, ComboState& unit, EditState& power, ErrorList& errors) {
  if (unit.itemIndex < 0) {
    // Blank text is refused here, unlike in the frequency unit box, and the -1 also keeps the
    // letter lookup from reading an empty text.
    const int index = unit.text == kNoneText    ? kNoUnit
                      : Trim(unit.text).empty() ? -1
                                                : PowerUnitOfLetter(unit.text[0]);
    if (index < 0) {
      errors.Post(PowerUnitMessage(period));
      return;
    }
    SelectUnit(unit, index, PowerUnitName(index));
  }
  // From here on a unit is chosen, typed or picked, and gets the same check against the value.
  errors.Withdraw(PowerUnitMessage(period));
  // Overwriting the power with "0" settles the field, so complaints about its former text are
  // withdrawn along with it.
  if (unit.itemIndex == kNoUnit) {
    power.text = "0";
    errors.Withdraw(PowerValueMessage(period));
    errors.Withdraw(PowerZeroMessage(period));
  } else if (IsZeroPowerText(power.text)) {
    errors.Post(PowerZeroMessage(period));
  } else {
    errors.Withdraw(PowerZeroMessage(period));
  }
}

// Length and dash positions select the layout, and the length is tested before any character is
// indexed. Eight characters can be "24-03-15" or "20240315"; the dashes tell them apart.
std::optional<std::string> NormalDate(std::string_view text) {
  int year = 0, month = 0, day = 0;
  bool twoDigitYear = false;
  bool read = false;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    read = ReadNumber(text, 0, 4, year) && ReadNumber(text, 5, 2, month) &&
           ReadNumber(text, 8, 2, day);
  } else if (text.size() == 8 && text[2] == '-' && text[5] == '-') {
    twoDigitYear = true;
    read = ReadNumber(text, 0, 2, year) && ReadNumber(text, 3, 2, month) &&
           ReadNumber(text, 6, 2, day);
  } else if ((text.size() == 8 || text.size() == 6) && AllDigits(text)) {
    twoDigitYear = text.size() == 6;
    // The month and day offsets follow from the year width: "240315" has width 2, so the month is
    // read at 2 and the day at 4, giving "2024-03-15".
    const size_t yearDigits = twoDigitYear ? 2 : 4;
    read = ReadNumber(text, 0, yearDigits, year) && ReadNumber(text, yearDigits, 2, month) &&
           ReadNumber(text, yearDigits + 2, 2, day);
  }
  if (!read) return std::nullopt;
  // 59 becomes 2059 and 60 becomes 1960. A year typed with four digits is not shifted, so "0024"
  // fails the range check below.
  if (twoDigitYear) year += year < 60 ? 2000 : 1900;
  // Must precede the day check, so that DaysInMonth is asked only about months 1 to 12. The range
  // also ensures a four-digit year in the result without padding.
  if (year < 1900 || year > 2099 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  return std::to_string(year) + "-" + TwoDigitText(month) + "-" + TwoDigitText(day);
}

std::optional<std::string> NormalTime(std::string_view text) {
  int hour = 0, minute = 0;
  bool read = false;
  if (text.size() == 5 && text[2] == ':') {
    read = ReadNumber(text, 0, 2, hour) && ReadNumber(text, 3, 2, minute);
  } else if (text.size() == 4 && text[1] == ':') {
    read = ReadNumber(text, 0, 1, hour) && ReadNumber(text, 2, 2, minute);
  } else if ((text.size() == 4 || text.size() == 3) && AllDigits(text)) {
    // The last two digits are the minutes and the rest is the hour: "930" splits into 9 and 30 and
    // becomes "09:30".
    const size_t hourDigits = text.size() - 2;
    read = ReadNumber(text, 0, hourDigits, hour) && ReadNumber(text, hourDigits, 2, minute);
  }
  // Upper bounds suffice, since digits alone cannot give a negative number. "24:00" is refused.
  if (!read || hour > 23 || minute > 59) return std::nullopt;
  return TwoDigitText(hour) + ":" + TwoDigitText(minute);
}

bool OnDateExit(EditState& date, ErrorList& errors) {
  const std::optional<std::string> normal = NormalDate(date.text);
  if (!normal) {
    errors.Post(kDateMessage);
    return false;
  }
  // The normal form is itself an accepted text, so leaving the field again changes nothing.
  date.text = *normal;
  errors.Withdraw(kDateMessage);
  return true;
}

bool OnTimeExit(EditState& time, ErrorList& errors) {
  const std::optional<std::string> normal = NormalTime(time.text);
  if (!normal) {
    errors.Post(kTimeMessage);
    return false;
  }
  time.text = *normal;
  errors.Withdraw(kTimeMessage);
  return true;
}

// Item 0 is reserved for none, so both searches start at 1. With "East Harbour" as item 1 and
// "Harbour" as item 2, typing "Harbour" gives 2 through the exact pass, while "Harb" gives 1
// through the containing pass.
std::optional<int> TypedChoiceItem(std::string_view typed, const std::vector<std::string>& items) {
  const std::string wanted = Trim(typed);
  const std::string upper = UpperAscii(wanted);
  if (wanted.empty() || upper == "(NONE)" || upper == "NONE") return 0;
  const int count = static_cast<int>(items.size());
  // A name typed in full picks that record even when another name containing it sorts first.
  for (int i = 1; i < count; ++i) {
    if (items[static_cast<size_t>(i)] == wanted) return i;
  }
  for (int i = 1; i < count; ++i) {
    if (items[static_cast<size_t>(i)].find(wanted) != std::string::npos) return i;
  }
  return std::nullopt;
}

void OnTypedChoiceExit(ChoiceKind kind, ComboState& box, ErrorList& errors) {
  const std::string_view message =
      kind == ChoiceKind::kLocation ? kLocationMessage : kEquipmentSetMessage;
  if (box.itemIndex < 0) {
    const std::optional<int> item = TypedChoiceItem(box.text, box.items);
    if (!item) {
      errors.Post(message);
      return;
    }
    box.itemIndex = *item;
    // None takes its text from the constant, not from the list, because TypedChoiceItem can return
    // 0 even when the box has no items.
    box.text = *item == 0 ? std::string(kNoneText) : box.items[static_cast<size_t>(*item)];
  }
  errors.Withdraw(message);
}

}  // namespace dk
