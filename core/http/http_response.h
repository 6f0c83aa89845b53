#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vm {

// A response header longer than this without its end is refused.
inline constexpr std::size_t MaxHeaderBytes = 64 * 1024;

struct ResponseHeader {
    std::string StatusCode;          // the three characters after the first blank
    std::int64_t ContentLength = -1; // -1 when there is no Content-Length line
    bool Chunked = false;            // Transfer-Encoding: chunked
};

ResponseHeader ParseResponseHeader(std::string_view headerText);

// The status code with its standard reason phrase ("404 Not Found"); a code without a known
// phrase stands alone.
std::string StatusText(std::string_view statusCode);

// Receives the body bytes a response carries, in order, in as few pieces as possible.
class BodySink {
public:
    virtual ~BodySink() = default;
    virtual bool WriteBody(std::string_view bytes) = 0; // false when they could not be stored
};

// Decodes the chunked transfer coding as bytes arrive.
class ChunkedDecoder {
public:
    enum class State { More, Done, Failed };
    // Passes the decoded bytes to sink; used counts the input bytes taken (all of them unless
    // the body ends or fails inside them).
    State Decode(std::string_view bytes, BodySink& sink, std::size_t& used);

private:
    enum class Step { Size, Extension, SizeLf, Data, DataCr, DataLf, Trailer };
    Step m_step = Step::Size;
    std::uint64_t m_remaining = 0;
    int m_sizeDigits = 0;
    std::size_t m_lineLength = 0;
};

// Collects the header of one response, then hands its body to a sink: all bytes until the
// server closes, exactly Content-Length bytes, or the decoded chunks.
class ResponseReader {
public:
    enum class State { Header, Body, Complete, Failed };

    // A body longer than limit bytes fails the response as soon as that shows: at an
    // announced Content-Length, or at the first byte beyond it.
    void SetBodyLimit(std::int64_t limit) { m_bodyLimit = limit; }

    State ReceiveBytes(std::string_view bytes, BodySink& sink);
    // The server closed the connection; gives the final state (Failed when the body was cut).
    State ServerClosed();

    State CurrentState() const { return m_state; }
    bool HeaderDone() const { return m_headerEnded; }
    const ResponseHeader& Header() const { return m_header; }
    const std::string& HeaderText() const { return m_headerText; }
    std::int64_t BodyBytes() const { return m_bodyBytes; }
    bool BodyLimitPassed() const { return m_limitPassed; }

private:
    State TakeBody(std::string_view bytes, BodySink& sink);

    State m_state = State::Header;
    bool m_headerEnded = false;
    std::string m_headerText;
    bool m_lineEmpty = true; // no byte but CR since the last LF
    ResponseHeader m_header;
    std::int64_t m_bodyBytes = 0;
    std::int64_t m_bodyLimit = INT64_MAX;
    bool m_limitPassed = false;
    ChunkedDecoder m_chunks;
};

} // namespace vm
