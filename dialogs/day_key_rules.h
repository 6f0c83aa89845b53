#pragma once

#include <cstdint>
#include <optional>

namespace vm {

// What a key does to the focused day of a month grid (the date selector's and the
// calendar's).
enum class DayMove {
    PreviousDay,   // Left
    NextDay,       // Right
    PreviousWeek,  // Up
    NextWeek,      // Down
    PreviousMonth, // PageUp, Ctrl+Left
    NextMonth,     // PageDown, Ctrl+Right
    Today,         // Home
};

// Whether two days lie in the same month of the same year.
bool SameMonth(std::int32_t first, std::int32_t second);

// The move a key (a Qt::Key) stands for; Ctrl only counts with Left and Right.
std::optional<DayMove> DayMoveOfKey(int key, bool control);

// The earliest and latest day the month buttons can show (December 1899 to January 2100): a
// key never moves the focus out of them.
std::int32_t FirstReachableDay();
std::int32_t LastReachableDay();

// The day the focus goes to from day. Months keep the day of the month, clamped to the new
// month's length, and stop where the month buttons stop; days and weeks stop at the
// reachable range's ends.
std::int32_t MoveDay(std::int32_t day, DayMove move, std::int32_t today);

} // namespace vm
