/*
 * Tests date arithmetic that rests on a running day number, 1 on 1 January 1800, from which date
 * texts, stamps and second counts are derived and read back. Unreadable dates must give 0, while
 * readable dates before the start of the count give 1, so the two outcomes stay distinct. The long
 * walk over three centuries keeps its own calendar and its own text, so that two conversions with
 * the same error cannot confirm each other. The clock cases use a fixed clock, which keeps their
 * results independent of the time of the run.
 */
#include "editing/calendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/clock.h"

namespace dk {
namespace {

// A case that leaves out the time of day gets midnight. Comparisons with MomentOfSeconds rely on
// the second defaulting to 0.
LocalDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  LocalDateTime moment;
  moment.year = year;
  moment.month = month;
  moment.day = day;
  moment.hour = hour;
  moment.minute = minute;
  moment.second = second;
  return moment;
}

// Written independently of the module so that the round trip below checks against plain text.
std::string Text(int year, int month, int day) {
  // Three ints of up to 11 characters, two hyphens and the terminator need at most 36 bytes, so
  // even absurd values are not cut.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  return buffer;
}

TEST(CalendarTest, LeapYearRule) {
  // Century years are common years unless 400 divides them: 1900 and 2100 fail that test, 2000 and
  // 2400 pass it.
  const struct {
    int year;
    bool leap;
  } cases[] = {{1800, false}, {1900, false}, {2000, true}, {2023, false},
               {2024, true},  {2100, false}, {2400, true}};
  for (const auto& c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

TEST(CalendarTest, DaysInMonthAndDayOfYear) {
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
  // 31 days of January, 29 of February and 1 of March make 61; the common year below comes to 60,
  // the same number as 29 February 2024.
  EXPECT_EQ(DayOfYear(2024, 3, 1), 61);
  EXPECT_EQ(DayOfYear(2023, 3, 1), 60);
  EXPECT_EQ(DayOfYear(2024, 12, 31), 366);
  EXPECT_EQ(DayOfYear(2024, 2, 29), 60);
}

// An unknown month yields 0 from both functions, just below and above 1 to 12 as well as far
// outside it.
TEST(CalendarTest, MonthOutsideTheYearStaysInsideTheTables) {
  for (int month : {0, 13, -1, 99}) {
    EXPECT_EQ(DaysInMonth(2024, month), 0) << month;
    EXPECT_EQ(DayOfYear(2024, month, 5), 0) << month;
  }
}

// The difference is 2 where a 29 February lies between the dates and 1 where none does, so a wrong
// century rule would show here.
TEST(CalendarTest, DayNumbersCountDaysAcrossFebruary) {
  EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 28), 2);
  EXPECT_EQ(DayNumber(1900, 3, 1) - DayNumber(1900, 2, 28), 1);
  EXPECT_EQ(DayNumber(2024, 3, 1) - DayNumber(2024, 2, 28), 2);
  EXPECT_EQ(DayNumber(2000, 1, 1) - DayNumber(1999, 12, 31), 1);
}

TEST(CalendarTest, DayNumbersOfKnownDates) {
  EXPECT_EQ(DayNumber(1800, 1, 1), 1);
  EXPECT_EQ(DayNumber(1800, 12, 31), 365);
  // The first day of 1801 shares its number with the last day of 1800.
  EXPECT_EQ(DayNumber(1801, 1, 1), 365);
  EXPECT_EQ(DayNumber(1801, 1, 2), 366);
  // 73,048 days lie between 1 January 1800 and 1 January 2000; the shared number above makes
  // the count one less than the true count from 1801 on.
  EXPECT_EQ(DayNumber(2000, 1, 1), 73048);
}

TEST(CalendarTest, DateOfDayNumberAtTheStartOfTheCount) {
  EXPECT_EQ(DateOfDayNumber(1), (CalendarDate{1800, 1, 1}));
  EXPECT_EQ(DateOfDayNumber(59), (CalendarDate{1800, 2, 28}));
  EXPECT_EQ(DateOfDayNumber(60), (CalendarDate{1800, 3, 1}));
  // Number 365 belongs to two dates, and the way back settles on the earlier one. 1 January 1801
  // therefore never comes out of this conversion.
  EXPECT_EQ(DateOfDayNumber(365), (CalendarDate{1800, 12, 31}));
  EXPECT_EQ(DateOfDayNumber(366), (CalendarDate{1801, 1, 2}));
}

// Walks every day from 2 January 1801 to 31 December 2100 by hand: each day's number is one
// more than the day before, and the number turns back into the same date and text.
TEST(CalendarTest, DayNumberRoundTripsEveryDayFrom1801To2100) {
  const int monthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The walk starts on 2 January because 1 January 1801 shares its number with the day before and
  // could not survive the round trip. Only this first number is taken from the module; the rest
  // follow by adding 1.
  int32_t expected = DayNumber(1801, 1, 2);
  for (int year = 1801; year <= 2100; ++year) {
    // The leap rule is spelled out again instead of calling IsLeapYear, which would hide an error
    // common to both sides.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    for (int month = 1; month <= 12; ++month) {
      const int length = monthLengths[month - 1] + ((month == 2 && leap) ? 1 : 0);
      for (int day = (year == 1801 && month == 1) ? 2 : 1; day <= length; ++day) {
        const std::string text = Text(year, month, day);
        // ASSERT ends the test at the first wrong day. One slip in the count would otherwise be
        // reported for up to a hundred thousand later days.
        ASSERT_EQ(DayNumber(year, month, day), expected) << text;
        ASSERT_EQ(DateOfDayNumber(expected), (CalendarDate{year, month, day})) << text;
        ASSERT_EQ(DateTextOfDayNumber(expected), text);
        ASSERT_EQ(DayNumberOfDateText(text), expected) << text;
        ++expected;
      }
    }
  }
}

