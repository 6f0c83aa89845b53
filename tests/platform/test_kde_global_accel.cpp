/*
 * Checks KdeGlobalAccel against a dbusmock copy of KDE's global shortcut service, running on a
 * private session bus. The fixture starts the bus and the mock, then installs three mock methods:
 * doRegister accepts anything, setShortcut echoes the requested key list unless its first key is
 * Meta+Shift+A, and getComponent returns ComponentPath. The test makes the component object and
 * takes one held and one free combination. It then reads the mock's call log to see what was sent,
 * and emits presses on the component to see which of them reach the callback.
 */
#include "platform/kde_global_accel.h"
#include "tests/support/event_wait.h"
#include "tests/support/private_bus.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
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

// Object path that getComponent returns and where AddComponent creates the component object; Press
// emits its signals from this same object.
const QString ComponentPath = QStringLiteral("/component/org_vellumark_Vellumark");

// A private session bus with a stand-in for KDE's shortcut service (dbusmock), whose
// setShortcut gives nothing for the one combination another program holds.
class KdeShortcutService : public ::testing::Test {
protected:
    void SetUp() override {
        const QString address = test::StartPrivateSessionBus(m_bus, m_folder.path());
        ASSERT_FALSE(address.isEmpty()) << "dbus-daemon (package dbus) is needed";
        // Points the session bus variable at the private bus; the dbusmock child inherits this
        // environment, so it registers on that bus and not on the user's.
        m_env = std::make_unique<test::ScopedEnv>("DBUS_SESSION_BUS_ADDRESS",
                                                  address.toUtf8().constData());
        // A named connection, so TearDown can drop it by the same name; the class under test is
        // handed this connection instead of the default session bus.
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("kglobalaccel-test")));
        ASSERT_TRUE(m_connection->isConnected());

        // Debian's python3-dbusmock belongs to the system's Python.
        m_mock.setProgram(QFile::exists(QStringLiteral("/usr/bin/python3"))
                              ? QStringLiteral("/usr/bin/python3")
                              : QStringLiteral("python3"));
        // With -l, dbusmock logs every call it receives into calls.log in the temporary folder,
        // which Calls reads back.
        m_mock.setArguments({QStringLiteral("-m"), QStringLiteral("dbusmock"),
                             QLatin1String(KdeGlobalAccel::ServiceName),
                             QStringLiteral("/kglobalaccel"),
                             QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("-l"),
                             m_folder.filePath(QStringLiteral("calls.log"))});
        // The mock's errors go to the test's own stderr, so a failed Python start shows in the
        // test output.
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start();
        ASSERT_TRUE(m_mock.waitForStarted());
        // The wait also ends if the mock exits, and the state check after it then fails at once
        // with the hint below instead of waiting for a name that never appears.
        ASSERT_TRUE(WaitUntil([this] {
                        return m_mock.state() != QProcess::Running ||
                               m_connection->interface()
                                   ->isServiceRegistered(QLatin1String(KdeGlobalAccel::ServiceName))
                                   .value();
                    }) &&
                    m_mock.state() == QProcess::Running)
            << "python3-dbusmock is needed";

        // Combined key code of the held combination; the Python below compares the first requested
        // key with this integer.
        const int taken = QKeySequence(QStringLiteral("Meta+Shift+A"))[0].toCombined();
        AddMethod(QStringLiteral("doRegister"), QStringLiteral("as"), {}, {});
        // Signature asaiu makes args[1] the int list of keys. Example: a request whose list starts
        // with Meta+Shift+A's code gets [] back, while a list holding Ctrl+Alt+P's code comes back
        // unchanged.
        AddMethod(QStringLiteral("setShortcut"), QStringLiteral("asaiu"), QStringLiteral("ai"),
                  QStringLiteral("ret = [] if len(args[1]) > 0 and args[1][0] == %1 else args[1]")
                      .arg(taken));
        AddMethod(QStringLiteral("getComponent"), QStringLiteral("s"), QStringLiteral("o"),
                  QStringLiteral("ret = dbus.ObjectPath('%1')").arg(ComponentPath));
    }

    // The mock stops first, then the connection is dropped, and the bus goes last because the
    // other two both talk through it.
    void TearDown() override {
        StopProcess(m_mock);
        // Guarded because SetUp may have stopped at an assertion before the connection existed,
        // and TearDown still runs after that.
        if (m_connection)
            QDBusConnection::disconnectFromBus(QStringLiteral("kglobalaccel-test"));
        StopProcess(m_bus);
    }

    QDBusMessage MockCall(const QString& path, const QString& method) {
        return QDBusMessage::createMethodCall(QLatin1String(KdeGlobalAccel::ServiceName), path,
                                              QStringLiteral("org.freedesktop.DBus.Mock"), method);
    }

    // Adds a method to the mock's /kglobalaccel object. The empty first argument is the interface
    // name, which dbusmock takes as the object's main interface, org.kde.KGlobalAccel here;
    // AddComponent relies on this when it calls MakeComponent on that interface. The in and out
    // arguments are D-Bus signatures, and code is Python that runs on each call.
    void AddMethod(const QString& name, const QString& in, const QString& out,
                   const QString& code) {
        QDBusMessage call = MockCall(QStringLiteral("/kglobalaccel"), QStringLiteral("AddMethod"));
        call << QString() << name << in << out << code;
        const QDBusMessage reply = m_connection->call(call);
        // In a void helper, ASSERT only returns from this function, so the test is marked failed
        // with the bus error but the caller's later steps still run.
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }

    // The component object, made through dbusmock's own python: its signal is emitted there.
    void AddComponent() {
        // MakeComponent takes and returns nothing; its body adds the component object at
        // ComponentPath with no properties or methods.
        AddMethod(QStringLiteral("MakeComponent"), {}, {},
                  QStringLiteral("self.AddObject('%1', 'org.kde.kglobalaccel.Component', {}, [])")
                      .arg(ComponentPath));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(KdeGlobalAccel::ServiceName), QStringLiteral("/kglobalaccel"),
            QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("MakeComponent"));
        const QDBusMessage reply = m_connection->call(call);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }

    // Emits globalShortcutPressed from the component object with signature ssx: the component
    // name, the action, and the press time as a 64-bit integer.
    void Press(const QString& action, qlonglong time) {
        QDBusMessage call = MockCall(ComponentPath, QStringLiteral("EmitSignal"));
        call << QStringLiteral("org.kde.kglobalaccel.Component")
             << QStringLiteral("globalShortcutPressed") << QStringLiteral("ssx")
             << QVariantList{QLatin1String(KdeGlobalAccel::ComponentName), action,
                             QVariant::fromValue(time)};
        const QDBusMessage reply = m_connection->call(call);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }

    // The whole log text, or an empty string if dbusmock has not written the file.
    QString Calls() const {
        QFile log(m_folder.filePath(QStringLiteral("calls.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Holds the bus files and the call log; declared first, so it is destroyed last, after both
    // processes.
    QTemporaryDir m_folder;
    QProcess m_bus;
    QProcess m_mock;
    std::unique_ptr<test::ScopedEnv> m_env;
    std::unique_ptr<QDBusConnection> m_connection;
};

TEST_F(KdeShortcutService, TheServiceGivesTheShortcutOrSaysAnotherHoldsIt) {
    // The component object exists before KdeGlobalAccel is built, so the path that getComponent
    // returns already names a real object.
    AddComponent();
    std::vector<std::uint32_t> presses;
    KdeGlobalAccel accel(*m_connection, [&](std::uint32_t time) { presses.push_back(time); });
    ASSERT_TRUE(accel.ServiceAvailable());

    // setShortcut answers [] for this combination, and Take reports that as held by another
    // program.
    EXPECT_EQ(accel.Take(QKeySequence(QStringLiteral("Meta+Shift+A"))),
              KdeGlobalAccel::Result::TakenByAnother);
    EXPECT_EQ(accel.Take(QKeySequence(QStringLiteral("Ctrl+Alt+P"))),
              KdeGlobalAccel::Result::Taken);
    const QString calls = Calls();
    EXPECT_TRUE(calls.contains(QStringLiteral("doRegister [\"org.vellumark.Vellumark\", "
                                              "\"add-project\", \"Vellumark\", \"Add Project\"]")))
        << calls.toStdString();
    // The logged setShortcut arguments hold the key list with Ctrl+Alt+P's combined code, followed
    // by 6 as the unsigned last argument.
    EXPECT_TRUE(calls.contains(
        QStringLiteral("[%1] 6").arg(QKeySequence(QStringLiteral("Ctrl+Alt+P"))[0].toCombined())))
        << calls.toStdString();

    // Another action's press is not ours; ours comes with the service's time of the press.
    Press(QStringLiteral("something-else"), 11);
    // Both signals come from the mock in order, so by the time 4242 is seen the other action's
    // press has been handled. The exact vector therefore shows that press was dropped, and that
    // the 64-bit time reaches the callback as 4242.
    Press(QLatin1String(KdeGlobalAccel::ActionName), 4242);
    ASSERT_TRUE(WaitUntil([&] { return !presses.empty(); }));
    EXPECT_EQ(presses, std::vector<std::uint32_t>{4242});
}

} // namespace
} // namespace vm
