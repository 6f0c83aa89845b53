#include "sharing/backup_sync.h"
#include "sharing/backup_drive_identity.h"

#include <system_error>

#include "core/backup/sync_state.h"
#include "core/command_line.h"
#include "core/files/backup_copy.h"
#include "core/store/data_files.h"
#include "core/store/settings_file.h"
#include "core/text/text_file.h"
#include "platform/drive_table.h"

namespace vm {

namespace {

namespace fs = std::filesystem;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Details(const FileError& error) {
    return QString::fromStdString(ErrorDetails(error));
}

InfoLevel InfoOnTop(const SharingContext& context) {
    return InfoLevelOf(context.State.Settings.InfoOnTop);
}

// The state files of the two stores, read once per synchronisation and written at its end.
struct SyncStates {
    SyncState Local;
    SyncState Backup;
    SyncState LoadedLocal; // as read, to write only what changed
    SyncState LoadedBackup;
};

// One side of a pair: the projects file and its recurring file count as one unit, so that a
// change to a recurrence alone travels too.
struct PairSide {
    SyncSide Side;
    std::int64_t Seconds = 0;
};

std::optional<PairSide> SideOf(const fs::path& file, FileError& failure) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        std::error_code ignored;
        const bool exists = fs::exists(file, ignored);
        failure = FileErrorFromErrno(error ? error.value() : (exists ? EISDIR : ENOENT));
        return std::nullopt;
    }
    PairSide side;
    side.Side.Facts.Size = fs::file_size(file, error);
    const auto modified = fs::last_write_time(file, error);
    const auto hash = HashFile(file);
    if (error || !hash) {
        failure = FileErrorFromErrno(error ? error.value() : EIO);
        return std::nullopt;
    }
    side.Side.Facts.Modified = DateSerialOfFileTime(modified);
    side.Seconds = std::chrono::floor<std::chrono::seconds>(
                       std::chrono::file_clock::to_sys(modified).time_since_epoch())
                       .count();
    side.Side.Hash = *hash;
    if (IsProjectsFile(file)) {
        const fs::path recurring = FindFileNoCase(file.parent_path(), RecurringFileName);
        if (fs::is_regular_file(recurring, error)) {
            if (const auto extra = HashFile(recurring))
                side.Side.Hash = side.Side.Hash * 31 + *extra;
        }
    }
    return side;
}

double NowSerial(const SharingContext& context) {
    return DateSerialOfFileTime(std::chrono::time_point_cast<fs::file_time_type::duration>(
        std::chrono::file_clock::from_sys(CurrentTime(context))));
}

// The recurring-project file follows the projects file, and only when the side copied from
// has one; otherwise the other side's file stays as it is.
std::optional<FileError> CopyRecurringFile(SharingContext& context, const fs::path& fromFolder,
                                           const fs::path& toFolder) {
    const fs::path source = FindFileNoCase(fromFolder, RecurringFileName);
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        return std::nullopt;
    return CopyOverKeepingReplaced(source, FindFileNoCase(toFolder, RecurringFileName),
                                   CurrentTime(context));
}

// A failure is heard and read: what could not be done, and the system's reason.
void ReportSyncFailure(SharingContext& context, const QString& what, const FileError& error) {
    SoundBeep(context);
    Inform(context, what + QStringLiteral(" ") + Details(error), InfoOnTop(context));
}

QString KeptCopyText(const fs::path& kept) {
    return QString::fromStdString(kept.parent_path().filename().string() + "/" +
                                  kept.filename().string());
}

