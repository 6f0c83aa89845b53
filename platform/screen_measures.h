#pragma once

#include "core/twips.h"

namespace vm {

// The primary screen in twips: its available geometry gives the full-screen work width,
// the maximised height and the origin of every window position, its whole geometry the
// screen width and height.
ScreenMeasures ReadScreenMeasures();

constexpr int TwipsToPixels(int twips) {
    return twips / TwipsPerPixel;
}
constexpr int PixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}

} // namespace vm
