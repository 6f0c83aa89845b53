/*
 * Maps a subscription address to the address it is fetched from, by matching its scheme without
 * regard to case against a small table and swapping in the scheme to fetch with.
 */
#include "core/feeds/feed_address.h"

#include <array>
#include <utility>

#include "core/text/ascii_text.h"

namespace vm {

std::optional<std::string> FeedFetchAddress(std::string_view address) {
    address = Trim(address, " \t\r\n");
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> Schemes = {{
        {"webcals://", "https://"},
        {"webcal://", "https://"},
        {"https://", "https://"},
        {"http://", "http://"},
    }};
    for (const auto& [given, fetched] : Schemes) {
        if (!StartsWithNoCase(address, given))
            continue;
        const std::string_view rest = address.substr(given.size());
        const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        if (host.empty() || host.find_first_of(" \t") != std::string_view::npos)
            return std::nullopt;
        return std::string(fetched) + std::string(rest);
    }
    return std::nullopt;
}

} // namespace vm
