/*
 * Drives the list column's real widgets through the shared test fixture: the panel holding one
 * ProjectBar per shown project, the handle above it, the menu bar below it and the scroll bar
 * beside it. Each test edits State(), calls Build, BuildList or PlaceAgain, and compares widget
 * geometry in pixels with twip values divided by 15. Drags are mouse events sent straight to the
 * handle. The wait and slide timers are found by object name and ticked by hand rather than left
 * to the event loop. Saves are read back through Store(), and errors and questions through
 * Prompts().
 */
#include "display/list_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "column_fixture.h"
#include "display/bar_clock.h"
#include "display/list_handle.h"
#include "display/list_scroll_bar.h"
#include "display/project_bar.h"
#include "platform/system_colours.h"

namespace vm::test {
namespace {

class ListPanelTest : public ColumnTest {
protected:
    ListPanel& Panel() { return Display().Panel(); }
    ListHandle& Handle() { return Display().Handle(); }
    // findChild returns null when no child timer of the panel carries that name.
    QTimer* Timer(const char* name) {
        return Panel().findChild<QTimer*>(QString::fromLatin1(name));
    }

    // Drags the handle by (dx, dy) pixels and drops it.
    void DragHandle(int dx, int dy) {
        // The grab point lies 10 pixels in and 4 down, inside the 8-pixel-high handle; every point
        // here is in screen coordinates, built from the handle's pos().
        const QPoint grab = Handle().pos() + QPoint(10, 4);
        SendToHandle(QEvent::MouseButtonPress, grab, Qt::LeftButton);
        // Several moves, as a real drag: the column follows each one.
        for (int step = 1; step <= 4; ++step)
            SendToHandle(QEvent::MouseMove, grab + QPoint(dx * step / 4, dy * step / 4),
                         Qt::LeftButton);
        // The release carries no held buttons, as after a real release.
        SendToHandle(QEvent::MouseButtonRelease, grab + QPoint(dx, dy), Qt::NoButton);
    }
    // Turns a screen point into the handle's local point by subtracting its pos(), treating the
    // handle as a window placed on the screen. Moves report no button of their own and presses and
    // releases report the left one, while buttons gives what is held.
    void SendToHandle(QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, global - Handle().pos(), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&Handle(), &event);
    }
    // The handle's background and dot colours as drawn.
    std::pair<QRgb, QRgb> HandleColours() {
        const QImage image = Grab(Handle());
        return {image.pixel(4, 2), image.pixel(3, 1)};
    }
    static std::pair<QRgb, QRgb> Colours(const QColor& background, const QColor& dots) {
        return {background.rgb(), dots.rgb()};
    }
    // True as soon as one live bar shows its right border, and false when there are no bars at
    // all.
    bool AnyRightBorderVisible() {
        for (ProjectBar* bar : LiveBars()) {
            if (bar->RightBorderVisible())
                return true;
        }
        return false;
    }
};

// Project 1 is left out of DisplayOrder, so it gets no bar. The others stack in listed order 27
// pixels apart, with Origin holding each top in twips and the panel's Tag holding the total height
// of three 405-twip bars.
TEST_F(ListPanelTest, BuildListMakesOneBarPerShownProjectInDisplayOrder) {
    AddProjects(4);
    State().DisplayOrder = {2, 0, 3};
    State().DisplayCount = 3;
    Display().BuildList();

    EXPECT_EQ(Display().BarCount, 3);
    EXPECT_EQ(Display().BarOf(1), nullptr);
    const std::vector<std::pair<std::int32_t, int>> expected = {{2, 0}, {0, 27}, {3, 54}};
    for (const auto& [project, top] : expected) {
        ProjectBar* bar = Display().BarOf(project);
        ASSERT_NE(bar, nullptr) << project;
        EXPECT_EQ(bar->ProjectIndex(), project);
        EXPECT_EQ(bar->pos(), QPoint(0, top)) << project;
        EXPECT_EQ(bar->Origin(), top * 15) << project;
        EXPECT_EQ(bar->parentWidget(), &Panel());
        EXPECT_TRUE(bar->isVisible());
    }
    EXPECT_EQ(Panel().Tag(), 3 * 405);
    EXPECT_TRUE(State().BringToFront);
}

// A QPointer turns null once its widget is deleted, and FlushDeletes runs the deletions that
// closing defers. So every bar of the three-project build must be gone, and the single new bar
// must sit at the top.
TEST_F(ListPanelTest, RebuildClosesEveryOldBar) {
    AddProjects(3);
    Build();
    std::vector<QPointer<ProjectBar>> old;
    for (ProjectBar* bar : LiveBars())
        old.emplace_back(bar);
    State().DisplayOrder = {1};
    State().DisplayCount = 1;
    Display().BuildList();
    FlushDeletes();
    for (const auto& bar : old)
        EXPECT_TRUE(bar.isNull());
    ASSERT_EQ(LiveBars().size(), 1U);
    EXPECT_EQ(Display().BarOf(1)->pos(), QPoint(0, 0));
}

// Docked with three bars, the 276-by-8 handle stands at the top right, with the 81-pixel panel
// (three 27-pixel bars) under it and the menu bar at 89, right below the panel. The bars hide
// their right borders, and the handle uses a button-face background with inactive-title dots.
TEST_F(ListPanelTest, DockedColumnStandsAtTheTopRightWithoutRightBorders) {
    AddProjects(3);
    Build();
    const int right = W / 15;
    EXPECT_EQ(Handle().geometry(), QRect(right - 276, 0, 276, 8));
    EXPECT_EQ(Panel().geometry(), QRect(right - 276, 8, 276, 81));
    EXPECT_EQ(MenuBar().pos(), QPoint(right - 276, 89));
    EXPECT_TRUE(MenuBar().isVisible());
    EXPECT_FALSE(AnyRightBorderVisible());
    EXPECT_FALSE(Display().ScrollBarVisible());
    EXPECT_EQ(HandleColours(), Colours(ButtonFaceColour(), InactiveTitleColour()));
}

// A top panel 30 pixels high and a dock 60 pixels wide at the left: positions count from
// the work area's corner, so the docked column meets its right edge and stands under the panel.
TEST_F(ListPanelTest, ColumnCountsFromTheWorkAreasCorner) {
    State().Screen.OriginX = 60;
    State().Screen.OriginY = 30;
    AddProjects(3);
    Build();
    const int right = 60 + W / 15;
    EXPECT_EQ(Handle().geometry(), QRect(right - 276, 30, 276, 8));
    EXPECT_EQ(Panel().geometry(), QRect(right - 276, 38, 276, 81));
    EXPECT_EQ(MenuBar().pos(), QPoint(right - 276, 119));

    // A free column keeps its place in the work area; a drag counts from there too.
    State().Settings.ListDocked = false;
    State().Settings.ListLeft = 3000;
    State().Settings.ListTop = 1500;
    // After undocking, rebuilding places the column 3000 and 1500 twips, that is 200 and 100
    // pixels, from the work area's corner.
    Build();
    EXPECT_EQ(Handle().pos(), QPoint(60 + 200, 30 + 100));
    DragHandle(-50, -20);
    // The drag of -50 and -20 pixels changes the saved twips by 750 and 300: the settings stay
    // relative to the work area while the handle moves on the screen.
    EXPECT_EQ(State().Settings.ListLeft, 3000 - 50 * 15);
    EXPECT_EQ(State().Settings.ListTop, 1500 - 20 * 15);
    EXPECT_EQ(Handle().pos(), QPoint(60 + 150, 30 + 80));
}

// The work area changes under a running column: a panel moves from the top to the right,
// then a wider monitor becomes the primary one.
TEST_F(ListPanelTest, ColumnIsPlacedAgainWhenTheWorkAreaChanges) {
    AddProjects(3);
    Build();
    int placements = 0;
    // Replaces the view-bar placement with a counter, checked at the end to show that each
    // PlaceAgain calls it once.
    Display().PlaceViewBar = [&placements] {
        ++placements;
    };

    struct Case {
        const char* Name;
        ScreenMeasures Screen;
    };
    for (const Case& c :
         {Case{"right-hand dock", {W - 900, H + 450, W, H + 450, 0, 0}},
          Case{"second monitor", {1600 * 15, 870 * 15, 1600 * 15, 900 * 15, 1024, 30}}}) {
        State().Screen = c.Screen;
        Display().PlaceAgain();
        const int right = c.Screen.OriginX + c.Screen.FullScreenWorkWidth / 15;
        EXPECT_EQ(Handle().geometry(), QRect(right - 276, c.Screen.OriginY, 276, 8)) << c.Name;
        EXPECT_EQ(Panel().geometry().right() + 1, right) << c.Name;
        EXPECT_EQ(MenuBar().pos(), QPoint(right - 276, c.Screen.OriginY + 89)) << c.Name;
    }
    EXPECT_EQ(placements, 2);
    // Placing again neither saves nor asks anything.
    EXPECT_TRUE(Prompts().Prompts().empty());
}

// A free column at 3000, 1500 twips stands at 200, 100 pixels, with the panel and menu bar under
// it. Every bar shows its right border, the handle switches to an active-title background with
// shadow dots, and the handle's last pixel column is the black border.
TEST_F(ListPanelTest, FreeColumnStandsWhereItWasLeftWithRightBorders) {
    State().Settings.ListDocked = false;
    State().Settings.ListLeft = 3000;
    State().Settings.ListTop = 1500;
    AddProjects(3);
    Build();
    EXPECT_EQ(Handle().geometry(), QRect(200, 100, 276, 8));
    EXPECT_EQ(Panel().geometry(), QRect(200, 108, 276, 81));
    EXPECT_EQ(MenuBar().pos(), QPoint(200, 189));
    for (ProjectBar* bar : LiveBars())
        EXPECT_TRUE(bar->RightBorderVisible());
    EXPECT_EQ(HandleColours(), Colours(ActiveTitleColour(), ButtonShadowColour()));
    EXPECT_EQ(Grab(Handle()).pixel(275, 4), QColor(Qt::black).rgb()); // right border
}

// Each pass starts from a free column at 200, 100 pixels and drops it 40 pixels higher, with its
// right side 20 or 40 pixels short of the screen's edge; only the 20-pixel gap docks.
TEST_F(ListPanelTest, DroppingNearTheRightEdgeDocksAndFartherLeavesItFree) {
    struct Case {
        int GapPixels;
        bool Docks;
    };
    for (const Case c : {Case{20, true}, Case{40, false}}) {
        // The settings are reset on each pass because the first drop changed them.
        State().Settings.ListDocked = false;
        State().Settings.ListLeft = 3000;
        State().Settings.ListTop = 1500;
        AddProjects(3);
        Build();
        // The left in pixels that leaves the wanted gap is the screen width minus the 276-pixel
        // column minus the gap; the drag is measured from the current left of 200.
        const int dropLeftPixels = W / 15 - 276 - c.GapPixels;
        DragHandle(dropLeftPixels - 200, -40);

        const Settings& s = State().Settings;
        EXPECT_FALSE(Display().HandleDragging);
        EXPECT_EQ(s.ListDocked, c.Docks) << c.GapPixels;
        if (c.Docks) {
            // Docking overrides the drop point: the saved left is the screen width less the
            // 4140-twip panel, the top is 0, and the bars and handle take on the docked look.
            EXPECT_EQ(s.ListLeft, W - 4140);
            EXPECT_EQ(s.ListTop, 0);
            EXPECT_EQ(Handle().pos(), QPoint(W / 15 - 276, 0));
            EXPECT_FALSE(AnyRightBorderVisible());
            EXPECT_EQ(HandleColours().first, ButtonFaceColour().rgb());
        } else {
            // Left free, the drop point is saved as it is: the pixel left times 15, and a top of
            // 1500 minus 600 twips, shown at 60 pixels.
            EXPECT_EQ(s.ListLeft, dropLeftPixels * 15);
            EXPECT_EQ(s.ListTop, 1500 - 40 * 15);
            EXPECT_EQ(Handle().pos(), QPoint(dropLeftPixels, 60));
            EXPECT_EQ(Panel().pos(), QPoint(dropLeftPixels, 68));
            for (ProjectBar* bar : LiveBars())
                EXPECT_TRUE(bar->RightBorderVisible());
            EXPECT_EQ(HandleColours(), Colours(ActiveTitleColour(), ButtonShadowColour()));
        }
        // The drop is saved: byte 26 of Portable Settings says whether the list is docked.
        EXPECT_EQ(Store().Read("Portable Settings").at(25), c.Docks ? 1 : 0) << c.GapPixels;
        EXPECT_TRUE(Prompts().Messages().empty());
        // Emptied so that the next pass's AddProjects starts from no projects.
        State().ProjectList.clear();
    }
}

// The free column is dropped 200 pixels, 3000 twips, below the top. The lowest top allowed keeps
// three of the five bars between the handle and the menu bar, with 30 twips spare.
TEST_F(ListPanelTest, ColumnDraggedTooFarDownIsPushedUp) {
    State().Settings.ListDocked = false;
    State().Settings.ListLeft = 3000;
    State().Settings.ListTop = 0;
    AddProjects(5);
    Build();
    DragHandle(0, 200);
    const std::int32_t lowest = H - 315 - 120 - 3 * 405 - 30;
    EXPECT_EQ(State().Settings.ListTop, lowest);
    EXPECT_EQ(Handle().pos().y(), lowest / 15);
    // The column is cut above the menu bar, which stays on the screen, and scrolls.
    EXPECT_EQ(Panel().TopTwips(), lowest + 120);
    EXPECT_EQ(Panel().HeightTwips(), H - 315 - 120 - (lowest + 120));
    EXPECT_EQ(MenuBar().pos().y() * 15 + 315, H - 120);
    EXPECT_TRUE(Display().ScrollBarVisible());
}

// Dragged down, the column is cut shorter and fewer rows have bars; dragged back up, the
// rows that came into sight get theirs.
TEST_F(ListPanelTest, MovingTheColumnGivesBarsToTheRowsThatComeIntoSight) {
    State().Settings.ListDocked = false;
    State().Settings.ListLeft = 3000;
    State().Settings.ListTop = 0;
    AddProjects(8);
    Build();
    // With eight projects and the column at the top, seven rows meet the panel; dragging down must
    // leave fewer rows in sight and take the bar from the last project.
    const std::size_t atTheTop = ExpectBarsOnTheRowsInSight();
    EXPECT_EQ(atTheTop, 7U);
    DragHandle(0, 100);
    const std::size_t lower = ExpectBarsOnTheRowsInSight();
    EXPECT_LT(lower, atTheTop);
    EXPECT_EQ(Display().BarOf(7), nullptr);
    DragHandle(0, -100);
    EXPECT_EQ(ExpectBarsOnTheRowsInSight(), atTheTop);
}

// A bar that closed itself because its project was delivered leaves its row empty until the
// next build, also after the row was scrolled away and back.
TEST_F(ListPanelTest, ADeliveredProjectsRowStaysEmptyWhenScrolledBackIntoSight) {
    AddProjects(20);
    Build();
    ASSERT_TRUE(Display().ScrollBarVisible());
    State().ProjectList[1].Class = ProjectClass::Delivered;
    // A monitor tick finds project 1 delivered and its bar closes itself; FlushDeletes completes
    // the close.
    Display().Clock().MonitorTimerTicked();
    FlushDeletes();
    ASSERT_EQ(Display().BarOf(1), nullptr);
    ListScrollBar& scrollBar = *Display().ScrollBarWindow();
    // Scrolls until the bottom of the last row meets the bottom of the panel, which takes row 0
    // out of sight.
    scrollBar.ScrollProjects(-20 * 405 + Panel().HeightTwips());
    EXPECT_EQ(Display().BarOf(0), nullptr);
    // Back at the top, row 0 gets a bar again, but the delivered row 1 stays empty.
    scrollBar.ScrollProjects(0);
    FlushDeletes();
    EXPECT_NE(Display().BarOf(0), nullptr);
    EXPECT_EQ(Display().BarOf(1), nullptr);
    EXPECT_NE(Display().BarOf(2), nullptr);
}

// Ten bars overflow the screen. The menu bar is raised to end 120 twips above the bottom, and the
// panel fills the space above it below the handle. The panel, menu bar and handle move 18 pixels
// left for the scroll bar, which runs along the right edge from the top down to the menu bar. Tag
// still covers all ten bars.
TEST_F(ListPanelTest, TenProjectsOnAScreenForSixGetAScrollBar) {
    AddProjects(10);
    Build();
    ASSERT_TRUE(Display().ScrollBarVisible());
    ListScrollBar* scrollBar = Display().ScrollBarWindow();
    const int right = W / 15;
    EXPECT_EQ(MenuBar().pos().y() * 15 + 315, H - 120);
    EXPECT_EQ(Panel().geometry(), QRect(right - 276 - 18, 8, 276, (H - 120 - 315) / 15 - 8));
    EXPECT_EQ(MenuBar().pos().x(), right - 276 - 18);
    EXPECT_EQ(Handle().pos(), QPoint(right - 276 - 18, 0));
    EXPECT_EQ(scrollBar->geometry(), QRect(right - 18, 0, 18, (H - 120 - 315) / 15));
    EXPECT_EQ(Panel().Tag(), 10 * 405);
}

// A 300-pixel drag to the left undocks the column, and dragging it back redocks it; the redocked
// panel must end exactly where the 270-twip scroll bar begins.
TEST_F(ListPanelTest, RedockingBesideTheScrollBarLeavesNoGap) {
    AddProjects(10);
    Build();
    DragHandle(-300, 0);
    DragHandle(300, 0);
    ASSERT_TRUE(State().Settings.ListDocked);
    ASSERT_TRUE(Display().ScrollBarVisible());
    EXPECT_EQ(Panel().LeftTwips() + 4140, Display().ScrollBarWindow()->LeftTwips());
    EXPECT_EQ(Display().ScrollBarWindow()->LeftTwips(), W - 270);
}

// Rebuilding with four projects makes the column fit, so the scroll bar window is gone and the
// panel is exactly four bars high.
TEST_F(ListPanelTest, FittingColumnClosesTheScrollBar) {
    AddProjects(10);
    Build();
    ASSERT_TRUE(Display().ScrollBarVisible());
    State().ProjectList.resize(4);
    Build();
    EXPECT_EQ(Display().ScrollBarWindow(), nullptr);
    EXPECT_EQ(Panel().HeightTwips(), 4 * 405);
}

// Pointing the data folder at a missing directory makes the save after the drop fail, which must
// show exactly one error prompt.
TEST_F(ListPanelTest, FailedSaveAfterADropIsShown) {
    AddProjects(3);
    Build();
    State().DataFolder = Store().Root() / "missing" / "folder";
    DragHandle(-100, 0);
    ASSERT_EQ(Prompts().Prompts().size(), 1U);
    const auto& prompt = Prompts().Prompts().front();
    EXPECT_TRUE(prompt.Text.startsWith(
        QStringLiteral("Sorry. Something's gone wrong. Here are the details: Error ")));
    EXPECT_EQ(prompt.Title, QStringLiteral("Error"));
}

// SlideProjects turns sliding on, and the wait interval is the setting in milliseconds, so 6
// seconds gives 6000.
TEST_F(ListPanelTest, DockedColumnSlidesAwayAfterTheWaitAndComesBack) {
    State().Settings.SlideProjects = 1;
    State().Settings.SlideWaitSeconds = 6;
    AddProjects(3);
    Build();
    ASSERT_TRUE(Timer("WaitTimer")->isActive());
    EXPECT_EQ(Timer("WaitTimer")->interval(), 6000);

    // The mouse over the column: keep waiting.
    Panel().WaitTimerTicked(MousePixels{W / 15 - 100, 40});
    EXPECT_TRUE(Timer("WaitTimer")->isActive());
    EXPECT_FALSE(Timer("SlideInTimer")->isActive());

    // With the mouse far to the left, the wait ends and the slide-in timer starts. Ticking it by
    // hand, capped at 100 ticks, moves the column until one pixel stays on screen, with the handle
    // and menu bar following.
    Panel().WaitTimerTicked(MousePixels{100, 40});
    EXPECT_FALSE(Timer("WaitTimer")->isActive());
    ASSERT_TRUE(Timer("SlideInTimer")->isActive());
    int ticks = 0;
    while (Timer("SlideInTimer")->isActive() && ticks < 100) {
        Panel().SlideInTimerTicked();
        ++ticks;
    }
    EXPECT_EQ(Panel().LeftTwips(), W - 15);
    EXPECT_EQ(Handle().pos().x(), W / 15 - 1);
    EXPECT_EQ(MenuBar().pos().x(), W / 15 - 1);

    // Movement starts the slide back out, which ends with the column at the docked place again and
    // the wait timer restarted.
    Display().Movement();
    ASSERT_TRUE(Timer("SlideOutTimer")->isActive());
    ticks = 0;
    while (Timer("SlideOutTimer")->isActive() && ticks < 100) {
        Panel().SlideOutTimerTicked();
        ++ticks;
    }
    EXPECT_EQ(Panel().LeftTwips(), W - 4140);
    EXPECT_EQ(MenuBar().pos().x(), W / 15 - 276);
    EXPECT_TRUE(Timer("WaitTimer")->isActive());
}

// With a scroll bar present, 100 slide-in ticks carry the column in and the scroll bar goes off
// screen with it. Sliding out puts the panel back one scroll-bar width left of the edge, with the
// bar flush against the edge.
TEST_F(ListPanelTest, ScrollBarSlidesWithTheColumn) {
    State().Settings.SlideProjects = 1;
    AddProjects(10);
    Build();
    for (int i = 0; i < 100; ++i)
        Panel().SlideInTimerTicked();
    EXPECT_EQ(Panel().LeftTwips(), W - 15);
    EXPECT_GE(Display().ScrollBarWindow()->LeftTwips(), W - 15);
    Display().Movement();
    for (int i = 0; i < 100; ++i)
        Panel().SlideOutTimerTicked();
    EXPECT_EQ(Panel().LeftTwips(), W - 4140 - 270);
    EXPECT_EQ(Display().ScrollBarWindow()->LeftTwips(), W - 270);
}

// In the due-date view, Movement starts neither the wait nor the slide out; a free column ignores
// a slide-in tick, and its timer is stopped.
TEST_F(ListPanelTest, NothingSlidesInTheDueDateViewOrWhenFree) {
    State().Settings.SlideProjects = 1;
    AddProjects(3);
    Build();
    Timer("WaitTimer")->stop();
    State().ViewMode = ViewMode::DueDates;
    Display().Movement();
    EXPECT_FALSE(Timer("WaitTimer")->isActive());
    EXPECT_FALSE(Timer("SlideOutTimer")->isActive());

    State().ViewMode = ViewMode::Normal;
    State().Settings.ListDocked = false;
    const std::int32_t left = Panel().LeftTwips();
    Timer("SlideInTimer")->start();
    Panel().SlideInTimerTicked();
    EXPECT_EQ(Panel().LeftTwips(), left);
    EXPECT_FALSE(Timer("SlideInTimer")->isActive());
}

TEST_F(ListPanelTest, OutsideTheNormalViewTheColumnNeverSlidesAway) {
    State().Settings.SlideProjects = 1;
    AddProjects(3);
    Build();
    ASSERT_TRUE(Timer("WaitTimer")->isActive());
    const std::int32_t left = Panel().LeftTwips();
    State().ViewMode = ViewMode::DueDates; // Movement would never bring it back from there

    // A wait tick with the mouse far away would slide a docked column in the normal view; here it
    // stops the wait instead, and a forced slide-in tick stops without moving anything.
    Panel().WaitTimerTicked(MousePixels{100, 40});
    EXPECT_FALSE(Timer("SlideInTimer")->isActive());
    EXPECT_FALSE(Timer("WaitTimer")->isActive());
    Timer("SlideInTimer")->start();
    Panel().SlideInTimerTicked();
    EXPECT_FALSE(Timer("SlideInTimer")->isActive());
    EXPECT_EQ(Panel().LeftTwips(), left);
}

// Pressing on the handle starts a drag, which must stop all three slide timers, including a
// slide-in already running.
TEST_F(ListPanelTest, DraggingStopsTheSlideTimers) {
    State().Settings.SlideProjects = 1;
    AddProjects(3);
    Build();
    Timer("SlideInTimer")->start();
    SendToHandle(QEvent::MouseButtonPress, Handle().pos() + QPoint(5, 5), Qt::LeftButton);
    EXPECT_TRUE(Display().HandleDragging);
    for (const char* name : {"WaitTimer", "SlideInTimer", "SlideOutTimer"})
        EXPECT_FALSE(Timer(name)->isActive()) << name;
}

// The setting changes after the build. The retrieve tick reads it, restarts the wait timer at
// 10000 ms and leaves the timer named timRetrWaitTime stopped.
TEST_F(ListPanelTest, WaitIntervalFollowsTheSetting) {
    State().Settings.SlideProjects = 1;
    AddProjects(3);
    Build();
    State().Settings.SlideWaitSeconds = 10;
    Panel().RetrieveWaitTimerTicked();
    EXPECT_TRUE(Timer("WaitTimer")->isActive());
    EXPECT_EQ(Timer("WaitTimer")->interval(), 10000);
    EXPECT_FALSE(Timer("timRetrWaitTime")->isActive());
}

} // namespace
} // namespace vm::test
