// Every caption of every window fits the box that shows it, in the program's own fonts.
#include "app/program.h"
#include "app/program_windows.h"
#include "app/startup.h"
#include "core/dates/day_number.h"
#include "dialogs/calendar_window.h"
#include "dialogs/colour_picker.h"
#include "dialogs/date_selector.h"
#include "dialogs/hidden_game_entry.h"
#include "dialogs/history_window.h"
#include "dialogs/options_dialog.h"
#include "dialogs/project_dialog.h"
#include "dialogs/subject_creator.h"
#include "dialogs/subject_editor.h"
#include "dialogs/subject_manager.h"
#include "display/list_panel.h"
#include "display/popup_menu.h"
#include "display/project_bar.h"
#include "display/view_bar.h"
#include "guide/help_window.h"
#include "guide/tutorial_chooser.h"
#include "net/proxy_auth_window.h"
#include "net/update_mode_dialog.h"
#include "net/update_progress_window.h"
#include "net/update_prompt.h"
#include "net/versions_window.h"
#include "platform/fonts.h"
#include "platform/painted_captions.h"
#include "print/print_options_window.h"
#include "sharing/subject_chooser.h"
#include "tests/support/program_on_drive.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/text_fit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace vm {
namespace {

// With VELLUMARK_SCREENSHOTS set to a folder, each window checked is also shown and the
// whole screen saved there, to look at the windows as the user sees them.
void SaveScreenshot(QWidget& window) {
    const QString folder = qEnvironmentVariable("VELLUMARK_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // Remembered so that a window the check had to show is hidden again afterwards, while one that
    // was already visible stays visible.
    const bool wasHidden = window.isHidden();
    window.show();
    window.raise();
    QElapsedTimer shown;
    shown.start();
    // Events are pumped for about 400 ms so the window is laid out and painted before the grab;
    // without this the saved picture could show a blank or half-drawn window.
    while (shown.elapsed() < 400)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // A window with no object name is saved under its title instead.
    const QString name = window.objectName().isEmpty() ? window.windowTitle() : window.objectName();
    // grabWindow(0) captures the whole primary screen, not only this window, so overlapping
    // windows appear as the user would see them.
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/") + name +
                                                         QStringLiteral(".png"));
    if (wasHidden)
        window.hide();
}

// A clipped text fails the current test with a description of every finding, but the screenshot is
// still saved so the failing window can be looked at.
void ExpectAllFit(QWidget& window) {
    const auto clipped = test::FindClippedTexts(window);
    EXPECT_TRUE(clipped.empty()) << test::DescribeClippedTexts(clipped).toStdString();
    SaveScreenshot(window);
}

// The program as main() makes it, on a store with a few subjects and projects.
class TextFitTest : public ::testing::Test, protected test::ProgramOnDrive {
protected:
    TextFitTest() {
        // Long titles, subjects of everyday names, a year and more to go. (A subject name
        // longer than a subject box, like "Religious Education", is cut in the boxes.)
        const std::string soon = std::to_string(TodayDayNumber() + 9);
        const std::string late = std::to_string(TodayDayNumber() + 400);
        // The rows put due days 9 and 400 days after today, so the bars show both a near and a far
        // time left.
        store.Write("Projects.txt",
                    " 4 \r\n1,\"Essay on the causes of the First World War\",\"History\"," + soon +
                        ",15,1,\"Read chapter 4\"\r\n2,\"Lab report: enzyme kinetics\","
                        "\"Biology\"," +
                        late + ",100,2,\"\"\r\n3,\"Reading\",\"Mathematics\"," + soon +
                        ",-1,0,\"\"\r\n");
        store.Write("Subjects.txt", "\"Biology\",65280\r\n\"Mathematics\","
                                    "16711680\r\n\"History\",255\r\n");
        store.Write("Completed.txt", "");
    }
};

TEST(ProgramFontTest, WindowsUseLiberationSans) {
    // QFontInfo reports the family actually resolved, not the one asked for, so this fails when
    // the font is missing and the system substitutes another.
    EXPECT_EQ(QFontInfo(SansFont(8.25)).family(), QStringLiteral("Liberation Sans"));
}

TEST_F(TextFitTest, ListWindowsMenuBarsAndInformation) {
    ProgramWindows windows(program);
    // Main must report Running before any window is checked, so the windows hold the store's
    // projects rather than empty lists.
    ASSERT_EQ(Main(program), StartupResult::Running);
    ExpectAllFit(windows.Menus());
    ExpectAllFit(windows.Info());
    ExpectAllFit(windows.Display().Panel());
    windows.Menus().OpenMenu();
    ASSERT_NE(windows.Menus().Menu(), nullptr);
    ExpectAllFit(*windows.Menus().Menu());
    const auto bars = windows.Display().Panel().findChildren<ProjectBar*>();
    // Three bars, one for each project row the fixture writes.
    ASSERT_EQ(bars.size(), 3);
    for (ProjectBar* bar : bars) {
        // The bar draws its texts itself; the check walks them as it walks labels.
        EXPECT_EQ(bar->Captions().size(), 4U);
        ExpectAllFit(*bar);
    }
}

TEST_F(TextFitTest, ViewBar) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    ASSERT_TRUE(windows.TopBar().IsOpen()); // ShowViewBar is 1 in a new store
    windows.TopBar().Touched();
    // The bar widens one step per tick, and the ticks are driven by hand here until it is 113
    // pixels wide; the limit of 100 ticks keeps a bar that never widens from looping forever.
    for (int i = 0; i < 100 && windows.TopBar().width() < 113; ++i)
        windows.TopBar().SlideOutTimerTicked();
    ExpectAllFit(windows.TopBar());
}

