#pragma once

#include "core/backup/backup_sync_rules.h"
#include "core/files/file_error.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vm {

// Each store remembers, per store it was synchronised with, what every synchronised file
// held when the two were last made equal. A side whose file still holds that has not been
// changed since, and must not win over a side that has, whatever the clocks say.
inline constexpr std::string_view SyncStateFileName = "Sync State";

// One synchronised file as both stores held it after their last synchronisation.
struct SyncRecord {
    std::uintmax_t Size = 0;
    std::int64_t Time = 0; // modification time, seconds since 1970
    std::uint64_t Hash = 0;

    bool operator==(const SyncRecord&) const = default;
};

struct SyncState {
    std::string StoreID; // this store's own name for itself; made at the first synchronisation
    // Per other store's ID, per file name (the program's spelling): the record of the last
    // synchronisation.
    std::map<std::string, std::map<std::string, SyncRecord>> Peers;
    // The ID the store had before its state file was lost, as the computer that wrote the
    // new one knew it: the same stick is still recognised by the computers that knew it by
    // the old ID. It names the store only; no merge base is ever taken by it.
    std::string FormerID;

    bool operator==(const SyncState&) const = default;
};

// A state file beyond this size is not read: a real one holds a few lines per store.
inline constexpr std::uintmax_t SyncStateSizeLimit = 1024 * 1024;

enum class SyncStateStatus {
    Missing,
    Read,
    Unreadable, // not a file, too large, or without its "Store" line
    Link,       // a symbolic link where links are not followed
};

struct SyncStateRead {
    SyncState State; // empty unless Read
    SyncStateStatus Status = SyncStateStatus::Missing;
};

// The state file of the store in folder. On a backup drive (followLinks false) a link is
// not read.
SyncStateRead ReadSyncState(const std::filesystem::path& folder, bool followLinks = true);
// The state file of the store in folder; an empty state when it is missing or unreadable.
SyncState LoadSyncState(const std::filesystem::path& folder);
std::optional<FileError> SaveSyncState(const std::filesystem::path& folder, const SyncState& state,
                                       bool followLinks = true);
// Renames an unreadable state file (or a folder of its name) to "Sync State (damaged
// <stamp>)", so that a new one can take its place and the old bytes are kept.
std::optional<FileError> SetAsideDamagedSyncState(const std::filesystem::path& folder,
                                                  std::chrono::system_clock::time_point now,
                                                  std::filesystem::path* keptAs = nullptr);
// Gives the state a new random StoreID when it has none.
void EnsureStoreID(SyncState& state);

// The record of fileName that local's and backup's states hold for each other; local's first.
std::optional<SyncRecord> LastSynchronised(const SyncState& local, const SyncState& backup,
                                           std::string_view fileName);
// Notes in both states that fileName now holds record on both sides.
void RecordSynchronised(SyncState& local, SyncState& backup, std::string_view fileName,
                        const SyncRecord& record);

// 64-bit FNV-1a over the file's bytes; nothing when it cannot be read.
std::optional<std::uint64_t> HashFile(const std::filesystem::path& file);

// One side of a pair as the decision needs it.
struct SyncSide {
    SyncFileFacts Facts;    // time as a date serial, size
    std::uint64_t Hash = 0; // of the contents
};

struct SyncDecision {
    SyncAction Action = SyncAction::Nothing;
    // Both sides changed since the last synchronisation: the times decided, and the user
    // is told where the losing copy is kept.
    bool BothChanged = false;
};

// Newer wins, but a side that has not changed since the last synchronisation (last) never
// wins over one that has; the times decide only when both changed or nothing is recorded.
// A time more than a day after now (a date serial) counts as now. Equal contents need no
// copy. "Get" takes the backup's copy as DecideSyncAction does.
SyncDecision DecideSync(const SyncSide& local, const SyncSide& backup,
                        const std::optional<SyncRecord>& last, std::uintmax_t minSize,
                        SyncDirection direction, double now);

// A date serial more than a day after now, as "now".
double WithoutFutureTime(double serial, double now);

} // namespace vm
