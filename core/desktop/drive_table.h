#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/drive_letters.h"

namespace vm {

enum class DriveType { Fixed, Removable, Network, CdRom };

// A folder that stands for a drive letter.
struct Drive {
    char Letter = 'C'; // upper case
    std::filesystem::path Root;
    DriveType Type = DriveType::Fixed;
    std::string VolumeName;
    std::string FileSystem; // "ext4", "vfat", "iso9660", ...
    std::string Uuid;       // the file system's UUID where the system gives one

    bool operator==(const Drive&) const = default;
};

// One line of the system's mount table.
struct MountEntry {
    std::string Device;
    std::filesystem::path MountPoint;
    std::string FileSystem;
    bool ReadOnly = false;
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
    // Links named by file-system UUIDs to the devices that hold them (/dev/disk/by-uuid);
    // empty: no UUIDs are known.
    std::filesystem::path ByUuidFolder;
    // The letters given before, and today's day number for the volumes seen now.
    std::vector<RememberedVolume> Remembered;
    std::int32_t Today = 0;
};

// Gives letters to folders: C is the user's data folder, D onwards the volumes the user
// mounted (below /media, /run/media/<user> and /mnt; not read-only, not pseudo file
// systems), and VELLUMARK_DRIVES adds or replaces entries ("E=/path;F=/srv/share:network").
// A volume keeps the letter it was first given (known by its UUID, else by its label and
// mount point); a new one takes the first letter from D that no remembered volume holds, in
// the sorted order of the mount points, and when none is left, the letter of the volume
// seen longest ago.
class DriveTable {
public:
    // The machine's table, with the letters remembered in drive C's data folder (saved there
    // again when a volume was given a letter or seen on a new day).
    static DriveTable FromSystem();
    // The same from the given sources, remembering the letters in lettersFolder.
    static DriveTable Load(DriveSources sources, const std::filesystem::path& lettersFolder);
    static DriveTable Build(const DriveSources& sources);
    // What FromSystem reads: /proc/self/mountinfo, /dev/disk/by-uuid, the variables.
    static DriveSources SystemSources();
    // Where FromSystem keeps the letters: drive C's data folder.
    static std::filesystem::path LettersFolder(const DriveSources& sources);

    const std::vector<Drive>& Drives() const { return m_drives; }
    const Drive* Find(char letter) const; // any case

    // Ready: the root is a folder that exists and can be read and written.
    bool IsReady(char letter) const;
    std::optional<std::uint64_t> FreeSpace(char letter) const;

    // The drive whose root holds path (longest matching root), else 'C'.
    char DriveOfPath(const std::filesystem::path& path) const;

    // <root of letter>/Harrowmere/Vellumark/ (empty when the drive does not exist).
    std::filesystem::path DataFolderOn(char letter) const;

    // Every volume with its letter, the ones mounted now and the ones remembered, after
    // this table's letters were given.
    const std::vector<RememberedVolume>& Remembered() const { return m_remembered; }
    // The remembered volume that holds letter, mounted or not.
    const RememberedVolume* RememberedVolumeOf(char letter) const;

private:
    std::vector<Drive> m_drives;
    std::vector<RememberedVolume> m_remembered;
};

// A drive's folder as messages name it: the root, with the home folder shown as "~"
// ("~/.local/share"); empty when the letter names no drive.
std::string DriveFolderText(const DriveTable& drives, char letter);
// A folder as messages name it, the home folder shown as "~".
std::string FolderText(const std::filesystem::path& folder);
// What a user knows a drive by: its volume name (drive C: "Home folder"), else the name of
// its kind, and its folder: "STICK (/media/ann/STICK)", "Home folder (~/.local/share)".
std::string DriveDisplayName(const Drive& drive);

// Parses the mount table text of /proc/self/mounts (octal escapes such as \040 decoded).
std::vector<MountEntry> ParseMountTable(std::string_view text);
// Parses /proc/self/mountinfo: "36 35 98:0 / /mnt/a rw,noatime master:1 - ext3 /dev/sdb1 rw".
std::vector<MountEntry> ParseMountInfo(std::string_view text);

} // namespace vm
