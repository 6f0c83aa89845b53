#pragma once

#include "core/store/colour.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

struct PageRegion {
    std::int32_t Left, Top, Width, Height; // percent of the printable page
};

// Where each of the calendar's page layouts puts a month.
inline constexpr std::array<PageRegion, 7> PageRegions = {{
    {1, 1, 98, 98},  // one month per page
    {1, 1, 98, 47},  // upper half
    {1, 52, 98, 47}, // lower half
    {1, 1, 48, 48},  // upper left quarter
    {51, 1, 48, 48}, // upper right quarter
    {1, 51, 48, 48}, // lower left quarter
    {51, 51, 48, 48} // lower right quarter
}};

// One thing drawn on a printed page, in twips from the corner of the printable area.
struct PrintOp {
    enum class Kind { Text, Line, Fill };
    Kind OpKind = Kind::Text;
    std::int32_t Page = 0; // from 0
    // Text: the top-left corner of the text. Line: its two ends. Fill: two opposite
    // corners, both edges included.
    std::int32_t X = 0, Y = 0, X2 = 0, Y2 = 0;
    std::int32_t Points = 0; // text size
    vm::Colour Colour;
    std::string Text; // UTF-8
};

// A whole printout, ready to paint.
struct PrintDocument {
    std::vector<PrintOp> Ops;
    std::int32_t Pages = 0;
    bool Landscape = false;
};

// The printer's text measures in twips, for a text in the print font at a size in points.
struct TextMeasure {
    std::function<std::int32_t(std::string_view text, std::int32_t points)> Width;
    // The height of a line of text, as the printer reports it for "I".
    std::function<std::int32_t(std::int32_t points)> Height;
};

} // namespace vm
