#include "dialogs/calendar_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "dialogs/calendar_layout.h"
#include "platform/colour_conversion.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"

namespace vm {
namespace {

constexpr Colour Navy = Rgb(0, 0, 128);     // dark: white titles
constexpr Colour Yellow = Rgb(255, 255, 0); // light: black titles
constexpr Colour Green = Rgb(0, 192, 0);
constexpr Colour Red = Rgb(255, 0, 0);

ProjectRecord Project(std::int32_t id, std::string title, std::string subject, std::int32_t dueDate,
                      ProjectClass projectClass = ProjectClass::Normal) {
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
            Project(9, "Handed in", "Maths", march(6), ProjectClass::Delivered),
            Project(10, "Hidden", "Secret", march(6)),
            Project(11, "Finished", "Art", march(7), ProjectClass::Complete),
            Project(12, std::string(60, 'W'), "Art", march(11)),
        };
    }

    // Weeks from Sunday, as in en_US, unless another locale is given.
    void Open(std::int32_t today,
              const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates)) {
        m_window = std::make_unique<CalendarWindow>(
            state, [today] { return today; }, nullptr, locale);
        m_window->LoadedTimerTicked();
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

QRgb Rgb32(Colour colour) {
    return ToQColor(colour).rgb();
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
    const Colour colours[] = {Navy, Yellow, Green, Red};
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
    Window().PreviousMonthClicked();
    EXPECT_EQ(MonthLabel(), QStringLiteral("March 2008"));
    for (int day = 1; day <= 31; ++day)
        EXPECT_NE(At(day, 500, 0) == text && At(day, 0, 500) == text, true) << day;
}

// How many pixel rows of a twip rectangle hold a dark pixel (text on a light bar).
int RowsWithDarkInk(const QImage& picture, QRect twips) {
    int rows = 0;
    for (int y = TwipsToPixels(twips.top()); y < TwipsToPixels(twips.bottom()); ++y) {
        bool found = false;
        for (int x = TwipsToPixels(twips.left()); x < TwipsToPixels(twips.right()) && !found; ++x)
            found = qGray(picture.pixel(x, y)) < 128;
        rows += found ? 1 : 0;
    }
    return rows;
}

TEST_F(CalendarWindowTest, BarTitlesAreAtLeastNinePoints) {
    state.ProjectList = {Project(1, "HHH", "Art", DayNumber(2008, 3, 12))};
    Open(DayNumber(2008, 3, 14));
    const GridDay cell = Cell(12);
    const QRect bar(cell.Column * CalendarCellSize + 15, 450 + cell.Row * CalendarCellSize + 345,
                    960, 600);
    // Capitals of 9-point Liberation Sans stand 9 pixels high at 96 dots an inch; those of
    // the 6-point font were 6.
    EXPECT_GE(RowsWithDarkInk(Window().Picture(), bar), 8);
}

TEST_F(CalendarWindowTest, ARecurringProjectShowsOnEveryDateItFallsOn) {
    state.ProjectList = {Project(1, "Quiz", "Maths", DayNumber(2008, 3, 4))};
    state.ProjectList[0].Recurrence = RecurrenceKind::Weekly;
    state.ProjectList.push_back(Project(2, "Report", "Art", DayNumber(2008, 1, 31)));
    state.ProjectList[1].Recurrence = RecurrenceKind::Monthly;
    Open(DayNumber(2008, 3, 3));
    for (int day = 1; day <= 31; ++day) {
        const bool quiz = day == 4 || day == 11 || day == 18 || day == 25;
        EXPECT_EQ(At(day, 900, 500) == Rgb32(Navy), quiz) << day;
        EXPECT_EQ(At(day, 900, 500) == Rgb32(Yellow), day == 29) << day; // 31 Jan, 29 Feb, 29 Mar
    }
    Window().NextMonthClicked(); // April: 1, 8, 15, 22, 29 and the 29th
    const auto april = [](int day) {
        return MonthDays(DayNumber(2008, 4, 1))[static_cast<std::size_t>(day - 1)];
    };
    for (const int day : {1, 8, 15, 22, 29}) {
        const GridDay cell = april(day);
        const QRgb colour = Window().Picture().pixel(
            TwipsToPixels(cell.Column * CalendarCellSize + 900),
            TwipsToPixels(450 + cell.Row * CalendarCellSize + (day == 29 ? 400 : 500)));
        EXPECT_TRUE(colour == Rgb32(Navy) || colour == Rgb32(Yellow)) << day;
    }
}

TEST_F(CalendarWindowTest, WeeksStartOnTheLocalesFirstDay) {
    struct Case {
        const char* Name;
        QLocale Locale;
        int FirstColumnWeekday; // 0 Sunday, 1 Monday
    };
    const Case cases[] = {
        {"en_GB", QLocale(QLocale::English, QLocale::UnitedKingdom), 1},
        {"de_DE", QLocale(QLocale::German, QLocale::Germany), 1},
        {"en_US", QLocale(QLocale::English, QLocale::UnitedStates), 0},
    };
    // June 2008 starts on a Sunday: the last day of a week from Monday, so it needs six rows.
    const std::int32_t june = DayNumber(2008, 6, 1);
    for (const Case& c : cases) {
        Open(DayNumber(2008, 6, 20), c.Locale);
        const QImage& picture = Window().Picture();
        const QRgb window = WindowColour().rgb();
        const QRgb shade = WeekendShade().rgb();
        const auto pixel = [&](int column, int row, std::int32_t dx, std::int32_t dy) {
            return picture.pixel(TwipsToPixels(column * CalendarCellSize + dx),
                                 TwipsToPixels(450 + row * CalendarCellSize + dy));
        };
        const auto numberInk = [&](int column, int row) {
            int n = 0;
            for (std::int32_t y = 15; y < 315; y += 15)
                for (std::int32_t x = 45; x < 445; x += 15) {
                    const QRgb p = pixel(column, row, x, y);
                    n += p != window && p != shade ? 1 : 0;
                }
            return n;
        };
        const bool monday = c.FirstColumnWeekday == 1;
        // The weekend columns follow Saturday and Sunday.
        const int saturday = monday ? 5 : 6;
        const int sunday = monday ? 6 : 0;
        EXPECT_EQ(pixel(saturday, 2, 500, 600), shade) << c.Name;
        EXPECT_EQ(pixel(sunday, 2, 500, 600), shade) << c.Name;
        EXPECT_EQ(pixel(monday ? 0 : 1, 2, 500, 600), window) << c.Name;
        // The 1st, a Sunday, and the 30th, a Monday.
        EXPECT_GT(numberInk(sunday, 0), 0) << c.Name;
        const int rowOf30 = monday ? 5 : 4;
        EXPECT_GT(numberInk(monday ? 0 : 1, rowOf30), 0) << c.Name;
        EXPECT_EQ(MonthDays(june, c.FirstColumnWeekday).back().Row, rowOf30) << c.Name;
        if (monday) { // the 30th stands alone in the sixth row
            EXPECT_EQ(numberInk(1, 5), 0) << c.Name;
        }
        EXPECT_EQ(static_cast<int>(c.Locale.firstDayOfWeek()) % 7, c.FirstColumnWeekday) << c.Name;
    }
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

TEST_F(CalendarWindowTest, KeysMoveTheFocusedDayAndTheMonthFollows) {
    struct Case {
        const char* Name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Keys;
        std::int32_t Focused;
        const char* Month;
    };
    const Case cases[] = {
        {"right", {{Qt::Key_Right, {}}}, DayNumber(2008, 3, 15), "March 2008"},
        {"up over the month's start",
         {{Qt::Key_Up, {}}, {Qt::Key_Up, {}}},
         DayNumber(2008, 2, 29),
         "February 2008"},
        {"page down", {{Qt::Key_PageDown, {}}}, DayNumber(2008, 4, 14), "April 2008"},
        {"ctrl+left",
         {{Qt::Key_Left, Qt::ControlModifier}},
         DayNumber(2008, 2, 14),
         "February 2008"},
        {"away and home again",
         {{Qt::Key_PageUp, {}}, {Qt::Key_PageUp, {}}, {Qt::Key_Home, {}}},
         DayNumber(2008, 3, 14),
         "March 2008"},
    };
    for (const Case& c : cases) {
        Open(DayNumber(2008, 3, 14));
        auto* area = Window().findChild<QWidget*>(QStringLiteral("DateArea"));
        ASSERT_NE(area, nullptr);
        for (const auto& [key, modifiers] : c.Keys)
            QTest::keyClick(area, key, modifiers);
        EXPECT_EQ(Window().FocusedDay(), c.Focused) << c.Name;
        EXPECT_EQ(MonthLabel(), QString::fromLatin1(c.Month)) << c.Name;
    }

    // The month buttons take the focused day along to the same day of the month.
    Open(DayNumber(2008, 3, 14));
    Window().NextMonthClicked();
    EXPECT_EQ(Window().FocusedDay(), DayNumber(2008, 4, 14));
}

TEST_F(CalendarWindowTest, TheDayGridHasTheFocusAndFramesTheFocusedDay) {
    Open(DayNumber(2008, 3, 14));
    Window().show();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    auto* area = Window().findChild<QWidget*>(QStringLiteral("DateArea"));
    EXPECT_EQ(QApplication::focusWidget(), area);
    QTest::keyClick(area, Qt::Key_Right); // Saturday 15, an empty cell on the weekend shade
    const GridDay cell = Cell(15);
    const int left = TwipsToPixels(cell.Column * CalendarCellSize);
    const int top = TwipsToPixels(450 + cell.Row * CalendarCellSize);
    const auto framePixels = [&] {
        const QImage shown = area->grab().toImage();
        int count = 0;
        for (int x = left + 30; x < left + 60; ++x) { // right of the day number
            if (shown.pixel(x, top + 3) == WindowTextColour().rgb())
                ++count;
        }
        return count;
    };
    EXPECT_GT(framePixels(), 10);
    QTest::keyClick(area, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), area);
    EXPECT_EQ(framePixels(), 0);
}

} // namespace
} // namespace vm
