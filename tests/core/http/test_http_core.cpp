#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/http/http_request.h"
#include "core/http/http_response.h"
#include "core/text/base64.h"

namespace vm {
namespace {

using namespace std::string_literals;

TEST(Base64Encode, MatchesTheStandardVectors) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"Aladdin:open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        {"\xff\xfe\x00\x3e"s, "//4APg=="}, // high bytes, a NUL, "+" and "/" in the output
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Base64Encode(text), expected) << text;
}

TEST(SplitURL, SplitsHostPathAndPort) {
    struct Case {
        std::string Url;
        std::string Host, Path;
        int Port;
    };
    const std::vector<Case> cases = {
        {"files.example.org/files/a.dat", "files.example.org", "/files/a.dat", 80},
        {"http://files.example.org:8080/a.dat", "files.example.org", "/a.dat", 8080},
        {"HTTP://Host.Example/", "Host.Example", "/", 80},
        {"host.example/dir/a:b.dat", "host.example", "/dir/a:b.dat", 80}, // colon in the path
        {"host.example:65535/x", "host.example", "/x", 65535},
        {"10.0.0.1:32768/x?y=1", "10.0.0.1", "/x?y=1", 32768},
    };
    for (const Case& c : cases) {
        const auto parts = SplitURL(c.Url);
        ASSERT_TRUE(parts) << c.Url;
        EXPECT_EQ(parts->Host, c.Host) << c.Url;
        EXPECT_EQ(parts->Path, c.Path) << c.Url;
        EXPECT_EQ(parts->Port, c.Port) << c.Url;
    }
}

TEST(SplitURL, RefusesWhatCannotBeRequested) {
    for (const std::string& url : std::vector<std::string>{
             "host.example", "http://host.example", "host.example:8080", "host.example:0/x",
             "host.example:65536/x", "host.example:8o80/x", "host.example:/x", ":80/x", "/x",
             "host.example/a\r\nX-Injected: 1", "host\nexample/x", "bad host/x"})
        EXPECT_FALSE(SplitURL(url)) << url;
}

TEST(AddHttpScheme, KeepsHttpAndHttpsAndPrefixesTheRest) {
    EXPECT_EQ(AddHttpScheme("host/a"), "http://host/a");
    EXPECT_EQ(AddHttpScheme("HTTP://host/a"), "HTTP://host/a");
    EXPECT_EQ(AddHttpScheme("https://host/a"), "https://host/a");
    EXPECT_EQ(AddHttpScheme("httpx.example/a"), "http://httpx.example/a");
}

