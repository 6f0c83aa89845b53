/*
 * Tests the text files behind the project and subject lists. LoadProjects reads Projects.txt, a
 * first line with the next project ID and then one comma-separated line per project, and takes
 * recurrences from Recuring projects.txt. SaveProjects writes both and appends delivered projects
 * to Completed.txt, and LoadSubjects and SaveSubjects handle Subjects.txt. A line that cannot be
 * read stops loading with the entries before it kept and a byte-for-byte copy left beside the
 * file, and saving is refused while no copy exists. Further tests cover encodings, line endings,
 * file-name case, refused folders, subject order, look-ups and ID repair.
 */
#include "core/store/data_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "core/http/proxy_settings.h"
#include "core/store/settings_file.h"
#include "core/store/store_setup.h"
#include "core/update/update_settings.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/record_printers.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// Every project made here shares its subject, due day 39480 and WeightingUnknown, which the saved
// lines below show as -1; only ID, title, class and recurrence vary.
ProjectRecord Project(std::int32_t id, std::string title,
                      ProjectClass projectClass = ProjectClass::Normal,
                      RecurrenceKind recurrence = RecurrenceKind::Never) {
    ProjectRecord project;
    project.ID = id;
    project.Title = std::move(title);
    project.Subject = "My Subject";
    project.DueDate = 39480;
    project.Class = projectClass;
    project.Weighting = WeightingUnknown;
    project.Recurrence = recurrence;
    return project;
}

// IDs in list order, so a comparison also checks the order.
std::vector<std::int32_t> IDs(const AppState& state) {
    std::vector<std::int32_t> ids;
    for (const auto& project : state.ProjectList)
        ids.push_back(project.ID);
    return ids;
}

std::vector<std::string> Names(const std::vector<SubjectRecord>& subjects) {
    std::vector<std::string> names;
    for (const auto& subject : subjects)
        names.push_back(subject.Name);
    return names;
}

