#include "sharing/backup_sync.h"
#include "sharing/backup_drive_identity.h"
#include "sharing/merge_messages.h"

#include <algorithm>
#include <map>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "core/backup/list_files.h"
#include "core/backup/store_merge.h"
#include "core/backup/sync_state.h"
#include "core/command_line.h"
#include "core/files/backup_copy.h"
#include "core/files/no_follow_file.h"
#include "core/files/posix_file.h"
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
    const fs::path target = FindFileNoCase(toFolder, RecurringFileName);
    // Only the data folder's own files may be links; those of the backup drive never are
    // followed.
    const fs::path dataFolder = (context.State.DataFolder / "").lexically_normal();
    for (const fs::path* file : {&source, &target})
        if ((file->parent_path() / "").lexically_normal() != dataFolder &&
            EntryKindOf(*file) == EntryKind::Link)
            return FileErrorFromErrno(ELOOP);
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        return std::nullopt;
    return CopyOverKeepingReplaced(source, target, CurrentTime(context));
}

// A failure is heard and read: what could not be done, and the system's reason.
void ReportSyncFailure(SharingContext& context, const QString& what, const FileError& error) {
    SoundBeep(context);
    Inform(context, what + QStringLiteral(" ") + Details(error), InfoOnTop(context));
}

// One of the two stores of a synchronisation, and the words its messages use.
struct StoreSide {
    fs::path Folder;
    bool Backup = false; // the backup drive: a link there is refused, never followed
    QString Where;       // after what could not be read: "" or " on the backup drive"
    // For a file arriving here: "Could not <Verb> X<Toward>", "<Done> X<Toward>".
    QString Verb;
    QString Done;
    QString Toward;
    // When both sides had changed: "X<KeptBefore><kept copy><KeptAfter>".
    QString KeptBefore;
    QString KeptAfter;
};

StoreSide ThisComputer(const SharingContext& context) {
    return {context.State.DataFolder,
            false,
            QString(),
            QStringLiteral("get"),
            QStringLiteral("Got"),
            QStringLiteral(" from backup drive."),
            QStringLiteral(" had changed here and on the backup drive. This computer's copy is "
                           "kept as \""),
            QStringLiteral("\" in the data folder.")};
}

StoreSide BackupDrive(const fs::path& store) {
    return {store,
            true,
            QStringLiteral(" on the backup drive"),
            QStringLiteral("copy"),
            QStringLiteral("Copied"),
            QStringLiteral(" to backup drive."),
            QStringLiteral(" had changed here and on the backup drive. The backup drive's copy "
                           "is kept there as \""),
            QStringLiteral("\".")};
}

QString CouldNotReadText(const QString& what, const StoreSide& side) {
    return QStringLiteral("Could not read ") + what + side.Where + QStringLiteral(".");
}

QString CouldNotBringText(const QString& what, const StoreSide& to) {
    return QStringLiteral("Could not ") + to.Verb + QStringLiteral(" ") + what + to.Toward;
}

QString BroughtText(const QString& what, const StoreSide& to) {
    return to.Done + QStringLiteral(" ") + what + to.Toward;
}

QString KeptCopyText(const fs::path& kept) {
    return QString::fromStdString(kept.parent_path().filename().string() + "/" +
                                  kept.filename().string());
}

