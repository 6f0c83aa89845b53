#pragma once

#include <cstdint>
#include <vector>

// The tab column's drawing in pixels of the column, computed without a screen.

namespace vm {

// One row of the rounded lower right corner: painted in the window's colour from X to the
// right edge.
struct CornerRow {
    int Y = 0;
    int X = 0;
    bool operator==(const CornerRow&) const = default;
};

// The rows outside a quarter ellipse of 120 x 96 pixels in the column's lower right corner,
// one per row the ellipse's edge passes, from its top down.
std::vector<CornerRow> RoundedCornerRows(int width, int height);

// The two rows beside a heading at the column's right edge that join the selected heading
// to the text like a tab: just above it and just below it.
struct TabMarkRows {
    int Above = 0;
    int Below = 0;
};
TabMarkRows TabMarksFor(int headingTop, int headingHeight);

} // namespace vm
