/*
 * Converts between twips and pixels for widget geometry and desktop geometry, and centres windows
 * on a screen. Geometry inside a window goes straight through TwipsToPixels. Desktop geometry also
 * adds or removes the work area's pixel origin kept in ScreenMeasures, which MeasuresOf builds
 * from a screen's whole and available rectangles. CentreOnScreen picks the screen with ScreenFor
 * and keeps the centred corner inside the area through CentredTopLeft.
 */
#include "platform/window_placement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/screen_measures.h"

namespace vm {

QRect TwipsRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

void PlaceInTwips(QWidget& widget, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height) {
    widget.setGeometry(TwipsRect(left, top, width, height));
}

QPoint TwipsPoint(std::int32_t left, std::int32_t top) {
    return {TwipsToPixels(left), TwipsToPixels(top)};
}

QPoint ScreenPoint(const ScreenMeasures& screen, std::int32_t left, std::int32_t top) {
    return QPoint(screen.OriginX, screen.OriginY) + TwipsPoint(left, top);
}

QRect ScreenRect(const ScreenMeasures& screen, std::int32_t left, std::int32_t top,
                 std::int32_t width, std::int32_t height) {
    // Only the corner is shifted by the work area's origin; the size is converted on its own, so
    // it does not depend on where the area starts.
    return {ScreenPoint(screen, left, top), TwipsRect(0, 0, width, height).size()};
}

QPoint WorkAreaPixels(const ScreenMeasures& screen, const QPoint& pixels) {
    // Example: with a work area whose origin is (0, 28) below a top panel, the desktop pixel (100,
    // 128) becomes (100, 100).
    return pixels - QPoint(screen.OriginX, screen.OriginY);
}

QPoint ScreenTwips(const ScreenMeasures& screen, const QPoint& pixels) {
    const QPoint inArea = WorkAreaPixels(screen, pixels);
    return {PixelsToTwips(inArea.x()), PixelsToTwips(inArea.y())};
}

ScreenMeasures MeasuresOf(const QRect& whole, const QRect& available) {
    ScreenMeasures measures;
    // Work sizes come from the available rectangle and screen sizes from the whole one. The origin
    // stays in pixels, so ScreenPoint can add it without converting.
    measures.FullScreenWorkWidth = PixelsToTwips(available.width());
    measures.MaximisedHeight = PixelsToTwips(available.height());
    measures.ScreenWidth = PixelsToTwips(whole.width());
    measures.ScreenHeight = PixelsToTwips(whole.height());
    measures.OriginX = available.x();
    measures.OriginY = available.y();
    return measures;
}

QPoint CentredTopLeft(const QRect& area, const QSize& size) {
    const int left = area.x() + (area.width() - size.width()) / 2;
    const int top = area.y() + (area.height() - size.height()) / 2;
    // Example: a window 1200 pixels wide in a 1000-wide area at x 0 gives a left of -100, raised
    // to 0, so the window's left edge stays on the area.
    return {std::max(left, area.x()), std::max(top, area.y())};
}

QScreen* ScreenFor(const QWidget& window) {
    if (const QWidget* opener = window.parentWidget()) {
        // window() climbs from the parent to its top-level window and uses that window's screen; a
        // null screen falls through to the primary screen.
        if (QScreen* screen = opener->window()->screen())
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

void CentreOnScreen(QWidget& window, ScreenArea area) {
    const QScreen* screen = ScreenFor(window);
    // With no screen at all, the window keeps its place.
    if (screen == nullptr)
        return;
    const QRect within =
        area == ScreenArea::Available ? screen->availableGeometry() : screen->geometry();
    // The frame is not known before the first showing; the window's own size stands for it.
    window.move(CentredTopLeft(within, window.size()));
}

} // namespace vm
