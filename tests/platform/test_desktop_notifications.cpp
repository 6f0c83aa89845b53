/*
 * Tests the desktop notification client against dbusmock's notification daemon on a private
 * session bus. What was sent is read back from the daemon's call log, and what comes back is
 * driven by making the daemon emit its signals. Each test calls StartBus first, which also points
 * DBUS_SESSION_BUS_ADDRESS at that bus and opens a named connection, and then, if it needs a
 * server, StartServer with the capability list the daemon should report. TearDown stops the mock,
 * drops the connection and stops the bus, in that order.
 */
#include "platform/desktop_notifications.h"
#include "tests/support/event_wait.h"
#include "tests/support/private_bus.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

namespace vm {
namespace {

using test::StopProcess;
using test::WaitUntil;

// A private session bus of its own and, when asked, dbusmock's notification_daemon template
// on it, which logs every call it receives. Both are stopped when the test ends.
class NotificationServer : public ::testing::Test {
protected:
    void StartBus() {
        m_address = test::StartPrivateSessionBus(m_bus, m_folder.path());
        ASSERT_FALSE(m_address.isEmpty()) << "dbus-daemon (package dbus) is needed";
        // Kept in m_env so the variable stays set for the whole test.
        m_env = std::make_unique<test::ScopedEnv>("DBUS_SESSION_BUS_ADDRESS",
                                                  m_address.toUtf8().constData());
        // The connection is named "notifications-test"; TearDown disconnects by that same name.
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_address, QStringLiteral("notifications-test")));
        ASSERT_TRUE(m_connection->isConnected());
    }

    void StartServer(const QString& capabilities) {
        // Debian's python3-dbusmock belongs to the system's Python.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        m_mock.setProgram(python);
        // -l names the log file that Calls reads; -p passes a JSON object whose capabilities field
        // is the space-separated list the mock reports, e.g. "body body-markup actions".
        m_mock.setArguments({QStringLiteral("-m"), QStringLiteral("dbusmock"),
                             QStringLiteral("--template"), QStringLiteral("notification_daemon"),
                             QStringLiteral("-l"), m_folder.filePath(QStringLiteral("calls.log")),
                             QStringLiteral("-p"),
                             QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities)});
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start();
        ASSERT_TRUE(m_mock.waitForStarted());
        // Stops waiting as soon as the service name is registered or the mock has exited, so a
        // failed start does not use up the whole wait; the assert then tells the two apart.
        const bool registered = WaitUntil([this] {
            return m_mock.state() != QProcess::Running ||
                   m_connection->interface()
                       ->isServiceRegistered(QLatin1String(DesktopNotifications::ServiceName))
                       .value();
        });
        ASSERT_TRUE(registered && m_mock.state() == QProcess::Running)
            << "python3-dbusmock is needed";
    }

    // The mock goes before the bus it runs on; the connection is dropped only if StartBus got as
    // far as making it.
    void TearDown() override {
        StopProcess(m_mock);
        if (m_connection)
            QDBusConnection::disconnectFromBus(QStringLiteral("notifications-test"));
        StopProcess(m_bus);
    }

    QString Calls() const {
        QFile log(m_folder.filePath(QStringLiteral("calls.log")));
        // Empty when the log does not exist yet, before the mock has logged any call.
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Makes the server send one of its signals, as a click on a notification would.
    void EmitSignal(const QString& name, const QString& signature, const QVariantList& args) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(DesktopNotifications::ServiceName),
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        // Arguments of the mock's EmitSignal: interface, signal name, D-Bus signature, then the
        // signal's values.
        call << QStringLiteral("org.freedesktop.Notifications") << name << signature << args;
        const QDBusMessage reply = m_connection->call(call);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }

    QTemporaryDir m_folder;
    QProcess m_bus;
    QProcess m_mock;
    QString m_address;
    std::unique_ptr<test::ScopedEnv> m_env;
    std::unique_ptr<QDBusConnection> m_connection;
};

// Project 12's reminder: its summary holds markup characters and its body a newline and angle
// brackets, so the tests can see which part gets escaped.
const ReminderKey EssayKey{12, 46000, ReminderLead::OneDayBefore};
const ReminderText EssayText{"Tom & Jerry <b>essay</b> is due tomorrow", "History\nDue <Monday>"};

