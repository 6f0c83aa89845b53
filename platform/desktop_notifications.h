#pragma once

#include "core/reminders/reminder_rules.h"
#include "core/reminders/reminder_texts.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QDBusConnection;

namespace vm {

// What the student chose on a notification. Open is also a click on its body.
enum class NotificationAction { Open, MarkComplete, Tomorrow };

enum class NotificationUrgency : std::uint8_t { Low = 0, Normal = 1, Critical = 2 };

// The desktop's notification service (org.freedesktop.Notifications on the session bus).
// One notification per project: showing a project again replaces its notification, and the
// summary of missed reminders replaces the previous summary. Actions are offered, and the
// body sent as markup, only when the server says it has them.
class DesktopNotifications final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* ServiceName = "org.freedesktop.Notifications";

    // On the session bus, or on the bus given.
    explicit DesktopNotifications(QObject* parent = nullptr);
    explicit DesktopNotifications(const QDBusConnection& bus, QObject* parent = nullptr);
    ~DesktopNotifications() override;

    // Whether anything owns the service name (or the bus can start it).
    bool ServiceAvailable() const;
    // The server's capabilities, asked once and again after the service changed hands.
    QStringList Capabilities();

    // Asks the server to show a reminder of one project. False when the request could not
    // even be sent (no service, no bus); a failure reported later comes as Failed.
    bool ShowReminder(const ReminderKey& key, const ReminderText& text,
                      NotificationUrgency urgency);
    bool ShowSummary(const ReminderText& text, NotificationUrgency urgency);

    // The server's ID of the notification showing project projectID, once the server gave it.
    std::optional<std::uint32_t> NotificationOf(std::int32_t projectID) const;
    std::optional<std::uint32_t> SummaryNotification() const { return m_summary; }

    // The body as sent: escaped for a server that reads markup, else as it is.
    static QString BodyFor(const QString& plain, const QStringList& capabilities);

Q_SIGNALS:
    void ReminderActionInvoked(vm::ReminderKey key, vm::NotificationAction action);
    void SummaryActionInvoked(vm::NotificationAction action);
    void ReminderClosed(vm::ReminderKey key);
    // The server refused or did not answer a Notify: the reminder goes elsewhere.
    void Failed(QString summary, QString body);

private Q_SLOTS:
    void OnActionInvoked(uint id, const QString& actionKey);
    void OnNotificationClosed(uint id, uint reason);
    void OnServiceOwnerChanged();

private:
    // A notification on screen: the reminder it shows, or none for the summary.
    struct Shown {
        std::optional<ReminderKey> Key;
        std::uint32_t ID = 0;
    };
    bool Notify(std::optional<ReminderKey> key, const ReminderText& text,
                NotificationUrgency urgency, std::uint32_t replaces);
    void Forget(std::uint32_t id);

    std::unique_ptr<QDBusConnection> m_bus; // Qt D-Bus stays out of the callers' includes
    std::optional<QStringList> m_capabilities;
    std::map<std::int32_t, Shown> m_byProject; // project ID -> its notification
    std::optional<std::uint32_t> m_summary;
};

} // namespace vm

Q_DECLARE_METATYPE(vm::ReminderKey)
Q_DECLARE_METATYPE(vm::NotificationAction)
