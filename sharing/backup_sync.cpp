#include "sharing/backup_sync.h"
#include "sharing/backup_drive_identity.h"

#include <map>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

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
        ReportSyncFailure(context,
                          QStringLiteral("Could not read ") + label +
                              QStringLiteral(" on the backup drive."),
                          FileErrorFromErrno(errno));
        return false;
    }
    if (*kind != EntryKind::Link)
        return true;
    SoundBeep(context);
    Inform(context, LinkRefusedText(backupPath), InfoOnTop(context));
    return false;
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
        SaveSyncState(backupStore, states.Backup, false);
}

// ---- The lists: merged, not copied ----

// Where this computer keeps, per backup store, the lists as both held them after their last
// synchronisation: the common base of the next merge.
constexpr std::string_view SyncBaseFolderName = "Sync Base";
// A data file on a backup drive beyond this size is not read (a real one is far smaller).
constexpr std::uintmax_t BackupFileSizeLimit = 256 * 1024 * 1024;

// The list files in the order they are written: the recurrences before the projects, so
// that a store holding the projects holds them too; the history before the projects that
// leave the list for it.
struct ListFile {
    std::string_view Name;
    std::optional<std::string> StoreTexts::*Text;
    bool StoreDamage::*Damage;
    std::string_view Label;
};
constexpr ListFile ListFiles[] = {
    {CompletedFileName, &StoreTexts::Completed, &StoreDamage::Completed, "History"},
    {SubjectsFileName, &StoreTexts::Subjects, &StoreDamage::Subjects, "Subjects"},
    {RecurringFileName, &StoreTexts::Recurring, &StoreDamage::Recurring, "Projects"},
    {ProjectsFileName, &StoreTexts::Projects, &StoreDamage::Projects, "Projects"},
};

fs::path SyncBaseFolder(const SharingContext& context, const std::string& peer) {
    return context.State.DataFolder / SyncBaseFolderName / peer;
}

// The texts of the list files in folder; a file that exists but cannot be read fails
// (failure names it). On the backup drive (noFollow) a link fails too.
std::optional<StoreTexts> ReadListTexts(const fs::path& folder, bool noFollow,
                                        std::string_view& failedFile, FileError& failure,
                                        bool& link) {
    StoreTexts texts;
    link = false;
    for (const ListFile& list : ListFiles) {
        const fs::path file = FindFileNoCase(folder, list.Name);
        const auto kind = EntryKindOf(file);
        failedFile = list.Name;
        if (!kind) {
            failure = FileErrorFromErrno(errno);
            return std::nullopt;
        }
        if (*kind == EntryKind::Missing)
            continue;
        if (noFollow && *kind == EntryKind::Link) {
            link = true;
            failure = FileErrorFromErrno(ELOOP);
            return std::nullopt;
        }
        errno = 0;
        auto text = noFollow ? ReadTextNoFollow(file, BackupFileSizeLimit) : ReadText(file);
        if (!text) {
            if (!noFollow && errno == ENOENT)
                continue; // a dangling link the student made reads as a missing file
            failure = FileErrorFromErrno(errno != 0 ? errno : EIO);
            return std::nullopt;
        }
        texts.*list.Text = std::move(*text);
    }
    return texts;
}

std::optional<StoreLists> ReadSyncBase(const SharingContext& context, const std::string& peer) {
    if (peer.empty())
        return std::nullopt;
    const fs::path folder = SyncBaseFolder(context, peer);
    RemoveLeftoverTemporaryFiles(folder, CurrentTime(context));
    std::error_code error;
    if (!fs::is_regular_file(folder / ProjectsFileName, error))
        return std::nullopt;
    std::string_view failedFile;
    FileError failure;
    bool link = false;
    const auto texts = ReadListTexts(folder, false, failedFile, failure, link);
    if (!texts)
        return std::nullopt;
    return ParseStoreTexts(*texts).Lists;
}

// The base is written only once both stores hold the merged lists. A base cut short by a
// crash is only older: the next merge then finds more changes, never fewer.
void WriteSyncBase(const SharingContext& context, const std::string& peer,
                   const StoreTexts& texts) {
    const fs::path folder = SyncBaseFolder(context, peer);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return;
    for (const ListFile& list : ListFiles)
        WriteFileAtomically(folder / list.Name, (texts.*list.Text).value_or(""));
}