// Kept copies carry "(damaged " in their names; the names are sorted because directory order is
// unspecified.
std::vector<std::string> DamagedCopies(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        if (name.find("(damaged ") != std::string::npos)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// ---- Loading projects ----

TEST(LoadProjects, FirstStartFileGivesAnEmptyList) {
    // The file holds only a first line, read as 1 despite its leading zero; with no project lines
    // after it, the list ends up empty and the counter becomes 1.
    test::TempStore store;
    store.Write("Projects.txt", "01");
    store.State().NextProjectID = 40;
    const auto result = LoadProjects(store.State());
    EXPECT_TRUE(result.Opened);
    EXPECT_FALSE(result.Damage.has_value());
    EXPECT_TRUE(store.State().ProjectList.empty());
    EXPECT_EQ(store.State().NextProjectID, 1);
}

TEST(LoadProjects, MissingOrEmptyFileLeavesTheStateAsItWas) {
    test::TempStore store;
    auto& state = store.State();
    state.ProjectList = {Project(3, "Kept")};
    state.NextProjectID = 4;

    // A missing file is not opened. An empty file and one of only blanks and line ends are opened
    // without damage. In all three cases the list and the counter stay as they were.
    EXPECT_FALSE(LoadProjects(state).Opened);
    store.Write("Projects.txt", "");
    EXPECT_TRUE(LoadProjects(state).Opened);
    store.Write("Projects.txt", " \r\n\r\n");
    EXPECT_FALSE(LoadProjects(state).Damage.has_value());

    EXPECT_EQ(IDs(state), std::vector<std::int32_t>{3});
    EXPECT_EQ(state.NextProjectID, 4);
    EXPECT_TRUE(DamagedCopies(store.Folder()).empty());
}

TEST(LoadProjects, ReadsEveryFieldAndResetsTheRunTimeOnes) {
    // The first line may carry blanks. The second project line keeps its negative ID and due day,
    // the unknown class 255 and weighting -2 as stored.
    test::TempStore store;
    store.Write("Projects.txt", " 18 \r\n"
                                "17,\"Essay\",\"My Subject\",39480,3,-1,\"line 1|line 2\"\r\n"
                                "-4,\"\",\"\",-7,255,-2,\"\"\r\n");
    auto& state = store.State();
    // The earlier list, with a recurrence and the Archived flag set, is replaced. Recurrence and
    // Archived are not fields of Projects.txt, so with no recurring file the loaded projects come
    // out Never and not archived.
    state.ProjectList = {Project(1, "a", ProjectClass::Delivered, RecurrenceKind::Weekly),
                         Project(2, "b"), Project(3, "c")};
    state.ProjectList[0].Archived = true;

    const auto result = LoadProjects(state);
    EXPECT_FALSE(result.Damage.has_value());
    EXPECT_EQ(state.NextProjectID, 18);
    ASSERT_EQ(state.ProjectList.size(), 2U);
    const auto& essay = state.ProjectList[0];
    EXPECT_EQ(essay.ID, 17);
    EXPECT_EQ(essay.Title, "Essay");
    EXPECT_EQ(essay.Subject, "My Subject");
    EXPECT_EQ(essay.DueDate, 39480);
    EXPECT_EQ(essay.Class, ProjectClass::Complete);
    EXPECT_EQ(essay.Weighting, -1);
    EXPECT_EQ(essay.Notes, "line 1|line 2");
    EXPECT_EQ(essay.Recurrence, RecurrenceKind::Never);
    EXPECT_FALSE(essay.Archived);
    const auto& odd = state.ProjectList[1];
    EXPECT_EQ(odd.ID, -4);
    EXPECT_EQ(odd.DueDate, -7);
    EXPECT_EQ(static_cast<std::int32_t>(odd.Class), 255);
    EXPECT_EQ(odd.Weighting, -2);
}

// One hand-edited or damaged Projects.txt and what loading it should leave.
struct ProjectsCase {
    const char* Name;
    std::string Bytes;
    std::size_t Loaded;         // entries in ProjectList afterwards
    std::size_t DamagedLine;    // 0: no damage
    std::int32_t NextProjectID; // afterwards (the state starts with 99)
    std::string FirstTitle;     // when Loaded > 0
};

TEST(LoadProjects, HandEditedAndDamagedFiles) {
    // A valid project line, reused to fill the cases.
    const std::string good = "1,\"a\",\"s\",1,0,0,\"\"\r\n";
    // DamagedLine counts the file's lines from 1, the first line included, and reading stops
    // there: in "number beyond 32 bits" the good line after the bad third one is not loaded. Wrong
    // field counts, an unquoted title and a quoted number are damage. A first line that is not a
    // number is damage too and leaves the counter at 99, but a number out of range is not. A title
    // that is not valid UTF-8 is read as Windows-1252 and comes out as UTF-8.
    const std::vector<ProjectsCase> cases = {
        {"blanks around numbers", " 12 \r\n 17 , \"Essay\" ,\"s\", 39480 ,0 , -1 ,\"\" \r\n", 1, 0,
         12, "Essay"},
        {"leading zeros", "007\r\n0017,\"Essay\",\"s\",039480,00,-01,\"\"\r\n", 1, 0, 7, "Essay"},
        {"LF only, no final end",
         "5\n" + std::string("1,\"x\",\"s\",1,0,0,\"\"\n2,\"y\",\"s\",1,0,0,\"\""), 2, 0, 5, "x"},
        {"blank lines between", "\r\n5\r\n\r\n" + good + "   \r\n" + good, 2, 0, 5, "a"},
        {"unknown class kept", "5\r\n1,\"a\",\"s\",1,9,0,\"\"\r\n", 1, 0, 5, "a"},
        {"Windows-1252 bytes", "5\r\n1,\"Caf\xE9 \x80\",\"s\",1,0,0,\"\"\r\n", 1, 0, 5,
         "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"cut inside a quote", "5\r\n" + good + "2,\"a\",\"s\",1,0,0,\"unfini", 1, 3, 5, "a"},
        {"number beyond 32 bits", "5\r\n" + good + "2,\"a\",\"s\",99999999999,0,0,\"\"\r\n" + good,
         1, 3, 5, "a"},
        {"six fields", "5\r\n" + good + good + "3,\"a\",\"s\",1,0,\"\"\r\n", 2, 4, 5, "a"},
        {"eight fields", "5\r\n1,\"a\",\"s\",1,0,0,\"\",7\r\n", 0, 2, 5, ""},
        {"unquoted title", "5\r\n1,Essay,\"s\",1,0,0,\"\"\r\n", 0, 2, 5, ""},
        {"quoted number", "5\r\n\"1\",\"a\",\"s\",1,0,0,\"\"\r\n", 0, 2, 5, ""},
        {"bad first line", "abc\r\n" + good, 0, 1, 99, ""},
        // The first number is recomputed from the IDs anyway: the lines are still read.
        {"first line too big", "99999999999\r\n" + good, 1, 0, 2, "a"},
        {"first line too small", "-99999999999\r\n" + good, 1, 0, 2, "a"},
        {"binary garbage", std::string("\x00\xFF\xFE\x01\x80garbage\x1A\r\n\x00", 16), 0, 1, 99,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempStore store;
        auto& state = store.State();
        // A fresh store per case, with 99 as the counter so that a value left untouched can be
        // told from one that was set.
        state.NextProjectID = 99;
        store.Write("Projects.txt", c.Bytes);

        const auto result = LoadProjects(state);
        EXPECT_TRUE(result.Opened);
        EXPECT_EQ(state.NextProjectID, c.NextProjectID);
        ASSERT_EQ(state.ProjectList.size(), c.Loaded);
        if (c.Loaded > 0) {
            EXPECT_EQ(state.ProjectList[0].Title, c.FirstTitle);
        }
        if (c.DamagedLine == 0) {
            EXPECT_FALSE(result.Damage.has_value());
            EXPECT_TRUE(DamagedCopies(store.Folder()).empty());
            continue;
        }
        ASSERT_TRUE(result.Damage.has_value());
        const auto& damage = *result.Damage;
        // The report names the file, the line where reading stopped and how many entries were kept
        // before it.
        EXPECT_EQ(damage.File, store.Folder() / "Projects.txt");
        EXPECT_EQ(damage.LineNumber, c.DamagedLine);
        EXPECT_EQ(damage.EntriesKept, c.Loaded);
        // The copy holds the file byte for byte and is not found as the data file itself.
        EXPECT_EQ(damage.KeptCopy.parent_path(), store.Folder());
        EXPECT_TRUE(std::regex_match(
            damage.KeptCopy.filename().string(),
            std::regex(R"(Projects \(damaged \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\)\.txt)")));
        EXPECT_EQ(test::ReadBytes(damage.KeptCopy), c.Bytes);
        // Loading leaves the damaged file itself as it was.
        EXPECT_EQ(store.Read("Projects.txt"), c.Bytes);
    }
}

// A file whose lines end in a lone CR, and UTF-16 files in either byte order with a byte-order
// mark, must load the same two projects as the UTF-8 text.
TEST(LoadProjects, ReadsCrOnlyAndUtf16FilesWhole) {
    const std::string lines[] = {" 9 ", "1,\"Caf\xC3\xA9\",\"s\",1,0,0,\"\"",
                                 "2,\"b\",\"s\",1,0,0,\"\""};
    // Builds UTF-16 from the UTF-8 lines with one code unit per character, which works because
    // every character but the é is ASCII; the mark FF FE opens little-endian text and FE FF
    // big-endian.
    auto utf16 = [&](bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const std::string& line : lines) {
            for (unsigned char c : line + "\r\n") {
                // Only the é of the title is outside ASCII: U+00E9.
                if (c == 0xC3)
                    continue;
                const char unit = c == 0xA9 ? '\xE9' : static_cast<char>(c);
                bytes += bigEndian ? std::string{'\0', unit} : std::string{unit, '\0'};
            }
        }
        return bytes;
    };
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"CR alone", lines[0] + "\r" + lines[1] + "\r" + lines[2] + "\r"},
        {"UTF-16 little-endian", utf16(false)},
        {"UTF-16 big-endian", utf16(true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempStore store;
        store.Write("Projects.txt", c.Bytes);
        const auto result = LoadProjects(store.State());
        EXPECT_FALSE(result.Damage.has_value());
        EXPECT_EQ(store.State().NextProjectID, 9);
        ASSERT_EQ(store.State().ProjectList.size(), 2U);
        EXPECT_EQ(store.State().ProjectList[0].Title, "Caf\xC3\xA9");
        EXPECT_EQ(store.State().ProjectList[1].Title, "b");
        EXPECT_TRUE(DamagedCopies(store.Folder()).empty());
    }
}

TEST(LoadProjects, DamagedFileWithoutACopyIsNeverSavedOver) {
    test::TempStore store;
    auto& state = store.State();
    // The third line is broken, so only project 1 loads, but the file, with its many lines after
    // the break, is larger than the 200-byte limit used below.
    std::string bytes = " 900 \r\n1,\"a\",\"s\",1,0,0,\"\"\r\nbroken line\r\n";
    for (int id = 2; id < 60; ++id)
        bytes +=
            std::to_string(id) + ",\"Project " + std::to_string(id) + "\",\"s\",1,0,0,\"\"\r\n";
    store.Write("Projects.txt", bytes);
    {
        // Room for the small list that was read, not for a copy of the whole file.
        test::FileSizeLimit limit(200);
        // Writes past the limit fail with EFBIG, so the copy cannot be made and its partial file
        // is removed.
        const auto result = LoadProjects(state);
        ASSERT_TRUE(result.Damage.has_value());
        EXPECT_TRUE(result.Damage->KeptCopy.empty());
        EXPECT_TRUE(DamagedCopies(store.Folder()).empty()) << "a partial copy is removed";
        EXPECT_NE(DamagedFileText(*result.Damage).find("it is not saved over"), std::string::npos);

        // The save is refused before anything is written, although the short list would fit,
        // because writing it would replace the only whole version of the file.
        const auto refused = SaveProjects(state);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->Number, EFBIG);
        EXPECT_NE(SaveProjectsErrorText(*refused).find(
                      "\"Projects.txt\" is damaged and no copy of it could be kept"),
                  std::string::npos)
            << SaveProjectsErrorText(*refused);
        EXPECT_EQ(store.Read("Projects.txt"), bytes);
    }
    // The folder holds only the damaged file: the refusal left neither a temporary file nor a
    // recurrence or completion file.
    std::vector<std::string> leftovers;
    for (const auto& entry : fs::directory_iterator(store.Folder()))
        leftovers.push_back(entry.path().filename().string());
    EXPECT_EQ(leftovers, std::vector<std::string>{"Projects.txt"}) << "no temporary file stays";

    // With room again the save first keeps the copy, then writes.
    ASSERT_FALSE(SaveProjects(state).has_value());
    // The copy is kept first, and then Projects.txt is written from the one project that loaded,
    // keeping the counter 900 read from the file. The list of damaged files without a copy is then
    // empty.
    const auto copies = DamagedCopies(store.Folder());
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(test::ReadBytes(store.Folder() / copies[0]), bytes);
    EXPECT_EQ(store.Read("Projects.txt"), " 900 \r\n1,\"a\",\"s\",1,0,0,\"\"\r\n");
    EXPECT_TRUE(state.DamagedWithoutCopy.empty());
}

