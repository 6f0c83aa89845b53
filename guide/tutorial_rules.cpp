/*
 * Holds the tutorials' arithmetic, apart from any widget: the box's glide, the colours of its
 * gradient, the pointer's bars and the box's resting places, all in twips. Every conversion of a
 * real number to a whole one goes through Rounded.
 */
#include "guide/tutorial_rules.h"

#include "core/app_state.h"

#include <cmath>
#include <cstdlib>

namespace vm {

namespace {

// Halves to even, like every conversion of a real number to a whole one.
std::int32_t Rounded(double value) {
    // std::nearbyint follows the current rounding mode, which is round-half-to-even by default:
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

std::int32_t GlideAxis(std::int32_t position, std::int32_t target) {
    const std::int32_t distance = target - position;
    if (std::abs(distance) < 30)
        return position;
    const int sign = distance > 0 ? 1 : -1;
    // From 0 towards 1000: 0 + 150 + 15 = 165. From 0 towards 40: 0 + 6 + 15 = 21, and the 19
    // twips left are under 30, so the axis stops there, short of the target.
    return Rounded(position + 0.15 * distance + 15.0 * sign);
}

} // namespace

GlideStep NextGlideStep(std::int32_t left, std::int32_t top, std::int32_t targetX,
                        std::int32_t targetY) {
    GlideStep step;
    step.Left = GlideAxis(left, targetX);
    step.Top = GlideAxis(top, targetY);
    // Arrival is judged only by whether anything moved, so the box can rest up to 29 twips from
    // its target on each axis.
    step.Arrived = step.Left == left && step.Top == top;
    return step;
}

Colour BlendColour(Colour first, Colour second, double ratio) {
    const auto mix = [ratio](std::uint8_t from, std::uint8_t to) {
        return Rounded(from * (1.0 - ratio) + to * ratio);
    };
    return Rgb(mix(first.Red, second.Red), mix(first.Green, second.Green),
               mix(first.Blue, second.Blue));
}

Colour GradientColour(std::int32_t x, std::int32_t innerWidth) {
    // A width of zero would divide by zero in the ratio below.
    if (innerWidth <= 0)
        return Rgb(255, 255, 255);
    // At x equal to the inner width the ratio is 0.5: red 239.5 rounds to 240 and green 243.5 to
    // 244, while blue stays 255.
    return BlendColour(Rgb(255, 255, 255), Rgb(224, 232, 255),
                       static_cast<double>(x) / (2.0 * innerWidth));
}

std::array<TwipsBox, 4> PointerBars(std::int32_t a, std::int32_t b, std::int32_t width,
                                    std::int32_t height) {
    constexpr std::int32_t t = PointerThickness;
    // The left and right bars are 2t taller than the area so that they also cover the four
    // corners; the top and bottom bars span only the width.
    return {{
        {a - t, b - t, t, height + 2 * t},     // left
        {a + width, b - t, t, height + 2 * t}, // right
        {a, b - t, width, t},                  // top
        {a, b + height, width, t},             // bottom
    }};
}

std::int32_t CentredBoxLeft(std::int32_t screenWidth) {
    return (screenWidth - TutorialBoxWidth) / 2;
}

std::int32_t CentredBoxTop(std::int32_t screenHeight) {
    return (screenHeight - TutorialBoxHeight) / 2;
}

std::int32_t BoxTopAbove(std::int32_t screenHeight, std::int32_t dialogHeight) {
    // Screen 9000, dialog 3000: 3000 − 2055 − 300 = 645.
    return Rounded((screenHeight - dialogHeight) / 2.0 - TutorialBoxHeight - 300);
}

std::int32_t BoxTopOffScreen(double factor) {
    // With a factor of 2 the top is −4110, two box heights above the work area.
    return Rounded(-factor * TutorialBoxHeight);
}

int TypingPause(int delay, double randomFraction) {
    // With delay 300 and fraction 0.5 the pause is 350 ms.
    return static_cast<int>(std::nearbyint(delay + 100.0 * randomFraction));
}

} // namespace vm
