#include "core/desktop/drive_table.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_store.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vm {
namespace {

bool FakeRemovable(std::string_view device) {
    return device == "sdb1" || device == "sdc";
}

std::string FakeLabel(std::string_view device) {
    return device == "sdb1" ? std::string("MY STICK") : std::string();
}

DriveSources Sources(std::vector<MountEntry> mounts, std::string variable = {}) {
    DriveSources sources;
    sources.UserDataHome = "/home/ann/.local/share";
    sources.UserName = "ann";
    sources.Mounts = std::move(mounts);
    sources.DrivesVariable = std::move(variable);
    sources.IsRemovableDevice = &FakeRemovable;
    sources.VolumeLabel = &FakeLabel;
    return sources;
}

using test::ScopedEnv;

TEST(ParseMountTable, DecodesEscapesAndSkipsShortLines) {
    const auto mounts = ParseMountTable("/dev/sdb1 /media/ann/MY\\040STICK vfat rw,nosuid 0 0\n"
                                        "garbage\n"
                                        "\n"
                                        "server:/export /mnt/back\\134slash\\011tab nfs4 rw 0 0\n"
                                        "/dev/sda2\t/\text4 rw 0 0");
    ASSERT_EQ(mounts.size(), 3U);
    EXPECT_EQ(mounts[0].Device, "/dev/sdb1");
    EXPECT_EQ(mounts[0].MountPoint, fs::path("/media/ann/MY STICK"));
    EXPECT_EQ(mounts[0].FileSystem, "vfat");
    EXPECT_EQ(mounts[1].Device, "server:/export");
    EXPECT_EQ(mounts[1].MountPoint, fs::path("/mnt/back\\slash\ttab"));
    EXPECT_EQ(mounts[1].FileSystem, "nfs4");
    EXPECT_EQ(mounts[2].MountPoint, fs::path("/"));
    EXPECT_EQ(mounts[2].FileSystem, "ext4");
}

TEST(DriveTable, DriveCIsTheUserDataFolderOnItsFileSystem) {
    const auto table =
        DriveTable::Build(Sources({{"/dev/sda2", "/", "ext4"}, {"/dev/sda3", "/home", "xfs"}}));
    const Drive* c = table.Find('C');
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Root, fs::path("/home/ann/.local/share"));
    EXPECT_EQ(c->Type, DriveType::Fixed);
    EXPECT_EQ(c->FileSystem, "xfs");
    EXPECT_EQ(table.Drives().size(), 1U) << "neither / nor /home is a user mount";
}

TEST(DriveTable, LettersFollowTheSortedUserMountPoints) {
    const auto table = DriveTable::Build(Sources({
        {"/dev/sdc1", "/mnt/zeta", "ext4"},
        {"/dev/sdb1", "/media/ann/STICK", "vfat"},
        {"proc", "/proc", "proc"},
        {"/dev/sda1", "/mnt", "ext4"},
        {"/dev/sdd1", "/mntx/a", "ext4"},
        {"/dev/sde1", "/run/media/ann/Disk", "ext4"},
        {"/dev/sdf1", "/run/media/bob/Other", "ext4"},
        {"/dev/sr0", "/media/cd", "iso9660"},
        {"tmpfs", "/run/user/1000", "tmpfs"},
    }));
    std::vector<std::pair<char, fs::path>> got;
    for (const Drive& drive : table.Drives()) {
        got.emplace_back(drive.Letter, drive.Root);
    }
    const std::vector<std::pair<char, fs::path>> expected{
        {'C', "/home/ann/.local/share"},
        {'D', "/media/ann/STICK"},
        {'E', "/media/cd"},
        {'F', "/mnt/zeta"},
        {'G', "/run/media/ann/Disk"},
    };
    EXPECT_EQ(got, expected);
}

TEST(DriveTable, MountPointMountedOverCountsOnce) {
    const auto table = DriveTable::Build(
        Sources({{"/dev/sdb1", "/mnt/x", "vfat"}, {"/dev/sr0", "/mnt/x", "iso9660"}}));
    ASSERT_EQ(table.Drives().size(), 2U);
    EXPECT_EQ(table.Find('D')->Type, DriveType::CdRom);
    EXPECT_EQ(table.Find('E'), nullptr);
}