TEST(DataFolder, EmptyOrRelativeFolderIsRefusedNotTheWorkingDirectory) {
    test::TempStore work;
    fs::create_directories(work.Folder());
    const fs::path before = fs::current_path();
    // The working directory is moved into a folder that holds data files, so any load or save that
    // fell back to it would read or change them.
    fs::current_path(work.Folder());
    test::WriteBytes(work.Folder() / "Projects.txt", " 5 \r\n1,\"here\",\"s\",1,0,0,\"\"\r\n");
    test::WriteBytes(work.Folder() / "Subjects.txt", "\"Here\",1\r\n");
    // An empty path, "." and a relative name are each refused: nothing loads, the in-memory list
    // stays, and every save returns an error, EINVAL for projects. The checks after the loop find
    // the folder's files unchanged and no new file or folder.
    for (const fs::path& folder : {fs::path(), fs::path("."), fs::path("store")}) {
        SCOPED_TRACE(folder.string());
        AppState state;
        state.DataFolder = folder;
        state.ProjectList = {Project(1, "mine")};
        state.SubjectList = {{"Mine", Colour::FromStored(2), false}};
        EXPECT_FALSE(LoadProjects(state).Opened);
        EXPECT_FALSE(LoadSubjects(state).Opened);
        EXPECT_EQ(state.ProjectList[0].Title, "mine");
        const auto projects = SaveProjects(state);
        ASSERT_TRUE(projects.has_value());
        EXPECT_EQ(projects->Number, EINVAL);
        EXPECT_TRUE(SaveSubjects(state).has_value());
        EXPECT_TRUE(SaveSettings(state, SettingsFile::Portable).has_value());
        EXPECT_TRUE(SaveProxySettings(state.DataFolder, state.Proxy).has_value());
        EXPECT_TRUE(SaveUpdateSettings(state.DataFolder, UpdateSettings{}).has_value());
        EXPECT_TRUE(CreateMissingDataFiles(state).Error.has_value());
        EXPECT_TRUE(CreateMissingSettingsFiles(state).Error.has_value());
    }
    EXPECT_FALSE(fs::exists(work.Folder() / "Portable Settings"));
    EXPECT_FALSE(fs::exists(work.Folder() / "proxy.ini"));
    EXPECT_FALSE(fs::exists(work.Folder() / "Completed.txt"));
    EXPECT_EQ(test::ReadBytes(work.Folder() / "Subjects.txt"), "\"Here\",1\r\n");
    EXPECT_EQ(test::ReadBytes(work.Folder() / "Projects.txt"),
              " 5 \r\n1,\"here\",\"s\",1,0,0,\"\"\r\n");
    EXPECT_FALSE(fs::exists(work.Folder() / "store"));
    // Restores the working directory for the tests that follow.
    fs::current_path(before);
}

