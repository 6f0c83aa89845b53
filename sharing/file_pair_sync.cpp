#include "sharing/file_pair_sync.h"

#include <chrono>
#include <optional>
#include <system_error>

#include "core/backup/backup_sync_rules.h"
#include "core/desktop/drive_table.h"
#include "core/files/backup_copy.h"
#include "core/files/no_follow_file.h"
#include "core/files/posix_file.h"
#include "core/files/text_file.h"
#include "core/store/data_files.h"
#include "sharing/sync_side.h"

namespace vm {

namespace fs = std::filesystem;

namespace {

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

// A name on the backup drive must not be a symbolic link: its target could be any file of
// the user's. False, after telling the user, when it is one.
bool CheckNoLink(SharingContext& context, const fs::path& backupPath, const QString& label) {
    const auto kind = EntryKindOf(backupPath);
    if (!kind) {
        ReportSyncFailure(context, CouldNotReadText(label, BackupDrive(backupPath.parent_path())),
                          FileErrorFromErrno(errno));
        return false;
    }
    if (*kind != EntryKind::Link)
        return true;
    SoundBeep(context);
    Inform(context, LinkRefusedText(backupPath), InfoOnTop(context));
    return false;
}

// One side of a pair as it is now; nothing, after telling the user, when it cannot be read.
std::optional<PairSide> ReadPairSide(SharingContext& context, const fs::path& file,
                                     const QString& label, const StoreSide& side) {
    FileError failure;
    auto read = SideOf(file, failure);
    if (!read)
        ReportSyncFailure(context, CouldNotReadText(label, side), failure);
    return read;
}

// Copies the winner of a pair over the other side's file, with the recurrences that go with
// the projects, and tells the user. False when a copy failed (the user has been told why).
bool CopyWinner(SharingContext& context, const fs::path& from, const fs::path& target,
                const StoreSide& to, const QString& label, bool bothChanged) {
    fs::path kept;
    if (auto failed = CopyOverKeepingReplaced(from, target, CurrentTime(context), &kept)) {
        ReportSyncFailure(context, CouldNotBringText(label, to), *failed);
        return false;
    }
    std::optional<FileError> recurringFailed;
    if (IsProjectsFile(to.Backup ? from : target)) // this computer's name for the file
        recurringFailed = CopyRecurringFile(context, from.parent_path(), target.parent_path());
    if (!to.Backup) {
        context.State.BackupFetched = true;
        // The list is reloaded before anything can let events run (the information window
        // does), so that no save writes the old list over the fetched file.
        if (context.ReloadStore)
            context.ReloadStore();
    }
    if (recurringFailed) {
        ReportSyncFailure(context, CouldNotBringText(QStringLiteral("the recurring projects"), to),
                          *recurringFailed);
        return false;
    }
    Inform(context, BroughtText(label, to), InfoOnTop(context));
    if (bothChanged && !kept.empty())
        Inform(context, label + to.KeptBefore + KeptCopyText(kept) + to.KeptAfter,
               InfoOnTop(context));
    return true;
}

} // namespace

// Compares one pair and copies the winner over the other. False when the pair could not be
// compared or copied (the user has been told why).
bool SyncPair(SharingContext& context, std::string_view fileName, const fs::path& localPath,
              const fs::path& backupPath, std::uintmax_t minSize, const QString& label,
              SyncDirection direction, SyncStates& states) {
    if (!context.Drives.IsReady(context.Drives.DriveOfPath(backupPath)))
        return true;
    if (!CheckNoLink(context, backupPath, label))
        return false;
    const StoreSide here = ThisComputer(context);
    const StoreSide there = BackupDrive(backupPath.parent_path());
    const auto local = ReadPairSide(context, localPath, label, here);
    if (!local)
        return false;
    const auto backup = ReadPairSide(context, backupPath, label, there);
    if (!backup)
        return false;

    const auto last = LastSynchronised(states.Local, states.Backup, fileName);
    const SyncDecision decision =
        DecideSync(local->Side, backup->Side, last, minSize, direction, NowSerial(context));
    auto record = [&](const PairSide& side) {
        RecordSynchronised(states.Local, states.Backup, fileName,
                           SyncRecord{side.Side.Facts.Size, side.Seconds, side.Side.Hash});
    };

    switch (decision.Action) {
    case SyncAction::Nothing:
        if (local->Side.Facts.Size == backup->Side.Facts.Size &&
            local->Side.Hash == backup->Side.Hash)
            record(*local);
        return true;
    case SyncAction::CopyToBackup:
        if (!CopyWinner(context, localPath, backupPath, there, label, decision.BothChanged))
            return false;
        record(*local);
        return true;
    case SyncAction::TakeFromBackup:
        if (!CopyWinner(context, backupPath, localPath, here, label, decision.BothChanged))
            return false;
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
        SaveSyncState(backupStore, states.Backup, false);
}

} // namespace vm
