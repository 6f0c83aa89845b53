/*
 * Tests how the loaders treat data files that end in NUL bytes. If every line is complete and only
 * NUL bytes follow, the load keeps all entries and reports Damage with OnlyPaddingCut set. It also
 * keeps one copy of the original bytes under a name containing "(damaged ", and DamagedFileText
 * calls the file repaired. NUL bytes that cut a line, fill the whole file or sit between lines are
 * still reported as damage, with the line number and the count of entries kept before it.
 */
#include "core/store/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/record_printers.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// 4096 NUL bytes appended after the text of each case.
const std::string Padding(4096, '\0');

const std::string SubjectsBytes = "\"Maths\",12\r\n\"Physics\",3\r\n";
const std::string ProjectsBytes =
    " 5 \r\n1,\"Essay\",\"Maths\",100,0,0,\"\"\r\n2,\"Lab\",\"Physics\",101,0,0,\"\"\r\n";
const std::string RecurringBytes = "1,7\r\n";

// Collects the file names in the folder that contain "(damaged ", so a test can check exactly one
// kept copy was made.
std::vector<std::string> PaddedDamagedCopies(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find("(damaged ") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// Load is a callable so one table can drive both LoadSubjects and LoadProjects. Entries is the
// expected EntriesKept.
struct PaddedCase {
    const char* Name;
    const char* File;
    std::string Bytes;
    std::function<LoadResult(AppState&)> Load;
    std::size_t Entries;
};

// A FAT stick pulled out during a save leaves the file's length on record and zeros where its
// last clusters were not written: every line is there, followed by NUL bytes.
TEST(PaddedDataFiles, AWholeFileEndingInNulBytesLoadsWholeAndIsCalledRepaired) {
    // A single NUL byte is enough to count as padding, and LF-only line ends are accepted too. The
    // UTF-16 case passes its length, 16, because the literal holds NUL bytes that would otherwise
    // end the std::string at the first one.
    const PaddedCase cases[] = {
        {"subjects", "Subjects.txt", SubjectsBytes + Padding,
         [](AppState& s) { return LoadSubjects(s); }, 2},
        {"projects", "Projects.txt", ProjectsBytes + Padding,
         [](AppState& s) { return LoadProjects(s); }, 2},
        {"projects without any", "Projects.txt", " 5 \r\n" + Padding,
         [](AppState& s) { return LoadProjects(s); }, 0},
        {"one NUL byte", "Projects.txt", ProjectsBytes + std::string(1, '\0'),
         [](AppState& s) { return LoadProjects(s); }, 2},
        {"projects, LF ends", "Projects.txt", " 5 \n1,\"Essay\",\"Maths\",100,0,0,\"\"\n" + Padding,
         [](AppState& s) { return LoadProjects(s); }, 1},
        {"subjects in UTF-16", "Subjects.txt",
         std::string("\xFF\xFE\"\0M\0\"\0,\0"
                     "1\0\r\0\n\0",
                     16) +
             Padding,
         [](AppState& s) { return LoadSubjects(s); }, 1},
    };
    for (const PaddedCase& c : cases) {
        test::TempStore store;
        store.Write(c.File, c.Bytes);
        const LoadResult result = c.Load(store.State());
        ASSERT_TRUE(result.Damage.has_value()) << c.Name;
        EXPECT_TRUE(result.Damage->OnlyPaddingCut) << c.Name;
        EXPECT_EQ(result.Damage->EntriesKept, c.Entries) << c.Name;
        // The file as it was is kept, once.
        ASSERT_EQ(PaddedDamagedCopies(store.Folder()).size(), 1U) << c.Name;
        EXPECT_EQ(test::ReadBytes(result.Damage->KeptCopy), c.Bytes) << c.Name;
        const std::string text = DamagedFileText(*result.Damage);
        EXPECT_NE(text.find("was repaired"), std::string::npos) << text;
        // The word "damaged" may appear only inside the kept copy's name. Its first match must
        // fall one character after "(damaged ", so the message says nothing earlier about damage.
        EXPECT_EQ(text.find("damaged"), text.find("(damaged ") + 1) << text;
    }
}

TEST(PaddedDataFiles, TheRepairedTextNamesTheFileTheEntriesAndTheCopy) {
    test::TempStore store;
    store.Write("Projects.txt", ProjectsBytes + Padding);
    AppState& state = store.State();
    const LoadResult result = LoadProjects(state);
    ASSERT_TRUE(result.Damage.has_value());
    // The exact message names the file, the count of 2 entries and the kept copy's file name.
    EXPECT_EQ(DamagedFileText(*result.Damage),
              "The file \"Projects.txt\" ended in empty bytes, as a drive removed during a save "
              "leaves them, and was repaired: all 2 entries in it were loaded. The file as it "
              "was is kept as \"" +
                  result.Damage->KeptCopy.filename().string() + "\" in the same folder.");
    ASSERT_EQ(state.ProjectList.size(), 2U);
    EXPECT_EQ(state.ProjectList[1].Title, "Lab");

    // The next save writes the list without the padding.
    ASSERT_FALSE(SaveProjects(state).has_value());
    EXPECT_EQ(store.Read("Projects.txt").find('\0'), std::string::npos);
    // After that save a new load reports no damage, so the repair message appears only once.
    EXPECT_FALSE(LoadProjects(state).Damage.has_value());
}

// LoadProjects also reads the recurrence file. Damage.File names that file, and its value 7 is
// still applied to project 1.
TEST(PaddedDataFiles, RecurrencesPaddedAfterTheirLastLineAreRepairedToo) {
    test::TempStore store;
    store.Write("Projects.txt", ProjectsBytes);
    store.Write("Recuring projects.txt", RecurringBytes + Padding);
    const LoadResult result = LoadProjects(store.State());
    ASSERT_TRUE(result.Damage.has_value());
    EXPECT_TRUE(result.Damage->OnlyPaddingCut);
    EXPECT_EQ(result.Damage->File.filename(), "Recuring projects.txt");
    EXPECT_EQ(static_cast<std::int32_t>(store.State().ProjectList[0].Recurrence), 7);
}

// NUL bytes in place of part of a line, or of the whole file, are damage: something was lost.
TEST(PaddedDataFiles, NulBytesAfterACutLineOrInPlaceOfTheWholeFileStayDamage) {
    struct Case {
        const char* Name;
        std::string Bytes;
        std::size_t LineNumber;
        std::size_t Entries;
    };
    const Case cases[] = {
        {"a line cut by the padding", "\"Maths\",12\r\n\"Phys" + Padding, 2, 1},
        {"a number cut by the padding", "\"Maths\",12\r\n\"Physics\",1" + Padding, 2, 1},
        {"nothing but NUL bytes", Padding, 1, 0},
        {"NUL bytes between lines", "\"Maths\",12\r\n" + Padding + "\r\n\"Physics\",3\r\n", 2, 1},
    };
    for (const Case& c : cases) {
        test::TempStore store;
        store.Write("Subjects.txt", c.Bytes);
        const LoadResult result = LoadSubjects(store.State());
        ASSERT_TRUE(result.Damage.has_value()) << c.Name;
        EXPECT_FALSE(result.Damage->OnlyPaddingCut) << c.Name;
        EXPECT_EQ(result.Damage->LineNumber, c.LineNumber) << c.Name;
        EXPECT_EQ(result.Damage->EntriesKept, c.Entries) << c.Name;
        EXPECT_NE(DamagedFileText(*result.Damage).find("is damaged"), std::string::npos) << c.Name;
    }
}

} // namespace
} // namespace vm
