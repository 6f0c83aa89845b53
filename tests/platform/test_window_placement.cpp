/*
 * Checks the conversions between twips and pixels, at 15 twips to a pixel, both inside a window
 * and against a screen's work area. ScreenMeasures holds that work area's origin in desktop pixels
 * and its sizes in twips. MeasuresOf builds those measures from a screen's full and available
 * rectangles, and the point and rectangle helpers add or subtract the origin. The file also checks
 * centring a size in an area, the title-bar flags of fixed dialogs and the text
 * DisplayServerProblem gives when no display can be used.
 */
#include "platform/window_placement.h"

#include <gtest/gtest.h>

#include "platform/display_server.h"
#include "platform/window_manners.h"

namespace vm {
namespace {

// A work area that starts right of a 60-pixel dock and under a 30-pixel panel.
ScreenMeasures BesidePanels() {
    ScreenMeasures screen;
    screen.OriginX = 60;
    screen.OriginY = 30;
    return screen;
}

TEST(WindowPlacement, TwipsInsideAWindowArePixelsFromItsCorner) {
    // Each value is divided by 15: 60, 45, 4140 and 405 twips become 4, 3, 276 and 27 pixels, and
    // -30 becomes -2.
    EXPECT_EQ(TwipsRect(60, 45, 4140, 405), QRect(4, 3, 276, 27));
    EXPECT_EQ(TwipsPoint(-30, 15), QPoint(-2, 1));
}

TEST(WindowPlacement, ScreenPositionsCountFromTheWorkAreasCorner) {
    const ScreenMeasures screen = BesidePanels();
    EXPECT_EQ(ScreenPoint(screen, 0, 0), QPoint(60, 30));
    // 1500 / 15 = 100, plus 60 gives 160; -1755 / 15 = -117, plus 30 gives -87, so points above
    // the work area come out negative.
    EXPECT_EQ(ScreenPoint(screen, 1500, -1755), QPoint(160, -87));
    EXPECT_EQ(ScreenRect(screen, 15, 30, 4140, 120), QRect(61, 32, 276, 8));
    // And back: the mouse at a desktop pixel, in twips from the work area.
    EXPECT_EQ(ScreenTwips(screen, QPoint(160, 130)), QPoint(1500, 1500));
    // A pixel left of the work area's corner gives a negative offset: 59 - 60 = -1 and 30 - 30 =
    // 0.
    EXPECT_EQ(WorkAreaPixels(screen, QPoint(59, 30)), QPoint(-1, 0));
}

TEST(WindowPlacement, MeasuresComeFromTheAvailableArea) {
    // 1366 x 768 with a 27-pixel top bar and a 48-pixel dock at the right.
    const ScreenMeasures m = MeasuresOf(QRect(0, 0, 1366, 768), QRect(0, 27, 1318, 741));
    // Work width and maximised height come from the available rectangle, the screen sizes from the
    // full one, each times 15; the origin is the available rectangle's top-left.
    EXPECT_EQ(m.FullScreenWorkWidth, 1318 * 15);
    EXPECT_EQ(m.MaximisedHeight, 741 * 15);
    EXPECT_EQ(m.ScreenWidth, 1366 * 15);
    EXPECT_EQ(m.ScreenHeight, 768 * 15);
    EXPECT_EQ(m.OriginX, 0);
    EXPECT_EQ(m.OriginY, 27);
    // The primary monitor to the right of another.
    const ScreenMeasures right = MeasuresOf(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 994));
    EXPECT_EQ(right.OriginX, 1920);
    // Right-aligning a 4140-twip window: 1280 × 15 - 4140 = 15060 twips, which is 1004 pixels, and
    // the 1920 origin puts it at 2924.
    EXPECT_EQ(ScreenPoint(right, right.FullScreenWorkWidth - 4140, 0),
              QPoint(1920 + 1280 - 276, 0));
}

TEST(WindowPlacement, CentredTopLeft) {
    struct Case {
        QRect Area;
        QSize Size;
        QPoint Expected;
    };
    for (const Case& c : {
             // Half the leftover room is added to the area's corner, rounded down: (1366 - 391) /
             // 2 = 487.5 gives 487, and 27 + (741 - 193) / 2 = 301. A size larger than the area
             // falls back to the area's own corner.
             Case{{0, 0, 1024, 768}, {400, 200}, {312, 284}},
             Case{{0, 27, 1366, 741}, {391, 193}, {487, 301}},     // under a top bar
             Case{{1920, 0, 1280, 1024}, {100, 100}, {2510, 462}}, // second monitor
             Case{{0, 30, 640, 450}, {800, 600}, {0, 30}},         // larger than the area
         }) {
        EXPECT_EQ(CentredTopLeft(c.Area, c.Size), c.Expected) << c.Area.x() << "," << c.Area.y();
    }
}

TEST(WindowManners, FixedDialogsOfferNeitherMinimiseNorMaximise) {
    for (const DialogBox box : {DialogBox::CloseBox, DialogBox::NoControlBox}) {
        const Qt::WindowFlags flags = FixedDialogFlags(box);
        EXPECT_TRUE(flags.testFlag(Qt::Dialog));
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Of these hints only the close button depends on the choice, and only CloseBox keeps it.
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), box == DialogBox::CloseBox);
    }
}

TEST(DisplayServer, TellsWhyNoWindowsCanBeShown) {
    const auto reachable = [](const std::string&) {
        return true;
    };
    const auto unreachable = [](const std::string&) {
        return false;
    };
    struct Case {
        const char* Name;
        DisplayEnvironment Environment;
        bool Reachable;
        const char* Expected; // part of the text, or nullptr for no problem
    };
    // By this data the environment holds a platform name such as xcb or offscreen, an X display
    // such as :0 and a Wayland display name. The offscreen case passes even with a failing probe.
    const Case cases[] = {
        {"X11 desktop", {std::nullopt, ":0", std::nullopt}, true, nullptr},
        {"xcb asked for", {"xcb", ":0", std::nullopt}, true, nullptr},
        {"offscreen", {"offscreen", std::nullopt, std::nullopt}, false, nullptr},
        {"no DISPLAY", {std::nullopt, std::nullopt, std::nullopt}, false, "DISPLAY is not set"},
        {"server gone", {"xcb", ":57", std::nullopt}, false, "DISPLAY=:57 cannot be reached"},
        {"Wayland without XWayland",
         {std::nullopt, std::nullopt, "wayland-0"},
         false,
         "This is a Wayland session"},
    };
    for (const Case& c : cases) {
        const auto problem = DisplayServerProblem(
            c.Environment, c.Reachable ? XServerProbe(reachable) : XServerProbe(unreachable));
        if (c.Expected == nullptr) {
            EXPECT_FALSE(problem) << c.Name;
        } else {
            ASSERT_TRUE(problem) << c.Name;
            // The expected text need only appear somewhere in the message.
            EXPECT_NE(problem->find(c.Expected), std::string::npos) << c.Name << ": " << *problem;
        }
    }
}

} // namespace
} // namespace vm
