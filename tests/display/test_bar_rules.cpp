/*
 * Tests the plain rules behind a project bar: which colours count as dark, how a stored colour
 * unpacks, the watermark tint, the flash plan for a project's days and class, the colour of each
 * fade step, counting a pause in ticks, the self-check schedule and the mark colour for each
 * class. Each test calls one rule with fixed inputs and compares the result.
 */
#include "display/bar_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/store/records.h"
#include "tests/support/record_printers.h"

namespace vm {
namespace {

TEST(BarRules, DarkColoursAreThoseBelow300) {
    struct Case {
        vm::Colour Colour;
        bool Dark;
    };
    // Dark means the three channels add up to less than 300: 100+100+99 = 299 is dark, and
    // 100+100+100 = 300 is not.
    const std::vector<Case> cases = {
        {Rgb(0, 0, 128), true},      // navy
        {Rgb(100, 100, 99), true},   // 299
        {Rgb(100, 100, 100), false}, // 300
        {Rgb(255, 255, 0), false},   // yellow
        {Rgb(128, 128, 128), false}, // the grey of a lost subject
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDarkColour(c.Colour), c.Dark) << c.Colour.Stored();
}

TEST(BarRules, StoredColourReadsBlueGreenRedFromHighToLow) {
    const Colour c = Colour::FromStored(0x00112233);
    EXPECT_EQ(c.Red, 0x33);
    EXPECT_EQ(c.Green, 0x22);
    EXPECT_EQ(c.Blue, 0x11);
}

TEST(BarRules, WatermarkLightensDarkAndDarkensLightWithinTheChannelRange) {
    // Dark colours gain 25 per channel, capped at 255, so 240 becomes 255; light ones lose 30,
    // floored at 0, so 20 becomes 0. Navy sums to 128 and lightens, while (20, 255, 100) sums to
    // 375 and darkens.
    EXPECT_EQ(WatermarkColour(Rgb(0, 0, 128)), Rgb(25, 25, 153));
    EXPECT_EQ(WatermarkColour(Rgb(240, 10, 40)), Rgb(255, 35, 65));
    EXPECT_EQ(WatermarkColour(Rgb(255, 255, 0)), Rgb(225, 225, 0));
    EXPECT_EQ(WatermarkColour(Rgb(20, 255, 100)), Rgb(0, 225, 70));
}

TEST(BarRules, FlashPlanFollowsDaysClassAndSettings) {
    struct Case {
        const char* Name;
        std::int32_t Days;
        ProjectClass Class;
        std::uint8_t FlashProjects;
        bool Flashes;
        int Pause;
        int WaitMs;
    };
    // Urgent overdue counts as one day. Complete waits 10000 ms per wait tick instead of 1000 and
    // does not flash at 20 days, and Normal does not flash at 14 days. Removed never flashes, and
    // no class flashes when FlashProjects is 0.
    const std::vector<Case> cases = {
        {"Normal in 3 days", 3, ProjectClass::Normal, 1, true, 11, 1000},
        {"Urgent today", 0, ProjectClass::Urgent, 1, true, 1, 1000},
        {"Urgent overdue counts as 1 day", -6, ProjectClass::Urgent, 1, true, 1, 1000},
        {"Important in 13 days", 13, ProjectClass::Important, 1, true, 28, 1000},
        {"Normal at FlashDueDays", 14, ProjectClass::Normal, 1, false, 0, 1000},
        {"Complete in 5 days", 5, ProjectClass::Complete, 1, true, 0, 10000},
        {"Complete in 20 days", 20, ProjectClass::Complete, 1, false, 0, 1000},
        {"Removed never flashes", 2, ProjectClass::Removed, 1, false, 0, 1000},
        {"FlashProjects off", 1, ProjectClass::Urgent, 0, false, 0, 1000},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.FlashProjects = c.FlashProjects;
        const FlashPlan plan = PlanFlash(settings, c.Days, c.Class);
        EXPECT_EQ(plan.Flashes, c.Flashes) << c.Name;
        if (!c.Flashes)
            continue;
        EXPECT_EQ(plan.PauseSeconds, c.Pause) << c.Name;
        EXPECT_EQ(plan.WaitIntervalMs, c.WaitMs) << c.Name;
        // Complete flashes in the settings' complete colour, and every other flashing class
        // flashes in the alert colour.
        const Colour expected =
            c.Class == ProjectClass::Complete
                ? Rgb(settings.CompleteRed, settings.CompleteGreen, settings.CompleteBlue)
                : Rgb(settings.AlertRed, settings.AlertGreen, settings.AlertBlue);
        EXPECT_EQ(plan.FlashColour, expected) << c.Name;
    }
}

TEST(BarRules, UrgentPauseCanBeZeroOrNegative) {
    Settings settings;
    settings.FlashPerDaySeconds = 1;
    settings.FlashBaseSeconds = 2;
    // These settings give a one-day Urgent project a negative pause; the pause test shows that
    // CountFlashPause counts a negative pause like zero.
    EXPECT_EQ(PlanFlash(settings, 1, ProjectClass::Urgent).PauseSeconds, -3);
}

TEST(BarRules, FlashFadesLinearlyToTheFlashColourAndBack) {
    const Colour base = Rgb(0, 100, 200);
    const Colour flash = Rgb(200, 100, 0);
    // Steps run from -20 to 20: both ends give the base colour, step 0 gives the flash colour, and
    // the steps between mix linearly. So -19 is one twentieth of the way: red is 0 + 200/20 = 10
    // and blue is 200 - 200/20 = 190.
    EXPECT_EQ(FlashStepColour(base, flash, -20), base);
    EXPECT_EQ(FlashStepColour(base, flash, 20), base);
    EXPECT_EQ(FlashStepColour(base, flash, 0), flash);
    EXPECT_EQ(FlashStepColour(base, flash, -10), Rgb(100, 100, 100));
    EXPECT_EQ(FlashStepColour(base, flash, 10), Rgb(100, 100, 100));
    EXPECT_EQ(FlashStepColour(base, flash, -19), Rgb(10, 100, 190));
}

TEST(BarRules, PauseOfWSecondsTakesWPlusOneTicks) {
    for (int pause : {-2, 0, 1, 11}) {
        int counted = 0;
        int ticks = 1;
        // CountFlashPause keeps its count in counted and returns true on the tick that ends the
        // pause, leaving counted at 0: a pause of 11 takes 12 ticks, and a pause of -2 or 0 takes
        // one.
        while (!CountFlashPause(counted, pause))
            ++ticks;
        EXPECT_EQ(ticks, std::max(pause, 0) + 1) << pause;
        EXPECT_EQ(counted, 0);
    }
}

TEST(BarRules, SelfCheckRunsTenTimesTheLastAfter275Seconds) {
    int interval = MonitorFirstIntervalMs;
    int elapsed = 0;
    int checks = 0;
    // NextMonitorInterval returns 0 to stop, and the ten checks must add up to 275 seconds.
    while (interval != 0) {
        elapsed += interval;
        ++checks;
        interval = NextMonitorInterval(interval);
    }
    EXPECT_EQ(checks, 10);
    EXPECT_EQ(elapsed, 275000);
}

TEST(BarRules, ClassMarkColours) {
    AppState state;
    state.ImportantMarkColour = Rgb(255, 200, 0);
    state.UrgentMarkColour = Rgb(255, 50, 50);
    state.CompleteMarkColour = Rgb(50, 220, 50);
    EXPECT_EQ(ClassMarkColour(state, ProjectClass::Important), Rgb(255, 200, 0));
    EXPECT_EQ(ClassMarkColour(state, ProjectClass::Urgent), Rgb(255, 50, 50));
    EXPECT_EQ(ClassMarkColour(state, ProjectClass::Complete), Rgb(50, 220, 50));
    EXPECT_FALSE(ClassMarkColour(state, ProjectClass::Normal).has_value());
    EXPECT_FALSE(ClassMarkColour(state, ProjectClass::Removed).has_value());
}

} // namespace
} // namespace vm
