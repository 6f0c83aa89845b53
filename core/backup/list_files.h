#pragma once

#include "core/backup/sync_state.h"
#include "core/files/file_error.h"
#include "core/store/data_files.h"
#include "core/store/store_lists.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// The list files of a store, as the synchronisation with a backup drive reads, compares and
// writes them, and the common base their merge starts from.

// Where this computer keeps, per backup store, the lists as both held them after their last
// synchronisation: the common base of the next merge.
inline constexpr std::string_view SyncBaseFolderName = "Sync Base";
// A data file on a backup drive beyond this size is not read (a real one is far smaller).
inline constexpr std::uintmax_t BackupFileSizeLimit = 256 * 1024 * 1024;

// The list files in the order they are written: the recurrences before the projects, so
// that a store holding the projects holds them too; the history before the projects that
// leave the list for it.
struct ListFile {
    std::string_view Name;
    std::optional<std::string> StoreTexts::*Text;
    bool StoreDamage::*Damage;
    std::string_view Label;
};
inline constexpr ListFile ListFiles[] = {
    {CompletedFileName, &StoreTexts::Completed, &StoreDamage::Completed, "History"},
    {SubjectsFileName, &StoreTexts::Subjects, &StoreDamage::Subjects, "Subjects"},
    {RecurringFileName, &StoreTexts::Recurring, &StoreDamage::Recurring, "Projects"},
    {ProjectsFileName, &StoreTexts::Projects, &StoreDamage::Projects, "Projects"},
};

// The list files of a store as read: their texts, or the file that could not be read and why.
struct ListTexts {
    std::optional<StoreTexts> Texts;
    std::string_view FailedFile;
    FileError Failure;
    bool Link = false; // the failed file is a link on the backup drive
};

// The texts of the list files in folder; a file that exists but cannot be read fails. On the
// backup drive (noFollow) a link fails too.
ListTexts ReadListTexts(const std::filesystem::path& folder, bool noFollow);

// Whether side's file already holds what the merge gives: read whole and written back by
// the program's own writer it would be the same text.
bool HoldsMergedList(const ParsedStore& side, const StoreTexts& sideTexts, const StoreTexts& merged,
                     const ListFile& list);

// The base kept in dataFolder for the backup store peer; nothing when none is kept.
std::optional<StoreLists> ReadSyncBase(const std::filesystem::path& dataFolder,
                                       const std::string& peer,
                                       std::chrono::system_clock::time_point now);
// The base is written only once both stores hold the merged lists. A base cut short by a
// crash is only older: the next merge then finds more changes, never fewer.
void WriteSyncBase(const std::filesystem::path& dataFolder, const std::string& peer,
                   const StoreTexts& texts);

// Before the lists were merged, each store recorded per file what both held after their
// last synchronisation (size and hash). Where no base was kept yet, a side whose file still
// matches this computer's own record holds that common version: it serves as the base, so
// that the first merge is not a mere union.
std::optional<StoreLists> BaseFromRecords(const SyncState& local, const std::string& peer,
                                          const StoreTexts& localTexts,
                                          const StoreTexts& backupTexts);

} // namespace vm
