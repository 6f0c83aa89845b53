#include "sharing/feed_links_sync.h"

#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "core/backup/list_files.h"
#include "core/feeds/feed_files.h"
#include "core/feeds/feed_links_merge.h"
#include "core/files/no_follow_file.h"
#include "core/files/text_file.h"
#include "sharing/sync_side.h"

namespace vm {

namespace fs = std::filesystem;

namespace {

bool IsMissing(const fs::path& file) {
    const auto kind = EntryKindOf(file);
    return kind && *kind == EntryKind::Missing;
}

} // namespace

bool MergeFeedLinkFiles(SharingContext& context, const fs::path& store) {
    const QString label = QStringLiteral("Calendar links");
    const StoreSide local = ThisComputer(context);
    const StoreSide backup = BackupDrive(store);
    const fs::path localFile = FindFileNoCase(local.Folder, FeedLinksFileName);
    const fs::path backupFile = FindFileNoCase(backup.Folder, FeedLinksFileName);
    const auto localText = ReadSideText(context, localFile, local, label);
    const auto backupText = ReadSideText(context, backupFile, backup, label);
    if (!localText || !backupText)
        return false;
    const bool localMissing = IsMissing(localFile);
    const bool backupMissing = IsMissing(backupFile);
    if (localMissing != backupMissing) {
        // A file only one side has goes over whole, as the other files do onto a new drive.
        return CopyToOtherSide(context, localMissing ? backupFile : localFile,
                               localMissing ? backup : local, localMissing ? localFile : backupFile,
                               localMissing ? local : backup, label);
    }
    const std::vector<FeedLink> localLinks = ParseFeedLinks(*localText);
    const std::vector<FeedLink> backupLinks = ParseFeedLinks(*backupText);
    const std::vector<FeedLink> merged = MergeFeedLinks(localLinks, backupLinks);
    const std::string mergedText = FeedLinksText(merged);
    bool done = true;
    for (const auto& [file, side, links] :
         {std::tuple{localFile, local, localLinks}, std::tuple{backupFile, backup, backupLinks}}) {
        // Compared as links, not bytes: a side that already holds them all is left alone.
        if (links == merged)
            continue;
        if (auto failed = WriteSideText(context, file, side, mergedText)) {
            ReportSyncFailure(context, CouldNotBringText(label, side), *failed);
            done = false;
        }
    }
    return done;
}

} // namespace vm