struct TypeCase {
    const char* Device;
    const char* FileSystem;
    DriveType Expected;
};

class DriveTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(DriveTypeTest, TypeComesFromTheFileSystemAndTheDevice) {
    const TypeCase& param = GetParam();
    const auto table = DriveTable::Build(Sources({{param.Device, "/mnt/x", param.FileSystem}}));
    const Drive* d = table.Find('D');
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Type, param.Expected) << param.Device << " " << param.FileSystem;
    EXPECT_EQ(d->FileSystem, param.FileSystem);
}

INSTANTIATE_TEST_SUITE_P(Cases, DriveTypeTest,
                         testing::Values(TypeCase{"/dev/sr0", "iso9660", DriveType::CdRom},
                                         TypeCase{"/dev/sr0", "udf", DriveType::CdRom},
                                         TypeCase{"/dev/sdb1", "iso9660", DriveType::CdRom},
                                         TypeCase{"server:/export", "nfs", DriveType::Network},
                                         TypeCase{"server:/export", "nfs4", DriveType::Network},
                                         TypeCase{"//server/share", "cifs", DriveType::Network},
                                         TypeCase{"//server/share", "smb3", DriveType::Network},
                                         TypeCase{"ann@host:/", "sshfs", DriveType::Network},
                                         TypeCase{"ann@host:/", "fuse.sshfs", DriveType::Network},
                                         TypeCase{"/dev/sdb1", "vfat", DriveType::Removable},
                                         TypeCase{"/dev/sdc", "exfat", DriveType::Removable},
                                         TypeCase{"/dev/sda2", "ext4", DriveType::Fixed},
                                         TypeCase{"sdb1", "vfat", DriveType::Fixed},
                                         TypeCase{"ann@host:/", "fuse.ntfs-3g", DriveType::Fixed}));

struct LeftOutCase {
    MountEntry Mount;
    const char* Why;
};

class SystemMountTest : public testing::TestWithParam<LeftOutCase> {};

TEST_P(SystemMountTest, GetsNoLetter) {
    const auto table = DriveTable::Build(Sources({GetParam().Mount}));
    EXPECT_EQ(table.Drives().size(), 1U) << GetParam().Why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemMountTest,
    testing::Values(LeftOutCase{{"tmpfs", "/mnt/x", "tmpfs"}, "pseudo file system"},
                    LeftOutCase{{"/dev/loop3", "/mnt/core", "squashfs"}, "system image"},
                    LeftOutCase{{"overlay", "/mnt/o", "overlay"}, "pseudo file system"},
                    LeftOutCase{{"/dev/sdb1", "/media/ann/STICK", "vfat", true}, "read-only"},
                    LeftOutCase{{"/dev/sda1", "/mnt", "ext4"}, "the folder itself"},
                    LeftOutCase{{"/dev/sda1", "/boot", "ext4"}, "system mount"}));

TEST(ParseMountInfo, ReadsTypeSourceAndReadOnly) {
    const auto mounts = ParseMountInfo(
        "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard\n"
        "90 27 8:17 / /media/ann/MY\\040STICK rw,nosuid,nodev shared:5 master:1 - vfat "
        "/dev/sdb1 rw,uid=1000\n"
        "91 27 8:33 / /media/ann/CD ro,nosuid shared:7 - iso9660 /dev/sr0 ro\n"
        "too short\n"
        "92 27 0:50 / /mnt/x rw - tmpfs\n");
    ASSERT_EQ(mounts.size(), 3U);
    EXPECT_EQ(mounts[0].MountPoint, fs::path("/"));
    EXPECT_EQ(mounts[0].Device, "/dev/vda");
    EXPECT_EQ(mounts[1].MountPoint, fs::path("/media/ann/MY STICK"));
    EXPECT_EQ(mounts[1].FileSystem, "vfat");
    EXPECT_EQ(mounts[1].Device, "/dev/sdb1");
    EXPECT_FALSE(mounts[1].ReadOnly);
    EXPECT_TRUE(mounts[2].ReadOnly);
    EXPECT_EQ(mounts[2].FileSystem, "iso9660");
}

