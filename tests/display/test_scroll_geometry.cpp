/*
 * Tests the scroll bar arithmetic in twips: thumb height, the ratio between thumb movement and
 * list movement, the list offset for a thumb position, and the clamped thumb positions after an
 * arrow step, a drag or a page step. The functions are pure and take the window's inner height,
 * the panel and column heights, and the arrow geometry as plain numbers.
 */
#include "display/scroll_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vm {
namespace {

// Ten bars on a screen that shows six: inner height, cut panel and column height.
constexpr std::int32_t Inner = 2865;
constexpr std::int32_t PanelHeight = 2625;
// Each bar is 405 twips high, so the column is ten bars tall.
constexpr std::int32_t Tag = 10 * 405;

TEST(ScrollGeometry, ThumbShowsTheVisibleShareAndIsAtLeast600High) {
    // The quotient is 1506.94, which becomes 1507, so the result is rounded rather than cut off.
    EXPECT_EQ(ThumbHeight(Inner, PanelHeight, Tag), 1507); // 2325 * 2625 / 4050
    // A very long column, or an empty one, falls back to the minimum thumb height.
    EXPECT_EQ(ThumbHeight(Inner, PanelHeight, 200 * 405), MinThumbHeight);
    EXPECT_EQ(ThumbHeight(Inner, PanelHeight, 0), MinThumbHeight);
}

TEST(ScrollGeometry, RatioIsColumnOverPanelLessMenuBar) {
    EXPECT_DOUBLE_EQ(ScrollRatio(Tag, PanelHeight, 315, Inner), 4050.0 / (2625 - 315));
}

TEST(ScrollGeometry, MinimumThumbStillReachesTheEndOfALongColumn) {
    const std::int32_t tag = 200 * 405;
    const std::int32_t thumb = ThumbHeight(Inner, PanelHeight, tag);
    const double k = ScrollRatio(tag, PanelHeight, 315, Inner);
    // The lowest place the thumb can reach: its bottom sits 15 twips above the down arrow.
    const std::int32_t lowestTop = DownArrowTop(Inner) - 15 - thumb;
    const std::int32_t offset = ScrollOffset(lowestTop, k);
    // The last bar's bottom is inside the panel.
    EXPECT_LE(offset + tag, PanelHeight);
    // At that lowest place the column's end lies within one bar of the panel's bottom, so the last
    // bar is reachable even with the enlarged thumb.
    EXPECT_GE(offset + tag, PanelHeight - 405);
}

TEST(ScrollGeometry, OffsetIsZeroAtTheTopAndRoundsDown) {
    EXPECT_EQ(ScrollOffset(ThumbTrackTop, 1.7), 0);
    // -17.5 becomes -18, so the offset is floored toward minus infinity, not truncated toward
    // zero.
    EXPECT_EQ(ScrollOffset(ThumbTrackTop + 10, 1.75), -18); // -17.5
    EXPECT_EQ(ScrollOffset(ThumbTrackTop + 100, 2.0), -200);
}

TEST(ScrollGeometry, ArrowsStepAbout150ListTwipsAndStopAtTheTrackEnds) {
    const double k = 1.5;
    const std::int32_t thumb = 1000;
    const std::int32_t downTop = DownArrowTop(Inner);
    // With k = 1.5, one arrow step moves the thumb 100 twips, which moves the list about 150.
    EXPECT_EQ(ArrowDownTop(ThumbTrackTop, k, thumb, downTop), ThumbTrackTop + 100);
    EXPECT_EQ(ArrowUpTop(ThumbTrackTop + 250, k), ThumbTrackTop + 150);
    // A step up from 50 below the top would overshoot, so the thumb stops at the track's top.
    EXPECT_EQ(ArrowUpTop(ThumbTrackTop + 50, k), ThumbTrackTop);
    // From 30 twips above the lowest place, a step down stops at that place.
    EXPECT_EQ(ArrowDownTop(downTop - 15 - thumb - 30, k, thumb, downTop), downTop - 15 - thumb);
}

TEST(ScrollGeometry, DragIsLimitedToTheTrack) {
    const std::int32_t thumb = 1000;
    const std::int32_t downTop = DownArrowTop(Inner);
    // The result is the allowed movement: 100 fits, while -400 and 5000 are cut to reach just the
    // top or the bottom of the track.
    EXPECT_EQ(LimitDrag(500, 100, thumb, ArrowHeight, downTop), 100);
    EXPECT_EQ(LimitDrag(500, -400, thumb, ArrowHeight, downTop), ThumbTrackTop - 500);
    EXPECT_EQ(LimitDrag(500, 5000, thumb, ArrowHeight, downTop), downTop - 15 - thumb - 500);
}

TEST(ScrollGeometry, PageDownLimitLies15HigherWithoutARightBorder) {
    const std::int32_t thumb = 1000;
    const std::int32_t arrowLimit = DownArrowTop(Inner) - 15 - thumb;
    const std::int32_t withBorder = PageDownTop(arrowLimit - 10, thumb, Inner, ArrowHeight);
    // Passing an arrow height 15 larger stands for the missing right border, and the limit moves
    // up by the same 15.
    const std::int32_t withoutBorder = PageDownTop(arrowLimit - 10, thumb, Inner, ArrowHeight + 15);
    EXPECT_EQ(withBorder, arrowLimit);
    EXPECT_EQ(withoutBorder, arrowLimit - 15);
    // Far from the end, a page down moves the thumb by its own height.
    EXPECT_EQ(PageDownTop(ThumbTrackTop, 600, Inner, ArrowHeight), ThumbTrackTop + 600);
}

TEST(ScrollGeometry, PageUpMovesOneThumbAndStopsAtTheTop) {
    EXPECT_EQ(PageUpTop(2000, 600), 1400);
    // 700 - 600 would pass the track's top, so the thumb stops there.
    EXPECT_EQ(PageUpTop(700, 600), ThumbTrackTop);
}

} // namespace
} // namespace vm
