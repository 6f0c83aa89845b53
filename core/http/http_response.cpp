/*
 * Reads one HTTP response from bytes as they arrive and passes its body to a BodySink.
 * ReceiveBytes gathers header text up to the first empty line, and ParseResponseHeader takes the
 * status and the framing from it. Interim answers are dropped, so the bytes after them are read as
 * a new header. TakeBody then frames the body by Content-Length, by a ChunkedDecoder whose step
 * survives between calls, or by the connection alone, which only ServerClosed can end. The caller
 * feeds each received piece to ReceiveBytes in order, then calls ServerClosed once the connection
 * ends.
 */
#include "core/http/http_response.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/http/web_link.h"
#include "core/text/ascii_text.h"

namespace vm {

namespace {

// Longest size or trailer line accepted inside a chunked body.
constexpr std::size_t MaxChunkLine = 4096;

} // namespace

ResponseHeader ParseResponseHeader(std::string_view headerText) {
    ResponseHeader header;
    // Both values come from the first blank in the whole text: "HTTP/1.1 204 No Content" gives
    // "204" and "204 No Content". With no blank on the first line, Status, clipped to that line,
    // stays empty.
    const std::size_t blank = headerText.find(' ');
    if (blank != std::string_view::npos) {
        header.StatusCode = std::string(headerText.substr(blank + 1, 3));
        const std::string_view line = headerText.substr(0, headerText.find('\n'));
        header.Status = std::string(TrimLineField(line.substr(std::min(blank + 1, line.size()))));
    }

    // The status line is skipped, lines without a colon are ignored, and field names are
    // lowercased before they are compared.
    std::string_view rest = headerText;
    bool firstLine = true;
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        const std::string_view line = rest.substr(0, lf);
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        if (firstLine) {
            firstLine = false;
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string name = AsciiLower(TrimLineField(line.substr(0, colon)));
        const std::string_view value = TrimLineField(line.substr(colon + 1));
        // Only the first Content-Length that parses is kept. A value such as "12abc" or "-5" is
        // passed over, leaving -1 so that a later line may still set it.
        if (name == "content-length" && header.ContentLength < 0) {
            std::int64_t length = -1;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), length);
            if (error == std::errc() && end == value.data() + value.size() && length >= 0)
                header.ContentLength = length;
        } else if (name == "transfer-encoding" &&
                   AsciiLower(value).find("chunked") != std::string::npos) {
            // Any value holding "chunked" in any case counts, "gzip, Chunked" included.
            header.Chunked = true;
        }
    }
    if (header.Chunked)
        header.ContentLength = -1; // the chunks frame the body, not the length
    return header;
}

bool IsInterimStatus(std::string_view statusCode) {
    return statusCode.size() == 3 && statusCode[0] == '1' && statusCode != "101";
}

// Unlike IsInterimStatus, this counts 101, so a 101 answer completes with no body.
bool StatusHasNoBody(std::string_view statusCode) {
    return (statusCode.size() == 3 && statusCode[0] == '1') || statusCode == "204" ||
           statusCode == "304";
}

