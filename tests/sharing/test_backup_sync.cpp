/*
 * Runs SynchroniseBackup, FetchBackupData and PrepareBackupStore against temporary stores that a
 * DriveTable maps to drives E and F, with G added for a second computer. Each run gets a
 * SharingContext whose callbacks record shown messages with their level, count project-store
 * reloads and count beeps. A message hook lets a test act while a run is still going. Most tests
 * first bring the stores into step with one synchronisation, so that the common version recorded
 * in each Sync State decides which side changed. They then alter bytes and modification times and
 * check both folders, the Replaced copies and the messages.
 */
#include "sharing/backup_sync.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/backup/backup_sync_rules.h"
#include "core/backup/sync_state.h"
#include "core/desktop/drive_table.h"
#include "core/feeds/feed_files.h"
#include "core/files/backup_copy.h"
#include "core/store/data_files.h"
#include "core/store/store_lists.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/shown_message.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

constexpr std::int64_t Base = 1700000000;

// The two sides' projects lists differ only in the one project's title, so a change shows up in
// the content while the layout stays the same.
const std::string LocalProjects = " 3 \r\n1,\"Local essay\",\"Maths\",45000,0,-1,\"\"\r\n";
const std::string BackupProjects = " 3 \r\n1,\"Backup essay\",\"Maths\",45000,0,-1,\"\"\r\n";

// The contents of each synchronised file on one side ("local" or "backup"): lists that
// differ between the sides, and the bytes of the settings file.
std::string Contents(std::string_view fileName, const std::string& side) {
    // Example: Contents("Subjects.txt", "local") gives the "local subject" entry with 255. A name
    // with no case of its own, such as Portable Settings, becomes the side followed by the name,
    // e.g. "backup Portable Settings".
    if (fileName == "Projects.txt")
        return side == "local" ? LocalProjects : BackupProjects;
    if (fileName == "Subjects.txt")
        return "\"" + side + " subject\",255\r\n";
    if (fileName == "Completed.txt")
        return "9,\"" + side + " history\",\"Maths\",45000,4,-1,\"\"\r\n";
    return side + " " + std::string(fileName);
}

// A list changed from the local one: one project, the colour of a subject, the history.
std::string Edited(std::string_view fileName) {
    // The Subjects edit keeps the local name but changes its value from 255 to 7, so it alters an
    // existing entry rather than adding one. Every other file takes the backup side's contents.
    if (fileName == "Projects.txt")
        return BackupProjects;
    if (fileName == "Subjects.txt")
        return "\"local subject\",7\r\n";
    return Contents(fileName, "backup");
}

using Message = test::ShownMessage;

// A data folder on drive E and a backup drive F, both temporary folders.
class BackupSyncTest : public ::testing::Test {
protected:
    // E maps to the local root and F to the backup root. BackupDrive 'F' makes F the drive each
    // synchronisation uses.
    BackupSyncTest() {
        fs::create_directories(m_backup.Root() / "home");
        BuildDrives("E=" + m_local.Root().string() + ";F=" + m_backup.Root().string());
        AppState& state = m_local.State();
        state.Settings.BackupDrive = 'F';
        state.Settings.ShowAllMessages = 1;
        state.Settings.InfoOnTop = 1;
    }

    // Called again whenever a test remaps letters, e.g. to point F at a missing folder or to add
    // G.
    void BuildDrives(const std::string& variable) {
        DriveSources sources;
        sources.UserDataHome = m_backup.Root() / "home";
        sources.DrivesVariable = variable;
        m_drives = DriveTable::Build(sources);
    }

    SharingContext Context() {
        SharingContext context{m_local.State(), m_prompts, m_drives};
        // The level is stored as an int so tests can compare it. m_onMessage runs inside the call,
        // which lets a test change files or read counters at the moment a given message is shown.
        context.ShowMessage = [this](const QString& text, InfoLevel critical) {
            m_messages.push_back({text, static_cast<int>(critical)});
            if (m_onMessage)
                m_onMessage(text);
        };
        // Reloads the real project list as well as counting, so a test can read ProjectList after
        // a fetch.
        context.ReloadStore = [this] {
            ++m_reloads;
            LoadProjects(m_local.State());
        };
        context.Beep = [this] {
            ++m_beeps;
        };
        return context;
    }

    fs::path Local(std::string_view name) const { return m_local.Folder() / name; }
    fs::path Backup(std::string_view name) const { return m_backup.Folder() / name; }

    // The time is set after writing, so the file carries the given time rather than the time of
    // the write.
    static void Put(const fs::path& file, std::string_view bytes, std::int64_t seconds) {
        WriteBytes(file, bytes);
        fs::last_write_time(file, FileTimeOfUnixSeconds(seconds));
    }

    // All four files on both sides, with equal times: the lists the same on both (this
    // side's), so that they are in step; the settings file different.
    void PutBothStores(std::int64_t seconds = Base) {
        // Each list gets the local contents on both sides, so both sides hold the same bytes and
        // time. Only Portable Settings differs ("local ..." against "backup ..."), and with equal
        // times that difference alone moves nothing.
        for (const SyncedFile& file : SyncedFiles) {
            const std::string name(file.FileName);
            const bool list = name != "Portable Settings";
            Put(Local(name), Contents(name, "local"), seconds);
            Put(Backup(name), Contents(name, list ? "local" : "backup"), seconds);
        }
    }

    // The lists of both stores in step, and their common version recorded, as after a
    // synchronisation.
    void PutStoresInStep(std::int64_t seconds = Base) {
        // Counters are cleared after the first run, so the checks see only the test's own
        // synchronisation.
        PutBothStores(seconds);
        Synchronise();
        m_messages.clear();
        m_reloads = 0;
        m_beeps = 0;
    }

    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const Message& m : m_messages)
            texts.push_back(m.Text);
        return texts;
    }

    std::vector<QString> Changes() const {
        std::vector<QString> texts;
        // Keeps only the messages that report a file going one way or the other. Start, completion
        // and error messages are left out.
        for (const QString& text : Texts())
            if (text.startsWith(QStringLiteral("Copied")) || text.startsWith(QStringLiteral("Got")))
                texts.push_back(text);
        return texts;
    }

    void Synchronise(SyncDirection direction = SyncDirection::Norm) {
        SharingContext context = Context();
        SynchroniseBackup(context, direction);
    }

    test::TempStore m_local;
    test::TempStore m_backup;
    DriveTable m_drives;
    ScriptedPromptService m_prompts;
    std::vector<Message> m_messages;
    std::function<void(const QString&)> m_onMessage;
    int m_reloads = 0;
    int m_beeps = 0;
};

// An index into SyncedFiles, and which side gets the newer copy.
struct WinnerCase {
    std::size_t FileIndex;
    bool LocalNewer;
};

void PrintTo(const WinnerCase& winner, std::ostream* out) {
    *out << SyncedFiles[winner.FileIndex].Label
         << (winner.LocalNewer ? " local newer" : " backup newer");
}

class NewerWinsTest : public BackupSyncTest, public ::testing::WithParamInterface<WinnerCase> {};

