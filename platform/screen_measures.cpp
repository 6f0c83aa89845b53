/*
 * Reads the primary screen's whole and available geometry as twip measures, or returns default
 * measures when there is no GUI application or no screen.
 */
#include "platform/screen_measures.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/window_placement.h"

namespace vm {

ScreenMeasures ReadScreenMeasures() {
    if (qGuiApp == nullptr)
        return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    return MeasuresOf(screen->geometry(), screen->availableGeometry());
}

} // namespace vm
