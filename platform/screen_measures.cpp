#include "platform/screen_measures.h"

#include <QGuiApplication>
#include <QScreen>

namespace vm {

ScreenMeasures ReadScreenMeasures() {
    ScreenMeasures measures;
    if (qGuiApp == nullptr) {
        return measures;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return measures;
    }
    const QRect available = screen->availableGeometry();
    const QRect whole = screen->geometry();
    measures.FullScreenWorkWidth = PixelsToTwips(available.width());
    measures.MaximisedHeight = PixelsToTwips(available.height());
    measures.ScreenWidth = PixelsToTwips(whole.width());
    measures.ScreenHeight = PixelsToTwips(whole.height());
    return measures;
}

} // namespace vm
