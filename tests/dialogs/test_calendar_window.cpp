#include "dialogs/calendar_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "dialogs/calendar_layout.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"

namespace vm {
namespace {

constexpr std::int32_t Navy = 0x800000;   // dark: white titles
constexpr std::int32_t Yellow = 0x00FFFF; // light: black titles
constexpr std::int32_t Green = 0x00C000;
constexpr std::int32_t Red = 0x0000FF;

ProjectRecord Project(std::int32_t id, std::string title, std::string subject, std::int32_t dueDate,
                      std::int32_t projectClass = ClassNormal) {
    ProjectRecord project;
    project.ID = id;
    project.Title = std::move(title);
    project.Subject = std::move(subject);
    project.DueDate = dueDate;
    project.Class = projectClass;
    return project;
}

// March 2008: the 1st is a Saturday and the month needs all six rows. Today is Friday 14.
class CalendarWindowTest : public ::testing::Test {
protected:
    CalendarWindowTest() {
        state.SubjectList = {{"Maths", Navy, false},
                             {"Art", Yellow, false},
                             {"Biology", Green, false},
                             {"Chemistry", Red, false},
                             {"Secret", Green, true}};
        const auto march = [](int day) {
            return DayNumber(2008, 3, day);
        };
        state.ProjectList = {
            Project(1, "Algebra", "Maths", march(3)),
            Project(2, "One", "Maths", march(4)),
            Project(3, "Two", "Art", march(4)),
            Project(4, "Three", "Biology", march(4)),
            Project(5, "A", "Maths", march(5)),
            Project(6, "B", "Art", march(5)),
            Project(7, "C", "Biology", march(5)),
            Project(8, "D", "Chemistry", march(5)),
            Project(9, "Handed in", "Maths", march(6), ClassDelivered),
            Project(10, "Hidden", "Secret", march(6)),
            Project(11, "Finished", "Art", march(7), ClassComplete),
            Project(12, std::string(60, 'W'), "Art", march(11)),
        };
    }

    void Open(std::int32_t today) {
        m_window = std::make_unique<CalendarWindow>(state, [today] { return today; });
        m_window->LoadedTimerTick();
    }
    CalendarWindow& Window() { return *m_window; }

    // The pixel at (dx, dy) twips from the top-left corner of a day's cell.
    QRgb At(int day, std::int32_t dx, std::int32_t dy) const {
        const GridDay cell = Cell(day);
        return m_window->Picture().pixel(TwipsToPixels(cell.Column * CalendarCellSize + dx),
                                         TwipsToPixels(450 + cell.Row * CalendarCellSize + dy));
    }
    static GridDay Cell(int day) { return MonthDays(DayNumber(2008, 3, 1))[day - 1]; }
    // How many pixels of a twip rectangle inside a day's cell differ from the given colour.
    int Ink(int day, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            QRgb background) const {
        int count = 0;
        for (std::int32_t ty = y; ty < y + height; ty += TwipsPerPixel)
            for (std::int32_t tx = x; tx < x + width; tx += TwipsPerPixel)
                count += At(day, tx, ty) != background ? 1 : 0;
        return count;
    }
    QString MonthLabel() const {
        return m_window->findChild<QLabel*>(QStringLiteral("MonthLbl"))->text();
    }