TEST(LoadProjects, DamagedFileKeepsOneCopyPerVersionAndExplainsItself) {
    test::TempStore store;
    const std::string bytes =
        "5\r\n1,\"a\",\"s\",1,0,0,\"\"\r\n2,\"b\",\"s\",1,0,0,\"\"\r\nbroken\r\n";
    store.Write("Projects.txt", bytes);
    // Loading the same damaged bytes twice reuses one copy, while different damaged bytes get a
    // copy of their own, so copies follow the file's content rather than each load.
    const auto first = LoadProjects(store.State());
    const auto reload = LoadProjects(store.State());
    ASSERT_TRUE(first.Damage && reload.Damage);
    EXPECT_EQ(first.Damage->KeptCopy, reload.Damage->KeptCopy) << "the same damage, one copy";
    store.Write("Projects.txt", bytes + "more damage\r\n");
    const auto second = LoadProjects(store.State());
    ASSERT_TRUE(second.Damage);
    EXPECT_NE(first.Damage->KeptCopy, second.Damage->KeptCopy);
    EXPECT_EQ(DamagedCopies(store.Folder()).size(), 2U);
    EXPECT_EQ(test::ReadBytes(first.Damage->KeptCopy), bytes);

    const auto& damage = *first.Damage;
    // The fourth line of the file is "broken": the first line and two project lines come before
    // it, which makes 2 entries.
    EXPECT_EQ(DamagedFileText(damage),
              "The file \"Projects.txt\" is damaged and could not be read from line 4 on. The 2 "
              "entries before that line were loaded. The whole file as it was is kept as \"" +
                  damage.KeptCopy.filename().string() + "\" in the same folder.");

    // The fields in order are the file, the line where reading stopped, the entries kept, and an
    // empty path for no copy, which turns the text into the refusal to save.
    DamagedFile noCopy{store.Folder() / "Subjects.txt", 1, 0, {}};
    EXPECT_EQ(DamagedFileText(noCopy),
              "The file \"Subjects.txt\" is damaged and could not be read from line 1 on. Nothing "
              "was loaded from it. No copy of the file could be kept, so it is not saved over "
              "until a copy can be made: make room on its drive, and the next save keeps a copy "
              "first.");
}

TEST(LoadProjects, LoadsAHundredThousandLinesCompletely) {
    test::TempStore store;
    std::string projects = " 100001 \r\n";
    std::string recurring;
    // A hundred thousand projects, each with a recurrence line of 3, which loads as Annually; all
    // of them must load, and the last must match the final line.
    for (int id = 1; id <= 100000; ++id) {
        projects += std::to_string(id) + ",\"Project " + std::to_string(id) +
                    "\",\"Maths\",45000,0,-2,\"\"\r\n";
        recurring += std::to_string(id) + ",3\r\n";
    }
    store.Write("Projects.txt", projects);
    store.Write("Recuring projects.txt", recurring);
    const auto result = LoadProjects(store.State());
    EXPECT_FALSE(result.Damage.has_value());
    const auto& list = store.State().ProjectList;
    ASSERT_EQ(list.size(), 100000U);
    EXPECT_EQ(list.back().Title, "Project 100000");
    EXPECT_TRUE(std::all_of(list.begin(), list.end(), [](const ProjectRecord& p) {
        return p.Recurrence == RecurrenceKind::Annually;
    }));
}

TEST(LoadProjects, FindsFilesWhateverTheirCase) {
    test::TempStore store;
    // Files are found by name whatever the case; recurrence 1 loads as Weekly.
    store.Write("projects.txt", "3\r\n1,\"a\",\"s\",1,0,0,\"\"\r\n");
    store.Write("RECURING PROJECTS.TXT", "1,1\r\n");
    auto& state = store.State();
    LoadProjects(state);
    ASSERT_EQ(state.ProjectList.size(), 1U);
    EXPECT_EQ(state.ProjectList[0].Recurrence, RecurrenceKind::Weekly);

    // Saving writes to the names found on disk instead of creating the usual ones, and it rewrites
    // the first line with blanks around the number.
    ASSERT_FALSE(SaveProjects(state).has_value());
    EXPECT_FALSE(store.Exists("Projects.txt"));
    EXPECT_FALSE(store.Exists("Recuring projects.txt"));
    EXPECT_EQ(store.Read("projects.txt"), " 3 \r\n1,\"a\",\"s\",1,0,0,\"\"\r\n");
    EXPECT_EQ(store.Read("RECURING PROJECTS.TXT"), "1,1\r\n");
}

// ---- Recurrences ----

TEST(LoadRecurrences, SetsTheFirstProjectWithTheIDAndSkipsUnknownIDs) {
    test::TempStore store;
    store.Write("Projects.txt", "9\r\n"
                                "7,\"first\",\"s\",1,0,0,\"\"\r\n"
                                "7,\"second\",\"s\",1,0,0,\"\"\r\n"
                                "8,\"other\",\"s\",1,0,0,\"\"\r\n");
    // The recurring file allows blanks and blank lines and skips an ID that no project has; for
    // the duplicate ID 7 only the first project gets the recurrence.
    store.Write("Recuring projects.txt", "7,1\r\n 8 , 2 \r\n\r\n500,3\r\n");
    auto& state = store.State();
    EXPECT_FALSE(LoadProjects(state).Damage.has_value());
    ASSERT_EQ(state.ProjectList.size(), 3U);
    EXPECT_EQ(state.ProjectList[0].Recurrence, RecurrenceKind::Weekly);
    EXPECT_EQ(state.ProjectList[1].Recurrence, RecurrenceKind::Never);
    EXPECT_EQ(state.ProjectList[2].Recurrence, RecurrenceKind::Monthly);

    // The duplicate gets a new ID at start-up; the recurrence stays with the first.
    RepairProjectIDs(state);
    // The second 7 takes 9, the counter read from the file, and the counter moves to 10; the saved
    // recurring file lists 7 and 8 without the blanks.
    EXPECT_EQ(IDs(state), (std::vector<std::int32_t>{7, 9, 8}));
    EXPECT_EQ(state.NextProjectID, 10);
    ASSERT_FALSE(SaveProjects(state).has_value());
    EXPECT_EQ(store.Read("Recuring projects.txt"), "7,1\r\n8,2\r\n");
}

