/*
 * Draws a month grid into a DateArea for both the date selector and the calendar, which differ
 * only in the MonthGridLayout each is given. DrawMonthGrid clears the area and paints in layers:
 * the header strip and day letters, the weekend shading, the grid lines if the layout asks for
 * them, each day through the caller's drawDay, a frame round today, and last the line under the
 * header. Each cell's corner is its row and column from MonthDays times the layout's cell size, in
 * twips.
 */
#include "dialogs/month_drawing.h"

#include <QPainter>

#include "platform/screen_measures.h"
#include "platform/system_colours.h"

namespace vm {

MonthGridLayout DateSelectorLayout() {
    // MonthGridLayout's defaults are the date selector's: 510-twip cells, Sunday first and no grid
    // lines.
    return MonthGridLayout{};
}

MonthGridLayout CalendarLayout(int firstWeekday) {
    MonthGridLayout layout;
    layout.FirstWeekday = firstWeekday;
    layout.CellSize = 990;
    // Positions for a Sunday-first week; with another first day DrawMonthGrid moves each letter by
    // whole cells.
    layout.LetterX = {45, 1035, 2025, 3000, 4005, 4995, 5985};
    layout.WeekendWidth = 990;
    layout.HeaderExtraWidth = 15;
    layout.GridLines = true;
    return layout;
}

std::int32_t CellLeft(const MonthGridLayout& layout, const GridDay& day) {
    // Example: column 3 with 990-twip cells starts at 2970.
    return day.Column * layout.CellSize;
}

std::int32_t CellTop(const MonthGridLayout& layout, const GridDay& day) {
    // Row 0 starts under the header: row 2 with 510-twip cells is at 450 + 1020 = 1470.
    return GridHeaderHeight + day.Row * layout.CellSize;
}

QColor WeekendShade() {
    const QColor window = WindowColour();
    return QColor(WeekendShadeComponent(window.red()), WeekendShadeComponent(window.green()),
                  WeekendShadeComponent(window.blue()));
}

void DrawMonthGrid(
    DateArea& area, const MonthGridLayout& layout, std::int32_t theMonth, std::int32_t today,
    const std::function<void(const GridDay& day, std::int32_t left, std::int32_t top)>& drawDay) {
    area.Clear();
    const std::int32_t width = area.AreaWidth();
    const std::int32_t height = area.AreaHeight();
    const std::int32_t cell = layout.CellSize;

    area.Rectangle(0, 0, width + layout.HeaderExtraWidth, GridHeaderHeight, std::nullopt);
    const QString letters = QStringLiteral("SMTWTFS");
    for (int weekday = 0; weekday < 7; ++weekday) {
        const int column = WeekdayColumn(weekday, layout.FirstWeekday);
        // A letter keeps its offset inside its cell. Example: in the calendar with Monday first,
        // Sunday moves to column 6, so its x is 45 + 6 × 990 = 5985.
        const std::int32_t x =
            layout.LetterX[static_cast<std::size_t>(weekday)] + (column - weekday) * cell;
        // The letter is taken by weekday, not by column, so it moves with its day.
        area.DrawText(x, WeekdayLetterY, letters.mid(weekday, 1), HighlightTextColour(),
                      area.font());
    }

    const QColor shade = WeekendShade();
    for (const int weekend : {0, 6}) { // Sunday and Saturday
        const int column = WeekdayColumn(weekend, layout.FirstWeekday);
        // The outer columns reach the area's edges.
        const std::int32_t x = column == 0   ? 0
                               : column == 6 ? width - layout.WeekendWidth
                                             : column * cell;
        // The shading runs from y 465 down to the area's bottom.
        area.Rectangle(x, 465, layout.WeekendWidth, height - 465, shade);
    }

    if (layout.GridLines) {
        const QColor lines = HighlightColour();
        // Seven vertical lines bound the seven columns and five horizontal ones part the six rows;
        // the top edge is the header line drawn last.
        for (int i = 0; i <= 6; ++i)
            area.Line(cell * i, GridHeaderHeight, cell * i, height, lines);
        for (int i = 1; i <= 5; ++i)
            area.Line(0, GridHeaderHeight + cell * i, width, GridHeaderHeight + cell * i, lines);
    }

    const QColor frame = WindowTextColour();
    for (const GridDay& day : MonthDays(theMonth, layout.FirstWeekday)) {
        const std::int32_t left = CellLeft(layout, day);
        const std::int32_t top = CellTop(layout, day);
        drawDay(day, left, top);
        // Today's frame is drawn after drawDay so the day's own drawing cannot cover it; its top
        // and left lines start 15 twips past the corner.
        if (day.Date == today) {
            area.Line(left + 15, top, left + cell, top, frame);
            area.Line(left + 15, top + cell, left + cell, top + cell, frame);
            area.Line(left, top + 15, left, top + cell, frame);
            area.Line(left + cell, top + 15, left + cell, top + cell, frame);
        }
    }
    // Drawn last, so neither the shading nor the cells cover the header's edge.
    area.Line(0, GridHeaderHeight, width, GridHeaderHeight, frame);
    // A single repaint is asked for once all drawing is done.
    area.update();
}

} // namespace vm
