/*
 * Takes a system-wide key combination by trying the desktop portal first, then KDE's shortcut
 * service, then an X key grab on the root window. The portal and KDE helpers are kept once their
 * services answer, and Take first drops any X grab held before. The X grab covers each Caps Lock
 * and Num Lock state. nativeEventFilter matches root-window key presses against the stored key
 * code and modifiers and then calls the pressed callback. The text helpers convert between the
 * toolkit's "Meta" and the "Super" that is shown.
 */
#include "platform/global_shortcut.h"

#include "platform/kde_global_accel.h"
#include "platform/portal_global_shortcuts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

// Xlib defines macros (None, Bool, ...) that clash with Qt's names; it comes last.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace vm {

namespace {

struct X11Connection {
    Display* Xlib = nullptr;
    xcb_connection_t* Xcb = nullptr;
};

// Both handles are set only on the xcb platform; on any other platform they stay null, which
// callers read as no desktop.
X11Connection Connection() {
#if QT_CONFIG(xcb)
    if (qGuiApp == nullptr || QGuiApplication::platformName() != u"xcb")
        return {};
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr)
        return {x11->display(), x11->connection()};
#endif
    return {};
}

// The root window of the first screen in the connection's setup, or 0 when the setup lists no
// screen.
xcb_window_t RootOf(xcb_connection_t* connection) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : 0;
}

// The modifier that Num Lock sets, which differs between keyboard maps; 0 when none does.
std::uint16_t NumLockMask(Display* display) {
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    std::uint16_t mask = 0;
    if (map != nullptr && numLock != 0) {
        // Scans the eight modifier rows, each max_keypermod key codes long, and stops at the first
        // row holding Num Lock: found in row 4 (Mod2), the mask is 1 << 4 = 0x10.
        for (int modifier = 0; modifier < 8 && mask == 0; ++modifier)
            for (int i = 0; i < map->max_keypermod; ++i)
                if (map->modifiermap[modifier * map->max_keypermod + i] == numLock)
                    mask = static_cast<std::uint16_t>(1U << modifier);
    }
    if (map != nullptr)
        XFreeModifiermap(map);
    return mask;
}

// The X key symbol of a key without its modifiers; 0 when the key has none.
KeySym SymbolOf(int key) {
    // Letters map to lower-case key symbols, the ones the keyboard map stores for the unshifted
    // key: Qt::Key_C gives XK_a + 2, that is XK_c.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + static_cast<KeySym>(key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + static_cast<KeySym>(key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return XK_F1 + static_cast<KeySym>(key - Qt::Key_F1);
    if (key == Qt::Key_Space)
        return XK_space;
    // Other keys go by their portable name, such as "Home", looked up as an X key symbol name.
    const QByteArray name = QKeySequence(key).toString(QKeySequence::PortableText).toLatin1();
    const KeySym symbol = XStringToKeysym(name.constData());
    return symbol != NoSymbol ? symbol : 0;
}

std::uint16_t ModifierMask(Qt::KeyboardModifiers modifiers) {
    std::uint16_t mask = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers.testFlag(Qt::ControlModifier))
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers.testFlag(Qt::AltModifier))
        mask |= XCB_MOD_MASK_1;
    if (modifiers.testFlag(Qt::MetaModifier))
        mask |= XCB_MOD_MASK_4;
    return mask;
}

} // namespace

GlobalShortcut::GlobalShortcut(Pressed pressed) : m_pressed(std::move(pressed)) {}

