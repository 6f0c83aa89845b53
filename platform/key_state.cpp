#include "platform/key_state.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// Xlib defines macros (None, Bool, KeyPress, ...) that clash with Qt's names; it comes last.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace vm {

bool EscapeKeyHeld() {
#if QT_CONFIG(xcb)
    if (qGuiApp == nullptr || QGuiApplication::platformName() != u"xcb") {
        return false;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return false;
    }
    const KeyCode code = XKeysymToKeycode(display, XK_Escape);
    if (code == 0) {
        return false;
    }
    char keys[32] = {};
    XQueryKeymap(display, keys);
    return (static_cast<unsigned char>(keys[code / 8]) & (1U << (code % 8))) != 0;
#else
    return false;
#endif
}

} // namespace vm
