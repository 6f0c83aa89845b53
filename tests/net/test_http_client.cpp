/*
 * Exercises the downloader and its HTTP client against TestServer instances that send scripted raw
 * bytes. The tests cover the request format, body framing by length, by chunks and by connection
 * close, size limits, stall timeouts, address parsing, proxy authentication and TLS.
 * HttpClientTest owns a temporary store, proxy settings, a scripted credentials prompt and a
 * Downloader built from the settings and the prompt. Tests change m_settings after construction
 * and expect the next download to follow the new values. FakeProxyTest adds a local server that
 * acts as an authenticating proxy. Each test then checks the target file, the client's state and
 * the server's recorded requests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>

#include "core/http/proxy_settings.h"
#include "core/text/base64.h"
#include "net/credentials_prompt.h"
#include "net/download.h"
#include "tests/net/test_server.h"
#include "tests/support/scripted_credentials_prompt.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

// These downloads are not about size limits.
constexpr std::uintmax_t AnySize = UINTMAX_MAX;

using namespace std::chrono_literals;
using test::ServerConnection;
using test::TestServer;

// Used as the no-progress timeout so that stalled downloads fail quickly.
constexpr auto ShortTimeout = 200ms;

std::string Response(const std::string& status, const std::string& body) {
    // The length is taken from the body, and Connection: close marks a single answer per
    // connection.
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string RandomBytes(std::size_t count, unsigned seed) {
    // A fixed seed gives the same bytes on every run, so any mismatch can be reproduced. Masking
    // to 0xFF allows every byte value, including zero, CR and LF, which a text-only body would
    // never exercise.
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

class HttpClientTest : public ::testing::Test {
protected:
    // The target path is fixed, so every case in a loop downloads over the same path as the case
    // before it.
    std::filesystem::path Target() const { return m_store.Folder() / "download.dat"; }
    std::string Downloaded() const { return test::ReadBytes(Target()); }

    test::TempStore m_store;
    ProxySettings m_settings;
    ScriptedCredentialsPrompt m_prompt;
    // This member must stay after m_settings and m_prompt: members are initialized in declaration
    // order, so moving it up would build it from objects not yet constructed.
    Downloader m_downloader{m_settings, m_prompt};
};

TEST_F(HttpClientTest, SendsTheDirectRequestForAnAddressWithoutScheme) {
    TestServer server(
        [](ServerConnection& c, const std::string&) { c.Send(Response("200 OK", "x")); });
    // The address has no scheme. The test expects it to be taken as plain HTTP, with a request
    // holding only the path, a Host header without the port and the user agent, in exactly that
    // order.
    const std::string address = "127.0.0.1:" + std::to_string(server.Port()) + "/files/a.dat";
    EXPECT_TRUE(m_downloader.DownloadToFile(address, Target(), AnySize));
    server.Stop();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "GET /files/a.dat HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " +
                                        SystemUserAgent() + "\r\n\r\n");
    // The agent must begin with the program name and version, followed by the platform in
    // parentheses.
    EXPECT_EQ(SystemUserAgent().rfind("Vellumark " VELLUMARK_VERSION ".3 (Linux ", 0), 0u);
}

TEST_F(HttpClientTest, StoresTheBodyTheResponseFrames) {
    struct Case {
        std::string Name;
        std::vector<std::string> Pieces; // sent one after another
        bool CloseAfter;                 // else the server waits for the client to close
        bool Ok;
        std::string File;
    };
    // The pieces split answers at awkward points, such as inside a chunk ("hel" then "lo"), so the
    // parser must keep its state across reads. Other cases cover these rules: bytes past
    // Content-Length are dropped; "four LF bytes" ends the header at the first blank line, so the
    // next two LFs belong to the body; cut bodies fail but keep what arrived; a 404 keeps its
    // page; redirects are not followed; an unfinished header or status stores nothing.
    const std::vector<Case> cases = {
        {"length",
         {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", "hel", "loEXTRA"},
         false,
         true,
         "hello"},
        {"LF-only header", {"HTTP/1.1 200 OK\nContent-Length: 5\n\nhello"}, false, true, "hello"},
        {"four LF bytes", {"HTTP/1.1 200 OK\n\n", "\n\nbody"}, true, true, "\n\nbody"},
        {"body until close", {"HTTP/1.0 200 OK\r\n\r\nab", "c"}, true, true, "abc"},
        {"chunked",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel",
          "lo\r\n6\r\n world\r\n0\r\n\r\n"},
         false,
         true,
         "hello world"},
        {"chunked cut",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel"},
         true,
         false,
         "hel"},
        {"early close", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}, true, false, "abc"},
        {"not found keeps the page", {Response("404 Not Found", "nope")}, false, false, "nope"},
        {"redirect fails",
         {"HTTP/1.1 301 Moved\r\nLocation: /b\r\nContent-Length: 0\r\n\r\n"},
         false,
         false,
         ""},
        {"closed in the header", {"HTTP/1.1 200 OK\r\nContent-"}, true, false, ""},
        {"no status", {"SSH-2.0-OpenSSH\r\n\r\n"}, true, false, ""},
    };
    for (const Case& c : cases) {
        TestServer server([&](ServerConnection& connection, const std::string&) {
            for (const std::string& piece : c.Pieces)
                connection.Send(piece);
            // With CloseAfter false the server holds the connection open, so a success must come
            // from the response's own framing and not from a close.
            if (!c.CloseAfter)
                connection.WaitForClientClose();
        });
        EXPECT_EQ(m_downloader.DownloadToFile(server.Url("/file.dat"), Target(), AnySize), c.Ok)
            << c.Name;
        EXPECT_EQ(Downloaded(), c.File) << c.Name;
        // Whether a case succeeds or fails, the client must be idle again before the next case
        // starts.
        EXPECT_FALSE(m_downloader.Client().DownloadBusy()) << c.Name;
    }
}

TEST_F(HttpClientTest, ClosesItsSideAfterTheAnnouncedBody) {
    // The server keeps the connection open: the client must end it after five bytes.
    TestServer server([&](ServerConnection& c, const std::string&) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello");
        // The note is recorded only if the client hangs up. The Notes check after Stop therefore
        // proves the client ended the connection, since the server never closes it.
        if (c.WaitForClientClose())
            server.Record("client closed");
    });
    EXPECT_TRUE(m_downloader.DownloadToFile(server.Url("/five"), Target(), AnySize));
    EXPECT_EQ(Downloaded(), "hello");
    // BodyBytes counts the five framed bytes and nothing more.
    EXPECT_EQ(m_downloader.Client().BodyBytes(), 5);
    server.Stop();
    EXPECT_EQ(server.Notes(), (std::vector<std::string>{"client closed"}));
}

TEST_F(HttpClientTest, KeepsLargeBodiesIntact) {
    // 3 MiB plus 7 gives an odd length of 3145735, so the final read cannot land on a power-of-two
    // boundary.
    const std::string body = RandomBytes(3 * 1024 * 1024 + 7, 42);
    TestServer plain([&](ServerConnection& c, const std::string&) {
        c.Send(Response("200 OK", body));
        c.WaitForClientClose();
    });
    ASSERT_TRUE(m_downloader.DownloadToFile(plain.Url("/big"), Target(), AnySize));
    EXPECT_TRUE(Downloaded() == body);

    TestServer chunked([&](ServerConnection& c, const std::string&) {
        c.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        // Chunk sizes grow as size * 3 + 1, that is 1, 4, 13, 40 and so on. This sends chunks of
        // many sizes with hex size lines of varying width, and the last chunk takes whatever is
        // left.
        std::size_t at = 0, size = 1;
        while (at < body.size()) {
            const std::size_t take = std::min(size, body.size() - at);
            char hex[32];
            // %zx writes the size in lowercase hex without a prefix; for example, 40 becomes "28".
            std::snprintf(hex, sizeof hex, "%zx\r\n", take);
            c.Send(hex + body.substr(at, take) + "\r\n");
            at += take;
            size = size * 3 + 1;
        }
        // A zero-size chunk followed by a blank line ends the body.
        c.Send("0\r\n\r\n");
        c.WaitForClientClose();
    });
    ASSERT_TRUE(m_downloader.DownloadToFile(chunked.Url("/big"), Target(), AnySize));
    EXPECT_TRUE(Downloaded() == body);
}

// A body longer than the limit ends the download as soon as it shows, through the own client
// and the platform download alike, and leaves no partial file; a body of exactly the limit is
// taken.
TEST_F(HttpClientTest, ABodyOverTheLimitStopsTheDownloadAndLeavesNoFile) {
    // With 16 KiB pieces, four pieces reach the 64 KiB limit exactly, and EndlessPieces would send
    // 64 MiB.
    constexpr std::uintmax_t Limit = 64 * 1024;
    const std::string piece(16 * 1024, 'x');
    // Far more than the limit; the server stops when the client has gone.
    constexpr int EndlessPieces = 4096;
    enum class Framing { Length, Close, Chunked };
    struct Case {
        const char* Name;
        Framing Framed;
        std::size_t Bytes; // 0: endless
        bool Ok;
    };
    // With no byte count, Length framing announces 1 << 40 bytes, so the client can refuse from
    // the header alone. Close framing gives no length and must be cut off by counting, and chunked
    // framing must be counted across chunks. The two exactly-the-limit rows fix the boundary:
    // 65536 bytes succeed and 65537 fail.
    const Case cases[] = {
        {"exactly the limit", Framing::Length, Limit, true},
        {"one byte over, announced", Framing::Length, Limit + 1, false},
        {"endless, announced huge", Framing::Length, 0, false},
        {"endless, ended by closing", Framing::Close, 0, false},
        {"endless, chunked", Framing::Chunked, 0, false},
        {"one byte over, chunked", Framing::Chunked, Limit + 1, false},
        {"exactly the limit, chunked", Framing::Chunked, Limit, true},
    };
    for (const bool platform : {false, true}) {
        // Every case runs twice, once through the client's own HTTP code and once with
        // OldDownloadSystem set, and the limit must hold both times.
        m_settings.OldDownloadSystem = platform;
        for (const Case& c : cases) {
            const std::string name = std::string(c.Name) + (platform ? " (platform)" : "");
            // Counts the pieces written while the client is still reading. The check after Stop
            // shows the download was abandoned well before all pieces went out.
            std::atomic<int> sentPieces{0};
            TestServer server([&](ServerConnection& connection, const std::string&) {
                std::string header = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
                if (c.Framed == Framing::Length)
                    header += "Content-Length: " +
                              std::to_string(c.Bytes ? c.Bytes : std::size_t{1} << 40) + "\r\n";
                if (c.Framed == Framing::Chunked)
                    header += "Transfer-Encoding: chunked\r\n";
                // Send reports false once the client has gone; the handler then stops at once
                // instead of writing into a closed connection.
                if (!connection.Send(header + "\r\n"))
                    return;
                // Wraps each write in a chunk frame only for chunked framing. The size line must
                // match the chunk, so 16384 bytes get "4000".
                const auto send = [&](const std::string& bytes) {
                    if (c.Framed != Framing::Chunked)
                        return connection.Send(bytes);
                    char size[32];
                    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
                    return connection.Send(size + bytes + "\r\n");
                };
                if (c.Bytes) {
                    send(std::string(c.Bytes, 'y'));
                } else {
                    // The loop stops at the first failed send, which is how the handler sees that
                    // the client has closed.
                    for (int i = 0; i < EndlessPieces && send(piece); ++i)
                        ++sentPieces;
                }
                // Only finite chunked bodies get the closing zero chunk; endless ones must be cut
                // off by the client first.
                if (c.Framed == Framing::Chunked && c.Bytes)
                    connection.Send("0\r\n\r\n");
            });
            EXPECT_EQ(m_downloader.DownloadToFile(server.Url("/big"), Target(), Limit), c.Ok)
                << name;
            // A failed download must leave no file at all, not a truncated one.
            EXPECT_EQ(std::filesystem::exists(Target()), c.Ok) << name;
            if (c.Ok) {
                EXPECT_EQ(std::filesystem::file_size(Target()), Limit) << name;
            }
            server.Stop();
            EXPECT_LT(sentPieces.load(), EndlessPieces) << name; // it stopped reading
        }
    }
}

TEST_F(HttpClientTest, EndsADownloadThatMakesNoProgress) {
    m_downloader.SetNoProgressTimeout(ShortTimeout);
    // This sets up two kinds of stall. In one nothing arrives at all, not even a status line; in
    // the other the header and 3 of the 10 announced bytes arrive. Both must fail within the
    // timeout and leave the client idle.
    const std::vector<std::string> beforeStall = {
        "", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"};
    for (const std::string& sent : beforeStall) {
        TestServer server([&](ServerConnection& c, const std::string&) {
            c.Send(sent);
            c.WaitForClientClose();
        });
        EXPECT_FALSE(m_downloader.DownloadToFile(server.Url("/stall"), Target(), AnySize)) << sent;
        EXPECT_FALSE(m_downloader.Client().DownloadBusy());
    }
}

TEST_F(HttpClientTest, RefusesAHeaderThatNeverEnds) {
    // The header does end, but only after a megabyte: the client must have given up by then.
    TestServer server([](ServerConnection& c, const std::string&) {
        // 1024 filler lines of about a kilobyte each make roughly a megabyte of header. A failed
        // send means the client has given up, and the handler then returns.
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n");
        const std::string filler = "X-Filler: " + std::string(1000, 'a') + "\r\n";
        for (int i = 0; i < 1024; ++i)
            if (!c.Send(filler))
                return;
        c.Send("\r\nhello");
        c.WaitForClientClose();
    });
    EXPECT_FALSE(m_downloader.DownloadToFile(server.Url("/endless"), Target(), AnySize));
    // HeaderDone staying false shows that the download was refused while it was still reading the
    // header.
    EXPECT_FALSE(m_downloader.Client().HeaderDone());
}

TEST_F(HttpClientTest, FailsWithoutConnectingWhenTheAddressCannotBeSplit) {
    TestServer server(
        [](ServerConnection& c, const std::string&) { c.Send(Response("200 OK", "x")); });
    // Without a path after the port the address cannot be split. The empty request list after Stop
    // shows that no connection reached the server.
    const std::string noSlash = "http://127.0.0.1:" + std::to_string(server.Port());
    EXPECT_FALSE(m_downloader.DownloadToFile(noSlash, Target(), AnySize));
    EXPECT_FALSE(m_downloader.DownloadToFile("http://127.0.0.1:0/x", Target(), AnySize));
    server.Stop();
    EXPECT_TRUE(server.Requests().empty());
    // A well-formed address with nothing listening also fails, this time through the connection
    // rather than parsing.
    EXPECT_FALSE(m_downloader.DownloadToFile(
        "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/x", Target(), AnySize));
}

// One client runs one GET at a time; the downloader gives a second download a client of its
// own (DownloadLimitsTest.ASecondDownloadRunsBesideTheFirst).
TEST_F(HttpClientTest, AClientRefusesASecondDownloadWhileOneRuns) {
    m_downloader.SetNoProgressTimeout(ShortTimeout);
    // Only requests for /b get an answer. /a is left open until the client closes it, so that
    // download stays busy.
    TestServer server([](ServerConnection& c, const std::string& request) {
        if (request.rfind("GET /b", 0) == 0)
            c.Send(Response("200 OK", "beside"));
        c.WaitForClientClose();
    });
    DownloadRoute route;
    // StartDownload must return with /a still running, because DownloadToFile for /b then runs on
    // a separate client while /a is busy.
    ASSERT_TRUE(m_downloader.Client().StartDownload(server.Url("/a"), Target(), route, AnySize));
    EXPECT_TRUE(m_downloader.DownloadToFile(server.Url("/b"), m_store.Folder() / "b.dat", AnySize));
    EXPECT_EQ(test::ReadBytes(m_store.Folder() / "b.dat"), "beside");
    // While /a still runs, the same client refuses a third start.
    EXPECT_FALSE(m_downloader.Client().StartDownload(server.Url("/c"), Target(), route, AnySize));
    // Pumping events lets the unanswered /a reach the short no-progress timeout, so it ends not
    // OK.
    while (m_downloader.Client().DownloadBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_FALSE(m_downloader.Client().DownloadOK());
}

// A proxy that wants "student" and "right".
class FakeProxyTest : public HttpClientTest {
protected:
    FakeProxyTest()
        : m_proxy([](ServerConnection& c, const std::string& request) {
              // Only the exact Basic header for the right pair is accepted. Any other request gets
              // a 407 with a realm, and that 407 is what makes the client prompt.
              const std::string wanted =
                  "Proxy-Authorization: Basic " + Base64Encode("student:right") + "\r\n";
              c.Send(request.find(wanted) != std::string::npos
                         ? Response("200 OK", "subject data")
                         : "HTTP/1.1 407 Proxy Authentication Required\r\n"
                           "Proxy-Authenticate: Basic realm=\"school\"\r\n"
                           "Content-Length: 4\r\nConnection: close\r\n\r\nwho?");
          }) {
        // Settings are assigned in member order: host, then port, then two flags. m_proxy is
        // already constructed when the body runs, so its port is known.
        m_settings = {"127.0.0.1", m_proxy.Port(), true, false};
    }

    // Stops the proxy and then returns everything it recorded, so call it only after the last
    // download.
    std::vector<std::string> Requests() {
        m_proxy.Stop();
        return m_proxy.Requests();
    }

    TestServer m_proxy;
};

std::string Credentials(const std::string& userAndPassword) {
    // Builds the header line a client sends for a user:password pair, encoded as Basic.
    return "Proxy-Authorization: Basic " + Base64Encode(userAndPassword) + "\r\n";
}

TEST_F(FakeProxyTest, AsksAgainAfterRefusedCredentialsAndKeepsTheAcceptedOnes) {
    // Answers are used in queue order. The wrong password is refused with another 407, so the
    // prompt must show again and take the second pair.
    m_prompt.QueueCredentials(QStringLiteral("student"), QStringLiteral("wrong"));
    m_prompt.QueueCredentials(QStringLiteral("student"), QStringLiteral("right"));
    ASSERT_TRUE(m_downloader.DownloadToFile("http://files.example:8080/f.dat", Target(), AnySize));
    EXPECT_EQ(Downloaded(), "subject data");
    // There is one flag per prompt: the first prompt is marked first-time, and the retry after a
    // refusal is not.
    EXPECT_EQ(m_prompt.FirstTimeFlags(), (std::vector<bool>{true, false}));

    // The accepted credentials go with the next download at once, without asking.
    ASSERT_TRUE(m_downloader.DownloadToFile("http://files.example/g.dat", Target(), AnySize));
    // No new prompt was added, because the second download reused the accepted pair.
    EXPECT_EQ(m_prompt.FirstTimeFlags().size(), 2u);

    const std::string agent = "User-Agent: " + SystemUserAgent() + "\r\n\r\n";
    // The expected trace is an unauthenticated try, then each queued pair in turn, then the next
    // download carrying the accepted pair from its first request. An address without a port gets
    // :80 in the request line, Host leaves the port out, and the credentials come before Host.
    const std::vector<std::string> expected = {
        "GET http://files.example:8080/f.dat HTTP/1.1\r\nHost: files.example\r\n" + agent,
        "GET http://files.example:8080/f.dat HTTP/1.1\r\n" + Credentials("student:wrong") +
            "Host: files.example\r\n" + agent,
        "GET http://files.example:8080/f.dat HTTP/1.1\r\n" + Credentials("student:right") +
            "Host: files.example\r\n" + agent,
        "GET http://files.example:80/g.dat HTTP/1.1\r\n" + Credentials("student:right") +
            "Host: files.example\r\n" + agent,
    };
    EXPECT_EQ(Requests(), expected);
}

TEST_F(FakeProxyTest, AnEmptyUserNameSendsNoCredentialsAndAsksAsTheFirstTime) {
    // An empty user name is treated as no answer: no header is sent, and the next prompt is again
    // marked first-time.
    m_prompt.QueueCredentials(QString(), QStringLiteral("secret"));
    // Nothing more queued: the second window is cancelled.
    EXPECT_FALSE(m_downloader.DownloadToFile("http://files.example/f.dat", Target(), AnySize));
    EXPECT_EQ(m_prompt.FirstTimeFlags(), (std::vector<bool>{true, true}));
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const std::string& request : requests)
        EXPECT_EQ(request.find("Proxy-Authorization"), std::string::npos);
}

TEST_F(FakeProxyTest, ClosingTheWindowEndsTheDownload) {
    // The window is closed with a name and password filled in. They are thrown away, no retry
    // follows the first 407, and no user name is kept.
    m_prompt.QueueAnswer(
        {CredentialsResult::Closed, QStringLiteral("student"), QStringLiteral("right")});
    EXPECT_FALSE(m_downloader.DownloadToFile("http://files.example/f.dat", Target(), AnySize));
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_TRUE(m_downloader.Credentials().UserName.empty());
}

TEST_F(FakeProxyTest, ThePlatformDownloadUsesTheSameProxyAndCredentials) {
    // The platform download goes through the same proxy and prompt. Only the last request is
    // checked: its line keeps the address without adding :80, and it carries the accepted pair.
    m_settings.OldDownloadSystem = true;
    m_prompt.QueueCredentials(QStringLiteral("student"), QStringLiteral("right"));
    ASSERT_TRUE(m_downloader.DownloadToFile("http://files.example/f.dat", Target(), AnySize));
    EXPECT_EQ(Downloaded(), "subject data");
    EXPECT_EQ(m_prompt.FirstTimeFlags(), (std::vector<bool>{true}));
    const auto requests = Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().rfind("GET http://files.example/f.dat HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(requests.back().find(Credentials("student:right")), std::string::npos);
}

TEST_F(HttpClientTest, AServerThatIsNoProxyGetsNoCredentialsPrompt) {
    // This server is reached directly, not as a proxy, so its 407 is a plain failure: the queued
    // answer stays unused and no prompt is shown.
    TestServer server([](ServerConnection& c, const std::string&) {
        c.Send(Response("407 Proxy Authentication Required", ""));
    });
    m_prompt.QueueCredentials(QStringLiteral("student"), QStringLiteral("right"));
    EXPECT_FALSE(m_downloader.DownloadToFile(server.Url("/f.dat"), Target(), AnySize));
    EXPECT_TRUE(m_prompt.FirstTimeFlags().empty());
}

TEST_F(HttpClientTest, ThePlatformDownloadFetchesPlainHttp) {
    // OldDownloadSystem switches to the platform download, which must still fetch plain HTTP and
    // store the body.
    m_settings.OldDownloadSystem = true;
    TestServer server([](ServerConnection& c, const std::string&) {
        c.Send(Response("200 OK", "via the platform"));
    });
    ASSERT_TRUE(m_downloader.DownloadToFile(server.Url("/p.dat"), Target(), AnySize));
    EXPECT_EQ(Downloaded(), "via the platform");
}

TEST_F(HttpClientTest, AnHttpsAddressIsSpokenWithTls) {
    m_downloader.SetNoProgressTimeout(ShortTimeout);
    // The handler records the first byte received and sends no reply, so the download fails on the
    // short timeout once that byte has been captured.
    TestServer server([&](ServerConnection& c, const std::string&) {
        server.Record(c.Unread().substr(0, 1)); // 0x16 opens a TLS handshake
    });
    const std::string address = "https://127.0.0.1:" + std::to_string(server.Port()) + "/s.dat";
    EXPECT_FALSE(m_downloader.DownloadToFile(address, Target(), AnySize));
    server.Stop();
    EXPECT_EQ(server.Notes(), (std::vector<std::string>{"\x16"}));
}

} // namespace
} // namespace vm