TEST(DriveTable, VolumeNameIsTheLabelElseTheMountPointsName) {
    const auto table = DriveTable::Build(Sources(
        {{"/dev/sdb1", "/media/ann/4A2C-11F0", "vfat"}, {"/dev/sda5", "/mnt/data", "ext4"}}));
    EXPECT_EQ(table.Find('D')->VolumeName, "MY STICK");
    EXPECT_EQ(table.Find('E')->VolumeName, "data");
}

TEST(DriveTable, LettersStopAtZ) {
    std::vector<MountEntry> mounts;
    for (int i = 0; i < 30; ++i) {
        const std::string name = (i < 10 ? "/mnt/d0" : "/mnt/d") + std::to_string(i);
        mounts.push_back({"/dev/sda1", name, "ext4"});
    }
    const auto table = DriveTable::Build(Sources(mounts));
    ASSERT_EQ(table.Drives().size(), 24U); // C and D to Z
    EXPECT_EQ(table.Drives().back().Letter, 'Z');
    EXPECT_EQ(table.Drives().back().Root, fs::path("/mnt/d22"));
}

TEST(DriveTable, FindTakesEitherCase) {
    const auto table = DriveTable::Build(Sources({{"/dev/sdb1", "/mnt/x", "vfat"}}));
    ASSERT_NE(table.Find('d'), nullptr);
    EXPECT_EQ(table.Find('d'), table.Find('D'));
    EXPECT_EQ(table.Find('c'), table.Find('C'));
    EXPECT_EQ(table.Find('Q'), nullptr);
}

struct VariableCase {
    const char* Variable;
    char Letter;
    std::optional<fs::path> Root; // nothing: no such drive
    DriveType Type;
};

class DrivesVariableTest : public testing::TestWithParam<VariableCase> {};

TEST_P(DrivesVariableTest, AddsOrReplacesEntries) {
    const VariableCase& param = GetParam();
    const auto table =
        DriveTable::Build(Sources({{"/dev/sdb1", "/media/ann/STICK", "vfat"}}, param.Variable));
    const Drive* drive = table.Find(param.Letter);
    if (!param.Root) {
        EXPECT_EQ(drive, nullptr) << param.Variable;
        return;
    }
    ASSERT_NE(drive, nullptr) << param.Variable;
    EXPECT_EQ(drive->Root, *param.Root) << param.Variable;
    EXPECT_EQ(drive->Type, param.Type) << param.Variable;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrivesVariableTest,
    testing::Values(
        VariableCase{"E=/tmp/stick", 'E', fs::path("/tmp/stick"), DriveType::Removable},
        VariableCase{"e=/srv/share:network", 'E', fs::path("/srv/share"), DriveType::Network},
        VariableCase{"F=/srv/disk:FIXED", 'F', fs::path("/srv/disk"), DriveType::Fixed},
        VariableCase{"G=/srv/cd:cdrom", 'G', fs::path("/srv/cd"), DriveType::CdRom},
        VariableCase{"H=/srv/r:removable", 'H', fs::path("/srv/r"), DriveType::Removable},
        VariableCase{"D=/srv/other:fixed", 'D', fs::path("/srv/other"), DriveType::Fixed},
        VariableCase{"C=/srv/home", 'C', fs::path("/srv/home"), DriveType::Removable},
        VariableCase{" E=/a ; ;F=/b:network;", 'F', fs::path("/b"), DriveType::Network},
        VariableCase{" E=/a ; ;F=/b:network;", 'E', fs::path("/a"), DriveType::Removable},
        VariableCase{"E=/mnt/a:b/c", 'E', fs::path("/mnt/a:b/c"), DriveType::Removable},
        VariableCase{"E=/tmp/stick/", 'E', fs::path("/tmp/stick"), DriveType::Removable},
        VariableCase{"E/tmp", 'E', std::nullopt, DriveType::Fixed},
        VariableCase{"=/tmp", 'E', std::nullopt, DriveType::Fixed},
        VariableCase{"EE=/tmp", 'E', std::nullopt, DriveType::Fixed},
        VariableCase{"E=relative/path", 'E', std::nullopt, DriveType::Fixed},
        VariableCase{"E=", 'E', std::nullopt, DriveType::Fixed},
        VariableCase{"E=/tmp:floppy", 'E', std::nullopt, DriveType::Fixed},
        VariableCase{"E=/tmp:", 'E', std::nullopt, DriveType::Fixed},
        VariableCase{"E=:network", 'E', std::nullopt, DriveType::Fixed},
        VariableCase{"1=/tmp", 'E', std::nullopt, DriveType::Fixed}));

