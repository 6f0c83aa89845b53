/*
 * Tests for the about window. They check its fixed labels, and that clicking the link passes the
 * address to the callback given at construction. They drive the credits scroll by calling the
 * timer slot directly, so no real time passes. They also check the colour band, the logo position
 * and the faded edges of the credits against the window colour.
 */
#include "guide/about_window.h"

#include "core/update/update_info.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <string>
#include <vector>

namespace vm {
namespace {

// Returns "(missing)" when no child QLabel has that object name, so the comparison fails with a
// readable value instead of dereferencing null.
std::string LabelText(QWidget& window, const char* name) {
    auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text().toStdString() : "(missing)";
}

// Pixels of the credits drawing that are not the background: where text was drawn.
int InkedPixels(const QImage& image) {
    // The bottom-right pixel is taken as the background, so every pixel that differs from it
    // counts as drawn text.
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != background ? 1 : 0;
    return count;
}

TEST(AboutWindow, ShowsNameVersionAndDateAndOpensTheWebSite) {
    std::vector<std::string> opened;
    // The callback stores each address it receives, so the test can check the link click without
    // anything being opened.
    AboutWindow about(
        nullptr, [&opened](const QString& address) { opened.push_back(address.toStdString()); });
    EXPECT_EQ(about.objectName().toStdString(), "About");
    EXPECT_EQ(about.windowTitle().toStdString(), "About");
    EXPECT_FALSE(about.isModal());
    EXPECT_EQ(about.size(), QSize(256, 196));
    EXPECT_EQ(LabelText(about, "Label1"), "Vellumark");
    // The expected version text comes from the same formatter applied to the running version, so
    // no version number is written into the test.
    const UpdateVersion version = RunningVersion();
    EXPECT_EQ(LabelText(about, "Label2"),
              AboutVersionText(version.Major, version.Minor, version.Revision));
    EXPECT_EQ(LabelText(about, "Label4"), "7th January 2008");
    auto* logo = about.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->toolTip().toStdString(), "Developed by Harrowmere");

    auto* link = about.findChild<QLabel*>(QStringLiteral("lblLinks"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text().toStdString(), "Click here to visit the author's website");
    // The window is shown before the click so the link label can receive the mouse event.
    about.show();
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<std::string>{"https://vellumark.org/"});
}

TEST(AboutWindow, ScrollsOneRowATickAndShowsTheJokeOnTheEleventhPass) {
    AboutWindow about(nullptr, {});
    // A pass starts at -117, the height of the credits view checked in the fade test below.
    EXPECT_EQ(about.ScrollState().ScrollPos, -117);
    EXPECT_EQ(about.ScrollState().PassCount, 1);
    // copy() takes a deep copy, so later redrawing of the source cannot change the saved credits
    // image.
    const QImage credits = about.Credits().Source().copy();
    EXPECT_GT(InkedPixels(credits), 200);

    // Each tick adds one to the position: 25 ticks from -117 reach -92.
    for (int tick = 0; tick < 25; ++tick)
        about.ScrollTimerTicked();
    EXPECT_EQ(about.ScrollState().ScrollPos, -92);
    // By tick 3000 the eleventh pass has begun, and the position is back at its start value of
    // -117.
    for (int tick = 25; tick < 3000; ++tick)
        about.ScrollTimerTicked();
    EXPECT_EQ(about.ScrollState().PassCount, 11);
    EXPECT_EQ(about.ScrollState().ScrollPos, -117);
    // QImage comparison is by pixel content, so this shows that a different drawing replaced the
    // credits.
    EXPECT_NE(about.Credits().Source(), credits); // the joke
    EXPECT_GT(InkedPixels(about.Credits().Source()), 100);
    for (int tick = 0; tick < 300; ++tick)
        about.ScrollTimerTicked();
    EXPECT_EQ(about.ScrollState().PassCount, 12);
    EXPECT_EQ(about.Credits().Source(), credits); // the credits again
}

TEST(AboutWindow, TheBandAndTheLogoFollowTheWindowColour) {
    AboutWindow about(nullptr, {});
    // With a light colour, bar 9 of the band is black and the logo sits at 3180 / 15 - 1, which is
    // 211 in integer arithmetic.
    about.MakeGradient(QColor(212, 208, 200));
    EXPECT_EQ(about.Gradient().Bars[9], (BandColour{0, 0, 0}));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Image1"))->x(), 3180 / 15 - 1);
    // A dark colour moves the logo left to 204, so its position depends on the colour passed to
    // MakeGradient.
    about.MakeGradient(QColor(10, 10, 10));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Image1"))->x(), 3180 / 15 - 8);

    // The band as drawn: bar 0 in the window colour, the black end, the edges of the
    // credits window faded towards the window colour.
    const QImage shot = about.grab().toImage();
    // The pixel at x 208 is the black end; the one at x 190 is in the window colour set by the
    // last MakeGradient call.
    EXPECT_EQ(QColor(shot.pixel(3125 / 15, 100)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(2835 / 15 + 1, 100)), QColor(10, 10, 10));
}

TEST(AboutWindow, TheCreditsFadeIntoTheWindowColourAtTopAndBottom) {
    AboutWindow about(nullptr, {});
    CreditsView& view = about.Credits();
    // A black source with scroll position 0 makes every visible row black before blending, so only
    // the edge fades change the pixels.
    view.Source().fill(Qt::black);
    view.SetScrollPos(0);
    const QImage shot = view.grab().toImage();
    ASSERT_EQ(shot.height(), 117);
    // The fade is symmetric, so the first and last rows match.
    EXPECT_EQ(shot.pixel(0, 0), shot.pixel(0, 116));
    // Black under the window colour at 192/255, then 96/255, then plain black.
    struct Row {
        int Y;
        double Share; // of the window colour
    };
    // The Button palette role is the window colour the edges blend towards. Blue is not checked.
    const QColor window = about.palette().color(QPalette::Button);
    for (const Row& row : {Row{0, 192.0 / 255}, Row{1, 192.0 / 255}, Row{2, 96.0 / 255},
                           Row{3, 96.0 / 255}, Row{4, 0}, Row{60, 0}, Row{113, 96.0 / 255},
                           Row{115, 192.0 / 255}, Row{116, 192.0 / 255}}) {
        const QColor pixel = shot.pixel(10, row.Y);
        // A tolerance of 2 absorbs rounding; for example, a red of 212 at 192/255 gives about
        // 159.6.
        EXPECT_NEAR(pixel.red(), window.red() * row.Share, 2) << row.Y;
        EXPECT_NEAR(pixel.green(), window.green() * row.Share, 2) << row.Y;
    }
}

} // namespace
} // namespace vm