// A list changed on one side since the lists were last in step, or the newer settings file.
TEST_P(NewerWinsTest, TheChangedOrNewerCopyReplacesTheOtherOne) {
    const SyncedFile& file = SyncedFiles[GetParam().FileIndex];
    const bool localNewer = GetParam().LocalNewer;
    const std::string name(file.FileName);
    const bool list = name != "Portable Settings";
    const QString label = QString::fromUtf8(file.Label.data(), qsizetype(file.Label.size()));
    PutStoresInStep();
    const fs::path newer = localNewer ? Local(name) : Backup(name);
    const fs::path older = localNewer ? Backup(name) : Local(name);
    // A list is edited and dated an hour later, so it differs from the recorded common version.
    // The settings file already differs between the sides, so it is only made newer.
    if (list)
        Put(newer, Edited(name), Base + 3600);
    else
        fs::last_write_time(newer, FileTimeOfUnixSeconds(Base + 3600));
    const std::string winner = ReadBytes(newer);
    const std::string loser = ReadBytes(older);

    Synchronise();

    // For the settings file the losing side also takes the winner's time, Base + 3600.
    EXPECT_EQ(ReadBytes(older), winner);
    if (!list) {
        EXPECT_EQ(fs::last_write_time(older), FileTimeOfUnixSeconds(Base + 3600));
    }
    const QString expected =
        localNewer ? QStringLiteral("Copied ") + label + QStringLiteral(" to backup drive.")
                   : QStringLiteral("Got ") + label + QStringLiteral(" from backup drive.");
    EXPECT_EQ(Texts(),
              (std::vector<QString>{QStringLiteral("Synchronising Backup Data..."), expected,
                                    QStringLiteral("Synchronisation complete.")}));
    // Every message of this run converts to the level value 1.
    EXPECT_TRUE(std::all_of(m_messages.begin(), m_messages.end(),
                            [](const Message& m) { return m.Critical == 1; }));
    // Only a fetch from the backup sets BackupFetched and reloads the store. A copy to the backup
    // does neither.
    EXPECT_EQ(m_local.State().BackupFetched, !localNewer);
    EXPECT_EQ(m_reloads, localNewer ? 0 : 1);
    EXPECT_EQ(m_beeps, 0);

    // The replaced copy is kept in its own store.
    const fs::path replaced = older.parent_path() / "Replaced";
    ASSERT_TRUE(fs::is_directory(replaced));
    // Takes the first entry, so this relies on the run keeping exactly one copy in this fresh
    // Replaced folder.
    const auto kept = fs::directory_iterator(replaced)->path();
    EXPECT_EQ(ReadBytes(kept), loser);

    // The next run has nothing to do.
    m_messages.clear();
    // Both sides are now equal, so no Copied or Got message may appear.
    Synchronise();
    EXPECT_TRUE(Changes().empty());
}

// Eight cases: each of indexes 0 to 3 with either side newer. The name generator joins the file's
// label with LocalNewer or BackupNewer.
INSTANTIATE_TEST_SUITE_P(AllFiles, NewerWinsTest,
                         ::testing::Values(WinnerCase{0, true}, WinnerCase{0, false},
                                           WinnerCase{1, true}, WinnerCase{1, false},
                                           WinnerCase{2, true}, WinnerCase{2, false},
                                           WinnerCase{3, true}, WinnerCase{3, false}),
                         [](const auto& test) {
                             return std::string(SyncedFiles[test.param.FileIndex].Label) +
                                    (test.param.LocalNewer ? "LocalNewer" : "BackupNewer");
                         });

// The settings file is bytes, not a list: its newer copy wins as before.
TEST_F(BackupSyncTest, OneSecondApartIsEqualTwoSecondsIsNewer) {
    // Both settings files start at Base. A difference of one second counts as no change, while two
    // seconds counts as newer; e.g. local at Base + 2 against backup at Base copies to the backup.
    // Each case starts again from PutBothStores.
    const struct {
        std::int64_t LocalOffset;
        std::int64_t BackupOffset;
        const char* Expected; // empty: nothing copied
    } cases[] = {
        {1, 0, ""},
        {0, 1, ""},
        {2, 0, "Copied Settings to backup drive."},
        {0, 2, "Got Settings from backup drive."},
    };
    for (const auto& c : cases) {
        PutBothStores();
        fs::last_write_time(Local("Portable Settings"),
                            FileTimeOfUnixSeconds(Base + c.LocalOffset));
        fs::last_write_time(Backup("Portable Settings"),
                            FileTimeOfUnixSeconds(Base + c.BackupOffset));
        m_messages.clear();
        Synchronise();
        const std::vector<QString> expected =
            *c.Expected ? std::vector<QString>{QString::fromUtf8(c.Expected)}
                        : std::vector<QString>{};
        EXPECT_EQ(Changes(), expected) << c.LocalOffset << " " << c.BackupOffset;
        if (!*c.Expected) {
            EXPECT_EQ(ReadBytes(Local("Portable Settings")), "local Portable Settings");
            EXPECT_EQ(ReadBytes(Backup("Portable Settings")), "backup Portable Settings");
        }
    }
}

// Two stores that were never in step: an empty list takes nothing from a full one, and the
// highest next project number stays.
TEST_F(BackupSyncTest, AnEmptyProjectsFileNeverWins) {
    const std::string empty = "01\r\n";   // 4 bytes: a new store
    const std::string header = " 7 \r\n"; // 5 bytes: a list that was emptied
    // In the first two cases the local list wins whether its time is older or newer than the empty
    // backup. In the last case the 4-byte local file is an hour newer, yet the 5-byte backup list
    // is taken.
    const struct {
        const char* Name;
        std::string Local;
        std::int64_t LocalTime;
        std::string Backup;
        std::int64_t BackupTime;
        const char* Expected;
        std::string ExpectedBoth;
    } cases[] = {
        {"newer empty backup", LocalProjects, Base, empty, Base + 3600,
         "Copied Projects to backup drive.", LocalProjects},
        {"older empty backup", LocalProjects, Base + 3600, empty, Base,
         "Copied Projects to backup drive.", LocalProjects},
        {"newer empty local", empty, Base + 3600, BackupProjects, Base,
         "Got Projects from backup drive.", BackupProjects},
        {"both empty", empty, Base + 3600, header, Base, "Got Projects from backup drive.", header},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        PutBothStores();
        // With both Sync State files gone there is no common version, so the choice cannot rest on
        // which side changed since the last run.
        fs::remove(Local("Sync State"));
        fs::remove(Backup("Sync State"));
        Put(Local("Projects.txt"), c.Local, c.LocalTime);
        Put(Backup("Projects.txt"), c.Backup, c.BackupTime);
        m_messages.clear();
        Synchronise();
        EXPECT_EQ(Changes(), std::vector<QString>{QString::fromUtf8(c.Expected)});
        EXPECT_EQ(ReadBytes(Local("Projects.txt")), c.ExpectedBoth);
        EXPECT_EQ(ReadBytes(Backup("Projects.txt")), c.ExpectedBoth);
    }
}

