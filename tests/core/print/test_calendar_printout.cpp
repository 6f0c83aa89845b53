/*
 * Checks the calendar printout: how a page is split into month slots, the page setting for each
 * months-per-page count, the colours of a project bar, and the operations LayOutCalendar emits.
 * Those operations cover titles, day names, day numbers, grid lines, weekend shading and project
 * bars. A fixed TextMeasure makes every width and height a simple product, so each expected
 * position can be worked out by hand from the slot rectangle. Positions are checked by finding
 * Text, Line and Fill operations in the resulting PrintDocument.
 */
#include "core/print/calendar_printout.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/dates/day_number.h"

#include <algorithm>

namespace vm {
namespace {

// Ten twips a character a point, and a line twenty twips a point.
TextMeasure FixedMeasure() {
    TextMeasure measure;
    // At 20 points, 'Sun' is 3 × 20 × 10 = 600 wide and 20 × 20 = 400 high.
    measure.Width = [](std::string_view text, std::int32_t points) {
        return static_cast<std::int32_t>(text.size()) * points * 10;
    };
    measure.Height = [](std::int32_t points) {
        return points * 20;
    };
    return measure;
}

const std::array<std::string, 7> Weekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};

TEST(MonthSlotRectTest, RegionsForOneTwoAndFourMonthsAPage) {
    struct Case {
        std::int32_t slot, perPage;
        PrintRect expected;
    };
    const std::int32_t w = 16000, h = 11000;
    // With one month a page, the slot is the page inset by a hundredth on each side: 16000 / 100 =
    // 160 across and 15680 wide. Four a page tile quarters of 8000 × 5500, each inset by 160 and
    // 110.
    const Case cases[] = {
        {0, 1, {160, 110, 15680, 10780}}, {0, 2, {160, 110, 15680, 5170}},
        {1, 2, {160, 5720, 15680, 5170}}, {0, 4, {160, 110, 7680, 5280}},
        {1, 4, {8160, 110, 7680, 5280}},  {2, 4, {160, 5610, 7680, 5280}},
        {3, 4, {8160, 5610, 7680, 5280}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonthSlotRect(w, h, c.slot, c.perPage), c.expected)
            << c.slot << " of " << c.perPage;
    // The figures fit a width of 98 hundredths by integer division, 999 × 98 / 100 = 979, rather
    // than 999 - 2 × 9 = 981.
    EXPECT_EQ(MonthSlotRect(999, 999, 0, 1), (PrintRect{9, 9, 979, 979})) << "whole division";
}

TEST(CalendarPageSettingTest, OrientationAndBaseSize) {
    // One and four months a page print landscape and two portrait; the base size goes 10, 8, 6
    // points.
    EXPECT_TRUE(CalendarPageSettingFor(1).Landscape);
    EXPECT_EQ(CalendarPageSettingFor(1).BasePoints, 10);
    EXPECT_FALSE(CalendarPageSettingFor(2).Landscape);
    EXPECT_EQ(CalendarPageSettingFor(2).BasePoints, 8);
    EXPECT_TRUE(CalendarPageSettingFor(4).Landscape);
    EXPECT_EQ(CalendarPageSettingFor(4).BasePoints, 6);
}

TEST(BarColoursTest, LightenedBarAndReadableTexts) {
    struct Case {
        Colour subject;
        BarColours expected;
    };
    // Each bar channel fits being moved a quarter of the way to 255 and rounded: 128 + 127 / 4 =
    // 159.75 gives 160. Light or dark is judged on the sum of the subject's channels, with 300 and
    // above light. For a dark subject, the subject text fits three tenths further toward white
    // from the bar: 160 + 0.3 × 95 = 188.5.
    const Case cases[] = {
        // navy, brightness 128: white title, subject text lightened
        {Rgb(0, 0, 128),
         {Rgb(64, 64, 160), Rgb(255, 255, 255), Rgb(121, 121, 188)}}, // 188.5 to even
        // yellow: black title, subject text at 0.8 of the bar
        {Rgb(255, 255, 0), {Rgb(255, 255, 64), Rgb(0, 0, 0), Rgb(204, 204, 51)}},
        // exactly 300 counts as light
        {Rgb(100, 100, 100), {Rgb(139, 139, 139), Rgb(0, 0, 0), Rgb(111, 111, 111)}},
    };
    for (const auto& c : cases) {
        const BarColours colours = BarColoursFor(c.subject);
        EXPECT_EQ(colours.Bar, c.expected.Bar) << c.subject.Stored();
        EXPECT_EQ(colours.Title, c.expected.Title) << c.subject.Stored();
        EXPECT_EQ(colours.Subject, c.expected.Subject) << c.subject.Stored();
    }
}

class LayOutCalendarTest : public ::testing::Test {
protected:
    // One Maths subject in navy, so every bar is Rgb(64, 64, 160) as in the colour test.
    LayOutCalendarTest() { state.SubjectList = {{"Maths", Rgb(0, 0, 128), false}}; }
    void AddProject(const char* title, std::int32_t due) {
        ProjectRecord project;
        project.Title = title;
        project.Subject = "Maths";
        project.DueDate = due;
        state.ProjectList.push_back(project);
    }
    PrintDocument LayOut(const std::vector<std::int32_t>& months, std::int32_t perPage) {
        // The tests pass the first day of each month and lay out a 14000 × 10000 page.
        return LayOutCalendar(state, months, perPage, 14000, 10000, Weekdays, measure);
    }
    // Returns the first Text operation with exactly this text, or null; later duplicates are not
    // seen.
    static const PrintOp* FindText(const PrintDocument& document, const std::string& text) {
        const auto it =
            std::find_if(document.Ops.begin(), document.Ops.end(), [&](const PrintOp& op) {
                return op.OpKind == PrintOp::Kind::Text && op.Text == text;
            });
        return it == document.Ops.end() ? nullptr : &*it;
    }
    AppState state;
    TextMeasure measure = FixedMeasure();
};

TEST_F(LayOutCalendarTest, TitleDayNamesAndASixthWeekRow) {
    // March 2008 starts on a Saturday and has 31 days: six weeks from Sunday.
    const PrintDocument document = LayOut({DayNumber(2008, 3, 1)}, 1);
    const PrintRect r = MonthSlotRect(14000, 10000, 0, 1); // 140,100; 13720 × 9800
    // The slot's top sixth holds the title and day names, and the five sixths below are shared
    // among the week rows: 9800 / 6 = 1633, and 5 × 1633 / 6 = 1360 for each of six weeks.
    const std::int32_t cw = r.Width / 7, rh = r.Height / 6, wh = 5 * rh / 6;
    EXPECT_EQ(document.Pages, 1);
    EXPECT_TRUE(document.Landscape);

    const PrintOp* title = FindText(document, "March 2008");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Points, 24);
    // At 24 points, 'March 2008' is 10 × 24 × 10 = 2400 wide. It is centred across the slot and
    // raised one line above two fifths of the top band.
    EXPECT_EQ(title->X, r.Left + (r.Width - 10 * 24 * 10) / 2);
    EXPECT_EQ(title->Y, r.Top + (2 * rh) / 5 - 24 * 20);

    const PrintOp* sunday = FindText(document, "Sun");
    const PrintOp* saturday = FindText(document, "Sat");
    ASSERT_NE(sunday, nullptr);
    ASSERT_NE(saturday, nullptr);
    // Day names are centred in their columns at 600 wide, Sunday first when no first weekday is
    // given.
    EXPECT_EQ(sunday->X, r.Left + (cw - 600) / 2);
    EXPECT_EQ(saturday->X, r.Left + 6 * cw + (cw - 600) / 2);
    EXPECT_EQ(sunday->Y, r.Top + (9 * rh) / 10 - 400);

    struct Cell {
        const char* day;
        std::int32_t column, row;
    };
    const Cell cells[] = {{"1", 6, 0}, {"2", 0, 1}, {"29", 6, 4}, {"30", 0, 5}, {"31", 1, 5}};
    for (const auto& cell : cells) {
        const PrintOp* op = FindText(document, cell.day);
        ASSERT_NE(op, nullptr) << cell.day;
        EXPECT_EQ(op->Points, 12);
        // Day numbers sit at 12 points, inset by a hundredth of the column width and two
        // hundredths of the row height, both rounded.
        EXPECT_EQ(op->X, r.Left + cell.column * cw + (cw + 50) / 100) << cell.day;
        EXPECT_EQ(op->Y, r.Top + rh + wh * cell.row + (2 * wh + 50) / 100) << cell.day;
    }
    // Seven row lines: the top of the first week and the foot of each of the six.
    const auto rowLines =
        std::count_if(document.Ops.begin(), document.Ops.end(), [&](const PrintOp& op) {
            // A row line is horizontal, spans the whole slot width and lies at or below the top
            // band.
            return op.OpKind == PrintOp::Kind::Line && op.Y == op.Y2 && op.X == r.Left &&
                   op.X2 == r.Left + r.Width && op.Y >= r.Top + rh;
        });
    EXPECT_EQ(rowLines, 7);
}

TEST_F(LayOutCalendarTest, WeeksStartOnTheGivenDayWithRowsForEveryWeek) {
    struct Case {
        const char* Name;
        int FirstWeekday; // 0 Sunday, 1 Monday
        std::int32_t Month;
        std::int32_t Rows;
        const char* FirstColumnName;
        // The columns of the weekend names, Saturday then Sunday.
        std::int32_t SaturdayColumn, SundayColumn;
        // Day of the month, column, row.
        std::vector<std::array<int, 3>> Cells;
    };
    const Case cases[] = {
        {"June 2008 from Monday: the 1st is the last weekday",
         1,
         DayNumber(2008, 6, 1),
         6,
         "Mon",
         5,
         6,
         {{1, 6, 0}, {2, 0, 1}, {29, 6, 4}, {30, 0, 5}}},
        {"June 2008 from Sunday",
         0,
         DayNumber(2008, 6, 1),
         5,
         "Sun",
         6,
         0,
         {{1, 0, 0}, {7, 6, 0}, {30, 1, 4}}},
        {"March 2008 from Monday",
         1,
         DayNumber(2008, 3, 1),
         6,
         "Mon",
         5,
         6,
         {{1, 5, 0}, {2, 6, 0}, {3, 0, 1}, {31, 0, 5}}},
        {"February 2010 from Monday: four weeks",
         1,
         DayNumber(2010, 2, 1),
         5,
         "Mon",
         5,
         6,
         {{1, 0, 0}, {28, 6, 3}}},
        {"August 2010 from Sunday",
         0,
         DayNumber(2010, 8, 1),
         5,
         "Sun",
         6,
         0,
         {{1, 0, 0}, {31, 2, 4}}},
        {"May 2010 from Sunday: Saturday the 1st",
         0,
         DayNumber(2010, 5, 1),
         6,
         "Sun",
         6,
         0,
         {{1, 6, 0}, {30, 0, 5}, {31, 1, 5}}},
        {"May 2010 from Monday", 1, DayNumber(2010, 5, 1), 6, "Mon", 5, 6, {{1, 5, 0}, {31, 0, 5}}},
    };
    const PrintRect r = MonthSlotRect(14000, 10000, 0, 1);
    const std::int32_t cw = r.Width / 7, rh = r.Height / 6;
    for (const Case& c : cases) {
        // In these cases there are never fewer than five rows: February 2010 from Monday fills
        // exactly four weeks yet gets five. With five rows, each row is a full sixth of the slot.
        EXPECT_EQ(PrintedWeekRows(c.Month, c.FirstWeekday), c.Rows) << c.Name;
        const PrintDocument document =
            LayOutCalendar(state, {c.Month}, 1, 14000, 10000, Weekdays, measure, c.FirstWeekday);
        const std::int32_t wh = 5 * rh / c.Rows;
        const PrintOp* first = FindText(document, c.FirstColumnName);
        ASSERT_NE(first, nullptr) << c.Name;
        EXPECT_EQ(first->X, r.Left + (cw - 600) / 2) << c.Name;
        EXPECT_EQ(FindText(document, "Sat")->X, r.Left + c.SaturdayColumn * cw + (cw - 600) / 2)
            << c.Name;
        EXPECT_EQ(FindText(document, "Sun")->X, r.Left + c.SundayColumn * cw + (cw - 600) / 2)
            << c.Name;
        // The weekend shading follows its days.
        for (const std::int32_t column : {c.SaturdayColumn, c.SundayColumn}) {
            const bool shaded =
                std::any_of(document.Ops.begin(), document.Ops.end(), [&](const PrintOp& op) {
                    // The shading starts at the weekend column's left edge and reaches the foot of
                    // the last week row.
                    return op.OpKind == PrintOp::Kind::Fill && op.Colour == WeekendColour &&
                           op.X == r.Left + column * cw && op.Y2 == r.Top + rh + c.Rows * wh;
                });
            EXPECT_TRUE(shaded) << c.Name << " column " << column;
        }
        for (const auto& [day, column, row] : c.Cells) {
            const PrintOp* op = FindText(document, std::to_string(day));
            ASSERT_NE(op, nullptr) << c.Name << ' ' << day;
            EXPECT_EQ(op->X, r.Left + column * cw + (cw + 50) / 100) << c.Name << ' ' << day;
            EXPECT_EQ(op->Y, r.Top + rh + wh * row + (2 * wh + 50) / 100) << c.Name << ' ' << day;
            // Day numbers in a sixth row must still fall inside the slot.
            EXPECT_LE(op->Y, r.Top + r.Height) << c.Name << ' ' << day;
        }
    }
}

TEST_F(LayOutCalendarTest, RecurringProjectsOnEveryDateOfTheMonth) {
    AddProject("Quiz", DayNumber(2008, 3, 4)); // a Tuesday, every week
    state.ProjectList.back().Recurrence = RecurrenceKind::Weekly;
    AddProject("Report", DayNumber(2008, 1, 31)); // monthly: 29 February, then the 29th
    state.ProjectList.back().Recurrence = RecurrenceKind::Monthly;
    const PrintDocument document = LayOut({DayNumber(2008, 3, 1)}, 1);
    // Counts every matching Text operation, since FindText sees only the first.
    const auto count = [&](const std::string& text) {
        return std::count_if(document.Ops.begin(), document.Ops.end(), [&](const PrintOp& op) {
            return op.OpKind == PrintOp::Kind::Text && op.Text == text;
        });
    };
    EXPECT_EQ(count("Quiz"), 4); // 4, 11, 18 and 25 March
    EXPECT_EQ(count("Report"), 1);
}

TEST_F(LayOutCalendarTest, OneProjectFillsItsCellWithTitleAndSubject) {
    const std::int32_t day = DayNumber(2008, 3, 12); // a Wednesday in the third row
    AddProject("Essay", day);
    const PrintDocument document = LayOut({DayNumber(2008, 3, 1)}, 1);
    const PrintRect r = MonthSlotRect(14000, 10000, 0, 1);
    const std::int32_t cw = r.Width / 7, rh = r.Height / 6, wh = 5 * rh / 6; // six weeks
    // The 12th is in column 3, row 2, because March 2008 starts in column 6 with Sunday first.
    const PrintRect c{r.Left + 3 * cw, r.Top + rh + 2 * wh, cw, wh};
    const std::int32_t a = 200; // 10 pt
    // a is one 10-point line. The bar starts below the day number and takes nine tenths of the row
    // less a line: with wh = 1360, h = 1024 and o = 336, so the bar ends at the foot of the cell.
    const std::int32_t h = (9 * wh - 10 * a + 5) / 10;
    const std::int32_t o = (wh + 10 * a + 5) / 10;

    const auto bar = std::find_if(document.Ops.begin(), document.Ops.end(), [](const PrintOp& op) {
        return op.OpKind == PrintOp::Kind::Fill && op.Colour == Rgb(64, 64, 160);
    });
    ASSERT_NE(bar, document.Ops.end());
    EXPECT_EQ(bar->X, c.Left);
    EXPECT_EQ(bar->X2, c.Left + c.Width);
    EXPECT_EQ(bar->Y, c.Top + o);
    EXPECT_EQ(bar->Y2, c.Top + o + h);

    const PrintOp* title = FindText(document, "Essay");
    ASSERT_NE(title, nullptr);
    // Navy is dark, so the title is white.
    EXPECT_EQ(title->Colour, Rgb(255, 255, 255));
    EXPECT_EQ(title->Y, c.Top + o + (5 * h + 50) / 100);
    const PrintOp* subject = FindText(document, "Maths");
    ASSERT_NE(subject, nullptr) << "a bar taller than two lines shows the subject";
    // The subject text is right-aligned to 95% of the cell, with 'Maths' 5 × 10 × 10 = 500 wide,
    // and sits one line above the bar's foot.
    EXPECT_EQ(subject->X, c.Left + (95 * c.Width + 50) / 100 - 500);
    EXPECT_EQ(subject->Y, c.Top + o + h - a);
}

TEST_F(LayOutCalendarTest, CrowdedDaysGetBandsWithTopEdgesOnly) {
    const std::int32_t day = DayNumber(2008, 3, 12);
    for (int i = 0; i < 12; ++i)
        AddProject("Essay", day);
    const PrintDocument document = LayOut({DayNumber(2008, 3, 1)}, 1);
    // With twelve projects in one cell, no title is drawn, yet each project still gets its own
    // band in the subject colour.
    EXPECT_EQ(FindText(document, "Essay"), nullptr);
    const auto bands =
        std::count_if(document.Ops.begin(), document.Ops.end(), [](const PrintOp& op) {
            return op.OpKind == PrintOp::Kind::Fill && op.Colour == Rgb(64, 64, 160);
        });
    EXPECT_EQ(bands, 12);
}

TEST_F(LayOutCalendarTest, LongTitlesAreShortenedToTheCell) {
    const std::int32_t day = DayNumber(2008, 3, 12);
    AddProject("An essay on the causes of the First World War", day);
    // Four a page gives 6-point text, so each character is 60 wide.
    const PrintDocument document = LayOut({DayNumber(2008, 3, 1)}, 4);
    const PrintRect r = MonthSlotRect(14000, 10000, 0, 4);
    const std::int32_t cw = r.Width / 7;
    const auto title =
        std::find_if(document.Ops.begin(), document.Ops.end(), [](const PrintOp& op) {
            return op.OpKind == PrintOp::Kind::Text && op.Text.rfind("An essay", 0) == 0;
        });
    ASSERT_NE(title, document.Ops.end());
    const auto width = static_cast<std::int32_t>(title->Text.size()) * 6 * 10;
    EXPECT_LE(width, cw * 0.95);
    EXPECT_GT(width + 60, cw * 0.95) << "only as much is cut as needed";
}

TEST_F(LayOutCalendarTest, MonthsFillSlotsInOrderAndPagesEndWithTheLastMonth) {
    std::vector<std::int32_t> months;
    for (int m = 1; m <= 5; ++m)
        months.push_back(DayNumber(2008, m, 1));
    struct Case {
        std::size_t count;
        std::int32_t perPage, pages;
    };
    // Pages are the months divided by the slots a page, rounded up. No months gives no pages and
    // no operations, leaving lastPage at -1.
    const Case cases[] = {{5, 4, 2}, {4, 4, 1}, {5, 2, 3}, {5, 1, 5}, {0, 4, 0}};
    for (const auto& c : cases) {
        const std::vector<std::int32_t> some(months.begin(),
                                             months.begin() + static_cast<std::ptrdiff_t>(c.count));
        const PrintDocument document = LayOut(some, c.perPage);
        EXPECT_EQ(document.Pages, c.pages) << c.count << " at " << c.perPage;
        std::int32_t lastPage = -1;
        for (const PrintOp& op : document.Ops)
            lastPage = std::max(lastPage, op.Page);
        EXPECT_EQ(lastPage, c.pages - 1);
    }
    const PrintDocument four = LayOut(months, 4);
    const char* titles[] = {"January 2008", "February 2008", "March 2008", "April 2008",
                            "May 2008"};
    // The fifth month starts a second page, back in slot 0.
    const std::int32_t slots[] = {0, 1, 2, 3, 0};
    for (int i = 0; i < 5; ++i) {
        const PrintOp* title = FindText(four, titles[i]);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->Page, i / 4);
        const PrintRect r = MonthSlotRect(14000, 10000, slots[i], 4);
        EXPECT_GE(title->X, r.Left);
        EXPECT_LT(title->X, r.Left + r.Width);
        // The title lies near the top of its slot: less than 400 above the top edge, and above the
        // first sixth of the slot's height.
        EXPECT_GT(title->Y, r.Top - 400);
        EXPECT_LT(title->Y, r.Top + r.Height / 6);
    }
}

} // namespace
} // namespace vm
