/*
 * Sends reminders and the summary of missed reminders to the desktop notification server over
 * D-Bus. It also turns the server's ActionInvoked and NotificationClosed signals back into
 * reminder keys. m_byProject maps each project to its notification's ID and m_summary holds the
 * summary's, so the next Notify passes that ID as the one to replace. The server's capabilities
 * are asked once and cached, and they decide which actions are offered and how the body is sent.
 * IDs are recorded only when the asynchronous Notify reply arrives, and an error reply emits
 * Failed instead; a change of service owner drops the cache and every recorded ID.
 */
#include "platform/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QVariantMap>

namespace vm {

namespace {

const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString AppName = QStringLiteral("Vellumark");
// The names the package installs its icon and desktop entry under: a server finds neither
// by the program's name.
const QString IconName = QStringLiteral("org.vellumark.Vellumark");
const QString DesktopEntry = QStringLiteral("org.vellumark.Vellumark");
// A server that does not answer within this time is taken as absent; the reminder then goes
// to the information window.
constexpr int CallTimeoutMs = 5000;

// Ties each action key exchanged with the server to its action and button label.
struct ActionName {
    NotificationAction Action;
    const char* Key;
    const char* Label;
};
// "default" is the click on the body.
constexpr ActionName ActionNames[] = {
    {NotificationAction::Open, "default", "Open"},
    {NotificationAction::Open, "open", "Open"},
    {NotificationAction::MarkComplete, "complete", "Mark Complete"},
    {NotificationAction::Tomorrow, "tomorrow", "Tomorrow"},
};

// A linear search: "default" and "open" both give Open. An unknown key gives nothing, which makes
// OnActionInvoked ignore it.
std::optional<NotificationAction> ActionOfKey(const QString& key) {
    for (const ActionName& name : ActionNames)
        if (key == QLatin1String(name.Key))
            return name.Action;
    return std::nullopt;
}

} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : DesktopNotifications(QDBusConnection::sessionBus(), parent) {}

DesktopNotifications::~DesktopNotifications() = default;

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(std::make_unique<QDBusConnection>(bus)) {
    // Registered so that signals carrying these types can be queued.
    qRegisterMetaType<ReminderKey>();
    qRegisterMetaType<NotificationAction>();
    // Without a connected bus, no signal is subscribed and no watcher is made, and Notify returns
    // false while the bus stays unconnected.
    if (!m_bus->isConnected())
        return;
    const QString service = QLatin1String(ServiceName);
    // The server sends these signals for every client's notifications. IDs not recorded here find
    // no entry and are ignored.
    m_bus->connect(service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                   SLOT(OnActionInvoked(uint, QString)));
    m_bus->connect(service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                   SLOT(OnNotificationClosed(uint, uint)));
    // Watches the service name, so a new owner, or the server leaving, clears what was recorded
    // for the old one.
    auto* watcher =
        new QDBusServiceWatcher(service, *m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &DesktopNotifications::OnServiceOwnerChanged);
}

bool DesktopNotifications::ServiceAvailable() const {
    if (!m_bus->isConnected() || m_bus->interface() == nullptr)
        return false;
    const QString service = QLatin1String(ServiceName);
    // Available when the name is owned now, or when the bus lists it among the services it can
    // start.
    if (m_bus->interface()->isServiceRegistered(service).value())
        return true;
    const QDBusReply<QStringList> activatable = m_bus->interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

QStringList DesktopNotifications::Capabilities() {
    if (m_capabilities)
        return *m_capabilities;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(ServiceName), Path, Interface,
                                                       QStringLiteral("GetCapabilities"));
    // Blocks for up to CallTimeoutMs. A failed call returns an empty list and is not cached, so
    // the next call asks again.
    const QDBusReply<QStringList> reply = m_bus->call(call, QDBus::Block, CallTimeoutMs);
    if (!reply.isValid())
        return {};
    m_capabilities = reply.value();
    return *m_capabilities;
}

QString DesktopNotifications::BodyFor(const QString& plain, const QStringList& capabilities) {
    // Without "body" the body is sent empty. With "body-markup" it is escaped, so "a < b & c"
    // becomes "a &lt; b &amp; c"; otherwise it is sent as it is.
    if (!capabilities.contains(QStringLiteral("body")))
        return {};
    if (!capabilities.contains(QStringLiteral("body-markup")))
        return plain;
    // toHtmlEscaped also escapes quotes, which the markup servers read as text all the same.
    return plain.toHtmlEscaped();
}

bool DesktopNotifications::ShowReminder(const ReminderKey& key, const ReminderText& text,
                                        NotificationUrgency urgency) {
    const auto shown = m_byProject.find(key.ProjectID);
    // A replaces ID of 0 asks the server for a new notification; a recorded ID replaces that
    // project's notification.
    return Notify(key, text, urgency, shown == m_byProject.end() ? 0 : shown->second.ID);
}

bool DesktopNotifications::ShowSummary(const ReminderText& text, NotificationUrgency urgency) {
    return Notify(std::nullopt, text, urgency, m_summary.value_or(0));
}

std::optional<std::uint32_t> DesktopNotifications::NotificationOf(std::int32_t projectID) const {
    const auto shown = m_byProject.find(projectID);
    if (shown == m_byProject.end() || shown->second.ID == 0)
        return std::nullopt;
    return shown->second.ID;
}

bool DesktopNotifications::Notify(std::optional<ReminderKey> key, const ReminderText& text,
                                  NotificationUrgency urgency, std::uint32_t replaces) {
    if (!m_bus->isConnected())
        return false;
    const QStringList capabilities = Capabilities();
    // The cache, not the returned list, tells whether a server answered, since a server may answer
    // with an empty list.
    if (!m_capabilities)
        return false; // no server answered
    // The summary is plain text to every server: a project's title is never markup.
    const QString summary = QString::fromStdString(text.Summary);
    const QString plainBody = QString::fromStdString(text.Body);
    QStringList actions;
    if (capabilities.contains(QStringLiteral("actions"))) {
        for (const ActionName& name : ActionNames) {
            // A summary of several projects can only be opened, not completed or put off.
            if (!key && name.Action != NotificationAction::Open)
                continue;
            actions << QLatin1String(name.Key) << QLatin1String(name.Label);
        }
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), DesktopEntry);
    // The urgency goes as a single unsigned byte, 0 to 2 from NotificationUrgency.
    hints.insert(QStringLiteral("urgency"),
                 QVariant::fromValue(static_cast<unsigned char>(urgency)));

    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(ServiceName), Path, Interface,
                                                       QStringLiteral("Notify"));
    // Notify's arguments in the interface's order. The final -1 leaves the expiry to the server.
    call << AppName << static_cast<uint>(replaces) << IconName << summary
         << BodyFor(plainBody, capabilities) << actions << hints << -1;
    // Asynchronous, so the caller does not wait; returning true means only that the request went
    // out.
    const QDBusPendingCall pending = m_bus->asyncCall(call, CallTimeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key, summary, plainBody](QDBusPendingCallWatcher* finished) {
                // The watcher is deleted once its reply has been read.
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError()) {
                    Q_EMIT Failed(summary, plainBody);
                    return;
                }
                // A keyed reply records the project's ID, overwriting any earlier one. An unkeyed
                // reply becomes the summary's ID.
                if (key)
                    m_byProject[key->ProjectID] = Shown{key, reply.value()};
                else
                    m_summary = reply.value();
            });
    return true;
}

