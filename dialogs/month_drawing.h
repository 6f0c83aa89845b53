#pragma once

#include "dialogs/date_area.h"
#include "dialogs/month_grid.h"

#include <QColor>
#include <array>
#include <cstdint>
#include <functional>

namespace vm {

// What differs between the month grids of the date selector and of the calendar.
struct MonthGridLayout {
    std::int32_t CellSize = GridCellSize;
    // Where each day letter stands, Sunday to Saturday, in a week that starts on Sunday; in
    // another column a letter keeps its place within the cell.
    std::array<std::int32_t, 7> LetterX = WeekdayLetterX;
    int FirstWeekday = 0; // 0 Sunday to 6 Saturday
    std::int32_t WeekendWidth = 525;
    std::int32_t HeaderExtraWidth = 0; // the header strip reaches this far past the area
    bool GridLines = false;
};

MonthGridLayout DateSelectorLayout();
// The calendar's weeks start on firstWeekday (0 Sunday to 6 Saturday).
MonthGridLayout CalendarLayout(int firstWeekday = 0);

// The top-left corner of a day's cell, in twips.
std::int32_t CellLeft(const MonthGridLayout& layout, const GridDay& day);
std::int32_t CellTop(const MonthGridLayout& layout, const GridDay& day);

// Draws the month that holds theMonth: the header strip with the day letters, the weekend
// shading (the Saturday and Sunday columns, wherever the week's start puts them), the grid lines
// where the layout has them, each day through drawDay (called with its cell's left and top) and
// today's frame, and the line under the header.
void DrawMonthGrid(
    DateArea& area, const MonthGridLayout& layout, std::int32_t theMonth, std::int32_t today,
    const std::function<void(const GridDay& day, std::int32_t left, std::int32_t top)>& drawDay);

// The colour of the weekend columns: four fifths of the window colour.
QColor WeekendShade();

} // namespace vm
