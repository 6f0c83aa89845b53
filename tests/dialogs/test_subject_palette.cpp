/*
 * Tests the pure colour helpers behind the subject palette: the 7 by 7 grid and the margin beyond
 * it, the order of colours handed to new subjects, the packed stored form of a colour, hit-testing
 * a mouse point, the slider mapping, the backing curve and arrow-key moves of the focus mark.
 * Expected grid colours are kept as RRGGBB text and compared through AsRrggbb, so a failure prints
 * readable hex.
 */
#include "dialogs/subject_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "core/app_state.h"

namespace vm {
namespace {

// Red, green and blue as RRGGBB; rows j = 0..6, columns i = 0..6.
constexpr std::array<std::array<const char*, 7>, 7> ExpectedPalette = {{
    {"9B009B", "9B0000", "9B4E00", "0F9B00", "009B02", "005B9B", "00009B"},
    {"C000C0", "C00000", "C07300", "34C000", "00C027", "0080C0", "0000C0"},
    {"E500E5", "E5000C", "E59800", "59E500", "00E54C", "00A5E5", "0000E5"},
    {"FF0BFF", "FF0B31", "FFBD0B", "7EFF0B", "0BFF71", "0BCAFF", "250BFF"},
    {"FF30FF", "FF3056", "FFE230", "A3FF30", "30FF96", "30EFFF", "4A30FF"},
    {"FF55FF", "FF557B", "FFFF55", "C8FF55", "55FFBB", "55FFFF", "6F55FF"},
    {"FF7AFF", "FF7AA0", "FFFF7A", "EDFF7A", "7AFFE0", "7AFFFF", "947AFF"},
}};

// Two upper-case hex digits per component: six digits plus the terminator fill the 8-byte buffer.
// For example, Rgb(1, 2, 3) gives "010203".
std::string AsRrggbb(Colour colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour.Red, colour.Green, colour.Blue);
    return text;
}

// Each square must match the table, and PaletteHasColour must accept it.
TEST(SubjectPalette, EverySquareHasItsColour) {
    for (int j = 0; j < PaletteRows; ++j) {
        for (int i = 0; i < PaletteColumns; ++i) {
            const auto expected =
                ExpectedPalette[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
            EXPECT_EQ(AsRrggbb(PaletteColour(i, j)), expected) << "column " << i << ", row " << j;
            EXPECT_TRUE(PaletteHasColour(PaletteColour(i, j)));
        }
    }
}

TEST(SubjectPalette, MarginSquaresContinueTheFormula) {
    // Column 7 is hue 238, row 7 the offset 159.
    EXPECT_EQ(PaletteColour(7, 0), Rgb(142, 0, 155));
    EXPECT_EQ(PaletteColour(0, 7), Rgb(255, 159, 255));
}

// There is one colour per square, 49 in all, with none repeated. The first seven are row 3 across
// every column, and the eighth moves to row 2, column 0.
TEST(SubjectPalette, NewSubjectsTakeEveryHueBeforeAShadeOfOne) {
    const std::vector<Colour> colours = NewSubjectColours();
    ASSERT_EQ(colours.size(), 49u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(AsRrggbb(colours[i]), ExpectedPalette[3][i]) << i;
    EXPECT_EQ(AsRrggbb(colours[7]), ExpectedPalette[2][0]);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        EXPECT_TRUE(PaletteHasColour(colours[i])) << i;
        EXPECT_EQ(std::count(colours.begin(), colours.end(), colours[i]), 1) << i;
    }
}

// Grey, a colour one step off a grid square in green, -1 and a default Colour are all rejected.
TEST(SubjectPalette, ColoursOffThePaletteAreNotFound) {
    for (const Colour colour :
         {Rgb(128, 128, 128), Rgb(0x9B, 0x4F, 0), Colour::FromStored(-1), Colour{}})
        EXPECT_FALSE(PaletteHasColour(colour)) << colour.Stored();
}

// The stored integer holds red in its lowest byte, then green, then blue. For example, 0x123456
// reads as red 0x56, green 0x34 and blue 0x12. A fourth part keeps the top byte, so Stored gives
// back the exact value; Shown drops it.
TEST(SubjectPalette, StoredColoursReadBbggrr) {
    struct Case {
        std::int32_t Stored;
        Colour Parts;
    };
    const Case cases[] = {
        {255, {255, 0, 0}},
        {0x00FF00, {0, 255, 0}},
        {0xFF0000, {0, 0, 255}},
        {0x123456, {0x56, 0x34, 0x12}},
        {8421504, {128, 128, 128}},
        {0xFFFFFF, {255, 255, 255}},
        {0, {0, 0, 0}},
        {0x01FE00FF, {255, 0, 254, 1}}, // a damaged value keeps its top byte
        {-1, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Colour::FromStored(c.Stored), c.Parts) << c.Stored;
        EXPECT_EQ(c.Parts.Stored(), c.Stored);
        EXPECT_EQ(c.Parts.Shown(), Rgb(c.Parts.Red, c.Parts.Green, c.Parts.Blue)) << c.Stored;
    }
}

// The cases fit points rounded to whole pixels with halves going to the even neighbour, then
// mapped to squares 16 pixels apart. For example, 15.4 becomes 15 (square 0) and 15.5 becomes 16
// (square 1). A point on the box's far edge still lands in margin square 7, while one beyond it
// lands in none.
TEST(SubjectPalette, SquareUnderTheMouse) {
    struct Case {
        double X, Y;
        std::optional<PaletteSquare> Square;
    };
    // The palette box is 118 x 113 pixels.
    const Case cases[] = {
        {0, 0, PaletteSquare{0, 0}},
        {15.4, 15.4, PaletteSquare{0, 0}},
        {15.5, 31.5, PaletteSquare{1, 2}}, // 15.5 rounds to 16, 31.5 to 32
        {14.5, 16, PaletteSquare{0, 1}},   // 14.5 rounds to 14
        {111, 111, PaletteSquare{6, 6}},
        {118, 113, PaletteSquare{7, 7}}, // the margin beyond the squares
        {-0.5, 10, std::nullopt},
        {10, -1, std::nullopt},
        {118.5, 10, std::nullopt},
        {10, 114, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteSquareAt(c.X, c.Y, 118, 113), c.Square) << c.X << ", " << c.Y;
}

// Sliders run inverted, with component = 255 - slider, so 127 gives 128 and 205 gives 50. The loop
// shows that the two conversions undo each other over 0 to 255.
TEST(SubjectPalette, SlidersCountFromTheTop) {
    EXPECT_EQ(ColourFromSliders(127, 127, 127), Rgb(128, 128, 128));
    EXPECT_EQ(ColourFromSliders(0, 255, 255), Rgb(255, 0, 0));
    EXPECT_EQ(ColourFromSliders(255, 0, 205), Rgb(0, 255, 50));
    for (int value = 0; value <= 255; ++value)
        EXPECT_EQ(SliderToComponent(ComponentToSlider(value)), value);
}

// A width of 49 gives 25 points that rise from 1 to 49 and never fall, with 25 in the middle. A
// width of 1 gives no points.
TEST(SubjectPalette, BackingCurveRunsFromTheLeftEdgeToTheRight) {
    const std::vector<int> curve = BackingCurve(49); // the strip is 735 twips wide
    ASSERT_EQ(curve.size(), 25u);
    EXPECT_EQ(curve.front(), 1);
    EXPECT_EQ(curve[12], 25);
    EXPECT_EQ(curve.back(), 49);
    for (std::size_t d = 1; d < curve.size(); ++d)
        EXPECT_LE(curve[d - 1], curve[d]) << d;
    EXPECT_TRUE(BackingCurve(1).empty());
}

// Each axis is clamped to 0 to 6 on its own, so moving (6, 0) by (1, 1) keeps column 6 and still
// moves to row 1.
TEST(SubjectPalette, ArrowsMoveTheMarkAndTheEdgesStopIt) {
    struct Case {
        PaletteSquare From;
        int Dx, Dy;
        PaletteSquare To;
    };
    const Case cases[] = {
        {{3, 3}, 1, 0, {4, 3}},  {{3, 3}, -1, 0, {2, 3}}, {{3, 3}, 0, 1, {3, 4}},
        {{3, 3}, 0, -1, {3, 2}}, {{0, 0}, -1, 0, {0, 0}}, {{0, 0}, 0, -1, {0, 0}},
        {{6, 6}, 1, 0, {6, 6}},  {{6, 6}, 0, 1, {6, 6}},  {{6, 0}, 1, 1, {6, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MovePaletteSquare(c.From, c.Dx, c.Dy), c.To)
            << c.From.Column << "," << c.From.Row << " by " << c.Dx << "," << c.Dy;
    }
}

// The mark starts on the square showing the given colour. A colour off the grid, or no colour,
// starts it at (0, 0).
TEST(SubjectPalette, TheMarkStartsOnTheFramedColour) {
    EXPECT_EQ(FirstFocusedSquare(PaletteColour(4, 5)), (PaletteSquare{4, 5}));
    EXPECT_EQ(FirstFocusedSquare(Rgb(128, 128, 128)), (PaletteSquare{0, 0}));
    EXPECT_EQ(FirstFocusedSquare(std::nullopt), (PaletteSquare{0, 0}));
}

} // namespace
} // namespace vm
