#include "sharing/backup_sync.h"

#include <system_error>

#include "core/backup_copy.h"
#include "core/command_line.h"
#include "core/data_files.h"
#include "core/settings_file.h"
#include "core/text_file.h"
#include "platform/drive_table.h"

namespace vm {

namespace {

namespace fs = std::filesystem;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int InfoOnTop(const SharingContext& context) {
    return context.State.Settings.InfoOnTop;
}

std::optional<SyncFileFacts> FactsOf(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return std::nullopt;
    SyncFileFacts facts;
    facts.Size = fs::file_size(file, error);
    if (error)
        return std::nullopt;
    const auto modified = fs::last_write_time(file, error);
    if (error)
        return std::nullopt;
    facts.Modified = DateSerialOfFileTime(modified);
    return facts;
}

bool IsFile(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error);
}

// The recurring-project file follows the projects file, and only when the side copied from
// has one; otherwise the other side's file stays as it is.
void CopyRecurringFile(SharingContext& context, const fs::path& fromFolder,
                       const fs::path& toFolder) {
    const fs::path source = FindFileNoCase(fromFolder, RecurringFileName);
    if (!IsFile(source))
        return;
    if (CopyOverKeepingReplaced(source, FindFileNoCase(toFolder, RecurringFileName),
                                CurrentTime(context)))
        SoundBeep(context);
}

} // namespace

bool PrepareBackupStore(SharingContext& context, char drive) {
    const Drive* found = context.Drives.Find(drive);
    if (found == nullptr)
        return false;
    // The drive's root is never made here: a missing root is a drive without its medium.
    std::error_code error;
    const fs::path harrowmere = found->Root / "Harrowmere";
    const fs::path store = harrowmere / "Vellumark";
    if (!fs::is_directory(harrowmere, error) && !fs::create_directory(harrowmere, error))
        return false;
    if (!fs::is_directory(store, error) && !fs::create_directory(store, error))
        return false;
    for (const SyncedFile& file : SyncedFiles) {
        if (fs::exists(FindFileNoCase(store, file.FileName), error))
            continue;
        if (error ||
            CopyOverKeepingReplaced(FindFileNoCase(context.State.DataFolder, file.FileName),
                                    store / file.FileName, CurrentTime(context)))
            return false;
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
    const char drive = context.State.Settings.BackupDrive;
    PrepareBackupStore(context, drive);
    if (context.State.Settings.ShowAllMessages != 0)
        Inform(context, QStringLiteral("Synchronising Backup Data..."), InfoOnTop(context));
    if (context.Drives.Find(drive) == nullptr) {
        Inform(context, BackupDriveMissingText(drive), InfoOnTop(context));
        return;
    }
    const fs::path store = context.Drives.DataFolderOn(drive);
    for (const SyncedFile& file : SyncedFiles) {
        SyncFile(context, FindFileNoCase(context.State.DataFolder, file.FileName),
                 FindFileNoCase(store, file.FileName), file.MinSize, FromUtf8(file.Label),
                 direction);
    }
    if (context.State.Settings.ShowAllMessages != 0)
        Inform(context, QStringLiteral("Synchronisation complete."), InfoOnTop(context));
}

void SyncFile(SharingContext& context, const fs::path& localPath, const fs::path& backupPath,
              std::uintmax_t minSize, const QString& label, SyncDirection direction) {
    if (!context.Drives.IsReady(context.Drives.DriveOfPath(backupPath)))
        return;
    const auto local = FactsOf(localPath);
    const auto backup = FactsOf(backupPath);
    if (!local || !backup) {
        SoundBeep(context);
        return;
    }

    switch (DecideSyncAction(*local, *backup, minSize, direction)) {
    case SyncAction::Nothing:
        return;
    case SyncAction::CopyToBackup:
        if (CopyOverKeepingReplaced(localPath, backupPath, CurrentTime(context))) {
            SoundBeep(context);
            return;
        }
        Inform(context, QStringLiteral("Copied ") + label + QStringLiteral(" to backup drive."),
               InfoOnTop(context));
        if (IsProjectsFile(localPath))
            CopyRecurringFile(context, localPath.parent_path(), backupPath.parent_path());
        return;
    case SyncAction::TakeFromBackup:
        if (CopyOverKeepingReplaced(backupPath, localPath, CurrentTime(context))) {
            SoundBeep(context);
            return;
        }
        Inform(context, QStringLiteral("Got ") + label + QStringLiteral(" from backup drive."),
               InfoOnTop(context));
        if (IsProjectsFile(localPath))
            CopyRecurringFile(context, backupPath.parent_path(), localPath.parent_path());
        context.State.BackupFetched = true;
        if (context.ReloadStore)
            context.ReloadStore();
        return;
    }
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
    if (auto failed = SaveSettings(state, "Local"))
        ReportFileError(context, *failed);
    if (!state.BackupFetched)
        SynchroniseBackup(context, SyncDirection::Get);
}

} // namespace vm
