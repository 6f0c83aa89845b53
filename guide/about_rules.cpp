/*
 * Computes the about window's arithmetic without any widgets: the band colours and the logo's
 * shift, the version string, the credit lines and the scrolling of the credits. On each tick the
 * caller turns the held keys into a step with CreditsStep. ScrollCredits then moves the shared
 * CreditsScroll, wraps it at either end and reports whether the drawing must change.
 */
#include "guide/about_rules.h"

#include <algorithm>
#include <cstdlib>

namespace vm {

namespace {

constexpr std::int32_t JokeEvery = 11;

// The remainder that is never negative, so that a pass count run below zero with Ctrl still
// meets the joke and the credits at the same places as above zero.
std::int32_t PassPhase(std::int32_t passCount) {
    // C++ % keeps the sign of the dividend, so for -1 this gives (-1 + 11) % 11 = 10 where a plain
    // % would give -1.
    return ((passCount % JokeEvery) + JokeEvery) % JokeEvery;
}

} // namespace

AboutGradient MakeGradient(BandColour windowColour) {
    AboutGradient gradient;
    // The whole part of (sum / 30 + 4), in real numbers.
    const int step = (windowColour.Red + windowColour.Green + windowColour.Blue + 120) / 30;
    // For a window colour of (240, 240, 240), step is (720 + 120) / 30 = 28. Bar 9 is then 252
    // darker and clamps to black, the only bar whose sum is under 10, so the logo shifts 15 twips.
    // For black, step is 4, all ten bars count and the shift is 150.
    for (int i = 0; i < 10; ++i) {
        const int d = i * step;
        const BandColour bar{std::max(windowColour.Red - d, 0), std::max(windowColour.Green - d, 0),
                             std::max(windowColour.Blue - d, 0)};
        if (bar.Red + bar.Green + bar.Blue < 10)
            gradient.LogoShiftTwips += 15;
        gradient.Bars[static_cast<std::size_t>(i)] = bar;
    }
    return gradient;
}

std::string AboutVersionText(int major, int minor, int revision) {
    std::string text = "Version " + std::to_string(major) + "." + std::to_string(minor);
    if (revision != 0)
        text += "." + std::to_string(revision);
    return text;
}

std::vector<std::string> CreditsLeft() {
    return {"By The Vellumark developers",
            "",
            "Icons by The Vellumark developers",
            "",
            "Built on...",
            "Qt 6",
            "libsodium",
            "libX11",
            "Liberation Sans",
            "GNU C and C++ libraries"};
}

std::vector<std::string> CreditsRight() {
    return {"", "", "", "", "", "windows", "signatures", "keyboard", "lettering", "runtime"};
}

std::vector<std::string> CreditsJoke(std::int32_t passCount) {
    // Pass 22 reads "20 times"; running backwards, pass -11 reads "10 times".
    const std::int32_t times = std::abs(passCount) / JokeEvery * 10;
    return {"You've watched these", "credits go past " + std::to_string(times) + " times.", "",
            "Don't you have anything ", " better to do?"};
}

std::int32_t CreditsStep(bool shift, bool control) {
    const std::int32_t step = shift ? 2 : 1;
    return control ? -step : step;
}

CreditsDrawing ScrollCredits(CreditsScroll& scroll, std::int32_t step) {
    scroll.ScrollStep = step;
    scroll.ScrollPos += step;
    // Positions -117 to 182 inclusive keep the drawing. One step beyond either end jumps to the
    // opposite end and counts a pass.
    if (scroll.ScrollPos <= CreditsSourceHeight && scroll.ScrollPos >= -CreditsWindowHeight)
        return CreditsDrawing::Unchanged;
    const bool forwards = step > 0;
    scroll.ScrollPos = forwards ? -CreditsWindowHeight : CreditsSourceHeight;
    scroll.PassCount += forwards ? 1 : -1;
    const std::int32_t phase = PassPhase(scroll.PassCount);
    // Only a nonzero multiple of 11 shows the joke. Reaching pass 0 backwards from the start keeps
    // the credits.
    if (phase == 0 && scroll.PassCount != 0)
        return CreditsDrawing::Joke;
    // The credits come back one pass after the joke in either direction: at phase 1 going forwards
    // (11 to 12) and at phase 10 going backwards (11 to 10).
    if (phase == 1 || phase == JokeEvery - 1)
        return CreditsDrawing::Credits;
    return CreditsDrawing::Unchanged;
}

} // namespace vm