TEST(BuildRequest, WritesExactlyTheRequestLines) {
    const std::string agent = "Vellumark 1.13.1.3 (Linux 6.1)";
    const UrlParts plain{"files.example.org", "/files/a.dat", 80};
    const UrlParts alt{"files.example.org", "/a b.dat", 8080};
    struct Case {
        UrlParts Url;
        ProxyRoute Route;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {plain,
         {},
         "GET /files/a.dat HTTP/1.1\r\nHost: files.example.org\r\nUser-Agent: " + agent +
             "\r\n\r\n"},
        {plain,
         {true, "", ""},
         "GET http://files.example.org:80/files/a.dat HTTP/1.1\r\nHost: files.example.org\r\n"
         "User-Agent: " +
             agent + "\r\n\r\n"},
        {plain,
         {true, "Aladdin", "open sesame"},
         "GET http://files.example.org:80/files/a.dat HTTP/1.1\r\n"
         "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\nHost: files.example.org\r\n"
         "User-Agent: " +
             agent + "\r\n\r\n"},
        // credentials never go to a server that is not a proxy
        {plain,
         {false, "Aladdin", "open sesame"},
         "GET /files/a.dat HTTP/1.1\r\nHost: files.example.org\r\nUser-Agent: " + agent +
             "\r\n\r\n"},
        {alt,
         {true, "", ""},
         "GET http://files.example.org:8080/a%20b.dat HTTP/1.1\r\nHost: files.example.org\r\n"
         "User-Agent: " +
             agent + "\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildRequest(c.Url, c.Route, agent), c.Expected);
}

TEST(UserAgent, NamesVersionAndKernel) {
    EXPECT_EQ(UserAgent("1.13.1", "6.1.0-18-amd64"), "Vellumark 1.13.1.3 (Linux 6.1)");
    EXPECT_EQ(UserAgent("1.13.1", "5.15.0-91-generic"), "Vellumark 1.13.1.3 (Linux 5.15)");
    EXPECT_EQ(UserAgent("2.0.4", "6.0.12"), "Vellumark 2.0.4.3 (Linux 6)");
}

TEST(ParseResponseHeader, ReadsStatusLengthAndCoding) {
    auto header = ParseResponseHeader("HTTP/1.1 200 OK\r\nServer: x\r\ncontent-length: 42\r\n\r\n");
    EXPECT_EQ(header.StatusCode, "200");
    EXPECT_EQ(header.ContentLength, 42);
    EXPECT_FALSE(header.Chunked);

    header = ParseResponseHeader("HTTP/1.1 407 Proxy\nContent-Length:7\n\n");
    EXPECT_EQ(header.StatusCode, "407");
    EXPECT_EQ(header.ContentLength, 7);

    header = ParseResponseHeader("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n"
                                 "Transfer-Encoding: Chunked\r\n\r\n");
    EXPECT_TRUE(header.Chunked);
    EXPECT_EQ(header.ContentLength, -1);

    header = ParseResponseHeader(
        "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\nX-Content-Length: 3\r\n\r\n");
    EXPECT_EQ(header.ContentLength, -1);
    EXPECT_EQ(ParseResponseHeader("garbage").StatusCode, "");
}

// Collects what the reader passes on.
struct StringSink final : BodySink {
    std::string Body;
    bool WriteBody(std::string_view bytes) override {
        Body.append(bytes);
        return true;
    }
};

struct Received {
    ResponseReader::State State;
    std::string Body;
    std::string Status;
};

// Feeds the response in pieces of the given size (0: all at once), then, if asked, closes.
Received Feed(const std::string& response, std::size_t piece, bool close) {
    ResponseReader reader;
    StringSink sink;
    ResponseReader::State state = ResponseReader::State::Header;
    const std::size_t step = piece == 0 ? response.size() : piece;
    for (std::size_t i = 0; i < response.size(); i += step) {
        state = reader.ReceiveBytes(std::string_view(response).substr(i, step), sink);
        if (state == ResponseReader::State::Complete || state == ResponseReader::State::Failed)
            break;
    }
    if (close)
        state = reader.ServerClosed();
    return {state, sink.Body, reader.Header().StatusCode};
}

TEST(ResponseReader, FramesTheBodyTheWayTheHeaderSays) {
    using S = ResponseReader::State;
    struct Case {
        std::string Name, Response;
        bool Close;
        S Expected;
        std::string Body;
    };
    const std::vector<Case> cases = {
        {"length, extra bytes dropped", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA",
         false, S::Complete, "hello"},
        {"LF-only header ends at its blank line", "HTTP/1.1 200 OK\nContent-Length: 5\n\nhello",
         false, S::Complete, "hello"},
        {"four LF bytes: the last two belong to the body", "HTTP/1.1 200 OK\n\n\n\nbody", true,
         S::Complete, "\n\nbody"},
        {"a blank line of CR LF after LF lines", "HTTP/1.1 200 OK\nA: b\n\r\nxy", true, S::Complete,
         "xy"},
        {"zero length completes at the header", "HTTP/1.1 204 No\r\nContent-Length: 0\r\n\r\n",
         false, S::Complete, ""},
        {"body until close", "HTTP/1.0 200 OK\r\n\r\nabc", true, S::Complete, "abc"},
        {"cut short by the close", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true,
         S::Failed, "abc"},
        {"closed inside the header", "HTTP/1.1 200 OK\r\nContent-Le", true, S::Failed, ""},
        {"chunked with extension and trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;name=x\r\n world\r\n"
         "0\r\nX-Trailer: 1\r\n\r\n",
         false, S::Complete, "hello world"},
        {"chunked, upper-case hex, LF alone",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA\nabcdefghij\n0\n\n", false,
         S::Complete, "abcdefghij"},
        {"chunked cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", true,
         S::Failed, "hel"},
        {"chunk size no number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
         false, S::Failed, ""},
        {"chunk data not followed by its line end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n", false, S::Failed,
         "ab"},
        {"chunk size too large",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000000000000000\r\n", false,
         S::Failed, ""},
    };
    for (const Case& c : cases) {
        for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
            const Received got = Feed(c.Response, piece, c.Close);
            EXPECT_EQ(got.State, c.Expected) << c.Name << " piece " << piece;
            EXPECT_EQ(got.Body, c.Body) << c.Name << " piece " << piece;
        }
    }
}

// 1xx, 204 and 304 answers have no body: they end at the blank line even without a length,
// and a server that keeps the connection open does not hold them up. Interim answers are
// passed over to the real one.
TEST(ResponseReader, EndsAnswersWithoutBodyAtTheirBlankLine) {
    using S = ResponseReader::State;
    struct Case {
        std::string Name, Response;
        std::string Status, Body;
    };
    const std::vector<Case> cases = {
        {"204 without length", "HTTP/1.1 204 No Content\r\nServer: x\r\n\r\n", "204", ""},
        {"304 without length", "HTTP/1.1 304 Not Modified\r\nETag: \"a\"\r\n\r\n", "304", ""},
        {"304 with the length of the unchanged file",
         "HTTP/1.1 304 Not Modified\r\nContent-Length: 900\r\n\r\n", "304", ""},
        {"204 followed by stray bytes", "HTTP/1.1 204 No Content\n\nnot a body", "204", ""},
        {"101 switching protocols", "HTTP/1.1 101 Switching Protocols\r\n\r\n\x81\x05", "101", ""},
        {"100 continue before the answer",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "200",
         "hello"},
        {"two interim answers before a 204",
         "HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n"
         "HTTP/1.1 204 No Content\r\n\r\n",
         "204", ""},
    };
    for (const Case& c : cases) {
        for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
            const Received got = Feed(c.Response, piece, false);
            EXPECT_EQ(got.State, S::Complete) << c.Name << " piece " << piece;
            EXPECT_EQ(got.Status, c.Status) << c.Name << " piece " << piece;
            EXPECT_EQ(got.Body, c.Body) << c.Name << " piece " << piece;
        }
    }
    EXPECT_EQ(ParseResponseHeader("HTTP/1.1 204 No Content\r\n\r\n").Status, "204 No Content");
    EXPECT_EQ(ParseResponseHeader("HTTP/1.0 404\n\n").Status, "404");
}

