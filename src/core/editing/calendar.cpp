/*
 * Converts dates and times between text, a running day number and seconds, with the day number as
 * the common middle form. ReadDigits splits a date text and DayNumber turns the parts into a
 * number; DateOfDayNumber goes the other way, and the functions on seconds multiply or divide by
 * kSecondsPerDay around these two. Both directions rest on LeapDaysBefore, so a change to its
 * rounding affects both. Nothing is kept between calls, and the current time comes from the Clock
 * passed in.
 */
#include "editing/calendar.h"

#include <array>
#include <cstdio>

#include "foundation/text_utils.h"

namespace dk {

namespace {

// Index 0 is January. February stands at 28 here and DaysInMonth adds the leap day.
constexpr std::array<int, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Running sums of kDaysInMonth, so the two tables must agree.
constexpr std::array<int, 12> kDaysBeforeMonth = {0,   31,  59,  90,  120, 151,
                                                  181, 212, 243, 273, 304, 334};
constexpr int kFirstYear = 1800;
// Years below this in a date text are two-digit years; from it to kFirstYear there is no date.
constexpr int kFirstCenturyYear = 100;
// Splits the two-digit years: 69 reads as 2069 and 70 as 1970.
constexpr int kFirstYearOf1900s = 70;

bool IsValidMonth(int month) { return month >= 1 && month <= 12; }

// The number of leap years from 1800 to year - 1, less one. C++ division truncates toward zero,
// which is the rounding the day count was defined with (it matters for years before 1800).
int32_t LeapDaysBefore(int year) {
  // For 2000 this is 50 - 3 + 0 = 47. For 1801 it is 1 - 2 + 0 = -1, which is why 1 January 1801
  // gets the number 365.
  return ((year - 1 - kFirstYear) / 4 + 1) - ((year - 1 - 1600) / 100) + ((year - 1 - 1600) / 400);
}

// Reads count decimal digits at position from; false when the text is too short or any of
// them is not a digit, so that a broken date text never reads beyond its end.
bool ReadDigits(std::string_view text, size_t from, size_t count, int& value) {
  // The first test must come before the subtraction, which is unsigned and would wrap to a huge
  // length.
  if (from > text.size() || text.size() - from < count) return false;
  value = 0;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

std::string FormatDate(const char* format, int year, int month, int day) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, year, month, day);
  return buffer;
}

}  // namespace

std::string TwoDigitText(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

std::string TodayDateText(const Clock& clock) {
  // The clock is read once, so that year, month and day belong to the same moment even around
  // midnight.
  const LocalDateTime now = clock.Now();
  return FormatDate("%04d-%02d-%02d", now.year, now.month, now.day);
}

std::string CurrentTimeText(const Clock& clock) {
  const LocalDateTime now = clock.Now();
  return TwoDigitText(now.hour) + ":" + TwoDigitText(now.minute) + ":" + TwoDigitText(now.second);
}

std::string CurrentHoursMinutes(const Clock& clock) { return Left(CurrentTimeText(clock), 5); }

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  if (!IsValidMonth(month)) return 0;
  const int days = kDaysInMonth[static_cast<size_t>(month - 1)];
  return (month == 2 && IsLeapYear(year)) ? days + 1 : days;
}

int DayOfYear(int year, int month, int day) {
  if (!IsValidMonth(month)) return 0;
  // The table has no leap day, so it is added from March on: 1 March 2000 is 59 + 1 + 1 = day 61.
  const int leapDay = (month >= 3 && IsLeapYear(year)) ? 1 : 0;
  return kDaysBeforeMonth[static_cast<size_t>(month - 1)] + day + leapDay;
}

int32_t DayNumber(int year, int month, int day) {
  const int dayOfYear = DayOfYear(year, month, day);
  if (year == kFirstYear) return dayOfYear;
  // Computed wide so that an absurd year wraps instead of overflowing.
  const int64_t days =
      (static_cast<int64_t>(year) - kFirstYear) * 365 + LeapDaysBefore(year) + dayOfYear;
  return static_cast<int32_t>(days);
}

