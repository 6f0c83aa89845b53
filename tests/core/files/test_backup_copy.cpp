/*
 * Tests copying one file over another while keeping the replaced version in a Replaced folder
 * beside the target, along with related helpers. CopyOverKeepingReplaced first keeps the old
 * target through KeepReplacedCopy, named by ReplacedCopyName from the given time, then puts the
 * source in place with the source's modification time. A failure must leave the target and its
 * folder as they were. KeepReplacedCopy keeps at most ten real copies per file, CopyToNewFile and
 * CopyToFreeName never overwrite, and RemoveLeftoverTemporaryFiles clears the program's own stale
 * temporary files. Errors come back as an optional value that is empty on success.
 */
#include "core/files/backup_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/backup/backup_sync_rules.h"
#include "core/files/posix_file.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// A fixed base time keeps copy names and file times reproducible; offsets from it put the copies
// in order.
constexpr std::int64_t BaseSeconds = 1700000000;

// Turns Unix seconds into the time point the copy functions take as the current time.
std::chrono::system_clock::time_point At(std::int64_t unixSeconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds));
}

// Sorted, so folder contents compare whatever the directory order; an unreadable folder gives an
// empty list instead of throwing.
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
    // The source is 100 seconds newer than the target, so the outcome shows whose time was kept.
    void SetUp() override {
        m_source = m_from.Folder() / "Projects.txt";
        m_target = m_to.Folder() / "Projects.txt";
        WriteBytes(m_source, "7\r\n1,\"New\",\"Maths\",45000,0,-2,\"\"\r\n");
        fs::last_write_time(m_source, FileTimeOfUnixSeconds(BaseSeconds + 100));
        WriteBytes(m_target, "old contents");
        fs::last_write_time(m_target, FileTimeOfUnixSeconds(BaseSeconds));
    }

    test::TempStore m_from;
    test::TempStore m_to;
    fs::path m_source;
    fs::path m_target;
};

TEST_F(BackupCopyTest, ReplacesTheTargetAndKeepsTheSourceTime) {
    ASSERT_FALSE(CopyOverKeepingReplaced(m_source, m_target, At(BaseSeconds + 200)));
    EXPECT_EQ(ReadBytes(m_target), ReadBytes(m_source));
    // The target takes the source's time, not the time passed in.
    EXPECT_EQ(fs::last_write_time(m_target), fs::last_write_time(m_source));
    // Nothing but the target and the kept copy is left behind.
    EXPECT_EQ(Names(m_to.Folder()), (std::vector<std::string>{"Projects.txt", "Replaced"}));
}

TEST_F(BackupCopyTest, KeepsTheReplacedFileWithItsTimeInReplaced) {
    ASSERT_FALSE(CopyOverKeepingReplaced(m_source, m_target, At(BaseSeconds + 200)));
    const fs::path kept =
        m_to.Folder() / "Replaced" / ReplacedCopyName("Projects.txt", At(BaseSeconds + 200));
    EXPECT_EQ(ReadBytes(kept), "old contents");
    // The kept copy retains the replaced file's own time, not the time of the copy.
    EXPECT_EQ(fs::last_write_time(kept), FileTimeOfUnixSeconds(BaseSeconds));
    EXPECT_TRUE(kept.filename().string().starts_with("Projects 20"));
    EXPECT_TRUE(kept.filename().string().ends_with(".txt"));
}

TEST_F(BackupCopyTest, NewTargetNeedsNoReplacedCopy) {
    const fs::path fresh = m_to.Folder() / "Portable Settings";
    ASSERT_FALSE(CopyOverKeepingReplaced(m_source, fresh, At(BaseSeconds)));
    EXPECT_EQ(ReadBytes(fresh), ReadBytes(m_source));
    // With nothing to replace, no Replaced folder is made at all.
    EXPECT_FALSE(fs::exists(m_to.Folder() / "Replaced"));
}

TEST_F(BackupCopyTest, FailedCopiesLeaveTheTargetAsItWas) {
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
             // A plain file named Replaced blocks the folder from being made.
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
        // Taken after the breaking step, so the comparison sees only what the copy itself leaves.
        const auto before = Names(to.Folder());
        // A non-empty result means failure; the old contents must survive and no temporary file
        // may remain.
        EXPECT_TRUE(CopyOverKeepingReplaced(source, target, At(BaseSeconds))) << c.Name;
        EXPECT_EQ(ReadBytes(target), "old contents") << c.Name;
        EXPECT_EQ(Names(to.Folder()), before) << c.Name << ": a temporary file was left";
    }
}

