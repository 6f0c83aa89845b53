#pragma once

#include "core/dates/day_number.h" // MonthName and MonthTitle, for the grid's title

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vm {

// The date selector's month grid, in twips inside its picture box: a header band at the
// top, then six rows of seven cells. Weeks start on Sunday unless a first weekday is given
// (0 Sunday to 6 Saturday).
inline constexpr std::int32_t GridHeaderHeight = 450;
inline constexpr std::int32_t GridCellSize = 510;
inline constexpr int GridRows = 6;
inline constexpr int GridColumns = 7;
inline constexpr std::array<std::int32_t, 7> WeekdayLetterX = {135,  645,  1155, 1650,
                                                               2175, 2685, 3195};
inline constexpr std::int32_t WeekdayLetterY = 45;

// The day of the month drawn in each cell, or -1 for an empty cell.
using DayGrid = std::array<std::array<std::int32_t, GridColumns>, GridRows>;

struct GridDay {
    std::int32_t Date = 0; // DayNumber
    int DayOfMonth = 1;
    int Row = 0;
    int Column = 0; // 0 for the week's first day
};

// The column of a weekday (0 Sunday to 6 Saturday) in weeks that start on firstWeekday.
int WeekdayColumn(int weekday, int firstWeekday);

DayGrid EmptyDayGrid();
// The days of the month that holds the given day, in their cells.
std::vector<GridDay> MonthDays(std::int32_t anyDayOfMonth, int firstWeekday = 0);
DayGrid BuildDayGrid(std::int32_t anyDayOfMonth, int firstWeekday = 0);

// The date of a click at (mX, mY): 0 (no date) outside the grid, selDate on an empty cell.
// A click in the header band counts as one in the first row.
std::int32_t ParseClick(const DayGrid& grid, std::int32_t mX, std::int32_t mY, std::int32_t selDate,
                        std::int32_t showMonth);

// The month buttons: nothing once showMonth is on or before 1 January 1900 (back) or on or
// after 1 January 2100 (forward); otherwise the same day a month away, clamped to its length.
std::optional<std::int32_t> PreviousMonthTarget(std::int32_t showMonth);
std::optional<std::int32_t> NextMonthTarget(std::int32_t showMonth);

// One colour component of the weekend shading, from the window colour's.
int WeekendShadeComponent(int windowComponent);
// Where text of the given extent starts so it is centred in a cell (halves to even).
std::int32_t CentredInCell(std::int32_t extent);

} // namespace vm
