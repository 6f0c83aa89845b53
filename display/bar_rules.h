#pragma once

#include "core/app_state.h"
#include "core/list/colour.h"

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
bool IsDarkColour(std::int32_t colour);

// The subject-name watermark: each channel +25 on a dark bar, -30 on a light one.
std::int32_t WatermarkColour(std::int32_t colour);

struct FlashPlan {
    bool Flashes = false;
    std::int32_t FlashColour = 0;
    int PauseSeconds = 0; // W: FlashWait ticks counted before a fade; may be 0 or negative
    int WaitIntervalMs = FlashWaitMs;
};

// Whether and how a bar flashes, from its days to go and class.
FlashPlan PlanFlash(const Settings& settings, std::int32_t daysToGo, ProjectClass projectClass);

// The bar colour at fade step s (-20 to 20): base at both ends, the flash colour at 0.
std::int32_t FlashStepColour(std::int32_t base, std::int32_t flash, int step);

// One FlashWait tick: counts the pause; true when the fade starts (the count starts over).
bool CountFlashPause(int& counted, int pauseSeconds);

// The self-check's next interval: 5 s longer each time; 0 once it would pass 54999 ms.
int NextMonitorInterval(int intervalMs);

} // namespace vm
