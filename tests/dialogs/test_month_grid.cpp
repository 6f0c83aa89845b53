/*
 * Tests the month-grid helpers behind the date selector. BuildDayGrid lays out a month in rows and
 * seven columns, each holding a day of the month or -1. MonthDays gives each day's row and column.
 * ParseClick turns a twip position into a day, and the month targets step the shown day by one
 * month within fixed limits. Weeks start on Sunday unless a first weekday is given.
 */
#include "dialogs/month_grid.h"

#include <gtest/gtest.h>

#include "core/dates/day_number.h"

namespace vm {
namespace {

TEST(MonthGridTest, MonthStartingOnSaturdayUsesAllSixRows) {
    const DayGrid grid = BuildDayGrid(DayNumber(2008, 3, 14)); // 1 March 2008 is a Saturday
    // A month that starts in the last column needs all six rows: with 1 March in row 0, column 6,
    // the 30th and 31st fall into row 5.
    EXPECT_EQ(grid[0][6], 1);
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(grid[0][static_cast<std::size_t>(column)], -1) << column;
    EXPECT_EQ(grid[1][0], 2);
    EXPECT_EQ(grid[2][5], 14);
    EXPECT_EQ(grid[5][0], 30);
    EXPECT_EQ(grid[5][1], 31);
    EXPECT_EQ(grid[5][2], -1);
}

TEST(MonthGridTest, FebruaryStartingOnSundayFillsFourRows) {
    const DayGrid grid = BuildDayGrid(DayNumber(2009, 2, 1));
    EXPECT_EQ(grid[0][0], 1);
    EXPECT_EQ(grid[3][6], 28);
    // Twenty-eight days starting on a Sunday fill rows 0 to 3 exactly, leaving row 4 empty.
    for (const auto day : grid[4])
        EXPECT_EQ(day, -1);
}

TEST(MonthGridTest, WeeksStartOnTheGivenDay) {
    struct Case {
        const char* Name;
        std::int32_t Month;
        int FirstWeekday; // 0 Sunday, 1 Monday
        int Rows;
        // Day of the month, row, column.
        std::vector<std::array<int, 3>> Cells;
    };
    const Case cases[] = {
        {"June 2008 from Monday: the 1st on the last weekday",
         DayNumber(2008, 6, 1),
         1,
         6,
         {{1, 0, 6}, {2, 1, 0}, {30, 5, 0}}},
        {"June 2008 from Sunday", DayNumber(2008, 6, 1), 0, 5, {{1, 0, 0}, {30, 4, 1}}},
        {"March 2008 from Monday",
         DayNumber(2008, 3, 1),
         1,
         6,
         {{1, 0, 5}, {2, 0, 6}, {3, 1, 0}, {31, 5, 0}}},
        {"March 2008 from Sunday", DayNumber(2008, 3, 1), 0, 6, {{1, 0, 6}, {31, 5, 1}}},
        {"February 2010 from Monday fills four rows",
         DayNumber(2010, 2, 1),
         1,
         4,
         {{1, 0, 0}, {28, 3, 6}}},
        {"February 2009 from Monday", DayNumber(2009, 2, 1), 1, 5, {{1, 0, 6}, {28, 4, 5}}},
        {"a week from Saturday", DayNumber(2008, 3, 1), 6, 5, {{1, 0, 0}, {31, 4, 2}}},
    };
    // The number of rows used is read from the last day's row, and every day's column must agree
    // with WeekdayColumn for the same first weekday.
    for (const Case& c : cases) {
        const std::vector<GridDay> days = MonthDays(c.Month, c.FirstWeekday);
        EXPECT_EQ(days.back().Row + 1, c.Rows) << c.Name;
        for (const GridDay& day : days)
            EXPECT_EQ(WeekdayColumn(WeekdayOf(day.Date), c.FirstWeekday), day.Column) << c.Name;
        const DayGrid grid = BuildDayGrid(c.Month, c.FirstWeekday);
        for (const auto& [day, row, column] : c.Cells)
            EXPECT_EQ(grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], day)
                << c.Name << ' ' << day;
    }
}

TEST(MonthGridTest, ParseClick) {
    const std::int32_t showMonth = DayNumber(2008, 3, 20);
    const DayGrid grid = BuildDayGrid(showMonth);
    const std::int32_t selected = DayNumber(2008, 3, 10);
    struct Case {
        const char* Name;
        std::int32_t X;
        std::int32_t Y;
        std::int32_t Expected;
    };
    // Columns are x / 510 and rows (y − 450) / 510, as the cell corners (2550, 1470) and (3059,
    // 1979) show. The division truncates toward zero, so up to one cell left of or above the
    // picture still counts as column or row 0, and the header band falls in row 0. An empty cell
    // returns the current selection, and a spot outside the grid returns 0.
    const Case cases[] = {
        {"a day", 2600, 1500, DayNumber(2008, 3, 14)},
        {"cell's top left twip", 2550, 1470, DayNumber(2008, 3, 14)},
        {"cell's last twip", 3059, 1979, DayNumber(2008, 3, 14)},
        {"last row", 520, 450 + 5 * 510 + 10, DayNumber(2008, 3, 31)},
        {"header band over a day", 3100, 100, DayNumber(2008, 3, 1)},
        {"header band over an empty cell", 10, 100, selected},
        {"empty cell before the first", 600, 460, selected},
        {"empty cell after the last", 1100, 450 + 5 * 510 + 10, selected},
        {"right-most twips", 3570, 1500, 0},
        {"below the sixth row", 100, 450 + 6 * 510, 0},
        {"above the picture, truncated to row 0", 3100, -50, DayNumber(2008, 3, 1)},
        {"well above the picture", 3100, -100, 0},
        {"left of the picture, truncated to column 0", -10, 1000, DayNumber(2008, 3, 2)},
        {"far left", -510, 1000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseClick(grid, c.X, c.Y, selected, showMonth), c.Expected) << c.Name;
}

TEST(MonthGridTest, MonthNavigationLimits) {
    struct Case {
        std::int32_t From;
        std::optional<std::int32_t> Previous;
        std::optional<std::int32_t> Next;
    };
    // A month back is refused from 1 January 1900 and from December 1899, and a month on is
    // refused from January 2100. Otherwise the day is kept and clamped, so 31 March 2008 goes back
    // to 29 February and on to 30 April.
    const Case cases[] = {
        {DayNumber(1900, 1, 15), DayNumber(1899, 12, 15), DayNumber(1900, 2, 15)},
        {DayNumber(1900, 1, 1), std::nullopt, DayNumber(1900, 2, 1)},
        {DayNumber(1899, 12, 31), std::nullopt, DayNumber(1900, 1, 31)},
        {DayNumber(2100, 1, 1), DayNumber(2099, 12, 1), std::nullopt},
        {DayNumber(2100, 1, 31), DayNumber(2099, 12, 31), std::nullopt},
        {DayNumber(2099, 12, 31), DayNumber(2099, 11, 30), DayNumber(2100, 1, 31)},
        {DayNumber(2008, 3, 31), DayNumber(2008, 2, 29), DayNumber(2008, 4, 30)},
        {DayNumber(2009, 1, 31), DayNumber(2008, 12, 31), DayNumber(2009, 2, 28)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreviousMonthTarget(c.From), c.Previous) << c.From;
        EXPECT_EQ(NextMonthTarget(c.From), c.Next) << c.From;
    }
}

TEST(MonthGridTest, TextsAndMeasures) {
    EXPECT_EQ(MonthTitle(DayNumber(2001, 10, 17)), "October 2001");
    EXPECT_EQ(MonthName(1), "January");
    EXPECT_EQ(MonthName(12), "December");
    // Both ends of the range are pinned: 255 becomes 244, and 0 or 1 becomes 40.
    EXPECT_EQ(WeekendShadeComponent(255), 244);
    EXPECT_EQ(WeekendShadeComponent(0), 40);
    EXPECT_EQ(WeekendShadeComponent(1), 40);
    // The values match (510 − width) / 2 with halves rounded to even: (510 − 101) / 2 = 204.5
    // gives 204, and (510 − 103) / 2 = 203.5 also gives 204.
    EXPECT_EQ(CentredInCell(100), 205);
    EXPECT_EQ(CentredInCell(101), 204); // 204.5 to even
    EXPECT_EQ(CentredInCell(103), 204); // 203.5 to even
}

} // namespace
} // namespace vm
