#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// True when url begins with "http://", or "https://" when secure, without regard to case.
bool HasHttpScheme(std::string_view url);
bool HasHttpsScheme(std::string_view url);

// url with "http://" put in front unless it already names http:// or https://.
std::string AddHttpScheme(std::string_view url);

struct UrlParts {
    std::string Host;
    std::string Path; // from the first "/" on, the slash included
    std::uint16_t Port = 80;
};

// Splits an http URL ("http://" optional) into host, path and port. Nothing when the URL has
// no "/" after the host, an empty host, a port that is not a whole number from 1 to 65535,
// or a control character anywhere (it would end the request line early).
std::optional<UrlParts> SplitURL(std::string_view url);

struct ProxyRoute {
    bool ThroughProxy = false;
    std::string UserName; // no credentials line when empty
    std::string Password;
};

// The GET request for one URL, every line ended by CR LF, closed by an empty line.
std::string BuildRequest(const UrlParts& url, const ProxyRoute& route, std::string_view userAgent);

// "Vellumark 1.13.1.3 (Linux 6.1)" from the program's version "1.13.1" and the kernel's
// release text ("6.1.0-18-amd64").
std::string UserAgent(std::string_view programVersion, std::string_view kernelRelease);

} // namespace vm