// Walks the input one byte at a time through size line, extension, LF, data, CR LF and trailer.
// The step and counts live in members, so a line or chunk may be split across calls. Only Data
// takes many bytes at once.
ChunkedDecoder::State ChunkedDecoder::Decode(std::string_view bytes, BodySink& sink,
                                             std::size_t& used) {
    std::size_t i = 0;
    auto fail = [&] {
        used = i;
        return State::Failed;
    };
    while (i < bytes.size()) {
        const char c = bytes[i];
        switch (m_step) {
        case Step::Size: {
            const int digit = HexDigit(c);
            if (digit >= 0) {
                // Fifteen hex digits stay below 2^60, so m_remaining cannot overflow. A sixteenth
                // digit fails, even a leading zero.
                if (++m_sizeDigits > 15)
                    return fail();
                m_remaining = m_remaining * 16 + static_cast<std::uint64_t>(digit);
                ++i;
                break;
            }
            if (m_sizeDigits == 0)
                return fail();
            m_lineLength = 0;
            // The LF is left for SizeLf to consume, so a bare LF and CR LF both end the line
            // there.
            if (c == '\n') {
                m_step = Step::SizeLf; // a size line ended by LF alone
                continue;
            }
            if (c == ';' || c == ' ' || c == '\t')
                m_step = Step::Extension;
            else if (c == '\r')
                m_step = Step::SizeLf;
            else
                return fail();
            ++i;
            break;
        }
        case Step::Extension:
            // Every extension byte up to its LF counts as extra. For "1a;x=1\r\n" that is 5 bytes,
            // "x=1", CR and LF; the ";" was taken in Size.
            if (++m_lineLength > MaxChunkLine)
                return fail();
            ++m_extraBytes;
            if (c == '\n') {
                m_step = Step::SizeLf;
                continue; // the LF itself ends the size line
            }
            ++i;
            break;
        case Step::SizeLf:
            if (c != '\n')
                return fail();
            ++i;
            if (m_remaining == 0) {
                m_step = Step::Trailer;
                m_lineLength = 0;
            } else {
                m_step = Step::Data;
            }
            break;
        case Step::Data: {
            // Takes as much of the chunk as this input holds; the rest of it comes in later calls
            // while the step stays Data.
            const std::size_t take =
                static_cast<std::size_t>(std::min<std::uint64_t>(m_remaining, bytes.size() - i));
            if (!sink.WriteBody(bytes.substr(i, take)))
                return fail();
            i += take;
            m_remaining -= take;
            if (m_remaining == 0)
                m_step = Step::DataCr;
            break;
        }
        // Data must be followed by CR LF or a bare LF, which DataLf then consumes; any other byte
        // fails.
        case Step::DataCr:
            if (c == '\r') {
                m_step = Step::DataLf;
                ++i;
            } else if (c == '\n') {
                m_step = Step::DataLf;
            } else {
                return fail();
            }
            break;
        case Step::DataLf:
            if (c != '\n')
                return fail();
            ++i;
            m_step = Step::Size;
            m_remaining = 0;
            m_sizeDigits = 0;
            break;
        // "X: y\r\n\r\n" adds 6 extra bytes: the first line counts fully. The final CR is counted,
        // then taken back through m_trailerCrs.
        case Step::Trailer:
            ++i;
            if (c == '\n' && m_lineLength == 0) {
                m_extraBytes -= m_trailerCrs; // the blank line that ends the body
                // used stops after this LF, so bytes behind the body in this input are not taken.
                used = i;
                return State::Done;
            }
            ++m_extraBytes;
            if (c == '\n') {
                m_lineLength = 0;
                m_trailerCrs = 0;
            } else if (c == '\r' && m_lineLength == 0) {
                ++m_trailerCrs;
            } else if (++m_lineLength > MaxChunkLine) {
                return fail();
            }
            break;
        }
    }
    used = i;
    return State::More;
}

ResponseReader::State ResponseReader::ReceiveBytes(std::string_view bytes, BodySink& sink) {
    while (m_state == State::Header) {
        std::size_t i = 0;
        // Copies bytes up to the LF of a line holding nothing but CR, so both CR LF CR LF and LF
        // LF end the header. Bytes after it stay in bytes.
        for (; i < bytes.size() && !m_headerEnded; ++i) {
            const char c = bytes[i];
            m_headerText += c;
            if (c == '\n') {
                m_headerEnded = m_lineEmpty;
                m_lineEmpty = true;
            } else if (c != '\r') {
                m_lineEmpty = false;
            }
        }
        m_headerBytes += i;
        // Interim answers count too, so that endless ones are refused like an endless header.
        if (m_headerBytes > MaxHeaderBytes)
            return m_state = State::Failed;
        if (!m_headerEnded)
            return m_state;
        bytes.remove_prefix(i);
        m_header = ParseResponseHeader(m_headerText);
        // An interim header is discarded, and the loop reads the bytes after it as the next
        // answer.
        if (IsInterimStatus(m_header.StatusCode)) {
            m_headerText.clear();
            m_headerEnded = false;
            continue;
        }
        m_state = State::Body;
        // These statuses complete even when a length or chunking is announced, and bytes after the
        // header are dropped.
        if (StatusHasNoBody(m_header.StatusCode))
            return m_state = State::Complete;
        // An announced length over the limit fails before any body byte is written; a length of -1
        // leaves the state Body.
        if (m_header.ContentLength > m_bodyLimit) {
            m_limitPassed = true;
            return m_state = State::Failed;
        }
        if (m_header.ContentLength == 0)
            return m_state = State::Complete;
    }
    if (m_state != State::Body || bytes.empty())
        return m_state;
    return m_state = TakeBody(bytes, sink);
}