TEST(LoadRecurrences, DamageStopsButKeepsWhatWasSet) {
    test::TempStore store;
    store.Write("Projects.txt", "9\r\n1,\"a\",\"s\",1,0,0,\"\"\r\n2,\"b\",\"s\",1,0,0,\"\"\r\n");
    store.Write("Recuring projects.txt", "1,2\r\n2,x\r\n");
    auto& state = store.State();
    const auto result = LoadProjects(state);
    ASSERT_TRUE(result.Damage.has_value());
    EXPECT_EQ(result.Damage->File, store.Folder() / "Recuring projects.txt");
    EXPECT_EQ(result.Damage->LineNumber, 2U);
    EXPECT_EQ(result.Damage->EntriesKept, 1U);
    EXPECT_EQ(test::ReadBytes(result.Damage->KeptCopy), "1,2\r\n2,x\r\n");
    EXPECT_EQ(state.ProjectList[0].Recurrence, RecurrenceKind::Monthly);
    EXPECT_EQ(state.ProjectList[1].Recurrence, RecurrenceKind::Never);
}

TEST(LoadRecurrences, DeletingTheFileMakesEveryProjectNonRecurring) {
    test::TempStore store;
    auto& state = store.State();
    state.NextProjectID = 3;
    state.ProjectList = {Project(1, "weekly", ProjectClass::Normal, RecurrenceKind::Weekly),
                         Project(2, "never")};
    // Only recurring projects are written to the recurring file, each as its ID and recurrence
    // number.
    ASSERT_FALSE(SaveProjects(state).has_value());
    EXPECT_EQ(store.Read("Recuring projects.txt"), "1,1\r\n");

    LoadProjects(state);
    EXPECT_EQ(state.ProjectList[0].Recurrence, RecurrenceKind::Weekly);
    // Each load sets recurrences anew from the file, so without the file the Weekly project loads
    // as Never.
    fs::remove(store.Folder() / "Recuring projects.txt");
    LoadProjects(state);
    ASSERT_EQ(state.ProjectList.size(), 2U);
    EXPECT_EQ(state.ProjectList[0].Recurrence, RecurrenceKind::Never);
}

// A class or recurrence number that names no class or recurrence is kept as it stands, so a
// file written by a later version loses nothing by being opened and saved here.
TEST(LoadProjects, NumbersWithoutANameAreSavedBackAsTheyStand) {
    // Classes 9 and -3 and recurrences 7 and -1 pass through the enums as bare numbers, and the
    // save reproduces both files byte for byte.
    test::TempStore store;
    const std::string projects = " 4 \r\n"
                                 "1,\"a\",\"s\",1,9,0,\"\"\r\n"
                                 "2,\"b\",\"s\",1,-3,0,\"\"\r\n"
                                 "3,\"c\",\"s\",1,0,0,\"\"\r\n";
    const std::string recurring = "1,7\r\n2,-1\r\n3,3\r\n";
    store.Write("Projects.txt", projects);
    store.Write("Recuring projects.txt", recurring);
    auto& state = store.State();
    ASSERT_FALSE(LoadProjects(state).Damage.has_value());
    ASSERT_EQ(state.ProjectList.size(), 3U);
    EXPECT_EQ(static_cast<std::int32_t>(state.ProjectList[0].Class), 9);
    EXPECT_EQ(static_cast<std::int32_t>(state.ProjectList[1].Class), -3);
    EXPECT_EQ(static_cast<std::int32_t>(state.ProjectList[0].Recurrence), 7);
    EXPECT_EQ(static_cast<std::int32_t>(state.ProjectList[1].Recurrence), -1);
    EXPECT_EQ(state.ProjectList[2].Recurrence, RecurrenceKind::Annually);

    ASSERT_FALSE(SaveProjects(state).has_value());
    EXPECT_EQ(store.Read("Projects.txt"), projects);
    EXPECT_EQ(store.Read("Recuring projects.txt"), recurring);
}

// ---- Saving projects ----

TEST(SaveProjects, WritesTheExactBytesOfAllThreeFiles) {
    test::TempStore store;
    auto& state = store.State();
    // The counter 12 is written as it stands, although the IDs run higher.
    state.NextProjectID = 12;
    auto essay = Project(17, "Essay");
    auto report = Project(18, "Report", ProjectClass::Urgent, RecurrenceKind::Monthly);
    report.Subject = "Biology";
    report.Weighting = 25;
    report.DueDate = 40000;
    report.Notes = "read|write";
    auto handedIn = Project(19, "Handed in", ProjectClass::Delivered);
    handedIn.Weighting = WeightingBlank;
    auto removed = Project(20, "Removed", ProjectClass::Removed, RecurrenceKind::Weekly);
    state.ProjectList = {essay, handedIn, report, removed};
    store.Write("Completed.txt", "old line\r\n");

    // The delivered project goes to Completed.txt, appended after what that file held, and is
    // marked Archived. The removed project is written to none of the three files, not even its
    // Weekly recurrence. The rest go to Projects.txt in list order, with the classes printed as 0
    // for Normal, 2 for Urgent and 4 for Delivered, and WeightingBlank as -2.
    ASSERT_FALSE(SaveProjects(state).has_value());
    EXPECT_EQ(store.Read("Projects.txt"),
              " 12 \r\n"
              "17,\"Essay\",\"My Subject\",39480,0,-1,\"\"\r\n"
              "18,\"Report\",\"Biology\",40000,2,25,\"read|write\"\r\n");
    EXPECT_EQ(store.Read("Recuring projects.txt"), "18,2\r\n");
    EXPECT_EQ(store.Read("Completed.txt"),
              "old line\r\n19,\"Handed in\",\"My Subject\",39480,4,-2,\"\"\r\n");
    EXPECT_TRUE(state.ProjectList[1].Archived);
    EXPECT_FALSE(state.ProjectList[0].Archived);

    // Saving again does not append the delivered project a second time.
    ASSERT_FALSE(SaveProjects(state).has_value());
    EXPECT_EQ(store.Read("Completed.txt"),
              "old line\r\n19,\"Handed in\",\"My Subject\",39480,4,-2,\"\"\r\n");

    // The saved files load back into the same records.
    AppState reloaded;
    // Only the two projects of Projects.txt come back; the delivered and removed ones do not.
    reloaded.DataFolder = store.Folder();
    LoadProjects(reloaded);
    EXPECT_EQ(reloaded.NextProjectID, 12);
    ASSERT_EQ(reloaded.ProjectList.size(), 2U);
    EXPECT_EQ(reloaded.ProjectList[1].Notes, "read|write");
    EXPECT_EQ(reloaded.ProjectList[1].Recurrence, RecurrenceKind::Monthly);
    EXPECT_EQ(reloaded.ProjectList[1].Weighting, 25);
}

