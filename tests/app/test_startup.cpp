/*
 * Runs the program's startup through Main and LoadDataStore against a temporary drive E, and
 * checks the result. The tests look at which store files get created, which questions and messages
 * the user sees, which drive options are refused, and the order in which the startup hooks run.
 * Hooks and prompt answers are recorded, so each test compares what ran with a fixed list. Some
 * tests call LoadDataStore on a Program of their own, with a fresh store, so that cases inside one
 * test cannot see each other's files.
 */
#include "app/program.h"
#include "app/startup.h"
#include "core/store/data_files.h"
#include "tests/support/program_on_drive.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QDir>

#include <chrono>

#include <filesystem>
#include <string>
#include <vector>

namespace vm {
namespace {

namespace fs = std::filesystem;

// Both questions are compared word for word with the yes/no prompts recorded on a first start, and
// in this order.
const QString TutorialQuestion =
    QStringLiteral("Would you like to see a tutorial explaining the basic use of Vellumark?");
const QString ShortcutQuestion = QStringLiteral(
    "Would you like Vellumark to start automatically when you log into this computer?");

// A program whose drive E is a temporary folder, started from E's root.
class StartupTest : public ::testing::Test, protected test::ProgramOnDrive {
protected:
    // The top data folder under E's root is removed first, so every test starts with no store and
    // Main takes the first-start path unless the test writes files itself. G points at a missing
    // folder and H at a CD drive, so the refusal cases each have a drive to name.
    StartupTest() {
        fs::remove_all(store.Root() / "Harrowmere");
        UseDrives("E=" + store.Root().string() + ":removable;" +
                  "G=" + (store.Root() / "missing").string() + ":fixed;" +
                  "H=" + home.Root().string() + ":cdrom");
    }

    // The arguments replace any earlier ones, and Main's result is kept for the assertions; tests
    // that start more than once in a loop call Main directly.
    void Start(std::vector<std::string> arguments = {}) {
        program.Arguments = arguments;
        result = Main(program);
    }

    // Only yes/no prompts count as questions. Plain messages are left out, so a test can compare
    // the questions asked without the information windows.
    std::vector<QString> QuestionTexts() const {
        std::vector<QString> texts;
        for (const auto& prompt : prompts.Prompts())
            if (prompt.PromptKind == ScriptedPromptService::Kind::YesNo)
                texts.push_back(prompt.Text);
        return texts;
    }