// Whether side's file already holds what the merge gives: read whole and written back by
// the program's own writer it would be the same text.
bool Holds(const ParsedStore& side, const StoreTexts& sideTexts, const StoreTexts& merged,
           const ListFile& list) {
    if (side.Damage.*list.Damage)
        return false;
    const std::string& wanted = *(merged.*list.Text);
    if (!(sideTexts.*list.Text))
        return wanted.empty() && list.Name != ProjectsFileName;
    return *(StoreTextsOf(side.Lists).*list.Text) == wanted;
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

QString Quoted(const std::string& text) {
    return QStringLiteral("\"") + FromUtf8(text) + QStringLiteral("\"");
}

// Names at most a few, then how many more: a first merge of two full stores may add
// hundreds.
QString NameList(const std::vector<std::string>& names) {
    constexpr std::size_t Shown = 5;
    QString text;
    for (std::size_t i = 0; i < names.size() && i < Shown; ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += Quoted(names[i]);
    }
    if (names.size() > Shown)
        text += QStringLiteral(" and ") + QString::number(names.size() - Shown) +
                QStringLiteral(" more");
    return text;
}

QString SideText(MergeSide side) {
    return side == MergeSide::Here ? QStringLiteral("on this computer")
                                   : QStringLiteral("on the backup drive");
}

// Tells the user what the merge did that changed a list beyond taking the other side's
// additions and edits: everything that left a list is named.
void ReportMergeEvents(SharingContext& context, const std::vector<MergeEvent>& events) {
    using Kind = MergeEvent::Kind;
    struct Group {
        Kind What;
        MergeSide Side;
        const char* Text; // placed after the names
    };
    static const Group groups[] = {
        {Kind::ProjectAdded, MergeSide::There, " added on the backup drive, now here too."},
        {Kind::ProjectAdded, MergeSide::Here,
         " added on this computer, now on the backup "
         "drive too."},
        {Kind::ProjectRemoved, MergeSide::There,
         " deleted on the backup drive, so deleted here "
         "too."},
        {Kind::ProjectRemoved, MergeSide::Here,
         " deleted on this computer, so deleted on the "
         "backup drive too."},
        {Kind::ProjectDelivered, MergeSide::There,
         " delivered on the backup drive, so moved to "
         "the history here too."},
        {Kind::ProjectDelivered, MergeSide::Here,
         " delivered on this computer, so moved to the "
         "history on the backup drive too."},
        {Kind::RemovalNotApplied, MergeSide::There,
         " deleted or delivered on the backup drive but changed here: kept."},
        {Kind::RemovalNotApplied, MergeSide::Here,
         " deleted or delivered on this computer but changed on the backup drive: kept."},
        {Kind::Conflict, MergeSide::Here,
         " changed both here and on the backup drive: this computer's later change is kept; "
         "the backup drive's version is kept in its \"Replaced\" folder."},
        {Kind::Conflict, MergeSide::There,
         " changed both here and on the backup drive: the backup drive's later change is kept; "
         "this computer's version is kept in the data folder's \"Replaced\" folder."},
        {Kind::SubjectRemoved, MergeSide::There,
         " (subject) deleted on the backup drive, so "
         "deleted here too."},
        {Kind::SubjectRemoved, MergeSide::Here,
         " (subject) deleted on this computer, so deleted "
         "on the backup drive too."},
        {Kind::SubjectKept, MergeSide::There,
         " (subject) deleted on the backup drive, kept "
         "because a project still uses it."},
        {Kind::SubjectKept, MergeSide::Here,
         " (subject) deleted on this computer, kept because "
         "a project still uses it."},
    };
    for (const Group& group : groups) {
        std::vector<std::string> names;
        for (const MergeEvent& event : events)
            if (event.What == group.What && event.Side == group.Side)
                names.push_back(event.Name);
        if (!names.empty())
            Inform(context, NameList(names) + QString::fromUtf8(group.Text), InfoOnTop(context));
    }
    for (const MergeEvent& event : events) {
        if (event.What == Kind::SubjectRenamed)
            Inform(context,
                   QStringLiteral("The subject ") + Quoted(event.OldName) +
                       QStringLiteral(" was renamed ") + Quoted(event.Name) + QStringLiteral(" ") +
                       SideText(event.Side) + QStringLiteral("; its projects follow on both."),
                   InfoOnTop(context));
        if (event.What == Kind::Renumbered)
            Inform(context,
                   Quoted(event.Name) + QStringLiteral(" ") + SideText(event.Side) +
                       QStringLiteral(" had the same number as another project and is now "
                                      "project ") +
                       QString::number(event.NewID) + QStringLiteral("."),
                   InfoOnTop(context));
    }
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
    std::string_view failedFile;
    FileError failure;
    bool link = false;
    const auto localAfter =
        ReadListTexts(context.State.DataFolder, false, failedFile, failure, link);
    const auto backupAfter = ReadListTexts(store, true, failedFile, failure, link);
    if (!localAfter || !backupAfter)
        return false;
    const ParsedStore hereAfter = ParseStoreTexts(*localAfter);
    const ParsedStore thereAfter = ParseStoreTexts(*backupAfter);
    for (const ListFile& list : ListFiles)
        if (!Holds(hereAfter, *localAfter, texts, list) ||
            !Holds(thereAfter, *backupAfter, texts, list))
            return false;
    return true;
}

// After "Get": the lists both stores hold now become the base, when they are the same.
void RecordBaseAfterGet(const SharingContext& context, const fs::path& store,
                        const std::string& peer) {
    std::string_view failedFile;
    FileError failure;
    bool link = false;
    const auto local = ReadListTexts(context.State.DataFolder, false, failedFile, failure, link);
    if (!local || peer.empty())
        return;
    const StoreTexts texts = StoreTextsOf(ParseStoreTexts(*local).Lists);
    if (BothHold(context, store, texts))
        WriteSyncBase(context, peer, texts);
}

// Merges the lists of both stores and writes each side whose lists differ from the merge.
// True when both sides hold the merged lists afterwards.
// FNV-1a over a text, as HashFile hashes a file's bytes.
std::uint64_t HashText(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Before the lists were merged, each store recorded per file what both held after their
// last synchronisation (size and hash). Where no base was kept yet, a side whose file still
// matches this computer's own record holds that common version: it serves as the base, so
// that the first merge is not a mere union.
std::optional<StoreLists> BaseFromRecords(const SyncState& local, const std::string& peer,
                                          const StoreTexts& localTexts,
                                          const StoreTexts& backupTexts) {
    const auto records = local.Peers.find(peer);
    if (peer.empty() || records == local.Peers.end())
        return std::nullopt;
    auto matches = [&](std::string_view name, const StoreTexts& texts) {
        const auto record = records->second.find(std::string(name));
        if (record == records->second.end())
            return false;
        const std::optional<std::string>& text =
            name == ProjectsFileName
                ? texts.Projects
                : (name == SubjectsFileName ? texts.Subjects : texts.Completed);
        if (!text)
            return false;
        std::uint64_t hash = HashText(*text);
        if (name == ProjectsFileName && texts.Recurring)
            hash = hash * 31 + HashText(*texts.Recurring);
        return text->size() == record->second.Size && hash == record->second.Hash;
    };
    StoreLists base;
    bool projects = false;
    bool subjects = false;
    bool delivered = false;
    for (const StoreTexts* texts : {&localTexts, &backupTexts}) {
        const ParsedStore parsed = ParseStoreTexts(*texts);
        if (!projects && matches(ProjectsFileName, *texts) && !parsed.Damage.Projects) {
            base.NextProjectID = parsed.Lists.NextProjectID;
            base.Projects = parsed.Lists.Projects;
            projects = true;
        }
        if (!subjects && matches(SubjectsFileName, *texts) && !parsed.Damage.Subjects) {
            base.Subjects = parsed.Lists.Subjects;
            subjects = true;
        }
        if (!delivered && matches(CompletedFileName, *texts) && !parsed.Damage.Completed) {
            base.Delivered = parsed.Lists.Delivered;
            delivered = true;
        }
    }
    if (projects || subjects || delivered)
        return base;
    return std::nullopt;
}

std::optional<StoreLists> BaseOf(const SharingContext& context, const std::string& peer,
                                 const SyncState& localState, const StoreTexts& localTexts,
                                 const StoreTexts& backupTexts) {
    if (auto kept = ReadSyncBase(context, peer))
        return kept;
    return BaseFromRecords(localState, peer, localTexts, backupTexts);
}

bool SyncLists(SharingContext& context, const fs::path& store, const std::string& peer,
               const SyncState& localState) {
    const fs::path& folder = context.State.DataFolder;
    std::string_view failedFile;
    FileError failure;
    bool link = false;
    const auto localTexts = ReadListTexts(folder, false, failedFile, failure, link);
    if (!localTexts) {
        ReportSyncFailure(context,
                          QStringLiteral("Could not read \"") + FromUtf8(failedFile) +
                              QStringLiteral("\"."),
                          failure);
        return false;
    }
    const auto backupTexts = ReadListTexts(store, true, failedFile, failure, link);
    if (!backupTexts) {
        if (link) {
            SoundBeep(context);
            Inform(context, LinkRefusedText(store / failedFile), InfoOnTop(context));
        } else {
            ReportSyncFailure(context,
                              QStringLiteral("Could not read \"") + FromUtf8(failedFile) +
                                  QStringLiteral("\" on the backup drive."),
                              failure);
        }
        return false;
    }
    const ParsedStore here = ParseStoreTexts(*localTexts);
    const ParsedStore there = ParseStoreTexts(*backupTexts);
    const MergeResult merged =
        MergeStores(BaseOf(context, peer, localState, *localTexts, *backupTexts), here, there,
                    LaterSide(context, FindFileNoCase(folder, ProjectsFileName),
                              FindFileNoCase(store, ProjectsFileName)));
    const StoreTexts texts = StoreTextsOf(merged.Lists);

    // The backup drive first: until this computer's files are replaced, they still hold
    // everything this computer had.
    std::map<std::string_view, int> written; // label -> 1 backup, 2 local, 3 both
    bool failed = false;
    for (const ListFile& list : ListFiles) {
        if (Holds(there, *backupTexts, texts, list))
            continue;
        if (auto error = ReplaceFileNoFollow(FindFileNoCase(store, list.Name), *(texts.*list.Text),
                                             store / ReplacedFolderName, CurrentTime(context))) {
            ReportSyncFailure(context,
                              QStringLiteral("Could not copy ") + FromUtf8(list.Label) +
                                  QStringLiteral(" to backup drive."),
                              *error);
            failed = true;
            break;
        }
        written[list.Label] |= 1;
    }
    // This computer takes the merge even when the drive could not: the merge holds all of
    // both sides.
    bool localChanged = false;
    bool localFailed = false;
    for (const ListFile& list : ListFiles) {
        if (Holds(here, *localTexts, texts, list))
            continue;
        if (auto error = ReplaceLocalFile(context, FindFileNoCase(folder, list.Name),
                                          *(texts.*list.Text), nullptr)) {
            ReportSyncFailure(context,
                              QStringLiteral("Could not get ") + FromUtf8(list.Label) +
                                  QStringLiteral(" from backup drive."),
                              *error);
            localFailed = true;
            break;
        }
        written[list.Label] |= 2;
        localChanged = true;
    }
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
        if (found->second == 1)
            Inform(context, QStringLiteral("Copied ") + name + QStringLiteral(" to backup drive."),
                   InfoOnTop(context));
        else if (found->second == 2)
            Inform(context, QStringLiteral("Got ") + name + QStringLiteral(" from backup drive."),
                   InfoOnTop(context));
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
        WriteSyncBase(context, peer, texts);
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
bool ReadStoreState(SharingContext& context, const fs::path& folder, bool backup, SyncState& state,
                    bool& usable) {
    const SyncStateRead read = ReadSyncState(folder, !backup);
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
    const QString where = backup ? QStringLiteral(" on the backup drive") : QString();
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
        ReadStoreState(context, context.State.DataFolder, false, states.Local, localUsable) &&
        complete;
    complete = ReadStoreState(context, store, true, states.Backup, backupUsable) && complete;
    states.LoadedLocal = states.Local;
    states.LoadedBackup = states.Backup;
    EnsureStoreID(states.Local);
    if (backupUsable)
        EnsureStoreID(states.Backup);
    const std::string peer = backupUsable ? states.Backup.StoreID : std::string();

    if (direction == SyncDirection::Get) {
        for (const SyncedFile& file : SyncedFiles)
            if (!SyncPair(context, file.FileName,
                          FindFileNoCase(context.State.DataFolder, file.FileName),
                          FindFileNoCase(store, file.FileName), file.MinSize, FromUtf8(file.Label),
                          direction, states))
                complete = false;
        if (complete)
            RecordBaseAfterGet(context, store, peer);
    } else {
        if (!SyncLists(context, store, peer, states.Local))
            complete = false;
        const SyncedFile& settings = SyncedFiles[3];
        if (!SyncPair(context, settings.FileName,
                      FindFileNoCase(context.State.DataFolder, settings.FileName),
                      FindFileNoCase(store, settings.FileName), settings.MinSize,
                      FromUtf8(settings.Label), direction, states))
            complete = false;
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