TEST(SaveProjects, NextProjectIDIsANumericPrintItem) {
    struct Case {
        std::int32_t Value;
        std::string FirstLine;
    };
    // A non-negative number is written with a blank before and after it, and a negative one has
    // its sign in place of the leading blank; each case also loads back to the same value.
    const std::vector<Case> cases = {
        {1, " 1 \r\n"}, {0, " 0 \r\n"}, {32767, " 32767 \r\n"}, {-5, "-5 \r\n"}};
    for (const auto& c : cases) {
        test::TempStore store;
        store.State().NextProjectID = c.Value;
        ASSERT_FALSE(SaveProjects(store.State()).has_value());
        EXPECT_EQ(store.Read("Projects.txt"), c.FirstLine);
        // An empty recurring list still rewrites the file, empty.
        EXPECT_TRUE(store.Exists("Recuring projects.txt"));
        EXPECT_EQ(store.Read("Recuring projects.txt"), "");
        // Completed.txt is not created when no project is delivered.
        EXPECT_FALSE(store.Exists("Completed.txt"));
        LoadProjects(store.State());
        EXPECT_EQ(store.State().NextProjectID, c.Value);
    }
}

TEST(SaveProjects, TextsCannotBreakTheLineFormat) {
    test::TempStore store;
    auto& state = store.State();
    auto odd = Project(1, "say \"hi\"");
    odd.Notes = "one\r\ntwo\nthree";
    state.ProjectList = {odd, Project(2, "after")};
    ASSERT_FALSE(SaveProjects(state).has_value());
    // Double quotes in a text become two single quotes, and every CR LF or LF becomes '|', so a
    // title or note cannot end its field or its line; the saved file then loads both projects
    // without damage.
    EXPECT_EQ(ProjectLine(odd), "1,\"say ''hi''\",\"My Subject\",39480,0,-1,\"one|two|three\"");
    EXPECT_FALSE(LoadProjects(state).Damage.has_value());
    EXPECT_EQ(state.ProjectList.size(), 2U);
}

TEST(SaveProjects, AFailedSaveChangesNothingAndIsReported) {
    test::TempStore store;
    auto& state = store.State();
    const std::string oldProjects = " 2 \r\n1,\"a\",\"s\",1,0,0,\"\"\r\n";
    store.Write("Projects.txt", oldProjects);
    store.Write("Completed.txt", "");
    state.NextProjectID = 2;
    // The 200-character title of this delivered project makes its Completed.txt line longer than
    // the 64-byte limit below.
    state.ProjectList = {Project(1, std::string(200, 'x'), ProjectClass::Delivered)};
    {
        test::FileSizeLimit limit(64);
        const auto error = SaveProjects(state);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Number, EFBIG);
    }
    // Nothing changed on disk and the project is not marked Archived, so the next save still
    // appends it.
    EXPECT_EQ(store.Read("Projects.txt"), oldProjects);
    EXPECT_EQ(store.Read("Completed.txt"), "");
    EXPECT_FALSE(state.ProjectList[0].Archived);

    // With room again the next save does the whole job.
    ASSERT_FALSE(SaveProjects(state).has_value());
    // Projects.txt now holds only the counter line, since the delivered project went to
    // Completed.txt.
    EXPECT_EQ(store.Read("Projects.txt"), " 2 \r\n");
    EXPECT_EQ(store.Read("Completed.txt"), ProjectLine(state.ProjectList[0]) + "\r\n");

    // A folder that is not there.
    state.DataFolder = store.Folder() / "gone";
    const auto missing = SaveProjects(state);
    ASSERT_TRUE(missing.has_value());
    // The text gives the errno and its system message; 2 is ENOENT, for the missing folder.
    EXPECT_EQ(SaveProjectsErrorText(*missing),
              "Unable to save projects due to :Error 2 No such file or directory");
}

// ---- Subjects ----

TEST(LoadSubjects, ReadsSortsAndKeepsHiddenFlagsByName) {
    test::TempStore store;
    // Each subject line is a quoted name and a colour number, with blanks and blank lines allowed;
    // the list is sorted ignoring case.
    store.Write("Subjects.txt",
                "\"chemistry\",65280\r\n\"Biology\",255\r\n\r\n \"Art\" , 16711680 \r\n");
    auto& state = store.State();
    const auto result = LoadSubjects(state);
    EXPECT_TRUE(result.Opened);
    EXPECT_FALSE(result.Damage.has_value());
    EXPECT_EQ(Names(state.SubjectList), (std::vector<std::string>{"Art", "Biology", "chemistry"}));
    // The stored number keeps red in its low byte: 255 is pure red, and 16711680, which is
    // 0xFF0000, is pure blue.
    EXPECT_EQ(state.SubjectList[1].Colour, Rgb(255, 0, 0));
    EXPECT_EQ(state.SubjectList[0].Colour, Rgb(0, 0, 255));
    EXPECT_FALSE(state.SubjectList[0].Hidden);

    // Hidden is not in the file. Reloading keeps the flag for a name that is still listed, and a
    // new name starts shown.
    state.SubjectList[2].Hidden = true; // chemistry
    store.Write("Subjects.txt", "\"Biology\",255\r\n\"Drama\",1\r\n\"chemistry\",65280\r\n");
    LoadSubjects(state);
    EXPECT_EQ(Names(state.SubjectList),
              (std::vector<std::string>{"Biology", "chemistry", "Drama"}));
    EXPECT_FALSE(state.SubjectList[0].Hidden);
    EXPECT_TRUE(state.SubjectList[1].Hidden);
    EXPECT_FALSE(state.SubjectList[2].Hidden);
}