// Recurrences travel with their projects: a recurrence changed on one side reaches the other,
// and a side without the recurring file has no recurring project.
TEST_F(BackupSyncTest, RecurringFileFollowsOnlyFromASideThatHasOne) {
    // Each case first synchronises equal recurrence files, then changes or removes the file on one
    // side a minute later. The expected bytes must be read from both sides, while Projects.txt
    // stays the local list on both.
    const struct {
        const char* Name;
        bool LocalChanged;
        std::optional<std::string> Changed; // the changed side's file; nothing: removed
        std::string Expected;
    } cases[] = {
        {"to backup, with", true, "1,2\r\n", "1,2\r\n"},
        {"to backup, without", true, std::nullopt, ""},
        {"from backup, with", false, "1,2\r\n", "1,2\r\n"},
        {"from backup, without", false, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        PutBothStores();
        Put(Local("Recuring projects.txt"), "1,3\r\n", Base);
        Put(Backup("Recuring projects.txt"), "1,3\r\n", Base);
        Synchronise();
        const fs::path changed =
            c.LocalChanged ? Local("Recuring projects.txt") : Backup("Recuring projects.txt");
        if (c.Changed)
            Put(changed, *c.Changed, Base + 60);
        else
            fs::remove(changed);
        // Beeps from the first run are dropped, so only the second run's beeps are counted.
        m_beeps = 0;
        Synchronise();

        for (const fs::path& file :
             {Local("Recuring projects.txt"), Backup("Recuring projects.txt")})
            EXPECT_EQ(ReadBytes(file), c.Expected) << file;
        EXPECT_EQ(ReadBytes(Local("Projects.txt")), LocalProjects);
        EXPECT_EQ(ReadBytes(Backup("Projects.txt")), LocalProjects);
        EXPECT_EQ(m_beeps, 0);
    }
}

TEST_F(BackupSyncTest, NewEmptyBackupDriveGetsTheFourFilesWithTheirTimes) {
    PutBothStores();
    // Removing Harrowmere under the drive's root leaves F without its store folder, so the run has
    // to create the store and fill it.
    fs::remove_all(m_backup.Root() / "Harrowmere");
    Put(Local("Recuring projects.txt"), "1,1\r\n", Base);

    Synchronise();

    // The recurrences go with the projects, or a GetData from this drive would lose them.
    EXPECT_EQ(ReadBytes(Backup("Recuring projects.txt")), "1,1\r\n");
    // Each file arrives with the local bytes and modification time, so the next run sees the pair
    // as equal.
    for (const SyncedFile& file : SyncedFiles) {
        EXPECT_EQ(ReadBytes(Backup(file.FileName)), ReadBytes(Local(file.FileName)));
        EXPECT_EQ(fs::last_write_time(Backup(file.FileName)),
                  fs::last_write_time(Local(file.FileName)));
    }
    // Filling a new store reports no Copied message, only the start and completion.
    EXPECT_EQ(Texts(), (std::vector<QString>{QStringLiteral("Synchronising Backup Data..."),
                                             QStringLiteral("Synchronisation complete.")}));
    EXPECT_EQ(m_beeps, 0);
    EXPECT_FALSE(fs::exists(m_backup.Folder() / "Replaced"));
}

TEST_F(BackupSyncTest, BackupDriveThatDoesNotExistIsReportedWhateverTheMessageSetting) {
    // 'Q' is not in the drive table. The not-found message appears with ShowAllMessages at 0 or 1;
    // only the start message depends on the setting.
    for (const std::uint8_t showAll : {0, 1}) {
        m_messages.clear();
        m_local.State().Settings.BackupDrive = 'Q';
        m_local.State().Settings.ShowAllMessages = showAll;
        PutBothStores();
        Synchronise();
        std::vector<QString> expected;
        if (showAll)
            expected.push_back(QStringLiteral("Synchronising Backup Data..."));
        expected.push_back(QStringLiteral("Backup drive (Q) not found"));
        EXPECT_EQ(Texts(), expected);
        EXPECT_EQ(m_beeps, 0);
    }
}

TEST_F(BackupSyncTest, BackupDriveThatIsNotReadyIsNeverCalledComplete) {
    PutBothStores();
    // F now maps to a path that does not exist while the local projects are an hour newer. The run
    // must stop with the not-ready message, create nothing at that path, and not beep.
    const fs::path absent = m_backup.Root() / "no-medium";
    BuildDrives("E=" + m_local.Root().string() + ";F=" + absent.string());
    fs::last_write_time(Local("Projects.txt"), FileTimeOfUnixSeconds(Base + 3600));

    Synchronise();

    EXPECT_EQ(Texts(), (std::vector<QString>{QStringLiteral("Synchronising Backup Data..."),
                                             QStringLiteral("Backup drive (F) is not ready: "
                                                            "nothing was synchronised.")}));
    EXPECT_EQ(m_beeps, 0);
    EXPECT_FALSE(fs::exists(absent)) << "the drive's root must not be made";
}

TEST_F(BackupSyncTest, MessagesFollowShowAllMessages) {
    PutStoresInStep();
    // With ShowAllMessages off, the start and completion messages are dropped and only the
    // transfer is reported. The history gains a second line, built from the side name x.
    m_local.State().Settings.ShowAllMessages = 0;
    Put(Local("Completed.txt"), Contents("Completed.txt", "local") + Contents("Completed.txt", "x"),
        Base + 3600);
    Synchronise();
    EXPECT_EQ(Texts(), std::vector<QString>{QStringLiteral("Copied History to backup drive.")});
}

TEST_F(BackupSyncTest, PairThatCannotBeComparedBeepsAndTheNextIsHandled) {
    PutStoresInStep();
    // Turning Subjects.txt on the backup into a folder makes that pair unreadable. The local
    // Subjects edit must not go out and the folder must stay. The newer settings file is still
    // copied, with one beep and no completion message.
    fs::remove(Backup("Subjects.txt"));
    fs::create_directory(Backup("Subjects.txt"));
    Put(Local("Subjects.txt"), Edited("Subjects.txt"), Base + 3600);
    fs::last_write_time(Local("Portable Settings"), FileTimeOfUnixSeconds(Base + 3600));

    Synchronise();

    // The lists go together: none is merged while one cannot be read. The settings are.
    EXPECT_EQ(m_beeps, 1);
    EXPECT_TRUE(fs::is_directory(Backup("Subjects.txt")));
    EXPECT_EQ(ReadBytes(Local("Subjects.txt")), Edited("Subjects.txt"));
    EXPECT_EQ(Changes(), std::vector<QString>{QStringLiteral("Copied Settings to backup drive.")});
    const std::vector<QString> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("Synchronisation complete.")),
              0);
}

TEST_F(BackupSyncTest, PairThatCannotBeCopiedBeepsAndIsLeftAsItWas) {
    PutStoresInStep();
    // Nowhere to keep the replaced copy: the backup's file must not be replaced.
    WriteBytes(Backup("Replaced"), "in the way");
    // Two changes at once: the local projects are edited, and so is the backup's history.
    // Replacing the backup's projects needs a kept copy, so it fails with one beep and its bytes
    // and time stay as they were. The local side still takes the history and keeps its own
    // projects.
    Put(Local("Projects.txt"), BackupProjects, Base + 3600);
    const std::string history = Edited("Completed.txt");
    Put(Backup("Completed.txt"), history, Base + 3600);

    Synchronise();

    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(ReadBytes(Backup("Projects.txt")), LocalProjects);
    EXPECT_EQ(fs::last_write_time(Backup("Projects.txt")), FileTimeOfUnixSeconds(Base));
    // This computer still takes the merge: it holds all of both sides.
    EXPECT_EQ(Changes(), std::vector<QString>{QStringLiteral("Got History from backup drive.")});
    EXPECT_EQ(ReadBytes(Local("Completed.txt")), history);
    EXPECT_EQ(ReadBytes(Local("Projects.txt")), BackupProjects);
    const std::vector<QString> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("Synchronisation complete.")),
              0);
}

