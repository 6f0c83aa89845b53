#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <functional>

namespace vm {

// The desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts), the way a
// Wayland desktop offers them: the program asks for a session, then for its shortcut with a
// preferred combination; the desktop decides (it may ask the student) and says which
// combination it bound, and sends Activated when it is pressed.
class PortalGlobalShortcuts final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* ServiceName = "org.freedesktop.portal.Desktop";
    static constexpr const char* ShortcutId = "add-project";

    using Pressed = std::function<void(std::uint32_t userTime)>;
    PortalGlobalShortcuts(QDBusConnection bus, Pressed pressed, QObject* parent = nullptr);

    // Whether the portal runs and offers global shortcuts.
    bool ServiceAvailable() const;
    // Asks for the shortcut with keys (its first combination) as the one preferred; the answer
    // comes later. No keys: presses are ignored from now on. False when the portal could not
    // be asked.
    bool Take(const QKeySequence& keys);
    // The combination the desktop bound, in its own words; empty until it answered.
    QString BoundTrigger() const { return m_boundTrigger; }

    // The portal's words for a combination: "LOGO+SHIFT+a".
    static QString TriggerText(const QKeySequence& keys);

private Q_SLOTS:
    void RequestAnswered(uint response, const QVariantMap& results, const QDBusMessage& message);
    void ShortcutActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                           const QVariantMap& options, const QDBusMessage& message);

private:
    enum class Waiting { Nothing, Session, Binding };
    // Sends a request whose answer comes as Response on its request object.
    bool Ask(const QString& method, const QList<QVariant>& arguments, Waiting waiting);
    void Bind();

    QDBusConnection m_bus;
    Pressed m_pressed;
    QKeySequence m_keys;
    QString m_session;
    QString m_requestPath; // the request whose Response is awaited
    Waiting m_waiting = Waiting::Nothing;
    QString m_boundTrigger;
    int m_requests = 0;
    bool m_listening = false;
};

} // namespace vm
