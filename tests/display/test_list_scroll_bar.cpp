#include "display/list_scroll_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include "column_fixture.h"
#include "display/list_panel.h"
#include "display/project_bar.h"
#include "display/scroll_geometry.h"

namespace vm::test {
namespace {

// Ten projects on a screen for six: the docked column is cut and the scroll bar stands at
// the right edge, 2865 twips high, beside a panel 2745 high.
class ListScrollBarTest : public ColumnTest {
protected:
    void SetUp() override {
        AddProjects(10);
        Build();
        ASSERT_TRUE(Display().ScrollBarVisible());
    }
    ListScrollBar& Bar() { return *Display().ScrollBarWindow(); }
    QWidget* Part(const char* name) { return Bar().findChild<QWidget*>(QString::fromLatin1(name)); }
    QTimer* ScrollTimer() { return Bar().findChild<QTimer*>(QStringLiteral("ScrollTimer")); }
    static void Send(QWidget* widget, QEvent::Type type, QPoint at,
                     Qt::MouseButtons buttons = Qt::NoButton) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        if (type == QEvent::MouseButtonPress)
            buttons = Qt::LeftButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    std::int32_t ArrowLimit() { return Bar().DownArrowTopTwips() - 15 - Bar().ThumbHeightTwips(); }
    // Ticks the arrow timer until the thumb stops, checking it never leaves the track.
    void HoldArrow(const char* arrow) {
        Send(Part(arrow), QEvent::MouseButtonPress, {5, 5});
        ASSERT_TRUE(ScrollTimer()->isActive());
        std::int32_t last = -1;
        for (int tick = 0; tick < 1000 && Bar().ThumbTop() != last; ++tick) {
            last = Bar().ThumbTop();
            Bar().ScrollTimerTick();
            ASSERT_GE(Bar().ThumbTop(), ThumbTrackTop);
            ASSERT_LE(Bar().ThumbTop(), ArrowLimit());
        }
        Send(Part(arrow), QEvent::MouseButtonRelease, {5, 5});
        EXPECT_FALSE(ScrollTimer()->isActive());
    }
};

TEST_F(ListScrollBarTest, SetUpStartsAtTheTopWithTheBarsInTheirPlaces) {
    EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop);
    EXPECT_EQ(Bar().HeightTwips(), H - 120 - 315);
    EXPECT_EQ(Bar().ThumbHeightTwips(), 1576); // (2865 - 540) * 2745 / 4050
    EXPECT_DOUBLE_EQ(Bar().Ratio(), 4050.0 / (2745 - 315));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Display().BarOf(i)->pos(), QPoint(0, 27 * i)) << i;
    EXPECT_EQ(Part("Sbar")->geometry(), QRect(1, 18, 17, 105));
    EXPECT_EQ(Part("Uplbl")->geometry(), QRect(1, 0, 17, 17));
    EXPECT_EQ(Part("Downlbl")->geometry(), QRect(1, 174, 17, 18));
}

TEST_F(ListScrollBarTest, HeldArrowsScrollToTheEndsOfTheTrackAndNoFurther) {
    HoldArrow("Downlbl");
    EXPECT_EQ(Bar().ThumbTop(), ArrowLimit());
    const std::int32_t offset = ScrollOffset(ArrowLimit(), Bar().Ratio());
    EXPECT_LT(offset, -1000);
    EXPECT_EQ(Display().BarOf(0)->TopTwips(), offset);
    EXPECT_EQ(Display().BarOf(9)->TopTwips(), offset + 9 * 405);

    HoldArrow("Uplbl");
    EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop);
    EXPECT_EQ(Display().BarOf(0)->TopTwips(), 0);
}

TEST_F(ListScrollBarTest, OneArrowTickMovesTheListAbout150Twips) {
    Send(Part("Downlbl"), QEvent::MouseButtonPress, {5, 5});
    Bar().ScrollTimerTick();
    EXPECT_NEAR(Display().BarOf(0)->TopTwips(), -150, 2);
}

TEST_F(ListScrollBarTest, AVeryLongListGetsAThumb600HighAndItsEndCanBeReached) {
    State().ProjectList.clear();
    AddProjects(100);
    Build();
    ASSERT_TRUE(Display().ScrollBarVisible());
    EXPECT_EQ(Bar().ThumbHeightTwips(), MinThumbHeight);
    HoldArrow("Downlbl");
    const std::int32_t lastBottom = Display().BarOf(99)->TopTwips() + 405;
    EXPECT_LE(lastBottom, Display().Panel().HeightTwips());
    EXPECT_GT(lastBottom, Display().Panel().HeightTwips() - 405);
}

