#pragma once

#include "core/backup/backup_sync_rules.h"
#include "sharing/sharing_context.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// Makes sure the backup store on drive exists and holds every data file, copying the
// missing ones from the data folder ("Recuring projects.txt" with the projects). False when
// the drive does not exist or a step failed; failure then receives the step's error.
bool PrepareBackupStore(SharingContext& context, char drive,
                        std::optional<FileError>* failure = nullptr);

// "Backup drive (X) not found", and for the drive the settings start with, that none has
// been chosen yet and how to choose one.
QString BackupDriveMissingText(char drive);

// The whole synchronisation with the backup drive Settings.BackupDrive. Called with Norm at
// start, at exit and on the menu bar's timer as Settings.SyncMode asks,
// and by the menu command " Check Backup Drive Now"; with Get by FetchBackupData.
void SynchroniseBackup(SharingContext& context, SyncDirection direction);

// Compares one pair of files and copies the winner over the other: the side changed since
// the last synchronisation (both stores' "Sync State"), or the newer when both changed. A
// file taken from the backup sets BackupFetched and reloads the store before the user is
// told. False when the pair could not be compared or copied; the user is told why.
bool SyncFile(SharingContext& context, const std::filesystem::path& localPath,
              const std::filesystem::path& backupPath, std::uintmax_t minSize, const QString& label,
              SyncDirection direction);

// The "getdata X:" / "getfiles X:" step of loading the store: makes X the backup drive,
// switches synchronisation on in Local Settings and, unless a file was fetched already,
// takes the backup's files whatever their age.
void FetchBackupData(SharingContext& context, const std::vector<std::string>& arguments);

} // namespace vm
