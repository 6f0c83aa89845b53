#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace vm {

// Takes a few keys from the whole X display while the pointer is over one of the program's
// windows that never take the focus (the column): pressed there, the keys come to the
// program whichever window has the focus, and elsewhere they stay with that window. A key
// that another program already takes is left to it. Does nothing off X.
class HoverKeys final : public QObject, public QAbstractNativeEventFilter {
public:
    // watched says which windows count; pressed runs (from the event loop) when a key comes.
    HoverKeys(QList<QKeyCombination> keys, std::function<bool(const QWidget& window)> watched,
              std::function<void()> pressed, QObject* parent = nullptr);
    ~HoverKeys() override;
    HoverKeys(const HoverKeys&) = delete;
    HoverKeys& operator=(const HoverKeys&) = delete;

    // Whether the pointer is over a watched window now.
    bool PointerOver() const { return m_pointerOver != nullptr; }
    // Whether the keys are taken from the display now.
    bool KeysTaken() const { return m_taken; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PointerOnWatchedWindow() const;
    void TakeKeys();
    void LeaveKeys();

    struct GrabbedKey {
        unsigned KeyCode = 0;
        unsigned Modifiers = 0;
    };

    QList<QKeyCombination> m_keys;
    std::function<bool(const QWidget& window)> m_watched;
    std::function<void()> m_pressed;
    // A window that goes away under the pointer is followed by the Enter of the one below.
    QPointer<const QWidget> m_pointerOver;
    QList<GrabbedKey> m_grabbed;
    bool m_taken = false;
};

} // namespace vm
