#include "display/view_bar_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vm {
namespace {

constexpr ScreenMeasures Screen{1280 * 15, 800 * 15, 1280 * 15, 830 * 15, 0, 0};
constexpr std::int32_t W = 1280 * 15;
// The top's range: (800 × 15 - 90) - 195.
constexpr std::int32_t Travel = 12000 - 90 - 195;

TEST(ViewBarRulesTest, StoredPlaceEnds) {
    EXPECT_EQ(ViewBarRange(Screen), 12000 - 90);
    EXPECT_EQ(ViewBarTopFor(0, Screen), 0);
    EXPECT_EQ(ViewBarTopFor(255, Screen), Travel);
    EXPECT_EQ(ViewBarTopSetting(0, Screen), 0);
    EXPECT_EQ(ViewBarTopSetting(Travel, Screen), 255);
}

TEST(ViewBarRulesTest, EveryStoredPlaceComesBackUnchanged) {
    const ScreenMeasures small{800 * 15, 600 * 15, 800 * 15, 600 * 15, 0, 0};
    for (const ScreenMeasures& screen : {Screen, small}) {
        for (int stored = 0; stored <= 255; ++stored) {
            const std::int32_t top = ViewBarTopFor(static_cast<std::uint8_t>(stored), screen);
            EXPECT_EQ(ViewBarTopSetting(top, screen), stored) << screen.MaximisedHeight;
        }
    }
}

TEST(ViewBarRulesTest, StoredPlaceRoundsHalvesToEven) {
    // A range of 510 twips: each step of the setting is 2 twips, so odd tops lie halfway.
    const ScreenMeasures screen{W, 510 + 90 + 195, W, 900 * 15, 0, 0};
    EXPECT_EQ(ViewBarTopSetting(1, screen), 0);     // 0.5
    EXPECT_EQ(ViewBarTopSetting(3, screen), 2);     // 1.5
    EXPECT_EQ(ViewBarTopSetting(5, screen), 2);     // 2.5
    EXPECT_EQ(ViewBarTopSetting(509, screen), 254); // 254.5
}

TEST(ViewBarRulesTest, DragStopsAtBothEndsOfTheRange) {
    struct Case {
        std::int32_t Top, MouseY, GrabY, Expected;
    };
    for (const Case& c : {Case{3000, 150, 60, 3090}, Case{3000, 0, 90, 2910}, Case{60, 0, 3000, 0},
                          Case{Travel - 30, 3000, 0, Travel}}) {
        EXPECT_EQ(ViewBarDragTop(c.Top, c.MouseY, c.GrabY, Screen), c.Expected) << c.Top;
    }
    // Dragged beyond either end, the stored place is one of its ends.
    EXPECT_EQ(ViewBarTopSetting(ViewBarDragTop(60, 0, 3000, Screen), Screen), 0);
    EXPECT_EQ(ViewBarTopSetting(ViewBarDragTop(Travel - 30, 3000, 0, Screen), Screen), 255);
}

TEST(ViewBarRulesTest, SlidingOutShowsTheWholeBarAndTuckingInLeavesOnePixel) {
    // Out from tucked: each step moves a part of the way left, by at least a pixel.
    double left = W - ViewBarTuckedWidth;
    int steps = 0;
    for (;; ++steps) {
        ASSERT_LT(steps, 100);
        const ViewBarSlide step = ViewBarSlideOutStep(left, W);
        if (step.Done) {
            EXPECT_EQ(step.Left, left);
            break;
        }
        EXPECT_LE(step.Left, left - TwipsPerPixel);
        left = step.Left;
    }
    EXPECT_GT(steps, 3); // it slides rather than jumps
    // Fully out: the left edge within a pixel of the bar's full width from the edge.
    EXPECT_LE(std::lround(left) / TwipsPerPixel, (W - ViewBarWidth) / TwipsPerPixel);
    EXPECT_GE(left, W - ViewBarWidth - TwipsPerPixel);

    // The first step out from tucked: (W - left - 1695) × 0.12 - 15.
    EXPECT_DOUBLE_EQ(ViewBarSlideOutStep(W - 15, W).Left, W - 15 + (15 - 1695) * 0.12 - 15);

    steps = 0;
    for (;; ++steps) {
        ASSERT_LT(steps, 100);
        const ViewBarSlide step = ViewBarSlideInStep(left, W);
        if (step.Done) {
            EXPECT_EQ(step.Left, W - ViewBarTuckedWidth);
            break;
        }
        EXPECT_GE(step.Left, left + TwipsPerPixel);
        left = step.Left;
    }
    EXPECT_GT(steps, 3);
    EXPECT_DOUBLE_EQ(ViewBarSlideInStep(W - 1695, W).Left, W - 1695 + 1695 * 0.12 + 15);
}

TEST(ViewBarRulesTest, TuckedBarIsDoneAtOnce) {
    EXPECT_TRUE(ViewBarSlideInStep(W - ViewBarTuckedWidth, W).Done);
    EXPECT_FALSE(ViewBarSlideOutStep(W - ViewBarTuckedWidth, W).Done);
    EXPECT_TRUE(ViewBarSlideOutStep(W - ViewBarWidth, W).Done);
}

TEST(ViewBarRulesTest, CheckTucksInABarLeftOutForTwoTicks) {
    int seconds = 0;
    EXPECT_FALSE(ViewBarCheck(W - ViewBarWidth, W, seconds));
    EXPECT_EQ(seconds, 5);
    EXPECT_TRUE(ViewBarCheck(W - ViewBarWidth, W, seconds));
    EXPECT_EQ(seconds, 10);
    // Tucked (or nearly): the count starts over.
    EXPECT_FALSE(ViewBarCheck(W - ViewBarTuckedWidth, W, seconds));
    EXPECT_EQ(seconds, 0);
    EXPECT_FALSE(ViewBarCheck(W - ViewBarWidth, W, seconds));
}

} // namespace
} // namespace vm
