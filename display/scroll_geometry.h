#pragma once

#include <cstdint>

namespace vm {

inline constexpr std::int32_t ArrowHeight = 255;   // Uplbl, and Downlbl with a right border
inline constexpr std::int32_t ThumbTrackTop = 270; // ArrowHeight + 15: the list's beginning
inline constexpr std::int32_t MinThumbHeight = 600;
inline constexpr std::int32_t ArrowStepTwips = 150; // one ScrollTimer tick moves the list this far
inline constexpr int ScrollTickMs = 50;

// The thumb's height: the visible share of the track, at least 600.
std::int32_t ThumbHeight(std::int32_t innerHeight, std::int32_t panelHeight, std::int32_t panelTag);

// k: list twips per thumb twip. A thumb held at its minimum height would otherwise leave the
// end of a long column out of reach, so then k grows until the thumb's lowest place shows it.
double ScrollRatio(std::int32_t panelTag, std::int32_t panelHeight, std::int32_t menuBarHeight,
                   std::int32_t innerHeight);

// Where the bars stand for a thumb top: 0 at the track's top, negative further down.
std::int32_t ScrollOffset(std::int32_t thumbTop, double k);

// The top of Downlbl in a scroll bar of that inner height.
std::int32_t DownArrowTop(std::int32_t innerHeight);

std::int32_t ArrowDownTop(std::int32_t thumbTop, double k, std::int32_t thumbHeight,
                          std::int32_t downTop);
std::int32_t ArrowUpTop(std::int32_t thumbTop, double k, std::int32_t upHeight = ArrowHeight);
// The distance a drag may move the thumb.
std::int32_t LimitDrag(std::int32_t thumbTop, std::int32_t delta, std::int32_t thumbHeight,
                       std::int32_t upHeight, std::int32_t downTop);
// The thumb top that moves the list by `bars` bars of barHeight (down for positive), held
// inside the track.
std::int32_t WheelThumbTop(std::int32_t thumbTop, double k, std::int32_t bars,
                           std::int32_t barHeight, std::int32_t thumbHeight, std::int32_t downTop);
std::int32_t PageDownTop(std::int32_t thumbTop, std::int32_t thumbHeight, std::int32_t innerHeight,
                         std::int32_t downHeight);
std::int32_t PageUpTop(std::int32_t thumbTop, std::int32_t thumbHeight,
                       std::int32_t upHeight = ArrowHeight);

} // namespace vm