TEST(DrivesVariable, ReplacedMountDisappearsAndOthersStay) {
    const auto table = DriveTable::Build(
        Sources({{"/dev/sdb1", "/media/ann/STICK", "vfat"}, {"/dev/sdc1", "/mnt/two", "ext4"}},
                "D=/srv/other:fixed;bad;G=/srv/g"));
    std::string letters;
    for (const Drive& drive : table.Drives()) {
        letters += drive.Letter;
    }
    EXPECT_EQ(letters, "CDEG");
    EXPECT_EQ(table.Find('E')->Root, fs::path("/mnt/two"));
    EXPECT_EQ(table.Find('G')->VolumeName, "g");
}

struct PathCase {
    const char* Path;
    char Expected;
};

class DriveOfPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(DriveOfPathTest, LongestRootMatchingWholeComponents) {
    const auto table =
        DriveTable::Build(Sources({{"/dev/sdb1", "/mnt/a", "vfat"}}, "E=/mnt/a/inner"));
    EXPECT_EQ(table.DriveOfPath(GetParam().Path), GetParam().Expected) << GetParam().Path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriveOfPathTest,
    testing::Values(PathCase{"/mnt/a", 'D'}, PathCase{"/mnt/a/", 'D'}, PathCase{"/mnt/a/x/y", 'D'},
                    PathCase{"/mnt/ab", 'C'}, PathCase{"/mnt/ab/x", 'C'},
                    PathCase{"/mnt/a/inner/z", 'E'}, PathCase{"/mnt/a/innerx", 'D'},
                    PathCase{"/mnt/a/inner/../z", 'D'}, PathCase{"/mnt/a/../ab", 'C'},
                    PathCase{"/home/ann/.local/share/Harrowmere", 'C'}, PathCase{"/etc", 'C'},
                    PathCase{"/", 'C'}));

TEST(DriveTable, DriveOfPathSeesThroughSymbolicLinks) {
    test::TempStore dir;
    const fs::path base = dir.Root();
    fs::create_directories(base / "real" / "sub");
    fs::create_directory_symlink(base / "real", base / "link");

    const auto viaReal = DriveTable::Build(Sources({}, "E=" + (base / "real").string()));
    EXPECT_EQ(viaReal.DriveOfPath(base / "link" / "sub"), 'E');
    const auto viaLink = DriveTable::Build(Sources({}, "E=" + (base / "link").string()));
    EXPECT_EQ(viaLink.DriveOfPath(base / "real" / "sub"), 'E');
}

TEST(DriveTable, ReadyAndFreeSpaceNeedAnExistingFolder) {
    test::TempStore dir;
    const fs::path base = dir.Root();
    std::ofstream(base / "file") << "x";
    const auto table =
        DriveTable::Build(Sources({}, "E=" + base.string() + ";F=" + (base / "missing").string() +
                                          ";G=" + (base / "file").string()));

    EXPECT_TRUE(table.IsReady('E'));
    EXPECT_TRUE(table.IsReady('e'));
    const auto free = table.FreeSpace('E');
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0U);

    EXPECT_FALSE(table.IsReady('F'));
    EXPECT_FALSE(table.FreeSpace('F').has_value());
    EXPECT_FALSE(table.IsReady('G'));
    EXPECT_FALSE(table.IsReady('Q'));
    EXPECT_FALSE(table.FreeSpace('Q').has_value());
}

TEST(DriveTable, ReadOnlyFolderIsNotReady) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the super-user may write anywhere";
    }
    test::TempStore dir;
    const fs::path folder = dir.Root() / "locked";
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0500);
    const auto table = DriveTable::Build(Sources({}, "E=" + folder.string()));
    EXPECT_FALSE(table.IsReady('E'));
    ::chmod(folder.c_str(), 0700);
}

