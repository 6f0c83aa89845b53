/*
 * Checks the downloader against a real tinyproxy that demands Basic credentials, with a TestServer
 * as the origin and a scripted credentials prompt supplying the answers. The fixture writes a
 * config into a temporary store and starts tinyproxy on a port that was free a moment before. It
 * then waits for tinyproxy's log to report that it accepts connections. Each test downloads
 * through the proxy and checks what the prompt was asked and what reached the origin, and TearDown
 * stops the process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include "core/http/proxy_settings.h"
#include "net/download.h"
#include "tests/net/test_server.h"
#include "tests/support/scripted_credentials_prompt.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

// These downloads are not about size limits.
constexpr std::uintmax_t NoSizeLimit = UINTMAX_MAX;

using test::ServerConnection;
using test::TestServer;

// Reports whether a plain TCP connection to that loopback port succeeds; the socket is closed
// right away.
bool Accepts(std::uint16_t port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected =
        ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

// Debian's tinyproxy on loopback, wanting Basic credentials student/right.
class TinyproxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // tinyproxy cannot be handed a listening socket or port 0, so it gets a port that
        // was free a moment ago; if something else takes it first, tinyproxy ends at once
        // and another port is tried.
        for (int attempt = 0; attempt < 5 && !StartOnFreePort(); ++attempt) {
        }
        // However the loop ended, a process that is still running counts as success. If all five
        // ports fail, this assertion fails and shows tinyproxy's error output.
        ASSERT_EQ(m_process.state(), QProcess::Running)
            << "tinyproxy does not listen on port " << m_port << ": "
            << m_process.readAllStandardError().toStdString();
        ASSERT_TRUE(Accepts(m_port));
        // Points the proxy settings at tinyproxy's loopback port;
        // ThePlatformDownloadAuthenticatesToo later switches OldDownloadSystem on.
        m_settings = {"127.0.0.1", m_port, true, false};
    }

    // True once tinyproxy itself has written that it accepts connections (a connection
    // alone could reach whatever took the port).
    bool StartOnFreePort() {
        // Each attempt takes a fresh port and rewrites the config with it.
        m_port = test::UnusedPort();
        const std::filesystem::path config = m_store.Root() / "tinyproxy.conf";
        const std::filesystem::path log = m_store.Root() / "tinyproxy.log";
        // The old log is removed so that a line written by an earlier attempt's process cannot be
        // mistaken for this one's.
        std::filesystem::remove(log);
        // Only loopback clients are allowed, and the BasicAuth line sets the one accepted user and
        // password. The log file named here is what the loop below reads.
        std::ofstream(config) << "Port " << m_port << "\nListen 127.0.0.1\nTimeout 30\n"
                              << "MaxClients 8\nAllow 127.0.0.1\nBasicAuth student right\n"
                              << "LogLevel Info\nLogFile \"" << log.string() << "\"\n";
        // -c names the config file, and -d keeps tinyproxy in the foreground so that QProcess can
        // watch it and end it.
        m_process.start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"),
                                                      QString::fromStdString(config.string())});
        if (!m_process.waitForStarted()) {
            ADD_FAILURE()
                << "tinyproxy could not be started: install Debian's tinyproxy-bin package";
            // Returning true ends the retry loop, and SetUp's assertion then fails because nothing
            // is running.
            return true;
        }
        // The log is reread every 20 ms for up to 10 seconds, stopping early if the process exits.
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            std::ifstream in(log);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            if (text.find("Accepting connections") != std::string::npos)
                return true;
            QThread::msleep(20);
        }
        if (m_process.state() == QProcess::Running)
            return true; // still running without the line: the checks in SetUp report it
        // tinyproxy has ended, so it is reaped and another port is tried.
        m_process.waitForFinished(1000);
        return false;
    }

    void TearDown() override {
        // terminate asks the process to exit; after 5 seconds without an exit, kill forces it, and
        // the last wait reaps it.
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

    test::TempStore m_store;
    QProcess m_process;
    std::uint16_t m_port = 0;
    ProxySettings m_settings;
    ScriptedCredentialsPrompt m_prompt;
};

TestServer::Script Origin() {
    // Answers every request with the same 15-byte body, whose length matches the Content-Length
    // header.
    return [](ServerConnection& c, const std::string&) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 15\r\nConnection: close\r\n\r\n"
               "\"Maths\",255\r\n\r\n");
    };
}

TEST_F(TinyproxyTest, DownloadsAfterWrongThenRightCredentials) {
    TestServer origin(Origin());
    Downloader downloader(m_settings, m_prompt);
    // The proxy refuses the first queued password, so the downloader has to ask again and use the
    // second.
    m_prompt.QueueCredentials(QStringLiteral("student"), QStringLiteral("wrong"));
    m_prompt.QueueCredentials(QStringLiteral("student"), QStringLiteral("right"));
    const std::filesystem::path target = m_store.Folder() / "maths.vmst";
    ASSERT_TRUE(downloader.DownloadToFile(origin.Url("/maths.vmst"), target, NoSizeLimit));
    EXPECT_EQ(test::ReadBytes(target), "\"Maths\",255\r\n\r\n");
    // The prompt is told it is the first asking only the first time; the retry after the refusal
    // passes false.
    EXPECT_EQ(m_prompt.FirstTimeFlags(), (std::vector<bool>{true, false}));
    // Stopping joins the connection threads, so the request list is complete before it is read.
    origin.Stop();
    ASSERT_EQ(origin.Requests().size(), 1u); // the refused requests never left the proxy
    EXPECT_EQ(origin.Requests()[0].rfind("GET /maths.vmst HTTP/1.1\r\n", 0), 0u);
}

TEST_F(TinyproxyTest, CancelledCredentialsFailTheDownload) {
    TestServer origin(Origin());
    // Nothing is queued on the prompt; after its single asking the download fails and no request
    // reaches the origin.
    Downloader downloader(m_settings, m_prompt);
    EXPECT_FALSE(downloader.DownloadToFile(origin.Url("/maths.vmst"), m_store.Folder() / "m.vmst",
                                           NoSizeLimit));
    EXPECT_EQ(m_prompt.FirstTimeFlags(), (std::vector<bool>{true}));
    origin.Stop();
    EXPECT_TRUE(origin.Requests().empty());
}

TEST_F(TinyproxyTest, ThePlatformDownloadAuthenticatesToo) {
    TestServer origin(Origin());
    // Runs the same exchange through the other download path, which OldDownloadSystem selects.
    m_settings.OldDownloadSystem = true;
    Downloader downloader(m_settings, m_prompt);
    m_prompt.QueueCredentials(QStringLiteral("student"), QStringLiteral("wrong"));
    m_prompt.QueueCredentials(QStringLiteral("student"), QStringLiteral("right"));
    const std::filesystem::path target = m_store.Folder() / "maths.vmst";
    ASSERT_TRUE(downloader.DownloadToFile(origin.Url("/maths.vmst"), target, NoSizeLimit));
    EXPECT_EQ(test::ReadBytes(target), "\"Maths\",255\r\n\r\n");
    EXPECT_EQ(m_prompt.FirstTimeFlags(), (std::vector<bool>{true, false}));
}

} // namespace
} // namespace vm
