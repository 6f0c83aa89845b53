/*
 * Tests the text file layer. ReadTextLines decodes a file into UTF-8 lines, DecodeStoredText maps
 * bytes that are not valid UTF-8, WriteFileAtomically replaces a whole file, AppendToFile adds to
 * one, and FindFileNoCase finds a file's name regardless of case. Writes return an optional error
 * carrying an errno number and its description, empty on success. FileSizeLimit makes larger
 * writes fail with EFBIG, as the cases show, so the cases can check that old contents survive and
 * no temporary file is left.
 */
#include "core/files/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::ReadBytes;
using test::WriteBytes;

// Sorted, so comparisons ignore directory order; unlike the error-code form, this iterator throws
// on a missing folder.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct LinesCase {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Lines;
};

TEST(ReadTextLines, SplitsAndDecodesLines) {
    // CR LF, LF and CR alone each end a line, and a final line end adds no empty line. UTF-16 in
    // either byte order and a UTF-8 mark are recognised by the leading bytes. Overlong forms,
    // encoded surrogates and a sequence cut off at the end count as invalid UTF-8.
    const std::vector<LinesCase> cases = {
        {"empty file", "", {}},
        {"no line end", "01", {"01"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF alone", "a\nb", {"a", "b"}},
        {"mixed ends", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"empty lines kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"only a line end", "\r\n", {""}},
        {"CR alone", "a\rb\rc", {"a", "b", "c"}},
        {"CR alone, final end", "5\r1,\"x\"\r", {"5", "1,\"x\""}},
        {"CR and CR LF mixed", "a\rb\r\nc\n", {"a", "b", "c"}},
        {"UTF-16 little-endian",
         std::string("\xFF\xFE"
                     "0\x00"
                     "1\x00\r\x00\n\x00\xE9\x00\xAC\x20\x3D\xD8\x00\xDE",
                     18),
         {"01", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"}},
        {"UTF-16 big-endian",
         std::string("\xFE\xFF\x00"
                     "a\x00\r\x00"
                     "b",
                     8),
         {"a", "b"}},
        {"UTF-16 lone surrogate", std::string("\xFF\xFE\x00\xD8x\x00", 6), {"\xEF\xBF\xBDx"}},
        {"UTF-8 kept", "caf\xC3\xA9 \xE2\x82\xAC\r\n", {"caf\xC3\xA9 \xE2\x82\xAC"}},
        {"byte order mark dropped",
         "\xEF\xBB\xBF"
         "01\r\n",
         {"01"}},
        {"Windows-1252", "caf\xE9 \x80\r\n", {"caf\xC3\xA9 \xE2\x82\xAC"}},
        // One invalid sequence makes the whole file Windows-1252.
        {"mixed bytes", "\xC3\xA9\r\n\xE9\r\n", {"\xC3\x83\xC2\xA9", "\xC3\xA9"}},
        {"overlong form", "\xC0\xAF", {"\xC3\x80\xC2\xAF"}},
        {"surrogate", "\xED\xA0\x80", {"\xC3\xAD\xC2\xA0\xE2\x82\xAC"}},
        {"cut sequence", "ab\xC3", {"ab\xC3\x83"}},
    };
    // One store and one file name serve every case; each Write replaces the previous contents.
    test::TempStore store;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        store.Write("file.txt", c.Bytes);
        const auto lines = ReadTextLines(store.Folder() / "file.txt");
        ASSERT_TRUE(lines.has_value());
        EXPECT_EQ(*lines, c.Lines);
    }
}

TEST(ReadTextLines, ReturnsNothingForWhatIsNotAReadableFile) {
    test::TempStore store;
    EXPECT_FALSE(ReadTextLines(store.Folder() / "missing.txt").has_value());
    // A folder is not a readable file either, so it also gives no value.
    EXPECT_FALSE(ReadTextLines(store.Folder()).has_value());
}

TEST(DecodeStoredText, MapsTheWindows1252Range) {
    struct Case {
        std::string Byte;
        std::string Utf8;
    };
    const std::vector<Case> cases = {
        {"\x80", "\xE2\x82\xAC"}, // euro sign
        {"\x81", "\xC2\x81"},     // undefined: the C1 control
        {"\x8A", "\xC5\xA0"},     // S caron
        {"\x92", "\xE2\x80\x99"}, // right single quote
        {"\x96", "\xE2\x80\x93"}, // en dash
        {"\x9F", "\xC5\xB8"},     // Y diaeresis
        {"\xA0", "\xC2\xA0"},     {"\xA4", "\xC2\xA4"}, {"\xFF", "\xC3\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.Byte[0])));
        // The byte sits between two letters, so the check also shows that the bytes around it pass
        // through unchanged.
        EXPECT_EQ(DecodeStoredText("x" + c.Byte + "y"), "x" + c.Utf8 + "y");
    }
    const std::string valid = "plain \xC3\xA9 \xF0\x9F\x98\x80";
    // Valid UTF-8 comes back unchanged.
    EXPECT_EQ(DecodeStoredText(valid), valid);
}

TEST(WriteFileAtomically, WritesAndReplacesWholeFilesLeavingNoTemporaryFile) {
    test::TempStore store;
    const auto file = store.Folder() / "Projects.txt";
    ASSERT_FALSE(WriteFileAtomically(file, "first\r\n").has_value());
    EXPECT_EQ(ReadBytes(file), "first\r\n");
    // Empty contents leave an empty file, not a removed one.
    ASSERT_FALSE(WriteFileAtomically(file, "").has_value());
    EXPECT_EQ(ReadBytes(file), "");
    EXPECT_TRUE(fs::exists(file));
    ASSERT_FALSE(WriteFileAtomically(file, "second").has_value());
    EXPECT_EQ(ReadBytes(file), "second");
    // No temporary file remains after three replacements.
    EXPECT_EQ(FolderEntries(store.Folder()), std::vector<std::string>{"Projects.txt"});
}

TEST(WriteFileAtomically, KeepsThePermissionsOfTheReplacedFile) {
    test::TempStore store;
    const auto file = store.Folder() / "Subjects.txt";
    WriteBytes(file, "old");
    // Narrower permissions than a new file would get, so keeping them cannot be mistaken for a
    // default.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_FALSE(WriteFileAtomically(file, "new").has_value());
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteFileAtomically, ReportsFailuresAndLeavesTheOldFile) {
    test::TempStore store;

    const auto missing = WriteFileAtomically(store.Folder() / "nope" / "a.txt", "x");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->Number, ENOENT);
    // The description is the system's message for that errno.
    EXPECT_EQ(missing->Description, "No such file or directory");

    store.Write("plain", "a file, not a folder");
    const auto notFolder = WriteFileAtomically(store.Folder() / "plain" / "a.txt", "x");
    ASSERT_TRUE(notFolder.has_value());
    EXPECT_EQ(notFolder->Number, ENOTDIR);

    // The write itself fails part way, as on a full disk.
    store.Write("Projects.txt", "old contents");
    {
        // The limit covers only this scope. Writing 100 bytes fails with EFBIG, and since only the
        // temporary file was being written, the old file must be untouched.
        FileSizeLimit limit(16);
        const auto full =
            WriteFileAtomically(store.Folder() / "Projects.txt", std::string(100, 'x'));
        ASSERT_TRUE(full.has_value());
        EXPECT_EQ(full->Number, EFBIG);
    }
    EXPECT_EQ(store.Read("Projects.txt"), "old contents");

    // The rename fails: a folder stands where the file should go.
    fs::create_directories(store.Folder() / "Taken" / "inside");
    // A folder with an entry inside cannot be replaced by a rename, so the write fails.
    EXPECT_TRUE(WriteFileAtomically(store.Folder() / "Taken", "x").has_value());

    // After all these failures no temporary file is left; only the three entries remain.
    EXPECT_EQ(FolderEntries(store.Folder()),
              (std::vector<std::string>{"Projects.txt", "Taken", "plain"}));
}

TEST(WriteFileAtomically, SavesThroughASymbolicLinkAndKeepsTheLink) {
    test::TempStore store;
    const fs::path synced = store.Root() / "synced";
    fs::create_directories(synced);
    WriteBytes(synced / "Projects.txt", "old");
    fs::create_directories(store.Folder());
    // The link is relative and resolves from the link's own folder, not from the working
    // directory.
    fs::create_symlink(fs::path("..") / ".." / "synced" / "Projects.txt",
                       store.Folder() / "Projects.txt");

    ASSERT_FALSE(WriteFileAtomically(store.Folder() / "Projects.txt", "new").has_value());

    EXPECT_TRUE(fs::is_symlink(store.Folder() / "Projects.txt"));
    EXPECT_EQ(ReadBytes(synced / "Projects.txt"), "new");
    // The temporary file went beside the target, and none is left on either side.
    EXPECT_EQ(FolderEntries(synced), std::vector<std::string>{"Projects.txt"});
    EXPECT_EQ(FolderEntries(store.Folder()), std::vector<std::string>{"Projects.txt"});
}

TEST(AppendToFile, CreatesAppendsAndTakesBackAFailedAppend) {
    test::TempStore store;
    const auto file = store.Folder() / "Completed.txt";
    ASSERT_FALSE(AppendToFile(file, "one\r\n").has_value());
    ASSERT_FALSE(AppendToFile(file, "two\r\n").has_value());
    EXPECT_EQ(ReadBytes(file), "one\r\ntwo\r\n");
    {
        FileSizeLimit limit(16);
        // The line overruns the 16-byte limit partway; the partly written bytes must be taken
        // back, leaving the file as before.
        const auto error = AppendToFile(file, "a line far too long to fit\r\n");
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Number, EFBIG);
    }
    EXPECT_EQ(ReadBytes(file), "one\r\ntwo\r\n");

    const auto failed = AppendToFile(store.Folder() / "nope" / "Completed.txt", "x");
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->Number, ENOENT);
}

TEST(FindFileNoCase, FindsAnySpellingAndCreatesWithTheGivenOne) {
    test::TempStore store;
    const auto& folder = store.Folder();
    // When no file exists, the given spelling is returned so the file can be created under it.
    EXPECT_EQ(FindFileNoCase(folder, "Projects.txt"), folder / "Projects.txt");

    store.Write("PROJECTS.TXT", "");
    store.Write("projects.txt", "");
    store.Write("Projects.txt.bak", "");
    // Of two names that differ only in case, PROJECTS.TXT is expected; a longer name with the same
    // start does not match.
    EXPECT_EQ(FindFileNoCase(folder, "Projects.txt"), folder / "PROJECTS.TXT");

    store.Write("Projects.txt", "");
    // An exact match wins over other spellings.
    EXPECT_EQ(FindFileNoCase(folder, "Projects.txt"), folder / "Projects.txt");

    store.Write("recuring PROJECTS.txt", "");
    EXPECT_EQ(FindFileNoCase(folder, "Recuring projects.txt"), folder / "recuring PROJECTS.txt");

    // A missing folder gives the given name inside it rather than an error.
    EXPECT_EQ(FindFileNoCase(folder / "missing", "a.txt"), folder / "missing" / "a.txt");
}

} // namespace
} // namespace vm
