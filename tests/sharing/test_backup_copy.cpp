/*
 * Tests the backup copy helpers on real files in temporary folders. CopyOverKeepingReplaced puts a
 * source file over a target and moves the old target into a "Replaced" folder beside it.
 * KeepReplacedCopy files a copy in that folder and prunes older copies. ReplacedCopyName builds
 * the kept copy's name from a file name and a time. The copy helpers return a value that tests
 * false on success and true on failure, so the failure cases assert true and then check that the
 * target's bytes and its folder's listing did not change.
 */
#include "core/backup_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/backup_sync_rules.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// A fixed clock in Unix seconds. Tests add offsets to it, so which file is older never depends on
// the real time.
constexpr std::int64_t Base = 1700000000;

std::chrono::system_clock::time_point At(std::int64_t unixSeconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds));
}

// Lists the sorted file names directly in a folder. The error_code overload makes a missing folder
// give an empty list instead of throwing, and sorting lets the result be compared with a literal
// list.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class BackupCopyTest : public ::testing::Test {
protected:
    // The source is dated 100 seconds after the target, so the kept copy's time can be told apart
    // from the new file's time.
    void SetUp() override {
        m_source = m_from.Folder() / "Projects.txt";
        m_target = m_to.Folder() / "Projects.txt";
        WriteBytes(m_source, "7\r\n1,\"New\",\"Maths\",45000,0,-2,\"\"\r\n");
        fs::last_write_time(m_source, FileTimeOfUnixSeconds(Base + 100));
        WriteBytes(m_target, "old contents");
        fs::last_write_time(m_target, FileTimeOfUnixSeconds(Base));
    }

    test::TempStore m_from;
    test::TempStore m_to;
    fs::path m_source;
    fs::path m_target;
};

TEST_F(BackupCopyTest, ReplacesTheTargetAndKeepsTheSourceTime) {
    ASSERT_FALSE(CopyOverKeepingReplaced(m_source, m_target, At(Base + 200)));
    EXPECT_EQ(ReadBytes(m_target), ReadBytes(m_source));
    // The replaced target takes the source's modification time (Base + 100), not the moment of
    // copying (Base + 200).
    EXPECT_EQ(fs::last_write_time(m_target), fs::last_write_time(m_source));
    // Nothing but the target and the kept copy is left behind.
    EXPECT_EQ(Names(m_to.Folder()), (std::vector<std::string>{"Projects.txt", "Replaced"}));
}

TEST_F(BackupCopyTest, KeepsTheReplacedFileWithItsTimeInReplaced) {
    ASSERT_FALSE(CopyOverKeepingReplaced(m_source, m_target, At(Base + 200)));
    // The kept name comes from the time passed to the copy (Base + 200). The kept file's
    // modification time stays at the replaced file's own time (Base).
    const fs::path kept =
        m_to.Folder() / "Replaced" / ReplacedCopyName("Projects.txt", At(Base + 200));
    EXPECT_EQ(ReadBytes(kept), "old contents");
    EXPECT_EQ(fs::last_write_time(kept), FileTimeOfUnixSeconds(Base));
    EXPECT_TRUE(kept.filename().string().starts_with("Projects 20"));
    EXPECT_TRUE(kept.filename().string().ends_with(".txt"));
}

TEST_F(BackupCopyTest, NewTargetNeedsNoReplacedCopy) {
    const fs::path fresh = m_to.Folder() / "Portable Settings";
    // A target that does not exist yet has nothing to keep, so no Replaced folder may appear.
    ASSERT_FALSE(CopyOverKeepingReplaced(m_source, fresh, At(Base)));
    EXPECT_EQ(ReadBytes(fresh), ReadBytes(m_source));
    EXPECT_FALSE(fs::exists(m_to.Folder() / "Replaced"));
}