TEST_F(NotificationServer, NotifiesWithActionsAndEscapedMarkupAndReplacesItsOwn) {
    StartBus();
    StartServer(QStringLiteral("body body-markup actions"));
    DesktopNotifications notifications(*m_connection);
    ASSERT_TRUE(notifications.ServiceAvailable());
    EXPECT_EQ(notifications.Capabilities(),
              (QStringList{QStringLiteral("body"), QStringLiteral("body-markup"),
                           QStringLiteral("actions")}));

    ASSERT_TRUE(notifications.ShowReminder(EssayKey, EssayText, NotificationUrgency::Normal));
    // The notification id comes back later, so the test waits until NotificationOf(12) has it.
    ASSERT_TRUE(WaitUntil([&] { return notifications.NotificationOf(12).has_value(); }));
    const std::uint32_t id = *notifications.NotificationOf(12);

    QString calls = Calls();
    // Expected Notify: replaces_id 0 for a new notification, the summary passed as is, the body
    // with < and > turned into entities while the newline stays, then actions as key and label
    // pairs.
    EXPECT_TRUE(calls.contains(QStringLiteral(
        "Notify \"Vellumark\" 0 \"org.vellumark.Vellumark\" \"Tom & Jerry <b>essay</b> is due "
        "tomorrow\" "
        "\"History\nDue &lt;Monday&gt;\" [\"default\", \"Open\", \"open\", \"Open\", "
        "\"complete\", \"Mark Complete\", \"tomorrow\", \"Tomorrow\"]")))
        << calls.toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("\"desktop-entry\": \"org.vellumark.Vellumark\"")));
    // Normal urgency is sent as 1.
    EXPECT_TRUE(calls.contains(QStringLiteral("\"urgency\": 1")));

    // Shown again (a later reminder of the same project): the same notification is replaced.
    const ReminderKey today{12, 46000, ReminderLead::OnTheDay};
    ASSERT_TRUE(notifications.ShowReminder(today, {"Essay is due today", ""},
                                           NotificationUrgency::Critical));
    // Waits for the second Notify; the check below expects the first notification's id as its
    // replaces_id.
    ASSERT_TRUE(WaitUntil([&] { return Calls().count(QStringLiteral("Notify")) == 2; }));
    EXPECT_TRUE(
        Calls().contains(QStringLiteral("Notify \"Vellumark\" %1 \"org.vellumark.Vellumark\" "
                                        "\"Essay is due today\"")
                             .arg(id)))
        << Calls().toStdString();

    QSignalSpy actions(&notifications, &DesktopNotifications::ReminderActionInvoked);
    QSignalSpy closed(&notifications, &DesktopNotifications::ReminderClosed);
    // Signature "us" is the notification id and the action key; the key reported is the replacing
    // reminder's (OnTheDay), not EssayKey.
    EmitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
               {QVariant::fromValue(id), QStringLiteral("tomorrow")});
    ASSERT_TRUE(WaitUntil([&] { return actions.count() == 1; }));
    EXPECT_EQ(actions[0][0].value<ReminderKey>(), today);
    EXPECT_EQ(actions[0][1].value<NotificationAction>(), NotificationAction::Tomorrow);

    // Another program's notification clicked: nothing of ours.
    EmitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
               {QVariant::fromValue(id + 100), QStringLiteral("default")});
    // "uu" is the notification id and the close reason, here 2.
    EmitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"),
               {QVariant::fromValue(id), QVariant::fromValue(2U)});
    ASSERT_TRUE(WaitUntil([&] { return closed.count() == 1; }));
    // Still one: the action on id + 100 was ignored.
    EXPECT_EQ(actions.count(), 1);
    EXPECT_EQ(closed[0][0].value<ReminderKey>(), today);
    // After the close, project 12 no longer maps to a notification.
    EXPECT_FALSE(notifications.NotificationOf(12));
}

TEST_F(NotificationServer, APlainServerGetsNeitherActionsNorMarkup) {
    StartBus();
    StartServer(QStringLiteral("body"));
    DesktopNotifications notifications(*m_connection);
    ASSERT_TRUE(notifications.ShowSummary({"2 assignments are due tomorrow", "A & B"},
                                          NotificationUrgency::Normal));
    ASSERT_TRUE(WaitUntil([&] { return notifications.SummaryNotification().has_value(); }));
    // Without actions or body-markup in the capabilities, the action list is empty and the & in
    // the body is sent unescaped.
    EXPECT_TRUE(
        Calls().contains(QStringLiteral("\"2 assignments are due tomorrow\" \"A & B\" [] {")))
        << Calls().toStdString();

    // A summary is opened by a click on its body, as a reminder is.
    ASSERT_TRUE(notifications.ShowSummary({"3 assignments are due tomorrow", "A, B, C"},
                                          NotificationUrgency::Normal));
    ASSERT_TRUE(WaitUntil([&] { return Calls().count(QStringLiteral("Notify")) == 2; }));
    // The mock numbered the first summary 1, so the second Notify replaces id 1, and the signal
    // below targets that id.
    EXPECT_TRUE(Calls().contains(QStringLiteral("Notify \"Vellumark\" 1 ")))
        << Calls().toStdString();
    QSignalSpy summary(&notifications, &DesktopNotifications::SummaryActionInvoked);
    EmitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
               {QVariant::fromValue(1U), QStringLiteral("default")});
    ASSERT_TRUE(WaitUntil([&] { return summary.count() == 1; }));
    // The "default" action, a click on the body, is reported as Open.
    EXPECT_EQ(summary[0][0].value<NotificationAction>(), NotificationAction::Open);
}

TEST_F(NotificationServer, WithoutAServiceNothingIsSent) {
    StartBus();
    // Only the bus runs here: no notification service is registered on it.
    DesktopNotifications notifications(*m_connection);
    EXPECT_FALSE(notifications.ServiceAvailable());
    EXPECT_TRUE(notifications.Capabilities().isEmpty());
    // With no service, ShowReminder reports failure instead of sending.
    EXPECT_FALSE(notifications.ShowReminder(EssayKey, EssayText, NotificationUrgency::Normal));
}

TEST(DesktopNotificationsBody, EscapedOnlyForMarkup) {
    const QString plain = QStringLiteral("Tom & <i>Jerry</i>");
    // Body-only capabilities leave the text unchanged, body-markup turns &, < and > into entities,
    // and an empty capability list yields an empty body.
    EXPECT_EQ(DesktopNotifications::BodyFor(plain, {QStringLiteral("body")}), plain);
    EXPECT_EQ(DesktopNotifications::BodyFor(
                  plain, {QStringLiteral("body"), QStringLiteral("body-markup")}),
              QStringLiteral("Tom &amp; &lt;i&gt;Jerry&lt;/i&gt;"));
    EXPECT_EQ(DesktopNotifications::BodyFor(plain, {}), QString());
}

} // namespace
} // namespace vm
