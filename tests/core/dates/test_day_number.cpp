/*
 * Tests the conversion between civil dates and a signed day count whose day 0 is 30 December 1899,
 * in both directions, along with the weekday, leap-year, month-length, month and year stepping and
 * today helpers. The known numbers show 1900 counted as a common year: 1 January 1900 is 2, and 2
 * + 31 + 28 gives 61 for 1 March.
 */
#include "core/dates/day_number.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vm {
namespace {

struct KnownDay {
    int Year, Month, Day;
    std::int32_t Number;
};

TEST(DayNumberTest, KnownDatesHaveTheirNumbers) {
    const KnownDay cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 29, -1},    {1900, 1, 1, 2},     {1900, 3, 1, 61},
        {1970, 1, 1, 25569},  {2000, 2, 29, 36585},  {2008, 2, 2, 39480}, {2009, 1, 31, 39844},
        {1800, 1, 1, -36522}, {1600, 3, 1, -109511}, {2100, 1, 1, 73051},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Year << "-" << c.Month << "-" << c.Day);
        EXPECT_EQ(DayNumber(c.Year, c.Month, c.Day), c.Number);
        const CivilDate date = DateOfDayNumber(c.Number);
        EXPECT_EQ(date.Year, c.Year);
        EXPECT_EQ(date.Month, c.Month);
        EXPECT_EQ(date.Day, c.Day);
    }
}

// Walks 400,001 consecutive numbers on both sides of day 0. Each must round-trip, and each date
// must be either the next day of the same month or the 1st following the last day of the previous
// date's month.
TEST(DayNumberTest, ConsecutiveNumbersAreConsecutiveDates) {
    CivilDate previous = DateOfDayNumber(-200000);
    for (std::int32_t day = -199999; day <= 200000; ++day) {
        const CivilDate date = DateOfDayNumber(day);
        ASSERT_EQ(DayNumber(date.Year, date.Month, date.Day), day);
        const bool nextDay = date.Year == previous.Year && date.Month == previous.Month &&
                             date.Day == previous.Day + 1;
        const bool nextMonth =
            date.Day == 1 && previous.Day == DaysInMonth(previous.Year, previous.Month);
        ASSERT_TRUE(nextDay || nextMonth) << day;
        previous = date;
    }
}

// Out-of-range days and months roll over. February 2009 has 28 days, so day 30 is 2 March; month
// 13 is January of the next year, and month 0 is December of the year before.
TEST(DayNumberTest, DaysBeyondTheMonthRunIntoTheNext) {
    EXPECT_EQ(DayNumber(2009, 2, 30), DayNumber(2009, 3, 2));
    EXPECT_EQ(DayNumber(2008, 13, 1), DayNumber(2009, 1, 1));
    EXPECT_EQ(DayNumber(2009, 0, 1), DayNumber(2008, 12, 1));
}

// Weekdays run from 0 for Sunday to 6 for Saturday, and negative day numbers still land in that
// range: -8 is one week before -1, so it also gives 5.
TEST(DayNumberTest, Weekdays) {
    EXPECT_EQ(WeekdayOf(0), 6);     // Saturday 30 December 1899
    EXPECT_EQ(WeekdayOf(1), 0);     // Sunday
    EXPECT_EQ(WeekdayOf(-1), 5);    // Friday
    EXPECT_EQ(WeekdayOf(-8), 5);    // a week earlier
    EXPECT_EQ(WeekdayOf(39480), 6); // Saturday 2 February 2008
}

TEST(DayNumberTest, LeapYearsAndMonthLengths) {
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2008));
    EXPECT_FALSE(IsLeapYear(2009));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_EQ(DaysInMonth(2008, 2), 29);
    EXPECT_EQ(DaysInMonth(2009, 2), 28);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2009, 4), 30);
    EXPECT_EQ(DaysInMonth(2009, 12), 31);
}

struct Step {
    int FromYear, FromMonth, FromDay;
    int ToYear, ToMonth, ToDay;
};

// The day is capped at the target month's length: 31 January 2009 becomes 28 February, and in the
// leap year 2008, 30 January becomes 29 February. A day that fits, such as 28 February to 28
// March, is not moved to the month's end.
TEST(DayNumberTest, AddOneMonthClampsToTheMonthEnd) {
    const Step cases[] = {
        {2009, 1, 31, 2009, 2, 28}, {2008, 1, 30, 2008, 2, 29},  {2009, 2, 28, 2009, 3, 28},
        {2009, 3, 31, 2009, 4, 30}, {2008, 12, 31, 2009, 1, 31}, {1899, 12, 15, 1900, 1, 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddOneMonth(DayNumber(c.FromYear, c.FromMonth, c.FromDay)),
                  DayNumber(c.ToYear, c.ToMonth, c.ToDay))
            << c.FromYear << "-" << c.FromMonth << "-" << c.FromDay;
    }
}

TEST(DayNumberTest, AddOneYearTurns29FebruaryInto28) {
    const Step cases[] = {
        {2008, 2, 29, 2009, 2, 28},
        {2007, 2, 28, 2008, 2, 28},
        {2008, 12, 31, 2009, 12, 31},
        {1899, 12, 30, 1900, 12, 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddOneYear(DayNumber(c.FromYear, c.FromMonth, c.FromDay)),
                  DayNumber(c.ToYear, c.ToMonth, c.ToDay))
            << c.FromYear << "-" << c.FromMonth << "-" << c.FromDay;
    }
}

// Unix days since 1970 plus 25569, the number of 1 January 1970 from the first test, give the UTC
// day number; today may differ from it by one day either way.
TEST(DayNumberTest, TodayIsWithinADayOfTheUtcDate) {
    const auto utcDays = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::int32_t utcDayNumber =
        static_cast<std::int32_t>(utcDays.time_since_epoch().count()) + 25569;
    const std::int32_t today = TodayDayNumber();
    EXPECT_GE(today, utcDayNumber - 1);
    EXPECT_LE(today, utcDayNumber + 1);
}

} // namespace
} // namespace vm
