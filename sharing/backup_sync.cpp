#include "sharing/backup_sync.h"
#include "sharing/backup_drive_identity.h"
#include "sharing/feed_links_sync.h"
#include "sharing/file_pair_sync.h"
#include "sharing/list_sync.h"
#include "sharing/reminder_sync.h"
#include "sharing/sync_side.h"

#include <system_error>

#include <unistd.h>

#include "core/backup/sync_state.h"
#include "core/command_line.h"
#include "core/desktop/drive_table.h"
#include "core/feeds/feed_files.h"
#include "core/files/backup_copy.h"
#include "core/files/no_follow_file.h"
#include "core/files/posix_file.h"
#include "core/files/text_file.h"
#include "core/store/data_files.h"
#include "core/store/settings_file.h"

namespace vm {

namespace fs = std::filesystem;

bool PrepareBackupStore(SharingContext& context, char drive, std::optional<FileError>* failure) {
    const Drive* found = context.Drives.Find(drive);
    if (found == nullptr)
        return false;
    auto fail = [failure](FileError error) {
        if (failure != nullptr)
            *failure = std::move(error);
        return false;
    };
    // The drive's root is never made here: a missing root is a drive without its medium.
    // The folders and files are looked at, not followed: a link on the drive is refused.
    std::error_code error;
    const fs::path harrowmere = found->Root / "Harrowmere";
    const fs::path store = harrowmere / "Vellumark";
    for (const fs::path& folder : {harrowmere, store}) {
        const auto kind = EntryKindOf(folder);
        if (!kind)
            return fail(FileErrorFromErrno(errno));
        if (*kind == EntryKind::Link)
            return fail(FileErrorFromErrno(ELOOP));
        if (*kind == EntryKind::Missing && !fs::create_directory(folder, error))
            return fail(FileErrorFromErrno(error ? error.value() : EEXIST));
        if (*kind != EntryKind::Missing && *kind != EntryKind::Folder)
            return fail(FileErrorFromErrno(ENOTDIR));
    }
    for (const SyncedFile& file : SyncedFiles) {
        const auto kind = EntryKindOf(FindFileNoCase(store, file.FileName));
        if (!kind)
            return fail(FileErrorFromErrno(errno));
        if (*kind != EntryKind::Missing)
            continue;
        const fs::path source = FindFileNoCase(context.State.DataFolder, file.FileName);
        // The recurrences go first, so that a store holding the projects holds them too.
        if (IsProjectsFile(source)) {
            if (auto failed = CopyRecurringFile(context, context.State.DataFolder, store))
                return fail(*failed);
        }
        if (auto failed =
                CopyOverKeepingReplaced(source, store / file.FileName, CurrentTime(context)))
            return fail(*failed);
    }
    return true;
}

QString BackupDriveMissingText(char drive) {
    QString text = QStringLiteral("Backup drive (") + QString(QLatin1Char(drive)) +
                   QStringLiteral(") not found");
    // A is where the settings start; no system here has a drive A of its own.
    if (drive == Settings{}.BackupDrive)
        text += QStringLiteral(
            ": no backup drive has been chosen yet. To choose one, start Vellumark with "
            "\"getdata X:\", X being the drive's letter; if that drive already holds Vellumark "
            "data, that data replaces the data here.");
    return text;
}

// The state file of one store as read for a synchronisation. One that could not be read is
// set aside as a damaged copy and written anew; on the backup drive a link is refused.
bool TakeStoreState(SharingContext& context, const StoreSide& side, const SyncStateRead& read,
                    SyncState& state, bool& usable) {
    const fs::path& folder = side.Folder;
    state = read.State;
    usable = true;
    if (read.Status == SyncStateStatus::Link) {
        usable = false;
        SoundBeep(context);
        Inform(context, LinkRefusedText(folder / SyncStateFileName), InfoOnTop(context));
        return false;
    }
    if (read.Status != SyncStateStatus::Unreadable)
        return true;
    fs::path kept;
    const QString& where = side.Where;
    if (auto failed = SetAsideDamagedSyncState(folder, CurrentTime(context), &kept)) {
        usable = false;
        ReportSyncFailure(context,
                          QStringLiteral("\"Sync State\"") + where +
                              QStringLiteral(" could not be read nor set aside."),
                          *failed);
        return false;
    }
    Inform(context,
           QStringLiteral("\"Sync State\"") + where +
               QStringLiteral(" could not be read. It is kept as \"") +
               QString::fromStdString(kept.filename().string()) +
               QStringLiteral("\" and written anew; the lists were merged as a whole."),
           InfoOnTop(context));
    return true;
}

// The backup store's state file; nothing read while the drive is missing or not ready. A link
// is not followed.
SyncStateRead ReadBackupState(const SharingContext& context, char drive) {
    if (context.Drives.Find(drive) == nullptr || !context.Drives.IsReady(drive))
        return {};
    return ReadSyncState(context.Drives.DataFolderOn(drive), false);
}

void SynchroniseBackup(SharingContext& context, SyncDirection direction) {
    const char drive = context.State.Settings.BackupDrive;
    // Each store's state file is read once per synchronisation: the drive's identity is
    // checked on the very state the synchronisation then works with.
    const SyncStateRead localRead = ReadSyncState(context.State.DataFolder);
    const SyncStateRead backupRead = ReadBackupState(context, drive);
    if (!ConfirmBackupDriveIdentity(context, localRead.State, backupRead.State))
        return;
    std::optional<FileError> prepareFailure;
    PrepareBackupStore(context, drive, &prepareFailure);
    if (context.State.Settings.ShowAllMessages != 0)
        Inform(context, QStringLiteral("Synchronising Backup Data..."), InfoOnTop(context));
    const Drive* found = context.Drives.Find(drive);
    if (found == nullptr) {
        Inform(context, BackupDriveMissingText(drive), InfoOnTop(context));
        return;
    }
    if (!context.Drives.IsReady(drive)) {
        // A drive whose folder exists but cannot be written (a read-only stick) is reported
        // with its reason; a drive without its medium only in the routine messages.
        std::error_code error;
        if (fs::is_directory(found->Root, error)) {
            const int reason =
                ::access(found->Root.c_str(), R_OK | W_OK | X_OK) != 0 ? errno : EACCES;
            ReportSyncFailure(context, QStringLiteral("Could not write to the backup drive."),
                              FileErrorFromErrno(reason));
        } else if (context.State.Settings.ShowAllMessages != 0) {
            Inform(context,
                   QStringLiteral("Backup drive (") + QString(QLatin1Char(drive)) +
                       QStringLiteral(") is not ready: nothing was synchronised."),
                   InfoOnTop(context));
        }
        return;
    }
    const fs::path store = context.Drives.DataFolderOn(drive);
    bool complete = true;
    for (const fs::path& folder :
         {found->Root / "Harrowmere", found->Root / "Harrowmere" / "Vellumark",
          found->Root / "Harrowmere" / "Vellumark" / ReplacedFolderName}) {
        if (EntryKindOf(folder) == EntryKind::Link) {
            SoundBeep(context);
            Inform(context, LinkRefusedText(folder), InfoOnTop(context));
            return;
        }
    }
    if (prepareFailure) {
        ReportSyncFailure(context, QStringLiteral("Could not prepare the backup drive."),
                          *prepareFailure);
        complete = false;
    }
    // A synchronisation cut short leaves its temporary files on the drive, as a save does
    // in the data folder; young ones may belong to another computer's synchronisation.
    RemoveLeftoverTemporaryFiles(store, CurrentTime(context));
    RemoveLeftoverTemporaryFiles(store / ReplacedFolderName, CurrentTime(context));

    SyncStates states;
    bool localUsable = true;
    bool backupUsable = true;
    complete =
        TakeStoreState(context, ThisComputer(context), localRead, states.Local, localUsable) &&
        complete;
    complete =
        TakeStoreState(context, BackupDrive(store), backupRead, states.Backup, backupUsable) &&
        complete;
    states.LoadedLocal = states.Local;
    states.LoadedBackup = states.Backup;
    EnsureStoreID(states.Local);
    if (backupUsable && states.Backup.StoreID.empty()) {
        // A stick whose state was lost is still known by its old ID to the computers that
        // synchronised with it.
        states.Backup.FormerID = RecordedBackupStoreID(context);
        EnsureStoreID(states.Backup);
    }
    const std::string peer = backupUsable ? states.Backup.StoreID : std::string();

    auto syncFile = [&](const SyncedFile& file) {
        if (!SyncPair(context, file.FileName,
                      FindFileNoCase(context.State.DataFolder, file.FileName),
                      FindFileNoCase(store, file.FileName), file.MinSize, FromUtf8(file.Label),
                      direction, states))
            complete = false;
    };
    if (direction == SyncDirection::Get) {
        for (const SyncedFile& file : SyncedFiles)
            syncFile(file);
        if (complete)
            RecordBaseAfterGet(context, store, peer);
    } else {
        if (!SyncLists(context, store, peer, states.Local))
            complete = false;
        for (std::size_t i = FirstWholeSyncedFile; i < SyncedFiles.size(); ++i) {
            // The links are merged like the lists they point into; a get takes the backup's
            // whole, as it takes its lists.
            if (SyncedFiles[i].FileName == FeedLinksFileName)
                complete = MergeFeedLinkFiles(context, store) && complete;
            else
                syncFile(SyncedFiles[i]);
        }
    }
    if (!SyncReminderFiles(context, store, direction, states))
        complete = false;
    if (localUsable && backupUsable) {
        SaveStates(context, store, states);
        RememberBackupStore(context, states.Backup.StoreID);
    }
    // A synchronisation that left a file behind is never reported as complete.
    if (complete && context.State.Settings.ShowAllMessages != 0)
        Inform(context, QStringLiteral("Synchronisation complete."), InfoOnTop(context));
}

bool SyncFile(SharingContext& context, const fs::path& localPath, const fs::path& backupPath,
              std::uintmax_t minSize, const QString& label, SyncDirection direction) {
    SyncStates states = LoadStates(context, backupPath.parent_path());
    const bool done = SyncPair(context, localPath.filename().string(), localPath, backupPath,
                               minSize, label, direction, states);
    SaveStates(context, backupPath.parent_path(), states);
    return done;
}

void FetchBackupData(SharingContext& context, const std::vector<std::string>& arguments) {
    const auto drive = GetDataDriveOption(arguments);
    if (!drive)
        return;
    AppState& state = context.State;
    std::error_code error;
    if (!fs::exists(FindFileNoCase(state.DataFolder, PortableSettingsFileName), error)) {
        if (auto failed = WriteFileAtomically(state.DataFolder / PortableSettingsFileName, ""))
            ReportFileError(context, *failed);
    }
    state.Settings.BackupDrive = *drive;
    state.Settings.SyncMode = SyncMode::StartAndExit;
    if (auto failed = SaveSettings(state, SettingsFile::Local))
        ReportFileError(context, *failed);
    if (!state.BackupFetched)
        SynchroniseBackup(context, SyncDirection::Get);
}

} // namespace vm
