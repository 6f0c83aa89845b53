/*
 * Turns key presses into day moves and day moves into day numbers, clamped to the range the month
 * buttons can reach. Month steps reuse PreviousMonthTarget and NextMonthTarget, so keys and
 * buttons stop at the same place.
 */
#include "dialogs/day_key_rules.h"

#include <algorithm>

#include <QtCore/qnamespace.h>

#include "core/dates/day_number.h"
#include "dialogs/month_grid.h"

namespace vm {

bool SameMonth(std::int32_t first, std::int32_t second) {
    const CivilDate a = DateOfDayNumber(first);
    const CivilDate b = DateOfDayNumber(second);
    return a.Year == b.Year && a.Month == b.Month;
}

std::optional<DayMove> DayMoveOfKey(int key, bool control) {
    switch (key) {
    case Qt::Key_Left:
        return control ? DayMove::PreviousMonth : DayMove::PreviousDay;
    case Qt::Key_Right:
        return control ? DayMove::NextMonth : DayMove::NextDay;
    case Qt::Key_Up:
        return DayMove::PreviousWeek;
    case Qt::Key_Down:
        return DayMove::NextWeek;
    case Qt::Key_PageUp:
        return DayMove::PreviousMonth;
    case Qt::Key_PageDown:
        return DayMove::NextMonth;
    case Qt::Key_Home:
        return DayMove::Today;
    default:
        return std::nullopt;
    }
}

std::int32_t FirstReachableDay() {
    return DayNumber(1899, 12, 1);
}

std::int32_t LastReachableDay() {
    return DayNumber(2100, 1, 31);
}

std::int32_t MoveDay(std::int32_t day, DayMove move, std::int32_t today) {
    // Clamps in 64 bits, so day ± 7 cannot overflow before the clamp. Today is clamped too, so a
    // clock outside the range lands on an end.
    const auto within = [](std::int64_t target) {
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(target, FirstReachableDay(), LastReachableDay()));
    };
    switch (move) {
    case DayMove::PreviousDay:
        return within(static_cast<std::int64_t>(day) - 1);
    case DayMove::NextDay:
        return within(static_cast<std::int64_t>(day) + 1);
    case DayMove::PreviousWeek:
        return within(static_cast<std::int64_t>(day) - 7);
    case DayMove::NextWeek:
        return within(static_cast<std::int64_t>(day) + 7);
    case DayMove::PreviousMonth:
        // When there is no target at the range's end, the day stays.
        return PreviousMonthTarget(day).value_or(day);
    case DayMove::NextMonth:
        return NextMonthTarget(day).value_or(day);
    case DayMove::Today:
        return within(today);
    }
    // Reached only for a value outside the enumerators.
    return day;
}

} // namespace vm
