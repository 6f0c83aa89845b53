#pragma once

#include "core/twips.h"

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

// Lays out the bars of daysToGo (the shown projects' days to go, most overdue first):
// down the right edge of the work area at a height proportional to the days after
// earliest, under the menu bar, with a bar that would overlap one of the bars placed just
// before it moved left by whole bar widths. latest and earliest are the span of the days.
DueDateMapLayout LayOutDueDateMap(const std::vector<std::int32_t>& daysToGo, std::int32_t earliest,
                                  std::int32_t latest, const ScreenMeasures& screen,
                                  std::int32_t menuBarHeight = MenuBarHeight);

// How many of the last placed bars a new bar is checked against: one more than the columns
// that fit beside the rightmost one, less one.
std::int32_t RememberedMapBars(std::int32_t screenWidth);

} // namespace vm
