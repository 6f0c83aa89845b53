#pragma once

#include "core/feeds/feed_files.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vm {

class PromptService;

// What the calendar feeds window asks of the program: the feed list and the refresher
// behind it. A command left unset is shown disabled.
struct FeedsContext {
    PromptService* Prompts = nullptr;
    // The feeds as they stand, with their last refresh and its result.
    std::function<std::vector<FeedSettings>()> ListFeeds;
    // The subjects a new feed may go to.
    std::function<std::vector<std::string>()> SubjectNames;
    // Keeps a new feed (address already checked) and starts its first refresh; the text to
    // show when it could not be kept.
    std::function<std::optional<std::string>(const FeedSettings& feed)> AddFeed;
    std::function<std::optional<std::string>(const std::string& address)> RemoveFeed;
    // Refreshes every feed now; each finished feed calls the window's FeedFinished.
    std::function<void()> RefreshAll;
};

} // namespace vm