TEST_F(TextFitTest, EditingDialogs) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    auto& state = program.State;

    ProjectDialog project(state);
    project.Fill(state.ProjectList[0], state.SubjectList);
    ExpectAllFit(project);

    DateSelector date;
    // The selected day and the shown month are set to the same day number, and the load tick is
    // run by hand, so the selector is filled without the event loop.
    date.selDate = date.showMonth = 80000;
    date.LoadedTimerTicked();
    ExpectAllFit(date);

    SubjectCreator creator(windows.EditingWindows());
    ExpectAllFit(creator);
    SubjectEditor editor;
    editor.LoadSubject("History", Rgb(255, 0, 0));
    ExpectAllFit(editor);

    SubjectManager& manager = windows.SubjectWindow();
    manager.Open();
    ExpectAllFit(manager);
    manager.hide();

    SubjectChooser chooser(state.SubjectList);
    ExpectAllFit(chooser);
}

TEST_F(TextFitTest, CalendarAndHistory) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    // September: the longest month name.
    CalendarWindow calendar(program.State, [] { return DayNumber(2026, 9, 30); });
    // Ticking the load timer directly fills the month grid at once instead of waiting for the
    // timer.
    calendar.LoadedTimerTicked();
    ExpectAllFit(calendar);

    // Written after start-up, so the completed project is read when Display is called; 30 days
    // back puts it in the past.
    store.Write("Completed.txt", "7,\"Field trip write-up\",\"Biology\"," +
                                     std::to_string(TodayDayNumber() - 30) + ",4,40,\"\"\r\n");
    ASSERT_TRUE(windows.History().Display());
    ExpectAllFit(windows.History());
    windows.History().hide();
}

TEST_F(TextFitTest, AboutWindow) {
    ProgramWindows windows(program);
    // No Main call: the about window is checked without a loaded store.
    windows.ShowAbout();
    ASSERT_NE(windows.About(), nullptr);
    ExpectAllFit(*windows.About());
}

TEST_F(TextFitTest, UpdateAndCredentialWindows) {
    UpdateModeDialog dialog;
    ExpectAllFit(dialog);

    UpdatePrompt prompt;
    prompt.Prepare(QStringLiteral("Vellumark 10.4.2 for Linux"));
    ExpectAllFit(prompt);

    UpdateItem item;
    item.Title = "Vellumark 10.4";
    item.Text = "Fixes the date selector.\r\n";
    item.Major = 10;
    item.Minor = 4;
    item.Platform = "Linux";
    item.DownloadURL = "http://example.org/vellumark.dld";
    // Built with empty arguments and filled only through Display, with the single item at index 0.
    VersionsWindow screen({}, {});
    screen.Display({item}, 0, false);
    ExpectAllFit(screen);

    UpdateProgressWindow progress;
    progress.ShowText(QStringLiteral("Downloading update information from the update server..."));
    ExpectAllFit(progress);

    ProxyAuthWindow credentials;
    credentials.Prepare(true);
    ExpectAllFit(credentials);
}

TEST_F(TextFitTest, HelpWindowAndTheGameInTheProjectDialog) {
    HelpWindow help;
    // Each of the seven headings, 0 to 6, is clicked in turn so every topic's text is checked.
    for (int topic = 0; topic < 7; ++topic) {
        help.HeadingClicked(topic);
        ExpectAllFit(help);
    }

    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    auto& state = program.State;
    ProjectDialog project(state);
    project.Fill(state.ProjectList[0], state.SubjectList);
    // The same dialog is checked again once game mode has changed what it shows.
    EnterGameMode(project);
    ExpectAllFit(project);
}

TEST_F(TextFitTest, PrintOptions) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    // Both panels, and the printer list that two printers bring.
    PrintOptionsWindow options(
        program.State, {QStringLiteral("Office laser printer"), QStringLiteral("PDF file")}, {});
    // Display(0) shows the first category and SelectCategory(1) the second, so both panels are
    // checked with the two-printer list.
    options.Display(0);
    ExpectAllFit(options);
    options.SelectCategory(1);
    ExpectAllFit(options);
    // With no printers passed, the window is checked with its printer list empty.
    PrintOptionsWindow none(program.State, {}, {});
    ExpectAllFit(none);
}

