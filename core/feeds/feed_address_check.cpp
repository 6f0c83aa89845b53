#include "core/feeds/feed_address_check.h"

#include "core/text/ascii_text.h"

namespace vm {

namespace {

constexpr std::string_view NotAnAddress =
    "That is not the address of a calendar feed. It starts with https:// or webcal://, as "
    "your school's calendar page shows it.";

FeedAddressCheck Refused(std::string_view problem) {
    return {std::string(), std::string(problem)};
}

} // namespace

FeedAddressCheck CheckFeedAddress(std::string_view typed) {
    const std::string_view text = Trim(typed, " \t\r\n");
    if (text.empty())
        return Refused("Please type or paste the address of the calendar feed.");
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Spaces, control characters, DEL and double quotes anywhere in the address are refused;
        // bytes from 0x80 up pass.
        if (byte <= 0x20 || byte == 0x7F || c == '"')
            return Refused(NotAnAddress);
    }
    const std::size_t colon = text.find("://");
    if (colon == std::string_view::npos)
        return Refused(NotAnAddress);
    const std::string scheme = AsciiLower(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 3);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    // A host holding "@" or starting with ":" (a port with no host name) is refused.
    if (host.empty() || host.find('@') != std::string_view::npos || host.front() == ':')
        return Refused(NotAnAddress);
    if (scheme == "http")
        return Refused("Vellumark fetches calendar feeds only over https, which keeps the "
                       "feed's private address from others on the network. Please use the "
                       "https:// address.");
    if (scheme != "https" && scheme != "webcal" && scheme != "webcals")
        return Refused(NotAnAddress);
    return {"https://" + std::string(rest), std::string()};
}

} // namespace vm
