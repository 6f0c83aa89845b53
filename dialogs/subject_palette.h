#pragma once

#include "core/store/colour.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vm {

// The colour chooser of the subject dialogs: a 7 x 7 palette of 16-pixel squares and three
// sliders whose top end means 255.

inline constexpr int PaletteColumns = 7;
inline constexpr int PaletteRows = 7;
inline constexpr int PaletteSquarePixels = 16;
inline constexpr int SliderMaximum = 255;

// The pure hue h (taken mod 240) at full brightness.
Colour HueColour(std::int32_t hue);
// Adds amount to each component and clamps each to 0..255.
Colour ShiftColour(Colour colour, std::int32_t amount);

// The colour of square (column, row). Column or row 7 (a click in the margin beyond the
// squares) continues the same formula.
Colour PaletteColour(int column, int row);
bool PaletteHasColour(Colour colour);
// The palette's colours in the order subjects made without the student's choice take them
// (a calendar's courses): every hue at middle brightness first, then lighter and darker.
std::vector<Colour> NewSubjectColours();

struct PaletteSquare {
    int Column = 0;
    int Row = 0;
    bool operator==(const PaletteSquare&) const = default;
};

// The square under a mouse-up at (x, y) pixels in a palette box of the given inner size;
// nothing for a point outside the box.
std::optional<PaletteSquare> PaletteSquareAt(double x, double y, int innerWidth, int innerHeight);

// The square the arrows go to from one square, dx columns and dy rows on; the palette's
// edges stop it.
PaletteSquare MovePaletteSquare(PaletteSquare from, int dx, int dy);
// The square that has the keyboard's focus first: the first square of the framed colour, or
// the top left one.
PaletteSquare FirstFocusedSquare(std::optional<Colour> framedColour);

// A slider position and the component value it stands for (the top means 255).
constexpr std::int32_t SliderToComponent(std::int32_t position) {
    return SliderMaximum - position;
}
constexpr std::int32_t ComponentToSlider(std::int32_t component) {
    return SliderMaximum - component;
}
Colour ColourFromSliders(std::int32_t red, std::int32_t green, std::int32_t blue);
// The pure colour of one component (0 red, 1 green, 2 blue) at value, as its strip shows it.
Colour ComponentColour(int component, std::int32_t value);

// The rounded top of the page strip: for each row d = 0..W \ 2, the column of its edge
// pixel; the row is filled in the button face colour to the right of it.
std::vector<int> BackingCurve(int innerWidth);

} // namespace vm
