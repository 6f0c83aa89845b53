/*
 * Maps drive letters to folders: C is always the user's data home, D to Z go to writable volumes
 * mounted below /media, /mnt or the user's media folders, and an environment variable can add or
 * replace letters. SystemSources gathers the mount table, user name, variable, today's day number
 * and the device lookups. FromSystem makes sure the data home exists, then Load reads the
 * remembered letters, Build assembles the table, and Load saves the remembered list only when
 * Build changed it. GiveLetters keeps a volume's letter from run to run, matching by UUID first
 * and then by label and mount point. The lookups accept either letter case.
 */
#include "core/desktop/drive_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "core/dates/day_number.h"
#include "core/desktop/xdg_folders.h"
#include "core/files/posix_file.h"
#include "core/text/ascii_text.h"

namespace fs = std::filesystem;

namespace vm {
namespace {

// Only D to Z are handed out to mounted volumes; GiveLetters drops remembered entries outside this
// range, giving 23 letters in all.
constexpr char FirstMountLetter = 'D';
constexpr char LastLetter = 'Z';

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Without "." and "..", and without a trailing separator, so that two paths compare by
// their components.
fs::path Tidy(const fs::path& path) {
    // "/mnt/a/" normalizes to a path with an empty file name, so parent_path turns it into
    // "/mnt/a"; "/" has no relative part and stays "/".
    fs::path result = path.lexically_normal();
    if (!result.has_filename() && result.has_relative_path()) {
        result = result.parent_path();
    }
    return result;
}

// When fs::absolute fails the path is kept as given; either way the result is tidied.
fs::path Absolute(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return Tidy(error ? path : absolute);
}

// weakly_canonical follows symbolic links through the part of the path that exists; on failure the
// path is only made absolute, with no links followed.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? Absolute(path) : Tidy(resolved);
}

std::size_t ComponentCount(const fs::path& path) {
    // The number of path elements, used as a depth for longest-match choices: "/mnt/a" gives 3
    // ("/", "mnt", "a").
    return static_cast<std::size_t>(std::distance(path.begin(), path.end()));
}

// Whether path is root or lies below it, comparing whole components: /mnt/a holds
// /mnt/a/b but not /mnt/ab.
bool IsWithin(const fs::path& path, const fs::path& root) {
    // Walks root's components with path's in step and fails once path runs out or a component
    // differs; an empty root therefore holds every path.
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (p == path.end() || *p != *r) {
            return false;
        }
    }
    return true;
}

bool IsStrictlyBelow(const fs::path& path, const fs::path& folder) {
    // A mount point must lie strictly below one of the folders: /media itself is never a volume,
    // but /media/stick is.
    return IsWithin(path, folder) && ComponentCount(path) > ComponentCount(folder);
}

bool IsUserMountPoint(const fs::path& mountPoint, const std::string& userName) {
    // With no known user name only /media and /mnt are searched.
    std::vector<fs::path> folders{"/media", "/mnt"};
    if (!userName.empty()) {
        folders.push_back(fs::path("/media") / userName);
        folders.push_back(fs::path("/run/media") / userName);
    }
    return std::any_of(folders.begin(), folders.end(),
                       [&](const fs::path& folder) { return IsStrictlyBelow(mountPoint, folder); });
}

// "sdb1" for "/dev/sdb1"; empty for devices that are no block device node ("server:/x").
std::string_view DeviceName(std::string_view device) {
    // "/dev/" alone also gives empty, since the name after the prefix must hold at least one
    // character.
    constexpr std::string_view prefix = "/dev/";
    if (device.size() <= prefix.size() || device.substr(0, prefix.size()) != prefix) {
        return {};
    }
    return device.substr(prefix.size());
}

