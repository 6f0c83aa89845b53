/*
 * Converts between calendar dates and signed day counts whose day 0 is 30 December 1899, and
 * derives weekdays, month lengths, one-month and one-year steps, today's number and month titles
 * from those counts. A date becomes a count through DaysFromCivil, which counts from 1 January
 * 1970, and is then moved by DayZeroOffset; DateOfDayNumber undoes both steps. Counts that leave
 * the 32-bit range are clamped by Saturate rather than wrapped.
 */
#include "core/dates/day_number.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace vm {

namespace {

// Days from 1 January 1970 to 30 December 1899, the first counted day.
constexpr std::int64_t DayZeroOffset = 25569;

// Rounds towards negative infinity, unlike "/": FloorDiv(-1, 12) is -1 where -1 / 12 is 0, so
// years and days before the epoch fall into the right era and year.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days since 1 January 1970 of a proleptic Gregorian date; month is 1 to 12, a day beyond
// the month's end runs on into the next month.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March so that the leap day comes last, and a 400-year era holds
    // 146097 days. Traced for 1 January 1970: y becomes 1969, era 4, yoe 369, mp 10, doy 306, doe
    // 135080, and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = m > 2 ? m - 3 : m + 9;
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t DayNumberOf(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Months outside 1 to 12 roll over into neighbouring years.
    const std::int64_t yearShift = FloorDiv(month - 1, 12);
    // Month 13 gives a shift of 1 and becomes January of the next year; month 0 gives -1 and
    // becomes December of the year before.
    year += yearShift;
    month -= yearShift * 12;
    return Saturate(DaysFromCivil(year, month, day) + DayZeroOffset);
}

} // namespace

std::int32_t DayNumber(int year, int month, int day) {
    return DayNumberOf(year, month, day);
}

CivilDate DateOfDayNumber(std::int32_t day) {
    // The inverse of DaysFromCivil. Day 0 gives z 693899, era 4, doe 109511, yoe 299, doy 304 and
    // mp 9, so day 30 of month 12 in 1899.
    const std::int64_t z = static_cast<std::int64_t>(day) - DayZeroOffset + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return CivilDate{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int WeekdayOf(std::int32_t day) {
    // Day 0 was a Saturday.
    const std::int64_t weekday = (static_cast<std::int64_t>(day) + 6) % 7;
    // The remainder is negative for days below -6, and adding 7 brings it back into 0 to 6.
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int Lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return Lengths[month - 1];
}

std::int32_t AddOneMonth(std::int32_t day) {
    const CivilDate date = DateOfDayNumber(day);
    const int year = date.Month == 12 ? date.Year + 1 : date.Year;
    const int month = date.Month == 12 ? 1 : date.Month + 1;
    // Clamping the day keeps 31 January on 28 or 29 February instead of running on into March;
    // AddOneYear likewise takes 29 February 2024 to 28 February 2025.
    return DayNumberOf(year, month, std::min(date.Day, DaysInMonth(year, month)));
}

std::int32_t AddOneYear(std::int32_t day) {
    const CivilDate date = DateOfDayNumber(day);
    const int year = date.Year + 1;
    return DayNumberOf(year, date.Month, std::min(date.Day, DaysInMonth(year, date.Month)));
}

std::int32_t TodayDayNumber() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return DayNumberOf(1970, 1, 1) + Saturate(FloorDiv(now, 86400));
    return DayNumberOf(static_cast<std::int64_t>(local.tm_year) + 1900, local.tm_mon + 1,
                       local.tm_mday);
}

std::string MonthName(int month) {
    if (month < 1 || month > 12)
        return {};
    return MonthNames[static_cast<std::size_t>(month - 1)];
}

std::string MonthTitle(std::int32_t anyDayOfMonth) {
    const CivilDate civil = DateOfDayNumber(anyDayOfMonth);
    return MonthName(civil.Month) + " " + std::to_string(civil.Year);
}

} // namespace vm