    StartupResult result = StartupResult::Ended;
};

// A first start writes the three lists and both settings files, shows the disclaimer as a modal
// window, and then asks about the tutorial and about starting at login.
TEST_F(StartupTest, FirstStartCreatesTheStoreAndWelcomesTheUser) {
    std::vector<std::pair<QString, bool>> helpShown;
    program.Hooks.ShowHelp = [&](const QString& heading, bool modal) {
        helpShown.emplace_back(heading, modal);
    };
    Start();

    ASSERT_EQ(result, StartupResult::Running);
    EXPECT_EQ(program.State.DataDrive, "E:");
    // The new projects file holds only its first line, and the next project ID in the state starts
    // at 1.
    EXPECT_EQ(store.Read("Projects.txt"), "01\r\n");
    EXPECT_TRUE(store.Exists("Subjects.txt"));
    EXPECT_EQ(store.Read("Subjects.txt"), "");
    EXPECT_EQ(store.Read("Completed.txt"), "");
    EXPECT_EQ(store.Read("Local Settings"), std::string("\0A", 2));
    const std::string portable = store.Read("Portable Settings");
    // The portable settings are 26 bytes long; only two of them are checked here.
    ASSERT_EQ(portable.size(), 26u);
    EXPECT_EQ(static_cast<unsigned char>(portable[23]), 255); // docked at the right edge
    EXPECT_EQ(portable[25], 1);
    EXPECT_EQ(program.State.NextProjectID, 1);
    EXPECT_TRUE(program.State.ProjectList.empty());

    ASSERT_EQ(helpShown.size(), 1u);
    EXPECT_EQ(helpShown[0].first, QStringLiteral(" Disclaimer"));
    EXPECT_TRUE(helpShown[0].second);
    EXPECT_EQ(QuestionTexts(), (std::vector<QString>{TutorialQuestion, ShortcutQuestion}));
}

// A store is made of five files, and LoadDataStore returns how many of them it had to create. The
// last case writes two of the names in other letter cases and expects 0, so an existing file is
// found whatever the case of its name.
TEST_F(StartupTest, CountsTheFilesItHadToCreate) {
    struct Case {
        std::vector<std::string> present;
        int expected;
    };
    const Case cases[] = {
        {{}, 5},
        {{"Projects.txt", "Subjects.txt", "Completed.txt"}, 2},
        {{"Projects.txt", "Subjects.txt", "Completed.txt", "Local Settings"}, 1},
        {{"projects.txt", "SUBJECTS.TXT", "Completed.txt", "Local Settings", "Portable Settings"},
         0},
    };
    for (const auto& c : cases) {
        test::TempStore fresh;
        Program local;
        local.Hooks = test::NeutralHooks();
        local.Prompts = &prompts;
        local.State = fresh.State();
        // Settings files get two zero bytes and list files a one-line header, which is enough for
        // each file to count as present.
        for (const auto& name : c.present)
            fresh.Write(name, name.find("ettings") != std::string::npos ? std::string(2, '\0')
                                                                        : std::string("01\r\n"));
        EXPECT_EQ(LoadDataStore(local, false), c.expected) << c.present.size() << " present";
    }
}

// With the three lists present, only the two settings files are created and no welcome question is
// asked. The flash-due setting takes its default of 14 days.
TEST_F(StartupTest, WithOnlyTheSettingsMissingTheWelcomeIsSkipped) {
    fs::create_directories(store.Folder());
    store.Write("Projects.txt", " 8 \r\n7,\"Essay\",\"History\",39480,0,-1,\"\"\r\n");
    store.Write("Subjects.txt", "\"History\",255\r\n");
    store.Write("Completed.txt", "");
    Start();

    ASSERT_EQ(result, StartupResult::Running);
    EXPECT_TRUE(QuestionTexts().empty());
    EXPECT_EQ(program.State.ProjectList.size(), 1u);
    EXPECT_EQ(program.State.Settings.FlashDueDays, 14);
    EXPECT_TRUE(store.Exists("Local Settings"));
    EXPECT_TRUE(store.Exists("Portable Settings"));
}

// Each option names a drive that cannot hold the store. One letter is not in the table, G's folder
// is missing, and H is a CD drive. The message repeats the letter in the case the user typed.
TEST_F(StartupTest, AnUnusableDataDriveEndsTheProgramWithTheDriveNamed) {
    const struct {
        const char* option;
        const char* message;
    } cases[] = {
        {"dir:f", "The drive specified (f:) is invalid."}, // no such drive
        {"DIR:G", "The drive specified (G:) is invalid."}, // its folder is missing
        {"dir:h", "The drive specified (h:) is invalid."}, // a CD drive
    };
    for (const auto& c : cases) {
        ScriptedPromptService local;
        program.Prompts = &local;
        program.Arguments = {c.option};
        EXPECT_EQ(Main(program), StartupResult::Ended) << c.option;
        ASSERT_EQ(local.Messages().size(), 1u) << c.option;
        EXPECT_EQ(local.Messages()[0], QString::fromUtf8(c.message));
    }
    // None of the refused starts may have created the store on E.
    EXPECT_FALSE(fs::exists(store.Root() / "Harrowmere"));
}

// A table with only drive F, at the store's root. The lowercase option picks it, and the drive is
// recorded as typed.
TEST_F(StartupTest, DirOptionPicksTheDrive) {
    DriveSources sources;
    sources.UserDataHome = home.Root();
    sources.DrivesVariable = "F=" + store.Root().string();
    program.Drives = DriveTable::Build(sources);
    program.WorkingDirectory = "/";
    Start({"dir:f"});
    ASSERT_EQ(result, StartupResult::Running);
    EXPECT_EQ(program.State.DataDrive, "f:");
    EXPECT_TRUE(store.Exists("Projects.txt"));
}

// The escape key is reported as held for both answers, so LoadDataStore asks once whether to
// restore the defaults. Yes gives the default 14 days and no syncing; no keeps what the settings
// file holds.
TEST_F(StartupTest, HoldingEscapeOffersToRestoreTheDefaultSettings) {
    for (const bool yes : {true, false}) {
        test::TempStore fresh;
        Program local;
        local.Hooks = test::NeutralHooks();
        ScriptedPromptService answers;
        answers.QueueAnswer(yes);
        local.Prompts = &answers;
        local.State = fresh.State();
        local.EscapeHeld = [] {
            return true;
        };
        std::string portable(27, '\0');
        portable[8] = 3; // FlashDueDays
        portable[16] = 1;
        portable[17] = 14;
        fresh.Write("Local Settings", std::string("\2E", 2));
        fresh.Write("Portable Settings", portable);

        LoadDataStore(local, false);
        ASSERT_EQ(answers.Questions().size(), 1u);
        EXPECT_EQ(answers.Questions()[0],
                  QStringLiteral("Do you want to delete your settings and restore the defaults?"));
        EXPECT_EQ(local.State.Settings.FlashDueDays, yes ? 14 : 3);
        EXPECT_EQ(local.State.Settings.SyncMode, yes ? SyncMode::Never : SyncMode::Every90Seconds);
    }
}

TEST_F(StartupTest, EscapeNotHeldAsksNothing) {
    program.EscapeHeld = [] {
        return false;
    };
    program.State.DataFolder = store.Folder();
    fs::create_directories(store.Folder());
    store.Write("Projects.txt", "01\r\n");
    store.Write("Subjects.txt", "");
    store.Write("Completed.txt", "");
    LoadDataStore(program, false);
    EXPECT_TRUE(prompts.Questions().empty());
}

TEST_F(StartupTest, AStoredViewByDueDatesStartsInThatView) {
    // DefaultView 1 at byte 19, and DefaultView 2 with LastView 1 at byte 20.
    struct Case {
        char DefaultView;
        char LastView;
        ViewMode Expected;
    };
    // Only DefaultView 1, or DefaultView 2 together with LastView 1, starts in the due-date view.
    // In every case exactly one of the two builders runs.
    for (const Case& c : {Case{1, 0, ViewMode::DueDates}, Case{2, 1, ViewMode::DueDates},
                          Case{2, 0, ViewMode::Normal}, Case{0, 1, ViewMode::Normal}}) {
        std::string portable(26, '\0');
        portable[18] = c.DefaultView;
        portable[19] = c.LastView;
        fs::create_directories(store.Folder());
        store.Write("Portable Settings", portable);
        store.Write("Local Settings", std::string{'\0', 'A'});
        std::vector<std::string> built;
        program.Hooks.BuildDueDateMap = [&] {
            built.emplace_back("map");
        };
        program.Hooks.BuildList = [&] {
            built.emplace_back("list");
        };
        // The view is reset before each start, so a case cannot pass on the view left by the
        // previous one.
        program.State.ViewMode = ViewMode::Normal;
        Start();
        ASSERT_EQ(result, StartupResult::Running);
        EXPECT_EQ(program.State.ViewMode, c.Expected) << int(c.DefaultView) << int(c.LastView);
        EXPECT_EQ(built,
                  std::vector<std::string>{c.Expected == ViewMode::DueDates ? "map" : "list"})
            << int(c.DefaultView) << int(c.LastView);
    }
}

// Drive F is a second removable store, and the local settings name it. Old temporary files are
// removed from both stores and from their Replaced folders. The file written just now stays,
// because a save may still be writing it.
TEST_F(StartupTest, LeftoverTemporaryFilesAreRemovedInBothStores) {
    const fs::path backupRoot = home.Root() / "stick";
    const fs::path backupStore = backupRoot / "Harrowmere" / "Vellumark";
    DriveSources sources;
    sources.UserDataHome = home.Root();
    sources.DrivesVariable =
        "E=" + store.Root().string() + ":removable;F=" + backupRoot.string() + ":removable";
    program.Drives = DriveTable::Build(sources);
    fs::create_directories(store.Folder() / "Replaced");
    fs::create_directories(backupStore / "Replaced");
    store.Write("Local Settings", std::string{'\0', 'F'});
    // The leftovers are backdated by five minutes so that they count as old, while the fresh file
    // keeps the current time.
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    const std::vector<fs::path> leftovers = {
        store.Folder() / ".Projects.txt.tmp-999-0",
        store.Folder() / "Replaced" / ".Projects.txt.tmp-999-1",
        backupStore / ".Subjects.txt.tmp-999-2",
        backupStore / "Replaced" / ".Completed.txt.tmp-999-3",
    };
    for (const auto& file : leftovers) {
        test::WriteBytes(file, "half");
        fs::last_write_time(file, old);
    }
    const fs::path fresh = store.Folder() / ".Subjects.txt.tmp-999-4";
    test::WriteBytes(fresh, "a save still running");

    Start();
    ASSERT_EQ(result, StartupResult::Running);
    for (const auto& file : leftovers)
        EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::exists(fresh));
}

// Each hook appends its name, so the list shows the order in which Main calls them. The hand-over
// hook returns false so the start goes on, and the link hook returns true so it goes on as well.
// AnotherInstanceRunning returns true, which adds the "Already Running" information after the data
// greeting.
TEST_F(StartupTest, MainRunsItsStepsInOrder) {
    std::vector<std::string> steps;
    auto record = [&](const char* name) {
        return [&steps, name] {
            steps.emplace_back(name);
        };
    };
    auto& hooks = program.Hooks;
    hooks.HandleUpdateOptions = [&] {
        steps.emplace_back("update options");
        return true;
    };
    hooks.HandOverToRunningInstance = [&] {
        steps.emplace_back("hand-over");
        return false;
    };
    hooks.LoadProxySettings = record("proxy");
    hooks.HandleLinkArgument = [&] {
        steps.emplace_back("link");
        return true;
    };
    hooks.CloseListScrollBar = record("close scroll bar");
    hooks.BuildList = record("list");
    hooks.OpenViewBar = record("view bar");
    hooks.ShowInfo = [&](const QString& message, InfoLevel critical) {
        steps.push_back("info " + message.toStdString() + " " +
                        std::to_string(static_cast<int>(critical)));
    };
    hooks.StartupSynchronise = record("sync");
    hooks.CheckForUpdatesAtStart = [&] {
        steps.emplace_back("update check");
        return true;
    };
    program.AnotherInstanceRunning = [] {
        return true;
    };

    fs::create_directories(store.Folder());
    store.Write("Projects.txt", "01\r\n");
    store.Write("Subjects.txt", "");
    store.Write("Completed.txt", "");
    store.Write("Local Settings", std::string("\1E", 2));
    Start();

    const std::vector<std::string> expected = {
        "update options",
        "hand-over",
        "proxy",
        "link",
        "close scroll bar",
        "list",
        "view bar",
        "info Your data: " +
            QDir::cleanPath(QString::fromStdString(store.Folder().string())).toStdString() + " 0",
        "info Already Running 0",
        "sync",
        "update check"};
    EXPECT_EQ(steps, expected);
    // Without a getdata argument the backup data is never fetched.
    EXPECT_FALSE(program.State.BackupFetched);
}

// The greeting names the data folder itself, the home folder shown as "~".
TEST_F(StartupTest, TheGreetingNamesTheDataFolder) {
    const test::ScopedEnv homeVariable("HOME", "/home/student");
    const struct {
        const char* folder;
        const char* shown;
    } cases[] = {
        {"/home/student/.local/share/Harrowmere/Vellumark/",
         "Your data: ~/.local/share/Harrowmere/Vellumark"},
        {"/home/student", "Your data: ~"},
        {"/home/students/Harrowmere/Vellumark/", "Your data: /home/students/Harrowmere/Vellumark"},
        {"/media/student/STICK/Harrowmere/Vellumark/",
         "Your data: /media/student/STICK/Harrowmere/Vellumark"},
    };
    // The home folder becomes "~" only when it matches a whole path component: /home/students
    // keeps its full path. A trailing slash is dropped from every result.
    for (const auto& c : cases)
        EXPECT_EQ(DataFolderGreeting(c.folder).toStdString(), c.shown) << c.folder;
}

// While the loader shows a question the lists are not the store's: a save then (a click, a
// hand-over) is refused instead of replacing the files with what was read so far.
TEST_F(StartupTest, NoListIsSavedWhileTheStoreLoads) {
    fs::create_directories(store.Folder());
    const std::string projects = " 3 \r\n1,\"Essay\",\"\",39480,0,-1,\"\"\r\n"
                                 "2,\"Lab\",\"\",39481,0,-1,\"\"\r\n";
    store.Write("Projects.txt", projects);
    store.Write("Subjects.txt", "\"History\",255\r\n");
    store.Write("Completed.txt", "");
    std::optional<FileError> projectsSave;
    std::optional<FileError> subjectsSave;
    // The getdata hook runs while the store is still loading and saves an emptied list. Both saves
    // must return an error, and the file must keep its bytes. Once loading ends, the state holds
    // the file's two projects.
    program.Hooks.FetchBackupData = [&] {
        program.State.ProjectList.clear();
        projectsSave = SaveProjects(program.State);
        subjectsSave = SaveSubjects(program.State);
    };
    Start({"getdata"});
    ASSERT_EQ(result, StartupResult::Running);
    EXPECT_TRUE(projectsSave && subjectsSave);
    EXPECT_EQ(store.Read("Projects.txt"), projects);
    EXPECT_EQ(program.State.ProjectList.size(), 2u);
    EXPECT_TRUE(program.State.ListsLoaded);
}

// A false from the update step ends Main before any folder is created on E.
TEST_F(StartupTest, AnUpdateStepThatEndsTheProcessStopsBeforeTheStore) {
    program.Hooks.HandleUpdateOptions = [] {
        return false;
    };
    Start();
    EXPECT_EQ(result, StartupResult::Ended);
    EXPECT_FALSE(fs::exists(store.Root() / "Harrowmere"));
}

TEST_F(StartupTest, AStartHandedToTheRunningInstanceEndsBeforeTheStore) {
    bool asked = false;
    program.Hooks.HandOverToRunningInstance = [&] {
        // The data folder is known by then: the hand-over is per store.
        EXPECT_EQ((program.State.DataFolder / "").lexically_normal(),
                  (store.Folder() / "").lexically_normal());
        asked = true;
        return true;
    };
    Start();
    EXPECT_TRUE(asked);
    EXPECT_EQ(result, StartupResult::Ended);
    EXPECT_FALSE(fs::exists(store.Root() / "Harrowmere"));
}

// The second project with ID 5 is given the file's next ID, 40, and the next ID then moves on to
// 41.
TEST_F(StartupTest, DuplicateIdsAreRepairedAtStart) {
    fs::create_directories(store.Folder());
    store.Write("Projects.txt", " 40 \r\n"
                                "5,\"A\",\"\",39480,0,-1,\"\"\r\n"
                                "5,\"B\",\"\",39481,0,-1,\"\"\r\n");
    store.Write("Subjects.txt", "");
    store.Write("Completed.txt", "");
    Start();
    ASSERT_EQ(program.State.ProjectList.size(), 2u);
    EXPECT_EQ(program.State.ProjectList[0].ID, 5);
    EXPECT_EQ(program.State.ProjectList[1].ID, 40);
    EXPECT_EQ(program.State.NextProjectID, 41);
}

// DisplayOrder holds indexes into ProjectList. "Sooner", at index 1, comes before "Later", and the
// list is built once.
TEST_F(StartupTest, RefreshDisplayOrdersTheProjects) {
    fs::create_directories(store.Folder());
    store.Write("Projects.txt", " 3 \r\n"
                                "1,\"Later\",\"\",80000,0,-1,\"\"\r\n"
                                "2,\"Sooner\",\"\",70000,0,-1,\"\"\r\n");
    store.Write("Subjects.txt", "");
    store.Write("Completed.txt", "");
    int builds = 0;
    program.Hooks.BuildList = [&] {
        ++builds;
    };
    Start();
    EXPECT_EQ(builds, 1);
    ASSERT_EQ(program.State.DisplayCount, 2);
    EXPECT_EQ(program.State.DisplayOrder[0], 1);
    EXPECT_EQ(program.State.DisplayOrder[1], 0);
}

// The line with the unclosed quote is dropped, while the good project is kept. One message names
// Projects.txt, and exactly one copy of the damaged bytes is kept, in a file whose name contains
// "damaged".
TEST_F(StartupTest, ADamagedProjectsFileIsReportedOnceAndKept) {
    fs::create_directories(store.Folder());
    const std::string damaged = " 3 \r\n1,\"Kept\",\"\",39480,0,-1,\"\"\r\n2,\"Broken,39480\r\n";
    store.Write("Projects.txt", damaged);
    store.Write("Subjects.txt", "");
    store.Write("Completed.txt", "");
    Start();
    ASSERT_EQ(program.State.ProjectList.size(), 1u);
    EXPECT_EQ(program.State.ProjectList[0].Title, "Kept");
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_TRUE(prompts.Messages()[0].contains(QStringLiteral("Projects.txt")));

    // Loading a second time in the same run must neither show the message again nor make another
    // copy.
    LoadDataStore(program, true);
    EXPECT_EQ(prompts.Messages().size(), 1u)
        << "told once per run: " << prompts.Messages().back().toStdString();

    int copies = 0;
    for (const auto& entry : fs::directory_iterator(store.Folder()))
        if (entry.path().filename().string().find("damaged") != std::string::npos) {
            ++copies;
            EXPECT_EQ(test::ReadBytes(entry.path()), damaged);
        }
    EXPECT_EQ(copies, 1);
}

} // namespace
} // namespace vm

namespace vm {
namespace {

// When the link hook returns false, the start ends after the store has loaded and before any list
// is built.
TEST_F(StartupTest, AnInstanceThatOnlyImportedALinkEndsAfterIt) {
    int builds = 0;
    program.Hooks.HandleLinkArgument = [] {
        return false;
    };
    program.Hooks.BuildList = [&] {
        ++builds;
    };
    Start({"vellink:www.example.org/maths.vmst"});
    EXPECT_EQ(result, StartupResult::Ended);
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(store.Exists("Projects.txt")) << "the store was loaded before the import";
}

} // namespace
} // namespace vm
