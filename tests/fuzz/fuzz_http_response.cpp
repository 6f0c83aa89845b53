// Feeds arbitrary bytes to the HTTP response reader as a server's answer, cut into pieces and
// under a body limit that the first bytes choose. Nothing may crash; no more body than the
// limit is handed on, a framed body that completes is exactly as long as announced (none for
// a status that has no body), and the body bytes counted are the bytes handed on.
#include "core/http/http_response.h"
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using vm::fuzz::Check;

struct CollectingSink final : vm::BodySink {
    std::string Body;
    bool WriteBody(std::string_view bytes) override {
        Body.append(bytes);
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;         // how the bytes arrive
    const std::int64_t limit = 16 * (1 + data[1] % 64); // 16 .. 1024 body bytes
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    vm::ResponseReader reader;
    reader.SetBodyLimit(limit);
    CollectingSink sink;
    auto state = vm::ResponseReader::State::Header;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        state = reader.ReceiveBytes(bytes.substr(at, piece), sink);
        if (state == vm::ResponseReader::State::Complete ||
            state == vm::ResponseReader::State::Failed)
            break;
    }
    if (state == vm::ResponseReader::State::Header || state == vm::ResponseReader::State::Body)
        state = reader.ServerClosed();

    Check(static_cast<std::int64_t>(sink.Body.size()) <= limit);
    Check(reader.BodyBytes() == static_cast<std::int64_t>(sink.Body.size()));
    Check(reader.HeaderText().size() <= vm::MaxHeaderBytes + piece);
    const vm::ResponseHeader& header = reader.Header();
    // A status without a body (1xx, 204, 304) ends at its header whatever it announces.
    if (state == vm::ResponseReader::State::Complete && vm::StatusHasNoBody(header.StatusCode))
        Check(reader.BodyBytes() == 0);
    else if (state == vm::ResponseReader::State::Complete && !header.Chunked &&
             header.ContentLength >= 0)
        Check(reader.BodyBytes() == header.ContentLength);

    // The chunked decoder alone, on the same bytes.
    vm::ChunkedDecoder decoder;
    CollectingSink chunks;
    std::size_t used = 0;
    const auto decoded = decoder.Decode(bytes, chunks, used);
    Check(used <= bytes.size());
    Check(chunks.Body.size() <= bytes.size());
    if (decoded == vm::ChunkedDecoder::State::More)
        Check(used == bytes.size());
    return 0;
}
