/*
 * Checks FetchFeed, which fetches a calendar feed from an address with an optional entity tag and
 * last-modified stamp, and reports an outcome, a body, the new validators and a failure reason.
 * Each test starts a TestServer whose handler gets the raw request and sends a scripted answer.
 * After the server is stopped, its recorded requests show what the client actually sent. The tests
 * cover a conditional re-fetch answered 304, routing through a configured proxy, and the reason
 * text for HTTP errors, size limits, an unreachable host and a non-web scheme.
 */
#include "net/feed_fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "tests/net/test_server.h"

namespace vm {
namespace {

using test::ServerConnection;
using test::TestServer;

// Fetched bodies are compared byte for byte against this feed, so its CRLF line ends must come
// back unchanged.
const std::string Feed = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";

// Content-Length is computed from the body, so a 4-byte body gives Content-Length: 4. The caller's
// headers are pasted in as they are, so each must already end with CRLF.
std::string ServerAnswer(const std::string& status, const std::string& headers,
                         const std::string& body) {
    return "HTTP/1.1 " + status + "\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

bool HasHeader(const std::string& request, const std::string& line) {
    // Requiring CRLF on both sides matches a whole header line only, so a longer header that
    // merely contains the text does not count. The first header line still matches because the
    // request line's CRLF comes before it.
    return request.find("\r\n" + line + "\r\n") != std::string::npos;
}

// A server that tags its feed and answers 304 when asked back with the tag, as a learning
// system's calendar export does.
TEST(FetchFeed, AskedBackWithItsTagAnUnchangedFeedIsNotSentAgain) {
    TestServer server([](ServerConnection& c, const std::string& request) {
        // The handler answers 304 only when the exact tag comes back, and every other request gets
        // the full feed. A client that dropped the stored tag would therefore see Fetched twice.
        if (HasHeader(request, "If-None-Match: \"v1\""))
            c.Send("HTTP/1.1 304 Not Modified\r\nETag: \"v1\"\r\nConnection: close\r\n\r\n");
        else
            c.Send(ServerAnswer("200 OK",
                                "ETag: \"v1\"\r\nLast-Modified: Mon, 01 Mar 2027 08:00:00 GMT\r\n",
                                Feed));
    });
    const ProxySettings direct;
    // An empty tag and an empty date mean there are no validators, so the first request must be
    // unconditional.
    const FeedFetchResult first = FetchFeed({server.Url("/feed.ics"), "", ""}, direct, {});
    EXPECT_EQ(first.Outcome, FeedFetchOutcome::Fetched);
    EXPECT_EQ(first.Body, Feed);
    EXPECT_EQ(first.ETag, "\"v1\"");
    EXPECT_EQ(first.LastModified, "Mon, 01 Mar 2027 08:00:00 GMT");

    // The validators from the first result are passed back in. The server's bodiless 304 must
    // become Unchanged, not an empty Fetched feed.
    const FeedFetchResult second =
        FetchFeed({server.Url("/feed.ics"), first.ETag, first.LastModified}, direct, {});
    EXPECT_EQ(second.Outcome, FeedFetchOutcome::Unchanged);
    EXPECT_TRUE(second.Body.empty());
    server.Stop();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2U);
    // The first request must carry no tag, since the client had none yet.
    EXPECT_FALSE(HasHeader(requests[0], "If-None-Match: \"v1\""));
    EXPECT_TRUE(HasHeader(requests[1], "If-None-Match: \"v1\""));
    EXPECT_TRUE(HasHeader(requests[1], "If-Modified-Since: Mon, 01 Mar 2027 08:00:00 GMT"));
}

TEST(FetchFeed, GoesThroughTheProxyOfTheSettings) {
    // The stand-in proxy answers for the feed's server, which does not exist.
    TestServer proxy(
        [](ServerConnection& c, const std::string&) { c.Send(ServerAnswer("200 OK", "", Feed)); });
    // The URL names a host under .invalid, which never resolves, so a Fetched result proves the
    // request went to the local proxy port.
    ProxySettings settings;
    settings.UseProxy = true;
    settings.ProxyHost = "127.0.0.1";
    settings.ProxyPort = proxy.Port();
    const FeedFetchResult result =
        FetchFeed({"http://lms.invalid/calendar/export.ics", "", ""}, settings, {});
    EXPECT_EQ(result.Outcome, FeedFetchOutcome::Fetched);
    EXPECT_EQ(result.Body, Feed);
    proxy.Stop();
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 1U);
    // A proxied request carries the absolute URL in its request line. rfind at position 0 checks
    // that this line starts the recorded request.
    EXPECT_EQ(requests[0].rfind("GET http://lms.invalid/calendar/export.ics HTTP/1.1\r\n", 0), 0U)
        << requests[0];
}

TEST(FetchFeed, FailuresSayWhy) {
    // The limit is kept small so the oversized bodies stay cheap to send.
    constexpr std::size_t Limit = 4096;
    struct Case {
        const char* Name;
        std::string Answer;
        std::string Reason;
    };
    // The announced case declares 4097 bytes up front. The chunked case has no announced length:
    // one chunk of 0x1000 = 4096 bytes fills the limit exactly and a second chunk of 0x10 = 16
    // bytes brings the total to 4112, so the limit must be enforced on the running sum.
    const Case cases[] = {
        {"missing", ServerAnswer("404 Not Found", "", "gone"), "the server answered 404 Not Found"},
        {"refused", ServerAnswer("403 Forbidden", "", ""), "the server answered 403 Forbidden"},
        {"announced too large", ServerAnswer("200 OK", "", std::string(Limit + 1, 'x')),
         "the feed is over 4096 bytes"},
        {"chunked too large",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
             std::string("1000\r\n") + std::string(0x1000, 'x') + "\r\n10\r\n" +
             std::string(16, 'y') + "\r\n0\r\n\r\n",
         "the feed is over 4096 bytes"},
    };
    FeedFetchOptions options;
    options.Limit = Limit;
    for (const Case& c : cases) {
        // The handler captures c by reference, which stays valid because each server is stopped
        // before the loop moves on.
        TestServer server(
            [&](ServerConnection& connection, const std::string&) { connection.Send(c.Answer); });
        const FeedFetchResult result = FetchFeed({server.Url("/f.ics"), "", ""}, {}, options);
        EXPECT_EQ(result.Outcome, FeedFetchOutcome::Failed) << c.Name;
        EXPECT_EQ(result.Reason, c.Reason) << c.Name;
        // A failure hands back no body, not even the 404 page that did carry one.
        EXPECT_TRUE(result.Body.empty()) << c.Name;
        server.Stop();
    }
    // Nothing listens on this port, so the fetch ends with a connection failure rather than an
    // HTTP status.
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/f.ics";
    EXPECT_EQ(FetchFeed({nowhere, "", ""}, {}, options).Reason,
              "the server could not be reached (is the computer offline?)");
    // Only web addresses are fetched; an ftp address fails with a reason of its own.
    EXPECT_EQ(FetchFeed({"ftp://127.0.0.1/f.ics", "", ""}, {}, options).Reason,
              "the address is not a web address");
}

} // namespace
} // namespace vm
