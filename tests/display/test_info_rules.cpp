/*
 * Checks the pure rules behind the information window, all in twips: where it opens beside the
 * list or menu bar, where it starts, the tops it passes through sliding in and out, how messages
 * are collected into lines, and which stored criticality byte opens it or keeps it on top.
 */
#include "display/info_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace vm {
namespace {

constexpr std::int32_t W = 1280 * 15;

// A window 4695 twips wide goes left of the list when the list's left edge leaves that much room,
// otherwise to the right of the list at its left plus its 4140 width: 4680 is 15 short, so 4680 +
// 4140. With the panel hidden, the menu bar's left is used.
TEST(InfoWindowLeft, BesideTheListOrToItsRight) {
    struct Case {
        const char* Name;
        bool PanelVisible;
        std::int32_t PanelLeft, MenuBarLeft;
        std::int32_t Expected;
    };
    const std::vector<Case> cases = {
        {"docked list", true, W - 4140, W - 4140, W - 4140 - 4695},
        {"list at the very left", true, 0, 0, 4140},
        {"list with just room", true, 4695, 4695, 0},
        {"list a little too far left", true, 4680, 4680, 4680 + 4140},
        {"panel hidden: beside the menu bar", false, 0, W - 4140, W - 4140 - 4695},
        {"panel hidden, menu bar at the left", false, 300, 300, 300 + 4140},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfoWindowLeft(c.PanelVisible, c.PanelLeft, 4140, c.MenuBarLeft), c.Expected)
            << c.Name;
}

TEST(InfoWindowTop, AboveTheScreenOnlyWhenSlidingIn) {
    EXPECT_EQ(InfoWindowTop(1, false), -1755);
    EXPECT_EQ(InfoWindowTop(1, true), 0);
    EXPECT_EQ(InfoWindowTop(0, false), 0);
}

// Each step takes 0.8 of the top and adds 15, so -1755 gives -1389, then -1096. A result above 15
// snaps to 0, which is why SlideOnStep(11), giving 23.8, returns 0.
TEST(SlideOn, ClosesInOnTopZeroFromAboveTheScreen) {
    const std::vector<std::int32_t> tops = SlideOnTops(-1755);
    ASSERT_GE(tops.size(), 3u);
    EXPECT_EQ(tops[0], -1389); // -1755 * 0.8 + 15
    EXPECT_EQ(tops[1], -1096); // -1389 * 0.8 + 15 = -1096.2
    EXPECT_EQ(tops.back(), 0);
    for (std::size_t k = 1; k < tops.size(); ++k) {
        EXPECT_LE(tops[k - 1], 15) << k;
        EXPECT_TRUE(tops[k] > tops[k - 1] || tops[k] == 0) << k;
    }
    // Past 15 twips below the screen's top it snaps to 0.
    EXPECT_EQ(SlideOnStep(-5), 11);
    EXPECT_EQ(SlideOnStep(11), 0);
    EXPECT_TRUE(SlideOnTops(0).empty());
}

TEST(SlideOff, MovesAFifthOfTheHeightAndTwoPixelsUntilGone) {
    // Each step moves up 381 twips, a fifth of 1755 (351) plus 30 for two pixels, until the top
    // reaches -1755 or beyond; -1524 has not, so -1905 follows.
    EXPECT_EQ(SlideOffTops(0, 1755), (std::vector<std::int32_t>{-381, -762, -1143, -1524, -1905}));
    // A window exactly at -height still takes one more step.
    EXPECT_EQ(SlideOffTops(-1755, 1755), (std::vector<std::int32_t>{-2136}));
}

TEST(MessageCollection, OneMessagePerLineInOrder) {
    QString collected;
    for (const char* message : {"Running from E:", "Synchronising...", "Done"})
        collected = CollectMessage(collected, QString::fromLatin1(message));
    EXPECT_EQ(collected, QStringLiteral("Running from E:\r\nSynchronising...\r\nDone\r\n"));
    EXPECT_EQ(MessageLines(collected), QStringLiteral("Running from E:\nSynchronising...\nDone"));
    EXPECT_EQ(MessageLines(QString()), QString());
}

TEST(MessageCriticality, OnlyTwoKeepsAWindowClosedAndOnlyZeroIsOrdinary) {
    struct Case {
        int Critical;
        bool Opens, Topmost;
    };
    for (const Case& c : std::vector<Case>{{0, true, false},
                                           {1, true, true},
                                           {2, false, true},
                                           {3, true, true},
                                           {-1, true, true}}) {
        // The stored InfoOnTop byte: any value but 0 and 2 keeps the window on top.
        const InfoLevel level = InfoLevelOf(static_cast<std::uint8_t>(c.Critical));
        EXPECT_EQ(OpensWindow(level), c.Opens) << c.Critical;
        EXPECT_EQ(OpensTopmost(level), c.Topmost) << c.Critical;
    }
}

} // namespace
} // namespace vm
