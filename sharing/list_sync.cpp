#include "sharing/list_sync.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>

#include <sys/stat.h>

#include "core/backup/backup_sync_rules.h"
#include "core/backup/list_files.h"
#include "core/backup/store_merge.h"
#include "core/files/backup_copy.h"
#include "core/files/no_follow_file.h"
#include "core/files/text_file.h"
#include "core/store/data_files.h"
#include "sharing/merge_messages.h"
#include "sharing/sync_side.h"

namespace vm {

namespace fs = std::filesystem;

namespace {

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

} // namespace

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

} // namespace vm
