#include "display/due_date_map_rules.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace vm {

namespace {

// Room kept free under the lowest bar.
constexpr std::int64_t BottomMargin = 90;

} // namespace

std::int32_t RememberedMapBars(std::int32_t screenWidth) {
    return std::max<std::int32_t>(screenWidth / BarWidth - 2, 0) + 1;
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

    const std::int32_t rightmost = screen.FullScreenWorkWidth - BarWidth;
    const auto remembered = static_cast<std::size_t>(RememberedMapBars(screen.FullScreenWorkWidth));
    std::deque<MapBarPlace> recent;
    layout.Places.reserve(daysToGo.size());
    for (const std::int32_t days : daysToGo) {
        const std::int64_t top =
            std::int64_t{layout.Scale} * (std::int64_t{days} - earliest) + menuBarHeight;
        MapBarPlace place;
        place.Top = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(top, 0, std::numeric_limits<std::int32_t>::max()));
        place.Left = rightmost;
        // Bars come in order of their days, so a bar can only meet one placed above it.
        for (bool moved = true; moved;) {
            moved = std::any_of(recent.begin(), recent.end(), [&](const MapBarPlace& other) {
                return other.Left == place.Left && std::int64_t{other.Top} + BarHeight > place.Top;
            });
            if (moved)
                place.Left -= BarWidth;
        }
        recent.push_back(place);
        if (recent.size() > remembered)
            recent.pop_front();
        layout.Places.push_back(place);
    }
    return layout;
}

} // namespace vm
