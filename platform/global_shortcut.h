#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace vm {

class KdeGlobalAccel;
class PortalGlobalShortcuts;

// A key combination that reaches the program wherever the keyboard focus is. It is taken
// through the desktop portal where that offers global shortcuts (PortalGlobalShortcuts), else
// through KDE's shortcut service where that runs (KdeGlobalAccel), else by grabbing the key
// on the X root window, with every state of Caps Lock and Num Lock, its presses read from
// the toolkit's native events.
class GlobalShortcut final : public QAbstractNativeEventFilter {
public:
    // Called with the X server time of the key press, for the window it opens.
    using Pressed = std::function<void(std::uint32_t userTime)>;

    explicit GlobalShortcut(Pressed pressed);
    ~GlobalShortcut() override;
    GlobalShortcut(const GlobalShortcut&) = delete;
    GlobalShortcut& operator=(const GlobalShortcut&) = delete;

    enum class Result {
        Taken,
        Cleared,        // no combination asked for: none is held
        TakenByAnother, // another program holds the same combination
        NotAKey,        // the combination has no key of this keyboard, or no modifier
        NoDesktop,      // no X display to take it on
    };
    // Gives up the combination held before and takes keys (its first combination).
    Result Take(const QKeySequence& keys);
    void Release();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // The grab on the X root window.
    Result Grab(const QKeySequence& keys);

    Pressed m_pressed;
    std::unique_ptr<PortalGlobalShortcuts> m_portal; // while the portal offers them
    std::unique_ptr<KdeGlobalAccel> m_kde;           // while the service runs
    std::uint8_t m_keyCode = 0;
    std::uint16_t m_modifiers = 0;
    bool m_held = false;
    bool m_filtering = false;
};

// The combination as the student reads and types it: "Super+Shift+A" (the toolkit says
// "Meta" for the Windows logo key); empty for none.
QString ShortcutText(const QKeySequence& keys);
QKeySequence ShortcutFromText(const QString& text);

// What the options say when the combination could not be taken; empty when it was.
QString ShortcutProblemText(GlobalShortcut::Result result, const QString& shortcutText);

} // namespace vm