ResponseReader::State ResponseReader::TakeBody(std::string_view bytes, BodySink& sink) {
    if (m_header.Chunked) {
        std::size_t used = 0;
        // Each decoded piece is counted and checked before it is written: with limit 100 and 90
        // bytes taken, a 20-byte piece sets m_limitPassed and fails, while a 10-byte piece is
        // allowed.
        struct CountingSink final : BodySink {
            BodySink& Target;
            std::int64_t& Count;
            std::int64_t Limit;
            bool& Passed;
            CountingSink(BodySink& target, std::int64_t& count, std::int64_t limit, bool& passed)
                : Target(target), Count(count), Limit(limit), Passed(passed) {}
            bool WriteBody(std::string_view piece) override {
                if (static_cast<std::int64_t>(piece.size()) > Limit - Count) {
                    Passed = true;
                    return false;
                }
                Count += static_cast<std::int64_t>(piece.size());
                return Target.WriteBody(piece);
            }
        } counting(sink, m_bodyBytes, m_bodyLimit, m_limitPassed);
        const ChunkedDecoder::State decoded = m_chunks.Decode(bytes, counting, used);
        // Data and framing extras share one budget, checked after every call, even one that has
        // just ended the body.
        if (m_chunks.ExtraBytes() > static_cast<std::uint64_t>(m_bodyLimit - m_bodyBytes)) {
            m_limitPassed = true;
            return State::Failed;
        }
        switch (decoded) {
        case ChunkedDecoder::State::More:
            return State::Body;
        case ChunkedDecoder::State::Done:
            return State::Complete;
        case ChunkedDecoder::State::Failed:
            return State::Failed;
        }
        return State::Failed;
    }
    // Content-Length 10 with 6 taken and 8 arriving: wanted is 4, only 4 are written, and the
    // response completes.
    if (m_header.ContentLength >= 0) {
        const std::int64_t wanted = m_header.ContentLength - m_bodyBytes;
        if (static_cast<std::int64_t>(bytes.size()) > wanted)
            bytes = bytes.substr(0, static_cast<std::size_t>(wanted));
    }
    // A body framed by the connection fails on the piece that would pass the limit, and none of
    // that piece is written.
    if (static_cast<std::int64_t>(bytes.size()) > m_bodyLimit - m_bodyBytes) {
        m_limitPassed = true;
        return State::Failed;
    }
    if (!sink.WriteBody(bytes))
        return State::Failed;
    m_bodyBytes += static_cast<std::int64_t>(bytes.size());
    if (m_header.ContentLength >= 0 && m_bodyBytes >= m_header.ContentLength)
        return State::Complete;
    return State::Body;
}

// A close during the header fails. A close during a chunked body, or one with a length, fails
// because its announced end was not reached. Complete and Failed stay as they are.
ResponseReader::State ResponseReader::ServerClosed() {
    if (m_state == State::Header)
        return m_state = State::Failed;
    if (m_state == State::Body) {
        // Only a body framed by nothing but the connection may end with it.
        const bool framed = m_header.Chunked || m_header.ContentLength >= 0;
        m_state = framed ? State::Failed : State::Complete;
    }
    return m_state;
}

} // namespace vm
