#include "app/instance_hooks.h"
#include "app/program.h"
#include "app/program_windows.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "app/unattended_prompts.h"
#include "core/dates/day_number.h"
#include "core/feeds/feed_files.h"
#include "core/update/update_package.h"
#include "core/update/update_settings.h"
#include "core/update/update_statement.h"
#include "display/list_panel.h"
#include "display/project_bar.h"
#include "net/update_prompt.h"
#include "platform/window_manners.h"
#include "tests/net/update_test_support.h"
#include "tests/support/find_control.h"
#include "tests/support/program_on_drive.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <functional>
#include <tuple>
#include <vector>

namespace vm {
namespace {

// The program's windows as main() makes them, on a store of one project.
class ProgramWindowsTest : public ::testing::Test, protected test::ProgramOnDrive {
protected:
    ProgramWindowsTest() {
        store.Write("Projects.txt", " 2 \r\n1,\"Essay\",\"History\",80000,0,-1,\"\"\r\n");
        store.Write("Subjects.txt", "\"History\",255\r\n");
        store.Write("Completed.txt", "");
    }
};

TEST_F(ProgramWindowsTest, EveryCommandOfTheListWindowsIsConnected) {
    ProgramWindows windows(program);
    for (const char* name :
         {"NewProjBut", "NewSubjBut", "ManageSubjBut", "About_Help", "ExitBut"}) {
        auto* button = windows.Menus().findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
    }
    const auto& actions = windows.Display().Actions();
    EXPECT_TRUE(actions.RefreshDisplay && actions.EditProject && actions.SynchroniseBackup &&
                actions.ExportProjects && actions.ImportProjects && actions.EndProgram);
}

// One member of a struct of hooks: its name and whether it is connected.
struct Listed {
    const char* Name;
    bool Connected;
};
#define VM_LISTED(object, member)                                                                  \
    Listed {                                                                                       \
#member, static_cast < bool>((object).member)                                              \
    }

// The composition as main() builds it connects every step the start-up calls and every
// command of the list windows. The lists name each member; the size checks fail the build
// when a member is added without being listed here.
TEST_F(ProgramWindowsTest, EveryHookAndEveryListCommandIsConnected) {
    program.Hooks = {};
    ProgramWindows windows(program);
    SingleInstance instance(QString::fromStdString((home.Root() / "run").string()));
    UnattendedPrompts unattended(prompts);
    ConnectInstanceHooks(program, instance, unattended);

    const ProgramHooks& hooks = program.Hooks;
    const std::array hookList{VM_LISTED(hooks, HandleUpdateOptions),
                              VM_LISTED(hooks, HandOverToRunningInstance),
                              VM_LISTED(hooks, FetchBackupData),
                              VM_LISTED(hooks, LoadProxySettings),
                              VM_LISTED(hooks, HandleLinkArgument),
                              VM_LISTED(hooks, OpenViewBar),
                              VM_LISTED(hooks, ShowInfo),
                              VM_LISTED(hooks, StartupSynchronise),
                              VM_LISTED(hooks, ShowHelp),
                              VM_LISTED(hooks, PlayBasicTutorial),
                              VM_LISTED(hooks, CreateStartupShortcut),
                              VM_LISTED(hooks, OfferAssociation),
                              VM_LISTED(hooks, CheckForUpdatesAtStart),
                              VM_LISTED(hooks, CloseListScrollBar),
                              VM_LISTED(hooks, BuildDueDateMap),
                              VM_LISTED(hooks, BuildList),
                              VM_LISTED(hooks, TakeHandedOverStart),
                              VM_LISTED(hooks, TakeGlobalShortcut),
                              VM_LISTED(hooks, OfferProjectDraft),
                              VM_LISTED(hooks, StopAsking),
                              VM_LISTED(hooks, ProjectsChanged)};
    using Function = std::function<void()>;
    static_assert(sizeof(ProgramHooks) == std::tuple_size_v<decltype(hookList)> * sizeof(Function),
                  "a hook is missing from the list");

    const DisplayActions& actions = windows.Display().Actions();
    const std::array actionList{VM_LISTED(actions, RefreshDisplay),
                                VM_LISTED(actions, EditProject),
                                VM_LISTED(actions, AddProject),
                                VM_LISTED(actions, AddSubject),
                                VM_LISTED(actions, ManageSubjects),
                                VM_LISTED(actions, SynchroniseBackup),
                                VM_LISTED(actions, RefreshFeedsWhenDue),
                                VM_LISTED(actions, ShowCalendar),
                                VM_LISTED(actions, ShowHistory),
                                VM_LISTED(actions, ShowOptions),
                                VM_LISTED(actions, ShowPrint),
                                VM_LISTED(actions, ExportProjects),
                                VM_LISTED(actions, ImportProjects),
                                VM_LISTED(actions, ShowAbout),
                                VM_LISTED(actions, ShowHelp),
                                VM_LISTED(actions, ShowTutorials),
                                VM_LISTED(actions, ShowCalendarFeeds),
                                VM_LISTED(actions, ExportCalendar),
                                VM_LISTED(actions, EndProgram)};
    // The one member that is not a command, DueDateViewAvailable, takes one more slot.
    static_assert(sizeof(DisplayActions) ==
                      std::tuple_size_v<decltype(actionList)> * sizeof(Function) +
                          alignof(Function),
                  "a command is missing from the list");
    EXPECT_TRUE(actions.DueDateViewAvailable);

    for (const Listed& hook : hookList)
        EXPECT_TRUE(hook.Connected) << hook.Name;
    for (const Listed& action : actionList)
        EXPECT_TRUE(action.Connected) << action.Name;
}
#undef VM_LISTED

// The menu's " About..." opens one about window; closed and opened again, it starts afresh.
TEST_F(ProgramWindowsTest, TheMenusAboutEntryOpensTheAboutWindow) {
    ProgramWindows windows(program);
    const auto& actions = windows.Display().Actions();
    ASSERT_TRUE(actions.ShowAbout);
    actions.ShowAbout();
    AboutWindow* first = windows.About();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    for (int tick = 0; tick < 30; ++tick)
        first->ScrollTimerTicked();
    actions.ShowAbout();
    EXPECT_EQ(windows.About(), first);
    EXPECT_EQ(first->ScrollState().ScrollPos, -87);

    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    actions.ShowAbout();
    ASSERT_NE(windows.About(), nullptr);
    EXPECT_TRUE(windows.About()->isVisible());
    EXPECT_EQ(windows.About()->ScrollState().ScrollPos, -117);
}

// The program lies on drive C here, a fixed drive: the first run asks (and No changes nothing).
TEST_F(ProgramWindowsTest, TheFirstRunOffersTheAssociation) {
    ProgramWindows windows(program);
    ASSERT_TRUE(program.Hooks.OfferAssociation);
    program.Hooks.OfferAssociation();
    ASSERT_EQ(prompts.Questions().size(), 1u);
    EXPECT_EQ(prompts.Prompts().back().Title.toStdString(), "Set File Association?");
}

// The close button clicked while the start-up still waits (here during its greeting), before
// the event loop runs: the start-up stops at once and reports the end, so main() returns
// instead of leaving a program whose close button no longer answers.
TEST_F(ProgramWindowsTest, CloseDuringTheStartUpEndsTheProgram) {
    ProgramWindows windows(program);
    const auto greet = program.Hooks.ShowInfo;
    program.Hooks.ShowInfo = [&](const QString& message, InfoLevel level) {
        greet(message, level);
        windows.Menus().findChild<QPushButton*>(QStringLiteral("ExitBut"))->click();
    };
    bool updateChecked = false;
    program.Hooks.CheckForUpdatesAtStart = [&] {
        updateChecked = true;
        return true;
    };

    EXPECT_EQ(Main(program), StartupResult::Ended);
    EXPECT_TRUE(program.EndRequested);
    EXPECT_FALSE(updateChecked);
    EXPECT_TRUE(std::filesystem::exists(store.Folder() / "Portable Settings"));
}

// The menu's " Options..." reaches the real update settings and start-up entry.
TEST_F(ProgramWindowsTest, OptionsStoreTheUpdateAddressAndTheStartUpEntry) {
    test::ScopedEnv config("XDG_CONFIG_HOME", (home.Root() / "config").c_str());
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    ASSERT_TRUE(windows.Display().Actions().ShowOptions);
    windows.Display().Actions().ShowOptions();
    OptionsDialog* options = windows.Options();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());

