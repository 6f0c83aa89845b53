#include "platform/window_activation.h"
#include "platform/x11_display.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

// Xlib defines macros (None, Bool, ...) that clash with Qt's names; it comes last.
#include <X11/Xlib.h>

#include <cstring>

namespace vm {

namespace {

#if QT_CONFIG(xcb)
// _NET_ACTIVE_WINDOW as a pager or a task bar sends it: the user asked for the window.
void AskToActivate(Display* display, Window window, std::uint32_t userTime) {
    constexpr long FromPager = 2;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = FromPager;
    event.xclient.data.l[1] = static_cast<long>(userTime);
    event.xclient.data.l[2] = 0;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

// The startup notification "remove" message for a start that showed no window of its own:
// without it the launcher keeps its busy feedback until its own time limit.
void SendStartupRemove(Display* display, Window sender, const QString& startupId) {
    QByteArray quoted;
    for (const char c : startupId.toUtf8()) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    const QByteArray message = QByteArrayLiteral("remove: ID=\"") + quoted + "\"";
    // The message goes in pieces of 20 bytes, the last one ended by a zero byte.
    QByteArray bytes = message;
    bytes.append('\0');
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    for (qsizetype offset = 0; offset < bytes.size(); offset += 20) {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = sender;
        event.xclient.message_type = offset == 0 ? begin : more;
        event.xclient.format = 8;
        const qsizetype length = std::min<qsizetype>(20, bytes.size() - offset);
        std::memcpy(event.xclient.data.b, bytes.constData() + offset,
                    static_cast<std::size_t>(length));
        XSendEvent(display, DefaultRootWindow(display), False, PropertyChangeMask, &event);
    }
    XFlush(display);
}
#endif

} // namespace

void ActivateFromOutside(QWidget& window, const OutsideActivation& activation) {
    if (!activation.Token.isEmpty() && QGuiApplication::platformName() == u"wayland")
        qputenv("XDG_ACTIVATION_TOKEN", activation.Token.toUtf8());
    window.show();
    window.raise();
#if QT_CONFIG(xcb)
    if (Display* display = X11Display()) {
        const auto id = static_cast<Window>(window.winId());
        if (!activation.StartupId.isEmpty())
            SendStartupRemove(display, id, activation.StartupId);
        // The window was mapped before this request on the same connection, so the window
        // manager has taken it on by the time it reads the request. A window manager still
        // busy with the mapping gets one more request a moment later.
        AskToActivate(display, id, activation.UserTime);
        QTimer::singleShot(250, &window, [target = QPointer<QWidget>(&window), activation] {
            if (target == nullptr || !target->isVisible() || target->isActiveWindow())
                return;
            if (Display* later = X11Display())
                AskToActivate(later, static_cast<Window>(target->winId()), activation.UserTime);
        });
        return;
    }
#endif
    window.activateWindow();
}

void EndStartupFeedback(QWidget& sender, const QString& startupId) {
#if QT_CONFIG(xcb)
    if (Display* display = X11Display(); display != nullptr && !startupId.isEmpty())
        SendStartupRemove(display, static_cast<Window>(sender.winId()), startupId);
#else
    Q_UNUSED(sender);
    Q_UNUSED(startupId);
#endif
}

} // namespace vm