TEST_F(BackupSyncTest, DriveThatVanishesBetweenTwoFilesLeavesTheRestAlone) {
    PutStoresInStep();
    Put(Local("Projects.txt"), BackupProjects, Base + 3600);
    fs::last_write_time(Backup("Portable Settings"), FileTimeOfUnixSeconds(Base + 3600));
    // A calendar links file exists only locally, so a copy to the backup is due after the lists
    // and settings.
    WriteBytes(Local(FeedLinksFileName), FeedLinksText({{"https://school.example/f.ics", "uid", "",
                                                         1, "Essay", 5, "", false}}));
    // Removes the store on the stick the moment the projects copy is reported, so every later step
    // meets a missing folder.
    m_onMessage = [this](const QString& text) {
        if (text.startsWith(QStringLiteral("Copied Projects")))
            fs::remove_all(m_backup.Root() / "Harrowmere");
    };

    Synchronise();

    // The lists are found to differ when read back, the settings cannot be read, and the
    // calendar links, missing there now, cannot be copied over.
    EXPECT_EQ(m_beeps, 3);
    // There are three beeps: the lists found to differ when read back, the unreadable settings,
    // and the failed links copy. The local files stay as they were and the store is not reloaded.
    EXPECT_EQ(ReadBytes(Local("Projects.txt")), BackupProjects);
    EXPECT_EQ(ReadBytes(Local("Portable Settings")), "local Portable Settings");
    EXPECT_EQ(m_reloads, 0);
    // What could not be done is reported, and the run is not called complete.
    const std::vector<QString> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         QStringLiteral("Could not read Settings on the backup drive. Error 2 No "
                                        "such file or directory")),
              1);
    // The links copy is the last step, so its error is the last message.
    EXPECT_EQ(texts.back(), QStringLiteral("Could not copy Calendar links to backup drive. "
                                           "Error 2 No such file or directory"));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("Synchronisation complete.")),
              0);
}

TEST_F(BackupSyncTest, FetchedProjectsReloadTheStore) {
    PutStoresInStep();
    Put(Backup("Projects.txt"), BackupProjects, Base + 3600);
    // The information window lets events run: by then the list must be the fetched one.
    int reloadsWhenTold = -1;
    // Records the reload count when Got Projects is shown. A value of 1 means the store was
    // reloaded before the message, not after it.
    m_onMessage = [&](const QString& text) {
        if (text.startsWith(QStringLiteral("Got Projects")))
            reloadsWhenTold = m_reloads;
    };
    Synchronise();
    EXPECT_EQ(reloadsWhenTold, 1);
    EXPECT_TRUE(m_local.State().BackupFetched);
    EXPECT_EQ(m_reloads, 1);
    ASSERT_EQ(m_local.State().ProjectList.size(), 1U);
    EXPECT_EQ(m_local.State().ProjectList[0].Title, "Backup essay");
}

TEST_F(BackupSyncTest, GetDataTakesTheBackupsFilesWhateverTheirAge) {
    // Every local file is an hour newer than the backup's, yet GetData takes each backup file.
    PutBothStores(Base + 3600);
    for (const SyncedFile& file : SyncedFiles)
        fs::last_write_time(Backup(file.FileName), FileTimeOfUnixSeconds(Base));
    // A two-byte Local Settings with 'A' as its second byte. BackupDrive is also 'A', while the
    // arguments name "f:".
    m_local.Write("Local Settings", std::string{'\0', 'A'});
    m_local.State().Settings.BackupDrive = 'A';

    SharingContext context = Context();
    FetchBackupData(context, {"dir:E", "GetData", "f:"});

    for (const SyncedFile& file : SyncedFiles)
        EXPECT_EQ(ReadBytes(Local(file.FileName)), ReadBytes(Backup(file.FileName)));
    EXPECT_EQ(Changes(),
              (std::vector<QString>{QStringLiteral("Got Projects from backup drive."),
                                    QStringLiteral("Got Subjects from backup drive."),
                                    QStringLiteral("Got History from backup drive."),
                                    QStringLiteral("Got Settings from backup drive."),
                                    QStringLiteral("Got Calendar links from backup drive.")}));
    // One reload per Got message, five in all.
    EXPECT_EQ(m_reloads, 5);
    EXPECT_TRUE(m_local.State().BackupFetched);
    // The second byte now follows the drive named in the arguments: "f:" is stored as 'F'.
    EXPECT_EQ(m_local.Read("Local Settings"), (std::string{'\x01', 'F'}));
}