    auto* url = test::FindControl<QLineEdit>(*options, QStringLiteral("URLTxt"));
    url->setText(QStringLiteral("mirror.example.org/vm"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(url, &out);
    test::FindControl<QCheckBox>(*options, QStringLiteral("StartupChk"))->setChecked(true);
    test::FindControl<QPushButton>(*options, QStringLiteral("OKBut"))->click();

    EXPECT_FALSE(options->isVisible());
    const auto stored = LoadUpdateSettings(store.Folder());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->UpdateURL, "http://mirror.example.org/vm");
    EXPECT_TRUE(
        std::filesystem::exists(home.Root() / "config" / "autostart" / "Vellumark.desktop"));
    EXPECT_TRUE(store.Exists("proxy.ini"));
}

// OK with sliding off brings a hidden docked column back, and leaves a column the user
// placed elsewhere where it is.
TEST_F(ProgramWindowsTest, OptionsOKLeavesAPlacedColumnWhereItIs) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    auto& settings = program.State.Settings;
    settings.ListDocked = false;
    settings.ListLeft = 3000;
    windows.Display().Panel().PlaceList();
    const std::int32_t placed = windows.Display().Panel().LeftTwips();
    ASSERT_LT(placed, program.State.Screen.FullScreenWorkWidth - 3000);

