/*
 * Builds the callbacks the feeds window uses to list, add and remove feeds and to name the
 * subjects. Each feed callback reads the list file again, changes the vector and writes it whole
 * through Written, so nothing is cached between calls. Every callback captures state by reference,
 * so the AppState must outlive the returned context.
 */
#include "app/feed_list_services.h"

#include "core/app_state.h"
#include "core/feeds/feed_files.h"

#include <algorithm>

namespace vm {

namespace {

// Turns a write failure into the message shown to the user. A result of nullopt means the list was
// saved.
std::optional<std::string> Written(const std::filesystem::path& folder,
                                   const std::vector<FeedSettings>& feeds) {
    if (const auto failed = WriteFeedList(folder, feeds))
        return "The list of calendar feeds could not be saved. " + ErrorDetails(*failed);
    return std::nullopt;
}

} // namespace

FeedsContext FeedListServices(AppState& state, PromptService& prompts) {
    FeedsContext context;
    context.Prompts = &prompts;
    context.ListFeeds = [&state] {
        return ReadFeedList(state.DataFolder);
    };
    context.SubjectNames = [&state] {
        std::vector<std::string> names;
        for (const SubjectRecord& subject : state.SubjectList)
            names.push_back(subject.Name);
        return names;
    };
    context.AddFeed = [&state](const FeedSettings& feed) {
        std::vector<FeedSettings> feeds = ReadFeedList(state.DataFolder);
        feeds.push_back(feed);
        return Written(state.DataFolder, feeds);
    };
    context.RemoveFeed = [&state](const std::string& address) {
        std::vector<FeedSettings> feeds = ReadFeedList(state.DataFolder);
        // Every entry with this address goes. An address that is not in the list still rewrites
        // the file unchanged.
        std::erase_if(feeds, [&](const FeedSettings& feed) { return feed.Address == address; });
        return Written(state.DataFolder, feeds);
    };
    return context;
}

} // namespace vm