TEST_F(BackupSyncTest, GetDataLeavesASmallBackupFileAndSkipsWhenAlreadyFetched) {
    PutBothStores(Base);
    // The backup's projects file is the 4-byte line alone and is an hour newer, yet the local list
    // stays. The other files are still got, giving four transfers.
    Put(Backup("Projects.txt"), "01\r\n", Base + 3600);
    SharingContext context = Context();
    FetchBackupData(context, {"getfiles", "F:"});
    EXPECT_EQ(ReadBytes(Local("Projects.txt")), LocalProjects);
    EXPECT_EQ(Changes().size(), 4U);

    // A reload after a fetch runs the option again: it must not synchronise again.
    m_messages.clear();
    // The same context is reused, so the fetch already recorded in its state leaves the second
    // call with nothing to show.
    FetchBackupData(context, {"getfiles", "F:"});
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(BackupSyncTest, GetDataCreatesAnEmptyPortableSettingsWhenMissing) {
    PutBothStores();
    // With Portable Settings on neither side, GetData leaves an empty local file and does not
    // beep.
    fs::remove(Local("Portable Settings"));
    fs::remove(Backup("Portable Settings"));
    SharingContext context = Context();
    FetchBackupData(context, {"getdata", "F:"});
    EXPECT_TRUE(fs::exists(Local("Portable Settings")));
    EXPECT_EQ(fs::file_size(Local("Portable Settings")), 0U);
    EXPECT_EQ(m_beeps, 0);
}

TEST_F(BackupSyncTest, GetDataWithoutADriveLetterChangesNothing) {
    PutBothStores();
    m_local.Write("Local Settings", std::string{'\0', 'A'});
    SharingContext context = Context();
    // Without a drive argument nothing is fetched. Local Settings keeps its bytes and no message
    // is shown.
    FetchBackupData(context, {"getdata"});
    EXPECT_EQ(m_local.Read("Local Settings"), (std::string{'\0', 'A'}));
    EXPECT_TRUE(m_messages.empty());
}

// Unlike the copy helpers, PrepareBackupStore returns true on success. 'Q' is not a drive, so it
// returns false, and it also returns false once Completed.txt is gone from both sides.
TEST_F(BackupSyncTest, PrepareBackupStoreReportsWhetherItSucceeded) {
    PutBothStores();
    fs::remove_all(m_backup.Root() / "Harrowmere");
    SharingContext context = Context();
    EXPECT_FALSE(PrepareBackupStore(context, 'Q'));
    EXPECT_TRUE(PrepareBackupStore(context, 'F'));
    // An existing backup file is never replaced by the preparation.
    WriteBytes(Backup("Subjects.txt"), "kept");
    EXPECT_TRUE(PrepareBackupStore(context, 'F'));
    EXPECT_EQ(ReadBytes(Backup("Subjects.txt")), "kept");
    fs::remove(Local("Completed.txt"));
    fs::remove(Backup("Completed.txt"));
    EXPECT_FALSE(PrepareBackupStore(context, 'F'));
}

// ---- Deciding by which side changed ----

const std::string EditedProjects = " 3 \r\n1,\"Edited essay\",\"Maths\",45000,0,-1,\"\"\r\n";
// Recorded as the common version by a first synchronisation of equal lists.
const std::string Common = " 3 \r\n1,\"Common essay\",\"Maths\",45000,0,-1,\"\"\r\n";

// Only the side that differs from the recorded common version wins, and in every case the times
// point to the unchanged side. E.g. in the first case the local edit is dated Base + 600 while the
// stick shows Base + 86400, a day ahead, and the local list still goes to the stick.
TEST_F(BackupSyncTest, AnUnchangedSideNeverWinsWhateverTheClocksSay) {
    const struct {
        const char* Name;
        bool LocalEditedProjects;
        std::int64_t LocalTime;  // after the edit, or as the clock shows it
        std::int64_t BackupTime; // likewise
        const char* Expected;
    } cases[] = {
        {"stick a day ahead, local edit", true, Base + 600, Base + 86400,
         "Copied Projects to backup drive."},
        {"local clock behind, local edit", true, Base - 3600, Base,
         "Copied Projects to backup drive."},
        {"stick edited, its clock behind", false, Base, Base - 3600,
         "Got Projects from backup drive."},
        {"stick edited, local a day ahead", false, Base + 86400, Base + 60,
         "Got Projects from backup drive."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        PutBothStores();
        fs::remove(Local("Sync State"));
        fs::remove(Backup("Sync State"));
        Put(Local("Projects.txt"), Common, Base);
        Put(Backup("Projects.txt"), Common, Base);
        Synchronise(); // equal: recorded as the common version

        // The edit is written at Base, then both times are overwritten with the case's values, so
        // the decision cannot come from the times.
        Put(c.LocalEditedProjects ? Local("Projects.txt") : Backup("Projects.txt"), EditedProjects,
            Base);
        fs::last_write_time(Local("Projects.txt"), FileTimeOfUnixSeconds(c.LocalTime));
        fs::last_write_time(Backup("Projects.txt"), FileTimeOfUnixSeconds(c.BackupTime));
        m_messages.clear();
        Synchronise();

        EXPECT_EQ(Changes(), std::vector<QString>{QString::fromUtf8(c.Expected)});
        EXPECT_EQ(ReadBytes(Local("Projects.txt")), EditedProjects);
        EXPECT_EQ(ReadBytes(Backup("Projects.txt")), EditedProjects);
    }
}

// Eleven rounds. Each writes a new local edit at Base + edit·600 and dates the stick's copy a day
// after that. The local edit must survive every round, because the stick's content still equals
// the version recorded by the previous run.
TEST_F(BackupSyncTest, TenSyncsWithAStickAheadKeepEveryEdit) {
    PutBothStores();
    Put(Local("Projects.txt"), Common, Base);
    Put(Backup("Projects.txt"), Common, Base);
    Synchronise();
    for (int edit = 1; edit <= 11; ++edit) {
        const std::string text =
            " 3 \r\n1,\"Edit " + std::to_string(edit) + "\",\"Maths\",45000,0,-1,\"\"\r\n";
        Put(Local("Projects.txt"), text, Base + edit * 600);
        // The stick, read in another time zone, shows its copy a day ahead.
        fs::last_write_time(Backup("Projects.txt"),
                            FileTimeOfUnixSeconds(Base + edit * 600 + 86400));
        Synchronise();
        ASSERT_EQ(ReadBytes(Local("Projects.txt")), text) << edit;
    }
}

// Both sides differ from Common: the local edit is dated Base + 600 and the stick's Base + 300.
// The later local edit goes to the stick, the stick's version is kept exactly once in Replaced,
// and the message names the stick's project title.
TEST_F(BackupSyncTest, BothChangedNewerWinsAndTheUserIsToldWhereTheOtherIsKept) {
    PutBothStores();
    Put(Local("Projects.txt"), Common, Base);
    Put(Backup("Projects.txt"), Common, Base);
    Synchronise();
    const std::string theirs = " 3 \r\n1,\"Stick essay\",\"Maths\",45000,0,-1,\"\"\r\n";
    Put(Local("Projects.txt"), EditedProjects, Base + 600);
    Put(Backup("Projects.txt"), theirs, Base + 300);
    m_messages.clear();
    Synchronise();

    EXPECT_EQ(ReadBytes(Backup("Projects.txt")), EditedProjects);
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(m_backup.Folder() / "Replaced"))
        if (ReadBytes(entry.path()) == theirs)
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1U);
    const QString told = QStringLiteral(
        "\"Stick essay\" changed both here and on the backup drive: this computer's later "
        "change is kept; the backup drive's version is kept in its \"Replaced\" folder.");
    const std::vector<QString> texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), told), texts.end())
        << texts.back().toStdString();
}

// Projects.txt holding the given projects, all in Maths.
std::string ProjectsText(const std::vector<std::pair<int, std::string>>& projects, int next = 3) {
    // Example: ProjectsText({{2, "B0"}}) gives a " 3 " header line and one Maths line for project
    // 2 titled B0. The next argument sets the header's number.
    std::string text = " " + std::to_string(next) + " \r\n";
    for (const auto& [id, title] : projects)
        text += std::to_string(id) + ",\"" + title + "\",\"Maths\",45000,0,-1,\"\"\r\n";
    return text;
}

// Computer A is drive E (this fixture's store), computer B drive G; the stick is F.
class TwoComputersTest : public BackupSyncTest {
protected:
    // G is added to the drive map for computer B's store. Both computers start with the same local
    // contents at Base and use F as their backup.
    TwoComputersTest() {
        BuildDrives("E=" + m_local.Root().string() + ";F=" + m_backup.Root().string() +
                    ";G=" + m_other.Root().string());
        m_other.State().Settings.BackupDrive = 'F';
        m_other.State().Settings.ShowAllMessages = 1;
        for (const SyncedFile& file : SyncedFiles) {
            Put(Local(file.FileName), Contents(file.FileName, "local"), Base);
            Put(Other(file.FileName), Contents(file.FileName, "local"), Base);
        }
    }

    fs::path Other(std::string_view name) const { return m_other.Folder() / name; }

    // A second context on B's state that shares the prompts and the beep counter. B's messages go
    // to m_otherMessages, and no reload callback is set.
    void SynchroniseB() {
        SharingContext context{m_other.State(), m_prompts, m_drives};
        context.ShowMessage = [this](const QString& text, InfoLevel) {
            m_otherMessages.push_back(text);
        };
        context.Beep = [this] {
            ++m_beeps;
        };
        SynchroniseBackup(context, SyncDirection::Norm);
    }

    // The titles of the projects in a Projects.txt.
    static std::vector<std::string> Titles(const fs::path& file) {
        // Titles are sorted, so the order a merge leaves them in does not affect the comparison.
        std::vector<std::string> titles;
        for (const auto& project : ReadProjectsText(ReadBytes(file)).Projects)
            titles.push_back(project.Title);
        std::sort(titles.begin(), titles.end());
        return titles;
    }

    test::TempStore m_other;
    std::vector<QString> m_otherMessages;
};

TEST_F(TwoComputersTest, AStickUsedByTwoComputersInTurn) {
    // A has A1. B has only B0, an hour older, and has never synchronised with the stick.
    Put(Local("Projects.txt"), ProjectsText({{1, "A1"}}), Base);
    Put(Other("Projects.txt"), ProjectsText({{2, "B0"}}), Base - 3600);

    Synchronise();  // A fills the stick
    SynchroniseB(); // B never synchronised: its project and the stick's are both kept
    // B's own project comes first and the stick's A1 follows; both are kept.
    EXPECT_EQ(ReadBytes(Other("Projects.txt")), ProjectsText({{2, "B0"}, {1, "A1"}}));

    Put(Local("Projects.txt"), ProjectsText({{1, "A2"}}), Base + 200);
    Synchronise(); // A's edit goes to the stick, B's project comes to A
    EXPECT_EQ(ReadBytes(Local("Projects.txt")), ProjectsText({{1, "A2"}, {2, "B0"}}));
    // The stick, read by B in another time zone, shows an earlier time than B's copy.
    fs::last_write_time(Backup("Projects.txt"), FileTimeOfUnixSeconds(Base - 7200));
    SynchroniseB(); // B did not change: A's edit must reach B, not be undone on the stick
    EXPECT_EQ(ReadBytes(Other("Projects.txt")), ProjectsText({{2, "B0"}, {1, "A2"}}));
    EXPECT_EQ(ReadBytes(Backup("Projects.txt")), ProjectsText({{2, "B0"}, {1, "A2"}}));

    // B edits project 1 to B3 and synchronises. A then takes that edit, because A's list has not
    // changed since its last run.
    Put(Other("Projects.txt"), ProjectsText({{2, "B0"}, {1, "B3"}}), Base + 400);
    SynchroniseB();
    Synchronise(); // and B's edit reaches A
    EXPECT_EQ(ReadBytes(Local("Projects.txt")), ProjectsText({{1, "B3"}, {2, "B0"}}));
    EXPECT_EQ(m_beeps, 0);
}

