// The calendar server client against a real server: Radicale started on 127.0.0.1 with a
// user file by the test itself, and stopped after it.
#include "net/caldav_client.h"
#include "net/caldav_discovery.h"
#include "net/caldav_list_read.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace vm {
namespace {

constexpr const char* Password = "test-password-9";

class CalDavServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("radicale")).isEmpty())
            GTEST_SKIP() << "radicale is not installed";
        ASSERT_TRUE(m_folder.isValid());
        // Binding port 0 lets the system choose a free port. The listener is closed straight away
        // so that Radicale can bind the same port.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        m_port = probe.serverPort();
        probe.close();
        // The user file holds one line of name:password in plain text, which is what
        // htpasswd_encryption = plain in the config expects.
        WriteFile(QStringLiteral("users"), QByteArray("ada:") + Password + "\n");
        WriteFile(QStringLiteral("radicale.conf"),
                  QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n[auth]\ntype = htpasswd\n"
                                 "htpasswd_filename = %2/users\nhtpasswd_encryption = plain\n"
                                 "[storage]\nfilesystem_folder = %2/collections\n"
                                 "[rights]\ntype = owner_only\n")
                      .arg(m_port)
                      .arg(m_folder.path())
                      .toUtf8());
        m_server.setProgram(QStringLiteral("radicale"));
        m_server.setArguments(
            {QStringLiteral("-C"), m_folder.filePath(QStringLiteral("radicale.conf"))});
        // Radicale's error output goes to the test's own output, so a failing start can be read in
        // the log.
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start();
        ASSERT_TRUE(m_server.waitForStarted());
        // Answers once it listens.
        bool listening = false;
        // Up to 200 tries, each waiting up to 100 ms to connect and 50 ms more after a failure,
        // gives Radicale about 30 seconds to start listening.
        for (int i = 0; i < 200 && !listening; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            listening = socket.waitForConnected(100);
            if (!listening)
                QThread::msleep(50);
        }
        ASSERT_TRUE(listening) << "radicale did not start";
        // Credentials are set only once the server is up; a test may replace them, as the
        // wrong-password test does.
        m_client.SetCredentials(QStringLiteral("ada"), QString::fromLatin1(Password));
    }

    void TearDown() override {
        // After a skip in SetUp the process was never started, so nothing is stopped.
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }

    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(m_folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QUrl Url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

    // Runs the event loop until done is set.
    static void WaitFor(const bool& done) {
        QEventLoop loop;
        // Only a callback delivered through this thread's event loop can set done; the flag is
        // checked again after each batch of events.
        while (!done)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }

    // An empty etag only creates a task and gets 412 when one is already there. A given etag
    // replaces the task only while it still matches.
    DavAnswer Put(const QUrl& url, const QByteArray& text, const std::string& etag) {
        DavAnswer answer;
        bool done = false;
        // The lambda captures locals by reference, which holds only because WaitFor returns after
        // the callback has run.
        m_client.Put(url, text, etag, [&](const DavAnswer& a) {
            answer = a;
            done = true;
        });
        WaitFor(done);
        return answer;
    }

    // An empty token asks for a full read. The known tasks, from an earlier read, let unchanged
    // ones be listed without fetching their text.
    TaskListRead Read(const QUrl& list, const std::string& token,
                      const std::vector<ListedTask>& known) {
        TaskListRead read;
        bool done = false;
        ReadTaskList(m_client, list, token, known, [&](const TaskListRead& r) {
            read = r;
            done = true;
        });
        WaitFor(done);
        return read;
    }

    // Builds a minimal calendar with one VTODO and CRLF line ends. The uid and summary are spliced
    // in as they are, so they must not hold line breaks.
    static QByteArray Task(const char* uid, const char* summary) {
        return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nBEGIN:VTODO\r\n"
                          "UID:") +
               uid + "\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:" + summary +
               "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    }

    // The temporary folder holds the user file, the config and the server's collections, and it
    // goes away with the fixture.
    QTemporaryDir m_folder;
    quint16 m_port = 0;
    QProcess m_server;
    CalDavClient m_client{ProxySettings{}};
};

