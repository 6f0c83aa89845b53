/*
 * Tests the bar that tucks against the right edge of the work area, showing a few pixels until it
 * is touched and slides out. The tests call the bar's timer slots directly instead of running an
 * event loop, and use each timer's active state to see which phase the bar is in. Expected
 * geometries add the fixture's screen origin of (40, 30) and use a full bar 113 pixels wide, a
 * tucked bar 6 pixels wide, and 13 pixels high. A stored place from 0 to 255 sets the bar's top
 * within the work area, and dragging the grip writes that place back to both the settings and the
 * Portable Settings file.
 */
#include "display/view_bar.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTimer>
#include <set>

#include "column_fixture.h"
#include "display/list_panel.h"
#include "display/view_bar_rules.h"
#include "platform/system_colours.h"

namespace vm::test {
namespace {

class ViewBarTest : public ColumnTest {
protected:
    ViewBarTest() : bar(Display()) {
        State().Screen.OriginX = 40; // a dock at the left and a panel at the top
        State().Screen.OriginY = 30;
    }
    // Finds a timer by its object name. A name the bar does not use gives null, and every caller
    // dereferences the result.
    QTimer* Timer(const char* name) { return bar.findChild<QTimer*>(QString::fromLatin1(name)); }
    // Runs a sliding timer's ticks until it stops.
    void RunSlide(const char* name) {
        // The bar stops its own timer when a slide ends. The cap of 200 ticks turns a slide that
        // never ends into the assertion failure below instead of a hang.
        for (int i = 0; i < 200 && Timer(name)->isActive(); ++i) {
            if (QString::fromLatin1(name) == QStringLiteral("SlideInTimer"))
                bar.SlideInTimerTicked();
            else
                bar.SlideOutTimerTicked();
        }
        ASSERT_FALSE(Timer(name)->isActive()) << name;
    }
    // The bar's right edge sits here: origin X plus 1024 pixels of width.
    int RightEdge() const { return 40 + 1024; }
    std::uint8_t StoredViewBarTop() {
        const std::string bytes = Store().Read("Portable Settings");
        // The stored top is read from the byte at index 15. A file of 15 bytes or fewer counts as
        // 0.
        return bytes.size() > 15 ? static_cast<std::uint8_t>(bytes[15]) : 0;
    }

