#pragma once

#include "core/feeds/feed_download.h"
#include "core/feeds/feed_files.h"
#include "core/store/colour.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

struct StoreState;

// Feeds are refreshed when the program starts and then this often.
inline constexpr std::int64_t FeedRefreshIntervalSeconds = 6 * 3600;

// What refreshing one feed did, for the information window and the command line.
struct FeedRefreshReport {
    std::string Address;
    bool Failed = false;
    std::string Result;     // FeedRefreshedResult, or why it failed
    bool Unchanged = false; // the server said the feed had not changed
    std::size_t Added = 0;
    std::size_t Updated = 0;
    std::vector<std::string> GoneTitles; // projects whose event left the feed this time
};

// Refreshes the calendar feeds of a store: fetches each, reads it, and brings its projects,
// subjects and links up to date. A feed that fails changes nothing of its own and does not
// stop the others. Fetching is handed in, so that the program fetches over the network and
// tests hand over texts.
class FeedRefresher final {
public:
    using Fetcher = std::function<FeedFetchResult(const FeedFetchRequest& request)>;

    // palette: the colours of new subjects, in the order they are taken.
    FeedRefresher(Fetcher fetch, std::vector<Colour> palette);

    // Refreshes every feed of the state's data folder, one after the other. now is Unix
    // seconds, today a DayNumber. Nothing (and no report) while another refresh runs (the
    // fetch keeps the event loop running), before the store is known and while its lists
    // are being loaded.
    std::vector<FeedRefreshReport> RefreshAll(StoreState& state, std::int64_t now,
                                              std::int32_t today);

    // True when no refresh ran yet in this run, or the last began the interval ago.
    bool RefreshDue(std::int64_t now) const;
    bool Running() const { return m_running; }

private:
    FeedRefreshReport RefreshFeed(StoreState& state, const std::string& address, std::int64_t now,
                                  std::int32_t today);

    Fetcher m_fetch;
    std::vector<Colour> m_palette;
    std::int64_t m_lastRun = 0;
    bool m_running = false;
};

} // namespace vm