    windows.ShowOptions(program);
    test::FindControl<QPushButton>(*windows.Options(), QStringLiteral("OKBut"))->click();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(windows.Display().Panel().LeftTwips(), placed);
}

TEST_F(ProgramWindowsTest, TheViewByDueDatesWithoutASpreadOfDatesGivesWayToTheColumn) {
    // DefaultView 1; the one project is due today, so there is no spread of dates.
    store.Write("Projects.txt", " 2 \r\n1,\"Essay\",\"History\"," +
                                    std::to_string(TodayDayNumber()) + ",0,-1,\"\"\r\n");
    std::string portable(26, '\0');
    portable[18] = 1;
    store.Write("Portable Settings", portable);
    store.Write("Local Settings", std::string{'\0', 'A'});
    ProgramWindows windows(program);
    std::vector<QString> messages;
    windows.Display().ShowMessageHandler = [&](const QString& message, InfoLevel) {
        messages.push_back(message);
    };
    ASSERT_EQ(Main(program), StartupResult::Running);
    EXPECT_EQ(program.State.ViewMode, ViewMode::Normal);
    EXPECT_TRUE(windows.Display().Panel().isVisible());
    EXPECT_TRUE(windows.Menus().isVisible());
    ASSERT_NE(windows.Display().BarOf(0), nullptr);
    EXPECT_EQ(windows.Display().BarOf(0)->parentWidget(), &windows.Display().Panel());
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("There are not enough days")));

    // With a second date the menu's switch shows the map.
    program.State.ProjectList.push_back(program.State.ProjectList[0]);
    program.State.ProjectList[1].ID = 2;
    program.State.ProjectList[1].DueDate += 3;
    program.State.ViewMode = ViewMode::DueDates;
    RefreshDisplay(program);
    EXPECT_EQ(program.State.ViewMode, ViewMode::DueDates);
    EXPECT_FALSE(windows.Display().Panel().isVisible());
    ASSERT_NE(windows.Display().BarOf(1), nullptr);
    EXPECT_TRUE(windows.Display().BarOf(1)->isWindow());
}

TEST_F(ProgramWindowsTest, TheMidnightCheckRebuildsTheViewByDueDates) {
    const std::int32_t today = TodayDayNumber();
    store.Write("Projects.txt", " 3 \r\n1,\"Essay\",\"History\"," + std::to_string(today + 1) +
                                    ",0,-1,\"\"\r\n2,\"Lab\",\"History\"," +
                                    std::to_string(today + 4) + ",0,-1,\"\"\r\n");
    std::string portable(26, '\0');
    portable[18] = 1;
    store.Write("Portable Settings", portable);
    store.Write("Local Settings", std::string{'\0', 'A'});
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    ASSERT_EQ(program.State.ViewMode, ViewMode::DueDates);
    const QPointer<ProjectBar> before = windows.Display().BarOf(0);
    ASSERT_FALSE(before.isNull());
    EXPECT_TRUE(before->isWindow());

    windows.Menus().DateCheckTimerTicked(QDateTime::currentDateTime().addDays(1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
    ProjectBar* after = windows.Display().BarOf(0);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->isWindow());
    EXPECT_EQ(program.State.ViewMode, ViewMode::DueDates);
    EXPECT_FALSE(windows.Display().Panel().isVisible());
}

TEST_F(ProgramWindowsTest, TheStartUpBuildsTheColumnAndGreets) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    EXPECT_EQ(windows.Display().BarCount, 1);
    EXPECT_TRUE(windows.Info().isVisible());
    EXPECT_NE(windows.Info()
                  .findChild<QLabel*>(QStringLiteral("MessageLbl"))
                  ->text()
                  .indexOf(QStringLiteral("Your data: ") +
                           QDir::cleanPath(QString::fromStdString(store.Folder().string()))),
              -1);
}