// How the stick's "Sync State" looks when A comes back, and how far the stick's clock is off.
struct StateCase {
    const char* Name;
    const char* State; // "kept", "missing", "random", "folder", "huge"
    // Seconds added to the current time to date the stick's Projects.txt.
    std::int64_t StickClockOffset;
};

void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.Name;
}

class TwoComputersStateTest : public TwoComputersTest,
                              public ::testing::WithParamInterface<StateCase> {};

// A adds a project and is switched off before its exit synchronisation; B adds one with the
// same new ID and synchronises; A starts again. Whatever the state file and the clocks say,
// both projects end up on A, B and the stick.
TEST_P(TwoComputersStateTest, EditsOnTwoComputersBetweenSyncsAreAllKept) {
    const StateCase& c = GetParam();
    Put(Local("Projects.txt"), ProjectsText({{1, "Essay"}}), Base);
    Put(Other("Projects.txt"), ProjectsText({{1, "Essay"}}), Base);
    Synchronise();
    SynchroniseB();

    // After being in step, both computers add a project 3 and raise the next number to 4. Only B
    // synchronises, so the stick holds B's lab while A's poem exists only on A.
    Put(Local("Projects.txt"), ProjectsText({{1, "Essay"}, {3, "A's poem"}}, 4), Base + 600);
    Put(Other("Projects.txt"), ProjectsText({{1, "Essay"}, {3, "B's lab"}}, 4), Base + 900);
    SynchroniseB();

    const fs::path state = Backup("Sync State");
    const std::string state300(300, '\0');
    // The stick's Sync State is removed, overwritten with 300 bytes from a formula, replaced by a
    // folder with a file inside, or made a sparse 100 MiB file after one short line. The "kept"
    // case leaves it alone.
    if (std::string_view(c.State) == "missing") {
        fs::remove(state);
    } else if (std::string_view(c.State) == "random") {
        std::string bytes;
        for (int i = 0; i < 300; ++i)
            bytes += static_cast<char>((i * 7919 + 13) % 256);
        WriteBytes(state, bytes);
    } else if (std::string_view(c.State) == "folder") {
        fs::remove(state);
        fs::create_directory(state);
        WriteBytes(state / "inside", "kept");
    } else if (std::string_view(c.State) == "huge") {
        WriteBytes(state, "\"Store\",\"abc\"\r\n");
        fs::resize_file(state, 100 * 1024 * 1024); // sparse: takes no room
    }
    // The stick's projects file is dated by the real clock plus the case's offset, so being a year
    // behind or a day ahead must not change the outcome.
    const auto now = std::chrono::system_clock::now();
    fs::last_write_time(
        Backup("Projects.txt"),
        FileTimeOfUnixSeconds(
            std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() +
            c.StickClockOffset));

    // A runs first and merges its poem in; B then takes A's result. After that, all three copies
    // must hold the three titles.
    Synchronise();
    SynchroniseB();

    const std::vector<std::string> all = {"A's poem", "B's lab", "Essay"};
    EXPECT_EQ(Titles(Local("Projects.txt")), all);
    EXPECT_EQ(Titles(Backup("Projects.txt")), all);
    EXPECT_EQ(Titles(Other("Projects.txt")), all);
    EXPECT_EQ(m_beeps, 0);
    // Texts holds only A's messages, because B's go to m_otherMessages.
    const std::vector<QString> texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("Synchronisation complete.")),
              texts.end());
    // An unreadable state is kept beside the new one.
    bool keptDamaged = false;
    // An unreadable state is kept under a name starting "Sync State (damaged ". No such copy is
    // made for a missing or intact state, and in every case a regular Sync State file is written.
    for (const auto& entry : fs::directory_iterator(m_backup.Folder()))
        keptDamaged |= entry.path().filename().string().starts_with("Sync State (damaged ");
    const std::string_view kind = c.State;
    EXPECT_EQ(keptDamaged, kind == "random" || kind == "folder" || kind == "huge");
    EXPECT_TRUE(fs::is_regular_file(state));
}

// A year counted as 365 days, used to put the stick's clock far off in either direction.
constexpr std::int64_t Day = 86400;
constexpr std::int64_t Year = 365 * Day;

// Eleven cases that pair each state kind with a clock offset of zero, a day or a year.
INSTANTIATE_TEST_SUITE_P(States, TwoComputersStateTest,
                         ::testing::Values(StateCase{"Kept", "kept", 0},
                                           StateCase{"KeptStickADayAhead", "kept", Day},
                                           StateCase{"KeptStickAYearBehind", "kept", -Year},
                                           StateCase{"Missing", "missing", 0},
                                           StateCase{"MissingStickADayAhead", "missing", Day},
                                           StateCase{"MissingStickAYearBehind", "missing", -Year},
                                           StateCase{"RandomBytes", "random", 0},
                                           StateCase{"RandomBytesStickAYearAhead", "random", Year},
                                           StateCase{"Folder", "folder", 0},
                                           StateCase{"FolderStickADayBehind", "folder", -Day},
                                           StateCase{"TooLarge", "huge", 0}),
                         [](const auto& test) { return std::string(test.param.Name); });

// FAT sticks keep times to two seconds: two changes within them still both count.
TEST_F(BackupSyncTest, ChangesOnBothSidesWithinTwoSecondsAreBothKept) {
    // After an in-step run at Base, three edits are dated Base + 10: the local subjects, and the
    // backup's history and projects. The local projects file gets the same time with unchanged
    // content. Each side takes the other's edits: Art is added to the subjects on both sides, and
    // the backup projects win because the local list did not change.
    PutStoresInStep();
    const std::string subjects = "\"local subject\",255\r\n\"Art\",7\r\n";
    const std::string history = Contents("Completed.txt", "local") + Contents("Completed.txt", "x");
    Put(Local("Subjects.txt"), subjects, Base + 10);
    Put(Backup("Completed.txt"), history, Base + 10);
    Put(Backup("Projects.txt"), BackupProjects, Base + 10);
    fs::last_write_time(Local("Projects.txt"), FileTimeOfUnixSeconds(Base + 10));

    Synchronise();

    for (const fs::path& folder : {m_local.Folder(), m_backup.Folder()}) {
        EXPECT_EQ(ReadBytes(folder / "Subjects.txt"), "\"Art\",7\r\n\"local subject\",255\r\n");
        EXPECT_EQ(ReadBytes(folder / "Completed.txt"), history);
        EXPECT_EQ(ReadBytes(folder / "Projects.txt"), BackupProjects);
    }
    EXPECT_EQ(Texts().back(), QStringLiteral("Synchronisation complete."));
}