// The kernel's own file systems and the ones that hold system images (snaps): never a
// volume a student would keep data on.
bool IsPseudoFileSystem(std::string_view type) {
    // The type must match an entry exactly, case included.
    static constexpr std::string_view pseudo[] = {
        "autofs",          "binfmt_misc", "bpf",        "cgroup",       "cgroup2", "configfs",
        "debugfs",         "devpts",      "devtmpfs",   "efivarfs",     "fusectl", "hugetlbfs",
        "mqueue",          "nsfs",        "overlay",    "proc",         "pstore",  "ramfs",
        "rpc_pipefs",      "securityfs",  "squashfs",   "sysfs",        "tmpfs",   "tracefs",
        "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "fuse.snapfuse"};
    return std::find(std::begin(pseudo), std::end(pseudo), type) != std::end(pseudo);
}

bool IsNetworkFileSystem(std::string_view type) {
    // starts_with("smb") also takes in types such as "smb3" and "smbfs".
    return type == "nfs" || type == "nfs4" || type == "cifs" || type.starts_with("smb") ||
           type == "sshfs" || type == "fuse.sshfs";
}

DriveType TypeOfMount(const MountEntry& mount, const DriveSources& sources) {
    // Optical file system types win first, then network types; the removable check runs only for a
    // /dev node and only when a callback is set; everything else counts as Fixed.
    if (mount.FileSystem == "iso9660" || mount.FileSystem == "udf") {
        return DriveType::CdRom;
    }
    if (IsNetworkFileSystem(mount.FileSystem)) {
        return DriveType::Network;
    }
    const auto name = DeviceName(mount.Device);
    if (!name.empty() && sources.IsRemovableDevice != nullptr && sources.IsRemovableDevice(name)) {
        return DriveType::Removable;
    }
    return DriveType::Fixed;
}

std::string LabelOf(const MountEntry& mount, const DriveSources& sources) {
    // Empty when the mount has no /dev node or no label lookup is set.
    const auto name = DeviceName(mount.Device);
    if (name.empty() || sources.VolumeLabel == nullptr) {
        return {};
    }
    return sources.VolumeLabel(name);
}

// The mount that holds path: the one with the longest matching mount point.
const MountEntry* ContainingMount(const fs::path& path, const std::vector<MountEntry>& mounts) {
    // Null when no mount point holds path, for example with an empty mount table.
    const MountEntry* best = nullptr;
    std::size_t bestLength = 0;
    for (const MountEntry& mount : mounts) {
        const fs::path point = Tidy(mount.MountPoint);
        const std::size_t length = ComponentCount(point);
        // Later lines of the table mount over earlier ones, hence >=.
        if (IsWithin(path, point) && length >= bestLength) {
            best = &mount;
            bestLength = length;
        }
    }
    return best;
}

// One readable entry of the drives variable; Letter is upper case and Root is absolute and tidied.
struct DriveOverride {
    char Letter;
    fs::path Root;
    DriveType Type;
};

std::optional<DriveType> TypeOfName(std::string_view name) {
    // Compared without regard to case: "Network" and "NETWORK" both give Network.
    const std::string lower = AsciiLower(name);
    if (lower == "fixed") {
        return DriveType::Fixed;
    }
    if (lower == "removable") {
        return DriveType::Removable;
    }
    if (lower == "network") {
        return DriveType::Network;
    }
    if (lower == "cdrom") {
        return DriveType::CdRom;
    }
    return std::nullopt;
}

// "E=/path;F=/srv/share:network". A colon after the last slash introduces the type, so a
// folder name may itself hold a colon ("/mnt/a:b/c"). Entries that cannot be read are
// left out.
std::vector<DriveOverride> ParseDrivesVariable(std::string_view text) {
    // Each ";" piece is trimmed; empty pieces and ones shorter than "X=/" are skipped. Trace:
    // "f=/srv/share:network" gives F, /srv/share, Network; "E=/x" gives Removable, the default;
    // "E=/x:bogus" is dropped for its unknown type; a relative root is dropped. Any ASCII letter
    // is accepted, C included, and Build lets it replace the home drive.
    std::vector<DriveOverride> result;
    while (!text.empty()) {
        const auto end = text.find(';');
        const std::string_view entry = Trim(text.substr(0, end), WhiteSpace);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        if (entry.size() < 3 || !IsAsciiLetter(entry[0]) || entry[1] != '=') {
            continue;
        }
        std::string_view root = entry.substr(2);
        DriveType type = DriveType::Removable;
        const auto colon = root.rfind(':');
        if (colon != std::string_view::npos && root.find('/', colon) == std::string_view::npos) {
            const auto named = TypeOfName(root.substr(colon + 1));
            if (!named) {
                continue;
            }
            type = *named;
            root = root.substr(0, colon);
        }
        if (root.empty() || root.front() != '/') {
            continue;
        }
        result.push_back({AsciiUpper(entry[0]), Tidy(fs::path(root)), type});
    }
    return result;
}

// -1 marks a character that is no hex digit, so callers check both digits before decoding.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// udev writes the characters of a label that are unsafe in a file name as \xHH.
std::string DecodeUdevName(std::string_view name) {
    std::string result;
    // "My\x20Disk" gives "My Disk"; a backslash without x and two hex digits after it is copied as
    // it is.
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            HexValue(name[i + 2]) >= 0 && HexValue(name[i + 3]) >= 0) {
            result += static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3]));
            i += 3;
        } else {
            result += name[i];
        }
    }
    return result;
}