// Compares one pair and copies the winner over the other. False when the pair could not be
// compared or copied (the user has been told why).
bool SyncPair(SharingContext& context, std::string_view fileName, const fs::path& localPath,
              const fs::path& backupPath, std::uintmax_t minSize, const QString& label,
              SyncDirection direction, SyncStates& states) {
    if (!context.Drives.IsReady(context.Drives.DriveOfPath(backupPath)))
        return true;
    FileError failure;
    const auto local = SideOf(localPath, failure);
    if (!local) {
        ReportSyncFailure(context, QStringLiteral("Could not read ") + label + QStringLiteral("."),
                          failure);
        return false;
    }
    const auto backup = SideOf(backupPath, failure);
    if (!backup) {
        ReportSyncFailure(context,
                          QStringLiteral("Could not read ") + label +
                              QStringLiteral(" on the backup drive."),
                          failure);
        return false;
    }

    const auto last = LastSynchronised(states.Local, states.Backup, fileName);
    const SyncDecision decision =
        DecideSync(local->Side, backup->Side, last, minSize, direction, NowSerial(context));
    auto record = [&](const PairSide& side) {
        RecordSynchronised(states.Local, states.Backup, fileName,
                           SyncRecord{side.Side.Facts.Size, side.Seconds, side.Side.Hash});
    };

    fs::path kept;
    switch (decision.Action) {
    case SyncAction::Nothing:
        if (local->Side.Facts.Size == backup->Side.Facts.Size &&
            local->Side.Hash == backup->Side.Hash)
            record(*local);
        return true;
    case SyncAction::CopyToBackup:
        if (auto failed =
                CopyOverKeepingReplaced(localPath, backupPath, CurrentTime(context), &kept)) {
            ReportSyncFailure(context,
                              QStringLiteral("Could not copy ") + label +
                                  QStringLiteral(" to backup drive."),
                              *failed);
            return false;
        }
        if (IsProjectsFile(localPath)) {
            if (auto failed =
                    CopyRecurringFile(context, localPath.parent_path(), backupPath.parent_path())) {
                ReportSyncFailure(context,
                                  QStringLiteral("Could not copy the recurring projects to "
                                                 "backup drive."),
                                  *failed);
                return false;
            }
        }
        Inform(context, QStringLiteral("Copied ") + label + QStringLiteral(" to backup drive."),
               InfoOnTop(context));
        if (decision.BothChanged && !kept.empty())
            Inform(context,
                   label +
                       QStringLiteral(" had changed here and on the backup drive. The backup "
                                      "drive's copy is kept there as \"") +
                       KeptCopyText(kept) + QStringLiteral("\"."),
                   InfoOnTop(context));
        record(*local);
        return true;
    case SyncAction::TakeFromBackup:
        if (auto failed =
                CopyOverKeepingReplaced(backupPath, localPath, CurrentTime(context), &kept)) {
            ReportSyncFailure(context,
                              QStringLiteral("Could not get ") + label +
                                  QStringLiteral(" from backup drive."),
                              *failed);
            return false;
        }
        std::optional<FileError> recurringFailed;
        if (IsProjectsFile(localPath))
            recurringFailed =
                CopyRecurringFile(context, backupPath.parent_path(), localPath.parent_path());
        context.State.BackupFetched = true;
        // The list is reloaded before anything can let events run (the information window
        // does), so that no save writes the old list over the fetched file.
        if (context.ReloadStore)
            context.ReloadStore();
        if (recurringFailed) {
            ReportSyncFailure(context,
                              QStringLiteral("Could not get the recurring projects from backup "
                                             "drive."),
                              *recurringFailed);
            return false;
        }
        Inform(context, QStringLiteral("Got ") + label + QStringLiteral(" from backup drive."),
               InfoOnTop(context));
        if (decision.BothChanged && !kept.empty())
            Inform(context,
                   label +
                       QStringLiteral(" had changed here and on the backup drive. This "
                                      "computer's copy is kept as \"") +
                       KeptCopyText(kept) + QStringLiteral("\" in the data folder."),
                   InfoOnTop(context));
        record(*backup);
        return true;
    }
    return true;
}

SyncStates LoadStates(const SharingContext& context, const fs::path& backupStore) {
    SyncStates states{LoadSyncState(context.State.DataFolder), LoadSyncState(backupStore), {}, {}};
    states.LoadedLocal = states.Local;
    states.LoadedBackup = states.Backup;
    return states;
}

// A state that cannot be written only makes the next decision fall back to the times; an
// unchanged one is not written again (a stick is written no more than needed).
void SaveStates(const SharingContext& context, const fs::path& backupStore,
                const SyncStates& states) {
    if (states.Local.StoreID.empty() || states.Backup.StoreID.empty())
        return;
    if (states.Local != states.LoadedLocal)
        SaveSyncState(context.State.DataFolder, states.Local);
    if (states.Backup != states.LoadedBackup)
        SaveSyncState(backupStore, states.Backup);
}

} // namespace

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
    std::error_code error;
    const fs::path harrowmere = found->Root / "Harrowmere";
    const fs::path store = harrowmere / "Vellumark";
    if (!fs::is_directory(harrowmere, error) && !fs::create_directory(harrowmere, error))
        return fail(FileErrorFromErrno(error ? error.value() : EEXIST));
    if (!fs::is_directory(store, error) && !fs::create_directory(store, error))
        return fail(FileErrorFromErrno(error ? error.value() : EEXIST));
    for (const SyncedFile& file : SyncedFiles) {
        if (fs::exists(FindFileNoCase(store, file.FileName), error))
            continue;
        if (error)
            return fail(FileErrorFromErrno(error.value()));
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

void SynchroniseBackup(SharingContext& context, SyncDirection direction) {
    if (!ConfirmBackupDriveIdentity(context))
        return;
    const char drive = context.State.Settings.BackupDrive;
    std::optional<FileError> prepareFailure;
    PrepareBackupStore(context, drive, &prepareFailure);
    if (context.State.Settings.ShowAllMessages != 0)
        Inform(context, QStringLiteral("Synchronising Backup Data..."), InfoOnTop(context));
    if (context.Drives.Find(drive) == nullptr) {
        Inform(context, BackupDriveMissingText(drive), InfoOnTop(context));
        return;
    }
    bool complete = true;
    // A drive without its medium is skipped file by file, as before.
    if (prepareFailure && context.Drives.IsReady(drive)) {
        ReportSyncFailure(context, QStringLiteral("Could not prepare the backup drive."),
                          *prepareFailure);
        complete = false;
    }
    const fs::path store = context.Drives.DataFolderOn(drive);
    SyncStates states = LoadStates(context, store);
    for (const SyncedFile& file : SyncedFiles) {
        if (!SyncPair(context, file.FileName,
                      FindFileNoCase(context.State.DataFolder, file.FileName),
                      FindFileNoCase(store, file.FileName), file.MinSize, FromUtf8(file.Label),
                      direction, states))
            complete = false;
    }
    SaveStates(context, store, states);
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
    state.Settings.SyncMode = 1;
    if (auto failed = SaveSettings(state, SettingsFile::Local))
        ReportFileError(context, *failed);
    if (!state.BackupFetched)
        SynchroniseBackup(context, SyncDirection::Get);
}

} // namespace vm