// Makes a folder read-only for this process: a read-only bind mount in a mount namespace of
// its own where that is allowed (root, to whom permissions do not apply), else its mode.
bool MakeReadOnly(const fs::path& folder) {
    // Without root, the owner's write bit is dropped, leaving read and search.
    if (::geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        return true;
    }
    // As root, the steps run in this order. This process gets its own mount namespace, and / is
    // made private recursively so the new mount stays inside that namespace. The folder is then
    // bound onto itself and the bind is remounted read-only. If any step fails the function
    // returns false and the test is skipped.
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) ==
               0;
}

// Undoes MakeReadOnly: it restores the owner's permissions or, as root, detaches the read-only
// bind mount.
void MakeWritable(const fs::path& folder) {
    if (::geteuid() != 0)
        fs::permissions(folder, fs::perms::owner_all);
    else
        ::umount2(folder.c_str(), MNT_DETACH);
}

TEST_F(BackupSyncTest, AReadOnlyStickIsReportedWithItsReasonNotAsComplete) {
    PutStoresInStep();
    // The local projects change a minute after being in step, so a write to the stick is due.
    Put(Local("Projects.txt"), BackupProjects, Base + 60);
    if (!MakeReadOnly(m_backup.Root()))
        GTEST_SKIP() << "cannot make a read-only folder here";
    Synchronise();
    // The folder is made writable straight after the run, so the checks and the temporary stores
    // can touch it.
    MakeWritable(m_backup.Root());

    // The stick keeps its old list, the reason is reported, no completion message is shown, and
    // there is exactly one beep.
    EXPECT_EQ(ReadBytes(Backup("Projects.txt")), LocalProjects);
    const std::vector<QString> texts = Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& text) {
        return text.startsWith(QStringLiteral("Could not write to the backup drive. Error "));
    })) << texts.back().toStdString();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("Synchronisation complete.")),
              0);
    EXPECT_EQ(m_beeps, 1);
}

TEST_F(BackupSyncTest, AForgedSyncStateOnTheStickDecidesNothing) {
    PutBothStores();
    // The stick's projects are an hour newer. Its Sync State claims that it and this computer last
    // agreed on this computer's own current file, by size, time and hash, which would make the
    // stick the only changed side. The local state records nothing for the stick, so the claim
    // decides nothing: both projects are kept, the local one first.
    Put(Backup("Projects.txt"), BackupProjects, Base + 3600);
    // The stick claims that this computer and it last agreed on this computer's own file,
    // so that the stick's copy would count as the only change.
    SaveSyncState(m_local.Folder(), SyncState{"aaaa1111", {}, {}});
    const SyncRecord claim{fs::file_size(Local("Projects.txt")), Base,
                           *HashFile(Local("Projects.txt"))};
    SaveSyncState(m_backup.Folder(),
                  SyncState{"bbbb2222", {{"aaaa1111", {{"Projects.txt", claim}}}}, {}});

    Synchronise();

    const auto projects = ReadProjectsText(ReadBytes(Local("Projects.txt"))).Projects;
    std::vector<std::string> titles;
    for (const auto& project : projects)
        titles.push_back(project.Title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Local essay", "Backup essay"}));
}

// Stores last synchronised before a common version of the lists was kept: this computer's
// own record of what both held shows which side is unchanged, so an edit on the other side
// is taken as an edit, not as a second project.
TEST_F(BackupSyncTest, TheFirstMergeAfterRecordsOnlyTakesAnUnchangedSideAsTheBase) {
    // Here both states record the same common version. The unchanged local side therefore serves
    // as the base, and the backup's edit replaces the local project instead of being added beside
    // it.
    PutBothStores();
    const SyncRecord common{fs::file_size(Local("Projects.txt")), Base,
                            *HashFile(Local("Projects.txt"))};
    SaveSyncState(m_local.Folder(),
                  SyncState{"aaaa1111", {{"bbbb2222", {{"Projects.txt", common}}}}, {}});
    SaveSyncState(m_backup.Folder(),
                  SyncState{"bbbb2222", {{"aaaa1111", {{"Projects.txt", common}}}}, {}});
    Put(Backup("Projects.txt"), BackupProjects, Base + 60);

    Synchronise();

    EXPECT_EQ(ReadBytes(Local("Projects.txt")), BackupProjects);
    EXPECT_EQ(ReadBytes(Backup("Projects.txt")), BackupProjects);
}

TEST_F(BackupSyncTest, LeftoverTemporaryFilesOnTheStickAreSwept) {
    PutStoresInStep();
    // Temporary-style names: two dated 600 seconds back, one at the store's top level and one in
    // Replaced, and one dated now.
    const fs::path old = Backup(".Projects.txt.tmp-999-1");
    const fs::path oldKept = m_backup.Folder() / "Replaced" / ".Subjects.txt.tmp-999-2";
    const fs::path young = Backup(".Subjects.txt.tmp-999-3");
    fs::create_directories(oldKept.parent_path());
    const auto now = std::chrono::system_clock::now();
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    Put(old, "half", seconds - 600);
    Put(oldKept, "half", seconds - 600);
    Put(young, "being written", seconds);

    Synchronise();

    // The old leftovers are removed in both folders, while the one dated now stays.
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(fs::exists(oldKept));
    EXPECT_TRUE(fs::exists(young)) << "may belong to another computer's synchronisation";
}

// ---- Links on the stick ----

struct LinkCase {
    const char* Name;
    const char* LinkName;    // on the stick
    bool Dangling;           // the link's target does not exist
    std::string LocalChange; // a list file changed here, so that a write is due
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.Name;
}

class StickLinkTest : public BackupSyncTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(StickLinkTest, ALinkOnTheStickIsNeverFollowed) {
    const LinkCase& c = GetParam();
    PutStoresInStep();
    // The link's target lies outside the store, under the backup root's home folder. In the
    // dangling case the target is never created.
    const fs::path outside = m_backup.Root() / "home" / "thesis.txt";
    const std::string thesis = " 9 \r\n7,\"My thesis\",\"Maths\",45000,0,-1,\"\"\r\n";
    if (!c.Dangling)
        Put(outside, thesis, Base);
    fs::remove(Backup(c.LinkName));
    fs::create_symlink(outside, Backup(c.LinkName));
    // Changes a list locally, so that a write to the stick is due when the run meets the link.
    if (c.LocalChange == "Subjects.txt")
        Put(Local("Subjects.txt"), "\"$(touch pwned)\",255\r\n", Base + 60);
    else
        Put(Local("Projects.txt"), BackupProjects, Base + 60);

    Synchronise();

    // A dangling link must not lead to its target being created, and an existing target must keep
    // its bytes.
    if (c.Dangling) {
        EXPECT_FALSE(fs::exists(outside)) << "a file was made outside the stick";
    } else {
        EXPECT_EQ(ReadBytes(outside), thesis);
    }
    // The link itself stays. The scan below skips symlinks, so it checks only the regular files
    // actually in the store.
    EXPECT_TRUE(fs::is_symlink(Backup(c.LinkName)));
    // Nothing of the linked file reaches the stick or this computer.
    for (const auto& entry : fs::recursive_directory_iterator(m_backup.Folder()))
        if (!entry.is_symlink() && entry.is_regular_file()) {
            EXPECT_EQ(ReadBytes(entry.path()).find("My thesis"), std::string::npos) << entry.path();
        }
    EXPECT_EQ(ReadBytes(Local("Projects.txt")).find("My thesis"), std::string::npos);
    const std::vector<QString> texts = Texts();
    // The refusal message begins with the quoted link name. The run beeps at least once and is not
    // called complete.
    const QString refused = QStringLiteral("\"") + QString::fromUtf8(c.LinkName) +
                            QStringLiteral("\" on the backup drive is a symbolic link.");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
        return text.startsWith(refused);
    })) << texts.back().toStdString();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("Synchronisation complete.")),
              0);
    EXPECT_GE(m_beeps, 1);
}

