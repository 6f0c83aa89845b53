/*
 * Tests for the tutorial's calculations: each glide step of the text box, the box's gradient and
 * positions, the four pointer bars around a control, the random typing pause, and adding and
 * removing the demonstration records. They call plain functions on numbers or on an AppState, with
 * no windows involved.
 */
#include "core/app_state.h"
#include "guide/tutorial_demo.h"
#include "guide/tutorial_rules.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

struct GlideCase {
    const char* Name;
    std::int32_t Left, Top, TargetX, TargetY;
    // Expected position after one step, and whether the step counts as arrival.
    GlideStep Expected;
};

TEST(TutorialGlide, OneTickCoversFifteenPercentAndOnePixel) {
    const GlideCase cases[] = {
        {"down from above the screen", 0, -4110, 0, -3110, {0, -3945, false}},
        {"right by 1000", 0, 0, 1000, 0, {165, 0, false}},
        {"left by 1000", 1000, 500, 0, 500, {835, 500, false}},
        {"20 twips off moves no more on that axis", 20, 0, 0, 1000, {20, 165, false}},
        {"exactly 30 still moves", 0, 0, 30, 0, {20, 0, false}}, // 4.5 + 15 = 19.5, to even
        {"both axes near: arrived", 10, 25, 0, 0, {10, 25, true}},
        {"on the target", 300, 300, 300, 300, {300, 300, true}},
    };
    for (const GlideCase& c : cases) {
        const GlideStep step = NextGlideStep(c.Left, c.Top, c.TargetX, c.TargetY);
        EXPECT_EQ(step.Left, c.Expected.Left) << c.Name;
        EXPECT_EQ(step.Top, c.Expected.Top) << c.Name;
        EXPECT_EQ(step.Arrived, c.Expected.Arrived) << c.Name;
    }
}

// The glide always ends: a box that starts far away reaches its target within a few pixels
// and stops there, whatever the direction.
TEST(TutorialGlide, EveryGlideArrivesCloseToItsTarget) {
    for (const auto& [fromX, fromY] :
         {std::pair{0, -4110}, std::pair{20000, 9000}, std::pair{-3000, 123}, std::pair{7, 7}}) {
        std::int32_t left = fromX;
        std::int32_t top = fromY;
        int ticks = 0;
        for (; ticks < 200; ++ticks) {
            // The target 4662, 6847 is a centred box position; 6847 is CentredBoxTop(15750). Each
            // step starts from the last step's result.
            const GlideStep step = NextGlideStep(left, top, 4662, 6847);
            left = step.Left;
            top = step.Top;
            if (step.Arrived)
                break;
        }
        // 200 ticks is the limit; every start must arrive before it and end under 30 from the
        // target on both axes.
        EXPECT_LT(ticks, 200) << fromX << "," << fromY;
        EXPECT_LT(std::abs(left - 4662), 30);
        EXPECT_LT(std::abs(top - 6847), 30);
    }
}

TEST(TutorialBox, GradientRunsFromWhiteToPaleBlue) {
    // The gradient runs from white at 0 to (224, 232, 255) at twice the second argument. At the
    // halfway point, 239.5 and 243.5 halve to even: 240 and 244.
    EXPECT_EQ(GradientColour(0, 5475), Rgb(255, 255, 255));
    EXPECT_EQ(GradientColour(2 * 5475, 5475), Rgb(224, 232, 255));
    EXPECT_EQ(GradientColour(5475, 5475), Rgb(240, 244, 255)); // 239.5 and 243.5 to even
    // A quarter of the way from black to (200, 100, 50) gives 50, 25 and 12.5, which rounds to 12.
    EXPECT_EQ(BlendColour(Rgb(0, 0, 0), Rgb(200, 100, 50), 0.25), Rgb(50, 25, 12));
}

