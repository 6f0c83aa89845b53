#pragma once

#include "core/twips.h"

#include <cstdint>

namespace vm {

// The view bar's size in twips when it stands out, and the tucked width (one pixel).
inline constexpr std::int32_t ViewBarWidth = 1695;
inline constexpr std::int32_t ViewBarHeight = 195;
inline constexpr std::int32_t ViewBarTuckedWidth = TwipsPerPixel;
inline constexpr int ViewBarSlideTickMs = 50;
inline constexpr int ViewBarWaitMs = 2500;
inline constexpr int ViewBarCheckMs = 5000;

// The bar's vertical range: its top runs from 0 to ViewBarRange(screen) - ViewBarHeight.
std::int32_t ViewBarRange(const ScreenMeasures& screen);

// The top for a stored place (0 the top of the range, 255 its bottom), in twips.
std::int32_t ViewBarTopFor(std::uint8_t viewBarTop, const ScreenMeasures& screen);
// The stored place for a top, rounded to the nearest whole number (halves to even).
std::uint8_t ViewBarTopSetting(std::int32_t top, const ScreenMeasures& screen);

// The bar's left edge in twips (real numbers: each step moves by a fraction of the way);
// its right edge stays at the screen's edge, so the width is the screen width less it.
struct ViewBarSlide {
    double Left = 0;
    bool Done = false;
};

// One step of tucking into the edge: done once only the last pixel shows.
ViewBarSlide ViewBarSlideInStep(double left, std::int32_t screenWidth);
// One step of coming out: done once the whole bar shows.
ViewBarSlide ViewBarSlideOutStep(double left, std::int32_t screenWidth);

// The 5-second check: counts the seconds the bar stands out (reset while it is tucked);
// true when it has stood out long enough to tuck in.
bool ViewBarCheck(double left, std::int32_t screenWidth, int& seconds);

// The top while the grip is dragged: moved by the mouse's travel since it took the grip,
// kept within the range.
std::int32_t ViewBarDragTop(std::int32_t currentTop, std::int32_t mouseY, std::int32_t grabY,
                            const ScreenMeasures& screen);

} // namespace vm
