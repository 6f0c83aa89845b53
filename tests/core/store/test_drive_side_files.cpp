/*
 * Tests the drive-side text files: the list of remembered volumes, written as one quoted
 * comma-separated line per volume ending in CRLF and parsed back, and the backup store record,
 * which is saved, loaded and removed in a folder. Parsing leaves out lines it cannot read instead
 * of failing the whole text. For the save and forget calls, a false result is the success case.
 */
#include "core/store/backup_store_record.h"
#include "core/store/drive_letters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_store.h"

namespace vm {
namespace {

TEST(DriveLettersFile, ReadsBackWhatItWroteAndSkipsWhatItCannotRead) {
    // The second volume has an empty serial and an empty label, which are still written as empty
    // quoted fields.
    const std::vector<RememberedVolume> volumes = {
        {'D', "4A2C-11F0", "MY STICK", "/media/ann/MY STICK", 46000},
        {'E', "", "", "/mnt/data", 45999},
    };
    const std::string text = FormatDriveLettersFile(volumes);
    EXPECT_EQ(text, "\"D\",\"4A2C-11F0\",\"MY STICK\",\"/media/ann/MY STICK\",46000\r\n"
                    "\"E\",\"\",\"\",\"/mnt/data\",45999\r\n");
    EXPECT_EQ(ParseDriveLettersFile(text), volumes);

    // Of these six lines only the first survives. The second line repeats F once lower-case f has
    // been upper-cased, so the first line seen for a letter is the one kept.
    const std::vector<RememberedVolume> kept =
        ParseDriveLettersFile("\"f\",\"U\",\"L\",\"/m\",1\r\n"    // lower-case letter: taken as F
                              "\"F\",\"V\",\"L2\",\"/n\",2\r\n"   // a second F: left out
                              "\"GG\",\"U\",\"L\",\"/m\",1\r\n"   // not a letter
                              "\"H\",\"U\",\"L\",\"/m\",soon\r\n" // no day
                              "\"J\",\"U\",\"L\",\"/m\"\r\n"      // a field short
                              "\"K\",\"U\",\"L\r\n");             // unterminated quote
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept[0], (RememberedVolume{'F', "U", "L", "/m", 1}));
}

TEST(DriveLettersFile, QuotesInANameAreDroppedNotBreakingTheLine) {
    const std::vector<RememberedVolume> volumes = {{'D', "", "A \"B\"", "/media/x\"y", 1}};
    const auto read = ParseDriveLettersFile(FormatDriveLettersFile(volumes));
    ASSERT_EQ(read.size(), 1U);
    EXPECT_EQ(read[0].Label, "A B");
    EXPECT_EQ(read[0].MountPoint, "/media/xy");
}

// SaveDriveLetters creates any missing folders several levels deep. Loading from a folder that
// does not exist gives an empty list, not an error.
TEST(DriveLettersFile, SavedIntoAFolderMadeForIt) {
    test::TempStore store;
    const auto folder = store.Root() / "new" / "Harrowmere" / "Vellumark";
    const std::vector<RememberedVolume> volumes = {{'D', "1", "S", "/media/s", 5}};
    EXPECT_FALSE(SaveDriveLetters(folder, volumes));
    EXPECT_EQ(LoadDriveLetters(folder), volumes);
    EXPECT_TRUE(LoadDriveLetters(store.Root() / "missing").empty());
}

TEST(BackupStoreRecordFile, ReadsBackWritesAndForgets) {
    test::TempStore store;
    // No record file yet reads as an empty optional.
    EXPECT_FALSE(LoadBackupStoreRecord(store.Folder()).has_value());
    const BackupStoreRecord record{'F', "9f8e7d6c", "-"};
    EXPECT_FALSE(SaveBackupStoreRecord(store.Folder(), record));
    EXPECT_EQ(store.Read(BackupStoreFileName), "\"F\",\"9f8e7d6c\",\"-\"\r\n");
    EXPECT_EQ(LoadBackupStoreRecord(store.Folder()), record);
    EXPECT_FALSE(ForgetBackupStoreRecord(store.Folder()));
    EXPECT_FALSE(LoadBackupStoreRecord(store.Folder()).has_value());
    EXPECT_FALSE(ForgetBackupStoreRecord(store.Folder())) << "nothing to forget is no error";

    // Each of these must be rejected: empty text, only two fields, a digit in place of the letter,
    // and an unquoted letter.
    for (const char* broken : {"", "\"F\",\"x\"\r\n", "\"1\",\"x\",\"\"\r\n", "F,\"x\",\"\"\r\n"})
        EXPECT_FALSE(ParseBackupStoreRecord(broken).has_value()) << broken;
    // A lower-case letter is upper-cased, and a line without a trailing CRLF is still accepted.
    EXPECT_EQ(ParseBackupStoreRecord("\"g\",\"\",\"\""), (BackupStoreRecord{'G', "", ""}));
}

} // namespace
} // namespace vm