TEST(DriveTable, DataFolderOnADrive) {
    const auto table = DriveTable::Build(Sources({}, "E=/srv/stick/"));
    EXPECT_EQ(table.DataFolderOn('e').string(), "/srv/stick/Harrowmere/Vellumark/");
    EXPECT_EQ(table.DataFolderOn('C').string(), "/home/ann/.local/share/Harrowmere/Vellumark/");
    EXPECT_TRUE(table.DataFolderOn('Q').empty());
}

TEST(DriveTableFromSystem, UsesTheXdgDataHomeAndTheDrivesVariable) {
    test::TempStore dir;
    const fs::path base = dir.Root();
    const fs::path data = base / "fresh" / "data";
    fs::create_directory(base / "stick");
    const std::string drives = "E=" + (base / "stick").string() + ":fixed";
    ScopedEnv xdg("XDG_DATA_HOME", data.c_str());
    ScopedEnv variable("VELLUMARK_DRIVES", drives.c_str());

    const auto table = DriveTable::FromSystem();
    ASSERT_NE(table.Find('C'), nullptr);
    EXPECT_EQ(table.Find('C')->Root, data);
    EXPECT_TRUE(table.IsReady('C')) << "a missing data home is created";
    ASSERT_NE(table.Find('E'), nullptr);
    EXPECT_EQ(table.Find('E')->Type, DriveType::Fixed);
    EXPECT_TRUE(table.IsReady('E'));
    EXPECT_EQ(table.DriveOfPath(base / "stick" / "x"), 'E');
}

TEST(DriveTableFromSystem, UnsetOrRelativeXdgDataHomeFallsBackToHome) {
    test::TempStore dir;
    const fs::path home = dir.Root();
    ScopedEnv homeVariable("HOME", home.c_str());
    ScopedEnv variable("VELLUMARK_DRIVES", nullptr);
    for (const char* value : {static_cast<const char*>(nullptr), "relative/data"}) {
        ScopedEnv xdg("XDG_DATA_HOME", value);
        const auto table = DriveTable::FromSystem();
        EXPECT_EQ(table.Find('C')->Root, home / ".local" / "share");
        EXPECT_TRUE(table.IsReady('C'));
    }
}

// Two sticks whose file systems carry UUIDs, as the system presents them: device nodes, a
// by-uuid folder of links to them and mountinfo lines; the letters are kept in a folder of
// their own, as across restarts.
class RememberedLetters : public testing::Test {
protected:
    void SetUp() override {
        m_base = m_dir.Root();
        fs::create_directories(m_base / "dev");
        fs::create_directories(m_base / "by-uuid");
        fs::create_directories(m_base / "letters");
        for (const char* device : {"sdb1", "sdc1", "sdd1"}) {
            std::ofstream(m_base / "dev" / device) << device;
        }
        fs::create_symlink(m_base / "dev" / "sdb1", m_base / "by-uuid" / "1111-AAAA");
        fs::create_symlink(m_base / "dev" / "sdc1", m_base / "by-uuid" / "2222-BBBB");
    }

    // A start (or a table rebuilt after a mount) with these sticks mounted.
    DriveTable Start(std::initializer_list<const char*> sticks, std::int32_t today = 46000) {
        std::string mountInfo = "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n";
        int id = 90;
        for (const char* stick : sticks) {
            const std::string name = stick;
            const std::string device = m_deviceOf.contains(name) ? m_deviceOf[name]
                                       : name == "ALPHA"         ? "sdb1"
                                       : name == "BETA"          ? "sdc1"
                                                                 : "sdd1";
            mountInfo += std::to_string(id++) + " 27 8:17 / /media/ann/" + name +
                         " rw,nosuid shared:5 - vfat " + (m_base / "dev" / device).string() +
                         " rw\n";
        }
        DriveSources sources = Sources({});
        sources.Mounts = ParseMountInfo(mountInfo);
        sources.ByUuidFolder = m_base / "by-uuid";
        sources.Today = today;
        return DriveTable::Load(sources, m_base / "letters");
    }

    static std::string Letters(const DriveTable& table) {
        std::string result;
        for (const Drive& drive : table.Drives()) {
            result += drive.Letter;
            result += "=" + drive.Root.filename().string() + " ";
        }
        return result;
    }