TEST(ResponseReader, RefusesEndlessInterimAnswers) {
    ResponseReader reader;
    StringSink sink;
    ResponseReader::State state = ResponseReader::State::Header;
    std::size_t sent = 0;
    while (state == ResponseReader::State::Header && sent < 2 * MaxHeaderBytes) {
        const std::string interim = "HTTP/1.1 100 Continue\r\n\r\n";
        state = reader.ReceiveBytes(interim, sink);
        sent += interim.size();
    }
    EXPECT_EQ(state, ResponseReader::State::Failed);
    EXPECT_LE(sent, MaxHeaderBytes + 64);
}

TEST(ResponseReader, RefusesAHeaderBeyondItsBound) {
    ResponseReader reader;
    StringSink sink;
    EXPECT_EQ(reader.ReceiveBytes("HTTP/1.1 200 OK\r\n", sink), ResponseReader::State::Header);
    const std::string line = "X-Filler: " + std::string(1000, 'a') + "\r\n";
    ResponseReader::State state = ResponseReader::State::Header;
    std::size_t sent = 0;
    while (state == ResponseReader::State::Header && sent < 2 * MaxHeaderBytes) {
        state = reader.ReceiveBytes(line, sink);
        sent += line.size();
    }
    EXPECT_EQ(state, ResponseReader::State::Failed);
    EXPECT_GT(sent, MaxHeaderBytes - 2 * line.size());
    EXPECT_FALSE(reader.HeaderDone());
}

// A body limit fails the response at an announced length over it, or at the first body byte
// beyond it, however the body is framed; nothing past the limit reaches the sink.
TEST(ResponseReader, FailsABodyOverItsLimit) {
    using S = ResponseReader::State;
    const struct {
        const char* Name;
        std::string Response;
        S Expected;
        std::string Body;
    } cases[] = {
        {"length at the limit", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nabcd", S::Complete,
         "abcd"},
        {"length over the limit, failed before any body",
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabcde", S::Failed, ""},
        {"unframed body over the limit", "HTTP/1.0 200 OK\r\n\r\nabcdefgh", S::Failed, ""},
        {"chunks over the limit",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n",
         S::Failed, "abc"},
        {"chunks at the limit",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n1\r\nd\r\n0\r\n\r\n",
         S::Complete, "abcd"},
        {"chunks and trailer at the limit",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\nX\r\n\r\n",
         S::Complete, "a"},
        {"a trailer over the limit",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\nX: 1\r\n\r\n",
         S::Failed, "abc"},
        {"chunk extensions over the limit",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1;a=bcdef\r\na\r\n0\r\n\r\n",
         S::Failed, "a"},
    };
    for (const auto& c : cases) {
        ResponseReader reader;
        reader.SetBodyLimit(4);
        StringSink sink;
        S state = reader.ReceiveBytes(c.Response, sink);
        if (state == S::Body)
            state = reader.ServerClosed();
        EXPECT_EQ(state, c.Expected) << c.Name;
        EXPECT_EQ(sink.Body, c.Body) << c.Name;
        EXPECT_EQ(reader.BodyLimitPassed(), c.Expected == S::Failed) << c.Name;
    }
}

// A trailer that never ends, in lines or in bare CR bytes, fails at the body limit.
TEST(ResponseReader, AnEndlessTrailerFailsAtTheBodyLimit) {
    for (const std::string& line : {std::string("X-Trailer: more\r\n"), std::string("\r")}) {
        ResponseReader reader;
        reader.SetBodyLimit(1000);
        StringSink sink;
        ResponseReader::State state = reader.ReceiveBytes(
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n", sink);
        std::size_t sent = 0;
        while (state == ResponseReader::State::Body && sent < 100000) {
            state = reader.ReceiveBytes(line, sink);
            sent += line.size();
        }
        EXPECT_EQ(state, ResponseReader::State::Failed) << line;
        EXPECT_TRUE(reader.BodyLimitPassed()) << line;
        EXPECT_LE(sent, 1000U + line.size()) << line;
    }
}

TEST(ResponseReader, StopsWhenTheSinkCannotStore) {
    struct FullSink final : BodySink {
        bool WriteBody(std::string_view) override { return false; }
    } full;
    ResponseReader reader;
    EXPECT_EQ(reader.ReceiveBytes("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", full),
              ResponseReader::State::Failed);
    EXPECT_TRUE(reader.HeaderDone());
}

} // namespace
} // namespace vm