TEST_F(TextFitTest, OptionsAndColourMaker) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    windows.ShowOptions(program);
    OptionsDialog* options = windows.Options();
    ASSERT_NE(options, nullptr);
    options->ShowPage(OptionsDialog::ViewPage);
    ExpectAllFit(*options); // both pages: hidden controls are walked too
    options->ShowPage(OptionsDialog::GeneralPage);
    // Only the Backings1 part of the General page is saved as a picture; its texts were already
    // checked by the walk over both pages.
    SaveScreenshot(*options->findChild<QWidget*>(QStringLiteral("Backings1")));
    options->close();

    ColourPicker picker;
    picker.SetChannels(Rgb(230, 96, 96));
    ExpectAllFit(picker);
}

// The tutorial chooser, and the text box with the caption of every step of every tutorial.
TEST_F(TextFitTest, TutorialWindows) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    TutorialChooser chooser;
    ExpectAllFit(chooser);

    TutorialPlayer& player = windows.Tutorials();
    // The scale shortens every tutorial delay so that all three tutorials play out within the
    // test.
    player.SetTimeScale(0.0005);
    int captions = 0;
    // Called at each step reached; only steps whose text box holds a caption are checked and
    // counted.
    player.SetStepReached([&](int) {
        if (TutorialTextBox* box = player.TextBox(); box != nullptr && !box->Text().isEmpty()) {
            ExpectAllFit(*box);
            ++captions;
        }
    });
    for (const Tutorial tutorial : {Tutorial::BasicUse, Tutorial::Sharing, Tutorial::Subjects})
        player.Play(tutorial);
    // Requiring more than 40 checked captions shows that the callback really ran across the
    // tutorials, rather than passing because nothing was checked.
    EXPECT_GT(captions, 40);
}

// The checker itself finds a clipped caption.
TEST(TextFitCheckerTest, FindsALabelTooNarrowForItsText) {
    QWidget window;
    // Parented to window, which deletes it at the end of the test.
    auto* label = new QLabel(QStringLiteral("Subject name:"), &window);
    label->setFont(SansFont(8.25));
    // The same label is checked narrow and then wide, so the checker must report one finding and
    // then none.
    label->setGeometry(0, 0, 40, 17);
    EXPECT_EQ(test::FindClippedTexts(window).size(), 1U);
    label->setGeometry(0, 0, 80, 17);
    EXPECT_TRUE(test::FindClippedTexts(window).empty());
}

// A widget that draws its own texts, as the project bars do.
class PaintedTexts final : public QWidget, public PaintsCaptions {
public:
    std::vector<PaintedCaption> Captions() const override { return captions; }
    std::vector<PaintedCaption> captions;
};

TEST(TextFitCheckerTest, FindsAPaintedTextTooBigForItsBox) {
    QWidget window;
    // Given window as parent right after creation, so window owns and deletes it.
    auto* painted = new PaintedTexts;
    painted->setParent(&window);
    painted->setGeometry(0, 0, 100, 20);
    const QString text = QStringLiteral("Subject name:");
    // width and height are the exact size of the caption in the program's font, so each case below
    // moves one pixel away from a snug fit.
    const int width = QFontMetrics(SansFont(8.25)).horizontalAdvance(text);
    const int height = QFontMetrics(SansFont(8.25)).height();
    struct Case {
        const char* Name;
        QRect Box;
        std::size_t Clipped;
    };
    // For example, the last box starts at 100 - width + 1, so its right edge lies one pixel beyond
    // the 100-pixel-wide widget, although the box itself is large enough.
    const std::vector<Case> cases = {
        {"fits", {0, 0, width, height}, 0},
        {"too narrow", {0, 0, width - 1, height}, 1},
        {"too low", {0, 0, width, height - 1}, 1},
        {"past the widget's edge", {100 - width + 1, 0, width, height}, 1},
    };
    for (const Case& c : cases) {
        // The caption is replaced on each pass, so every case is checked on its own with the same
        // text and font and only the box changing.
        painted->captions = {{QStringLiteral("Label1"), text, SansFont(8.25), c.Box}};
        const auto clipped = test::FindClippedTexts(window);
        EXPECT_EQ(clipped.size(), c.Clipped) << c.Name;
        if (!clipped.empty()) {
            // A finding names its widget by a path ending in the caption's name, so the painted
            // text must be reported as Label1 and not as the widget that draws it.
            EXPECT_TRUE(clipped.front().Widget.endsWith(QStringLiteral("/Label1")))
                << clipped.front().Widget.toStdString();
        }
    }
}

} // namespace
} // namespace vm
