#pragma once

#include <cstdint>

namespace vm {

inline constexpr std::int32_t TwipsPerPixel = 15;

// Fixed window sizes that the settings and the list placement compute with.
inline constexpr std::int32_t BarWidth = 4140; // project bar
inline constexpr std::int32_t BarHeight = 405; // project bar
inline constexpr std::int32_t PanelWidth = BarWidth;
inline constexpr std::int32_t MenuBarHeight = 315;

// Screen measures in twips, read from the primary screen by the platform layer at start and
// again whenever the desktop's screens or panels change.
struct ScreenMeasures {
    std::int32_t FullScreenWorkWidth = 1920 * TwipsPerPixel; // W
    std::int32_t MaximisedHeight = 1050 * TwipsPerPixel;     // H
    std::int32_t ScreenWidth = 1920 * TwipsPerPixel;
    std::int32_t ScreenHeight = 1080 * TwipsPerPixel;
    // The top-left corner of the primary screen's work area, in pixels of the whole desktop.
    // Every window position in twips counts from it, so the column stays beside a panel or a
    // dock and on the primary monitor.
    std::int32_t OriginX = 0;
    std::int32_t OriginY = 0;

    bool operator==(const ScreenMeasures&) const = default;
};

} // namespace vm
