/*
 * Works out the month grid's arithmetic without drawing: the row and column of each day of a month
 * for a given first weekday, a 6×7 table of day numbers for clicks, the date a click falls on, the
 * month buttons' targets and two drawing helpers. Dates are day numbers. MonthDays is the one
 * source of cell positions for both BuildDayGrid and the drawing code, so clicking and painting
 * agree.
 */
#include "dialogs/month_grid.h"

#include <algorithm>
#include <cmath>

#include "core/app_state.h"
#include "core/dates/day_number.h"

namespace vm {

DayGrid EmptyDayGrid() {
    DayGrid grid;
    for (auto& row : grid)
        row.fill(-1);
    return grid;
}

int WeekdayColumn(int weekday, int firstWeekday) {
    // In C++ % keeps a negative sign, so the +7 and second % bring the result into 0 to 6: (0 − 1)
    // % 7 = −1, then (−1 + 7) % 7 = 6.
    return ((weekday - firstWeekday) % 7 + 7) % 7;
}

std::vector<GridDay> MonthDays(std::int32_t anyDayOfMonth, int firstWeekday) {
    const CivilDate civil = DateOfDayNumber(anyDayOfMonth);
    const std::int32_t first = DayNumber(civil.Year, civil.Month, 1);
    const int length = DaysInMonth(civil.Year, civil.Month);
    std::vector<GridDay> days;
    int row = 0;
    for (int day = 1; day <= length; ++day) {
        const std::int32_t date = first + day - 1;
        const int column = WeekdayColumn(WeekdayOf(date), firstWeekday);
        // A new row begins whenever the week's first column comes round, except on the 1st, which
        // stays in row 0 even in column 0.
        if (column == 0 && day > 1)
            ++row;
        days.push_back({date, day, row, column});
    }
    return days;
}

DayGrid BuildDayGrid(std::int32_t anyDayOfMonth, int firstWeekday) {
    DayGrid grid = EmptyDayGrid();
    for (const GridDay& day : MonthDays(anyDayOfMonth, firstWeekday))
        grid[static_cast<std::size_t>(day.Row)][static_cast<std::size_t>(day.Column)] =
            day.DayOfMonth;
    return grid;
}

std::int32_t ParseClick(const DayGrid& grid, std::int32_t mX, std::int32_t mY, std::int32_t selDate,
                        std::int32_t showMonth) {
    // Division truncates towards zero, so the header band falls into row 0.
    const std::int64_t row = (static_cast<std::int64_t>(mY) - GridHeaderHeight) / GridCellSize;
    // Example: a click at (1200, 1000) gives row (1000 − 450) / 510 = 1 and column 1200 / 510 = 2;
    // 64 bits keep the subtraction from overflowing.
    const std::int64_t column = static_cast<std::int64_t>(mX) / GridCellSize;
    if (row < 0 || row >= GridRows || column < 0 || column >= GridColumns)
        return 0;
    const std::int32_t day = grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // An empty cell keeps the current selection instead of giving no date.
    if (day == -1)
        return selDate;
    const CivilDate month = DateOfDayNumber(showMonth);
    // The grid's day is placed in showMonth's month, so the grid must have been built for that
    // month.
    return DayNumber(month.Year, month.Month, day);
}

std::optional<std::int32_t> PreviousMonthTarget(std::int32_t showMonth) {
    if (showMonth <= DayNumber(1900, 1, 1))
        return std::nullopt;
    const CivilDate civil = DateOfDayNumber(showMonth);
    const int year = civil.Month == 1 ? civil.Year - 1 : civil.Year;
    const int month = civil.Month == 1 ? 12 : civil.Month - 1;
    // Example: from 31 March the target is 29 February in a leap year, as the day is clamped to
    // February's length.
    return DayNumber(year, month, std::min(civil.Day, DaysInMonth(year, month)));
}

std::optional<std::int32_t> NextMonthTarget(std::int32_t showMonth) {
    if (showMonth >= DayNumber(2100, 1, 1))
        return std::nullopt;
    return AddOneMonth(showMonth);
}

int WeekendShadeComponent(int windowComponent) {
    // Four fifths of the component plus 40: white 255 gives (1020 + 200) / 5 = 244, and black
    // gives 40.
    return (4 * windowComponent + 200) / 5;
}

std::int32_t CentredInCell(std::int32_t extent) {
    // Example: an extent of 301 gives (510 − 301) × 0.5 = 104.5, which rounds to 104.
    return static_cast<std::int32_t>(std::nearbyint((GridCellSize - extent) * 0.5));
}

} // namespace vm
