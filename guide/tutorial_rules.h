#pragma once

#include "core/store/colour.h"

#include <array>
#include <cstdint>

namespace vm {

// The arithmetic of the tutorials' text box and pointer, in twips.

// A coordinate that MoveXY leaves as it is.
inline constexpr std::int32_t KeepPosition = -32768;

// The text box and the pointer's bars, at design size.
inline constexpr std::int32_t TutorialBoxWidth = 5475;
inline constexpr std::int32_t TutorialBoxHeight = 2055;
inline constexpr std::int32_t PointerThickness = 45;
inline constexpr int MoveTimerInterval = 50; // ms

struct GlideStep {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    bool Arrived = false; // the timer stops after this tick
};

// One tick of the box's glide towards (targetX, targetY): each axis at least 30 twips away
// covers 15 % of the distance plus one pixel. The box has arrived once no axis moves any
// more: both are closer than 30 twips.
GlideStep NextGlideStep(std::int32_t left, std::int32_t top, std::int32_t targetX,
                        std::int32_t targetY);

// The colour between two colours at ratio 0 (first) to 1 (second), each component rounded.
Colour BlendColour(Colour first, Colour second, double ratio);

// The box's gradient: for the line starting at x (0 to twice the inner width), the colour
// from white to a pale blue.
Colour GradientColour(std::int32_t x, std::int32_t innerWidth);

struct TwipsBox {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const TwipsBox&) const = default;
};

// The four bars that frame a control whose top-left corner is (a, b) on the screen:
// left, right, top, bottom.
std::array<TwipsBox, 4> PointerBars(std::int32_t a, std::int32_t b, std::int32_t width,
                                    std::int32_t height);

// The box position that centres it in the work area (screen width and height in twips).
std::int32_t CentredBoxLeft(std::int32_t screenWidth);
std::int32_t CentredBoxTop(std::int32_t screenHeight);
// The box's top that leaves its lower edge 300 twips above a dialog centred on the screen.
std::int32_t BoxTopAbove(std::int32_t screenHeight, std::int32_t dialogHeight);
// The box's top just out of sight above the screen: factor times its height.
std::int32_t BoxTopOffScreen(double factor);

// How long TypeText waits after a character: delay plus up to 100 ms more.
int TypingPause(int delay, double randomFraction);

} // namespace vm
