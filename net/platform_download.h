#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/http/proxy_settings.h"

namespace vm {

class CredentialsPrompt;
struct ProxyCredentials;

// Fetches url into path with Qt's network access (redirects followed, https spoken), through
// the proxy when one is set, asking prompt for its credentials when it refuses the known
// ones. Fails when nothing arrives for timeout, and as soon as the body passes limit bytes,
// leaving no file at path then.
bool PlatformDownload(const std::string& url, const std::filesystem::path& path,
                      const ProxySettings& settings, ProxyCredentials& credentials,
                      CredentialsPrompt& prompt, const std::string& userAgent,
                      std::chrono::milliseconds timeout, std::uintmax_t limit);

} // namespace vm