TEST(LoadSubjects, MissingFileKeepsTheListAndDamageKeepsWhatWasRead) {
    test::TempStore store;
    auto& state = store.State();
    state.SubjectList = {{"Kept", Colour::FromStored(1), false}};
    EXPECT_FALSE(LoadSubjects(state).Opened);
    EXPECT_EQ(Names(state.SubjectList), std::vector<std::string>{"Kept"});

    // The third line has a colour that is not a number. The two lines before it load, the
    // Windows-1252 name as UTF-8, and they replace the kept list, sorted.
    const std::string bytes = "\"Zoology\",1\r\n\"Caf\xE9\",2\r\n\"Maths\",blue\r\n\"Art\",3\r\n";
    store.Write("Subjects.txt", bytes);
    const auto result = LoadSubjects(state);
    ASSERT_TRUE(result.Damage.has_value());
    EXPECT_EQ(result.Damage->LineNumber, 3U);
    EXPECT_EQ(result.Damage->EntriesKept, 2U);
    EXPECT_EQ(test::ReadBytes(result.Damage->KeptCopy), bytes);
    EXPECT_EQ(Names(state.SubjectList), (std::vector<std::string>{"Caf\xC3\xA9", "Zoology"}));
}

// Only the low 24 bits of a stored colour are shown; a damaged number with a top byte or a
// sign is still written back as it was read.
TEST(LoadSubjects, DamagedColoursShowTheirLowBytesAndAreWrittenBackAsRead) {
    struct Case {
        const char* Stored;
        Colour Shown;
    };
    // -1 and 2147483647 have all 24 low bits set and show white, while -16777216 has none set and
    // shows black; each is saved unchanged.
    const Case cases[] = {{"-1", Rgb(255, 255, 255)},
                          {"33423615", Rgb(255, 0, 254)}, // 0x01FE00FF
                          {"-16777216", Rgb(0, 0, 0)},    // 0xFF000000
                          {"2147483647", Rgb(255, 255, 255)},
                          {"8421504", Rgb(128, 128, 128)}};
    for (const Case& c : cases) {
        test::TempStore store;
        const std::string bytes = std::string("\"Art\",") + c.Stored + "\r\n";
        store.Write("Subjects.txt", bytes);
        auto& state = store.State();
        ASSERT_TRUE(LoadSubjects(state).Opened) << c.Stored;
        ASSERT_EQ(state.SubjectList.size(), 1U) << c.Stored;
        EXPECT_EQ(state.SubjectList[0].Colour.Shown(), c.Shown) << c.Stored;
        ASSERT_FALSE(SaveSubjects(state).has_value()) << c.Stored;
        EXPECT_EQ(store.Read("Subjects.txt"), bytes) << c.Stored;
    }
}

TEST(SaveSubjects, WritesNamedSubjectsOnly) {
    test::TempStore store;
    auto& state = store.State();
    state.SubjectList = {{"My Subject", Colour::FromStored(255), true},
                         {"", Colour::FromStored(7), false},
                         {"Caf\xC3\xA9", Colour{}, false}};
    // The unnamed subject is left out, the Hidden flag is not written, and a default Colour saves
    // as 0.
    ASSERT_FALSE(SaveSubjects(state).has_value());
    EXPECT_EQ(store.Read("Subjects.txt"), "\"My Subject\",255\r\n\"Caf\xC3\xA9\",0\r\n");

    // An empty list still writes the file, empty.
    state.SubjectList.clear();
    ASSERT_FALSE(SaveSubjects(state).has_value());
    EXPECT_EQ(store.Read("Subjects.txt"), "");

    state.DataFolder = store.Folder() / "gone";
    const auto error = SaveSubjects(state);
    ASSERT_TRUE(error.has_value());
    // Unlike the projects message, this one puts the errno and its system message after "Error".
    EXPECT_EQ(SaveSubjectsErrorText(*error),
              "Error saving subjects. Error 2 No such file or directory");
}

// The exchange sort as the order is defined, to hold SortSubjects against.
std::vector<std::string> ReferenceSort(std::vector<std::string> names) {
    // Only ASCII letters are folded; other bytes compare as char.
    auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    };
    // Compares only the common length, so a name that starts another counts as equal to it. "a" is
    // equal to both "ab" and "aa", which differ from each other, so the relation is no strict weak
    // ordering and the result depends on the swaps made.
    auto greater = [&](const std::string& a, const std::string& b) {
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (lower(a[i]) != lower(b[i]))
                return lower(a[i]) > lower(b[i]);
        }
        return false;
    };
    // Each pass swaps adjacent pairs that are strictly greater, until a pass swaps none; equal
    // pairs are not swapped, so they keep their input order.
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (std::size_t i = 1; i < names.size(); ++i) {
            if (greater(names[i - 1], names[i])) {
                std::swap(names[i - 1], names[i]);
                exchanged = true;
            }
        }
    }
    return names;
}

// Each record's red value carries its input index, which lets the loop below check that name and
// colour moved together.
std::vector<std::string> Sorted(const std::vector<std::string>& names) {
    std::vector<SubjectRecord> subjects;
    for (std::size_t i = 0; i < names.size(); ++i)
        subjects.push_back({names[i], Rgb(static_cast<int>(i), 0, 0), false});
    SortSubjects(subjects);
    for (const auto& subject : subjects) // each record moves as a whole
        EXPECT_EQ(subject.Name, names[subject.Colour.Red]);
    return Names(subjects);
}