TEST(TutorialBox, Positions) {
    EXPECT_EQ(CentredBoxLeft(28800), 11662);
    EXPECT_EQ(CentredBoxTop(15750), 6847);
    EXPECT_EQ(BoxTopAbove(15750, 3000), 4020);
    // 4019.5 rounds to the even 4020, the same as for 3000.
    EXPECT_EQ(BoxTopAbove(15750, 3001), 4020); // 4019.5 to even
    // The off-screen top is the factor times -2055: 1.5 gives -3082.5, which rounds to -3082, and
    // 2.0 gives -4110.
    EXPECT_EQ(BoxTopOffScreen(1.5), -3082);    // -3082.5 to even
    EXPECT_EQ(BoxTopOffScreen(2.0), -4110);
}

TEST(TutorialPointer, FourBarsFrameTheControl) {
    // Each bar is 45 thick. The side bars start 45 above the control and are 315 + 90 = 405 tall;
    // the right bar starts at 1500 + 1035 = 2535 and the bottom bar at 3000 + 315 = 3315.
    const auto bars = PointerBars(1500, 3000, 1035, 315);
    EXPECT_EQ(bars[0], (TwipsBox{1455, 2955, 45, 405}));  // left
    EXPECT_EQ(bars[1], (TwipsBox{2535, 2955, 45, 405}));  // right
    EXPECT_EQ(bars[2], (TwipsBox{1500, 2955, 1035, 45})); // top
    EXPECT_EQ(bars[3], (TwipsBox{1500, 3315, 1035, 45})); // bottom
}

TEST(TutorialTyping, PauseIsTheDelayAndUpToAnotherTenthOfASecond) {
    // The pause is the delay plus the random fraction times 100: 250 + 50 = 300, and 350 + 99.9 =
    // 449.9, which rounds to 450.
    EXPECT_EQ(TypingPause(300, 0.0), 300);
    EXPECT_EQ(TypingPause(250, 0.5), 300);
    EXPECT_EQ(TypingPause(350, 0.999), 450); // 449.9
}

TEST(TutorialDemo, RemovesOnlyTheMarkedRecordsWhateverTheirNames) {
    AppState state;
    // The user already has a subject named "My Subject" and a project with ID 4.
    state.SubjectList = {{"Maths", Colour::FromStored(255), false},
                         {"My Subject", Colour::FromStored(128), false}};
    ProjectRecord own;
    own.ID = 4;
    own.Title = "Essay";
    own.Subject = "My Subject";
    state.ProjectList = {own};
    state.NextProjectID = 5;

    const int subject = AddDemoSubject(state, DemoSubjectColour);
    // The demonstration project is appended after the user's project, so it sits at index 1;
    // DemoProject(45000) is due on day 45001.
    const int project = AppendDemoProject(state, DemoProject(45000));
    ASSERT_GE(subject, 0);
    EXPECT_EQ(state.SubjectList[static_cast<std::size_t>(subject)].Colour, DemoSubjectColour);
    EXPECT_EQ(project, 1);
    EXPECT_NE(state.ProjectList[1].ID, 4);
    // The demonstration project gets an ID other than 4 and leaves NextProjectID at 5.
    EXPECT_EQ(state.NextProjectID, 5); // no ID of the user's is used up
    EXPECT_EQ(state.ProjectList[1].DueDate, 45001);

    // Removal keeps the user's "My Subject" with its own colour and removes only the demonstration
    // records, after which neither index lookup finds one.
    RemoveDemonstration(state);
    ASSERT_EQ(state.SubjectList.size(), 2u);
    EXPECT_EQ(state.SubjectList[1].Colour, Colour::FromStored(128));
    ASSERT_EQ(state.ProjectList.size(), 1u);
    EXPECT_EQ(state.ProjectList[0].ID, 4);
    EXPECT_EQ(DemoSubjectIndex(state), -1);
    EXPECT_EQ(DemoProjectIndex(state), -1);
}

} // namespace
} // namespace vm