TEST(CalendarTest, DateTextOfTheDayAfter) {
  EXPECT_EQ(DateTextOfDayNumber(DayNumberOfDateText("1999-12-31") + 1), "2000-01-01");
  EXPECT_EQ(DateTextOfDayNumber(DayNumberOfDateText("2024-02-28") + 1), "2024-02-29");
  EXPECT_EQ(DateTextOfDayNumber(DayNumberOfDateText("2100-02-28") + 1), "2100-03-01");
  EXPECT_EQ(DateTextOfDayNumber(DayNumberOfDateText("2024-03-05")), "2024-03-05");
}

// Years written with one or two digits fall in 1970 to 2069: 69 becomes 2069, 70 becomes 1970 and
// 0 becomes 2000. Three digits are taken literally, so 100 lies before the count and gives 1. Text
// after the ten characters of a full date is ignored.
TEST(CalendarTest, DayNumberOfDateTextReadsTwoDigitYearsAndStamps) {
  const struct {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"05-01-15", DayNumber(2005, 1, 15)},
      {"69-12-31", DayNumber(2069, 12, 31)},
      {"70-01-01", DayNumber(1970, 1, 1)},
      {"75-01-15", DayNumber(1975, 1, 15)},
      {"0-06-01", DayNumber(2000, 6, 1)},
      {"2024-03-05@10:30", DayNumber(2024, 3, 5)},
      {"2024-03-05 and more", DayNumber(2024, 3, 5)},
      {"100-01-01", 1},
      {"1799-12-31", 1},
      {"1800-01-01", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(DayNumberOfDateText(c.text), c.expected) << c.text;
}

// Month and day need two digits each, unlike the year, and a year may have neither a sign nor five
// digits.
TEST(CalendarTest, DayNumberOfBrokenDateTextIsZero) {
  const char* cases[] = {
      "",
      "20240305",
      "-03-05",
      "2O24-03-05",
      "+024-03-05",
      "12345-01-01",
      "2024-3-5",
      "2024-03-5",
      "2024-0",
      "2024-",
      "2024-13-01",
      "2024-00-01",
      "0000-00-00@00:00",
      "2024-ab-01",
      "2024-03-xx",
  };
  for (const char* text : cases) EXPECT_EQ(DayNumberOfDateText(text), 0) << '"' << text << '"';
}

TEST(CalendarTest, SecondsOfDatesTimesAndStamps) {
  const int64_t day = SecondsOfDate(2024, 3, 5);
  // The day number is widened before the multiplication, since about 73,000 days times 86,400
  // already exceeds 32 bits.
  EXPECT_EQ(day, int64_t{DayNumber(2024, 3, 5)} * 86400);
  EXPECT_EQ(SecondsOfDateText("2024-03-05"), day);
  EXPECT_EQ(SecondsOfStamp("2024-03-05@10:30"), day + 37800);
  EXPECT_EQ(SecondsOfStamp("2024-03-05@00:00"), day);
  EXPECT_EQ(SecondsOfStamp("2024-03-05@23:59"), day + 86340);
  EXPECT_EQ(SecondsOfStamp("2024-03-05"), day);
  // An all-zero stamp has no readable date, so its day number and hence its seconds are 0.
  EXPECT_EQ(SecondsOfStamp("0000-00-00@00:00"), 0);
  // Stamps sort by time as text, and their seconds agree with that order.
  EXPECT_LT(SecondsOfStamp("2024-03-05@09:05"), SecondsOfStamp("2024-03-05@21:30"));
  EXPECT_LT(SecondsOfStamp("2023-12-31@23:59"), SecondsOfStamp("2024-01-01@00:00"));
}

TEST(CalendarTest, SecondsOfTimeText) {
  const struct {
    const char* text;
    int64_t expected;
  } cases[] = {
      {"10:30:15", 37815}, {"10:30", 37800}, {"1030", 37800}, {"00:00:59", 59},
      {"23:59:59", 86399}, {"", 0},          {"ab:cd", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SecondsOfTimeText(c.text), c.expected) << c.text;
}

TEST(CalendarTest, MomentOfSecondsDropsTheSecondsOfTheMinute) {
  const int64_t seconds = SecondsOfStamp("2024-03-05@10:30");
  EXPECT_EQ(MomentOfSeconds(seconds), At(2024, 3, 5, 10, 30));
  // Any second within the minute leads back to the same moment, whose second field stays 0.
  EXPECT_EQ(MomentOfSeconds(seconds + 59), At(2024, 3, 5, 10, 30));
  EXPECT_EQ(MomentOfSeconds(SecondsOfStamp("1999-12-31@23:59")), At(1999, 12, 31, 23, 59));
  // The way from a moment to seconds keeps the date alone: 10:30:15 adds nothing to the start of
  // the day.
  EXPECT_EQ(SecondsOfMoment(At(2024, 3, 5, 10, 30, 15)), SecondsOfDate(2024, 3, 5));
  EXPECT_EQ(DateTextOfSeconds(seconds), "2024-03-05");
  EXPECT_EQ(DateTextOfSeconds(SecondsOfStamp("2024-03-05@23:59")), "2024-03-05");
}

TEST(CalendarTest, ClockTexts) {
  FixedClock clock(At(2024, 3, 5, 9, 5, 59));
  EXPECT_EQ(TodayDateText(clock), "2024-03-05");
  EXPECT_EQ(CurrentTimeText(clock), "09:05:59");
  EXPECT_EQ(CurrentHoursMinutes(clock), "09:05");
  // A year below 1000 is padded to four digits, which keeps the date text at its fixed width.
  clock.Set(At(987, 11, 20, 23, 0, 0));
  EXPECT_EQ(TodayDateText(clock), "0987-11-20");
  EXPECT_EQ(CurrentHoursMinutes(clock), "23:00");
}

TEST(CalendarTest, TwoDigitText) {
  EXPECT_EQ(TwoDigitText(0), "00");
  EXPECT_EQ(TwoDigitText(7), "07");
  EXPECT_EQ(TwoDigitText(42), "42");
}

}  // namespace
}  // namespace dk
