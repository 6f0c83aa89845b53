/*
 * SyncReminderFiles runs two steps against the same pair of sides. First the shown record is
 * merged onto both sides, then the switch file is handled according to which sides have it. The
 * merge's result is only combined at the end, so a failed merge still lets the switches be
 * synchronised.
 */
#include "sharing/reminder_sync.h"

#include "core/backup/list_files.h"
#include "core/files/no_follow_file.h"
#include "core/files/text_file.h"
#include "core/reminders/reminder_files.h"
#include "sharing/sync_side.h"

#include <optional>
#include <string>
#include <system_error>
#include <tuple>

namespace vm {

namespace {

namespace fs = std::filesystem;

const QString ShownLabel = QStringLiteral("Reminders shown");
const QString SwitchLabel = QStringLiteral("Reminder switches");

bool MergeShownRecordFiles(SharingContext& context, const StoreSide& local,
                           const StoreSide& backup) {
    const auto merge = [](const std::string& here, const std::string& there) {
        // When neither side has any text, the merge is an empty text rather than a record built
        // from two empty parses.
        if (here.empty() && there.empty())
            return std::string();
        return ShownRecordText(MergeShownRecords(ParseShownRecord(here), ParseShownRecord(there)));
    };
    return MergeFileOnBothSides(context, local, backup, RemindersShownFileName, ShownLabel, merge);
}

bool SyncSwitches(SharingContext& context, const StoreSide& local, const StoreSide& backup,
                  SyncDirection direction, SyncStates& states) {
    const fs::path localFile = FindFileNoCase(local.Folder, NoRemindersFileName);
    const fs::path backupFile = FindFileNoCase(backup.Folder, NoRemindersFileName);
    const auto localKind = EntryKindOf(localFile);
    const auto backupKind = EntryKindOf(backupFile);
    // An entry whose kind could not be read is not counted as missing, so it is handed on to the
    // pair or copy step.
    const bool localMissing = localKind && *localKind == EntryKind::Missing;
    const bool backupMissing = backupKind && *backupKind == EntryKind::Missing;
    if (localMissing && backupMissing)
        return true;
    if (!localMissing && !backupMissing)
        return SyncPair(context, NoRemindersFileName, localFile, backupFile, 0, SwitchLabel,
                        direction, states);
    // Exactly one side has the file here: it is copied from that side to the one without it, with
    // no use of the pair's rule or state.
    const StoreSide& from = localMissing ? backup : local;
    const StoreSide& to = localMissing ? local : backup;
    const fs::path& source = localMissing ? backupFile : localFile;
    const fs::path& target = localMissing ? localFile : backupFile;
    return CopyToOtherSide(context, source, from, target, to, SwitchLabel);
}

} // namespace

bool SyncReminderFiles(SharingContext& context, const fs::path& store, SyncDirection direction,
                       SyncStates& states) {
    const StoreSide local = ThisComputer(context);
    const StoreSide backup = BackupDrive(store);
    const bool shown = MergeShownRecordFiles(context, local, backup);
    return SyncSwitches(context, local, backup, direction, states) && shown;
}

} // namespace vm
