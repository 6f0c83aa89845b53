/*
 * Tests the date selector dialog by calling its public slots and members directly, and also by
 * sending it real mouse and key events on its DateArea child. Each test then checks the painted
 * picture pixel by pixel against the platform's system colours. Every fixture test seeds the
 * dialog with Start before doing anything else. DateAreaMouseReleased takes twip positions, the
 * same values the ParseClick cases use. Pixel checks convert twips with TwipsToPixels and the grid
 * constants. SetToday replaces the clock with a fixed day, so the today frame and the Home key
 * give the same result on every run.
 */
#include "dialogs/date_selector.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/dates/day_number.h"
#include "dialogs/day_key_rules.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"

namespace vm {
namespace {

// Each test gets a new fixture and so a new selector, so a replaced today function or a changed
// month does not carry over into the next test.
class DateSelectorTest : public ::testing::Test {
protected:
    // Starts the selector on a day as its caller does, and draws it the first time.
    void Start(std::int32_t day) {
        // Both fields start on the same day. The month buttons later move only showMonth, which is
        // how a test can show a month that holds no selection.
        m_selector.selDate = day;
        m_selector.showMonth = day;
        m_selector.LoadedTimerTicked();
    }
    // Reads the picture the selector paints, not a grab of the widget. The focus test shows that
    // the focus frame appears only in the grabbed image, never here.
    QRgb Pixel(int x, int y) const { return m_selector.Picture().pixel(x, y); }
    // A pixel inside cell (row, column), dx and dy pixels from its top left corner.
    QRgb CellPixel(int row, int column, int dx, int dy) const {
        // Row 0 begins GridHeaderHeight twips down. Both offsets are converted to pixels before dx
        // and dy are added, so dx and dy are in pixels.
        return Pixel(TwipsToPixels(column * GridCellSize) + dx,
                     TwipsToPixels(GridHeaderHeight + row * GridCellSize) + dy);
    }
    QString MonthLabel() const {
        // The label is found by its object name, so renaming MonthLbl in the dialog breaks every
        // title check.
        return m_selector.findChild<QLabel*>(QStringLiteral("MonthLbl"))->text();
    }

