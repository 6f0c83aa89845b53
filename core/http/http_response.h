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
    std::string Status;              // the status line after its first blank: "204 No Content"
    std::int64_t ContentLength = -1; // -1 when there is no Content-Length line
    bool Chunked = false;            // Transfer-Encoding: chunked
};

ResponseHeader ParseResponseHeader(std::string_view headerText);

// An interim answer (1xx other than 101 Switching Protocols): the real one follows it.
bool IsInterimStatus(std::string_view statusCode);
// A status whose response has no body whatever its header says (1xx, 204 No Content, 304 Not
// Modified): it ends at the blank line after the header.
bool StatusHasNoBody(std::string_view statusCode);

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
    // The bytes taken so far that frame no data: chunk extensions and the trailer (but the
    // blank line that ends it). A server could otherwise send them without end.
    std::uint64_t ExtraBytes() const { return m_extraBytes; }

private:
    enum class Step { Size, Extension, SizeLf, Data, DataCr, DataLf, Trailer };
    Step m_step = Step::Size;
    std::uint64_t m_remaining = 0;
    int m_sizeDigits = 0;
    std::size_t m_lineLength = 0;
    std::uint64_t m_extraBytes = 0;
    std::uint64_t m_trailerCrs = 0; // CR bytes at the start of the current trailer line
};

// Collects the header of one response, then hands its body to a sink: all bytes until the
// server closes, exactly Content-Length bytes, or the decoded chunks; nothing for a status
// that has no body. Interim answers (100 Continue, 103 Early Hints) before it are skipped.
class ResponseReader {
public:
    enum class State { Header, Body, Complete, Failed };

    // A body longer than limit bytes fails the response as soon as that shows: at an
    // announced Content-Length, or at the first byte beyond it. Chunk extensions and the
    // trailer count towards the limit.
    void SetBodyLimit(std::int64_t limit) { m_bodyLimit = limit; }

    State ReceiveBytes(std::string_view bytes, BodySink& sink);
    // The server closed the connection; gives the final state (Failed when the body was cut).
    State ServerClosed();

    State CurrentState() const { return m_state; }
    bool HeaderDone() const { return m_headerEnded; }
    const ResponseHeader& Header() const { return m_header; }
    const std::string& HeaderText() const { return m_headerText; } // of the final answer
    std::int64_t BodyBytes() const { return m_bodyBytes; }
    bool BodyLimitPassed() const { return m_limitPassed; }

private:
    State TakeBody(std::string_view bytes, BodySink& sink);

    State m_state = State::Header;
    bool m_headerEnded = false;
    std::string m_headerText;
    std::size_t m_headerBytes = 0; // of all answers so far, interim ones included
    bool m_lineEmpty = true;       // no byte but CR since the last LF
    ResponseHeader m_header;
    std::int64_t m_bodyBytes = 0;
    std::int64_t m_bodyLimit = INT64_MAX;
    bool m_limitPassed = false;
    ChunkedDecoder m_chunks;
};

} // namespace vm
