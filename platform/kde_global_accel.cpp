/*
 * Registers one action with KDE's shortcut service over D-Bus and forwards its presses to a
 * callback. Take first registers the action, then asks for its keys with autoloading off, and
 * until it succeeds looks up the component's object path and connects that path's
 * globalShortcutPressed signal to ShortcutPressed. ShortcutPressed passes only this program's
 * action to m_pressed. m_componentPath stays empty until that connection is made, so a later Take
 * retries the lookup.
 */
#include "platform/kde_global_accel.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QList>

namespace vm {

namespace {

const QString AccelPath = QStringLiteral("/kglobalaccel");
const QString AccelInterface = QStringLiteral("org.kde.KGlobalAccel");
const QString ComponentInterface = QStringLiteral("org.kde.kglobalaccel.Component");

// The service's name for the action: component, action, and their names for a person.
QStringList ActionId() {
    // doRegister and setShortcut both send this same list, so both calls name the same action.
    return {QLatin1String(KdeGlobalAccel::ComponentName), QLatin1String(KdeGlobalAccel::ActionName),
            QStringLiteral("Vellumark"), QStringLiteral("Add Project")};
}

QDBusMessage AccelCall(const QString& method) {
    return QDBusMessage::createMethodCall(QLatin1String(KdeGlobalAccel::ServiceName), AccelPath,
                                          AccelInterface, method);
}

} // namespace

KdeGlobalAccel::KdeGlobalAccel(QDBusConnection bus, Pressed pressed, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_pressed(std::move(pressed)) {}

bool KdeGlobalAccel::ServiceAvailable() const {
    // Without a connected bus or its interface, the service is not asked at all.
    if (!m_bus.isConnected() || m_bus.interface() == nullptr)
        return false;
    const QDBusReply<bool> registered =
        m_bus.interface()->isServiceRegistered(QLatin1String(ServiceName));
    // An error reply is invalid and counts as not registered.
    return registered.isValid() && registered.value();
}

KdeGlobalAccel::Result KdeGlobalAccel::Take(const QKeySequence& keys) {
    QDBusMessage registration = AccelCall(QStringLiteral("doRegister"));
    registration << ActionId();
    // Only an error reply stops here; the reply's contents are not read.
    if (m_bus.call(registration).type() == QDBusMessage::ErrorMessage)
        return Result::Failed;

    QList<int> wanted;
    // Only the first combination is sent: for the sequence Ctrl+K, Ctrl+S only Ctrl+K is asked
    // for. Empty keys send an empty list.
    if (!keys.isEmpty())
        wanted << keys[0].toCombined();
    // SetPresent (2): the action exists now; NoAutoloading (4): these keys, not the ones the
    // service kept from an earlier run.
    constexpr uint SetPresentNoAutoloading = 2 | 4;
    QDBusMessage setting = AccelCall(QStringLiteral("setShortcut"));
    setting << ActionId() << QVariant::fromValue(wanted) << SetPresentNoAutoloading;
    const QDBusReply<QList<int>> given = m_bus.call(setting);
    if (!given.isValid())
        return Result::Failed;

    // A failed lookup or connect leaves the path empty, so the next Take tries again.
    if (m_componentPath.isEmpty()) {
        QDBusMessage component = AccelCall(QStringLiteral("getComponent"));
        component << QLatin1String(ComponentName);
        const QDBusReply<QDBusObjectPath> path = m_bus.call(component);
        if (path.isValid() &&
            m_bus.connect(QLatin1String(ServiceName), path.value().path(), ComponentInterface,
                          QStringLiteral("globalShortcutPressed"), this,
                          SLOT(ShortcutPressed(QString, QString, qlonglong))))
            m_componentPath = path.value().path();
    }
    const QList<int> held = given.value();
    // The reply lists the keys the service actually gave. If it is empty or starts with another
    // combination, the wanted one belongs to another action. With no keys wanted, nothing is
    // compared.
    if (!wanted.isEmpty() && (held.isEmpty() || held.front() != wanted.front()))
        return Result::TakenByAnother;
    // Without the signal connection no press would ever arrive, so the keys being set is not
    // enough.
    return m_componentPath.isEmpty() ? Result::Failed : Result::Taken;
}

void KdeGlobalAccel::ShortcutPressed(const QString& component, const QString& action,
                                     qlonglong timestamp) {
    // The component's signal names its component and action; every other pair is ignored.
    if (component != QLatin1String(ComponentName) || action != QLatin1String(ActionName))
        return;
    if (m_pressed)
        m_pressed(static_cast<std::uint32_t>(timestamp));
}

} // namespace vm