    DateSelector m_selector;
};

TEST_F(DateSelectorTest, PaintsHeaderWeekendsSelectionAndGrid) {
    Start(DayNumber(2008, 3, 14)); // a Friday in the second full week; 1 March is a Saturday
    EXPECT_EQ(MonthLabel(), QStringLiteral("March 2008"));
    // Showing 14 March builds the same grid as showing the 1st, because the grid depends only on
    // the shown month and not on its day.
    EXPECT_EQ(m_selector.Grid(), BuildDayGrid(DayNumber(2008, 3, 1)));

    const QColor window = WindowColour();
    // The weekend shade is derived from the window colour one component at a time, so these checks
    // follow whatever colour scheme the platform reports.
    const QRgb shade =
        QColor(WeekendShadeComponent(window.red()), WeekendShadeComponent(window.green()),
               WeekendShadeComponent(window.blue()))
            .rgb();
    // The header band is filled with the highlight colour from its corner (0, 0) down to (3, 29).
    EXPECT_EQ(Pixel(0, 0), HighlightColour().rgb());
    EXPECT_EQ(Pixel(3, 29), HighlightColour().rgb());
    EXPECT_EQ(Pixel(100, 30), WindowTextColour().rgb());       // the line under the header
    // Columns 0 and 6 are shaded whether or not they hold a day, as the empty Sunday and Saturday
    // 1 March both show.
    EXPECT_EQ(CellPixel(0, 0, 2, 2), shade);                   // Sunday, empty cell
    EXPECT_EQ(CellPixel(0, 6, 2, 2), shade);                   // Saturday 1 March
    EXPECT_EQ(CellPixel(5, 0, 2, 2), shade);                   // Sunday 30 March
    EXPECT_EQ(CellPixel(0, 3, 2, 2), window.rgb());            // an empty weekday cell
    // The selection fill covers offsets 2 to 33 of the cell but not offset 0, so it leaves a
    // window-coloured border.
    EXPECT_EQ(CellPixel(2, 5, 2, 2), HighlightColour().rgb()); // 14 March, selected
    EXPECT_EQ(CellPixel(2, 5, 33, 33), HighlightColour().rgb());
    EXPECT_EQ(CellPixel(2, 5, 0, 0), window.rgb()); // the selection leaves a border
    EXPECT_EQ(CellPixel(2, 4, 2, 2), window.rgb()); // 13 March, not selected
}

TEST_F(DateSelectorTest, TodaysCellIsFramedInEveryViewOfItsMonth) {
    const std::int32_t today = DayNumber(2008, 3, 20);
    // A fixed today makes the framed cell the same on every run.
    m_selector.SetToday([today] { return today; });
    // Looks up where today sits in its month, so the checks below need no hard-coded row and
    // column.
    const GridDay todayCell = [&] {
        for (const GridDay& day : MonthDays(today)) {
            if (day.Date == today)
                return day;
        }
        return GridDay{};
    }();
    Start(*NextMonthTarget(today)); // today's month shown without today selected
    // Start on 20 April and step back one month: March is shown while the selection stays in
    // April, so only the today frame marks 20 March.
    m_selector.PreviousMonthClicked();
    const QRgb text = WindowTextColour().rgb();
    // The frame uses the window text colour on the cell's outer pixels, offsets 0 and 34, outside
    // the selection fill that starts at offset 2.
    EXPECT_EQ(CellPixel(todayCell.Row, todayCell.Column, 0, 5), text);  // left edge
    EXPECT_EQ(CellPixel(todayCell.Row, todayCell.Column, 5, 0), text);  // top edge
    EXPECT_EQ(CellPixel(todayCell.Row, todayCell.Column, 34, 5), text); // right edge
    if (todayCell.Row < GridRows - 1) { // the sixth row's bottom edge lies below the picture
        EXPECT_EQ(CellPixel(todayCell.Row, todayCell.Column, 5, 34), text);
    }

    // Back in April the same cell holds a different day, so no frame may remain there.
    m_selector.NextMonthClicked();
    EXPECT_NE(CellPixel(todayCell.Row, todayCell.Column, 0, 5), text);

    Start(today); // selected and today: the frame surrounds the selection
    EXPECT_EQ(CellPixel(todayCell.Row, todayCell.Column, 0, 5), text);
    EXPECT_EQ(CellPixel(todayCell.Row, todayCell.Column, 2, 2), HighlightColour().rgb());
}

TEST_F(DateSelectorTest, ClicksSelectDaysAndKeepTheSelectionOnEmptyCells) {
    Start(DayNumber(2008, 3, 14));
    m_selector.DateAreaMouseReleased(1100, 1000); // row 1, column 2: Tuesday 4 March
    // With the 510-twip cells and 450-twip header that the ParseClick cases use, x 1100 gives
    // column 2 (1100 / 510) and y 1000 gives row 1 ((1000 − 450) / 510).
    EXPECT_EQ(m_selector.selDate, DayNumber(2008, 3, 4));
    EXPECT_EQ(CellPixel(1, 2, 2, 2), HighlightColour().rgb());
    // The old selection, 14 March in row 2, column 5, is repainted without the fill.
    EXPECT_EQ(CellPixel(2, 5, 2, 2), WindowColour().rgb());

    m_selector.DateAreaMouseReleased(600, 500); // empty cell before the first
    // An empty cell keeps the selection: x 600 is column 1 and y 500 is row 0, which lies before
    // Saturday 1 March.
    EXPECT_EQ(m_selector.selDate, DayNumber(2008, 3, 4));

    m_selector.DateAreaMouseReleased(3575, 1000); // the strip right of the grid: no date
    // A position outside the seven columns clears the selection to 0 instead, since 3575 twips is
    // past 7 × 510 = 3570.
    EXPECT_EQ(m_selector.selDate, 0);
}

TEST_F(DateSelectorTest, MouseReleaseAndDoubleClickOnTheArea) {
    Start(DayNumber(2008, 3, 14));
    auto* area = m_selector.findChild<QWidget*>(QStringLiteral("DateArea"));
    ASSERT_NE(area, nullptr);
    // Pixel (80, 70) is twip (1200, 1050): Tuesday 4 March.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(80, 70));
    // The widget's own mouse handling converts the pixel position and reaches the same day as the
    // twip-based call.
    EXPECT_EQ(m_selector.selDate, DayNumber(2008, 3, 4));

    // The dialog is shown first, so the hidden state after the double click proves that the dialog
    // closed.
    m_selector.show();
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(115, 70)); // Wednesday 5 March
    EXPECT_EQ(m_selector.selDate, DayNumber(2008, 3, 5));
    // A double click both selects the day under the pointer and accepts the dialog.
    EXPECT_FALSE(m_selector.isVisible());
    EXPECT_EQ(m_selector.result(), QDialog::Accepted);
}

TEST_F(DateSelectorTest, CancelAndTheTitleBarCloseRestoreTheStartingDate) {
    const std::int32_t start = DayNumber(2008, 3, 14);
    // Runs the same script twice, once dismissing with Cancel and once with the title bar close.
    // Start resets both fields before each run.
    for (const bool byClose : {false, true}) {
        Start(start);
        m_selector.show();
        // Clicks in two different months move selDate away from the starting day before the dialog
        // is dismissed.
        m_selector.DateAreaMouseReleased(1100, 1000);
        m_selector.NextMonthClicked();
        m_selector.DateAreaMouseReleased(1100, 1000);
        ASSERT_NE(m_selector.selDate, start);
        if (byClose)
            m_selector.close();
        else
            m_selector.findChild<QPushButton*>(QStringLiteral("CancelBut"))->click();
        EXPECT_EQ(m_selector.selDate, start) << byClose;
        EXPECT_FALSE(m_selector.isVisible()) << byClose;
    }
}

TEST_F(DateSelectorTest, OKKeepsTheChosenDay) {
    Start(DayNumber(2008, 3, 14));
    m_selector.show();
    m_selector.DateAreaMouseReleased(1100, 1000);
    // OK keeps the clicked day instead of restoring the starting one, unlike Cancel and close.
    m_selector.findChild<QPushButton*>(QStringLiteral("OKBut"))->click();
    EXPECT_EQ(m_selector.selDate, DayNumber(2008, 3, 4));
    EXPECT_FALSE(m_selector.isVisible());
}

TEST_F(DateSelectorTest, MonthButtonsMoveTheViewButNotTheSelection) {
    Start(DayNumber(2008, 1, 31));
    auto* next = m_selector.findChild<QPushButton*>(QStringLiteral("NextMonth"));
    auto* previous = m_selector.findChild<QPushButton*>(QStringLiteral("PrevMonth"));
    next->click();
    // The shown day is clamped: 31 January moved one month on becomes 29 February in the leap year
    // 2008.
    EXPECT_EQ(m_selector.showMonth, DayNumber(2008, 2, 29));
    EXPECT_EQ(MonthLabel(), QStringLiteral("February 2008"));
    EXPECT_EQ(m_selector.selDate, DayNumber(2008, 1, 31));
    EXPECT_EQ(m_selector.Grid(), BuildDayGrid(DayNumber(2008, 2, 1)));
    // 31 January would sit in row 4, column 4; February has no mark anywhere.
    for (int row = 0; row < GridRows; ++row) {
        for (int column = 0; column < GridColumns; ++column)
            EXPECT_NE(CellPixel(row, column, 2, 2), HighlightColour().rgb()) << row << column;
    }
    previous->click();
    previous->click();
    // Going back twice from 29 February gives 29 January and then 29 December, so the 31 lost by
    // clamping is not recovered.
    EXPECT_EQ(m_selector.showMonth, DayNumber(2007, 12, 29));
    EXPECT_EQ(MonthLabel(), QStringLiteral("December 2007"));
}

TEST_F(DateSelectorTest, MonthButtonsStopAtTheLimits) {
    Start(DayNumber(1900, 1, 15));
    m_selector.PreviousMonthClicked();
    // December 1899 is the earliest month the button reaches, and the next press leaves showMonth
    // unchanged.
    EXPECT_EQ(m_selector.showMonth, DayNumber(1899, 12, 15));
    EXPECT_EQ(MonthLabel(), QStringLiteral("December 1899"));
    m_selector.PreviousMonthClicked();
    EXPECT_EQ(m_selector.showMonth, DayNumber(1899, 12, 15));

    Start(DayNumber(2100, 1, 20));
    m_selector.NextMonthClicked();
    // January 2100 is the last month, so Next does nothing from there.
    EXPECT_EQ(m_selector.showMonth, DayNumber(2100, 1, 20));
    EXPECT_EQ(MonthLabel(), QStringLiteral("January 2100"));
}

TEST_F(DateSelectorTest, KeysOnTheDayGridMoveTheSelectionAndTheMonthFollows) {
    struct Step {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    };
    struct Case {
        const char* Name;
        bool NextMonthFirst; // ">>" pressed before the keys
        std::vector<Step> Keys;
        std::int32_t Selected;
    };
    // Home's expected result is this fixed today, which lies far from March 2008.
    const std::int32_t today = DayNumber(2026, 12, 20);
    const Case cases[] = {
        {"right", false, {{Qt::Key_Right, {}}}, DayNumber(2008, 3, 15)},
        {"down twice", false, {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}}, DayNumber(2008, 3, 28)},
        {"up into February", false, {{Qt::Key_Up, {}}, {Qt::Key_Up, {}}}, DayNumber(2008, 2, 29)},
        {"page down", false, {{Qt::Key_PageDown, {}}}, DayNumber(2008, 4, 14)},
        {"page up", false, {{Qt::Key_PageUp, {}}}, DayNumber(2008, 2, 14)},
        {"ctrl+left", false, {{Qt::Key_Left, Qt::ControlModifier}}, DayNumber(2008, 2, 14)},
        {"ctrl+right twice",
         false,
         {{Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Right, Qt::ControlModifier}},
         DayNumber(2008, 5, 14)},
        {"home", false, {{Qt::Key_Home, {}}}, today},
        {"after >>, from the month on show", true, {{Qt::Key_Left, {}}}, DayNumber(2008, 4, 13)},
    };
    m_selector.SetToday([today] { return today; });
    auto* area = m_selector.findChild<QWidget*>(QStringLiteral("DateArea"));
    ASSERT_NE(area, nullptr);
    // Every case restarts on 14 March 2008 and sends real key events to the day area, so both the
    // key mapping and the selector's handling of it are exercised.
    for (const Case& c : cases) {
        Start(DayNumber(2008, 3, 14));
        // After >> the shown day is 14 April, and Left moves from there to 13 April, not from the
        // selected 14 March.
        if (c.NextMonthFirst)
            m_selector.NextMonthClicked();
        for (const Step& step : c.Keys)
            QTest::keyClick(area, step.Key, step.Modifiers);
        EXPECT_EQ(m_selector.selDate, c.Selected) << c.Name;
        // Whatever the key, the shown month and its title follow the new selection.
        EXPECT_TRUE(SameMonth(m_selector.showMonth, c.Selected)) << c.Name;
        EXPECT_EQ(MonthLabel(), QString::fromStdString(MonthTitle(c.Selected))) << c.Name;
    }
}