TEST_F(BackupCopyTest, TargetThatIsAFolderIsNotReplaced) {
    fs::remove(m_target);
    fs::create_directory(m_target);
    // Copying over a folder fails, the folder is left as it is, and no Replaced folder is made.
    EXPECT_TRUE(CopyOverKeepingReplaced(m_source, m_target, At(BaseSeconds)));
    EXPECT_TRUE(fs::is_directory(m_target));
    EXPECT_EQ(Names(m_to.Folder()), std::vector<std::string>{"Projects.txt"});
}

TEST_F(BackupCopyTest, KeepsTheNewestTenCopiesPerFile) {
    const fs::path replaced = m_to.Folder() / "Replaced";
    const fs::path other = m_to.Folder() / "Subjects.txt";
    WriteBytes(other, "subjects");
    // A Subjects copy made before the Projects copies checks that copies are counted per file
    // name.
    ASSERT_FALSE(KeepReplacedCopy(other, replaced, At(BaseSeconds)));
    // Twelve replacements, three of them in one second.
    for (int i = 0; i < 12; ++i) {
        WriteBytes(m_target, "version " + std::to_string(i));
        // Versions 0 to 2 are kept in the same second and the rest at later minutes. The checks
        // below expect versions 0 and 1 gone and ten Projects copies left, with version 11 the
        // newest.
        const std::int64_t second = BaseSeconds + (i < 3 ? 0 : i * 60);
        ASSERT_FALSE(KeepReplacedCopy(m_target, replaced, At(second))) << i;
    }
    std::vector<std::string> contents;
    int projectCopies = 0;
    // Only names starting with Projects and a space count, so the Subjects copy is left out.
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
    EXPECT_TRUE(fs::exists(replaced / ReplacedCopyName("Subjects.txt", At(BaseSeconds))));
}

TEST_F(BackupCopyTest, OnlyRealCopiesCountTowardsTheTen) {
    const fs::path replaced = m_to.Folder() / "Replaced";
    // Ten real copies one minute apart fill the allowance.
    for (int i = 0; i < 10; ++i) {
        WriteBytes(m_target, "version " + std::to_string(i));
        ASSERT_FALSE(KeepReplacedCopy(m_target, replaced, At(BaseSeconds + i * 60))) << i;
    }
    // Named like the newest copies, but a folder and a link: they hold no version.
    fs::create_directory(replaced / ReplacedCopyName("Projects.txt", At(BaseSeconds + 100000)));
    fs::create_symlink(replaced / "elsewhere",
                       replaced / ReplacedCopyName("Projects.txt", At(BaseSeconds + 100060)));
    WriteBytes(m_target, "version 10");
    // The folder and the link carry names newer than every real copy, so if they counted, the real
    // newest copies would be pruned. Instead the eleventh real copy must push out version 0.
    ASSERT_FALSE(KeepReplacedCopy(m_target, replaced, At(BaseSeconds + 600)));

    std::vector<std::string> kept;
    // symlink_status does not follow the link, so only regular files are read.
    for (const auto& entry : fs::directory_iterator(replaced))
        if (fs::is_regular_file(fs::symlink_status(entry.path())))
            kept.push_back(ReadBytes(entry.path()));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept.size(), 10U);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "version 0"), 0) << "the oldest goes";
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "version 1"), 1);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "version 10"), 1);
}

TEST_F(BackupCopyTest, CopyOverALinkReplacesItsTargetAndKeepsTheLink) {
    // The target becomes a link to a file in another folder, as when the data is kept in a synced
    // folder.
    const fs::path elsewhere = m_to.Root() / "synced" / "Projects.txt";
    fs::create_directories(elsewhere.parent_path());
    fs::rename(m_target, elsewhere);
    fs::create_symlink(elsewhere, m_target);

    fs::path kept;
    // The optional last argument receives the path of the kept copy.
    ASSERT_FALSE(CopyOverKeepingReplaced(m_source, m_target, At(BaseSeconds), &kept));

    // The link stays. The file it names gets the new contents and the source's time, and the kept
    // copy goes beside the link, not beside the linked file.
    EXPECT_TRUE(fs::is_symlink(m_target));
    EXPECT_EQ(ReadBytes(elsewhere), ReadBytes(m_source));
    EXPECT_EQ(fs::last_write_time(elsewhere), FileTimeOfUnixSeconds(BaseSeconds + 100));
    EXPECT_EQ(kept.parent_path(), m_to.Folder() / "Replaced");
    EXPECT_EQ(ReadBytes(kept), "old contents");
    // Nothing temporary or kept appears beside the linked file.
    EXPECT_EQ(Names(elsewhere.parent_path()), std::vector<std::string>{"Projects.txt"});
}