// A later start on this store handed over a transfer file: the running program imports it
// itself, keeps its own projects and says what it imported ("Already Running" read like a
// failure).
TEST_F(ProgramWindowsTest, AHandedOverStartIsImportedByTheRunningProgram) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    const auto file = home.Root() / "maths.vmst";
    test::WriteBytes(file, "\"Maths\",65280\r\n7,\"Quadratics\",\"Maths\",90010,0,-1,\"\"\r\n");

    windows.TakeHandedOverStart(program,
                                {QStringLiteral("dir:E"), QString::fromStdString(file.string())});
    ASSERT_EQ(program.State.ProjectList.size(), 2u);
    EXPECT_NE(store.Read("Projects.txt").find("Quadratics"), std::string::npos);
    EXPECT_NE(store.Read("Projects.txt").find("Essay"), std::string::npos);
    EXPECT_EQ(windows.Display().BarCount, 2);
    const QString shown = windows.Info().findChild<QLabel*>(QStringLiteral("MessageLbl"))->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Added 1 of 1 projects to your list.")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Already Running")));
}

// "--add-project" handed over by a later start opens the project dialog for a new project,
// as the menu's Add Project does; the option and the activation passed with it are no link to
// import.
TEST_F(ProgramWindowsTest, AHandedOverAddProjectOpensTheProjectDialog) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    const std::size_t promptsBefore = prompts.Prompts().size();
    windows.TakeHandedOverStart(program, {QStringLiteral("dir:E"), QStringLiteral("--add-project"),
                                          QStringLiteral("--activation-token=abc"),
                                          QStringLiteral("--startup-id=launcher_TIME42")});
    bool shown = false;
    bool finished = false;
    QTimer::singleShot(0, [&] {
        ProjectDialog* dialog = windows.Editing().Dialog();
        shown = dialog != nullptr && dialog->isVisible();
        if (dialog == nullptr)
            return;
        dialog->findChild<QLineEdit*>(QStringLiteral("PNameTxt"))
            ->setText(QStringLiteral("Poster"));
        dialog->findChild<QLineEdit*>(QStringLiteral("DueTxt"))->setText(QStringLiteral("+3"));
        dialog->DoneButtonClicked();
    });
    for (int i = 0; i < 20 && !finished; ++i) {
        QCoreApplication::processEvents();
        finished = shown && !windows.Editing().ProjectDialogBusy();
    }
    EXPECT_TRUE(shown);
    ASSERT_TRUE(finished);
    ASSERT_EQ(program.State.ProjectList.size(), 2u);
    EXPECT_EQ(program.State.ProjectList.back().Title, "Poster");
    EXPECT_EQ(prompts.Prompts().size(), promptsBefore);
}

// Tells a test when a message box shows: the moment a start-up question waits for the user
// and lets events (a hand-over) run.
class PromptsWithHook final : public PromptService {
public:
    explicit PromptsWithHook(ScriptedPromptService& script) : m_script(script) {}
    std::function<void()> OnMessage;

    PromptReply Ask(const PromptRequest& request) override {
        const PromptReply reply = m_script.Ask(request);
        if (request.PromptKind == PromptRequest::Kind::Message && OnMessage)
            OnMessage();
        return reply;
    }

private:
    ScriptedPromptService& m_script;
};