TEST_F(ListScrollBarTest, PageDownStops15HigherThanTheArrowsOnlyWithoutARightBorder) {
    for (const bool border : {false, true}) {
        Bar().SetRightBorderVisible(border);
        Bar().ApplyThumbTop(ThumbTrackTop);
        for (int press = 0; press < 5; ++press)
            Send(&Bar(), QEvent::MouseButtonPress, {8, 170});
        EXPECT_EQ(Bar().ThumbTop(), ArrowLimit() - (border ? 0 : 15)) << border;
        EXPECT_EQ(Display().BarOf(0)->TopTwips(), ScrollOffset(Bar().ThumbTop(), Bar().Ratio()));
        for (int press = 0; press < 5; ++press)
            Send(&Bar(), QEvent::MouseButtonPress, {8, 1});
        EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop);
        EXPECT_EQ(Display().BarOf(0)->TopTwips(), 0);
    }
}

TEST_F(ListScrollBarTest, DraggedThumbMovesTheListWithinTheTrack) {
    QWidget* thumb = Part("Sbar");
    Send(thumb, QEvent::MouseButtonPress, {5, 5});
    Send(thumb, QEvent::MouseMove, {5, 25}, Qt::LeftButton);
    EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop + 300);
    EXPECT_EQ(Display().BarOf(0)->TopTwips(), ScrollOffset(ThumbTrackTop + 300, Bar().Ratio()));
    Send(thumb, QEvent::MouseMove, {5, 400}, Qt::LeftButton);
    EXPECT_EQ(Bar().ThumbTop(), ArrowLimit());
    Send(thumb, QEvent::MouseMove, {5, -400}, Qt::LeftButton);
    EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop);
    Send(thumb, QEvent::MouseButtonRelease, {5, 5});
    Send(thumb, QEvent::MouseMove, {5, 30}, Qt::LeftButton);
    EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop);
}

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

TEST_F(ListScrollBarTest, ScrollMovesTheBarsOnlyWhenTheThumbMoved) {
    Bar().Scroll();
    Display().BarOf(0)->MoveTo(0, 999);
    Bar().Scroll();
    EXPECT_EQ(Display().BarOf(0)->TopTwips(), 999);
}

TEST_F(ListScrollBarTest, MouseOverAnyPartKeepsTheColumnFromLeaving) {
    State().Settings.SlideProjects = 1;
    ListPanel& panel = Display().Panel();
    QTimer* slideOut = panel.findChild<QTimer*>(QStringLiteral("SlideOutTimer"));
    for (const char* part : {"ScrollBar", "Uplbl", "Sbar", "Downlbl"}) {
        for (int i = 0; i < 100; ++i)
            panel.SlideInTick();
        slideOut->stop();
        QWidget* target = part == std::string("ScrollBar") ? &Bar() : Part(part);
        Send(target, QEvent::MouseMove, {3, 3});
        EXPECT_TRUE(slideOut->isActive()) << part;
    }
}

// The wheel over the scroll bar or over any bar of the column moves the list one bar a
// notch, and never past either end.
TEST_F(ListScrollBarTest, WheelScrollsOneBarANotchOverTheColumnAndTheScrollBar) {
    const auto wheel = [](QWidget* target, int delta) {
        const QPointF at(5, 5);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    const auto firstBarTop = [this] {
        return Display().BarOf(0)->y();
    };
    ASSERT_EQ(firstBarTop(), 0);

    wheel(&Bar(), -120); // one notch down
    EXPECT_NEAR(firstBarTop(), -27, 1);
    wheel(Display().BarOf(3), -120); // over a bar: the same
    EXPECT_NEAR(firstBarTop(), -54, 1);
    wheel(&Display().Panel(), 120);
    EXPECT_NEAR(firstBarTop(), -27, 1);
    // Half notches add up.
    wheel(&Bar(), -60);
    EXPECT_NEAR(firstBarTop(), -27, 1);
    wheel(&Bar(), -60);
    EXPECT_NEAR(firstBarTop(), -54, 1);

    for (int i = 0; i < 20; ++i)
        wheel(&Bar(), -120);
    EXPECT_EQ(Bar().ThumbTop(), ArrowLimit());
    // The wheel reaches the same end as the arrows.
    const int end = firstBarTop();
    HoldArrow("Uplbl");
    HoldArrow("Downlbl");
    EXPECT_EQ(firstBarTop(), end);
    for (int i = 0; i < 20; ++i)
        wheel(&Bar(), 120);
    EXPECT_EQ(Bar().ThumbTop(), ThumbTrackTop);
    EXPECT_EQ(firstBarTop(), 0);
}

} // namespace
} // namespace vm::test