bool SystemIsRemovableDevice(std::string_view device) {
    // canonical turns a /dev link into the real node, whose file name names its entry in
    // /sys/class/block; that entry is itself resolved into the device tree so that parent_path
    // reaches the disk. Any failure gives false.
    std::error_code error;
    const fs::path node = fs::canonical(fs::path("/dev") / fs::path(device), error);
    if (error) {
        return false;
    }
    const fs::path entry = fs::canonical(fs::path("/sys/class/block") / node.filename(), error);
    if (error) {
        return false;
    }
    // A partition's folder lies inside its disk's folder; only the disk says "removable".
    const bool isPartition = fs::exists(entry / "partition", error);
    const fs::path disk = isPartition ? entry.parent_path() : entry;
    // A missing or unreadable "removable" file leaves flag at '0', so the device counts as not
    // removable.
    std::ifstream in(disk / "removable");
    char flag = '0';
    in >> flag;
    return flag == '1';
}

std::string SystemVolumeLabel(std::string_view device) {
    // Scans the label links and compares where each leads with the resolved device node; the first
    // match's file name, decoded, is the label. A missing /dev/disk/by-label folder gives empty.
    std::error_code error;
    const fs::path node = fs::canonical(fs::path("/dev") / fs::path(device), error);
    if (error) {
        return {};
    }
    fs::directory_iterator it("/dev/disk/by-label", error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code linkError;
        if (fs::canonical(it->path(), linkError) == node && !linkError) {
            return DecodeUdevName(it->path().filename().string());
        }
    }
    return {};
}

// The UUID link in folder that leads to device ("/dev/sdb1"), decoded; empty when none does.
std::string UuidOf(std::string_view device, const fs::path& folder) {
    // Only an absolute device path can be looked up, so a network source such as "server:/x" or an
    // empty ByUuidFolder gives no UUID.
    if (folder.empty() || device.empty() || device.front() != '/') {
        return {};
    }
    std::error_code error;
    const fs::path node = fs::canonical(fs::path(device), error);
    if (error) {
        return {};
    }
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code linkError;
        if (fs::canonical(it->path(), linkError) == node && !linkError) {
            return DecodeUdevName(it->path().filename().string());
        }
    }
    return {};
}

std::string CurrentUserName() {
    // Looks the user up by the real uid with a 16 KiB buffer; when that fails the USER variable is
    // used, and else an empty name, which narrows IsUserMountPoint to /media and /mnt.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr) {
        return found->pw_name;
    }
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

// On a fresh account the data home may not exist yet; drive C must still be ready.
void MakeFolders(const fs::path& folder) {
    // Creates each prefix in turn ("/", "/a", "/a/b") with mode 0700; mkdir failures, such as a
    // folder that already exists, are ignored.
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        ::mkdir(partial.c_str(), 0700);
    }
}

// The mount table writes blanks, tabs, new lines and backslashes as \ooo (\040 for a blank).
std::string DecodeOctalEscapes(std::string_view field) {
    // "\040" gives 0*64 + 4*8 + 0 = 32, a blank; a backslash not followed by three octal digits is
    // copied unchanged.
    const auto isOctal = [](char c) {
        return c >= '0' && c <= '7';
    };
    std::string result;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            result += static_cast<char>(value);
            i += 3;
        } else {
            result += field[i];
        }
    }
    return result;
}

// Label and mount point must both match as strings, so an unlabeled volume matches a remembered
// empty label at the same mount point.
bool SameVolumeByName(const RememberedVolume& remembered, const Drive& drive) {
    return remembered.Label == drive.VolumeName && remembered.MountPoint == drive.Root.string();
}

