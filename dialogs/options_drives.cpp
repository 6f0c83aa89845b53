#include "dialogs/options_drives.h"

namespace vm {

std::string DriveEntryText(const Drive& drive, bool ready) {
    std::string text = std::string(1, drive.Letter) + ": ";
    if (ready && !drive.VolumeName.empty())
        return text + drive.VolumeName;
    switch (drive.Type) {
    case DriveType::Removable:
        return text + (drive.Letter == 'A' || drive.Letter == 'B' ? "Floppy" : "Removable Storage");
    case DriveType::Fixed:
        return text + "Hard Disk";
    case DriveType::Network:
        return text + "Network Volume";
    case DriveType::CdRom:
        break;
    }
    return text;
}

std::vector<DriveEntry> BackupDriveEntries(const DriveTable& drives, const DriveProbe& probe) {
    std::vector<DriveEntry> entries;
    for (const Drive& drive : drives.Drives()) {
        if (drive.Type == DriveType::CdRom)
            continue;
        const bool ready =
            probe.IsReady ? probe.IsReady(drive.Letter) : drives.IsReady(drive.Letter);
        if (ready) {
            const std::optional<std::uint64_t> free =
                probe.FreeSpace ? probe.FreeSpace(drive.Letter) : drives.FreeSpace(drive.Letter);
            if (free && *free == 0)
                continue;
        }
        entries.push_back({drive.Letter, DriveEntryText(drive, ready)});
    }
    return entries;
}

} // namespace vm