// A transfer file handed over while the start-up shows its message about a damaged
// Subjects.txt (the projects are not read yet): it waits until the store is loaded, and
// Projects.txt keeps its projects beside the imported one.
TEST_F(ProgramWindowsTest, AHandOverDuringAStartUpQuestionWaitsForTheStore) {
    store.Write("Projects.txt", " 3 \r\n1,\"Essay\",\"History\",80000,0,-1,\"\"\r\n"
                                "2,\"Lab\",\"History\",80003,0,-1,\"\"\r\n");
    store.Write("Subjects.txt", "\"History\",255\r\n\"Broken,255\r\n");
    const auto file = home.Root() / "maths.vmst";
    test::WriteBytes(file, "\"Maths\",65280\r\n7,\"Quadratics\",\"Maths\",90010,0,-1,\"\"\r\n");
    PromptsWithHook hooked(prompts);
    program.Prompts = &hooked;
    ProgramWindows windows(program);
    int handed = 0;
    hooked.OnMessage = [&] {
        if (handed++ == 0)
            ReceiveHandedOverStart(
                program, {QStringLiteral("dir:E"), QString::fromStdString(file.string())});
    };

    ASSERT_EQ(Main(program), StartupResult::Running);
    ASSERT_EQ(handed, 1) << "the damaged file was reported";
    const std::string saved = store.Read("Projects.txt");
    EXPECT_NE(saved.find("Essay"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Lab"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Quadratics"), std::string::npos) << saved;
    EXPECT_EQ(program.State.ProjectList.size(), 3u);
    EXPECT_TRUE(program.HeldHandOvers.empty());
}

// Collects the toolkit's warnings while it lives.
class WarningsSeen {
public:
    WarningsSeen() {
        Seen().clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtWarningMsg)
                    Seen().push_back(message);
            });
    }
    ~WarningsSeen() { qInstallMessageHandler(m_previous); }
    WarningsSeen(const WarningsSeen&) = delete;
    WarningsSeen& operator=(const WarningsSeen&) = delete;
    static std::vector<QString>& Seen() {
        static std::vector<QString> seen;
        return seen;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// Bringing the list forward for a handed-over start does not ask the window system to
// activate the list, which never takes the focus: the toolkit would complain of it.
TEST_F(ProgramWindowsTest, AHandedOverStartAsksNoFocusOfTheList) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    ASSERT_TRUE(windows.Display().Panel().windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    WarningsSeen warnings;
    windows.TakeHandedOverStart(program, {QStringLiteral("dir:E")});
    for (const QString& warning : WarningsSeen::Seen())
        EXPECT_FALSE(warning.contains(QStringLiteral("requestActivate"))) << warning.toStdString();
}

// A fixed dialog too narrow for its caption beside the title bar's icon and buttons is
// widened about its centre as it shows; a wide one keeps its size.
TEST_F(ProgramWindowsTest, NarrowDialogsAreWidenedForTheirCaptions) {
    ProgramWindows windows(program);
    for (const int width : {100, 600}) {
        QDialog dialog(nullptr, FixedDialogFlags(DialogBox::CloseBox));
        dialog.setWindowTitle(QStringLiteral("Create Subject"));
        dialog.setFixedSize(width, 80);
        dialog.move(300, 200);
        const int centre = dialog.geometry().x() + width / 2;
        dialog.show();
        const int wanted = std::max(width, CaptionRoomWidth(dialog.windowTitle()));
        EXPECT_EQ(dialog.width(), wanted) << width;
        EXPECT_EQ(dialog.minimumWidth(), dialog.maximumWidth()) << width;
        // Give or take the frame the platform puts around the contents as it shows them.
        EXPECT_LE(std::abs(dialog.geometry().x() + dialog.width() / 2 - centre), 3) << width;
    }
}

// "Update Now" in the check at the end of the start-up ends the program although the event
// loop has not started yet: the start-up reports the end, so main() returns.
TEST_F(ProgramWindowsTest, UpdateNowAtTheStartUpCheckEndsTheProgramBeforeTheEventLoop) {
    const KeyPair key = *GenerateKeyPair();
    const std::string newProgram = "the new program";
    std::string packed = PackBytes(newProgram);
    ScrambleBytes(packed, 1);
    test::FileServer server;
    server.Put("/v.dld", packed);
    server.Put("/v.dld.sig",
               SignStatement({"Linux", {9, 0, 0, 0}, Sha256Hex(newProgram)}, key.Secret));
    server.Put("/vm_update", "<ITEM>\r\nPlatform=Linux\r\nVersion=9.0\r\nTitle=Vellumark 9\r\n"
                             "URL=" +
                                 server.Url("/v.dld") + "\r\n<END>\r\n");
    ASSERT_FALSE(SaveUpdateSettings(store.Folder(),
                                    {server.Url("/vm_update"), 2, TodayDayNumber() - 30, 0, 30}));

    ProgramWindows windows(program);
    const std::filesystem::path folder = home.Root() / "program";
    std::filesystem::create_directories(folder);
    windows.Install().ProgramFile = folder / "vellumark";
    test::WriteBytes(windows.Install().ProgramFile, "the old program");
    windows.Install().PublicKeyHex = ToHex(key.Public.data(), key.Public.size());
    windows.Install().ShowProgress = [](const QString&) {
    };

    // Answers the real update prompt with "Update Now" once it shows.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* prompt = dynamic_cast<UpdatePrompt*>(widget); prompt && prompt->isVisible())
                test::FindControl<QPushButton>(*prompt, QStringLiteral("cmdUpdate(2)"))->click();
    });
    clicker.start(10);

    EXPECT_EQ(Main(program), StartupResult::Ended);
    EXPECT_EQ(test::ReadBytes(folder / "vellumark.new"), newProgram);
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_EQ(prompts.Prompts().back().Title, QStringLiteral("Download Complete"));
}