TEST_F(CalDavServerTest, FindsNoListThenMakesOneAndFindsIt) {
    // Radicale makes the user's home at the first sign-in.
    DiscoveryResult found;
    bool done = false;
    DiscoverTaskLists(m_client, Url(QStringLiteral("/")), [&](const DiscoveryResult& result) {
        found = result;
        done = true;
    });
    WaitFor(done);
    // ASSERT, because the steps below build on found.Home.
    ASSERT_TRUE(found.Problem.isEmpty()) << found.Problem.toStdString();
    EXPECT_EQ(found.Home.path(), QStringLiteral("/ada/"));
    EXPECT_TRUE(found.Lists.empty());

    QUrl made;
    done = false;
    MakeTaskList(m_client, found.Home, QStringLiteral("Vellumark"),
                 [&](const QUrl& list, const QString& problem) {
                     EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
                     made = list;
                     done = true;
                 });
    WaitFor(done);
    // The list address comes from the display name in lower case with a trailing slash.
    EXPECT_EQ(made.path(), QStringLiteral("/ada/vellumark/"));

    done = false;
    DiscoverTaskLists(m_client, Url(QStringLiteral("/")), [&](const DiscoveryResult& result) {
        found = result;
        done = true;
    });
    WaitFor(done);
    ASSERT_EQ(found.Lists.size(), 1U);
    EXPECT_EQ(found.Lists[0].Name, QStringLiteral("Vellumark"));
    EXPECT_EQ(found.Lists[0].Address.path(), QStringLiteral("/ada/vellumark/"));
}

TEST_F(CalDavServerTest, WrongPasswordIsToldAsSuch) {
    m_client.SetCredentials(QStringLiteral("ada"), QStringLiteral("wrong"));
    DiscoveryResult found;
    bool done = false;
    DiscoverTaskLists(m_client, Url(QStringLiteral("/")), [&](const DiscoveryResult& result) {
        found = result;
        done = true;
    });
    WaitFor(done);
    EXPECT_EQ(found.Problem, QStringLiteral("the user name or password was refused"));
    // The message must not repeat the password that was sent.
    EXPECT_FALSE(found.Problem.contains(QStringLiteral("wrong")));
}

TEST_F(CalDavServerTest, ReadsOnlyWhatChangedAndWritesOnlyOverWhatItSaw) {
    bool done = false;
    QUrl list;
    MakeTaskList(m_client, Url(QStringLiteral("/ada/")), QStringLiteral("Tasks"),
                 [&](const QUrl& made, const QString&) {
                     list = made;
                     done = true;
                 });
    WaitFor(done);
    ASSERT_FALSE(list.isEmpty());
    // %40 is an escaped "@". The list address ends in "/", so resolving appends the file name to
    // it.
    const QUrl first = list.resolved(QUrl(QStringLiteral("first%40one.ics")));
    const DavAnswer created = Put(first, Task("first@one", "First"), {});
    ASSERT_EQ(created.Status, 201);
    EXPECT_EQ(Put(first, Task("first@one", "Again"), {}).Status, 412)
        << "If-None-Match: * must not replace a task";
    ASSERT_EQ(
        Put(list.resolved(QUrl(QStringLiteral("second.ics"))), Task("second", "Second"), {}).Status,
        201);

    // The first read takes both tasks and a token.
    const TaskListRead all = Read(list, {}, {});
    ASSERT_TRUE(all.Problem.isEmpty()) << all.Problem.toStdString();
    ASSERT_EQ(all.Tasks.size(), 2U);
    EXPECT_FALSE(all.SyncToken.empty());
    // The first read takes the token and both hrefs from the report, then fetches both texts in
    // one multiget.
    EXPECT_EQ(all.Requests, 2); // the report and one multiget
    for (const ListedTask& task : all.Tasks)
        EXPECT_TRUE(task.Text.contains("SUMMARY:")) << task.Href.toStdString();

    // Nothing changed: one request, and nothing fetched.
    const TaskListRead same = Read(list, all.SyncToken, all.Tasks);
    EXPECT_TRUE(same.Unchanged);
    EXPECT_EQ(same.Requests, 1);
    ASSERT_EQ(same.Tasks.size(), 2U);
    for (const ListedTask& task : same.Tasks)
        EXPECT_TRUE(task.Text.isEmpty());

    // Another client changes the first task: only it is fetched; a write with the old ETag
    // is refused.
    const auto oldFirst = std::find_if(all.Tasks.begin(), all.Tasks.end(), [](const ListedTask& t) {
        return t.Href.contains(QStringLiteral("first"));
    });
    ASSERT_NE(oldFirst, all.Tasks.end());
    // Dividing by 100 accepts any 2xx answer to a replacement.
    ASSERT_EQ(Put(first, Task("first@one", "Changed elsewhere"), oldFirst->ETag).Status / 100, 2);
    // The first write changed the ETag, so the old one no longer matches and the server refuses
    // with 412.
    EXPECT_EQ(Put(first, Task("first@one", "Written over"), oldFirst->ETag).Status, 412);
    const TaskListRead changed = Read(list, all.SyncToken, all.Tasks);
    EXPECT_FALSE(changed.Unchanged);
    // Two requests are needed: the sync report, and a multiget for the one changed task only.
    EXPECT_EQ(changed.Requests, 2);
    int fetched = 0;
    for (const ListedTask& task : changed.Tasks)
        if (!task.Text.isEmpty()) {
            ++fetched;
            EXPECT_TRUE(task.Text.contains("Changed elsewhere"));
        }
    EXPECT_EQ(fetched, 1);

    // A token the server does not know: read afresh, nothing lost.
    const TaskListRead afresh = Read(list, "http://radicale.org/ns/sync/unknown", all.Tasks);
    ASSERT_TRUE(afresh.Problem.isEmpty()) << afresh.Problem.toStdString();
    // The unknown token makes the read start over in full, so both tasks come back.
    EXPECT_EQ(afresh.Tasks.size(), 2U);
}