    test::TempStore m_dir;
    fs::path m_base;
    std::map<std::string, std::string> m_deviceOf; // mount point name to device
};

TEST_F(RememberedLetters, SticksKeepTheirLettersWhateverTheOrder) {
    // BETA sorts after ALPHA: in mount order BETA would be D whenever ALPHA is missing.
    EXPECT_EQ(Letters(Start({"BETA"})), "C=share D=BETA ");
    EXPECT_EQ(Letters(Start({"ALPHA", "BETA"})), "C=share D=BETA E=ALPHA ");
    EXPECT_EQ(Letters(Start({"ALPHA"})), "C=share E=ALPHA ");
    EXPECT_EQ(Letters(Start({})), "C=share ");
    EXPECT_EQ(Letters(Start({"ALPHA", "BETA"})), "C=share D=BETA E=ALPHA ");

    // A third stick takes the next letter and moves neither of the others.
    EXPECT_EQ(Letters(Start({"ALPHA", "BETA", "GAMMA"})), "C=share D=BETA E=ALPHA F=GAMMA ");
    EXPECT_EQ(Letters(Start({"GAMMA"})), "C=share F=GAMMA ");
}

TEST_F(RememberedLetters, TheUuidNamesTheStickNotItsLabel) {
    EXPECT_EQ(Letters(Start({"ALPHA", "BETA"})), "C=share D=ALPHA E=BETA ");
    // ALPHA's stick relabelled NEW, and another stick that took the name ALPHA.
    m_deviceOf = {{"NEW", "sdb1"}, {"ALPHA", "sdd1"}};
    const DriveTable relabelled = Start({"NEW", "ALPHA"});
    EXPECT_EQ(Letters(relabelled), "C=share D=NEW F=ALPHA ");
    EXPECT_EQ(relabelled.Find('D')->Uuid, "1111-AAAA");
    EXPECT_EQ(relabelled.RememberedVolumeOf('D')->Label, "");
    EXPECT_EQ(relabelled.RememberedVolumeOf('D')->MountPoint, "/media/ann/NEW");
}

TEST_F(RememberedLetters, WithoutUuidTheLabelAndMountPointName) {
    EXPECT_EQ(Letters(Start({"GAMMA", "BETA"})), "C=share D=BETA E=GAMMA ");
    EXPECT_EQ(Letters(Start({"GAMMA"})), "C=share E=GAMMA ");
    const DriveTable none = Start({});
    const RememberedVolume* gamma = none.RememberedVolumeOf('e');
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(gamma->Uuid, "");
    EXPECT_EQ(gamma->Label, "");
    EXPECT_EQ(gamma->MountPoint, "/media/ann/GAMMA");
}

TEST_F(RememberedLetters, WhenEveryLetterIsHeldTheLongestUnseenGivesItsLetterUp) {
    std::vector<RememberedVolume> held;
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        held.push_back({letter, std::string("U-") + letter, "", "/media/ann/old", 45000 + letter});
    }
    held[5].LastSeen = 100; // I
    ASSERT_FALSE(SaveDriveLetters(m_base / "letters", held));
    const DriveTable table = Start({"ALPHA"});
    EXPECT_EQ(Letters(table), "C=share I=ALPHA ");
    EXPECT_EQ(table.RememberedVolumeOf('I')->Uuid, "1111-AAAA");
    EXPECT_EQ(table.RememberedVolumeOf('J')->Uuid, "U-J");
}

TEST_F(RememberedLetters, KnownVolumesOnTheSameDayAreNotWrittenAgain) {
    Start({"ALPHA"});
    const fs::path file = m_base / "letters" / "Drive Letters.ini";
    ASSERT_TRUE(fs::exists(file));
    // A line the reader skips; a save would drop it.
    std::ofstream(file, std::ios::app) << "not a volume\r\n";
    const auto size = fs::file_size(file);
    Start({"ALPHA"});
    EXPECT_EQ(fs::file_size(file), size);
    Start({"ALPHA"}, 46001);
    EXPECT_LT(fs::file_size(file), size);
    EXPECT_EQ(LoadDriveLetters(m_base / "letters").front().LastSeen, 46001);
}

} // namespace
} // namespace vm