TEST(SortSubjects, KnownOrders) {
    struct Case {
        std::vector<std::string> Input;
        std::vector<std::string> Expected;
    };
    // Trace of b, ab, a, aa: the first pass moves b past ab, a and aa, giving ab, a, aa, b. In the
    // second pass ab, a and aa are pairwise equal by prefix, so nothing moves. Names that differ
    // only in case keep their order, and the two accented names are expected after Zebra.
    const std::vector<Case> cases = {
        {{"chemistry", "Biology"}, {"Biology", "chemistry"}},
        {{"abc", "Abc"}, {"abc", "Abc"}},
        {{"Abc", "abc"}, {"Abc", "abc"}},
        {{"Maths", "Art", "Math"}, {"Art", "Maths", "Math"}},
        // "a" counts as equal to both, which are not equal to each other.
        {{"ab", "a", "aa"}, {"ab", "a", "aa"}},
        {{"b", "ab", "a", "aa"}, {"ab", "a", "aa", "b"}},
        {{"Zebra",
          "\xC3\x89"
          "clair",
          "\xC3\xA9"
          "cole",
          "apple"},
         {"apple", "Zebra",
          "\xC3\x89"
          "clair",
          "\xC3\xA9"
          "cole"}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sorted(c.Input), c.Expected);
}

TEST(SortSubjects, MatchesTheExchangeSortOnRandomLists) {
    // A fixed seed makes every run draw the same lists, so a failure repeats.
    std::mt19937 random(20240607);
    const std::string letters = "abAB";
    auto randomName = [&](std::size_t minLength, std::size_t maxLength) {
        std::uniform_int_distribution<std::size_t> length(minLength, maxLength);
        std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
        std::string name;
        for (std::size_t n = length(random); n > 0; --n)
            name += letters[letter(random)];
        return name;
    };
    for (int round = 0; round < 3000; ++round) {
        // Short names of any length make many prefixes; names of one length make none.
        const bool sameLength = round % 3 == 0;
        std::uniform_int_distribution<std::size_t> count(0, sameLength ? 60 : 9);
        std::vector<std::string> names(count(random));
        for (auto& name : names)
            name = sameLength ? randomName(3, 3) : randomName(0, 3);
        SCOPED_TRACE(::testing::PrintToString(names));
        // The drawn list is printed on failure, and ASSERT stops at the first mismatch.
        ASSERT_EQ(Sorted(names), ReferenceSort(names));
    }
}

// ---- Look-ups and ID repair ----

TEST(FindSubject, ExactNameOrGreyNone) {
    AppState state;
    state.SubjectList = {{"Biology", Colour::FromStored(255), true},
                         {"Biology", Colour::FromStored(7), false}};
    // The match is exact and case-sensitive, and the first of two equal names wins; a name that is
    // not found gives a grey "None" subject that is not hidden.
    const auto found = FindSubject(state, "Biology");
    EXPECT_EQ(found.Colour, Rgb(255, 0, 0));
    EXPECT_TRUE(found.Hidden);
    const auto missing = FindSubject(state, "biology");
    EXPECT_EQ(missing.Name, "None");
    EXPECT_EQ(missing.Colour, Rgb(128, 128, 128));
    EXPECT_FALSE(missing.Hidden);
}

TEST(FindProjectByID, FirstIndexOrMinusOne) {
    AppState state;
    state.ProjectList = {Project(4, "a"), Project(9, "b"), Project(9, "c")};
    // The first index holding the ID, or -1 when none does.
    EXPECT_EQ(FindProjectByID(state, 4), 0);
    EXPECT_EQ(FindProjectByID(state, 9), 1);
    EXPECT_EQ(FindProjectByID(state, 5), -1);
}

TEST(RepairProjectIDs, MakesIDsUniqueWithoutReusingOne) {
    struct Case {
        const char* Name;
        std::vector<std::int32_t> Before;
        std::int32_t Next;
        std::vector<std::int32_t> After;
        std::int32_t NextAfter;
    };
    // A later duplicate takes the counter, which then moves past any ID in use and wraps from
    // 32767 to 0. For {0, 32767, 32767} with counter 32767, 32767 is taken and so is 0 after the
    // wrap, so the duplicate gets 1 and the counter becomes 2. Unique IDs outside 0 to 32767 are
    // kept, and a counter above that range is used once and then wraps to 0.
    const std::vector<Case> cases = {
        {"later duplicate renumbered", {5, 5}, 6, {5, 6}, 7},
        {"unique IDs untouched", {3, 1, 2}, 1, {3, 1, 2}, 1},
        {"single entry", {1}, 1, {1}, 1},
        {"next ID already in use", {1, 1, 2}, 2, {1, 3, 2}, 4},
        {"three of a kind", {4, 4, 4}, 10, {4, 10, 11}, 12},
        {"wraps to zero", {3, 3}, 32767, {3, 32767}, 0},
        {"wrap skips a used zero", {0, 32767, 32767}, 32767, {0, 32767, 1}, 2},
        {"IDs beyond the old table", {40000, 40000, -1, -1}, 10, {40000, 10, -1, 11}, 12},
        {"next ID beyond the range", {2, 2}, 50000, {2, 50000}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        AppState state;
        for (const auto id : c.Before)
            state.ProjectList.push_back(Project(id, "p"));
        state.NextProjectID = c.Next;
        RepairProjectIDs(state);
        EXPECT_EQ(IDs(state), c.After);
        EXPECT_EQ(state.NextProjectID, c.NextAfter);
    }
}

TEST(RepairProjectIDs, GoesOnAboveTheRangeWhenEveryIDIsTaken) {
    AppState state;
    for (std::int32_t id = 0; id <= 32767; ++id)
        state.ProjectList.push_back(Project(id, "p"));
    state.ProjectList.push_back(Project(7, "duplicate"));
    // With every ID from 0 to 32767 in use, the duplicate gets 32768, the first number above the
    // range.
    RepairProjectIDs(state);
    EXPECT_EQ(state.ProjectList.back().ID, 32768);
}

} // namespace
} // namespace vm
