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

    bool operator==(const SyncState&) const = default;
};

// The state file of the store in folder; an empty state when it is missing or unreadable.
SyncState LoadSyncState(const std::filesystem::path& folder);
std::optional<FileError> SaveSyncState(const std::filesystem::path& folder, const SyncState& state);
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
