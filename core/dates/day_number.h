#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vm {

// Whole days since 30 December 1899 (day 0), proleptic Gregorian calendar.
struct CivilDate {
    int Year = 1899;
    int Month = 12; // 1 to 12
    int Day = 30;   // 1 to 31
};

std::int32_t DayNumber(int year, int month, int day);
CivilDate DateOfDayNumber(std::int32_t day);
int WeekdayOf(std::int32_t day); // 0 Sunday to 6 Saturday
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The same day of the month that follows (or of the next year), clamped to the last day.
std::int32_t AddOneMonth(std::int32_t day);
std::int32_t AddOneYear(std::int32_t day);

// The DayNumber of the current local date.
std::int32_t TodayDayNumber();

inline constexpr std::array<const char*, 12> MonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// "January" to "December"; empty for a number out of range.
std::string MonthName(int month);
// "October 2001" for any day of October 2001.
std::string MonthTitle(std::int32_t anyDayOfMonth);

} // namespace vm