    ViewBar bar;
};

TEST_F(ViewBarTest, OpensAtItsStoredPlaceAndTucksIntoTheEdge) {
    // The range: 220 × 15 - 90 - 195 = 3015 twips, 201 pixels.
    for (const auto& [stored, top] : std::vector<std::pair<int, int>>{{255, 201}, {0, 0}}) {
        State().Settings.ViewBarTop = static_cast<std::uint8_t>(stored);
        bar.Open();
        EXPECT_TRUE(bar.isVisible());
        EXPECT_TRUE(bar.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Opening shows the whole bar, right-aligned to the edge. A stored place of 255 puts it
        // 201 pixels down, and 0 puts it at the top.
        EXPECT_EQ(bar.geometry(), QRect(RightEdge() - 113, 30 + top, 113, 13)) << stored;
        EXPECT_TRUE(Timer("SlideInTimer")->isActive());
        EXPECT_TRUE(Timer("CheckTimer")->isActive());
        RunSlide("SlideInTimer");
        EXPECT_TRUE(bar.Tucked());
        EXPECT_EQ(bar.geometry(), QRect(RightEdge() - 6, 30 + top, 6, 13)) << stored;
    }
}

TEST_F(ViewBarTest, TouchSlidesOutThenWaitsAndTucksIn) {
    bar.Open();
    RunSlide("SlideInTimer");
    bar.Touched();
    EXPECT_TRUE(Timer("SlideOutTimer")->isActive());
    int width = bar.width();
    for (int i = 0; i < 200 && Timer("SlideOutTimer")->isActive(); ++i) {
        bar.SlideOutTimerTicked();
        // While the bar slides out it only widens, and its right edge stays on the work area's
        // edge.
        EXPECT_GE(bar.width(), width);
        width = bar.width();
        EXPECT_EQ(bar.geometry().right() + 1, RightEdge());
    }
    EXPECT_GE(bar.width(), 113);
    EXPECT_TRUE(Timer("WaitTimer")->isActive());
    EXPECT_EQ(Timer("WaitTimer")->interval(), 2500);

    // Ending the wait stops the wait timer and starts the slide in.
    bar.WaitTimerTicked();
    EXPECT_FALSE(Timer("WaitTimer")->isActive());
    RunSlide("SlideInTimer");
    EXPECT_EQ(bar.width(), 6);
    EXPECT_TRUE(bar.Tucked());
}

// Tucked in, the bar is a grip that stands out from the window colour behind it, and both
// the bar and its moving grip say what they do.
TEST_F(ViewBarTest, TheTuckedBarShowsAGripWithATip) {
    bar.Open();
    RunSlide("SlideInTimer");
    ASSERT_TRUE(bar.Tucked());
    const QImage image = bar.grab().toImage();
    ASSERT_EQ(image.width(), 6);
    std::set<QRgb> colours;
    // The first pixel column is left out of the colour count.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_GE(colours.size(), 2u) << "no ridges on the grip";
    EXPECT_EQ(colours.count(ButtonFaceColour().rgb()), 0u) << "the grip is the window colour";
    EXPECT_FALSE(bar.toolTip().isEmpty());
    const auto* grip = bar.findChild<QLabel*>(QStringLiteral("Movelbl"));
    ASSERT_NE(grip, nullptr);
    EXPECT_FALSE(grip->toolTip().isEmpty());
}

TEST_F(ViewBarTest, ABarLeftStandingOutTucksInByTheCheck) {
    bar.Open(); // out, sliding in; the mouse leaves it standing
    Timer("SlideInTimer")->stop();
    // The first check only counts the bar standing out. The second check starts the slide in, so a
    // bar left out for two check ticks tucks in.
    bar.CheckTimerTicked();
    EXPECT_FALSE(Timer("SlideInTimer")->isActive());
    bar.CheckTimerTicked();
    EXPECT_TRUE(Timer("SlideInTimer")->isActive());
}

TEST_F(ViewBarTest, GripDragStopsAtTheEndsAndStoresThePlace) {
    // Gives the stored place a Portable Settings file, 27 bytes long, to be written into.
    Store().Write("Portable Settings", std::string(27, '\0'));
    State().Settings.ViewBarTop = 128;
    bar.Open();
    RunSlide("SlideInTimer");
    struct Case {
        std::int32_t Travel;
        std::uint8_t Stored;
        int Top;
    };
    // 3015 - 1508 = 1507 twips: 127.46 of 255.
    for (const Case& c : {Case{-99999, 0, 0}, Case{99999, 255, 201}, Case{-1508, 127, 100}}) {
        // The cases run in order, and each drag starts where the last one ended. The last case
        // starts from the bottom end (3015 twips) and moves up 1508 twips to 1507 twips, which is
        // 100 pixels down.
        bar.GripPressed(60);
        EXPECT_TRUE(bar.Moving());
        bar.GripDragged(60 + c.Travel);
        // The wait that tucks the bar in is held off while the grip moves.
        EXPECT_FALSE(Timer("WaitTimer")->isActive());
        bar.EndMove();
        EXPECT_FALSE(bar.Moving());
        EXPECT_TRUE(Timer("WaitTimer")->isActive()); // tucks in 2.5 s later
        EXPECT_EQ(State().Settings.ViewBarTop, c.Stored) << c.Travel;
        EXPECT_EQ(StoredViewBarTop(), c.Stored) << c.Travel;
        EXPECT_EQ(bar.y(), 30 + c.Top) << c.Travel;
    }
}

TEST_F(ViewBarTest, CloseTakesItAwayAndOpenBringsItBack) {
    bar.Open();
    bar.Close();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(bar.IsOpen());
    for (const char* name : {"CheckTimer", "WaitTimer", "SlideInTimer", "SlideOutTimer"})
        EXPECT_FALSE(Timer(name)->isActive()) << name;
    bar.Open();
    EXPECT_TRUE(bar.isVisible());
}

TEST_F(ViewBarTest, FollowsANewWorkArea) {
    State().Settings.ViewBarTop = 255;
    bar.Open();
    RunSlide("SlideInTimer");
    // Work-area sizes are in twips, 15 to a pixel.
    State().Screen.FullScreenWorkWidth = 800 * 15;
    State().Screen.MaximisedHeight = 300 * 15;
    State().Screen.OriginY = 0;
    Display().PlaceAgain();
    // (4500 - 90 - 195) / 15 = 281 pixels down, tucked at the new edge.
    EXPECT_EQ(bar.geometry(), QRect(40 + 800 - 6, 281, 6, 13));
}

TEST_F(ViewBarTest, ClickBringsBackASlidAwayColumnAndTucksIn) {
    AddProjects(2);
    State().Settings.SlideProjects = 1;
    State().Settings.SlideWaitSeconds = 5;
    Build();
    ASSERT_TRUE(State().Settings.ListDocked);
    // The column has slid into the edge.
    while (Display().Panel().LeftTwips() < W - 15)
        Display().Panel().SlideInTimerTicked();
    bar.Open();
    RunSlide("SlideInTimer");
    bar.Touched();
    RunSlide("SlideOutTimer");
    // A click starts the docked column sliding out, sends the bar straight back in, and cancels
    // its wait.
    bar.Clicked();
    EXPECT_TRUE(Display().Panel().findChild<QTimer*>(QStringLiteral("SlideOutTimer"))->isActive());
    EXPECT_TRUE(Timer("SlideInTimer")->isActive());
    EXPECT_FALSE(Timer("WaitTimer")->isActive());
    EXPECT_FALSE(bar.Tucked());
}

TEST_F(ViewBarTest, TheCaptionAndGrip) {
    const auto* label = bar.findChild<QLabel*>(QStringLiteral("Label"));
    const auto* grip = bar.findChild<QLabel*>(QStringLiteral("Movelbl"));
    ASSERT_TRUE(label != nullptr && grip != nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("View Vellumark"));
    EXPECT_EQ(grip->geometry(), QRect(100, 0, 16, 14));
}

} // namespace
} // namespace vm::test
