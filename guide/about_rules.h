#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vm {

// The about window's arithmetic: the darkening band, the version text and the endless
// scrolling of the credits, as plain functions of their inputs.

struct BandColour {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    friend bool operator==(const BandColour&, const BandColour&) = default;
};

// The ten bars of the band from the window colour towards black, and how far (in twips) the
// logo moves left to stay on black: 15 for each bar that is nearly black already.
struct AboutGradient {
    std::array<BandColour, 10> Bars;
    int LogoShiftTwips = 0;
};
AboutGradient MakeGradient(BandColour windowColour);

// "Version 1.13.1", or "Version 1.13" for revision 0.
std::string AboutVersionText(int major, int minor, int revision);

// The credits: left the names, right (aligned to the right edge) beside the matching lines.
std::vector<std::string> CreditsLeft();
std::vector<std::string> CreditsRight();
// What the credits window shows on the pass after ten more: how often they went by.
std::vector<std::string> CreditsJoke(std::int32_t passCount);

// Sizes in pixels of the credits window and of the drawing it scrolls through.
inline constexpr std::int32_t CreditsWindowHeight = 1755 / 15;
inline constexpr std::int32_t CreditsSourceHeight = 2730 / 15;

struct CreditsScroll {
    std::int32_t ScrollPos = -CreditsWindowHeight; // source row at the window's top
    std::int32_t PassCount = 1;
    std::int32_t ScrollStep = 1;
};

// What the drawing must show after a step: as it was, the joke, or the credits again.
enum class CreditsDrawing { Unchanged, Joke, Credits };

// The step of one tick: 2 with Shift, 1 without; backwards with Ctrl.
std::int32_t CreditsStep(bool shift, bool control);
// One tick: moves by step; past either end the credits start again from the other side and
// the pass count goes up (forwards) or down (backwards).
CreditsDrawing ScrollCredits(CreditsScroll& scroll, std::int32_t step);

} // namespace vm
