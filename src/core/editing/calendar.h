#pragma once
// Calendar helpers: the program's own day count (1 January 1800 is day 1), date texts
// "yyyy-mm-dd", time texts "hh:nn[:ss]", stamps "yyyy-mm-dd@hh:nn" and counts of seconds
// (day number x 86400 plus the seconds of the day). No state besides constant tables.
//
// The helpers trust their callers (the entry rules check dates and times first), but none of
// them reads past the end of a text or indexes outside a table: a month outside 1-12 counts as
// a month of 0 days with 0 days before it.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/clock.h"

namespace dk {

inline constexpr char kDateSeparator = '-';
inline constexpr int64_t kSecondsPerDay = 86400;

// A date split into its parts, as the day count gives it back.
struct CalendarDate {
  int year = 1800;
  int month = 1;
  int day = 1;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// REQUIRES 0 <= value <= 99: the value as two digits, "0" in front of 0-9.
std::string TwoDigitText(int value);
// Today on the clock as "yyyy-mm-dd" (year at least four digits, zeros in front).
std::string TodayDateText(const Clock& clock);
// The current time on the clock as "hh:nn:ss".
std::string CurrentTimeText(const Clock& clock);
// The current time on the clock as "hh:nn" (the time text without its seconds).
std::string CurrentHoursMinutes(const Clock& clock);

// Gregorian rule: divisible by 4, except centuries not divisible by 400.
bool IsLeapYear(int year);
// 28-31 for months 1-12 (February of a leap year has 29); 0 for any other month.
int DaysInMonth(int year, int month);
// 1-366 for a valid date; a month outside 1-12 gives 0.
int DayOfYear(int year, int month, int day);

// The day count of the date: 1 January 1800 is day 1. From 1801 on, differences are exact day
// counts; 1 January 1801 shares its number (365) with 31 December 1800.
int32_t DayNumber(int year, int month, int day);
// The date of a day count; the inverse of DayNumber for every day from 2 January 1801 on.
// Counts up to 365 fall in 1800 (a count below 1 gives day 0 or less of January 1800).
CalendarDate DateOfDayNumber(int32_t dayNumber);

// The day count of a date text: the year is the text before the first "-", the month the two
// characters after it and the day the fourth and fifth after it; anything may follow (as the
// time in a stamp). Years 0-69 read as 2000-2069 and 70-99 as 1970-1999; years 100-1799 give
// 1 (no date). A text without "-", with a year that is not 1-4 digits, with a month or day that
// is not two digits, or with a month outside 1-12 gives 0; the cleared stamp
// "0000-00-00@00:00" therefore gives 0.
int32_t DayNumberOfDateText(std::string_view text);
// The date of a day count as "yyyy-mm-dd" (year at least two digits; four for every real date).
std::string DateTextOfDayNumber(int32_t dayNumber);

// Day number of the date x 86400.
int64_t SecondsOfDate(int year, int month, int day);
// Day number of the date text (see DayNumberOfDateText) x 86400.
int64_t SecondsOfDateText(std::string_view text);
// "hh:nn:ss" (exactly 8 characters) or, for any other text, hours from the first two and
// minutes from the last two characters. A part that is not a number counts as 0.
int64_t SecondsOfTimeText(std::string_view text);
// "yyyy-mm-dd@hh:nn": seconds of characters 1-10 plus seconds of characters 12-16.
int64_t SecondsOfStamp(std::string_view stamp);
// Day number of the moment's date x 86400; the time of day is not counted.
int64_t SecondsOfMoment(const LocalDateTime& moment);
// REQUIRES seconds >= 0: the date of day seconds / 86400 at the hour and minute of the rest;
// the seconds of the minute are dropped.
LocalDateTime MomentOfSeconds(int64_t seconds);
// The date text of day seconds / 86400.
std::string DateTextOfSeconds(int64_t seconds);

}  // namespace dk
