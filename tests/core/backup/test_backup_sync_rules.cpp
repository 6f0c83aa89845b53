/*
 * Tests the rules that decide, for each synced data file, whether the local copy goes to the
 * backup, the backup copy comes back, or nothing happens. Times are compared as day serials built
 * from file times. DecideSyncAction judges by time and size alone. DecideSync first compares
 * content hashes with the record of the last sync and falls back to times only when both sides
 * changed. That record is kept per peer store ID and saved to and loaded from a "Sync State" file
 * in the data folder.
 */
#include "core/backup/backup_sync_rules.h"
#include "core/backup/sync_state.h"
#include "core/command_line.h"
#include "core/feeds/feed_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/temp_store.h"

namespace vm {
namespace {

constexpr std::int64_t Base = 1700000000; // 14 November 2023, 22:13:20 UTC

// Turns whole Unix seconds into a day serial by way of a file time; Serial(0) is 25569, and each
// 86400 seconds add 1.
double Serial(std::int64_t unixSeconds) {
    return DateSerialOfFileTime(FileTimeOfUnixSeconds(unixSeconds));
}

TEST(DateSerial, CountsDaysFromTheEndOf1899) {
    // One and a half days after Unix time 0 gives 25570.5, so the fraction holds the time of day.
    EXPECT_DOUBLE_EQ(Serial(0), 25569.0);
    EXPECT_DOUBLE_EQ(Serial(86400 + 43200), 25570.5);
}

TEST(DateSerial, DropsFractionsOfASecond) {
    // 900 ms past a whole second gives the serial of the whole second, so fractions are cut, not
    // rounded up.
    const auto time = FileTimeOfUnixSeconds(Base) + std::chrono::milliseconds(900);
    EXPECT_DOUBLE_EQ(DateSerialOfFileTime(time), Serial(Base));
}

// Times are offsets in seconds from Base, and MinSize is the size limit passed to
// DecideSyncAction.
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

// Lets gtest name a failing case by its Name instead of printing its bytes.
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

// With equal times and sizes of 50 and 90, nothing happens, so size alone never decides. Times one
// second apart count as equal, and two seconds apart decide. A size equal to the minimum still
// counts. Get takes the backup even when it is older or equal, but not when it is below the
// minimum. The last argument names each generated test after its row.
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

// The table holds five entries: Projects, Subjects, Completed.txt labelled History, Portable
// Settings with minimum 4, and the feed links file. FirstWholeSyncedFile is expected to be 3, the
// index of the Settings entry.
TEST(SyncedFiles, AreTheFourDataFilesInOrderWithTheirMinimumSizes) {
    ASSERT_EQ(SyncedFiles.size(), 5U);
    EXPECT_EQ(SyncedFiles[0].FileName, "Projects.txt");
    EXPECT_EQ(SyncedFiles[0].Label, "Projects");
    EXPECT_EQ(SyncedFiles[0].MinSize, 6U);
    EXPECT_EQ(SyncedFiles[1].Label, "Subjects");
    EXPECT_EQ(SyncedFiles[2].FileName, "Completed.txt");
    EXPECT_EQ(SyncedFiles[2].Label, "History");
    EXPECT_EQ(SyncedFiles[3].FileName, "Portable Settings");
    EXPECT_EQ(SyncedFiles[3].Label, "Settings");
    EXPECT_EQ(SyncedFiles[3].MinSize, 4U);
    EXPECT_EQ(SyncedFiles[4].FileName, FeedLinksFileName);
    EXPECT_EQ(FirstWholeSyncedFile, 3U);
}

// Only the last path component counts, compared without case, and it must be exactly Projects.txt.
// A folder of that name, or a file name that merely ends in it, does not match.
TEST(IsProjectsFile, ComparesTheLastNameWithoutCase) {
    EXPECT_TRUE(IsProjectsFile("/media/stick/Harrowmere/Vellumark/Projects.txt"));
    EXPECT_TRUE(IsProjectsFile("/x/projects.TXT"));
    EXPECT_FALSE(IsProjectsFile("/Projects.txt/Subjects.txt"));
    EXPECT_FALSE(IsProjectsFile("/x/Recuring projects.txt"));
}

// Only the exact-case text "Get" selects Get; any other text, "get" included, gives Norm.
TEST(SyncDirectionOf, OnlyGetTakesTheBackupsCopies) {
    EXPECT_EQ(SyncDirectionOf("Get"), SyncDirection::Get);
    EXPECT_EQ(SyncDirectionOf("Norm"), SyncDirection::Norm);
    EXPECT_EQ(SyncDirectionOf("get"), SyncDirection::Norm);
}

// The option is matched without case, GetData and GetFiles alike. The letter may follow in the
// same argument or in the next one, and it comes back upper-cased. A trailing backslash is
// allowed, but a digit, a missing letter or a path after the colon gives no drive. The colon of
// another argument such as dir:E never counts, wherever it stands.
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
    for (const auto& c : cases)
        EXPECT_EQ(GetDataDriveOption(c.Arguments), c.Expected) << JoinCommandLine(c.Arguments);
}

// When both sides have equal hashes, nothing happens whatever their times. Otherwise a side counts
// as changed when its hash differs from Last, and a lone changed side wins even if the other is
// newer. When both changed, the newer time wins, with a time more than a day after now treated as
// now. A side below the minimum size does not win by changing, and with no record the newer time
// wins without BothChanged.
TEST(DecideSync, TheSideThatChangedWinsAndTheTimesDecideOnlyWhenBothDid) {
    const double now = Serial(Base);
    // The record holds size 100, a time ten minutes before Base, and hash 1.
    const SyncRecord last{100, Base - 600, 1};
    auto side = [](std::int64_t seconds, std::uintmax_t size, std::uint64_t hash) {
        return SyncSide{SyncFileFacts{Serial(seconds), size}, hash};
    };
    const struct {
        const char* Name;
        SyncSide Local;
        SyncSide Backup;
        std::optional<SyncRecord> Last;
        SyncDirection Direction;
        SyncAction Expected;
        bool BothChanged;
    } cases[] = {
        {"equal contents", side(Base, 100, 7), side(Base - 9000, 100, 7), last, SyncDirection::Norm,
         SyncAction::Nothing, false},
        {"local changed, backup newer", side(Base - 300, 120, 2), side(Base + 86400, 100, 1), last,
         SyncDirection::Norm, SyncAction::CopyToBackup, false},
        {"backup changed, local newer", side(Base, 100, 1), side(Base - 9000, 120, 2), last,
         SyncDirection::Norm, SyncAction::TakeFromBackup, false},
        {"same size, other contents", side(Base - 9000, 100, 3), side(Base, 100, 1), last,
         SyncDirection::Norm, SyncAction::CopyToBackup, false},
        {"both changed, local newer", side(Base, 120, 2), side(Base - 60, 130, 3), last,
         SyncDirection::Norm, SyncAction::CopyToBackup, true},
        // More than a day ahead counts as now; half a day ahead stands.
        {"both changed, backup far ahead", side(Base + 43200, 120, 2),
         side(Base + 2 * 86400, 130, 3), last, SyncDirection::Norm, SyncAction::CopyToBackup, true},
        {"nothing recorded: newer wins", side(Base, 120, 2), side(Base - 60, 130, 3), std::nullopt,
         SyncDirection::Norm, SyncAction::CopyToBackup, false},
        {"an emptied side does not win by change", side(Base, 4, 9), side(Base - 60, 100, 1),
         SyncRecord{100, Base - 600, 1}, SyncDirection::Norm, SyncAction::TakeFromBackup, false},
        {"Get takes the backup", side(Base, 120, 2), side(Base - 60, 100, 1), last,
         SyncDirection::Get, SyncAction::TakeFromBackup, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // 6 is the minimum size, and now, equal to Base, is the reference for the more-than-a-day
        // rule.
        const SyncDecision decision = DecideSync(c.Local, c.Backup, c.Last, 6, c.Direction, now);
        EXPECT_EQ(decision.Action, c.Expected);
        EXPECT_EQ(decision.BothChanged, c.BothChanged);
    }
}

// Records two files on both stores, giving each state its own store ID, then saves and reloads the
// local state; the hash must keep all 64 bits. A record is looked up through the other state's
// store ID, so an unknown ID finds nothing.
TEST(SyncState, ReadsBackWhatItWroteAndSkipsDamagedLines) {
    test::TempStore store;
    std::filesystem::create_directories(store.Folder());
    SyncState local;
    SyncState backup;
    RecordSynchronised(local, backup, "Projects.txt", SyncRecord{120, Base, 0xFEDCBA9876543210ULL});
    RecordSynchronised(local, backup, "Portable Settings", SyncRecord{26, Base - 1, 5});
    EXPECT_NE(local.StoreID, backup.StoreID);
    // A false result from SaveSyncState is taken as success here.
    ASSERT_FALSE(SaveSyncState(store.Folder(), local));
    const SyncState read = LoadSyncState(store.Folder());
    EXPECT_EQ(read.StoreID, local.StoreID);
    EXPECT_EQ(read.Peers, local.Peers);
    EXPECT_EQ(LastSynchronised(read, backup, "Projects.txt"),
              (SyncRecord{120, Base, 0xFEDCBA9876543210ULL}));
    EXPECT_EQ(LastSynchronised(read, SyncState{"someone else", {}, {}}, "Projects.txt"),
              std::nullopt);

    // The record whose time field is not a number and the line that is not a record are both
    // skipped, while the store line and the good record load. The hash column is read as
    // hexadecimal, so "ff" gives 255.
    test::WriteBytes(store.Folder() / "Sync State",
                     "\"Store\",\"abc\"\r\n\"p\",\"Projects.txt\",12,x,\"1\"\r\n"
                     "\"p\",\"Subjects.txt\",3,4,\"ff\"\r\nrubbish\r\n");
    const SyncState damaged = LoadSyncState(store.Folder());
    EXPECT_EQ(damaged.StoreID, "abc");
    ASSERT_EQ(damaged.Peers.at("p").size(), 1U);
    EXPECT_EQ(damaged.Peers.at("p").at("Subjects.txt"), (SyncRecord{3, 4, 0xff}));
}

} // namespace
} // namespace vm
