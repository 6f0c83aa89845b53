#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "core/feeds/feed_download.h"
#include "core/http/proxy_settings.h"

namespace vm {

// A feed larger than this is not read further.
inline constexpr std::size_t FeedDownloadLimit = 20 * 1024 * 1024;
// A feed fetch that has not ended after this long is stopped.
inline constexpr std::chrono::milliseconds FeedFetchDeadline{120000};

struct FeedFetchOptions {
    std::string UserAgent;
    std::chrono::milliseconds Deadline = FeedFetchDeadline;
    std::size_t Limit = FeedDownloadLimit;
};

// Fetches a feed with Qt's network access, through the proxy of settings when one is set,
// keeping the event loop running meanwhile. A redirect is followed only to the same scheme,
// host and port. Never asks anything: a proxy that wants credentials fails the fetch.
FeedFetchResult FetchFeed(const FeedFetchRequest& request, const ProxySettings& settings,
                          const FeedFetchOptions& options);

} // namespace vm
