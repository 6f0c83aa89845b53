/*
 * Pure arithmetic for the view bar in twips. It maps a stored place (0 to 255) to a top within the
 * screen's vertical travel and back, computes one step of the slide in or out, counts the seconds
 * the bar stands out, and clamps a dragged top. Nothing here keeps state: the caller holds the
 * left edge, the top and the seconds between calls.
 */
#include "display/view_bar_rules.h"

#include <algorithm>
#include <cmath>

namespace vm {

namespace {

constexpr std::int32_t RangeMargin = 90;
constexpr double SlideFraction = 0.12;

// Whole pixels of a left edge, the edge first rounded to whole twips.
std::int64_t WholePixels(double twips) {
    // nearbyint rounds with the default rounding mode, and integer division then drops the partial
    // pixel.
    return static_cast<std::int64_t>(std::nearbyint(twips)) / TwipsPerPixel;
}

std::int32_t Travel(const ScreenMeasures& screen) {
    // The top's travel is clamped at 0, so a screen shorter than the margin plus the bar gives no
    // travel rather than a negative one. For example, MaximisedHeight 4000 gives range 3910 and
    // travel 3715.
    return std::max(ViewBarRange(screen) - ViewBarHeight, 0);
}

} // namespace

std::int32_t ViewBarRange(const ScreenMeasures& screen) {
    return screen.MaximisedHeight - RangeMargin;
}

std::int32_t ViewBarTopFor(std::uint8_t viewBarTop, const ScreenMeasures& screen) {
    // With travel 3715, setting 128 gives 3715 / 255 * 128 = 1864.8, which rounds to 1865. Setting
    // 255 gives exactly the travel.
    return static_cast<std::int32_t>(
        std::nearbyint(static_cast<double>(Travel(screen)) / 255.0 * viewBarTop));
}

std::uint8_t ViewBarTopSetting(std::int32_t top, const ScreenMeasures& screen) {
    const std::int32_t travel = Travel(screen);
    // With no travel, every top stores as 0, and the division below is never reached.
    if (travel <= 0)
        return 0;
    // Tracing back from 1865: 1865 / 3715 * 255 = 128.01, which rounds to 128, so the place
    // survives the round trip.
    const double fraction = static_cast<double>(std::clamp(top, 0, travel)) / travel;
    return static_cast<std::uint8_t>(std::nearbyint(fraction * 255.0));
}

ViewBarSlide ViewBarSlideInStep(double left, std::int32_t screenWidth) {
    // The step moves 12% of the gap to the right edge plus one pixel, so it still advances as the
    // gap shrinks. Once the left edge's pixel reaches the last pixel, the bar snaps to one pixel
    // of width.
    if (WholePixels(left) >= screenWidth / TwipsPerPixel - 1)
        return {static_cast<double>(screenWidth - ViewBarTuckedWidth), true};
    return {left + (screenWidth - left) * SlideFraction + TwipsPerPixel, false};
}

ViewBarSlide ViewBarSlideOutStep(double left, std::int32_t screenWidth) {
    // The step runs the other way. From left 19000 on a 19200 screen, it moves (19200 - 19000 -
    // 1695) * 0.12 = -179.4 twips, then one pixel more.
    if ((screenWidth - ViewBarWidth) / TwipsPerPixel >= WholePixels(left))
        return {left, true};
    return {left + (screenWidth - left - ViewBarWidth) * SlideFraction - TwipsPerPixel, false};
}

bool ViewBarCheck(double left, std::int32_t screenWidth, int& seconds) {
    // A bar within two pixels of the edge counts as tucked, and a tucked bar sits one pixel in.
    if (left >= screenWidth - 2 * TwipsPerPixel) {
        seconds = 0;
        return false;
    }
    // The integer division makes each call add 5 seconds. Standing out, the count goes 0→5
    // (false), then 5→10 (true). It is not reset here when true.
    seconds += ViewBarCheckMs / 1000;
    return seconds > 9;
}

std::int32_t ViewBarDragTop(std::int32_t currentTop, std::int32_t mouseY, std::int32_t grabY,
                            const ScreenMeasures& screen) {
    // The sum is taken in 64 bits, so extreme mouse values cannot overflow before the clamp to
    // 0..travel.
    const std::int64_t top = std::int64_t{currentTop} + mouseY - grabY;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(top, 0, Travel(screen)));
}

} // namespace vm