TEST_F(BackupCopyTest, CopyToNewFileIsWholeOrAbsent) {
    const fs::path copy = m_to.Folder() / "Projects (damaged).txt";
    ASSERT_FALSE(CopyToNewFile(m_source, copy));
    EXPECT_EQ(ReadBytes(copy), ReadBytes(m_source));
    // Copying to an existing name fails with EEXIST instead of overwriting, and adds no file.
    const auto again = CopyToNewFile(m_source, copy);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Number, EEXIST);
    EXPECT_EQ(Names(m_to.Folder()),
              (std::vector<std::string>{"Projects (damaged).txt", "Projects.txt"}));
}

TEST_F(BackupCopyTest, CopyToFreeNameSkipsTakenNamesWithoutTouchingThem) {
    WriteBytes(m_to.Folder() / "copy 1", "someone else's");
    fs::create_directory(m_to.Folder() / "copy 2");
    const auto nameFor = [](int number) {
        return "copy " + std::to_string(number);
    };
    fs::path copy;
    // Names are tried from 1 up to the limit 3. A file and a folder already hold 1 and 2, so the
    // copy takes copy 3 and leaves copy 1 untouched.
    ASSERT_FALSE(CopyToFreeName(m_source, m_to.Folder(), nameFor, 3, copy));
    EXPECT_EQ(copy, m_to.Folder() / "copy 3");
    EXPECT_EQ(ReadBytes(copy), ReadBytes(m_source));
    EXPECT_EQ(ReadBytes(m_to.Folder() / "copy 1"), "someone else's");

    // Every name taken: the copy fails and leaves nothing behind.
    const auto full = CopyToFreeName(m_source, m_to.Folder(), nameFor, 3, copy);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Number, EEXIST);
    EXPECT_EQ(Names(m_to.Folder()),
              (std::vector<std::string>{"Projects.txt", "copy 1", "copy 2", "copy 3"}));
}

TEST(LeftoverTemporaryFiles, OnlyTheProgramsOwnOlderThanAMinuteAreRemoved) {
    test::TempStore store;
    fs::create_directories(store.Folder());
    const auto now = std::chrono::system_clock::now();
    // Writes a file whose modification time lies the given age before now, converted from the
    // system clock to the file clock.
    const auto put = [&](const std::string& name, std::chrono::seconds age) {
        WriteBytes(store.Folder() / name, "x");
        fs::last_write_time(store.Folder() / name,
                            std::chrono::time_point_cast<fs::file_time_type::duration>(
                                std::chrono::file_clock::from_sys(now - age)));
    };
    using std::chrono::seconds;
    put(".Projects.txt.tmp-4242-0", seconds(120));      // a save interrupted long ago
    put(".Portable Settings.tmp-17-12", seconds(3600)); // also old
    put(".Subjects.txt.tmp-4242-1", seconds(10));       // a save that may still run
    put("Projects.txt", seconds(3600));                 // data
    put(".Projects.txt.tmp-x-1", seconds(3600));        // not a name of ours
    put("Projects.txt.tmp-1-1", seconds(3600));         // nor this
    fs::create_directory(store.Folder() / ".Completed.txt.tmp-1-1");

    // Only the two old files of the program's form are removed. The ten-second one may belong to a
    // running save, the other names differ in form (a non-number, no leading dot), and a folder is
    // kept even with a matching name.
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(store.Folder(), now), 2);
    EXPECT_EQ(Names(store.Folder()),
              (std::vector<std::string>{".Completed.txt.tmp-1-1", ".Projects.txt.tmp-x-1",
                                        ".Subjects.txt.tmp-4242-1", "Projects.txt",
                                        "Projects.txt.tmp-1-1"}));
}

TEST(ReplacedCopyName, KeepsTheExtensionLast) {
    const std::string projects = ReplacedCopyName("Projects.txt", At(BaseSeconds));
    const std::string settings = ReplacedCopyName("Portable Settings", At(BaseSeconds));
    EXPECT_TRUE(projects.starts_with("Projects ") && projects.ends_with(".txt")) << projects;
    // The time part has a fixed width, so names of one file always have the same length.
    EXPECT_EQ(projects.size(), std::string("Projects 2023-11-14 22-13-20.txt").size());
    EXPECT_TRUE(settings.starts_with("Portable Settings ")) << settings;
    // With no extension the time goes last and no dot is added.
    EXPECT_EQ(settings.find('.'), std::string::npos);
}

} // namespace
} // namespace vm