void DesktopNotifications::Forget(std::uint32_t id) {
    if (m_summary == id)
        m_summary.reset();
    // Removes every project entry showing this ID, as well as the summary's ID.
    std::erase_if(m_byProject, [id](const auto& entry) { return entry.second.ID == id; });
}

void DesktopNotifications::OnActionInvoked(uint id, const QString& actionKey) {
    const auto action = ActionOfKey(actionKey);
    if (!action)
        return;
    // The summary is matched first. A reminder's action is emitted only for an entry that carries
    // a key.
    if (m_summary == id) {
        Q_EMIT SummaryActionInvoked(*action);
        return;
    }
    for (const auto& [project, shown] : m_byProject) {
        if (shown.ID == id && shown.Key) {
            const ReminderKey key = *shown.Key;
            Q_EMIT ReminderActionInvoked(key, *action);
            return;
        }
    }
}

void DesktopNotifications::OnNotificationClosed(uint id, uint /*reason*/) {
    for (const auto& [project, shown] : m_byProject) {
        if (shown.ID == id && shown.Key) {
            // The key is copied first because Forget erases the map entry that shown refers to.
            const ReminderKey key = *shown.Key;
            Forget(id);
            Q_EMIT ReminderClosed(key);
            return;
        }
    }
    // An ID that shows no reminder still clears the summary when it is the summary's.
    Forget(id);
}

void DesktopNotifications::OnServiceOwnerChanged() {
    // Another server knows neither our notifications nor has the same capabilities.
    m_capabilities.reset();
    m_byProject.clear();
    m_summary.reset();
}

} // namespace vm
