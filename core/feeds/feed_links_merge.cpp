/*
 * Merges two lists of feed links into one, keyed by feed, UID and RECURRENCE-ID. Local links go in
 * first, so on a duplicate key the local link stands. A backup link replaces it only when both
 * name the same project and the backup one is marked gone. The map's key order gives the order of
 * the result.
 */
#include "core/feeds/feed_links_merge.h"

#include <map>
#include <string>
#include <tuple>

namespace vm {

std::vector<FeedLink> MergeFeedLinks(const std::vector<FeedLink>& local,
                                     const std::vector<FeedLink>& backup) {
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, FeedLink> merged;
    for (const FeedLink& link : local)
        merged.emplace(Key{link.Feed, link.Uid, link.RecurrenceId}, link);
    for (const FeedLink& link : backup) {
        const auto [found, added] =
            merged.emplace(Key{link.Feed, link.Uid, link.RecurrenceId}, link);
        // emplace leaves an existing entry alone and returns it with added false, so this is the
        // only way a backup link can override a local one.
        if (!added && found->second.ProjectID == link.ProjectID && link.Gone)
            found->second = link;
    }
    std::vector<FeedLink> links;
    links.reserve(merged.size());
    for (auto& [key, link] : merged)
        links.push_back(std::move(link));
    return links;
}

} // namespace vm
