#pragma once

#include <cstdint>

namespace vm {

inline constexpr std::int32_t TwipsPerPixel = 15;

// Fixed window sizes that the settings and the list placement compute with.
inline constexpr std::int32_t BarWidth = 4140; // project bar
inline constexpr std::int32_t BarHeight = 405; // project bar
inline constexpr std::int32_t PanelWidth = BarWidth;
inline constexpr std::int32_t MenuBarHeight = 315;

// Screen measures in twips, read once from the primary screen by the platform layer.
struct ScreenMeasures {
    std::int32_t FullScreenWorkWidth = 1920 * TwipsPerPixel; // W
    std::int32_t MaximisedHeight = 1050 * TwipsPerPixel;     // H
    std::int32_t ScreenWidth = 1920 * TwipsPerPixel;
    std::int32_t ScreenHeight = 1080 * TwipsPerPixel;
};

} // namespace vm
