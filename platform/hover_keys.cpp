#include "platform/hover_keys.h"
#include "platform/x11_display.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

// Xlib defines macros (None, Bool, ...) that clash with Qt's names; it comes last.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace vm {

namespace {

KeySym KeySymOf(Qt::Key key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + static_cast<KeySym>(key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + static_cast<KeySym>(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Menu:
        return XK_Menu;
    case Qt::Key_Space:
        return XK_space;
    default:
        return NoSymbol;
    }
}

unsigned ModifierMask(Qt::KeyboardModifiers modifiers) {
    unsigned mask = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        mask |= ShiftMask;
    if (modifiers.testFlag(Qt::ControlModifier))
        mask |= ControlMask;
    if (modifiers.testFlag(Qt::AltModifier))
        mask |= Mod1Mask;
    if (modifiers.testFlag(Qt::MetaModifier))
        mask |= Mod4Mask;
    return mask;
}

// Caps Lock and Num Lock change nothing about the key, but a grab names every modifier.
constexpr unsigned LockMasks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// A grab that another client holds fails with BadAccess; the key stays that client's, and
// the error must not end the program.
int IgnoreGrabError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

} // namespace

HoverKeys::HoverKeys(QList<QKeyCombination> keys,
                     std::function<bool(const QWidget& window)> watched,
                     std::function<void()> pressed, QObject* parent)
    : QObject(parent), m_keys(std::move(keys)), m_watched(std::move(watched)),
      m_pressed(std::move(pressed)) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
        application->installNativeEventFilter(this);
    }
}

HoverKeys::~HoverKeys() {
    LeaveKeys();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool HoverKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Enter || type == QEvent::Leave) && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget->isWindow() && m_watched(*widget)) {
            if (type == QEvent::Enter) {
                m_pointerOver = widget;
                TakeKeys();
            } else if (m_pointerOver == widget) {
                m_pointerOver = nullptr;
                // Between two windows of the column the next one's Enter follows at once:
                // the keys are left only when it does not. A Leave also comes when another
                // window takes the pointer (the menu, opened over the column) while the
                // pointer stays where it was: the keys stay while it is still over the
                // column, so that the Enter after the grab, late on a busy machine, cannot
                // miss a key pressed at once.
                QTimer::singleShot(0, this, [this] {
                    if (m_pointerOver == nullptr && !PointerOnWatchedWindow())
                        LeaveKeys();
                });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

bool HoverKeys::PointerOnWatchedWindow() const {
    const QWidget* window = QApplication::topLevelAt(QCursor::pos());
    return window != nullptr && m_watched(*window);
}

void HoverKeys::TakeKeys() {
    if (m_taken)
        return;
    m_taken = true;
    Display* display = X11Display();
    if (display == nullptr)
        return;
    const Window root = DefaultRootWindow(display);
    XSync(display, False);
    auto* previous = XSetErrorHandler(IgnoreGrabError);
    for (const QKeyCombination& key : m_keys) {
        const KeySym symbol = KeySymOf(key.key());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code == 0)
            continue;
        const unsigned modifiers = ModifierMask(key.keyboardModifiers());
        for (const unsigned locks : LockMasks)
            XGrabKey(display, code, modifiers | locks, root, False, GrabModeAsync, GrabModeAsync);
        m_grabbed.append({code, modifiers});
    }
    XSync(display, False);
    XSetErrorHandler(previous);
}

void HoverKeys::LeaveKeys() {
    if (!m_taken)
        return;
    m_taken = false;
    Display* display = X11Display();
    if (display == nullptr || m_grabbed.isEmpty()) {
        m_grabbed.clear();
        return;
    }
    const Window root = DefaultRootWindow(display);
    for (const GrabbedKey& key : m_grabbed) {
        for (const unsigned locks : LockMasks)
            XUngrabKey(display, static_cast<int>(key.KeyCode), key.Modifiers | locks, root);
    }
    m_grabbed.clear();
    XFlush(display);
}

bool HoverKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (m_grabbed.isEmpty() || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    Display* display = X11Display();
    if (display == nullptr || press->event != DefaultRootWindow(display))
        return false;
    constexpr unsigned Relevant = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
    for (const GrabbedKey& key : m_grabbed) {
        if (press->detail == key.KeyCode && (press->state & Relevant) == key.Modifiers) {
            // Not from inside the toolkit's event handling: the menu it opens grabs the
            // keyboard and shows windows.
            QTimer::singleShot(0, this, [this] {
                if (m_pressed)
                    m_pressed();
            });
            break;
        }
    }
    // The toolkit still sees the event: it takes the key's time as the latest user time, so
    // the window that opens may take the focus.
    return false;
}

} // namespace vm
