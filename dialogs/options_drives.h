#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/desktop/drive_table.h"

namespace vm {

// How the drive list learns whether a drive is ready and how much room it has left; an
// empty member asks the drive table.
struct DriveProbe {
    std::function<bool(char letter)> IsReady;
    std::function<std::optional<std::uint64_t>(char letter)> FreeSpace;
};

// One entry of the backup drive list: "STICK (/media/ann/STICK)".
struct DriveEntry {
    char Letter = 'A';
    std::string Text;

    bool operator==(const DriveEntry&) const = default;
};

// The drive's display name; one that is not ready says so:
// "STICK (/media/ann/STICK, not ready)".
std::string DriveEntryText(const Drive& drive, bool ready);

// Every drive that can hold a backup, in the table's order: CD drives never, full drives
// not (a drive that is not ready is listed, its medium may come back).
std::vector<DriveEntry> BackupDriveEntries(const DriveTable& drives, const DriveProbe& probe = {});

// The line above the list: "No backup drive chosen" while the settings hold the letter they
// start with, else "Current backup drive is " and the drive as the list names it; a stick
// that is not plugged in is named as it was last seen.
std::string CurrentBackupDriveText(const DriveTable& drives, char backupDrive);

} // namespace vm
