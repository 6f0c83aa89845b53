#include "platform/key_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>

namespace vm {

KeyTracker::KeyTracker(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("KeyTracker"));
}

KeyTracker& KeyTracker::Application() {
    QCoreApplication* application = QCoreApplication::instance();
    Q_ASSERT(application != nullptr);
    // A child of the application object rather than a static: it goes with the application,
    // and a test's next application gets a fresh one.
    auto* tracker = application->findChild<KeyTracker*>(QStringLiteral("KeyTracker"),
                                                        Qt::FindDirectChildrenOnly);
    if (tracker == nullptr) {
        tracker = new KeyTracker(application);
        application->installEventFilter(tracker);
    }
    return *tracker;
}

bool KeyTracker::QueryKey(int key) {
    const bool used = m_held.contains(key) || m_pressedSinceQuery.contains(key);
    m_pressedSinceQuery.remove(key);
    return used;
}

void KeyTracker::Press(int key) {
    m_held.insert(key);
    m_pressedSinceQuery.insert(key);
}

void KeyTracker::Release(int key) {
    m_held.remove(key);
}

void KeyTracker::ReleaseAll() {
    m_held.clear();
}

bool KeyTracker::eventFilter(QObject* watched, QEvent* event) {
    // A key event passes the filter once for each widget it is offered to on its way up to
    // the window; pressing and releasing are idempotent, so that does no harm.
    switch (event->type()) {
    case QEvent::KeyPress:
        Press(static_cast<QKeyEvent*>(event)->key());
        break;
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // X repeats a held key as release and press pairs.
        if (!key->isAutoRepeat())
            Release(key->key());
        break;
    }
    case QEvent::ApplicationDeactivate:
        ReleaseAll();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vm

// Xlib defines macros (None, Bool, KeyPress, ...) that clash with Qt's names; it comes after
// every use of those names.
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
