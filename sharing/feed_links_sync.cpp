#include "sharing/feed_links_sync.h"

#include <string>

#include "core/feeds/feed_files.h"
#include "core/feeds/feed_links_merge.h"
#include "sharing/sync_side.h"

namespace vm {

namespace fs = std::filesystem;

bool MergeFeedLinkFiles(SharingContext& context, const fs::path& store) {
    const auto merge = [](const std::string& local, const std::string& backup) {
        return FeedLinksText(MergeFeedLinks(ParseFeedLinks(local), ParseFeedLinks(backup)));
    };
    // Compared as links, not bytes: a side that already holds them all is left alone.
    const auto agree = [](const std::string& side, const std::string& merged) {
        return ParseFeedLinks(side) == ParseFeedLinks(merged);
    };
    return MergeFileOnBothSides(context, ThisComputer(context), BackupDrive(store),
                                FeedLinksFileName, QStringLiteral("Calendar links"), merge, agree);
}

} // namespace vm
