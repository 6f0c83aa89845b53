#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "core/http/proxy_settings.h"
#include "core/update/download_limits.h"
#include "net/download.h"
#include "net/platform_download.h"
#include "tests/net/test_server.h"
#include "tests/support/scripted_credentials_prompt.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

using namespace std::chrono_literals;
using test::ServerConnection;
using test::TestServer;

constexpr std::uintmax_t AnyLength = UINTMAX_MAX;

std::string OkAnswer(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

class DownloadLimitsTest : public ::testing::Test {
protected:
    std::filesystem::path Target() const { return m_store.Folder() / "download.dat"; }

    test::TempStore m_store;
    ProxySettings m_settings;
    ScriptedCredentialsPrompt m_prompt;
    Downloader m_downloader{m_settings, m_prompt};
};

TEST(DownloadDeadline, GivesMinutesToATransferFileAndMoreToAnUpdate) {
    EXPECT_EQ(DownloadDeadline(0), 180s);
    EXPECT_EQ(DownloadDeadline(MaxLinkFileBytes), 180s + 256s);
    EXPECT_EQ(DownloadDeadline(MaxUpdateInfoBytes), 180s + 16s);
    EXPECT_EQ(DownloadDeadline(MaxProgramFileBytes), 180s + 8192s);
    EXPECT_EQ(DownloadDeadline(UINTMAX_MAX), 180s + std::chrono::seconds(7 * 24 * 3600));
}

// A server that keeps the download alive with a byte now and then, each in time for the
// no-progress timeout, is cut off at the overall deadline, by either downloader.
TEST_F(DownloadLimitsTest, ADownloadThatTricklesEndsAtItsDeadline) {
    m_downloader.SetNoProgressTimeout(2s);
    m_downloader.SetDeadline(400ms);
    constexpr int Bytes = 100;
    for (const bool platform : {false, true}) {
        m_settings.OldDownloadSystem = platform;
        std::atomic<int> sent{0};
        TestServer server([&](ServerConnection& c, const std::string&) {
            if (!c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(Bytes) + "\r\n\r\n"))
                return;
            for (int i = 0; i < Bytes && c.Send("x"); ++i) {
                ++sent;
                std::this_thread::sleep_for(50ms);
            }
        });
        EXPECT_FALSE(m_downloader.DownloadToFile(server.Url("/slow.vmst"), Target(), AnyLength))
            << platform;
        EXPECT_EQ(m_downloader.FailureReason(), SlowDownloadReason) << platform;
        server.Stop();
        EXPECT_LT(sent.load(), Bytes) << platform;
        EXPECT_FALSE(m_downloader.DownloadBusy());
    }
}

TEST_F(DownloadLimitsTest, AnEndlessTrailerEndsTheDownloadAtTheLimit) {
    constexpr std::uintmax_t Limit = 64 * 1024;
    constexpr int EndlessLines = 100000;
    std::atomic<int> sent{0};
    TestServer server([&](ServerConnection& c, const std::string&) {
        if (!c.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n"))
            return;
        const std::string line = "X-Trailer: " + std::string(100, 't') + "\r\n";
        for (int i = 0; i < EndlessLines && c.Send(line); ++i)
            ++sent;
    });
    EXPECT_FALSE(m_downloader.DownloadToFile(server.Url("/t.vmst"), Target(), Limit));
    EXPECT_EQ(m_downloader.FailureReason(), TooLargeDownloadReason);
    EXPECT_FALSE(std::filesystem::exists(Target()));
    server.Stop();
    EXPECT_LT(sent.load(), EndlessLines);
}

// 204 and 304 end at their blank line, though the server keeps the connection open; neither
// is a file, and the reason says why.
TEST_F(DownloadLimitsTest, AnAnswerWithoutContentEndsAtOnceAndFailsWithItsReason) {
    m_downloader.SetNoProgressTimeout(60s); // the old wait for a body that never comes
    for (const bool platform : {false, true}) {
        m_settings.OldDownloadSystem = platform;
        for (const std::string status : {"204 No Content", "304 Not Modified"}) {
            TestServer server([&](ServerConnection& c, const std::string&) {
                c.Send("HTTP/1.1 " + status + "\r\nServer: test\r\n\r\n");
                c.WaitForClientClose();
            });
            EXPECT_FALSE(m_downloader.DownloadToFile(server.Url("/a.vmst"), Target(), AnyLength))
                << status;
            EXPECT_EQ(m_downloader.FailureReason(), "the server answered " + status)
                << status << (platform ? " (platform)" : "");
        }
    }
}

// A download started from an event that the running one lets through (a link handed over
// while the start-up's update check downloads) runs beside it instead of failing at once.
TEST_F(DownloadLimitsTest, ASecondDownloadRunsBesideTheFirst) {
    std::atomic<bool> secondDone{false};
    TestServer server([&](ServerConnection& c, const std::string& request) {
        if (request.rfind("GET /first", 0) == 0) {
            // The first answers only once the second has been served.
            for (int i = 0; i < 500 && !secondDone; ++i)
                std::this_thread::sleep_for(10ms);
            c.Send(OkAnswer("first"));
        } else {
            c.Send(OkAnswer("second"));
        }
    });
    bool second = false;
    const auto secondFile = m_store.Folder() / "second.dat";
    QTimer::singleShot(50ms, [&] {
        EXPECT_TRUE(m_downloader.DownloadBusy());
        second = m_downloader.DownloadToFile(server.Url("/second"), secondFile, AnyLength);
        secondDone = true;
    });
    EXPECT_TRUE(m_downloader.DownloadToFile(server.Url("/first"), Target(), AnyLength));
    EXPECT_TRUE(second);
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(test::ReadBytes(Target()), "first");
    EXPECT_EQ(test::ReadBytes(secondFile), "second");
    EXPECT_FALSE(m_downloader.DownloadBusy());
}

// The platform downloader follows a redirect on the same server, never one to another port or
// host: the link named this server.
TEST_F(DownloadLimitsTest, ThePlatformDownloadFollowsNoRedirectElsewhere) {
    m_settings.OldDownloadSystem = true;
    TestServer elsewhere(
        [](ServerConnection& c, const std::string&) { c.Send(OkAnswer("\"Planted\",1\r\n")); });
    TestServer server([&](ServerConnection& c, const std::string& request) {
        const std::string to = request.rfind("GET /moved", 0) == 0  ? "/maths.vmst"
                               : request.rfind("GET /away", 0) == 0 ? elsewhere.Url("/planted.vmst")
                                                                    : "";
        c.Send(to.empty() ? OkAnswer("\"Maths\",12\r\n")
                          : "HTTP/1.1 302 Found\r\nLocation: " + to +
                                "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    });
    EXPECT_TRUE(m_downloader.DownloadToFile(server.Url("/moved"), Target(), AnyLength));
    EXPECT_EQ(test::ReadBytes(Target()), "\"Maths\",12\r\n");

    EXPECT_FALSE(m_downloader.DownloadToFile(server.Url("/away"), Target(), AnyLength));
    EXPECT_NE(test::ReadBytes(Target()), "\"Planted\",1\r\n");
    elsewhere.Stop();
    EXPECT_TRUE(elsewhere.Requests().empty());
}

} // namespace
} // namespace vm
