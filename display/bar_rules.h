#pragma once

#include "core/app_state.h"
#include "core/list/class_mark_colour.h"

#include <cstdint>
#include <optional>

namespace vm {

inline constexpr int FlashTickMs = 40;
inline constexpr int FlashFirstStep = -20;
inline constexpr int FlashLastStep = 20;
inline constexpr int FlashWaitMs = 1000;
inline constexpr int CompleteFlashWaitMs = 10000;
inline constexpr int MonitorFirstIntervalMs = 5000;

// Dark bar colours (r + g + b < 300) get white texts, light ones black.
bool IsDarkColour(Colour colour);

// The subject-name watermark: each channel +25 on a dark bar, -30 on a light one.
Colour WatermarkColour(Colour colour);

struct FlashPlan {
    bool Flashes = false;
    Colour FlashColour;
    int PauseSeconds = 0; // W: FlashWait ticks counted before a fade; may be 0 or negative
    int WaitIntervalMs = FlashWaitMs;
};

// Whether and how a bar flashes, from its days to go and class.
FlashPlan PlanFlash(const Settings& settings, std::int32_t daysToGo, ProjectClass projectClass);

// The bar colour at fade step s (-20 to 20): base at both ends, the flash colour at 0.
Colour FlashStepColour(Colour base, Colour flash, int step);

// One FlashWait tick: counts the pause; true when the fade starts (the count starts over).
bool CountFlashPause(int& counted, int pauseSeconds);

// The self-check's next interval: 5 s longer each time; 0 once it would pass 54999 ms.
int NextMonitorInterval(int intervalMs);

} // namespace vm
