#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/http/proxy_settings.h"

namespace vm {

class CredentialsPrompt;
struct ProxyCredentials;

// How long a download may go on: without receiving anything, and in all.
struct DownloadTimes {
    std::chrono::milliseconds NoProgress;
    std::chrono::milliseconds Deadline;
};

struct PlatformDownloadResult {
    std::string FailureReason; // as Downloader::FailureReason
};

// The reasons given for a download stopped at its deadline, and at its size limit.
inline constexpr const char* SlowDownloadReason =
    "the server sent it too slowly, and it was stopped";
inline constexpr const char* TooLargeDownloadReason = "it is larger than such a file may be";

// Fetches url into path with Qt's network access (https spoken; a redirect followed only to
// the same scheme, host and port, the rule of the own client), through the proxy when one is
// set, asking prompt for its credentials when it refuses the known ones. Fails when nothing
// arrives for times.NoProgress, when the whole takes longer than times.Deadline, as soon as
// the body passes limit bytes (leaving no file at path then), and on an answer without
// content (204).
bool PlatformDownload(const std::string& url, const std::filesystem::path& path,
                      const ProxySettings& settings, ProxyCredentials& credentials,
                      CredentialsPrompt& prompt, const std::string& userAgent,
                      const DownloadTimes& times, std::uintmax_t limit,
                      PlatformDownloadResult* result = nullptr);

} // namespace vm
