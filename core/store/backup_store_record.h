#pragma once

#include "core/files/file_error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// Which backup store (its "Sync State" store ID) this data folder was last synchronised
// with through its backup drive's letter, so that another stick under the same letter is
// noticed. Kept beside "Local Settings" and never synchronised.
inline constexpr std::string_view BackupStoreFileName = "Backup Store.ini";

struct BackupStoreRecord {
    char Letter = 'A';
    std::string StoreID;        // empty: none recorded yet
    std::string RefusedStoreID; // the store the user chose not to synchronise with

    bool operator==(const BackupStoreRecord&) const = default;
};

// "E","<store ID>","<refused store ID>"
std::string FormatBackupStoreRecord(const BackupStoreRecord& record);
std::optional<BackupStoreRecord> ParseBackupStoreRecord(std::string_view text);

// Nothing when the file is missing or unreadable.
std::optional<BackupStoreRecord> LoadBackupStoreRecord(const std::filesystem::path& dataFolder);
std::optional<FileError> SaveBackupStoreRecord(const std::filesystem::path& dataFolder,
                                               const BackupStoreRecord& record);
// The user chose the backup drive anew: whatever store it holds is taken.
std::optional<FileError> ForgetBackupStoreRecord(const std::filesystem::path& dataFolder);

} // namespace vm
