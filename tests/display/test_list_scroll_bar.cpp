/*
 * Tests the scroll bar that appears beside a column too tall for the screen, working through the
 * same fixture. It covers the thumb (Sbar) between the up and down arrows (Uplbl and Downlbl),
 * page presses on the bar itself, the wheel, and the timer that repeats a held arrow. Each move of
 * the thumb must set the panel's RowOffset to ScrollOffset of the thumb top and the bar's Ratio.
 * ExpectBarsOnTheRowsInSight then checks that only the rows meeting the panel have bars. The parts
 * and the timer are found by object name, and mouse events are sent to them directly.
 */
#include "display/list_scroll_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <set>

#include "column_fixture.h"
#include "display/list_panel.h"
#include "display/project_bar.h"
#include "display/scroll_geometry.h"
#include "platform/screen_measures.h"

namespace vm::test {
namespace {

// Ten projects on a screen for six: the docked column is cut and the scroll bar stands at
// the right edge, 2865 twips high, beside a panel 2745 high.
class ListScrollBarTest : public ColumnTest {
protected:
    // A fatal failure in SetUp skips the test body, which would otherwise call Bar() on a scroll
    // bar window that does not exist.
    void SetUp() override {
        AddProjects(10);
        Build();
        ASSERT_TRUE(Display().ScrollBarVisible());
    }
    ListScrollBar& Bar() { return *Display().ScrollBarWindow(); }
    QWidget* Part(const char* name) { return Bar().findChild<QWidget*>(QString::fromLatin1(name)); }
    QTimer* ScrollTimer() { return Bar().findChild<QTimer*>(QStringLiteral("ScrollTimer")); }
    // Sends one mouse event with local and screen positions. A press always reports the left
    // button as held and a move reports no button of its own; callers pass Qt::LeftButton for
    // moves made during a drag.
    static void Send(QWidget* widget, QEvent::Type type, QPoint at,
                     Qt::MouseButtons buttons = Qt::NoButton) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        if (type == QEvent::MouseButtonPress)
            buttons = Qt::LeftButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // The lowest thumb top the arrows reach: the thumb's bottom then ends 15 twips, one pixel,
    // above the down arrow's top.
    std::int32_t ArrowLimit() { return Bar().DownArrowTopTwips() - 15 - Bar().ThumbHeightTwips(); }
    // Ticks the arrow timer until the thumb stops, checking it never leaves the track.
    void HoldArrow(const char* arrow) {
        Send(Part(arrow), QEvent::MouseButtonPress, {5, 5});
        ASSERT_TRUE(ScrollTimer()->isActive());
        // Starting last at -1 makes at least one tick run; the loop ends when a tick leaves the
        // thumb where it was, or after 1000 ticks.
        std::int32_t last = -1;
        for (int tick = 0; tick < 1000 && Bar().ThumbTop() != last; ++tick) {
            last = Bar().ThumbTop();
            Bar().ScrollTimerTicked();
            ASSERT_GE(Bar().ThumbTop(), ThumbTrackTop);
            ASSERT_LE(Bar().ThumbTop(), ArrowLimit());
        }
        Send(Part(arrow), QEvent::MouseButtonRelease, {5, 5});
        EXPECT_FALSE(ScrollTimer()->isActive());
    }
};

// Straight after Build the thumb is at the top of its track, and the scroll bar spans the space
// from the top of the screen down to the menu bar.
TEST_F(ListScrollBarTest, SetUpStartsAtTheTopWithTheBarsInTheirPlaces) {
    EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop);
    EXPECT_EQ(Bar().HeightTwips(), H - 120 - 315);
    EXPECT_EQ(Bar().ThumbHeightTwips(), 1576); // (2865 - 540) * 2745 / 4050
    EXPECT_DOUBLE_EQ(Bar().Ratio(), 4050.0 / (2745 - 315));
    // Rows 0 to 6 meet the panel; the three below it have no bars until they are scrolled in.
    EXPECT_EQ(ExpectBarsOnTheRowsInSight(), 7U);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Display().BarOf(i)->pos(), QPoint(0, 27 * i)) << i;
    EXPECT_EQ(Display().BarOf(7), nullptr);
    EXPECT_EQ(Part("Sbar")->geometry(), QRect(1, 18, 17, 105));
    EXPECT_EQ(Part("Uplbl")->geometry(), QRect(1, 0, 17, 17));
    EXPECT_EQ(Part("Downlbl")->geometry(), QRect(1, 174, 17, 18));
}