CalendarDate DateOfDayNumber(int32_t dayNumber) {
  CalendarDate date;
  int dayOfYear = dayNumber;
  // Counts up to 365 skip this block and keep the default year of CalendarDate, 1800.
  if (dayNumber > 365) {
    // Dividing by 365 ignores leap days, so the year can come out one too high. 73047 gives 2000
    // with rest 47; the 47 leap days before 2000 use that up, so the year goes back to 1999 with
    // rest 412, which is day 365.
    int year = dayNumber / 365 + kFirstYear;
    int rest = dayNumber - (year - kFirstYear) * 365;
    if (LeapDaysBefore(year) >= rest) {
      --year;
      rest += 365;
    }
    date.year = year;
    dayOfYear = rest - LeapDaysBefore(year);
  }
  date.month = 1;
  // A count of 0 or less does not enter the loop and stays in January.
  while (date.month < 12 && dayOfYear > DaysInMonth(date.year, date.month)) {
    dayOfYear -= DaysInMonth(date.year, date.month);
    ++date.month;
  }
  date.day = dayOfYear;
  return date;
}

int32_t DayNumberOfDateText(std::string_view text) {
  const size_t dash = text.find(kDateSeparator);
  if (dash == std::string_view::npos || dash == 0 || dash > 4) return 0;
  int year = 0;
  int month = 0;
  int day = 0;
  // The month is tested before the year rules below, so "0000-00-00" ends here instead of being
  // read as the year 2000.
  if (!ReadDigits(text, 0, dash, year) || !ReadDigits(text, dash + 1, 2, month) ||
      !ReadDigits(text, dash + 4, 2, day) || !IsValidMonth(month)) {
    return 0;
  }
  if (year < kFirstYear) {
    if (year >= kFirstCenturyYear) return 1;
    year += (year < kFirstYearOf1900s) ? 2000 : 1900;
  }
  return DayNumber(year, month, day);
}

std::string DateTextOfDayNumber(int32_t dayNumber) {
  const CalendarDate date = DateOfDayNumber(dayNumber);
  return FormatDate("%02d-%02d-%02d", date.year, date.month, date.day);
}

int64_t SecondsOfDate(int year, int month, int day) {
  return static_cast<int64_t>(DayNumber(year, month, day)) * kSecondsPerDay;
}

int64_t SecondsOfDateText(std::string_view text) {
  return static_cast<int64_t>(DayNumberOfDateText(text)) * kSecondsPerDay;
}

int64_t SecondsOfTimeText(std::string_view text) {
  int64_t hours = 0;
  int64_t minutes = 0;
  int64_t seconds = 0;
  // The length alone chooses the form; "09:05" has 5 characters and takes the other branch.
  if (text.size() == 8) {
    hours = IntegerOf(text.substr(0, 2));
    minutes = IntegerOf(text.substr(3, 2));
    seconds = IntegerOf(text.substr(6, 2));
  } else {
    hours = IntegerOf(Left(text, 2));
    minutes = IntegerOf(Right(text, 2));
  }
  return (hours * 60 + minutes) * 60 + seconds;
}

int64_t SecondsOfStamp(std::string_view stamp) {
  // Character 11, the separator, is skipped: "2024-03-01@09:05" adds 9 x 3600 + 5 x 60 = 32700
  // seconds to those of its date.
  return SecondsOfDateText(Left(stamp, 10)) + SecondsOfTimeText(Mid(stamp, 12, 5));
}

int64_t SecondsOfMoment(const LocalDateTime& moment) {
  return SecondsOfDate(moment.year, moment.month, moment.day);
}

LocalDateTime MomentOfSeconds(int64_t seconds) {
  const int64_t rest = seconds % kSecondsPerDay;
  const CalendarDate date = DateOfDayNumber(static_cast<int32_t>(seconds / kSecondsPerDay));
  LocalDateTime moment;
  moment.year = date.year;
  moment.month = date.month;
  moment.day = date.day;
  moment.hour = static_cast<int>(rest / 3600);
  // A rest of 32700 seconds is 545 minutes: hour 9 and minute 545 % 60 = 5.
  moment.minute = static_cast<int>((rest / 60) % 60);
  return moment;
}

std::string DateTextOfSeconds(int64_t seconds) {
  return DateTextOfDayNumber(static_cast<int32_t>(seconds / kSecondsPerDay));
}

}  // namespace dk
