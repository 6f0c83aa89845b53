/*
 * Rules without state for how project bars look and when they flash: text and watermark shades
 * from a bar colour, the flash plan from the settings, the blend for each fade step, the pause
 * counter and the self-check intervals. The count that CountFlashPause moves is kept by the
 * caller.
 */
#include "display/bar_rules.h"

#include <algorithm>
#include <cstdlib>

#include "core/store/records.h"

namespace vm {

bool IsDarkColour(Colour colour) {
    // Rgb(100, 100, 99) sums to 299 and is dark; Rgb(100, 100, 100) sums to 300 and is light.
    return colour.Red + colour.Green + colour.Blue < 300;
}

Colour WatermarkColour(Colour colour) {
    const int change = IsDarkColour(colour) ? 25 : -30;
    const auto shade = [change](int channel) {
        // The clamp keeps each channel in 0 to 255: a dark bar's 240 becomes 255, and a light
        // bar's 10 becomes 0.
        return std::clamp(channel + change, 0, 255);
    };
    return Rgb(shade(colour.Red), shade(colour.Green), shade(colour.Blue));
}

FlashPlan PlanFlash(const Settings& settings, std::int32_t daysToGo, ProjectClass projectClass) {
    FlashPlan plan;
    // Overdue and today's projects flash as if due tomorrow.
    const std::int32_t d = std::max<std::int32_t>(daysToGo, 1);
    // When flashing is set to anything but 1, or the clamped days reach FlashDueDays, the plan
    // keeps Flashes false: with FlashDueDays 5, a project 4 days out flashes and one 5 days out
    // does not.
    if (settings.FlashProjects != 1 || d >= settings.FlashDueDays)
        return plan;
    if (projectClass == ProjectClass::Normal || projectClass == ProjectClass::Important ||
        projectClass == ProjectClass::Urgent) {
        // Each step of urgency (the class's value) flashes three seconds sooner.
        const auto urgency = static_cast<std::int32_t>(projectClass);
        plan.Flashes = true;
        plan.FlashColour = Rgb(settings.AlertRed, settings.AlertGreen, settings.AlertBlue);
        // With d 2, 10 seconds per day and a base of 5, the pause is 25 seconds less three for
        // each urgency step; it can reach zero or less, and then CountFlashPause starts a fade on
        // every tick.
        plan.PauseSeconds =
            d * settings.FlashPerDaySeconds + settings.FlashBaseSeconds - 3 * urgency;
        plan.WaitIntervalMs = FlashWaitMs;
    } else if (projectClass == ProjectClass::Complete) {
        plan.Flashes = true;
        plan.FlashColour = Rgb(settings.CompleteRed, settings.CompleteGreen, settings.CompleteBlue);
        plan.PauseSeconds = 0;
        plan.WaitIntervalMs = CompleteFlashWaitMs;
    }
    return plan;
}

Colour FlashStepColour(Colour base, Colour flash, int step) {
    // Step 20 or -20 gives a 0, the base colour; step 0 gives a 20, the flash colour; step 10
    // gives an even mix, with integer division rounding down.
    const int a = 20 - std::abs(step);
    const auto mix = [a](int from, int to) {
        return (from * (20 - a) + to * a) / 20;
    };
    return Rgb(mix(base.Red, flash.Red), mix(base.Green, flash.Green), mix(base.Blue, flash.Blue));
}

bool CountFlashPause(int& counted, int pauseSeconds) {
    // With a pause of 2, the ticks return false, false, then true and the count goes back to 0.
    if (counted < pauseSeconds) {
        ++counted;
        return false;
    }
    counted = 0;
    return true;
}

int NextMonitorInterval(int intervalMs) {
    const int next = intervalMs + 5000;
    return next > 54999 ? 0 : next;
}

} // namespace vm