// The menu's calendar and history entries open their windows; a closed calendar starts at
// today's month again, while one that was only hidden keeps its month.
TEST_F(ProgramWindowsTest, CalendarAndHistoryOpenFromTheMenu) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    const auto& actions = windows.Display().Actions();
    ASSERT_TRUE(actions.ShowCalendar && actions.ShowHistory);

    EXPECT_EQ(windows.Calendar(), nullptr);
    actions.ShowCalendar();
    ASSERT_NE(windows.Calendar(), nullptr);
    EXPECT_TRUE(windows.Calendar()->isVisible());
    const std::int32_t today = windows.Calendar()->showMonth;
    EXPECT_EQ(today, TodayDayNumber());
    windows.Calendar()->NextMonthClicked();
    windows.Calendar()->hide();
    actions.ShowCalendar();
    EXPECT_EQ(windows.Calendar()->showMonth, AddOneMonth(today));

    windows.Calendar()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows.Calendar(), nullptr);
    actions.ShowCalendar();
    ASSERT_NE(windows.Calendar(), nullptr);
    EXPECT_EQ(windows.Calendar()->showMonth, today);

    store.Write("Completed.txt", "5,\"Old essay\",\"History\",39000,4,-2,\"\"\r\n");
    actions.ShowHistory();
    EXPECT_TRUE(windows.History().isVisible());
    ASSERT_EQ(windows.History().Entries().size(), 1U);
    EXPECT_EQ(windows.History().Entries()[0].Title, "Old essay");
}

// The menu's calendar feeds entry opens the feeds window over the store's feed list: a feed
// added there is in the data folder's list, with the store's subjects to choose from.
TEST_F(ProgramWindowsTest, CalendarFeedsOpenFromTheMenuOverTheStoresFeedList) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    const auto& actions = windows.Display().Actions();
    ASSERT_TRUE(actions.ShowCalendarFeeds);
    EXPECT_EQ(windows.CalendarFeeds(), nullptr);
    actions.ShowCalendarFeeds();
    CalendarFeedsWindow* feeds = windows.CalendarFeeds();
    ASSERT_NE(feeds, nullptr);
    EXPECT_TRUE(feeds->isVisible());

    auto* subjects = test::FindControl<QComboBox>(*feeds, QStringLiteral("SubjectCmb"));
    ASSERT_EQ(subjects->count(), 2);
    EXPECT_EQ(subjects->itemText(1), QStringLiteral("History"));
    subjects->setCurrentIndex(1);
    test::FindControl<QLineEdit>(*feeds, QStringLiteral("AddressTxt"))
        ->setText(QStringLiteral("webcal://school.example/history.ics"));
    test::FindControl<QPushButton>(*feeds, QStringLiteral("AddBut"))->click();
    const std::vector<FeedSettings> kept = ReadFeedList(program.State.DataFolder);
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept[0].Address, "https://school.example/history.ics");
    EXPECT_EQ(kept[0].Subject, "History");
    EXPECT_FALSE(kept[0].PerCourse);
}

} // namespace
} // namespace vm
