// Feeds arbitrary text to the URL readers: SplitURL, DecodeURL and the request built from a
// split URL. Nothing may crash; a split URL yields a request of one line per header with no
// stray line break, and decoding never lengthens a text.
#include "core/http/http_request.h"
#include "core/http/web_link.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using vm::fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string decoded = vm::DecodeURL(text);
    Check(decoded.size() <= text.size());
    const std::string encoded = vm::EncodeBlanks(text);
    Check(encoded.find(' ') == std::string::npos);

    const std::string withScheme = vm::AddHttpScheme(text);
    Check(vm::HasHttpScheme(withScheme) || vm::HasHttpsScheme(withScheme));
    if (const auto parts = vm::SplitURL(text)) {
        Check(!parts->Host.empty() && parts->Port != 0);
        Check(!parts->Path.empty() && parts->Path.front() == '/');
        const std::string request = vm::BuildRequest(*parts, {}, "agent");
        // Every line ends with CR LF, and the request ends with the one empty line.
        Check(request.size() >= 4 && request.compare(request.size() - 4, 4, "\r\n\r\n") == 0);
        for (std::size_t i = 0; i < request.size(); ++i) {
            if (request[i] == '\n')
                Check(i > 0 && request[i - 1] == '\r');
            if (request[i] == '\r')
                Check(i + 1 < request.size() && request[i + 1] == '\n');
        }
        Check(request.find("\r\n\r\n") == request.size() - 4);
    }

    const vm::LinkArgument argument = vm::ParseLinkArgument(text);
    if (argument.ArgumentKind == vm::LinkArgument::Kind::WebLink) {
        const std::string name = vm::LinkFileName(vm::DecodeURL(argument.Text));
        if (vm::IsSafeLinkFileName(name))
            Check(name.find('/') == std::string::npos && name != "." && name != "..");
    }
    return 0;
}
