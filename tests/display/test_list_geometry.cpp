/*
 * Checks the placement arithmetic of the project list column in twips, with no widgets involved.
 * ComputeListPlacement turns the saved left, top and docked flag, the bar count, the drag state
 * and the scroll-bar state into positions for the handle, panel and menu bar. The slide, wait and
 * visible-row helpers each cover one later step of the column's behaviour. StateWith gives every
 * case the same screen, so cases differ only in the saved position and the docked flag. Expected
 * values are written from the header's named constants, so they follow those constants if they
 * change.
 */
#include "display/list_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace vm {
namespace {

// Sizes are pixel counts times 15, the twips per pixel the slide tests assume when they treat 15
// twips as one pixel.
constexpr std::int32_t ListScreenWidth = 1024 * 15;
constexpr std::int32_t ListScreenHeight = 220 * 15; // six bars fit under the handle, seven do not

// All four screen values are equal, so the screen and the work area coincide and no case depends
// on which of them the placement reads; only the three list settings are set, everything else
// keeps its default.
AppState StateWith(std::int32_t left, std::int32_t top, bool docked) {
    AppState state;
    state.Screen =
        ScreenMeasures{ListScreenWidth, ListScreenHeight, ListScreenWidth, ListScreenHeight};
    state.Settings.ListLeft = left;
    state.Settings.ListTop = top;
    state.Settings.ListDocked = docked;
    return state;
}

// Docked, the saved 500 and 900 are ignored: the column goes flush to the right edge at the top,
// the panel starts one handle height down, PanelHeight and PanelTag both hold the height of all
// three bars because the column fits, and the menu bar sits right under the last bar.
TEST(ListGeometry, DockedColumnStandsAtTheTopRight) {
    const ListPlacement p = ComputeListPlacement(StateWith(500, 900, true), 3, false, false);
    EXPECT_EQ(p.ListLeft, ListScreenWidth - PanelWidth);
    EXPECT_EQ(p.ListTop, 0);
    EXPECT_EQ(p.HandleTop, 0);
    EXPECT_EQ(p.HandleLeft, ListScreenWidth - PanelWidth);
    EXPECT_EQ(p.PanelTop, HandleHeight);
    EXPECT_EQ(p.PanelHeight, 3 * BarHeight);
    EXPECT_EQ(p.PanelTag, 3 * BarHeight);
    EXPECT_EQ(p.MenuTop, HandleHeight + 3 * BarHeight);
    EXPECT_EQ(p.MenuLeft, ListScreenWidth - PanelWidth);
    EXPECT_TRUE(p.Fits);
    EXPECT_FALSE(p.ScrollBarNeeded);
}

// Every case goes through the same call, and the loop also checks that the panel shares the list's
// left and starts one handle height below its top, whatever the clamping did.
TEST(ListGeometry, PositionLimits) {
    struct Case {
        const char* Name;
        std::int32_t Left, Top;
        bool Docked, Dragging, ScrollBarVisible;
        std::int32_t Bars;
        std::int32_t ExpectLeft, ExpectTop;
    };
    // The rules these cases pin down: a free column stays put; a docked column being dragged keeps
    // its saved place instead of snapping to the corner; left and top stay at or above zero; the
    // right clamp keeps the whole panel on screen, and the scroll-bar width too when that bar is
    // visible; a column placed too low keeps at most three bars, or all of them if there are
    // fewer, above the menu bar with 30 twips spare.
    const std::vector<Case> cases = {
        {"free stays where it is", 3000, 1500, false, false, false, 3, 3000, 1500},
        {"docked keeps its place while dragged", 5000, 700, true, true, false, 3, 5000, 700},
        {"beyond the right edge", 20000, 0, false, false, false, 3, ListScreenWidth - PanelWidth,
         0},
        {"the scroll bar counts to the width", 15000, 0, false, false, true, 3,
         ListScreenWidth - PanelWidth - ListScrollBarWidth, 0},
        {"above the top", 3000, -300, false, false, false, 3, 3000, 0},
        {"left of the screen", -900, 0, false, false, false, 3, 0, 0},
        {"too low with ten bars keeps three", 3000, 3000, false, false, false, 10, 3000,
         ListScreenHeight - MenuBarHeight - HandleHeight - 3 * BarHeight - 30},
        {"too low with two bars keeps both", 3000, 3000, false, false, false, 2, 3000,
         ListScreenHeight - MenuBarHeight - HandleHeight - 2 * BarHeight - 30},
        {"too low with no bars", 3000, 3000, false, false, false, 0, 3000,
         ListScreenHeight - MenuBarHeight - HandleHeight - 30},
    };
    for (const Case& c : cases) {
        const ListPlacement p = ComputeListPlacement(StateWith(c.Left, c.Top, c.Docked), c.Bars,
                                                     c.Dragging, c.ScrollBarVisible);
        EXPECT_EQ(p.ListLeft, c.ExpectLeft) << c.Name;
        EXPECT_EQ(p.ListTop, c.ExpectTop) << c.Name;
        EXPECT_EQ(p.PanelLeft, p.ListLeft) << c.Name;
        EXPECT_EQ(p.PanelTop, p.ListTop + HandleHeight) << c.Name;
    }
}

// Both calls start docked at the corner, so the only difference is the bar count measured against
// the height that the comment on ListScreenHeight describes.
TEST(ListGeometry, SixBarsFitAndSevenAreCut) {
    EXPECT_TRUE(ComputeListPlacement(StateWith(0, 0, true), 6, false, false).Fits);
    EXPECT_FALSE(ComputeListPlacement(StateWith(0, 0, true), 7, false, false).Fits);
}

// Ten bars overflow, so the menu bar is lifted until it ends FitMargin above the bottom, and the
// panel shrinks to the gap between its own top and the menu bar, while PanelTag still holds all
// ten bars' height for scrolling. ListLeft stays at the docked corner; the panel, handle and menu
// bar shift left by the scroll-bar width to make room for the bar at the edge.
TEST(ListGeometry, ColumnThatDoesNotFitIsCutAboveTheMenuBarAndMakesRoomForTheScrollBar) {
    const ListPlacement p = ComputeListPlacement(StateWith(0, 0, true), 10, false, false);
    EXPECT_FALSE(p.Fits);
    EXPECT_TRUE(p.ScrollBarNeeded);
    EXPECT_EQ(p.MenuTop + MenuBarHeight, ListScreenHeight - FitMargin);
    EXPECT_EQ(p.PanelHeight, p.MenuTop - p.PanelTop);
    EXPECT_EQ(p.PanelTag, 10 * BarHeight);
    EXPECT_EQ(p.ListLeft, ListScreenWidth - PanelWidth);
    EXPECT_EQ(p.PanelLeft, ListScreenWidth - PanelWidth - ListScrollBarWidth);
    EXPECT_EQ(p.MenuLeft, p.PanelLeft);
    EXPECT_EQ(p.HandleLeft, p.PanelLeft);
}

// Here the scroll bar is already visible, which also narrows the right-edge clamp; the panel must
// still end up one scroll-bar width from the edge, not two.
TEST(ListGeometry, DockedColumnBesideAVisibleScrollBarMovesLeftOnlyOnce) {
    const ListPlacement p = ComputeListPlacement(StateWith(0, 0, true), 10, false, true);
    EXPECT_EQ(p.PanelLeft + PanelWidth + ListScrollBarWidth, ListScreenWidth);
}

// Tying docked to dragging covers both a free column at rest and a docked one in mid-drag; in
// each, the panel is cut but keeps the saved left of 3000 instead of shifting for a scroll bar.
TEST(ListGeometry, FreeOrDraggedColumnIsCutWithoutMoving) {
    for (const bool dragging : {false, true}) {
        const bool docked = dragging;
        const ListPlacement p =
            ComputeListPlacement(StateWith(3000, 0, docked), 10, dragging, false);
        EXPECT_FALSE(p.Fits);
        EXPECT_EQ(p.PanelLeft, 3000);
        EXPECT_EQ(p.MenuLeft, 3000);
    }
}

// The top of 3000 is pushed up so that both bars stay above the menu bar, as in the two-bar
// clamping case; Fits is still false, but ScrollBarNeeded stays false.
TEST(ListGeometry, TwoBarsThatDoNotFitNeedNoScrollBar) {
    const ListPlacement p = ComputeListPlacement(StateWith(0, 3000, false), 2, false, false);
    EXPECT_FALSE(p.Fits);
    EXPECT_FALSE(p.ScrollBarNeeded);
}

// The gap is measured in pixels between the column's right side and the screen's right edge: any
// gap under 30 pixels docks, and a gap of exactly 30 already does not.
TEST(ListGeometry, DocksWithinThirtyPixelsOfTheRightEdge) {
    const ScreenMeasures screen{ListScreenWidth, ListScreenHeight, ListScreenWidth,
                                ListScreenHeight};
    struct Case {
        int GapPixels;
        bool Docks;
    };
    for (const Case c :
         {Case{0, true}, Case{20, true}, Case{29, true}, Case{30, false}, Case{40, false}}) {
        const std::int32_t left = ListScreenWidth - PanelWidth - c.GapPixels * TwipsPerPixel;
        EXPECT_EQ(IsNearRightEdge(screen, left), c.Docks) << c.GapPixels;
    }
}

// SlideInStep is called repeatedly from the docked position, each result fed back as the next
// input, until it reports Done; the cap on steps stops a loop that never finishes.
TEST(ListGeometry, SlidingInSlowsDownAndLeavesOnePixel) {
    std::int32_t left = ListScreenWidth - PanelWidth;
    // Starting lastMove at the full width lets the first move pass the check that moves never
    // grow.
    std::int32_t lastMove = ListScreenWidth;
    int steps = 0;
    for (;;) {
        const SlideStep step = SlideInStep(ListScreenWidth, left);
        ++steps;
        ASSERT_LT(steps, 100);
        if (step.Done) {
            left = step.PanelLeft;
            break;
        }
        const std::int32_t move = step.PanelLeft - left;
        // Each move goes right by at least one pixel and never by more than the move before, so
        // the slide slows down as it goes.
        EXPECT_GE(move, 15);
        EXPECT_LE(move, lastMove);
        lastMove = move;
        left = step.PanelLeft;
    }
    // The slide ends with one pixel of the panel left on screen, takes more than five steps, and a
    // call made from that end position reports Done at once.
    EXPECT_EQ(left, ListScreenWidth - 15);
    EXPECT_GT(steps, 5);
    EXPECT_TRUE(SlideInStep(ListScreenWidth, ListScreenWidth - 15).Done);
}

// The reverse slide starts from the one-pixel position and runs until Done, each step moving left
// by at least a pixel. It ends flush with the edge, or one scroll-bar width further left when the
// scroll bar is shown.
TEST(ListGeometry, SlidingOutReturnsBesideTheEdgeOrTheScrollBar) {
    for (const bool scrollBar : {false, true}) {
        std::int32_t left = ListScreenWidth - 15;
        int steps = 0;
        for (;;) {
            const SlideStep step = SlideOutStep(ListScreenWidth, left, PanelWidth, scrollBar);
            ++steps;
            ASSERT_LT(steps, 100);
            if (step.Done) {
                left = step.PanelLeft;
                break;
            }
            EXPECT_LE(step.PanelLeft, left - 15);
            left = step.PanelLeft;
        }
        EXPECT_EQ(left, ListScreenWidth - PanelWidth - (scrollBar ? ListScrollBarWidth : 0))
            << scrollBar;
    }
}

// The scroll bar's left follows the panel in proportion. With the panel fully out, the bar sits at
// the edge minus its width; with the panel fully off screen, the bar sits at the edge; with half
// the panel out, half the bar's width, 135 twips, stays in sight.
TEST(ListGeometry, ScrollBarFollowsTheSlidingPanel) {
    EXPECT_EQ(SlidingScrollBarLeft(ListScreenWidth, ListScreenWidth - PanelWidth, PanelWidth),
              ListScreenWidth - ListScrollBarWidth);
    EXPECT_EQ(SlidingScrollBarLeft(ListScreenWidth, ListScreenWidth, PanelWidth), ListScreenWidth);
    EXPECT_EQ(SlidingScrollBarLeft(ListScreenWidth, ListScreenWidth - PanelWidth / 2, PanelWidth),
              ListScreenWidth - 135);
}

TEST(ListGeometry, WaitDecisionFromTheMousePosition) {
    const std::int32_t panelLeft = ListScreenWidth - PanelWidth;
    const std::int32_t panelHeight = 3 * BarHeight;
    // Limits: x below (panelLeft - 4140) / 15 = 472, y above (1215 + 315) / 15 = 102.
    struct Case {
        std::optional<MousePixels> Mouse;
        bool Docked;
        WaitDecision Expected;
    };
    // Each limit is tested on both sides, 471 against 472 and 102 against 103, showing that the
    // limit values themselves still count as over the column. With no mouse position, a docked
    // column slides in while a free one stops waiting.
    const std::vector<Case> cases = {
        {MousePixels{471, 50}, true, WaitDecision::SlideIn},
        {MousePixels{472, 50}, true, WaitDecision::KeepWaiting},
        {MousePixels{1000, 102}, true, WaitDecision::KeepWaiting},
        {MousePixels{1000, 103}, true, WaitDecision::SlideIn},
        {std::nullopt, true, WaitDecision::SlideIn},
        {std::nullopt, false, WaitDecision::Stop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideWait(c.Mouse, c.Docked, panelLeft, panelHeight), c.Expected)
            << (c.Mouse ? c.Mouse->X : -1) << "," << (c.Mouse ? c.Mouse->Y : -1);
}

// A row counts as in sight when any twip of it meets the panel.
TEST(ListGeometry, VisibleRowsAreThoseMeetingThePanel) {
    struct Case {
        // Offset is where row 0's top lies relative to the panel's top, negative once scrolled.
        // VisibleRows takes no row height, and these cases assume 405-twip rows. An empty range
        // comes back as First 0, Last -1.
        std::int32_t Offset, PanelHeight, Rows;
        std::int32_t First, Last;
    };
    // The -4000 case leaves only the bottom 50 twips of row 9 inside the panel. The last case puts
    // row 100000 at the panel's top with no row after it, checking that large offsets and counts
    // still give exactly one row.
    const std::vector<Case> cases = {
        {0, 3 * 405, 10, 0, 2},     // exactly three rows
        {0, 3 * 405 + 1, 10, 0, 3}, // a twip of the fourth
        {-404, 405, 10, 0, 1},      // the first row's last twip
        {-405, 405, 10, 1, 1},      // the first row just gone
        {-4000, 2745, 10, 9, 9},    // past the end: only the last row
        {0, 2745, 2, 0, 1},         // fewer rows than room
        {0, 0, 10, 0, -1},          // no panel
        {0, 2745, 0, 0, -1},        // no rows
        {-100000 * 405, 2745, 100001, 100000, 100000},
    };
    for (const Case& c : cases) {
        const RowRange rows = VisibleRows(c.Offset, c.PanelHeight, c.Rows);
        EXPECT_EQ(rows.First, c.First) << c.Offset << " " << c.PanelHeight << " " << c.Rows;
        EXPECT_EQ(rows.Last, c.Last) << c.Offset << " " << c.PanelHeight << " " << c.Rows;
    }
}

} // namespace
} // namespace vm