    AppState state;
    std::unique_ptr<CalendarWindow> m_window;
};

QRgb Rgb32(std::int32_t stored) {
    return FromStoredColour(stored).rgb();
}

TEST_F(CalendarWindowTest, OpensAtTodaysMonth) {
    Open(DayNumber(2008, 3, 14));
    EXPECT_EQ(Window().showMonth, DayNumber(2008, 3, 14));
    EXPECT_EQ(MonthLabel(), QStringLiteral("March 2008"));
    EXPECT_EQ(Window().objectName(), QStringLiteral("CalendarF"));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Calendar"));
    EXPECT_FALSE(Window().isModal());
}

TEST_F(CalendarWindowTest, HeaderWeekendsAndGrid) {
    Open(DayNumber(2008, 3, 14));
    const QImage& picture = Window().Picture();
    EXPECT_EQ(picture.size(), QSize(463, 425));
    EXPECT_EQ(picture.pixel(0, 0), HighlightColour().rgb());
    EXPECT_EQ(picture.pixel(462, 29), HighlightColour().rgb());
    EXPECT_EQ(picture.pixel(200, 30), WindowTextColour().rgb()); // the line under the header
    const QRgb shade = WeekendShade().rgb();
    EXPECT_EQ(At(2, 500, 500), shade);  // Sunday 2 March
    EXPECT_EQ(At(1, 500, 500), shade);  // Saturday 1 March
    EXPECT_EQ(At(30, 500, 200), shade); // Sunday 30 March, in the sixth row
    EXPECT_EQ(At(12, 500, 200), WindowColour().rgb());
    // Grid lines in the highlight colour: a cell's left and top edges.
    EXPECT_EQ(At(12, 0, 500), HighlightColour().rgb());
    EXPECT_EQ(At(12, 500, 0), HighlightColour().rgb());
}

TEST_F(CalendarWindowTest, SixRowAndFourRowMonthsDrawTheirDays) {
    Open(DayNumber(2008, 3, 14));
    const QRgb window = WindowColour().rgb();
    // 31 March sits in the sixth row, cut 15 twips short by the area's bottom edge.
    EXPECT_EQ(Cell(31).Row, 5);
    EXPECT_GT(Ink(31, 45, 15, 400, 300, window), 0);

    // February 2015 starts on a Sunday and fills exactly four rows.
    Window().showMonth = DayNumber(2015, 2, 10);
    Window().DrawMonth(Window().showMonth);
    EXPECT_EQ(MonthLabel(), QStringLiteral("February 2015"));
    const QImage& picture = Window().Picture();
    const auto numberInk = [&](int row, int column, QRgb background) {
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 25; ++x)
                count += picture.pixel(column * 66 + 3 + x, 30 + row * 66 + 1 + y) != background;
        return count;
    };
    EXPECT_GT(numberInk(3, 6, WeekendShade().rgb()), 0); // 28 February
    EXPECT_GT(numberInk(0, 0, WeekendShade().rgb()), 0); // 1 February
    for (int row = 4; row < 6; ++row) {
        for (int column = 1; column < 6; ++column)
            EXPECT_EQ(numberInk(row, column, window), 0) << row << column;
    }
}

TEST_F(CalendarWindowTest, BarsForOneThreeAndFourProjects) {
    Open(DayNumber(2008, 3, 14));
    const QRgb window = WindowColour().rgb();
    // One project: one bar 630 twips high, below the day number.
    EXPECT_EQ(At(3, 900, 300), window);
    EXPECT_EQ(At(3, 900, 345), Rgb32(Navy));
    EXPECT_EQ(At(3, 900, 960), Rgb32(Navy));
    EXPECT_EQ(At(3, 0, 600), HighlightColour().rgb()); // the bar leaves the grid line

    // Three: 210 each, in stored order.
    EXPECT_EQ(At(4, 900, 345 + 100), Rgb32(Navy));
    EXPECT_EQ(At(4, 900, 555 + 100), Rgb32(Yellow));
    EXPECT_EQ(At(4, 900, 765 + 100), Rgb32(Green));

    // Four: 157 each, black lines on each bar's lowest row, no titles.
    const std::int32_t colours[] = {Navy, Yellow, Green, Red};
    for (std::int32_t i = 0; i < 4; ++i) {
        const std::int32_t top = 345 + i * 157;
        EXPECT_EQ(At(5, 500, top + 30), Rgb32(colours[i])) << i;
        EXPECT_EQ(At(5, 500, 330 + (i + 1) * 157), qRgb(0, 0, 0)) << i;
        // Nothing but the bar's colour between its top and its separating line.
        EXPECT_EQ(Ink(5, 30, top + 15, 900, 105, Rgb32(colours[i])), 0) << i;
    }
}

TEST_F(CalendarWindowTest, TitlesWhiteOnDarkAndBlackOnLight) {
    Open(DayNumber(2008, 3, 14));
    const auto count = [&](int day, std::int32_t top, auto test) {
        int n = 0;
        for (std::int32_t y = top; y < top + 180; y += 15)
            for (std::int32_t x = 30; x < 960; x += 15)
                n += test(QColor(At(day, x, y))) ? 1 : 0;
        return n;
    };
    const auto whitish = [](const QColor& c) {
        return c.red() > 200 && c.green() > 200 && c.blue() > 200;
    };
    const auto blackish = [](const QColor& c) {
        return c.red() < 60 && c.green() < 60 && c.blue() < 60;
    };
    EXPECT_GT(count(4, 345, whitish), 0); // "One" on navy
    EXPECT_EQ(count(4, 345, blackish), 0);
    EXPECT_GT(count(4, 555, blackish), 0); // "Two" on yellow
    EXPECT_EQ(count(4, 555, whitish), 0);
}

TEST_F(CalendarWindowTest, ALongTitleIsCutAtTheCellsWidth) {
    Open(DayNumber(2008, 3, 14));
    // Sixty W's run far past the cell; cut, they end inside it and the empty cell of
    // 12 March beside it stays clean.
    EXPECT_GT(Ink(11, 30, 345, 960, 150, Rgb32(Yellow)), 0);
    EXPECT_EQ(Ink(12, 15, 345, 960, 150, WindowColour().rgb()), 0);
}

TEST_F(CalendarWindowTest, DeliveredAndHiddenProjectsAreLeftOutCompleteOnesShown) {
    Open(DayNumber(2008, 3, 14));
    const QRgb window = WindowColour().rgb();
    EXPECT_EQ(Ink(6, 30, 345, 930, 600, window), 0); // a Delivered one and a hidden one
    EXPECT_EQ(At(7, 900, 500), Rgb32(Yellow));       // Complete
}

TEST_F(CalendarWindowTest, TodaysCellAloneIsFramedAndBold) {
    const QRgb text = WindowTextColour().rgb();
    const auto numberInk = [&] {
        return Ink(14, 45, 15, 400, 300, WindowColour().rgb());
    };
    Open(DayNumber(2008, 3, 14));
    EXPECT_EQ(At(14, 0, 500), text);   // left edge
    EXPECT_EQ(At(14, 500, 0), text);   // top edge
    EXPECT_EQ(At(14, 990, 500), text); // right edge
    EXPECT_EQ(At(14, 500, 990), text); // bottom edge
    EXPECT_EQ(At(13, 0, 500), HighlightColour().rgb());
    const int bold = numberInk();

    Open(DayNumber(2008, 3, 20)); // the same month, today elsewhere
    EXPECT_EQ(At(14, 0, 500), HighlightColour().rgb());
    EXPECT_EQ(At(14, 500, 0), HighlightColour().rgb());
    EXPECT_EQ(At(20, 0, 500), text);
    EXPECT_GT(bold, numberInk());

    Open(DayNumber(2008, 4, 14)); // another month: no frame in March
    Window().PrevMonthClick();
    EXPECT_EQ(MonthLabel(), QStringLiteral("March 2008"));
    for (int day = 1; day <= 31; ++day)
        EXPECT_NE(At(day, 500, 0) == text && At(day, 0, 500) == text, true) << day;
}

TEST_F(CalendarWindowTest, MonthButtonsAndTheirLimits) {
    struct Case {
        const char* Name;
        std::int32_t Start;
        bool Forward;
        std::int32_t Expected;
        const char* Label;
    };
    const Case cases[] = {
        {"forward", DayNumber(2008, 1, 31), true, DayNumber(2008, 2, 29), "February 2008"},
        {"back over a year", DayNumber(2008, 1, 15), false, DayNumber(2007, 12, 15),
         "December 2007"},
        {"back from mid January 1900", DayNumber(1900, 1, 15), false, DayNumber(1899, 12, 15),
         "December 1899"},
        {"not back from 1 January 1900", DayNumber(1900, 1, 1), false, DayNumber(1900, 1, 1),
         "January 1900"},
        {"not forward in January 2100", DayNumber(2100, 1, 20), true, DayNumber(2100, 1, 20),
         "January 2100"},
        {"forward from December 2099", DayNumber(2099, 12, 31), true, DayNumber(2100, 1, 31),
         "January 2100"},
    };
    for (const Case& c : cases) {
        Open(c.Start);
        auto* button = Window().findChild<QPushButton*>(c.Forward ? QStringLiteral("NextMonth")
                                                                  : QStringLiteral("PrevMonth"));
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(Window().showMonth, c.Expected) << c.Name;
        EXPECT_EQ(MonthLabel(), QString::fromLatin1(c.Label)) << c.Name;
    }
}

} // namespace
} // namespace vm