// Gives each volume (in the sorted order of their mount points, VolumeName still the bare
// label) its remembered letter or a new one; returns what is remembered afterwards.
std::vector<RememberedVolume> GiveLetters(std::vector<Drive>& volumes,
                                          std::vector<RememberedVolume> remembered,
                                          std::int32_t today) {
    // Letters outside D to Z and repeats of a letter (the first entry kept) are dropped, so each
    // remembered letter is unique from here on; present[i] marks entries claimed by a volume in
    // this run.
    std::set<char> seen;
    std::erase_if(remembered, [&](const RememberedVolume& r) {
        return r.Letter < FirstMountLetter || r.Letter > LastLetter ||
               !seen.insert(r.Letter).second;
    });
    std::vector<bool> present(remembered.size(), false);
    // take marks the entry claimed and gives its letter to the drive; volumes come in with Letter
    // '\0'.
    const auto take = [&](Drive& drive, std::size_t i) {
        present[i] = true;
        drive.Letter = remembered[i].Letter;
    };
    // By UUID first, so that a volume known by it is never claimed by a name alone.
    for (Drive& drive : volumes) {
        // A volume without a UUID skips this pass; break keeps one volume to one entry, and
        // present keeps two volumes off one entry.
        for (std::size_t i = 0; i < remembered.size() && !drive.Uuid.empty(); ++i) {
            if (!present[i] && remembered[i].Uuid == drive.Uuid) {
                take(drive, i);
                break;
            }
        }
    }
    for (Drive& drive : volumes) {
        // A name match is allowed only when one side lacks a UUID, so two volumes whose UUIDs
        // differ are never joined by their labels; the loop stops once the drive has a letter.
        for (std::size_t i = 0; i < remembered.size() && drive.Letter == '\0'; ++i) {
            if (!present[i] && (remembered[i].Uuid.empty() || drive.Uuid.empty()) &&
                SameVolumeByName(remembered[i], drive)) {
                take(drive, i);
            }
        }
    }
    for (Drive& drive : volumes) {
        if (drive.Letter != '\0') {
            continue;
        }
        std::optional<std::size_t> slot;
        // Takes the lowest letter that no remembered entry holds, including entries whose volume
        // is absent, and reserves it with a new blank entry. Example: D and E present, F
        // remembered but absent: a new volume gets G, and F stays with its volume.
        for (char letter = FirstMountLetter; letter <= LastLetter && !slot; ++letter) {
            const bool held =
                std::any_of(remembered.begin(), remembered.end(),
                            [&](const RememberedVolume& r) { return r.Letter == letter; });
            if (!held) {
                remembered.push_back({letter, {}, {}, {}, 0});
                present.push_back(false);
                slot = remembered.size() - 1;
            }
        }
        // Every letter is held: the volume seen longest ago gives its letter up.
        for (std::size_t i = 0; i < remembered.size() && !slot; ++i) {
            if (present[i]) {
                continue;
            }
            std::size_t oldest = i;
            for (std::size_t j = i + 1; j < remembered.size(); ++j) {
                if (!present[j] && remembered[j].LastSeen < remembered[oldest].LastSeen) {
                    oldest = j;
                }
            }
            slot = oldest;
        }
        if (slot) {
            take(drive, *slot);
        }
    }
    // Each claimed entry is rewritten from its volume (UUID, bare label, mount point) and LastSeen
    // raised to today, max keeping a later stored day; unclaimed entries stay untouched, so absent
    // volumes keep their letters. A claimed letter was given to exactly one volume, so find_if
    // finds it.
    for (std::size_t i = 0; i < remembered.size(); ++i) {
        if (!present[i]) {
            continue;
        }
        const auto drive = std::find_if(volumes.begin(), volumes.end(), [&](const Drive& d) {
            return d.Letter == remembered[i].Letter;
        });
        remembered[i] = {drive->Letter, drive->Uuid, drive->VolumeName, drive->Root.string(),
                         std::max(today, remembered[i].LastSeen)};
    }
    // Sorted by letter so that the list compares equal in Load when nothing else changed.
    std::sort(
        remembered.begin(), remembered.end(),
        [](const RememberedVolume& a, const RememberedVolume& b) { return a.Letter < b.Letter; });
    return remembered;
}

// Takes the first line off text.
std::string_view NextLine(std::string_view& text) {
    // A last line without "\n" is still returned; a CR stays in the line, and BlankSeparatedFields
    // treats it as a blank.
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    return line;
}

