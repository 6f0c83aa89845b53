#include "display/due_date_map_rules.h"

#include <algorithm>
#include <limits>

namespace vm {

namespace {

// Room kept free under the lowest bar.
constexpr std::int64_t BottomMargin = 90;

} // namespace

std::int32_t MapColumnsThatFit(std::int32_t screenWidth) {
    return std::max<std::int32_t>(screenWidth / BarWidth, 1);
}

DueDateMapLayout LayOutDueDateMap(const std::vector<std::int32_t>& daysToGo, std::int32_t earliest,
                                  std::int32_t latest, const ScreenMeasures& screen,
                                  std::int32_t menuBarHeight) {
    DueDateMapLayout layout;
    if (latest == earliest)
        return layout;
    layout.EnoughSpread = true;

    // Days read from a damaged file can lie far apart; the span is taken in 64 bits.
    const std::int64_t span = std::int64_t{latest} - earliest;
    const std::int64_t room =
        std::int64_t{screen.MaximisedHeight} - BottomMargin - menuBarHeight - BarHeight;
    layout.Scale = static_cast<std::int32_t>(std::max<std::int64_t>(room / span, 0));
    const std::int64_t lowestTop =
        std::max<std::int64_t>(std::int64_t{screen.MaximisedHeight} - BottomMargin - BarHeight, 0);

    const std::int32_t rightmost = screen.FullScreenWorkWidth - BarWidth;
    const std::size_t columns =
        static_cast<std::size_t>(MapColumnsThatFit(screen.FullScreenWorkWidth));
    const std::size_t band = std::min<std::size_t>(MapBandColumns, columns);
    // The tops of the bars in each column, from the right; a column's bars come in order.
    std::vector<std::vector<std::int64_t>> tops(columns);
    const auto freeAt = [&](std::size_t column, std::int64_t top) {
        return std::none_of(tops[column].begin(), tops[column].end(), [&](std::int64_t other) {
            return other < top + BarHeight && other + BarHeight > top;
        });
    };
    const auto bottomOf = [&](std::size_t column) {
        return tops[column].empty() ? std::int64_t{0} : tops[column].back() + BarHeight;
    };
    // The column of the first n whose bars end highest: a bar put under them moves least.
    const auto leastFilled = [&](std::size_t n) {
        std::size_t best = 0;
        for (std::size_t column = 1; column < n; ++column)
            if (bottomOf(column) < bottomOf(best))
                best = column;
        return best;
    };

    layout.Places.reserve(daysToGo.size());
    for (const std::int32_t days : daysToGo) {
        const std::int64_t wanted = std::clamp<std::int64_t>(
            std::int64_t{layout.Scale} * (std::int64_t{days} - earliest) + menuBarHeight, 0,
            std::numeric_limits<std::int32_t>::max());
        // Beside the bars of the same days within the band; when the band is full there, under
        // the bars of its least filled column, so that no bar covers another and the map stays
        // a few columns wide. Only a band full to the bottom spills further left.
        std::size_t column = 0;
        std::int64_t top = wanted;
        while (column < band && !freeAt(column, top))
            ++column;
        if (column == band) {
            column = leastFilled(band);
            top = std::max(wanted, bottomOf(column));
            if (top > lowestTop) {
                column = band;
                top = wanted;
                while (column < columns && !freeAt(column, top))
                    ++column;
                if (column == columns) {
                    column = leastFilled(columns);
                    top = std::min(std::max(wanted, bottomOf(column)), lowestTop);
                }
            }
        }
        tops[column].push_back(top);
        MapBarPlace place;
        place.Left = rightmost - static_cast<std::int32_t>(column) * BarWidth;
        place.Top = static_cast<std::int32_t>(top);
        layout.Places.push_back(place);
    }
    return layout;
}

} // namespace vm
