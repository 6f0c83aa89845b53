/*
 * Returns Xlib's display for the toolkit's own X connection, but only on the xcb platform; in
 * every other case it returns null.
 */
#include "platform/x11_display.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace vm {

_XDisplay* X11Display() {
#if QT_CONFIG(xcb)
    if (qGuiApp == nullptr || QGuiApplication::platformName() != u"xcb")
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
#else
    return nullptr;
#endif
}

} // namespace vm
