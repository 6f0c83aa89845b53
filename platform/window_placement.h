#pragma once

#include "core/twips.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

class QScreen;
class QWidget;

namespace vm {

// Geometry inside a window: twips from the window's own corner, as pixels.
QRect TwipsRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
QPoint TwipsPoint(std::int32_t left, std::int32_t top);
// Sets a child widget's geometry from twips, as TwipsRect reads them.
void PlaceInTwips(QWidget& widget, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height);

// A window's place on the desktop: twips from the corner of the primary screen's work area,
// as pixels of the whole desktop. This is where a top panel or a left dock is stepped over.
QPoint ScreenPoint(const ScreenMeasures& screen, std::int32_t left, std::int32_t top);
QRect ScreenRect(const ScreenMeasures& screen, std::int32_t left, std::int32_t top,
                 std::int32_t width, std::int32_t height);
// A desktop pixel (a window's place, the mouse) as twips from the work area's corner.
QPoint ScreenTwips(const ScreenMeasures& screen, const QPoint& pixels);
// The same pixel as whole pixels from the work area's corner.
QPoint WorkAreaPixels(const ScreenMeasures& screen, const QPoint& pixels);

// The primary screen's measures from its whole and its available geometry.
ScreenMeasures MeasuresOf(const QRect& whole, const QRect& available);

// Which part of a screen a window is centred in: the work area (without panels and docks)
// or the whole screen.
enum class ScreenArea { Available, Whole };

// The top-left corner that centres a window of the given size in an area; a window larger
// than the area keeps its top-left corner inside it, so its title bar stays reachable.
QPoint CentredTopLeft(const QRect& area, const QSize& size);

// The screen a dialog belongs on: that of the window that opened it (the column's, for the
// program's own windows), else the primary screen.
QScreen* ScreenFor(const QWidget& window);

// Centres a window in the chosen area of ScreenFor(window).
void CentreOnScreen(QWidget& window, ScreenArea area);

} // namespace vm