// The first most fields of a line whose fields are separated by blanks.
std::vector<std::string_view> BlankSeparatedFields(std::string_view line, std::size_t most) {
    // A line of blanks only gives no fields; SIZE_MAX takes every field.
    std::vector<std::string_view> fields;
    while (fields.size() < most) {
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string_view::npos) {
            break;
        }
        line.remove_prefix(start);
        const auto stop = std::min(line.find_first_of(" \t\r"), line.size());
        fields.push_back(line.substr(0, stop));
        line.remove_prefix(stop);
    }
    return fields;
}

} // namespace

// Reads the mtab form: device, mount point and type; lines with fewer fields are skipped, and
// options are not read, so ReadOnly keeps the value MountEntry starts with.
std::vector<MountEntry> ParseMountTable(std::string_view text) {
    std::vector<MountEntry> result;
    while (!text.empty()) {
        const auto fields = BlankSeparatedFields(NextLine(text), 3);
        if (fields.size() < 3) {
            continue;
        }
        result.push_back({DecodeOctalEscapes(fields[0]), fs::path(DecodeOctalEscapes(fields[1])),
                          DecodeOctalEscapes(fields[2])});
    }
    return result;
}

// The count of optional fields varies, so type and source are found from the "-" separator. Trace:
// "36 35 98:0 /x /mnt/a rw master:1 - ext3 /dev/sdb1 rw" gives Device /dev/sdb1, MountPoint
// /mnt/a, FileSystem ext3.
std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> result;
    while (!text.empty()) {
        const auto fields = BlankSeparatedFields(NextLine(text), SIZE_MAX);
        // ID, parent, major:minor, root, mount point, options, optional fields, "-", type,
        // source, super options.
        const auto separator = std::find(fields.begin(), fields.end(), std::string_view("-"));
        if (fields.size() < 6 || separator - fields.begin() < 6 || fields.end() - separator < 3) {
            continue;
        }
        MountEntry entry{DecodeOctalEscapes(separator[2]), fs::path(DecodeOctalEscapes(fields[4])),
                         DecodeOctalEscapes(separator[1])};
        std::string_view options = fields[5];
        // Only an exact "ro" among the per-mount options sets ReadOnly; the super options after
        // the source are not read.
        while (!options.empty()) {
            const auto comma = options.find(',');
            if (options.substr(0, comma) == "ro") {
                entry.ReadOnly = true;
            }
            options =
                comma == std::string_view::npos ? std::string_view{} : options.substr(comma + 1);
        }
        result.push_back(std::move(entry));
    }
    return result;
}

// An unreadable mountinfo gives an empty mount table, leaving drive C and the drives variable
// only.
DriveSources DriveTable::SystemSources() {
    DriveSources sources;
    sources.UserDataHome = UserDataHome();
    sources.UserName = CurrentUserName();
    sources.Mounts = ParseMountInfo(ReadFileBytes("/proc/self/mountinfo").value_or(std::string()));
    if (const char* drives = std::getenv("VELLUMARK_DRIVES"); drives != nullptr) {
        sources.DrivesVariable = drives;
    }
    sources.IsRemovableDevice = &SystemIsRemovableDevice;
    sources.VolumeLabel = &SystemVolumeLabel;
    sources.ByUuidFolder = "/dev/disk/by-uuid";
    sources.Today = TodayDayNumber();
    return sources;
}

// The same subfolder DataFolderOn appends, under the absolute data home.
fs::path DriveTable::LettersFolder(const DriveSources& sources) {
    return Absolute(sources.UserDataHome) / "Harrowmere" / "Vellumark";
}

DriveTable DriveTable::FromSystem() {
    DriveSources sources = SystemSources();
    MakeFolders(sources.UserDataHome);
    const fs::path folder = LettersFolder(sources);
    return Load(std::move(sources), folder);
}

// The remembered letters from the folder replace whatever sources held before Build runs.
DriveTable DriveTable::Load(DriveSources sources, const fs::path& lettersFolder) {
    sources.Remembered = LoadDriveLetters(lettersFolder);
    DriveTable table = Build(sources);
    // Only what changed is written: most starts see the same volumes on the same day.
    if (table.m_remembered != sources.Remembered) {
        SaveDriveLetters(lettersFolder, table.m_remembered);
    }
    return table;
}