// Holding the down arrow ends the thumb at ArrowLimit, which scrolls the rows by more than 1000
// twips; row 9 then sits at the offset plus nine rows, and row 0 has lost its bar. Holding the up
// arrow brings everything back to the top.
TEST_F(ListScrollBarTest, HeldArrowsScrollToTheEndsOfTheTrackAndNoFurther) {
    HoldArrow("Downlbl");
    EXPECT_EQ(Bar().ThumbTop(), ArrowLimit());
    const std::int32_t offset = ScrollOffset(ArrowLimit(), Bar().Ratio());
    EXPECT_LT(offset, -1000);
    EXPECT_EQ(Display().Panel().RowOffset(), offset);
    ExpectBarsOnTheRowsInSight();
    EXPECT_EQ(Display().BarOf(9)->TopTwips(), offset + 9 * 405);
    EXPECT_EQ(Display().BarOf(0), nullptr);

    HoldArrow("Uplbl");
    EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop);
    ExpectBarsOnTheRowsInSight();
    EXPECT_EQ(Display().BarOf(0)->TopTwips(), 0);
}

// One tick after pressing the down arrow moves row 0 up by about 150 twips, 10 pixels, within a
// tolerance of 2.
TEST_F(ListScrollBarTest, OneArrowTickMovesTheListAbout150Twips) {
    Send(Part("Downlbl"), QEvent::MouseButtonPress, {5, 5});
    Bar().ScrollTimerTicked();
    EXPECT_NEAR(Display().BarOf(0)->TopTwips(), -150, 2);
}

// A hundred rows shrink the thumb to MinThumbHeight. At the end of the track at most eight bars
// are in sight, and the last row's bottom lies inside the panel but less than one row above the
// panel's bottom, so the list's end is reached without a whole empty row below it.
TEST_F(ListScrollBarTest, AVeryLongListGetsAThumb600HighAndItsEndCanBeReached) {
    State().ProjectList.clear();
    AddProjects(100);
    Build();
    ASSERT_TRUE(Display().ScrollBarVisible());
    EXPECT_EQ(Bar().ThumbHeightTwips(), MinThumbHeight);
    HoldArrow("Downlbl");
    EXPECT_LE(ExpectBarsOnTheRowsInSight(), 8U);
    const std::int32_t lastBottom = Display().BarOf(99)->TopTwips() + 405;
    EXPECT_LE(lastBottom, Display().Panel().HeightTwips());
    EXPECT_GT(lastBottom, Display().Panel().HeightTwips() - 405);
}

