#include "app/program.h"
#include "app/program_ending.h"
#include "app/program_windows.h"
#include "app/startup.h"
#include "app/unattended_prompts.h"
#include "dialogs/project_draft.h"
#include "platform/display_loss.h"
#include "platform/end_signals.h"
#include "tests/support/find_control.h"
#include "tests/support/program_on_drive.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <filesystem>

namespace vm {
namespace {

namespace fs = std::filesystem;

void RunEventsFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(EndSignalsTest, TermAndHangUpReachTheEventLoop) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        int seen = 0;
        const EndSignals watcher([&](int number) { seen = number; });
        ASSERT_TRUE(watcher.Watching());
        ASSERT_EQ(std::raise(signal), 0); // handled: the test program goes on
        EXPECT_EQ(seen, 0) << "only the event loop runs the work";
        RunEventsFor(std::chrono::milliseconds(100));
        EXPECT_EQ(seen, signal);
    }
}

TEST(DisplayLossTest, TheToolkitsReportOfABrokenConnectionCallsOnce) {
    int calls = 0;
    const DisplayLossWatcher watcher([&] { ++calls; });
    qWarning("Some other warning");
    EXPECT_EQ(calls, 0);
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    EXPECT_EQ(calls, 1);
}

// The program with a backup drive F (a stick) chosen and synchronised at exit.
class SystemEndTest : public ::testing::Test, protected test::ProgramOnDrive {
protected:
    SystemEndTest() {
        UseDrives("E=" + store.Root().string() + ";F=" + stick.string() + ":removable");
        fs::create_directories(stick);
        store.Write("Projects.txt", " 2 \r\n1,\"Essay\",\"History\",80000,0,-1,\"\"\r\n");
        store.Write("Subjects.txt", "\"History\",255\r\n");
        store.Write("Completed.txt", "");
        store.Write("Local Settings", std::string("\2F", 2)); // SyncMode 2, drive F
    }

    fs::path StickStore() const { return stick / "Harrowmere" / "Vellumark"; }

    fs::path stick = home.Root() / "stick";
};

// Ended by the system with the display still there: the exit sequence runs (settings and
// the backup synchronisation) and the program ends.
TEST_F(SystemEndTest, ASignalRunsTheExitSequenceWithItsSynchronisation) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    ASSERT_FALSE(fs::exists(StickStore() / "Projects.txt"));
    bool stopped = false;
    program.Hooks.StopAsking = [&] {
        stopped = true;
    };

    EndAtSystemRequest(program, windows, SystemEnd::Signal);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(program.EndRequested);
    EXPECT_NE(test::ReadBytes(StickStore() / "Projects.txt").find("Essay"), std::string::npos);
    EXPECT_TRUE(store.Exists("Portable Settings"));
    EXPECT_FALSE(store.Exists("Project draft.json")) << "no dialog was open";
}

// With the display gone the synchronisation still runs, and no window is opened for its
// messages.
TEST_F(SystemEndTest, WithTheDisplayGoneTheSynchronisationOpensNoWindow) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    program.State.Settings.ShowAllMessages = 1; // the synchronisation then says it starts
    windows.Info().hide();
    EndAtSystemRequest(program, windows, SystemEnd::DisplayGone);
    EXPECT_TRUE(program.EndRequested);
    EXPECT_TRUE(fs::exists(StickStore() / "Projects.txt"));
    EXPECT_FALSE(windows.Info().isVisible());
}

// An end that comes before the store is loaded (a question of the start-up shows) saves
// and synchronises nothing: the lists in memory are not the store's.
TEST_F(SystemEndTest, AnEndBeforeTheStoreIsLoadedWritesNothing) {
    ProgramWindows windows(program);
    program.State.DataFolder = store.Folder();
    program.State.ListsLoaded = false;
    EndAtSystemRequest(program, windows, SystemEnd::Signal);
    EXPECT_TRUE(program.EndRequested);
    EXPECT_FALSE(fs::exists(StickStore()));
    EXPECT_FALSE(store.Exists("Portable Settings"));
}