// Six cases: links named Sync State, Projects (with an existing or a dangling target), Subjects,
// the recurrences file and Portable Settings.
INSTANTIATE_TEST_SUITE_P(
    Links, StickLinkTest,
    ::testing::Values(LinkCase{"SyncState", "Sync State", false, "Projects.txt"},
                      LinkCase{"Projects", "Projects.txt", false, "Projects.txt"},
                      LinkCase{"DanglingProjects", "Projects.txt", true, "Projects.txt"},
                      LinkCase{"Subjects", "Subjects.txt", false, "Subjects.txt"},
                      LinkCase{"Recurrences", "Recuring projects.txt", false, "Projects.txt"},
                      LinkCase{"Settings", "Portable Settings", false, "Projects.txt"}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(BackupSyncTest, AStoreFolderThatIsALinkIsRefused) {
    PutStoresInStep();
    // The whole Harrowmere folder is replaced by a link to an empty folder. After a run with a
    // write due, that folder must still be empty.
    const fs::path elsewhere = m_backup.Root() / "home" / "elsewhere";
    fs::create_directories(elsewhere);
    fs::remove_all(m_backup.Root() / "Harrowmere");
    fs::create_symlink(elsewhere, m_backup.Root() / "Harrowmere");
    Put(Local("Projects.txt"), BackupProjects, Base + 60);

    Synchronise();

    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_GE(m_beeps, 1);
}

TEST_F(BackupSyncTest, AFullBackupDriveIsReportedWithItsReasonNotAsComplete) {
    PutStoresInStep();
    // LocalProjects is 44 bytes, under the 64-byte limit. Seven more project lines take the list
    // far over the limit, so the copy fails with error 27 and the stick keeps its 44-byte list.
    std::string many = LocalProjects;
    for (int id = 2; id < 9; ++id)
        many += std::to_string(id) + ",\"Essay\",\"Maths\",45000,0,-1,\"\"\r\n";
    Put(Local("Projects.txt"), many, Base + 3600);
    {
        test::FileSizeLimit full(64);
        Synchronise();
    }
    EXPECT_EQ(ReadBytes(Backup("Projects.txt")), LocalProjects);
    EXPECT_EQ(Texts(), (std::vector<QString>{QStringLiteral("Synchronising Backup Data..."),
                                             QStringLiteral("Could not copy Projects to backup "
                                                            "drive. Error 27 File too large")}));
    EXPECT_EQ(m_beeps, 1);
}

TEST_F(BackupSyncTest, AFreshBackupStoreThatCannotBeFilledIsReported) {
    PutBothStores();
    fs::remove_all(m_backup.Root() / "Harrowmere");
    // A new store must be filled, and 44 bytes plus 100 spaces is 144, over the 64-byte limit. The
    // second message therefore reports that the drive could not be prepared.
    Put(Local("Projects.txt"), LocalProjects + std::string(100, ' '), Base);
    {
        test::FileSizeLimit full(64);
        Synchronise();
    }
    EXPECT_EQ(Texts().at(1), QStringLiteral("Could not prepare the backup drive. Error 27 File "
                                            "too large"));
    const std::vector<QString> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("Synchronisation complete.")),
              0);
}

TEST_F(BackupSyncTest, ShownRemindersMergeAndReminderSwitchesTravelWhole) {
    PutStoresInStep();
    // The shown-reminder records differ between the sides. The merge keeps the local line first,
    // then the backup's two lines. No Reminders exists only on the backup and is copied whole.
    Put(Local("Reminders Shown.txt"), "1,45000,1\r\n", Base);
    Put(Backup("Reminders Shown.txt"), "2,45001,0\r\n1,45000,1,44999,480,0\r\n", Base);
    Put(Backup("No Reminders.txt"), "7\r\n", Base);
    Synchronise();
    const std::string merged = "1,45000,1\r\n2,45001,0\r\n1,45000,1,44999,480,0\r\n";
    EXPECT_EQ(ReadBytes(Local("Reminders Shown.txt")), merged);
    EXPECT_EQ(ReadBytes(Backup("Reminders Shown.txt")), merged);
    EXPECT_EQ(ReadBytes(Local("No Reminders.txt")), "7\r\n");

    // Switched on again here since: the emptied file wins, and the record stays merged.
    Put(Local("No Reminders.txt"), "", Base + 100);
    Synchronise();
    // The emptied local file is newer and wins whole, while the merged shown record is left as it
    // was.
    EXPECT_EQ(ReadBytes(Backup("No Reminders.txt")), "");
    EXPECT_EQ(ReadBytes(Backup("Reminders Shown.txt")), merged);
    for (const QString& text : Texts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("Could not"))) << text.toStdString();
}

// Two computers refreshed a feed between synchronisations, each importing an event the
// other has not seen: both keep every link, or the next refresh would bring the other's
// events in again as duplicates.
TEST_F(BackupSyncTest, CalendarLinksOfBothComputersAreKept) {
    // Links differ here by uid: "shared" is on both sides, "here" only on this computer, "there"
    // only on the backup.
    const auto link = [](const char* uid, std::int32_t project) {
        return FeedLink{"https://lms.example.edu/f.ics", uid, "", project, uid, 45000, "", false};
    };
    PutStoresInStep();
    WriteFeedLinks(m_local.Folder(), {link("shared", 1), link("here", 2)});
    WriteFeedLinks(m_backup.Folder(), {link("shared", 1), link("there", 3)});
    Synchronise();
    // The merge holds each uid once, in the order here, shared, there, on both sides.
    const std::vector<FeedLink> merged{link("here", 2), link("shared", 1), link("there", 3)};
    EXPECT_EQ(ReadFeedLinks(m_local.Folder()), merged);
    EXPECT_EQ(ReadFeedLinks(m_backup.Folder()), merged);
    for (const QString& text : Texts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("Could not"))) << text.toStdString();

    // A get takes the backup's links whole, as it takes its lists.
    WriteFeedLinks(m_backup.Folder(), {link("there", 3)});
    SharingContext context = Context();
    FetchBackupData(context, {"getdata", "F:"});
    EXPECT_EQ(ReadFeedLinks(m_local.Folder()), std::vector<FeedLink>{link("there", 3)});
}

TEST_F(BackupSyncTest, AShownRecordLinkedOnTheBackupDriveIsNeitherReadNorWritten) {
    // Reminders Shown on the stick is a link to a file outside the store. The run must neither
    // change that file nor replace the link. The local record stays the same and a message
    // mentions the link.
    PutStoresInStep();
    Put(Local("Reminders Shown.txt"), "1,45000,1\r\n", Base);
    const fs::path elsewhere = m_backup.Root() / "home" / "private.txt";
    WriteBytes(elsewhere, "secret\n");
    fs::create_symlink(elsewhere, Backup("Reminders Shown.txt"));
    Synchronise();
    EXPECT_EQ(ReadBytes(elsewhere), "secret\n");
    EXPECT_TRUE(fs::is_symlink(Backup("Reminders Shown.txt")));
    EXPECT_EQ(ReadBytes(Local("Reminders Shown.txt")), "1,45000,1\r\n");
    const std::vector<QString> texts = Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& text) {
        return text.contains(QStringLiteral("link"));
    }));
}

} // namespace
} // namespace vm