// A long column has bars only for the rows in sight: the bars of rows scrolled away show
// the rows scrolled in, each with its own project's texts and flashing.
TEST_F(ListScrollBarTest, ScrollingHandsTheBarsOfRowsLeavingTheSightToRowsComingIn) {
    State().ProjectList.clear();
    AddProjects(100);
    // Project 50 is made urgent, so its bar, and only its bar, must be waiting to flash, whichever
    // bar object happens to show it.
    State().ProjectList[50].DaysToGo = 0;
    State().ProjectList[50].Class = ProjectClass::Urgent;
    Build();
    ASSERT_TRUE(Display().ScrollBarVisible());
    std::set<ProjectBar*> everShown;
    bool flashingSeen = false;
    Send(Part("Downlbl"), QEvent::MouseButtonPress, {5, 5});
    for (int tick = 0; tick < 1000 && Bar().ThumbTop() < ArrowLimit(); ++tick) {
        Bar().ScrollTimerTicked();
        ASSERT_LE(ExpectBarsOnTheRowsInSight(), 8U) << tick;
        // Counts every ProjectBar child of the panel, not only the live ones, to keep the number
        // of bar objects small at each tick.
        EXPECT_LE(Display().Panel().findChildren<ProjectBar*>().size(), 10) << tick;
        for (ProjectBar* bar : LiveBars()) {
            everShown.insert(bar);
            const bool urgent = bar->ProjectIndex() == 50;
            EXPECT_EQ(bar->WaitingToFlash(), urgent) << bar->ProjectIndex();
            flashingSeen = flashingSeen || urgent;
        }
    }
    Send(Part("Downlbl"), QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(flashingSeen);
    EXPECT_NE(Display().BarOf(99), nullptr);
    // The 100 rows were shown by a handful of bars, not one for each project.
    EXPECT_LE(everShown.size(), 10U);
}

// Presses on the bar itself, not on one of its parts, page the thumb. Without a right border the
// page end stops 15 twips short of ArrowLimit, and with a border it meets it. ApplyThumbTop resets
// the thumb before each pass.
TEST_F(ListScrollBarTest, PageDownStops15HigherThanTheArrowsOnlyWithoutARightBorder) {
    for (const bool border : {false, true}) {
        Bar().SetRightBorderVisible(border);
        Bar().ApplyThumbTop(ThumbTrackTop);
        for (int press = 0; press < 5; ++press)
            Send(&Bar(), QEvent::MouseButtonPress, {8, 170});
        EXPECT_EQ(Bar().ThumbTop(), ArrowLimit() - (border ? 0 : 15)) << border;
        EXPECT_EQ(Display().Panel().RowOffset(), ScrollOffset(Bar().ThumbTop(), Bar().Ratio()));
        ExpectBarsOnTheRowsInSight();
        for (int press = 0; press < 5; ++press)
            Send(&Bar(), QEvent::MouseButtonPress, {8, 1});
        EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop);
        EXPECT_EQ(Display().BarOf(0)->TopTwips(), 0);
    }
}

// Dragging the thumb 20 pixels down moves it 300 twips, and moves far past either end clamp it to
// the track. After the release, a move with the left button flagged no longer drags it.
TEST_F(ListScrollBarTest, DraggedThumbMovesTheListWithinTheTrack) {
    QWidget* thumb = Part("Sbar");
    Send(thumb, QEvent::MouseButtonPress, {5, 5});
    Send(thumb, QEvent::MouseMove, {5, 25}, Qt::LeftButton);
    EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop + 300);
    EXPECT_EQ(Display().Panel().RowOffset(), ScrollOffset(ThumbTrackTop + 300, Bar().Ratio()));
    ExpectBarsOnTheRowsInSight();
    Send(thumb, QEvent::MouseMove, {5, 400}, Qt::LeftButton);
    EXPECT_EQ(Bar().ThumbTop(), ArrowLimit());
    Send(thumb, QEvent::MouseMove, {5, -400}, Qt::LeftButton);
    EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop);
    Send(thumb, QEvent::MouseButtonRelease, {5, 5});
    Send(thumb, QEvent::MouseMove, {5, 30}, Qt::LeftButton);
    EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop);
}

