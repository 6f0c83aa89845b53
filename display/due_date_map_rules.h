#pragma once

#include "core/twips.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vm {

// Where the view by due dates puts each bar, in twips from the work area's corner.
struct MapBarPlace {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
};

struct DueDateMapLayout {
    // False when the shown projects are all due on one day (or there are none): the view
    // has nothing to spread out, and the screen is left as it was.
    bool EnoughSpread = false;
    std::int32_t Scale = 0;          // twips per day
    std::vector<MapBarPlace> Places; // one per entry of daysToGo, in the same order
};

// How many columns of bars the map keeps to at most while there is room below: a narrow
// band at the right edge that the eye can follow down.
inline constexpr std::size_t MapBandColumns = 3;

// Lays out the bars of daysToGo (the shown projects' days to go, most overdue first):
// down the right edge of the work area at a height proportional to the days after
// earliest, under the menu bar. A bar that would overlap one already placed moves left by
// whole bar widths within the band; with the band full at that height it goes under the
// bars of the band's least filled column instead. No bar covers another while the band has
// room down to the bottom; then further columns to the left take the rest. latest and
// earliest are the span of the days.
DueDateMapLayout LayOutDueDateMap(const std::vector<std::int32_t>& daysToGo, std::int32_t earliest,
                                  std::int32_t latest, const ScreenMeasures& screen,
                                  std::int32_t menuBarHeight = MenuBarHeight);

// How many columns of bars fit side by side on the screen (at least one).
std::int32_t MapColumnsThatFit(std::int32_t screenWidth);

} // namespace vm
