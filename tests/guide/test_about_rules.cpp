#include "guide/about_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace vm {
namespace {

TEST(AboutRules, TheBandDarkensToBlackAndTheLogoFollowsTheBlack) {
    struct Case {
        BandColour Window;
        std::vector<BandColour> SomeBars; // bars 0, 1 and 9
        int LogoShift;
    };
    const std::vector<Case> cases{
        // Step 24: 212 - 9 * 24 = -4 becomes 0, and only bar 9 is black.
        {{212, 208, 200}, {{212, 208, 200}, {188, 184, 176}, {0, 0, 0}}, 15},
        // Step 5: bars 2 to 9 are black, eight of them.
        {{10, 10, 10}, {{10, 10, 10}, {5, 5, 5}, {0, 0, 0}}, 120},
        // Step 29: bar 9 is 255 - 261.
        {{255, 255, 255}, {{255, 255, 255}, {226, 226, 226}, {0, 0, 0}}, 15},
        // A dark theme's grey: step 9 (sum 159), bars 6 to 9 black.
        {{53, 53, 53}, {{53, 53, 53}, {44, 44, 44}, {0, 0, 0}}, 60},
    };
    for (const auto& c : cases) {
        const AboutGradient gradient = MakeGradient(c.Window);
        EXPECT_EQ(gradient.Bars[0], c.SomeBars[0]) << c.Window.Red;
        EXPECT_EQ(gradient.Bars[1], c.SomeBars[1]) << c.Window.Red;
        EXPECT_EQ(gradient.Bars[9], c.SomeBars[2]) << c.Window.Red;
        EXPECT_EQ(gradient.LogoShiftTwips, c.LogoShift) << c.Window.Red;
    }
}

TEST(AboutRules, TheVersionLeavesOutARevisionOfNought) {
    EXPECT_EQ(AboutVersionText(1, 13, 1), "Version 1.13.1");
    EXPECT_EQ(AboutVersionText(1, 13, 0), "Version 1.13");
    EXPECT_EQ(AboutVersionText(2, 0, 10), "Version 2.0.10");
}

// Runs ticks of one step and gives back the state and the ticks that asked for a drawing.
struct TickRun {
    CreditsScroll Scroll;
    std::vector<std::pair<int, CreditsDrawing>> Drawings;
};
TickRun Ticks(int count, std::int32_t step, CreditsScroll start = {}) {
    TickRun run{start, {}};
    for (int tick = 1; tick <= count; ++tick)
        if (const auto drawing = ScrollCredits(run.Scroll, step);
            drawing != CreditsDrawing::Unchanged)
            run.Drawings.emplace_back(tick, drawing);
    return run;
}

TEST(AboutRules, TheCreditsPositionAfterTicks) {
    // The credits start just below the window (117 rows) and leave past the drawing's 182.
    struct Case {
        int Ticks;
        std::int32_t Step;
        std::int32_t Position;
        std::int32_t Pass;
    };
    const std::vector<Case> cases{
        {0, 1, -117, 1},   {1, 1, -116, 1},    {299, 1, 182, 1},   {300, 1, -117, 2},
        {301, 1, -116, 2}, {150, 2, -117, 2},  {149, 2, 181, 1},   {1, -1, 182, 0},
        {2, -1, 181, 0},   {300, -1, -117, 0}, {301, -1, 182, -1}, {1, -2, 182, 0},
    };
    for (const auto& c : cases) {
        const TickRun run = Ticks(c.Ticks, c.Step);
        EXPECT_EQ(run.Scroll.ScrollPos, c.Position) << c.Ticks << " ticks of " << c.Step;
        EXPECT_EQ(run.Scroll.PassCount, c.Pass) << c.Ticks << " ticks of " << c.Step;
        EXPECT_EQ(run.Scroll.ScrollStep, c.Ticks > 0 ? c.Step : 1);
    }
    EXPECT_EQ(CreditsStep(false, false), 1);
    EXPECT_EQ(CreditsStep(true, false), 2);
    EXPECT_EQ(CreditsStep(false, true), -1);
    EXPECT_EQ(CreditsStep(true, true), -2);
}

TEST(AboutRules, TheJokeTakesTheEleventhPassAndTheCreditsComeBackAfterIt) {
    // 300 ticks a pass: the joke at the start of passes 11 and 22, the credits redrawn on
    // the passes either side of them.
    const TickRun forwards = Ticks(6600, 1);
    const std::vector<std::pair<int, CreditsDrawing>> expected{
        {2700, CreditsDrawing::Credits}, {3000, CreditsDrawing::Joke},
        {3300, CreditsDrawing::Credits}, {6000, CreditsDrawing::Credits},
        {6300, CreditsDrawing::Joke},    {6600, CreditsDrawing::Credits}};
    EXPECT_EQ(forwards.Drawings, expected);
    EXPECT_EQ(CreditsJoke(11),
              (std::vector<std::string>{"You've watched these", "credits go past 10 times.", "",
                                        "Don't you have anything ", " better to do?"}));
    EXPECT_EQ(CreditsJoke(22)[1], "credits go past 20 times.");
}

TEST(AboutRules, BackwardsBelowNoughtTheJokeStillLastsOnePass) {
    // Counting down from 1, a pass starts every 300 ticks from the first: pass -11 shows the
    // joke, -12 the credits again, and so does -10 when Ctrl is let go.
    const TickRun backwards = Ticks(1 + 11 * 300, -1);
    ASSERT_EQ(backwards.Scroll.PassCount, -11);
    ASSERT_FALSE(backwards.Drawings.empty());
    EXPECT_EQ(backwards.Drawings.back(), std::make_pair(1 + 11 * 300, CreditsDrawing::Joke));
    EXPECT_EQ(CreditsJoke(-11)[1], "credits go past 10 times.");
    const TickRun after = Ticks(300, -1, backwards.Scroll);
    EXPECT_EQ(after.Scroll.PassCount, -12);
    EXPECT_EQ(after.Drawings,
              (std::vector<std::pair<int, CreditsDrawing>>{{300, CreditsDrawing::Credits}}));
    const TickRun forwards = Ticks(1, 1, backwards.Scroll);
    EXPECT_EQ(forwards.Scroll.PassCount, -10);
    EXPECT_EQ(forwards.Drawings,
              (std::vector<std::pair<int, CreditsDrawing>>{{1, CreditsDrawing::Credits}}));
}

TEST(AboutRules, TheCreditsNameTheProjectAndItsLibrariesSideBySide) {
    const auto left = CreditsLeft();
    const auto right = CreditsRight();
    ASSERT_EQ(left.size(), right.size());
    EXPECT_EQ(left[0], "By The Vellumark developers");
    for (const char* library : {"Qt 6", "libsodium", "libX11", "Liberation Sans"})
        EXPECT_NE(std::find(left.begin(), left.end(), library), left.end()) << library;
}

} // namespace
} // namespace vm
