#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

enum class DriveType { Fixed, Removable, Network, CdRom };

// A folder that stands for a drive letter.
struct Drive {
    char Letter = 'C'; // upper case
    std::filesystem::path Root;
    DriveType Type = DriveType::Fixed;
    std::string VolumeName;
    std::string FileSystem; // "ext4", "vfat", "iso9660", ...
};

// One line of the system's mount table, as /proc/self/mounts gives it.
struct MountEntry {
    std::string Device;
    std::filesystem::path MountPoint;
    std::string FileSystem;
};

// What the table is built from; FromSystem() reads it from the machine.
struct DriveSources {
    std::filesystem::path UserDataHome; // $XDG_DATA_HOME or ~/.local/share: drive C
    std::string UserName;
    std::vector<MountEntry> Mounts;
    std::string DrivesVariable; // $VELLUMARK_DRIVES
    // Whether a block device (like "sdb1") is removable; the system answer reads /sys.
    bool (*IsRemovableDevice)(std::string_view device) = nullptr;
    // The file-system label of a block device (like "sdb1"), empty when it has none; the
    // system answer reads /dev/disk/by-label.
    std::string (*VolumeLabel)(std::string_view device) = nullptr;
};

// Gives letters to folders: C is the user's data folder, D onwards the user's mounted file
// systems in the sorted order of their mount points, and VELLUMARK_DRIVES adds or replaces
// entries ("E=/path;F=/srv/share:network").
class DriveTable {
public:
    static DriveTable FromSystem();
    static DriveTable Build(const DriveSources& sources);

    const std::vector<Drive>& Drives() const { return m_drives; }
    const Drive* Find(char letter) const; // any case

    // Ready: the root is a folder that exists and can be read and written.
    bool IsReady(char letter) const;
    std::optional<std::uint64_t> FreeSpace(char letter) const;

    // The drive whose root holds path (longest matching root), else 'C'.
    char DriveOfPath(const std::filesystem::path& path) const;

    // <root of letter>/Harrowmere/Vellumark/ (empty when the drive does not exist).
    std::filesystem::path DataFolderOn(char letter) const;

private:
    std::vector<Drive> m_drives;
};

// A drive's folder as messages name it: the root, with the home folder shown as "~"
// ("~/.local/share"); empty when the letter names no drive.
std::string DriveFolderText(const DriveTable& drives, char letter);

// Parses the mount table text of /proc/self/mounts (octal escapes such as \040 decoded).
std::vector<MountEntry> ParseMountTable(std::string_view text);

} // namespace vm
