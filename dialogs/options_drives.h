#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/drive_table.h"

namespace vm {

// How the drive list learns whether a drive is ready and how much room it has left; an
// empty member asks the drive table.
struct DriveProbe {
    std::function<bool(char letter)> IsReady;
    std::function<std::optional<std::uint64_t>(char letter)> FreeSpace;
};

// One entry of the backup drive list: "E: STICK", "F: Removable Storage".
struct DriveEntry {
    char Letter = 'A';
    std::string Text;

    bool operator==(const DriveEntry&) const = default;
};

// The entry text: the letter, ": " and the volume name of a ready drive that has one, else
// the name of the drive's kind.
std::string DriveEntryText(const Drive& drive, bool ready);

// Every drive that can hold a backup, in the table's order: CD drives never, full drives
// not (a drive that is not ready is listed, its medium may come back).
std::vector<DriveEntry> BackupDriveEntries(const DriveTable& drives, const DriveProbe& probe = {});

} // namespace vm