QString LinkRefusedText(const fs::path& path) {
    return QStringLiteral("\"") + QString::fromStdString(path.filename().string()) +
           QStringLiteral("\" on the backup drive is a symbolic link. Links on a backup drive are "
                          "never followed: it was left alone and nothing was read or written "
                          "through it.");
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

// ---- The lists: merged, not copied ----

std::optional<StoreTexts> ReadSideLists(const StoreSide& side) {
    return ReadListTexts(side.Folder, side.Backup).Texts;
}

// The lists of one side for the merge; nothing, after telling the user, when one cannot be
// read.
std::optional<StoreTexts> ReadSideForMerge(SharingContext& context, const StoreSide& side) {
    ListTexts read = ReadListTexts(side.Folder, side.Backup);
    if (read.Texts)
        return std::move(read.Texts);
    if (read.Link) {
        SoundBeep(context);
        Inform(context, LinkRefusedText(side.Folder / read.FailedFile), InfoOnTop(context));
    } else {
        ReportSyncFailure(context,
                          CouldNotReadText(QStringLiteral("\"") + FromUtf8(read.FailedFile) +
                                               QStringLiteral("\""),
                                           side),
                          read.Failure);
    }
    return std::nullopt;
}

// Replaces a file of the data folder with bytes, keeping the old file in its Replaced
// folder; a link the student made stays a link.
std::optional<FileError> ReplaceLocalFile(const SharingContext& context, const fs::path& file,
                                          std::string_view bytes, fs::path* kept) {
    const fs::path target = SaveTarget(file);
    std::error_code error;
    if (fs::is_regular_file(target, error)) {
        if (auto failed = KeepReplacedCopy(target, context.State.DataFolder / ReplacedFolderName,
                                           CurrentTime(context), kept))
            return failed;
    }
    return WriteFileAtomically(file, bytes);
}

// Replaces a list file of side with bytes, keeping the old file in the side's Replaced folder.
std::optional<FileError> ReplaceListFile(const SharingContext& context, const StoreSide& side,
                                         std::string_view name, std::string_view bytes) {
    const fs::path file = FindFileNoCase(side.Folder, name);
    if (side.Backup)
        return ReplaceFileNoFollow(file, bytes, side.Folder / ReplacedFolderName,
                                   CurrentTime(context));
    return ReplaceLocalFile(context, file, bytes, nullptr);
}

// The side whose projects file was changed later; a time more than a day ahead counts as now.
MergeSide LaterSide(const SharingContext& context, const fs::path& localFile,
                    const fs::path& backupFile) {
    const double now = NowSerial(context);
    auto serial = [now](const fs::path& file) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0)
            return 0.0;
        return WithoutFutureTime(DateSerialOfFileTime(FileTimeOfUnixSeconds(info.st_mtim.tv_sec)),
                                 now);
    };
    return serial(backupFile) > serial(localFile) ? MergeSide::There : MergeSide::Here;
}

// Whether the lists of both stores, read back, are texts.
bool BothHold(const SharingContext& context, const fs::path& store, const StoreTexts& texts) {
    for (const StoreSide& side : {ThisComputer(context), BackupDrive(store)}) {
        const auto after = ReadSideLists(side);
        if (!after)
            return false;
        const ParsedStore parsed = ParseStoreTexts(*after);
        for (const ListFile& list : ListFiles)
            if (!HoldsMergedList(parsed, *after, texts, list))
                return false;
    }
    return true;
}

// After "Get": the lists both stores hold now become the base, when they are the same.
void RecordBaseAfterGet(const SharingContext& context, const fs::path& store,
                        const std::string& peer) {
    const auto local = ReadSideLists(ThisComputer(context));
    if (!local || peer.empty())
        return;
    const StoreTexts texts = StoreTextsOf(ParseStoreTexts(*local).Lists);
    if (BothHold(context, store, texts))
        WriteSyncBase(context.State.DataFolder, peer, texts);
}

std::optional<StoreLists> BaseOf(const SharingContext& context, const std::string& peer,
                                 const SyncState& localState, const StoreTexts& localTexts,
                                 const StoreTexts& backupTexts) {
    if (auto kept = ReadSyncBase(context.State.DataFolder, peer, CurrentTime(context)))
        return kept;
    return BaseFromRecords(localState, peer, localTexts, backupTexts);
}

// Writes the merged lists that side does not hold yet, marking each in written with bit.
// False when one could not be written (the user has been told why).
bool WriteMergedLists(SharingContext& context, const StoreSide& side, const ParsedStore& parsed,
                      const StoreTexts& sideTexts, const StoreTexts& merged,
                      std::map<std::string_view, int>& written, int bit) {
    for (const ListFile& list : ListFiles) {
        if (HoldsMergedList(parsed, sideTexts, merged, list))
            continue;
        if (auto error = ReplaceListFile(context, side, list.Name, *(merged.*list.Text))) {
            ReportSyncFailure(context, CouldNotBringText(FromUtf8(list.Label), side), *error);
            return false;
        }
        written[list.Label] |= bit;
    }
    return true;
}

