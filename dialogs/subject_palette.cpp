/*
 * Computes the subject palette. Each column takes a hue from a 240-step wheel, and each row shifts
 * all three channels by a fixed amount, clamped to 0..255. The same colour function serves
 * drawing, finding a colour's square, the colours offered to new subjects and the focused square.
 * Pixel positions are mapped to squares and slider values to colours, and a cosine backing curve
 * is built.
 */
#include "dialogs/subject_palette.h"

#include <algorithm>
#include <cmath>

#include "core/app_state.h"

namespace vm {

namespace {

// numerator / denominator rounded to the nearest whole number, halves to even
// (denominator > 0).
std::int32_t DivideRoundEven(std::int32_t numerator, std::int32_t denominator) {
    // C++ division truncates toward zero; a negative remainder moves the quotient down so the
    // result is floored.
    std::int32_t quotient = numerator / denominator;
    std::int32_t remainder = numerator % denominator;
    if (remainder < 0) {
        quotient -= 1;
        remainder += denominator;
    }
    const std::int32_t twice = 2 * remainder;
    // For example, 765 / 40 gives 19 remainder 5 and stays 19, while 5100 / 40 (127.5) rounds to
    // the even 128.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += 1;
    return quotient;
}

int RoundEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

std::int32_t HueComponent(std::int32_t hue, std::int32_t component) {
    // Each component's ramp is offset by 80 hue steps: it rises over 40 steps, stays full for 80,
    // falls over 40 and is zero for the remaining 80. Hue 0 gives Rgb(255, 0, 255).
    std::int32_t o = (hue - 80 * component + 40) % 240;
    if (o < 0)
        o += 240;
    if (o < 40)
        return DivideRoundEven(o * 255, 40);
    if (o <= 120)
        return 255;
    // 40800 is 160 * 255, so the ramp falls from 255 at 120 to 0 at 160.
    if (o < 160)
        return DivideRoundEven(40800 - 255 * o, 40);
    return 0;
}

} // namespace

Colour HueColour(std::int32_t hue) {
    hue %= 240;
    return Rgb(HueComponent(hue, 0), HueComponent(hue, 1), HueComponent(hue, 2));
}

Colour ShiftColour(Colour colour, std::int32_t amount) {
    const auto shift = [amount](std::int32_t value) {
        return std::clamp(value + amount, 0, 255);
    };
    return Rgb(shift(colour.Red), shift(colour.Green), shift(colour.Blue));
}

// Row 3 shifts by 11 and row 0 by -100, so PaletteColour(0, 0) is Rgb(155, 0, 155).
Colour PaletteColour(int column, int row) {
    // 34 and 37 are 240 / 7 and 260 / 7 rounded.
    return ShiftColour(HueColour(34 * column), 37 * row - 100);
}

bool PaletteHasColour(Colour colour) {
    for (int column = 0; column < PaletteColumns; ++column) {
        for (int row = 0; row < PaletteRows; ++row) {
            if (PaletteColour(column, row) == colour)
                return true;
        }
    }
    return false;
}

std::vector<Colour> NewSubjectColours() {
    std::vector<Colour> colours;
    // Rows run outward from row 3, the row with the smallest shift, and a colour already listed is
    // skipped.
    for (const int row : {3, 2, 4, 1, 5, 0, 6}) {
        for (int column = 0; column < PaletteColumns; ++column) {
            const Colour colour = PaletteColour(column, row);
            if (std::find(colours.begin(), colours.end(), colour) == colours.end())
                colours.push_back(colour);
        }
    }
    return colours;
}

std::optional<PaletteSquare> PaletteSquareAt(double x, double y, int innerWidth, int innerHeight) {
    if (x < 0 || y < 0 || x > innerWidth || y > innerHeight)
        return std::nullopt;
    // Coordinates are rounded half to even before the division by PaletteSquarePixels.
    return PaletteSquare{RoundEven(x) / PaletteSquarePixels, RoundEven(y) / PaletteSquarePixels};
}

PaletteSquare MovePaletteSquare(PaletteSquare from, int dx, int dy) {
    return {std::clamp(from.Column + dx, 0, PaletteColumns - 1),
            std::clamp(from.Row + dy, 0, PaletteRows - 1)};
}

PaletteSquare FirstFocusedSquare(std::optional<Colour> framedColour) {
    if (framedColour) {
        for (int row = 0; row < PaletteRows; ++row) {
            for (int column = 0; column < PaletteColumns; ++column) {
                if (PaletteColour(column, row) == *framedColour)
                    return {column, row};
            }
        }
    }
    // No colour, or one not on the palette, gives a value-initialised square.
    return {};
}

Colour ColourFromSliders(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return Rgb(SliderToComponent(red), SliderToComponent(green), SliderToComponent(blue));
}

Colour ComponentColour(int component, std::int32_t value) {
    return Rgb(component == 0 ? value : 0, component == 1 ? value : 0, component == 2 ? value : 0);
}

std::vector<int> BackingCurve(int innerWidth) {
    const int c = innerWidth / 2;
    const double e = innerWidth / 2;
    std::vector<int> curve;
    if (c <= 0)
        return curve;
    constexpr double Pi = 3.14159;
    const double half = c / 2.0;
    // For width 10, c is 5 and the six points are 1, 2, 4, 7, 9 and 10.
    for (int d = 0; d <= c; ++d) {
        if (d <= half)
            curve.push_back(RoundEven(e - std::cos(d / static_cast<double>(c) * Pi) * e + 1));
        else
            curve.push_back(RoundEven(innerWidth - e + std::cos(Pi * (0.5 - (d - half) / c)) * e));
    }
    return curve;
}

} // namespace vm
