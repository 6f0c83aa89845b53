/*
 * Turns the drive table into the entries of the backup drive list and into the line naming the
 * current backup drive. The probe, where its members are set, answers readiness and free space in
 * place of the table.
 */
#include "dialogs/options_drives.h"

#include "core/store/settings.h"

namespace vm {

std::string DriveEntryText(const Drive& drive, bool ready) {
    std::string text = DriveDisplayName(drive);
    // Inserted before the last character, so the words fall inside the name's closing bracket.
    if (!ready)
        text.insert(text.size() - 1, ", not ready");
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
            // Free space is asked only of ready drives. A drive reporting exactly 0 is left out,
            // while one whose room is unknown stays listed.
            if (free && *free == 0)
                continue;
        }
        entries.push_back({drive.Letter, DriveEntryText(drive, ready)});
    }
    return entries;
}

std::string CurrentBackupDriveText(const DriveTable& drives, char backupDrive) {
    const std::string prefix = "Current backup drive is ";
    // A drive present in the table wins, even one under the default letter; only otherwise do the
    // null and default letters mean that none is chosen.
    if (const Drive* drive = drives.Find(backupDrive))
        return prefix + DriveEntryText(*drive, true);
    if (backupDrive == '\0' || backupDrive == Settings{}.BackupDrive)
        return "No backup drive chosen";
    if (const RememberedVolume* volume = drives.RememberedVolumeOf(backupDrive)) {
        // A stick with no label is named by the last folder of its mount point: "/media/x/STICK"
        // gives "STICK".
        const std::string name = volume->Label.empty()
                                     ? std::filesystem::path(volume->MountPoint).filename().string()
                                     : volume->Label;
        return prefix + name + " (" + FolderText(volume->MountPoint) + "), not plugged in";
    }
    // Known neither to the table nor as a remembered volume, the drive is named by its bare
    // letter, as in "E:, not plugged in".
    return prefix + std::string(1, backupDrive) + ":, not plugged in";
}

} // namespace vm