TEST_F(DateSelectorTest, TheDayGridHasTheFocusShowsItAndEnterChoosesTheFocusedDay) {
    Start(DayNumber(2008, 3, 14));
    m_selector.show();
    m_selector.activateWindow();
    // Qt gives keyboard focus only to widgets in an active window, so the test waits for
    // activation before checking where the focus is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_selector));
    auto* area = m_selector.findChild<QWidget*>(QStringLiteral("DateArea"));
    EXPECT_EQ(QApplication::focusWidget(), area);

    // The focus frame: dashes inside the selected cell (row 2, column 5), in the highlight's
    // text colour; the picture itself keeps no frame.
    const QImage shown = area->grab().toImage();
    const int left = TwipsToPixels(5 * GridCellSize);
    const int top = TwipsToPixels(GridHeaderHeight + 2 * GridCellSize);
    int framePixels = 0;
    // Scans 28 pixels along a line three pixels inside the cell. A dashed frame leaves gaps, so
    // more than five matching pixels is enough.
    for (int x = left + 3; x < left + 31; ++x) {
        if (shown.pixel(x, top + 3) == HighlightTextColour().rgb())
            ++framePixels;
    }
    EXPECT_GT(framePixels, 5);
    // The same point in the picture is plain highlight, so the frame is drawn only on screen.
    EXPECT_EQ(Pixel(left + 10, top + 3), HighlightColour().rgb());

    // Tab leaves the grid and comes back to it.
    auto* ok = m_selector.findChild<QPushButton*>(QStringLiteral("OKBut"));
    QTest::keyClick(area, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), area);
    // Tab moves the focus to OK before the grab, so this image shows the grid without its focus
    // frame.
    const QImage unfocusedView = [&] {
        QTest::keyClick(area, Qt::Key_Tab);
        return area->grab().toImage();
    }();
    EXPECT_EQ(unfocusedView.pixel(left + 10, top + 3), HighlightColour().rgb());

    m_selector.NextMonthClicked();
    // With 14 April shown, Right moves to 15 April, and Return then accepts the dialog with that
    // day.
    QTest::keyClick(area, Qt::Key_Right);
    QTest::keyClick(area, Qt::Key_Return);
    EXPECT_EQ(m_selector.selDate, DayNumber(2008, 4, 15));
    EXPECT_FALSE(m_selector.isVisible());
    EXPECT_EQ(m_selector.result(), QDialog::Accepted);
}

TEST(DateSelectorModalTest, SelectRunsModallyAndGivesTheChosenDay) {
    std::int32_t chosen = -1;
    // A zero-delay single shot runs once Select's modal loop starts handling events, and drives
    // the dialog from inside that loop.
    QTimer::singleShot(0, [] {
        auto* selector = qobject_cast<DateSelector*>(QApplication::activeModalWidget());
        if (selector == nullptr) {
            ADD_FAILURE() << "no modal date selector";
            return;
        }
        // Does the first drawing that Start does in the fixture tests, before the click is parsed.
        selector->LoadedTimerTicked();
        selector->DateAreaMouseReleased(1100, 1000);
        selector->OkButtonClicked();
        selector->hide(); // never leave the modal loop running
    });
    // Select blocks until the dialog is hidden and then returns the chosen day.
    chosen = DateSelector::Select(nullptr, DayNumber(2008, 3, 14));
    EXPECT_EQ(chosen, DayNumber(2008, 3, 4));
}

} // namespace
} // namespace vm
