/*
 * Splits plain-http URLs into host, port and path, builds the text of a GET request from them,
 * directly or through a proxy, and makes the User-Agent string from the program version and the
 * kernel release. SplitURL's UrlParts feed BuildRequest; through a proxy, the request line carries
 * the absolute URL.
 */
#include "core/http/http_request.h"

#include "core/text/ascii_text.h"
#include "core/text/base64.h"

#include <algorithm>
#include <charconv>

namespace vm {

namespace {

bool IsControl(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F;
}

// The leading whole number of text ("6" of "6.1.0-18"), 0 when there is none.
int LeadingNumber(std::string_view text) {
    int value = 0;
    // from_chars stops at the first character that is not a digit and leaves value at 0 when text
    // does not start with a number, so "x1" gives 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

bool HasHttpScheme(std::string_view url) {
    return StartsWithNoCase(url, "http://");
}

bool HasHttpsScheme(std::string_view url) {
    return StartsWithNoCase(url, "https://");
}

std::string AddHttpScheme(std::string_view url) {
    if (HasHttpScheme(url) || HasHttpsScheme(url))
        return std::string(url);
    return "http://" + std::string(url);
}

std::optional<UrlParts> SplitURL(std::string_view url) {
    if (HasHttpScheme(url))
        url.remove_prefix(7);
    // Control characters, CR and LF among them, are refused so that a URL cannot add lines to the
    // request that BuildRequest writes.
    if (std::any_of(url.begin(), url.end(), IsControl))
        return std::nullopt;
    const std::size_t slash = url.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::size_t colon = url.find(':');
    // find returns npos when there is no colon, which is also greater than slash; a colon after
    // the first slash belongs to the path.
    if (colon > slash)
        colon = std::string_view::npos; // a colon in the path is part of the path

    UrlParts parts;
    parts.Path = std::string(url.substr(slash));
    if (colon != std::string_view::npos) {
        parts.Host = std::string(url.substr(0, colon));
        const std::string_view digits = url.substr(colon + 1, slash - colon - 1);
        unsigned port = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // Example: "host:8080/a" gives host "host", port 8080 and path "/a". "host:/a",
        // "host:80x/a" and "host:0/a" give nothing, because the port must be all digits and lie
        // between 1 and 65535.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            port == 0 || port > 65535)
            return std::nullopt;
        parts.Port = static_cast<std::uint16_t>(port);
    } else {
        parts.Host = std::string(url.substr(0, slash));
    }
    if (parts.Host.empty() || parts.Host.find(' ') != std::string::npos)
        return std::nullopt;
    return parts;
}

std::string BuildRequest(const UrlParts& url, const ProxyRoute& route, std::string_view userAgent) {
    // A blank would split the request line; the server reads it as %20.
    std::string path;
    for (const char c : url.Path) {
        if (c == ' ')
            path += "%20";
        else
            path += c;
    }
    std::string request = "GET ";
    // Through a proxy, the request line names the scheme, host and port so that the proxy knows
    // where to forward it; a direct request sends only the path.
    if (route.ThroughProxy)
        request += "http://" + url.Host + ":" + std::to_string(url.Port);
    request += path + " HTTP/1.1\r\n";
    // Basic authentication sends the base64 of "user:password", and only to a proxy, only when a
    // user name is set.
    if (route.ThroughProxy && !route.UserName.empty())
        request += "Proxy-Authorization: Basic " +
                   Base64Encode(route.UserName + ":" + route.Password) + "\r\n";
    request += "Host: " + url.Host + "\r\n";
    request += "User-Agent: " + std::string(userAgent) + "\r\n";
    request += "\r\n";
    return request;
}

std::string UserAgent(std::string_view programVersion, std::string_view kernelRelease) {
    // Example: "6.1.0-18" gives major 6 and, after the first dot, minor 1, so the string ends
    // "Linux 6.1". "5.0.3" gives "Linux 5", and a release with no dot gets minor 0.
    const int major = LeadingNumber(kernelRelease);
    const std::size_t dot = kernelRelease.find('.');
    const int minor =
        dot == std::string_view::npos ? 0 : LeadingNumber(kernelRelease.substr(dot + 1));
    // Written as "major.minor" and "major" alone for a minor of 0, as a version number reads.
    std::string system = std::to_string(major);
    if (minor != 0)
        system += "." + std::to_string(minor);
    return "Vellumark " + std::string(programVersion) + ".3 (Linux " + system + ")";
}

} // namespace vm
