/*
 * Rules without state for the information window, all in twips: where it stands beside the list
 * panel or the menu bar, the tops it passes through while sliding in or out, how collected
 * messages become the label's lines, and what each message level may do. InfoWindow applies one
 * slide step per timed pause.
 */
#include "display/info_rules.h"

#include <cmath>

namespace vm {

namespace {

// Reals become whole twips rounded to the nearest, halves to even.
std::int32_t WholeTwips(double value) {
    // nearbyint follows the current rounding mode, which by default rounds to nearest with halves
    // to even.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

} // namespace

std::int32_t InfoWindowLeft(bool panelVisible, std::int32_t panelLeft, std::int32_t panelWidth,
                            std::int32_t menuBarLeft, std::int32_t width) {
    const std::int32_t left = (panelVisible ? panelLeft : menuBarLeft) - width;
    // When the window would start left of the screen edge, it goes right of the panel, taken from
    // panelLeft even while the panel is hidden.
    if (left < 0)
        return panelLeft + panelWidth;
    return left;
}

std::int32_t InfoWindowTop(std::uint8_t animateInfo, bool visible, std::int32_t height) {
    if (animateInfo == 1 && !visible)
        return -height;
    return 0;
}

std::int32_t SlideOnStep(std::int32_t top) {
    // The top closes in on zero by a fifth each step and snaps to 0 once past 15: from -10 the
    // next top is 7, and from 7 it would be 21, which becomes 0.
    const std::int32_t next = WholeTwips(top * 0.8 + 15);
    return next > 15 ? 0 : next;
}

bool SlideOnDone(std::int32_t top) {
    return top == 0;
}

std::int32_t SlideOffStep(std::int32_t top, std::int32_t height) {
    // With height 1755, each step rises 381 twips: from 0 through -381, -762, -1143 and -1524 to
    // -1905, which is above -1755 and ends the slide.
    return WholeTwips(top - 0.2 * height - 30);
}

bool SlideOffDone(std::int32_t top, std::int32_t height) {
    return top < -height;
}

std::vector<std::int32_t> SlideOnTops(std::int32_t start) {
    std::vector<std::int32_t> tops;
    // A start already at 0 gives an empty list.
    for (std::int32_t top = start; !SlideOnDone(top);) {
        top = SlideOnStep(top);
        tops.push_back(top);
    }
    return tops;
}

std::vector<std::int32_t> SlideOffTops(std::int32_t start, std::int32_t height) {
    std::vector<std::int32_t> tops;
    for (std::int32_t top = start; !SlideOffDone(top, height);) {
        top = SlideOffStep(top, height);
        tops.push_back(top);
    }
    return tops;
}

QString CollectMessage(const QString& collected, const QString& message) {
    return collected + message + QStringLiteral("\r\n");
}

QString MessageLines(const QString& collected) {
    QString lines = collected;
    // "a\r\nb\r\n" becomes "a\nb": only the one line end left by the last message is cut.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    return lines;
}

bool OpensWindow(InfoLevel critical) {
    return critical != InfoLevel::IfOpen;
}

bool OpensTopmost(InfoLevel critical) {
    return critical != InfoLevel::Normal;
}

} // namespace vm