// A right border costs one pixel: the down arrow is 17 high instead of 18, and the thumb is 16
// wide. The panel passes borders off on to the scroll bar, but while the scroll bar stands beside
// the bars, turning borders on shows none on the scroll bar or on the bars.
TEST_F(ListScrollBarTest, RightBordersFollowTheColumn) {
    Bar().SetRightBorderVisible(true);
    EXPECT_EQ(Part("Downlbl")->height(), 17);
    EXPECT_EQ(Part("Sbar")->width(), 16);
    Display().Panel().SetRightBorders(false);
    EXPECT_FALSE(Bar().RightBorderVisible());
    EXPECT_EQ(Part("Downlbl")->height(), 18);
    // Beside the scroll bar the bars keep their right edges hidden.
    Display().Panel().SetRightBorders(true);
    EXPECT_FALSE(Bar().RightBorderVisible());
    for (ProjectBar* bar : LiveBars())
        EXPECT_FALSE(bar->RightBorderVisible());
}

// The first Scroll settles the bars. After row 0's bar is moved by hand to 999, a second Scroll
// with the thumb unchanged leaves the bar there.
TEST_F(ListScrollBarTest, ScrollMovesTheBarsOnlyWhenTheThumbMoved) {
    Bar().Scroll();
    Display().BarOf(0)->MoveTo(0, 999);
    Bar().Scroll();
    EXPECT_EQ(Display().BarOf(0)->TopTwips(), 999);
}

// For each part, the column is slid in and the slide-out timer stopped; a mouse move over the part
// must then start that timer again.
TEST_F(ListScrollBarTest, MouseOverAnyPartKeepsTheColumnFromLeaving) {
    State().Settings.SlideProjects = 1;
    ListPanel& panel = Display().Panel();
    QTimer* slideOut = panel.findChild<QTimer*>(QStringLiteral("SlideOutTimer"));
    for (const char* part : {"ScrollBar", "Uplbl", "Sbar", "Downlbl"}) {
        for (int i = 0; i < 100; ++i)
            panel.SlideInTimerTicked();
        slideOut->stop();
        QWidget* target = part == std::string("ScrollBar") ? &Bar() : Part(part);
        Send(target, QEvent::MouseMove, {3, 3});
        EXPECT_TRUE(slideOut->isActive()) << part;
    }
}

// The wheel over the scroll bar or over any bar of the column moves the list one bar a
// notch, and never past either end.
TEST_F(ListScrollBarTest, WheelScrollsOneBarANotchOverTheColumnAndTheScrollBar) {
    // Builds a vertical wheel event whose angle delta is delta, with 120 being one notch, and
    // sends it to target.
    const auto wheel = [](QWidget* target, int delta) {
        const QPointF at(5, 5);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    // The top of row 0 in pixels, read from the panel's row offset.
    const auto firstBarTop = [this] {
        return TwipsToPixels(Display().Panel().RowOffset());
    };
    ASSERT_EQ(firstBarTop(), 0);

    wheel(&Bar(), -120); // one notch down
    EXPECT_NEAR(firstBarTop(), -27, 1);
    wheel(Display().BarOf(3), -120); // over a bar: the same
    EXPECT_NEAR(firstBarTop(), -54, 1);
    // A notch up over the panel itself scrolls back one bar.
    wheel(&Display().Panel(), 120);
    EXPECT_NEAR(firstBarTop(), -27, 1);
    // Half notches add up.
    wheel(&Bar(), -60);
    EXPECT_NEAR(firstBarTop(), -27, 1);
    wheel(&Bar(), -60);
    EXPECT_NEAR(firstBarTop(), -54, 1);

    // Twenty notches down are more than the list needs, so the thumb must stop at the arrows'
    // limit.
    for (int i = 0; i < 20; ++i)
        wheel(&Bar(), -120);
    EXPECT_EQ(Bar().ThumbTop(), ArrowLimit());
    // The wheel reaches the same end as the arrows.
    const int end = firstBarTop();
    HoldArrow("Uplbl");
    HoldArrow("Downlbl");
    EXPECT_EQ(firstBarTop(), end);
    // Twenty notches up then bring the thumb and row 0 back to the top.
    for (int i = 0; i < 20; ++i)
        wheel(&Bar(), 120);
    EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop);
    EXPECT_EQ(firstBarTop(), 0);
}

} // namespace
} // namespace vm::test