GlobalShortcut::~GlobalShortcut() {
    Release();
    if (m_filtering && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

GlobalShortcut::Result GlobalShortcut::Take(const QKeySequence& keys) {
    // Dropping the X grab first means a combination taken through the portal or KDE never leaves
    // an old grab behind.
    Release();
    // Without a screen (tests, the offscreen platform) no desktop is asked for anything.
    const QString platform = QGuiApplication::platformName();
    if (qGuiApp == nullptr || platform == u"offscreen" || platform == u"minimal")
        return keys.isEmpty() ? Result::Cleared : Result::NoDesktop;
    // The portal is tried only while neither helper exists; once KDE's service is kept, later
    // calls skip the portal.
    if (!m_portal && !m_kde) {
        auto portal =
            std::make_unique<PortalGlobalShortcuts>(QDBusConnection::sessionBus(), m_pressed);
        if (portal->ServiceAvailable())
            m_portal = std::move(portal);
    }
    // The desktop binds what it decides, and may ask the student first: no refusal here.
    if (m_portal && m_portal->Take(keys))
        return keys.isEmpty() ? Result::Cleared : Result::Taken;
    if (!m_kde) {
        auto kde = std::make_unique<KdeGlobalAccel>(QDBusConnection::sessionBus(), m_pressed);
        if (kde->ServiceAvailable())
            m_kde = std::move(kde);
    }
    if (m_kde) {
        // TakenByAnother is returned at once without an X grab; only Failed falls through to Grab.
        switch (m_kde->Take(keys)) {
        case KdeGlobalAccel::Result::Taken:
            return keys.isEmpty() ? Result::Cleared : Result::Taken;
        case KdeGlobalAccel::Result::TakenByAnother:
            return Result::TakenByAnother;
        case KdeGlobalAccel::Result::Failed:
            break; // the key grab instead
        }
    }
    return Grab(keys);
}

GlobalShortcut::Result GlobalShortcut::Grab(const QKeySequence& keys) {
    // An empty sequence needs no grab, because Take has already released the old one.
    if (keys.isEmpty())
        return Result::Cleared;
    const X11Connection x11 = Connection();
    if (x11.Xlib == nullptr || x11.Xcb == nullptr)
        return Result::NoDesktop;
    const QKeyCombination combination = keys[0];
    const KeySym symbol = SymbolOf(static_cast<int>(combination.key()));
    const KeyCode code = symbol != 0 ? XKeysymToKeycode(x11.Xlib, symbol) : 0;
    const std::uint16_t modifiers = ModifierMask(combination.keyboardModifiers());
    // A plain key (or one with Shift alone) would be taken from every program's typing.
    if (code == 0 || (modifiers & ~XCB_MOD_MASK_SHIFT) == 0)
        return Result::NotAKey;

    const xcb_window_t root = RootOf(x11.Xcb);
    const std::uint16_t numLock = NumLockMask(x11.Xlib);
    // X matches modifiers exactly, so the combination is grabbed four times: plain, with Caps
    // Lock, with Num Lock, and with both; with no Num Lock modifier the last two repeat the first
    // two.
    const std::uint16_t locks[] = {0, XCB_MOD_MASK_LOCK, numLock,
                                   static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock)};
    bool refused = false;
    for (const std::uint16_t lock : locks) {
        // The checked request lets xcb_request_check wait for the server's answer to each grab and
        // return its error.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            x11.Xcb, 1, root, modifiers | lock, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(x11.Xcb, cookie)) {
            // BadAccess: another client grabbed this key with these modifiers first.
            refused = true;
            // xcb allocates errors with malloc, so they are released with free.
            std::free(error);
        }
    }
    // The grab is recorded even when refused, so that Release can undo the variants the server did
    // accept.
    m_keyCode = code;
    m_modifiers = modifiers;
    m_held = true;
    if (refused) {
        Release();
        return Result::TakenByAnother;
    }
    // The filter is installed only once and stays until the destructor; m_held gates presses that
    // come after a release.
    if (!m_filtering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = true;
    }
    return Result::Taken;
}

void GlobalShortcut::Release() {
    // m_held is cleared before the display is reached, so a lost connection still leaves nothing
    // marked as held.
    if (!m_held)
        return;
    m_held = false;
    const X11Connection x11 = Connection();
    if (x11.Xcb == nullptr)
        return;
    const xcb_window_t root = RootOf(x11.Xcb);
    // The Num Lock mask is read again from the current keyboard map rather than kept from the time
    // of the grab.
    const std::uint16_t numLock = x11.Xlib != nullptr ? NumLockMask(x11.Xlib) : 0;
    for (const std::uint16_t lock : {std::uint16_t{0}, std::uint16_t{XCB_MOD_MASK_LOCK}, numLock,
                                     static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock)})
        xcb_ungrab_key(x11.Xcb, m_keyCode, root, m_modifiers | lock);
    // xcb_ungrab_key expects no reply, so the requests are flushed to send them now.
    xcb_flush(x11.Xcb);
}

bool GlobalShortcut::nativeEventFilter(const QByteArray& eventType, void* message,
                                       qintptr* /*result*/) {
    if (!m_held || eventType != "xcb_generic_event_t" || message == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking off the top bit, which marks events sent by another client, accepts those presses as
    // well.
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // Lock states, Mod3, Mod5 and bits above 0xFF are ignored: Ctrl+Alt with Num Lock on gives
    // state 0x1C, masked to 0x0C, which matches the stored Control | Mod1.
    constexpr std::uint16_t Locks =
        XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_5;
    if (press->detail != m_keyCode || (press->state & ~Locks & 0xFF) != m_modifiers)
        return false;
    // Never the toolkit's: no window of the program has the focus for it.
    if (m_pressed)
        m_pressed(press->time);
    return true;
}

QString ShortcutText(const QKeySequence& keys) {
    if (keys.isEmpty())
        return {};
    // Only the first combination is shown; "Meta+Shift+A" becomes "Super+Shift+A".
    QString text = QKeySequence(keys[0]).toString(QKeySequence::PortableText);
    text.replace(QStringLiteral("Meta"), QStringLiteral("Super"));
    return text;
}

QKeySequence ShortcutFromText(const QString& text) {
    QString portable = text;
    portable.replace(QStringLiteral("Super"), QStringLiteral("Meta"));
    const QKeySequence keys = QKeySequence::fromString(portable, QKeySequence::PortableText);
    // Text naming several combinations keeps only the first; text that cannot be read gives an
    // empty sequence.
    return keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
}

QString ShortcutProblemText(GlobalShortcut::Result result, const QString& shortcutText) {
    switch (result) {
    case GlobalShortcut::Result::Taken:
    case GlobalShortcut::Result::Cleared:
        return {};
    case GlobalShortcut::Result::TakenByAnother:
        return shortcutText + QStringLiteral(" is taken by another program. Choose another "
                                             "shortcut.");
    case GlobalShortcut::Result::NotAKey:
        return shortcutText + QStringLiteral(" cannot be a shortcut: use Super, Ctrl or Alt "
                                             "with a letter, a digit or a function key.");
    case GlobalShortcut::Result::NoDesktop:
        return QStringLiteral("This desktop offers no system-wide shortcuts.");
    }
    // Reached only for a value outside the enum.
    return {};
}

} // namespace vm