TEST_F(BackupCopyTest, FailedCopiesLeaveTheTargetAsItWas) {
    // Each case breaks a fresh pair of stores in one way. It then expects failure, with the
    // target's bytes and the folder listing unchanged.
    struct Case {
        const char* Name;
        void (*Break)(const fs::path& source, const fs::path& target);
    };
    const Case cases[] = {
        {"source missing",
         [](const fs::path& source, const fs::path&) {
             fs::remove(source);
         }},
        {"source is a folder",
         [](const fs::path& source, const fs::path&) {
             fs::remove(source);
             fs::create_directory(source);
         }},
        // Without a place for the replaced copy nothing may be replaced.
        {"Replaced cannot be made",
         [](const fs::path&, const fs::path& target) {
             WriteBytes(target.parent_path() / "Replaced", "a file in the way");
         }},
    };
    for (const Case& c : cases) {
        test::TempStore from;
        test::TempStore to;
        const fs::path source = from.Folder() / "Projects.txt";
        const fs::path target = to.Folder() / "Projects.txt";
        WriteBytes(source, "new contents");
        WriteBytes(target, "old contents");
        c.Break(source, target);
        // The folder is listed after Break, so the file blocking Replaced is part of the expected
        // listing. Any extra name afterwards would be a leftover temporary file.
        const auto before = Names(to.Folder());
        EXPECT_TRUE(CopyOverKeepingReplaced(source, target, At(Base))) << c.Name;
        EXPECT_EQ(ReadBytes(target), "old contents") << c.Name;
        EXPECT_EQ(Names(to.Folder()), before) << c.Name << ": a temporary file was left";
    }
}

// A folder in place of the target makes the copy fail. The folder is neither replaced nor moved
// into Replaced.
TEST_F(BackupCopyTest, TargetThatIsAFolderIsNotReplaced) {
    fs::remove(m_target);
    fs::create_directory(m_target);
    EXPECT_TRUE(CopyOverKeepingReplaced(m_source, m_target, At(Base)));
    EXPECT_TRUE(fs::is_directory(m_target));
    EXPECT_EQ(Names(m_to.Folder()), std::vector<std::string>{"Projects.txt"});
}

// Twelve copies of Projects.txt go into Replaced: versions 0 to 2 at Base, and version i from 3 on
// at Base + i·60. Whether or not the three same-second copies share a name, only versions 2 to 11
// may remain, which is ten copies. The Subjects copy is older than all of them yet must survive,
// so pruning counts copies per original name.
TEST_F(BackupCopyTest, KeepsTheNewestTenCopiesPerFile) {
    const fs::path replaced = m_to.Folder() / "Replaced";
    const fs::path other = m_to.Folder() / "Subjects.txt";
    WriteBytes(other, "subjects");
    ASSERT_FALSE(KeepReplacedCopy(other, replaced, At(Base)));
    // Twelve replacements, three of them in one second.
    for (int i = 0; i < 12; ++i) {
        WriteBytes(m_target, "version " + std::to_string(i));
        const std::int64_t second = Base + (i < 3 ? 0 : i * 60);
        ASSERT_FALSE(KeepReplacedCopy(m_target, replaced, At(second))) << i;
    }
    std::vector<std::string> contents;
    int projectCopies = 0;
    for (const auto& name : Names(replaced)) {
        if (!name.starts_with("Projects "))
            continue;
        ++projectCopies;
        contents.push_back(ReadBytes(replaced / name));
    }
    EXPECT_EQ(projectCopies, 10);
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(std::count(contents.begin(), contents.end(), "version 0"), 0);
    EXPECT_EQ(std::count(contents.begin(), contents.end(), "version 1"), 0);
    EXPECT_EQ(std::count(contents.begin(), contents.end(), "version 2"), 1);
    EXPECT_EQ(std::count(contents.begin(), contents.end(), "version 11"), 1);
    // Another file's copies and foreign files are left alone.
    EXPECT_TRUE(fs::exists(replaced / ReplacedCopyName("Subjects.txt", At(Base))));
}

// Only the name's length is compared with the sample, so the time stamp is checked by its width. A
// name without an extension gets no dot.
TEST(ReplacedCopyName, KeepsTheExtensionLast) {
    const std::string projects = ReplacedCopyName("Projects.txt", At(Base));
    const std::string settings = ReplacedCopyName("Portable Settings", At(Base));
    EXPECT_TRUE(projects.starts_with("Projects ") && projects.ends_with(".txt")) << projects;
    EXPECT_EQ(projects.size(), std::string("Projects 2023-11-14 22-13-20.txt").size());
    EXPECT_TRUE(settings.starts_with("Portable Settings ")) << settings;
    EXPECT_EQ(settings.find('.'), std::string::npos);
}

} // namespace
} // namespace vm
