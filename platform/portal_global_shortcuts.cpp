/*
 * Speaks the desktop portal's GlobalShortcuts protocol over D-Bus. Take subscribes once to the
 * Response of every request and to Activated, then either creates a session or, when one exists,
 * binds the shortcut. Every call goes through Ask, which adds a fresh handle_token and records the
 * returned request path and what is awaited. RequestAnswered ignores other requests; on success it
 * turns a session answer into Bind and a binding answer into m_boundTrigger. ShortcutActivated
 * calls the callback for this session's shortcut while keys are set.
 */
#include "platform/portal_global_shortcuts.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QList>

namespace vm {

// One shortcut as the portal lists them: its id and its details.
struct PortalShortcut {
    QString Id;
    QVariantMap Details;
};

// Written and read as one structure, id then details; both operators must keep that order, or
// shortcut lists from the portal would not decode.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.Id << shortcut.Details;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.Id >> shortcut.Details;
    argument.endStructure();
    return argument;
}

} // namespace vm

// Declared at global scope so that qDBusRegisterMetaType and qdbus_cast can use the type.
Q_DECLARE_METATYPE(vm::PortalShortcut)

namespace vm {

namespace {

const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

void RegisterTypes() {
    // A function-local static is initialised once per process, so later constructions do not
    // register the types again.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    Q_UNUSED(registered);
}

// The session handle may come as an object path or as a string; both give the path text.
QString HandleText(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus, Pressed pressed, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_pressed(std::move(pressed)) {
    RegisterTypes();
}

bool PortalGlobalShortcuts::ServiceAvailable() const {
    if (!m_bus.isConnected() || m_bus.interface() == nullptr)
        return false;
    const QDBusReply<bool> registered =
        m_bus.interface()->isServiceRegistered(QLatin1String(ServiceName));
    if (!registered.isValid() || !registered.value())
        return false;
    // A registered service is not enough: reading the version property of the GlobalShortcuts
    // interface fails when the portal lacks that interface, so only a proper reply counts.
    QDBusMessage version = QDBusMessage::createMethodCall(
        QLatin1String(ServiceName), PortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    version << ShortcutsInterface << QStringLiteral("version");
    return m_bus.call(version).type() == QDBusMessage::ReplyMessage;
}

QString PortalGlobalShortcuts::TriggerText(const QKeySequence& keys) {
    if (keys.isEmpty())
        return {};
    const QKeyCombination combination = keys[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QString text;
    // The prefixes always come in this order, however the keys were typed: Shift+Meta+A gives
    // "LOGO+SHIFT+a".
    if (modifiers.testFlag(Qt::MetaModifier))
        text += QStringLiteral("LOGO+");
    if (modifiers.testFlag(Qt::ControlModifier))
        text += QStringLiteral("CTRL+");
    if (modifiers.testFlag(Qt::AltModifier))
        text += QStringLiteral("ALT+");
    if (modifiers.testFlag(Qt::ShiftModifier))
        text += QStringLiteral("SHIFT+");
    const QString key = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
    // Letters by their key names, which are lower case.
    return text + (key.size() == 1 ? key.toLower() : key);
}

bool PortalGlobalShortcuts::Take(const QKeySequence& keys) {
    // Empty keys are stored as well, so that ShortcutActivated then ignores presses; the old
    // trigger is forgotten until a new answer comes.
    m_keys = keys;
    m_boundTrigger.clear();
    // No shortcut: what the desktop bound before stays bound there but opens nothing.
    if (keys.isEmpty())
        return true;
    if (!m_listening) {
        // Every request's Response, before any is sent: an answer can come before the
        // request's own reply is read.
        m_listening = m_bus.connect(QLatin1String(ServiceName), QString(), RequestInterface,
                                    QStringLiteral("Response"), this,
                                    SLOT(RequestAnswered(uint, QVariantMap, QDBusMessage))) &&
                      m_bus.connect(QLatin1String(ServiceName), PortalPath, ShortcutsInterface,
                                    QStringLiteral("Activated"), this,
                                    SLOT(ShortcutActivated(QDBusObjectPath, QString, qulonglong,
                                                           QVariantMap, QDBusMessage)));
        // When either connection fails, m_listening stays false and the next Take tries again.
        if (!m_listening)
            return false;
    }
    // No session yet: Take returns once the request is sent, and Bind runs later from
    // RequestAnswered when the session handle arrives.
    if (m_session.isEmpty()) {
        QVariantMap options;
        options.insert(QStringLiteral("session_handle_token"), QStringLiteral("vellumark"));
        return Ask(QStringLiteral("CreateSession"), {options}, Waiting::Session);
    }
    // With a session, Take returns true whatever Bind's request gives.
    Bind();
    return true;
}

bool PortalGlobalShortcuts::Ask(const QString& method, const QList<QVariant>& arguments,
                                Waiting waiting) {
    QList<QVariant> sent = arguments;
    // The options are the last argument; the token names the request.
    QVariantMap options = sent.takeLast().toMap();
    // The counter gives every request its own token: vellumark1, vellumark2 and so on.
    options.insert(QStringLiteral("handle_token"), QStringLiteral("vellumark%1").arg(++m_requests));
    sent << options;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(ServiceName), PortalPath,
                                                       ShortcutsInterface, method);
    call.setArguments(sent);
    const QDBusReply<QDBusObjectPath> request = m_bus.call(call);
    if (!request.isValid())
        return false;
    // Only one request is awaited at a time: a new Ask replaces the path, so an earlier request's
    // answer is then ignored.
    m_requestPath = request.value().path();
    m_waiting = waiting;
    return true;
}

void PortalGlobalShortcuts::Bind() {
    QVariantMap details;
    details.insert(QStringLiteral("description"), QStringLiteral("Add Project"));
    if (!m_keys.isEmpty())
        details.insert(QStringLiteral("preferred_trigger"), TriggerText(m_keys));
    // One shortcut under the fixed id; the empty string and empty map are the remaining arguments
    // after the session and the list.
    const QList<PortalShortcut> shortcuts{{QLatin1String(ShortcutId), details}};
    Ask(QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString(),
         QVariantMap()},
        Waiting::Binding);
}

void PortalGlobalShortcuts::RequestAnswered(uint response, const QVariantMap& results,
                                            const QDBusMessage& message) {
    // message.path() is the request object that answered.
    if (message.path() != m_requestPath || m_waiting == Waiting::Nothing)
        return;
    const Waiting answered = m_waiting;
    // The wait is cleared first, so a second Response for the same request does nothing.
    m_waiting = Waiting::Nothing;
    // 0: granted; 1: the student cancelled; 2: refused.
    if (response != 0)
        return;
    if (answered == Waiting::Session) {
        m_session = HandleText(results.value(QStringLiteral("session_handle")));
        if (!m_session.isEmpty())
            Bind();
        return;
    }
    // qdbus_cast relies on the list type registered in RegisterTypes; only the entry with this
    // program's id sets the trigger.
    const auto bound =
        qdbus_cast<QList<PortalShortcut>>(results.value(QStringLiteral("shortcuts")));
    for (const PortalShortcut& shortcut : bound)
        if (shortcut.Id == QLatin1String(ShortcutId))
            m_boundTrigger =
                shortcut.Details.value(QStringLiteral("trigger_description")).toString();
}

void PortalGlobalShortcuts::ShortcutActivated(const QDBusObjectPath& session, const QString& id,
                                              qulonglong /*timestamp*/,
                                              const QVariantMap& /*options*/,
                                              const QDBusMessage& /*message*/) {
    // Activations of another session or id, and any press after Take got no keys, are dropped.
    if (session.path() != m_session || id != QLatin1String(ShortcutId) || m_keys.isEmpty())
        return;
    // The portal's time is not the X server's: the window asks for the focus without one.
    if (m_pressed)
        m_pressed(0);
}

} // namespace vm
