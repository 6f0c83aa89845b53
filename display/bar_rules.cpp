#include "display/bar_rules.h"

#include <algorithm>
#include <cstdlib>

#include "core/store/records.h"

namespace vm {

bool IsDarkColour(std::int32_t colour) {
    const ColourParts c = SplitColour(colour);
    return c.Red + c.Green + c.Blue < 300;
}

std::int32_t WatermarkColour(std::int32_t colour) {
    const ColourParts c = SplitColour(colour);
    const int change = IsDarkColour(colour) ? 25 : -30;
    const auto shade = [change](int channel) {
        return std::clamp(channel + change, 0, 255);
    };
    return JoinColour({shade(c.Red), shade(c.Green), shade(c.Blue)});
}

FlashPlan PlanFlash(const Settings& settings, std::int32_t daysToGo, ProjectClass projectClass) {
    FlashPlan plan;
    // Overdue and today's projects flash as if due tomorrow.
    const std::int32_t d = std::max<std::int32_t>(daysToGo, 1);
    if (settings.FlashProjects != 1 || d >= settings.FlashDueDays)
        return plan;
    if (projectClass == ProjectClass::Normal || projectClass == ProjectClass::Important ||
        projectClass == ProjectClass::Urgent) {
        // Each step of urgency (the class's value) flashes three seconds sooner.
        const auto urgency = static_cast<std::int32_t>(projectClass);
        plan.Flashes = true;
        plan.FlashColour = Rgb(settings.AlertRed, settings.AlertGreen, settings.AlertBlue);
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

std::int32_t FlashStepColour(std::int32_t base, std::int32_t flash, int step) {
    const int a = 20 - std::abs(step);
    const ColourParts b = SplitColour(base);
    const ColourParts f = SplitColour(flash);
    const auto mix = [a](int from, int to) {
        return (from * (20 - a) + to * a) / 20;
    };
    return JoinColour({mix(b.Red, f.Red), mix(b.Green, f.Green), mix(b.Blue, f.Blue)});
}

bool CountFlashPause(int& counted, int pauseSeconds) {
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
