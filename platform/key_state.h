#pragma once

#include <QObject>
#include <QSet>

namespace vm {

// Whether the Escape key is held down now, read from the X server's keymap when the
// program runs on xcb; false on other platforms and without a display.
bool EscapeKeyHeld();

// The state of single keys for code that polls the keyboard instead of taking key events
// (the hidden game): fed by an event filter on the application, so every window of the
// program counts. A key counts as used when it is held now or was pressed at any time since
// the previous query of that key, so a tap between two polls is never missed.
class KeyTracker final : public QObject {
    Q_OBJECT
public:
    // The application's tracker, made and installed on first use; it lives as long as the
    // application object. Needs a QCoreApplication.
    static KeyTracker& Application();

    // True when the key (a Qt::Key) is held or has been pressed since its last query; clears
    // its pressed-since bit.
    bool QueryKey(int key);
    bool Held(int key) const { return m_held.contains(key); }

    // What the event filter does with a key event; tests call them directly.
    void Press(int key);
    void Release(int key);
    // Focus left the program: releases that follow go to another program, so nothing
    // counts as held any longer.
    void ReleaseAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyTracker(QObject* parent);

    QSet<int> m_held;
    QSet<int> m_pressedSinceQuery;
};

} // namespace vm