// Drive C first, then the mounted volumes, then the drives variable, which wins on any letter; the
// result is sorted by letter.
DriveTable DriveTable::Build(const DriveSources& sources) {
    DriveTable table;

    Drive home;
    // Drive C is always Fixed and rooted at the data home; it takes a label from the mount that
    // holds it but no UUID.
    home.Letter = 'C';
    home.Root = Absolute(sources.UserDataHome);
    home.Type = DriveType::Fixed;
    if (const MountEntry* mount = ContainingMount(home.Root, sources.Mounts)) {
        home.FileSystem = mount->FileSystem;
        home.VolumeName = LabelOf(*mount, sources);
    }
    table.m_drives.push_back(home);

    // A mount point listed twice was mounted over; the later line is the one in effect.
    std::map<fs::path, const MountEntry*> userMounts;
    // Relative mount points are skipped; the map keeps the last line per point and iterates in
    // sorted mount point order, which GiveLetters expects.
    for (const MountEntry& mount : sources.Mounts) {
        const fs::path point = Tidy(mount.MountPoint);
        if (point.is_absolute() && IsUserMountPoint(point, sources.UserName)) {
            userMounts[point] = &mount;
        }
    }
    std::vector<Drive> volumes;
    for (const auto& [point, mount] : userMounts) {
        // The system's own mounts (/, /boot, snaps) lie outside the user's folders already.
        if (mount->ReadOnly || IsPseudoFileSystem(mount->FileSystem)) {
            continue;
        }
        Drive drive;
        drive.Letter = '\0';
        drive.Root = point;
        drive.Type = TypeOfMount(*mount, sources);
        drive.FileSystem = mount->FileSystem;
        drive.VolumeName = LabelOf(*mount, sources);
        drive.Uuid = UuidOf(mount->Device, sources.ByUuidFolder);
        volumes.push_back(std::move(drive));
    }
    table.m_remembered = GiveLetters(volumes, sources.Remembered, sources.Today);
    // Volumes left without a letter are dropped; an unlabeled volume is named after its mount
    // folder only now, so that the remembered list keeps the bare label: /media/stick becomes
    // "stick".
    for (Drive& drive : volumes) {
        if (drive.Letter == '\0') {
            continue;
        }
        if (drive.VolumeName.empty()) {
            drive.VolumeName = drive.Root.filename().string();
        }
        table.m_drives.push_back(std::move(drive));
    }

    // A variable's drive takes the label only when its root is exactly a mount point, else its
    // folder name; it replaces a drive of the same letter, C included, but the remembered list is
    // not changed, so a replaced volume keeps its letter.
    for (const DriveOverride& entry : ParseDrivesVariable(sources.DrivesVariable)) {
        Drive drive;
        drive.Letter = entry.Letter;
        drive.Root = entry.Root;
        drive.Type = entry.Type;
        const MountEntry* mount = ContainingMount(entry.Root, sources.Mounts);
        if (mount != nullptr) {
            drive.FileSystem = mount->FileSystem;
            if (Tidy(mount->MountPoint) == entry.Root) {
                drive.VolumeName = LabelOf(*mount, sources);
            }
        }
        if (drive.VolumeName.empty()) {
            drive.VolumeName = entry.Root.filename().string();
        }
        const auto same = std::find_if(table.m_drives.begin(), table.m_drives.end(),
                                       [&](const Drive& d) { return d.Letter == drive.Letter; });
        if (same != table.m_drives.end()) {
            *same = std::move(drive);
        } else {
            table.m_drives.push_back(std::move(drive));
        }
    }

    // Letters A and B from the variable sort before C.
    std::sort(table.m_drives.begin(), table.m_drives.end(),
              [](const Drive& a, const Drive& b) { return a.Letter < b.Letter; });
    return table;
}

// The pointer points into m_remembered, so it stays usable only while the table lives unchanged.
const RememberedVolume* DriveTable::RememberedVolumeOf(char letter) const {
    const char upper = AsciiUpper(letter);
    const auto it = std::find_if(m_remembered.begin(), m_remembered.end(),
                                 [&](const RememberedVolume& r) { return r.Letter == upper; });
    return it == m_remembered.end() ? nullptr : &*it;
}

