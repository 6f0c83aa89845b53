#pragma once

#include "core/backup/backup_sync_rules.h"
#include "core/backup/sync_state.h"
#include "sharing/sharing_context.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vm {

// The rule for a file copied whole between this computer and the backup drive (the settings
// always; every file when the backup's files are taken): the side changed since the last
// synchronisation wins, its copy replaces the other.

// The state files of the two stores, read once per synchronisation and written at its end.
struct SyncStates {
    SyncState Local;
    SyncState Backup;
    SyncState LoadedLocal; // as read, to write only what changed
    SyncState LoadedBackup;
};

SyncStates LoadStates(const SharingContext& context, const std::filesystem::path& backupStore);
// A state that cannot be written only makes the next decision fall back to the times; an
// unchanged one is not written again (a stick is written no more than needed).
void SaveStates(const SharingContext& context, const std::filesystem::path& backupStore,
                const SyncStates& states);

// Compares one pair and copies the winner over the other. False when the pair could not be
// compared or copied (the user has been told why).
bool SyncPair(SharingContext& context, std::string_view fileName,
              const std::filesystem::path& localPath, const std::filesystem::path& backupPath,
              std::uintmax_t minSize, const QString& label, SyncDirection direction,
              SyncStates& states);

} // namespace vm
