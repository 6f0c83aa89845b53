#pragma once

#include "core/list/day_entries.h"
#include "core/text/utf8_text.h" // ShortenToWidth, used with the layout

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// The calendar's drawing area and the stack of bars in one day cell, in twips.
inline constexpr std::int32_t CalendarAreaWidth = 6945;
inline constexpr std::int32_t CalendarAreaHeight = 6375;
inline constexpr std::int32_t CalendarCellSize = 990;
inline constexpr std::int32_t DayBarsTop = 345;    // below the day number
inline constexpr std::int32_t DayBarsHeight = 630; // the whole stack
inline constexpr std::int32_t DayBarLeft = 15;     // from the cell's left edge
inline constexpr std::int32_t DayBarWidth = 975;
inline constexpr std::int32_t DayBarTitleLeft = 30;
inline constexpr std::int32_t DayBarTitleWidth = 960; // a longer title loses its end
inline constexpr std::size_t MostTitledBars = 3;      // from four on: separating lines instead
// The bar titles' size: the smallest that reads easily; three lines of it fill the stack.
inline constexpr double DayBarTitlePoints = 9;

inline constexpr Colour WhiteText = Rgb(255, 255, 255);
inline constexpr Colour BlackText = Rgb(0, 0, 0);

// One project's bar in a day cell, relative to the cell's top-left corner.
struct DayBar {
    std::int32_t Top = 0;
    std::int32_t Height = 0; // drawn as Height / 15 + 1 pixel rows; the next bar covers the last
    vm::Colour Colour;
    bool TitleShown = false;
    vm::Colour TitleColour = BlackText;
    std::optional<std::int32_t> SeparatorY; // a black line on the bar's lowest row
};

// The bars of a day with these entries, top to bottom.
std::vector<DayBar> DayBars(const std::vector<DayEntry>& entries);

// White on a dark subject colour (red + green + blue below 300), black otherwise.
Colour TitleColourOn(Colour colour);

} // namespace vm