// A lower-case letter finds the same drive as its upper-case form.
const Drive* DriveTable::Find(char letter) const {
    const char upper = AsciiUpper(letter);
    const auto it = std::find_if(m_drives.begin(), m_drives.end(),
                                 [&](const Drive& d) { return d.Letter == upper; });
    return it == m_drives.end() ? nullptr : &*it;
}

// Ready means the root is a folder the process's real user may read, write and enter.
bool DriveTable::IsReady(char letter) const {
    const Drive* drive = Find(letter);
    if (drive == nullptr || drive->Root.empty()) {
        return false;
    }
    std::error_code error;
    return fs::is_directory(drive->Root, error) &&
           ::access(drive->Root.c_str(), R_OK | W_OK | X_OK) == 0;
}

// Null for an unknown letter, an empty root or a failed statvfs. Example: 1000 available blocks of
// 4096 bytes give 4,096,000.
std::optional<std::uint64_t> DriveTable::FreeSpace(char letter) const {
    const Drive* drive = Find(letter);
    if (drive == nullptr || drive->Root.empty()) {
        return std::nullopt;
    }
    struct statvfs info {};
    if (::statvfs(drive->Root.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // f_bavail: the blocks an ordinary user may still fill, not those kept for root.
    return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
}

// The drive whose root holds path with the most components wins, an earlier letter on a tie; roots
// are compared as written first, and through resolved links only when that fails. Example: C at
// /home/u/.local/share, D at /media/stick: /media/stick/x gets D at depth 3. With no match the
// answer is C even when C does not hold the path.
char DriveTable::DriveOfPath(const fs::path& path) const {
    const fs::path plain = Absolute(path);
    const fs::path resolved = Resolved(path);
    char best = 'C';
    std::size_t bestLength = 0;
    for (const Drive& drive : m_drives) {
        if (drive.Root.empty()) {
            continue;
        }
        std::size_t length = 0;
        const fs::path root = Absolute(drive.Root);
        if (IsWithin(plain, root)) {
            length = ComponentCount(root);
        } else if (const fs::path realRoot = Resolved(drive.Root); IsWithin(resolved, realRoot)) {
            // Symbolic links on either side: compare where they lead.
            length = ComponentCount(realRoot);
        }
        if (length > bestLength) {
            best = drive.Letter;
            bestLength = length;
        }
    }
    return best;
}

// The empty last component makes the path end in a separator; an unknown letter gives an empty
// path.
fs::path DriveTable::DataFolderOn(char letter) const {
    const Drive* drive = Find(letter);
    if (drive == nullptr) {
        return {};
    }
    return drive->Root / "Harrowmere" / "Vellumark" / "";
}

// Empty for a letter with no drive.
std::string DriveFolderText(const DriveTable& drives, char letter) {
    const Drive* drive = drives.Find(letter);
    if (drive == nullptr)
        return {};
    return FolderText(drive->Root);
}

// C is always "Home folder" whatever its label; others fall back to their type's name only when no
// label or folder name was found. Example: a variable entry "E=/" has no folder name, giving
// "Removable Storage (/)".
std::string DriveDisplayName(const Drive& drive) {
    std::string name = drive.VolumeName;
    if (drive.Letter == 'C') {
        name = "Home folder";
    } else if (name.empty()) {
        switch (drive.Type) {
        case DriveType::Removable:
            name = "Removable Storage";
            break;
        case DriveType::Fixed:
            name = "Hard Disk";
            break;
        case DriveType::Network:
            name = "Network Volume";
            break;
        case DriveType::CdRom:
            name = "CD Drive";
            break;
        }
    }
    return name + " (" + FolderText(drive.Root) + ")";
}

std::string FolderText(const fs::path& folder) {
    // HOME is used only when absolute, its trailing slashes dropped (a lone "/" kept); it is
    // replaced by "~" only at a component boundary: with HOME /home/u, /home/u/docs gives "~/docs"
    // while /home/u2 stays as it is.
    const std::string root = folder.lexically_normal().string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        std::string prefix = std::filesystem::path(home).lexically_normal().string();
        while (prefix.size() > 1 && prefix.back() == '/')
            prefix.pop_back();
        if (root == prefix)
            return "~";
        if (root.size() > prefix.size() && root.compare(0, prefix.size(), prefix) == 0 &&
            root[prefix.size()] == '/')
            return "~" + root.substr(prefix.size());
    }
    return root;
}

} // namespace vm
