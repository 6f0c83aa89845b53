/*
 * Computes the pixel rows that round off the tab column's lower right corner and the two rows that
 * join a selected heading to the text, with no widgets involved.
 */
#include "guide/help_geometry.h"

#include <cmath>

namespace vm {

namespace {

int Round(double value) {
    // nearbyint rounds in the current rounding mode, which by default sends halves to the even
    // neighbour.
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

std::vector<CornerRow> RoundedCornerRows(int width, int height) {
    constexpr int Steps = 6400;
    constexpr double HalfPi = 1.57079632679489661923;
    std::vector<CornerRow> rows;
    int previous = 0;
    bool first = true;
    for (int step = 0; step <= Steps; ++step) {
        const double a = HalfPi * step / Steps;
        // At a = 0 this gives y = height - 96 and x = width; at a = pi/2 it gives y = height and x
        // = width - 120. Since y only grows, each row keeps the first sample that reaches it,
        // which has the largest x on that row.
        const int y = Round(height + (120 * std::sin(a) - 120) * 0.8);
        if (first || y != previous)
            rows.push_back({y, Round(width - 120 + 120 * std::cos(a))});
        previous = y;
        first = false;
    }
    return rows;
}

TabMarkRows TabMarksFor(int headingTop, int headingHeight) {
    // For a heading at row 40 that is 17 high, the marks are rows 39 and 57.
    return {headingTop - 1, headingTop + headingHeight};
}

} // namespace vm