TEST_F(CalDavServerTest, AStoppedServerIsToldAsUnreachable) {
    m_server.terminate();
    m_server.waitForFinished(5000);
    // Reading from the stopped server fails to connect, and that failure is reported as a plain
    // message with no tasks.
    const TaskListRead read = Read(Url(QStringLiteral("/ada/tasks/")), {}, {});
    EXPECT_EQ(read.Problem,
              QStringLiteral("the server could not be reached (is the computer offline?)"));
    EXPECT_TRUE(read.Tasks.empty());
}

// AddressProblem gives nothing for an allowed address. https is allowed for any host, but http
// only for loopback names and addresses; any other scheme, or text that is not an address, is
// refused.
TEST(CalDavAddress, PasswordsGoOverHttpsOrToThisComputerOnly) {
    struct Case {
        const char* Address;
        bool Allowed;
    };
    const Case cases[] = {
        {"https://cloud.example.org/dav/", true},
        {"http://127.0.0.1:5232/", true},
        {"http://localhost:5232/", true},
        {"http://[::1]:5232/", true},
        {"http://cloud.example.org/dav/", false},
        {"ftp://cloud.example.org/", false},
        {"not an address", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!AddressProblem(QUrl(QString::fromLatin1(c.Address))), c.Allowed) << c.Address;
}

TEST(CalDavAddress, TypedAddressesAndNewListNames) {
    // A bare host name has its spaces trimmed and gets https added, while an address that already
    // has a scheme stays as typed.
    EXPECT_EQ(ServerUrl(QStringLiteral(" cloud.example.org ")).toString(),
              QStringLiteral("https://cloud.example.org"));
    EXPECT_EQ(ServerUrl(QStringLiteral("http://127.0.0.1:5232/")).toString(),
              QStringLiteral("http://127.0.0.1:5232/"));
    // The home gains the missing "/", and the lower-cased name becomes the last path segment. A
    // name like "!!" that leaves nothing usable gives "tasks".
    EXPECT_EQ(NewListAddress(QUrl(QStringLiteral("https://h/cal/ada")), QStringLiteral("Vellumark"))
                  .toString(),
              QStringLiteral("https://h/cal/ada/vellumark/"));
    EXPECT_EQ(
        NewListAddress(QUrl(QStringLiteral("https://h/cal/ada/")), QStringLiteral("!!")).toString(),
        QStringLiteral("https://h/cal/ada/tasks/"));
}

} // namespace
} // namespace vm
