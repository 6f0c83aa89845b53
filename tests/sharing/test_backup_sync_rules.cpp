/*
 * Checks the rules that decide whether a data file's local copy goes to the backup drive or the
 * backup's copy is taken back. The cases cover four things: date serials made from file times, a
 * table of choices between two copies by time and size, the fixed list of synced files, and
 * reading the backup drive from the command line. Serial converts Unix seconds along the same path
 * real file times take, so each table row can state its times as offsets from Base.
 */
#include "core/backup_sync_rules.h"
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vm {
namespace {

constexpr std::int64_t Base = 1700000000; // 14 November 2023, 22:13:20 UTC

double Serial(std::int64_t unixSeconds) {
    return DateSerialOfFileTime(FileTimeOfUnixSeconds(unixSeconds));
}

// Unix second 0 maps to 25569, and 86400 + 43200 seconds (a day and a half) maps to 25570.5. So
// the serial counts days, with the time of day as its fraction.
TEST(DateSerial, CountsDaysFromTheEndOf1899) {
    EXPECT_DOUBLE_EQ(Serial(0), 25569.0);
    EXPECT_DOUBLE_EQ(Serial(86400 + 43200), 25570.5);
}

// Adding 900 ms must leave the serial equal to the whole second's, so parts of a second are cut
// off, not rounded up.
TEST(DateSerial, DropsFractionsOfASecond) {
    const auto time = FileTimeOfUnixSeconds(Base) + std::chrono::milliseconds(900);
    EXPECT_DOUBLE_EQ(DateSerialOfFileTime(time), Serial(Base));
}

// One table row: times are seconds relative to Base, sizes are bytes, and Name becomes the
// instantiated test's suffix.
struct DecideCase {
    const char* Name;
    std::int64_t LocalSeconds;
    std::uintmax_t LocalSize;
    std::int64_t BackupSeconds;
    std::uintmax_t BackupSize;
    std::uintmax_t MinSize;
    SyncDirection Direction;
    SyncAction Expected;
};

// Lets gtest name a failing row by its Name instead of dumping the struct's bytes.
void PrintTo(const DecideCase& decide, std::ostream* out) {
    *out << decide.Name;
}

class DecideSyncActionTest : public ::testing::TestWithParam<DecideCase> {};

TEST_P(DecideSyncActionTest, PicksTheWinner) {
    const DecideCase& c = GetParam();
    const SyncFileFacts local{Serial(Base + c.LocalSeconds), c.LocalSize};
    const SyncFileFacts backup{Serial(Base + c.BackupSeconds), c.BackupSize};
    EXPECT_EQ(DecideSyncAction(local, backup, c.MinSize, c.Direction), c.Expected);
}

// Two copies one second apart give Nothing in either direction, while two seconds apart pick a
// side. Equal times with different sizes also give Nothing. A size equal to MinSize counts as
// content, and with MinSize 0 even empty files compete. Under Get the backup is taken even when it
// is older or equal, unless it is below the minimum.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecideSyncActionTest,
    ::testing::Values(
        DecideCase{"LocalHourNewer", 3600, 50, 0, 50, 6, SyncDirection::Norm,
                   SyncAction::CopyToBackup},
        DecideCase{"BackupHourNewer", 0, 50, 3600, 50, 6, SyncDirection::Norm,
                   SyncAction::TakeFromBackup},
        DecideCase{"Equal", 0, 50, 0, 90, 6, SyncDirection::Norm, SyncAction::Nothing},
        DecideCase{"LocalOneSecond", 1, 50, 0, 50, 6, SyncDirection::Norm, SyncAction::Nothing},
        DecideCase{"BackupOneSecond", 0, 50, 1, 50, 6, SyncDirection::Norm, SyncAction::Nothing},
        DecideCase{"LocalTwoSeconds", 2, 50, 0, 50, 6, SyncDirection::Norm,
                   SyncAction::CopyToBackup},
        DecideCase{"BackupTwoSeconds", 0, 50, 2, 50, 6, SyncDirection::Norm,
                   SyncAction::TakeFromBackup},
        // A copy below the minimum counts as never modified, so the other copy wins.
        DecideCase{"SmallBackupNewer", 0, 50, 3600, 4, 6, SyncDirection::Norm,
                   SyncAction::CopyToBackup},
        DecideCase{"SmallLocalNewer", 3600, 4, 0, 50, 6, SyncDirection::Norm,
                   SyncAction::TakeFromBackup},
        DecideCase{"BothSmall", 3600, 5, 0, 4, 6, SyncDirection::Norm, SyncAction::Nothing},
        DecideCase{"ExactlyMinimum", 3600, 6, 0, 6, 6, SyncDirection::Norm,
                   SyncAction::CopyToBackup},
        DecideCase{"EmptyFilesWithNoMinimum", 3600, 0, 0, 0, 0, SyncDirection::Norm,
                   SyncAction::CopyToBackup},
        DecideCase{"GetTakesOlderBackup", 3600, 50, 0, 50, 6, SyncDirection::Get,
                   SyncAction::TakeFromBackup},
        DecideCase{"GetTakesEqualBackup", 0, 50, 0, 50, 6, SyncDirection::Get,
                   SyncAction::TakeFromBackup},
        DecideCase{"GetLeavesSmallBackup", 0, 50, 3600, 5, 6, SyncDirection::Get,
                   SyncAction::Nothing}),
    [](const auto& param) { return std::string(param.param.Name); });

// Entries are checked by index, so reordering SyncedFiles fails here; only entries 0 and 3 have
// their minimum sizes pinned.
TEST(SyncedFiles, AreTheFourDataFilesInOrderWithTheirMinimumSizes) {
    ASSERT_EQ(SyncedFiles.size(), 4U);
    EXPECT_EQ(SyncedFiles[0].FileName, "Projects.txt");
    EXPECT_EQ(SyncedFiles[0].Label, "Projects");
    EXPECT_EQ(SyncedFiles[0].MinSize, 6U);
    EXPECT_EQ(SyncedFiles[1].Label, "Subjects");
    EXPECT_EQ(SyncedFiles[2].FileName, "Completed.txt");
    EXPECT_EQ(SyncedFiles[2].Label, "History");
    EXPECT_EQ(SyncedFiles[3].FileName, "Portable Settings");
    EXPECT_EQ(SyncedFiles[3].Label, "Settings");
    EXPECT_EQ(SyncedFiles[3].MinSize, 4U);
}

// Only the last path component counts, and case is ignored. A folder named Projects.txt does not
// match, and neither does a longer name that merely ends in projects.txt.
TEST(IsProjectsFile, ComparesTheLastNameWithoutCase) {
    EXPECT_TRUE(IsProjectsFile("/media/stick/Harrowmere/Vellumark/Projects.txt"));
    EXPECT_TRUE(IsProjectsFile("/x/projects.TXT"));
    EXPECT_FALSE(IsProjectsFile("/Projects.txt/Subjects.txt"));
    EXPECT_FALSE(IsProjectsFile("/x/Recuring projects.txt"));
}

// The match is exact and case-sensitive: lowercase get falls back to Norm like any other text.
TEST(SyncDirectionOf, OnlyGetTakesTheBackupsCopies) {
    EXPECT_EQ(SyncDirectionOf("Get"), SyncDirection::Get);
    EXPECT_EQ(SyncDirectionOf("Norm"), SyncDirection::Norm);
    EXPECT_EQ(SyncDirectionOf("get"), SyncDirection::Norm);
}

// The option name matches without case (GetData, getdata, getfiles). The letter may follow in the
// same argument or the next one, is uppercased, and may carry a trailing backslash. A dir: option
// before it does not count. A bare colon, a digit, or a longer path after the colon gives no
// drive.
TEST(GetDataDriveOption, TakesTheLetterBeforeTheColonAfterTheOption) {
    const struct {
        std::vector<std::string> Arguments;
        std::optional<char> Expected;
    } cases[] = {
        {{"GetData", "C:"}, 'C'},          {{"getfiles", "e:"}, 'E'},
        {{"dir:E", "getdata", "F:"}, 'F'}, // the colon of dir: is not the backup drive
        {{"getdata", "F:", "dir:E"}, 'F'}, {{"getdataF:"}, 'F'},
        {{"getdata", "F:\\"}, 'F'},        {{"GETDATA"}, std::nullopt},
        {{"getdata", ":"}, std::nullopt},  {{"getdata:"}, std::nullopt},
        {{"getdata", "1:"}, std::nullopt}, {{"getdata", "F:/home/x.vmst"}, std::nullopt},
        {{"dir:E"}, std::nullopt},         {{}, std::nullopt},
    };
    // The rows have no names, so the joined argument list identifies a failing row.
    for (const auto& c : cases)
        EXPECT_EQ(GetDataDriveOption(c.Arguments), c.Expected) << JoinCommandLine(c.Arguments);
}

} // namespace
} // namespace vm
