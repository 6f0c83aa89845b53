/*
 * Checks PortalGlobalShortcuts against a dbusmock template of the desktop portal's global
 * shortcuts, on a private session bus. SetUp only makes the bus and a connection; a test calls
 * StartPortal when it wants the portal, so the second test runs with none. The first test takes
 * combinations and waits for the portal's bound trigger text. It then emits Activated signals and
 * counts which of them reach the callback, before and after the shortcut is cleared.
 */
#include "platform/portal_global_shortcuts.h"
#include "tests/support/event_wait.h"
#include "tests/support/private_bus.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

namespace vm {
namespace {

using test::StopProcess;
using test::WaitUntil;

// Session path carried by Activated signals; presses are expected for this path and for none
// other, such as the same path with 2 appended.
const QString Session = QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/vellumark");

// A private session bus and, when asked, a stand-in for the desktop portal's global shortcuts
// (dbusmock with the template beside this test).
class ShortcutsPortal : public ::testing::Test {
protected:
    void SetUp() override {
        const QString address = test::StartPrivateSessionBus(m_bus, m_folder.path());
        ASSERT_FALSE(address.isEmpty()) << "dbus-daemon (package dbus) is needed";
        // The dbusmock child inherits this variable and so joins the private bus.
        m_env = std::make_unique<test::ScopedEnv>("DBUS_SESSION_BUS_ADDRESS",
                                                  address.toUtf8().constData());
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("portal-test")));
        ASSERT_TRUE(m_connection->isConnected());
    }

    // Starts dbusmock with the template and waits until the portal name is on the bus or the
    // process has exited; if it has exited, the test fails at once with the package hint.
    void StartPortal() {
        // Debian's python3-dbusmock and GLib's bindings belong to the system's Python.
        m_mock.setProgram(QStringLiteral("/usr/bin/python3"));
        m_mock.setArguments({QStringLiteral("-m"), QStringLiteral("dbusmock"),
                             QStringLiteral("--template"),
                             QStringLiteral(VM_SHORTCUTS_PORTAL_TEMPLATE)});
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start();
        ASSERT_TRUE(m_mock.waitForStarted());
        ASSERT_TRUE(WaitUntil([this] {
                        return m_mock.state() != QProcess::Running ||
                               m_connection->interface()
                                   ->isServiceRegistered(
                                       QLatin1String(PortalGlobalShortcuts::ServiceName))
                                   .value();
                    }) &&
                    m_mock.state() == QProcess::Running)
            << "python3-dbusmock and python3-gi are needed";
    }

    // The mock stops first, then the named connection (only if SetUp got that far), and the bus
    // last.
    void TearDown() override {
        StopProcess(m_mock);
        if (m_connection)
            QDBusConnection::disconnectFromBus(QStringLiteral("portal-test"));
        StopProcess(m_bus);
    }

    // The portal says a shortcut of a session was pressed.
    void Activate(const QString& session, const QString& id) {
        // Asks the mock to emit Activated from the portal object with signature osta{sv}: the
        // session path, the shortcut id, a timestamp of 77 and no options.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(PortalGlobalShortcuts::ServiceName),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        call << QStringLiteral("org.freedesktop.portal.GlobalShortcuts")
             << QStringLiteral("Activated") << QStringLiteral("osta{sv}")
             << QVariantList{QVariant::fromValue(QDBusObjectPath(session)), id,
                             QVariant::fromValue(qulonglong{77}), QVariantMap()};
        const QDBusMessage reply = m_connection->call(call);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }

    QTemporaryDir m_folder;
    QProcess m_bus;
    QProcess m_mock;
    std::unique_ptr<test::ScopedEnv> m_env;
    std::unique_ptr<QDBusConnection> m_connection;
};

TEST_F(ShortcutsPortal, ASessionIsMadeAndTheShortcutBoundAndPressed) {
    StartPortal();
    int presses = 0;
    // The callback only counts presses and ignores the time.
    PortalGlobalShortcuts portal(*m_connection, [&](std::uint32_t) { ++presses; });
    ASSERT_TRUE(portal.ServiceAvailable());
    ASSERT_TRUE(portal.Take(QKeySequence(QStringLiteral("Meta+Shift+A"))));
    // The bound trigger is filled in later, so the test waits for it; the mock writes Meta as LOGO
    // and the letter in lower case.
    ASSERT_TRUE(WaitUntil([&] { return !portal.BoundTrigger().isEmpty(); }));
    EXPECT_EQ(portal.BoundTrigger(), QStringLiteral("bound: LOGO+SHIFT+a"));

    // Another combination later: bound again in the same session.
    ASSERT_TRUE(portal.Take(QKeySequence(QStringLiteral("Ctrl+Alt+F9"))));
    ASSERT_TRUE(WaitUntil([&] { return !portal.BoundTrigger().isEmpty(); }));
    EXPECT_EQ(portal.BoundTrigger(), QStringLiteral("bound: CTRL+ALT+F9"));

    // Only our shortcut of our session opens anything.
    Activate(Session, QStringLiteral("something-else"));
    // The right id from the wrong session must not count.
    Activate(Session + QStringLiteral("2"), QLatin1String(PortalGlobalShortcuts::ShortcutId));
    Activate(Session, QLatin1String(PortalGlobalShortcuts::ShortcutId));
    // The three signals arrive in order, so when the count first moves the earlier two have been
    // handled; processEvents then dispatches anything still queued, so an extra count would show.
    ASSERT_TRUE(WaitUntil([&] { return presses > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(presses, 1);

    // No shortcut any more: a press of what the desktop still has bound opens nothing.
    ASSERT_TRUE(portal.Take(QKeySequence()));
    Activate(Session, QLatin1String(PortalGlobalShortcuts::ShortcutId));
    // The bus keeps one sender's messages in order, so Ping's reply comes after the two Activated
    // signals the mock sent before it. Once the reply is back, both signals have reached this
    // connection, and the processEvents loop dispatches them before the count is checked.
    Activate(Session, QStringLiteral("flush"));
    bool flushed = false;
    QDBusMessage ping = QDBusMessage::createMethodCall(
        QLatin1String(PortalGlobalShortcuts::ServiceName),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    flushed = m_connection->call(ping).type() == QDBusMessage::ReplyMessage;
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(flushed);
    EXPECT_EQ(presses, 1);
}

TEST_F(ShortcutsPortal, WithoutThePortalItIsNotOffered) {
    // StartPortal is not called, so nothing owns the portal name and the service is reported as
    // unavailable.
    PortalGlobalShortcuts portal(*m_connection, [](std::uint32_t) {});
    EXPECT_FALSE(portal.ServiceAvailable());
}

} // namespace
} // namespace vm