// A project dialog open at the end keeps its text; the next start offers it back, and Yes
// opens the dialog with it.
TEST_F(SystemEndTest, AnOpenProjectDialogComesBackAtTheNextStart) {
    {
        ProgramWindows windows(program);
        ASSERT_EQ(Main(program), StartupResult::Running);
        ASSERT_TRUE(windows.Editing().OpenAddProject());
        ProjectDialog* dialog = windows.Editing().Dialog();
        ASSERT_NE(dialog, nullptr);
        test::FindControl<QLineEdit>(*dialog, QStringLiteral("PNameTxt"))
            ->setText(QStringLiteral("Lab report"));
        test::FindControl<QPlainTextEdit>(*dialog, QStringLiteral("NotesTxt"))
            ->setPlainText(QStringLiteral("Figures 1-3\nthe method"));
        test::FindControl<QComboBox>(*dialog, QStringLiteral("ClassCmb"))->setCurrentIndex(2);
        test::FindControl<QLineEdit>(*dialog, QStringLiteral("DueTxt"))
            ->setText(QStringLiteral("2030-06-01"));
        EndAtSystemRequest(program, windows, SystemEnd::Signal);
        EXPECT_TRUE(store.Exists("Project draft.json"));
        windows.Editing().FinishAddProject();
    }
    EXPECT_EQ(store.Read("Projects.txt").find("Lab report"), std::string::npos);

    Program next;
    ScriptedPromptService answers;
    answers.QueueAnswer(true);
    next.Prompts = &answers;
    next.Drives = program.Drives;
    next.WorkingDirectory = program.WorkingDirectory;
    next.Hooks = test::NeutralHooks();
    ProgramWindows windows(next);
    next.Hooks.CheckForUpdatesAtStart = [] {
        return true; // its first question would wait for an answer
    };
    ASSERT_EQ(Main(next), StartupResult::Running);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_TRUE(answers.Questions()[0].contains(QStringLiteral("\"Lab report\"")));
    EXPECT_FALSE(store.Exists("Project draft.json")) << "removed once answered";

    // The dialog opens from the event loop and waits there; it is read and closed from a
    // timer, as the user would.
    QString title;
    QString notes;
    int projectClass = -1;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        ProjectDialog* dialog = windows.Editing().Dialog();
        if (dialog == nullptr || !dialog->isVisible())
            return;
        title = test::FindControl<QLineEdit>(*dialog, QStringLiteral("PNameTxt"))->text();
        notes =
            test::FindControl<QPlainTextEdit>(*dialog, QStringLiteral("NotesTxt"))->toPlainText();
        projectClass =
            test::FindControl<QComboBox>(*dialog, QStringLiteral("ClassCmb"))->currentIndex();
        dialog->DoneButtonClicked();
        if (dialog->isVisible())
            dialog->hide(); // refused: nothing is stored, and the test goes on
    });
    user.start(10);
    // Until the dialog was answered, however busy the machine.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((title.isEmpty() || windows.Editing().ProjectDialogBusy()) &&
           std::chrono::steady_clock::now() < giveUp)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(title, QStringLiteral("Lab report"));
    EXPECT_EQ(notes, QStringLiteral("Figures 1-3\nthe method"));
    EXPECT_EQ(projectClass, 2);
    EXPECT_FALSE(windows.Editing().ProjectDialogBusy());
    EXPECT_NE(store.Read("Projects.txt").find("Lab report"), std::string::npos);
}

// No draft: no question. A draft answered No is gone all the same.
TEST_F(SystemEndTest, ADraftAnsweredNoIsRemoved) {
    EXPECT_FALSE(OfferProjectDraft(store.Folder(), prompts));
    EXPECT_TRUE(prompts.Questions().empty());
    ProjectDraft draft;
    draft.ProjectID = 1;
    draft.Title = QStringLiteral("Essay, second part");
    ASSERT_FALSE(SaveProjectDraft(store.Folder(), draft));
    const auto loaded = LoadProjectDraft(store.Folder());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ProjectID, 1);
    EXPECT_EQ(loaded->Title, draft.Title);
    EXPECT_FALSE(OfferProjectDraft(store.Folder(), prompts));
    EXPECT_EQ(prompts.Questions().size(), 1u);
    EXPECT_FALSE(store.Exists("Project draft.json"));
}

// A choice from a list reaches the real boxes while someone is there, and is cancelled once
// the system ends the program.
TEST(UnattendedPromptsTest, AChoiceIsAskedUntilTheEndAndThenCancelled) {
    ScriptedPromptService boxes;
    UnattendedPrompts prompts(boxes);
    const QStringList items{QStringLiteral("One subject per course"), QStringLiteral("History")};
    boxes.QueueItem(1);
    EXPECT_EQ(prompts.ChooseItem(QStringLiteral("Which subject?"), QStringLiteral("Import"), items),
              1);
    EXPECT_EQ(boxes.OfferedItems(), items);
    prompts.SetUnattended();
    boxes.QueueItem(1);
    EXPECT_EQ(prompts.ChooseItem(QStringLiteral("Which subject?"), QStringLiteral("Import"), items),
              std::nullopt);
    EXPECT_EQ(boxes.Prompts().size(), 1u);
}

} // namespace
} // namespace vm