// Merges the lists of both stores and writes each side whose lists differ from the merge.
// True when both sides hold the merged lists afterwards.
bool SyncLists(SharingContext& context, const fs::path& store, const std::string& peer,
               const SyncState& localState) {
    const StoreSide here = ThisComputer(context);
    const StoreSide there = BackupDrive(store);
    const auto localTexts = ReadSideForMerge(context, here);
    if (!localTexts)
        return false;
    const auto backupTexts = ReadSideForMerge(context, there);
    if (!backupTexts)
        return false;
    const ParsedStore hereLists = ParseStoreTexts(*localTexts);
    const ParsedStore thereLists = ParseStoreTexts(*backupTexts);
    const MergeResult merged = MergeStores(
        BaseOf(context, peer, localState, *localTexts, *backupTexts), hereLists, thereLists,
        LaterSide(context, FindFileNoCase(here.Folder, ProjectsFileName),
                  FindFileNoCase(store, ProjectsFileName)));
    const StoreTexts texts = StoreTextsOf(merged.Lists);

    // The backup drive first: until this computer's files are replaced, they still hold
    // everything this computer had.
    constexpr int ToBackup = 1;
    constexpr int ToHere = 2;
    std::map<std::string_view, int> written; // label -> the sides written
    const bool failed =
        !WriteMergedLists(context, there, thereLists, *backupTexts, texts, written, ToBackup);
    // This computer takes the merge even when the drive could not: the merge holds all of
    // both sides.
    const bool localFailed =
        !WriteMergedLists(context, here, hereLists, *localTexts, texts, written, ToHere);
    const bool localChanged = std::any_of(written.begin(), written.end(), [](const auto& entry) {
        return (entry.second & ToHere) != 0;
    });
    if (localChanged) {
        context.State.BackupFetched = true;
        // The list is reloaded before anything can let events run (the information window
        // does), so that no save writes the old list over the merged file.
        if (context.ReloadStore)
            context.ReloadStore();
    }
    for (const std::string_view label : {std::string_view("Projects"), std::string_view("Subjects"),
                                         std::string_view("History")}) {
        const auto found = written.find(label);
        if (found == written.end())
            continue;
        const QString name = FromUtf8(label);
        if (found->second == ToBackup)
            Inform(context, BroughtText(name, there), InfoOnTop(context));
        else if (found->second == ToHere)
            Inform(context, BroughtText(name, here), InfoOnTop(context));
        else
            Inform(context,
                   QStringLiteral("Merged ") + name +
                       QStringLiteral(" here and on the backup drive."),
                   InfoOnTop(context));
    }
    // What the merge did is told once both stores hold it; until then the next
    // synchronisation merges again and tells it then.
    if (failed || localFailed)
        return false;
    ReportMergeEvents(context, merged.Events);

    // Complete only when both stores now hold the merged lists, read back.
    if (!BothHold(context, store, texts)) {
        SoundBeep(context);
        Inform(context,
               QStringLiteral("The lists here and on the backup drive still differ after the "
                              "synchronisation; it is tried again next time."),
               InfoOnTop(context));
        return false;
    }
    if (!peer.empty())
        WriteSyncBase(context.State.DataFolder, peer, texts);
    return true;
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

// The state file of one store, read for a synchronisation. One that cannot be read is set
// aside as a damaged copy and written anew; on the backup drive a link is refused.
bool ReadStoreState(SharingContext& context, const StoreSide& side, SyncState& state,
                    bool& usable) {
    const fs::path& folder = side.Folder;
    const SyncStateRead read = ReadSyncState(folder, !side.Backup);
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

void SynchroniseBackup(SharingContext& context, SyncDirection direction) {
    if (!ConfirmBackupDriveIdentity(context))
        return;
    const char drive = context.State.Settings.BackupDrive;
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
        ReadStoreState(context, ThisComputer(context), states.Local, localUsable) && complete;
    complete = ReadStoreState(context, BackupDrive(store), states.Backup, backupUsable) && complete;
    states.LoadedLocal = states.Local;
    states.LoadedBackup = states.Backup;
    EnsureStoreID(states.Local);
    if (backupUsable)
        EnsureStoreID(states.Backup);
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
        syncFile(SyncedFiles[3]); // the settings: copied whole, never merged
    }
    if (localUsable && backupUsable)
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
