/*
 * Checks the menu bar widget and its popup menu against a ListDisplay built from a temporary
 * store, scripted prompts and a set of DisplayActions. Each action the tests care about appends a
 * word to m_log, so expectations compare the commands run and their order. Make rebuilds the
 * display and the bar from the actions set so far, so the actions must be assigned before it is
 * called. Timer slots are called directly instead of waiting on real timers. Screen measures are
 * in twips, 15 to a pixel, and positions are divided by 15 before they meet Qt widgets.
 */
#include "display/menu_bar.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "column_fixture.h"
#include "display/list_display.h"
#include "display/menu_rules.h"
#include "display/popup_menu.h"
#include "display/project_bar.h"
#include "platform/system_colours.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

// Every direction other than Get is logged as "Norm", so the exit and update tests can tell a
// normal synchronisation apart in m_log.
std::string DirectionName(SyncDirection direction) {
    return direction == SyncDirection::Get ? "Get" : "Norm";
}

// The work area in twips: 1280 pixels give 19200 across and 1000 pixels give 15000 down, matching
// the measures in the menu rules tests.
constexpr std::int32_t W = 1280 * 15;
constexpr std::int32_t H = 1000 * 15;

class MenuBarTest : public ::testing::Test {
protected:
    // The screen measures are set before any bar exists, so menu placement reads them. EndProgram
    // logs "end", which lets each exit test check that the program ends after everything else.
    MenuBarTest() {
        State().Screen.FullScreenWorkWidth = W;
        State().Screen.MaximisedHeight = H;
        State().Screen.ScreenWidth = W;
        // The full screen height is 1024 pixels, but the placement expectations use H, the
        // maximised height of 1000 pixels.
        State().Screen.ScreenHeight = 1024 * 15;
        m_actions.EndProgram = [this] {
            m_log.push_back("end");
        };
    }

    AppState& State() { return m_store.State(); }

    // Makes the display and the menu bar with the actions set so far.
    MenuBar& Make() {
        // The bar is destroyed before the display it refers to is replaced. Its destructor clears
        // the display's MenuBarWindow and PrepareShowProjProp, as RegistersWithTheDisplay shows.
        m_bar.reset();
        m_display = std::make_unique<ListDisplay>(State(), m_prompts, m_actions);
        m_bar = std::make_unique<MenuBar>(*m_display);
        return *m_bar;
    }

    // Looks a button up by its object name. A missing or renamed button gives null and fails at
    // the first use.
    QPushButton* Button(const char* name) {
        return m_bar->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Members are destroyed in reverse order, so m_bar goes before m_display and m_store outlives
    // both.
    test::TempStore m_store;
    ScriptedPromptService m_prompts;
    DisplayActions m_actions;
    std::vector<std::string> m_log;
    std::unique_ptr<ListDisplay> m_display;
    std::unique_ptr<MenuBar> m_bar;
};

// Sends a buttonless move to (3,3) inside the widget, so hover handling runs without a real
// cursor.
void SendMouseMove(QWidget* widget) {
    const QPointF inside(3, 3);
    QMouseEvent move(QEvent::MouseMove, inside, widget->mapToGlobal(inside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// Creating the bar installs it as the display's MenuBarWindow and gives the display a
// PrepareShowProjProp hook. Calling the hook with 4 and then ticking the timer runs
// EditProject(4).
TEST_F(MenuBarTest, RegistersWithTheDisplay) {
    m_actions.EditProject = [this](std::int32_t index) {
        m_log.push_back("edit " + std::to_string(index));
    };
    MenuBar& bar = Make();
    EXPECT_EQ(m_display->MenuBarWindow, &bar);
    ASSERT_TRUE(m_display->PrepareShowProjProp);
    m_display->PrepareShowProjProp(4);
    bar.ProjectPropertiesTimerTicked();
    EXPECT_EQ(m_log, (std::vector<std::string>{"edit 4"}));
    // Only the bar is destroyed here; the display survives so the test can see both registrations
    // cleared.
    m_bar.reset();
    EXPECT_EQ(m_display->MenuBarWindow, nullptr);
    EXPECT_FALSE(m_display->PrepareShowProjProp);
}

// Only AddProject is set, so NewProjBut is the only command button enabled. The menu and close
// buttons stay enabled without any action, and a click on the disabled NewSubjBut logs nothing.
TEST_F(MenuBarTest, ButtonsWithoutTheirCommandAreDisabled) {
    m_actions.AddProject = [this] {
        m_log.push_back("add project");
    };
    Make();
    EXPECT_TRUE(Button("NewProjBut")->isEnabled());
    EXPECT_FALSE(Button("NewSubjBut")->isEnabled());
    EXPECT_FALSE(Button("ManageSubjBut")->isEnabled());
    EXPECT_TRUE(Button("About_Help")->isEnabled());
    EXPECT_TRUE(Button("ExitBut")->isEnabled());
    EXPECT_EQ(Button("About_Help")->toolTip(), QStringLiteral("Menu"));
    EXPECT_EQ(Button("ExitBut")->toolTip(), QStringLiteral("Close"));

    QTest::mouseClick(Button("NewProjBut"), Qt::LeftButton);
    QTest::mouseClick(Button("NewSubjBut"), Qt::LeftButton);
    EXPECT_EQ(m_log, (std::vector<std::string>{"add project"}));
}

// The project properties timer holds only the latest index. Asking for 2 and then 5 before a tick
// gives one edit, of project 5, and the tick stops the timer.
TEST_F(MenuBarTest, TwoQuickBarClicksOpenOneDialogForTheLaterProject) {
    m_actions.EditProject = [this](std::int32_t index) {
        m_log.push_back("edit " + std::to_string(index));
    };
    MenuBar& bar = Make();
    auto* timer = bar.findChild<QTimer*>(QStringLiteral("ProJPropTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    bar.PrepareShowProjProp(2);
    bar.PrepareShowProjProp(5);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(m_log.empty());
    bar.ProjectPropertiesTimerTicked();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(m_log, (std::vector<std::string>{"edit 5"}));
}

// The display was built at 23:59:30. A check at 23:59:50 on the same day does nothing. The first
// check on the next day refreshes, and it does so with BringToFront false so the window does not
// take the focus.
TEST_F(MenuBarTest, MidnightCheckRefreshesWithoutTakingTheFocus) {
    bool broughtToFront = true;
    m_actions.RefreshDisplay = [this, &broughtToFront] {
        broughtToFront = State().BringToFront;
        m_log.push_back("refresh");
    };
    MenuBar& bar = Make();
    State().BringToFront = true;
    m_display->DisplayDate = QDateTime(QDate(2024, 3, 10), QTime(23, 59, 30));

    bar.DateCheckTimerTicked(QDateTime(QDate(2024, 3, 10), QTime(23, 59, 50)));
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(State().BringToFront);

    bar.DateCheckTimerTicked(QDateTime(QDate(2024, 3, 11), QTime(0, 0, 10)));
    EXPECT_EQ(m_log, (std::vector<std::string>{"refresh"}));
    EXPECT_FALSE(broughtToFront);
}

// In the 90-second mode, the first tick and every ninth one after it synchronise: ticks 1, 10 and
// 19 of 19. StartAndExit never synchronises from a tick.
TEST_F(MenuBarTest, UpdateSynchronisesOnTheFirstAndEveryNinthTickInModeTwo) {
    std::vector<int> syncedAt;
    int tick = 0;
    // The action captures tick by reference, so it records the loop's current tick number.
    m_actions.SynchroniseBackup = [&](SyncDirection direction) {
        EXPECT_EQ(direction, SyncDirection::Norm);
        syncedAt.push_back(tick);
    };
    MenuBar& bar = Make();
    State().Settings.SyncMode = SyncMode::Every90Seconds;
    for (tick = 1; tick <= 19; ++tick)
        bar.UpdateTimerTicked();
    EXPECT_EQ(syncedAt, (std::vector<int>{1, 10, 19}));

    syncedAt.clear();
    State().Settings.SyncMode = SyncMode::StartAndExit;
    for (tick = 1; tick <= 19; ++tick)
        bar.UpdateTimerTicked();
    EXPECT_TRUE(syncedAt.empty());
}

// The action calls UpdateTimerTicked again, as a timer would fire while a synchronisation runs.
// The bar must ignore a tick that arrives while it is already synchronising, so syncs stays 1. The
// cap at 3 ends the recursion if it does not.
TEST_F(MenuBarTest, ATickDuringALongSynchronisationDoesNotStartAnother) {
    int syncs = 0;
    MenuBar* bar = nullptr;
    m_actions.SynchroniseBackup = [&](SyncDirection) {
        ++syncs;
        if (syncs < 3) // the synchronisation lets timers run
            bar->UpdateTimerTicked();
    };
    bar = &Make();
    State().Settings.SyncMode = SyncMode::Every90Seconds;
    bar->UpdateTimerTicked();
    EXPECT_EQ(syncs, 1);
}

// StoredDefaultView is the byte expected at offset 18 of "Portable Settings": 2 for the last view,
// otherwise the view's own value. LastViewWritten is the byte at offset 19. The current view is
// written only when the default is the last view; otherwise LastView keeps Normal, which is 0.
TEST_F(MenuBarTest, ExitStoresTheViewOnlyWhenStartingInTheLastView) {
    struct Case {
        std::optional<vm::ViewMode> DefaultView; // nothing: the last view
        std::uint8_t StoredDefaultView;
        vm::ViewMode ViewMode;
        std::uint8_t LastViewWritten;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, 2, ViewMode::DueDates, 1},
                                           {std::nullopt, 2, ViewMode::Normal, 0},
                                           {ViewMode::Normal, 0, ViewMode::DueDates, 0},
                                           {ViewMode::DueDates, 1, ViewMode::DueDates, 0}}) {
        State().Settings.DefaultView = c.DefaultView;
        State().Settings.LastView = ViewMode::Normal;
        State().ViewMode = c.ViewMode;
        MenuBar& bar = Make();
        m_log.clear();
        QTest::mouseClick(Button("ExitBut"), Qt::LeftButton);

        // The settings file must hold at least 26 bytes before offsets 18 and 19 are read.
        const std::string portable = m_store.Read("Portable Settings");
        ASSERT_GE(portable.size(), 26u) << int(c.StoredDefaultView);
        EXPECT_EQ(static_cast<unsigned char>(portable[18]), c.StoredDefaultView);
        EXPECT_EQ(static_cast<unsigned char>(portable[19]), c.LastViewWritten)
            << int(c.StoredDefaultView) << " " << static_cast<int>(c.ViewMode);
        EXPECT_EQ(static_cast<int>(State().Settings.LastView), c.LastViewWritten);
        EXPECT_EQ(m_log, (std::vector<std::string>{"end"}));
        // The bar is closed and destroyed before the next case builds a new one.
        bar.close();
        m_bar.reset();
    }
}

// The action notes whether the settings file exists when it runs. The file is deleted before each
// case, so "after save" shows that saving comes first. Never gives only "end"; both other modes
// give one Norm synchronisation and then "end".
TEST_F(MenuBarTest, ExitSynchronisesAfterSavingOnlyWhenSyncModeIsSet) {
    m_actions.SynchroniseBackup = [this](SyncDirection direction) {
        m_log.push_back("sync " + DirectionName(direction) +
                        (m_store.Exists("Portable Settings") ? " after save" : " before save"));
    };
    for (const SyncMode syncMode :
         {SyncMode::Never, SyncMode::StartAndExit, SyncMode::Every90Seconds}) {
        std::filesystem::remove(m_store.Folder() / "Portable Settings");
        State().Settings.SyncMode = syncMode;
        MenuBar& bar = Make();
        m_log.clear();
        bar.RunExitSequence();
        if (syncMode == SyncMode::Never)
            EXPECT_EQ(m_log, (std::vector<std::string>{"end"}));
        else
            EXPECT_EQ(m_log, (std::vector<std::string>{"sync Norm after save", "end"}))
                << static_cast<int>(syncMode);
        m_bar.reset();
    }
}

// Clicking Exit runs the exit sequence, and the close that follows does not run it again: one
// synchronisation and one "end".
TEST_F(MenuBarTest, ClosingTheBarRunsTheExitSequenceOnce) {
    int syncs = 0;
    m_actions.SynchroniseBackup = [&](SyncDirection) {
        ++syncs;
    };
    State().Settings.SyncMode = SyncMode::StartAndExit;
    MenuBar& bar = Make();
    bar.show();
    QTest::mouseClick(Button("ExitBut"), Qt::LeftButton);
    bar.close();
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"end"}));

    // A fresh bar closed without any click still runs the exit sequence: it saves the settings and
    // ends the program.
    Make().close(); // the system closing it without a click
    EXPECT_TRUE(m_store.Exists("Portable Settings"));
    EXPECT_EQ(m_log, (std::vector<std::string>{"end", "end"}));
}

// The data folder does not exist, so saving the settings fails. Exactly one Error prompt is shown
// with the details prefix, and the program still ends.
TEST_F(MenuBarTest, ASettingsErrorIsShownAndTheProgramStillEnds) {
    State().DataFolder = m_store.Folder() / "missing";
    Make().RunExitSequence();
    ASSERT_EQ(m_prompts.Prompts().size(), 1u);
    EXPECT_TRUE(m_prompts.Prompts()[0].Text.startsWith(
        QStringLiteral("Sorry. Something's gone wrong. Here are the details: Error ")));
    EXPECT_EQ(m_prompts.Prompts()[0].Title, QStringLiteral("Error"));
    EXPECT_EQ(m_log, (std::vector<std::string>{"end"}));
}

// Bar and menu top-left corners, all in twips.
struct MenuOpening {
    const char* Name;
    std::int32_t BarLeft, BarTop; // twips
    std::int32_t MenuLeft, MenuTop;
};

// The menu opens 3480 to the right of the bar's left edge and 315 below its top. Near the bottom
// the bar's top is 14565, and the menu's 4020 height does not fit below, so the menu opens at
// 14565 − 4020 = 10545. A bar at 15060 would put the menu at 18540, so the menu is pulled back to
// 19200 − 2700, which is flush with the right edge.
TEST_F(MenuBarTest, MenuOpensUnderTheBarOrAboveItNearTheBottom) {
    MenuBar& bar = Make();
    const std::vector<MenuOpening> cases = {
        {"top left", 0, 0, 3480, 315},
        {"near the bottom", 3000, H - 315 - 120, 3000 + 3480, H - 315 - 120 - 4020},
        {"docked at the right edge", W - 4140, 0, W - 2700, 315},
        {"docked, near the bottom", W - 4140, H - 315 - 120, W - 2700, H - 315 - 120 - 4020},
    };
    for (const MenuOpening& c : cases) {
        bar.move(c.BarLeft / 15, c.BarTop / 15);
        bar.OpenMenu();
        PopupMenu* menu = bar.Menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible()) << c.Name;
        EXPECT_EQ(menu->pos(), QPoint(c.MenuLeft / 15, c.MenuTop / 15)) << c.Name;
        // The popup menu stays above other windows.
        EXPECT_TRUE(menu->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        menu->hide();
    }
}

// Opens the menu by the mouse path, which highlights no entry.
class MenuTest : public MenuBarTest {
protected:
    PopupMenu& OpenMenu() {
        Make().OpenMenu();
        return *m_bar->Menu();
    }
};

// Only the calendar, entry 9, has a command. The view switch, entry 4, needs DueDateViewAvailable.
// A click on a disabled entry leaves the menu open; a click on an enabled one closes it and runs
// the entry.
TEST_F(MenuTest, EntriesWithoutTheirCommandAreDisabled) {
    m_actions.ShowCalendar = [this] {
        m_log.push_back("calendar");
    };
    PopupMenu& menu = OpenMenu();
    for (int index = 0; index < PopupMenu::EntryCount; ++index) {
        const bool expected = index == 9; // the calendar; no view by due dates yet
        EXPECT_EQ(menu.Entry(index)->isEnabled(), expected) << index;
    }
    QTest::mouseClick(menu.Entry(3), Qt::LeftButton); // " Check Backup Drive Now"
    EXPECT_TRUE(menu.isVisible());
    QTest::mouseClick(menu.Entry(9), Qt::LeftButton);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(m_log, (std::vector<std::string>{"calendar"}));
}

// Hovering moves the highlight from entry 5 to entry 3, so exactly one entry shows the highlight
// colours. A release, with no press, on entry 3 runs it, closes the menu and puts its background
// back to the button face colour.
TEST_F(MenuTest, HoverHighlightsOneEntryAndReleaseRunsItAndResets) {
    m_actions.SynchroniseBackup = [this](SyncDirection direction) {
        m_log.push_back("sync " + DirectionName(direction));
    };
    m_actions.ShowHelp = [this] {
        m_log.push_back("help");
    };
    PopupMenu& menu = OpenMenu();
    ASSERT_EQ(menu.Entry(3)->text(), QStringLiteral(" Check Backup Drive Now"));

    SendMouseMove(menu.Entry(5));
    SendMouseMove(menu.Entry(3));
    for (int index = 0; index < PopupMenu::EntryCount; ++index) {
        const QPalette& colours = menu.Entry(index)->palette();
        EXPECT_EQ(colours.color(QPalette::Active, QPalette::Window),
                  index == 3 ? HighlightColour() : ButtonFaceColour())
            << index;
        EXPECT_EQ(colours.color(QPalette::Active, QPalette::WindowText),
                  index == 3 ? HighlightTextColour() : ButtonTextColour())
            << index;
    }

    QTest::mouseRelease(menu.Entry(3), Qt::LeftButton);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(m_log, (std::vector<std::string>{"sync Norm"}));
    EXPECT_EQ(menu.Entry(3)->palette().color(QPalette::Active, QPalette::Window),
              ButtonFaceColour());
}

// Entry 4 flips ViewMode, refreshes in the new view and then names the other view. Choosing an
// entry closes the menu, so the bar reopens it before the second click. The same entry label
// survives the reopening.
TEST_F(MenuTest, ViewSwitchTogglesTheViewRefreshesAndFlipsItsCaption) {
    std::vector<ViewMode> refreshedIn;
    m_actions.RefreshDisplay = [&] {
        refreshedIn.push_back(State().ViewMode);
    };
    m_actions.DueDateViewAvailable = true;
    State().ViewMode = ViewMode::Normal;
    PopupMenu& menu = OpenMenu();
    QLabel* entry = menu.Entry(4);
    EXPECT_EQ(entry->text(), QStringLiteral(" Display by Due Dates"));

    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_EQ(State().ViewMode, ViewMode::DueDates);
    EXPECT_EQ(entry->text(), QStringLiteral(" Display Normally"));
    m_bar->OpenMenu();
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_EQ(State().ViewMode, ViewMode::Normal);
    EXPECT_EQ(entry->text(), QStringLiteral(" Display by Due Dates"));
    EXPECT_EQ(refreshedIn, (std::vector<ViewMode>{ViewMode::DueDates, ViewMode::Normal}));

    // A menu opened in the view by due dates offers the normal view.
    State().ViewMode = ViewMode::DueDates;
    m_bar->OpenMenu();
    EXPECT_EQ(entry->text(), QStringLiteral(" Display Normally"));
}

// A mouse-opened menu hides when its window is deactivated and drops its hover highlight. A menu
// shown through Display with the last argument false stays open.
TEST_F(MenuTest, LosingTheFocusClosesOnlyAnAutoHidingMenu) {
    PopupMenu& menu = OpenMenu();
    SendMouseMove(menu.Entry(4));
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&menu, &deactivate);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(menu.Entry(4)->palette().color(QPalette::Active, QPalette::Window),
              ButtonFaceColour());

    menu.Display(0, 0, 0, false);
    QCoreApplication::sendEvent(&menu, &deactivate);
    EXPECT_TRUE(menu.isVisible());
}

// Gives five entries a command each, so entries 9, 3, 1, 0 and 5 are available.
class MenuKeysTest : public MenuTest {
protected:
    MenuKeysTest() {
        m_actions.ShowCalendar = [this] {
            m_log.push_back("calendar");
        };
        m_actions.SynchroniseBackup = [this](SyncDirection direction) {
            m_log.push_back("sync " + DirectionName(direction));
        };
        m_actions.ShowOptions = [this] {
            m_log.push_back("options");
        };
        m_actions.ShowAbout = [this] {
            m_log.push_back("about");
        };
        m_actions.ShowHelp = [this] {
            m_log.push_back("help");
        };
    }

    // Opening by keyboard highlights the first available entry.
    PopupMenu& OpenByKeyboard() {
        Make().OpenMenuByKeyboard();
        return *m_bar->Menu();
    }
};

// Traces: Down twice goes 9 → 3 → 1, passing over 4 and 2. Up from 9 wraps to 5. End, Up, Home go
// 5 → 0 → 9. Down then Return chooses 3, and Up then Space chooses 5. An access key chooses its
// entry whatever is highlighted. The key of the unavailable entry 2, and a letter of no entry,
// leave the menu open on 9.
TEST_F(MenuKeysTest, KeysMoveTheHighlightChooseAndClose) {
    // Available, top to bottom: Calendar (9), Check Backup Drive Now (3), Options (1), About
    // (0), Help (5).
    struct Case {
        const char* Name;
        std::vector<Qt::Key> Keys;
        int Highlighted;              // after the keys, -1 for none
        bool Open;                    // the menu still open
        std::vector<std::string> Ran; // the commands run
    };
    const Case cases[] = {
        {"opened by key: the first entry", {}, 9, true, {}},
        {"down passes over the unavailable", {Qt::Key_Down, Qt::Key_Down}, 1, true, {}},
        {"up from the top wraps round", {Qt::Key_Up}, 5, true, {}},
        {"end and home", {Qt::Key_End, Qt::Key_Up, Qt::Key_Home}, 9, true, {}},
        {"enter chooses", {Qt::Key_Down, Qt::Key_Return}, -1, false, {"sync Norm"}},
        {"space chooses", {Qt::Key_Up, Qt::Key_Space}, -1, false, {"help"}},
        {"escape closes", {Qt::Key_Down, Qt::Key_Escape}, -1, false, {}},
        {"an access key chooses its entry", {Qt::Key_A}, -1, false, {"about"}},
        {"the access key of the calendar", {Qt::Key_Down, Qt::Key_C}, -1, false, {"calendar"}},
        {"an unavailable entry's key does nothing", {Qt::Key_Y}, 9, true, {}},
        {"a letter of no entry does nothing", {Qt::Key_Q}, 9, true, {}},
    };
    for (const Case& c : cases) {
        m_log.clear();
        PopupMenu& menu = OpenByKeyboard();
        ASSERT_TRUE(menu.isVisible()) << c.Name;
        for (const Qt::Key key : c.Keys)
            QTest::keyClick(&menu, key);
        // Once the menu closes, no entry is highlighted (-1).
        EXPECT_EQ(menu.HighlightedEntry(), c.Highlighted) << c.Name;
        EXPECT_EQ(menu.isVisible(), c.Open) << c.Name;
        EXPECT_EQ(m_log, c.Ran) << c.Name;
        // The colours are compared only when a highlight should remain.
        if (c.Highlighted >= 0) {
            for (int index = 0; index < PopupMenu::EntryCount; ++index) {
                EXPECT_EQ(menu.Entry(index)->palette().color(QPalette::Active, QPalette::Window),
                          index == c.Highlighted ? HighlightColour() : ButtonFaceColour())
                    << c.Name << " " << index;
            }
        }
    }
}

// After a mouse opening nothing is highlighted. Alt+H still chooses Help. Ctrl+O is ignored, and
// Return with nothing highlighted chooses nothing.
TEST_F(MenuKeysTest, AltWithAnAccessKeyChoosesAndAMouseOpeningHighlightsNothing) {
    PopupMenu& menu = OpenMenu();
    EXPECT_EQ(menu.HighlightedEntry(), -1);
    QTest::keyClick(&menu, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(m_log, (std::vector<std::string>{"help"}));
    m_bar->OpenMenu();
    QTest::keyClick(&menu, Qt::Key_O, Qt::ControlModifier); // not an access key with Ctrl
    EXPECT_TRUE(menu.isVisible());
    QTest::keyClick(&menu, Qt::Key_Return); // nothing highlighted: nothing chosen
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(m_log, (std::vector<std::string>{"help"}));
}

// A plain QLabel renders the same caption with the same font, palette, alignment, size and state.
// Every pixel that differs must fall within the access-key letter's horizontal span, taken from
// the font advance of the text before it. At least as many pixels as that span is wide must
// differ, as an underline would give. The span assumes the text starts at the label's left edge.
TEST_F(MenuKeysTest, EachEntryUnderlinesItsAccessKey) {
    PopupMenu& menu = OpenMenu();
    for (const int index : {9, 1, 2, 12}) {
        QLabel* entry = menu.Entry(index);
        // The same caption drawn by a plain label: the two differ only under the access key.
        QLabel plain(entry->text());
        plain.setFont(entry->font());
        plain.setPalette(entry->palette());
        plain.setAlignment(entry->alignment());
        plain.setAutoFillBackground(true);
        plain.setEnabled(entry->isEnabled());
        plain.resize(entry->size());
        const QImage underlined = entry->grab().toImage();
        const QImage bare = plain.grab().toImage();
        ASSERT_EQ(underlined.size(), bare.size());
        const QFontMetrics metrics(entry->font());
        const int position = AccessKeyPosition(index, entry->text());
        const int left = metrics.horizontalAdvance(entry->text().left(position));
        const int right = left + metrics.horizontalAdvance(entry->text().at(position));
        int changed = 0;
        for (int y = 0; y < bare.height(); ++y) {
            for (int x = 0; x < bare.width(); ++x) {
                if (underlined.pixel(x, y) == bare.pixel(x, y))
                    continue;
                ++changed;
                EXPECT_TRUE(x >= left && x < right) << index << " at " << x << "," << y;
            }
        }
        EXPECT_GE(changed, right - left) << index;
    }
}

// Buttons are counted 0 to 4 from the left. Left from the menu lands on 2, just left of the arrow,
// and Right lands on 4, Close. A second Left passes over the disabled 1 to 0, and a third wraps
// round to 4. Right then Left reaches the arrow, where Down reopens the menu. Escape ends the
// keyboard handling.
TEST_F(MenuKeysTest, LeftAndRightGoFromTheMenuToTheBarsButtons) {
    m_actions.AddProject = [this] {
        m_log.push_back("add project");
    };
    m_actions.ManageSubjects = [this] {
        m_log.push_back("manage");
    };
    // Add Subject has no command: its button is disabled and passed over.
    struct Case {
        const char* Name;
        std::vector<Qt::Key> Keys; // after the menu was opened by a key
        int Highlighted;
        bool MenuOpen;
        std::vector<std::string> Ran;
    };
    const Case cases[] = {
        {"left: the button left of the arrow", {Qt::Key_Left}, 2, false, {}},
        {"right: Close", {Qt::Key_Right}, 4, false, {}},
        {"on over the disabled button", {Qt::Key_Left, Qt::Key_Left}, 0, false, {}},
        {"round from the first to the last",
         {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left},
         4,
         false,
         {}},
        {"enter presses Add Project",
         {Qt::Key_Left, Qt::Key_Left, Qt::Key_Return},
         -1,
         false,
         {"add project"}},
        {"space presses Manage Subjects", {Qt::Key_Left, Qt::Key_Space}, -1, false, {"manage"}},
        {"down on the arrow opens the menu again",
         {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down},
         -1,
         true,
         {}},
        {"escape lets the keys go", {Qt::Key_Left, Qt::Key_Escape}, -1, false, {}},
    };
    for (const Case& c : cases) {
        m_log.clear();
        PopupMenu& menu = OpenByKeyboard();
        for (const Qt::Key key : c.Keys) {
            // Left and Right close the menu, so each later key goes to the bar instead of the
            // menu.
            QWidget* target = menu.isVisible() ? static_cast<QWidget*>(&menu) : m_bar.get();
            QTest::keyClick(target, key);
        }
        EXPECT_EQ(m_bar->HighlightedButton(), c.Highlighted) << c.Name;
        EXPECT_EQ(menu.isVisible(), c.MenuOpen) << c.Name;
        EXPECT_EQ(m_log, c.Ran) << c.Name;
        const bool held = c.Highlighted >= 0;
        // The bar holds the keyboard grab exactly while one of its buttons is highlighted.
        EXPECT_EQ(QWidget::keyboardGrabber() == m_bar.get(), held) << c.Name;
        if (held) {
            // ManageSubjBut, button 2, takes the highlight colour only while it is highlighted;
            // otherwise it uses the bar's own button colour.
            EXPECT_EQ(Button("ManageSubjBut")->palette().color(QPalette::Button),
                      c.Highlighted == 2 ? HighlightColour()
                                         : m_bar->palette().color(QPalette::Button))
                << c.Name;
        }
        // Closes any open menu and releases any grab, so the next case starts from a closed menu.
        if (menu.isVisible())
            menu.CloseMenu();
        QTest::keyClick(m_bar.get(), Qt::Key_Escape);
    }
}

// ColumnTest provides a display with project bars that can be added, built and listed.
class MenuBarOverBarsTest : public test::ColumnTest {};

// With three projects, Up from button 0 marks the lowest bar, project 2, and further Ups climb to
// project 0 and stop there. Down goes back down, and one Down past project 2 returns to button 0.
// Up, Up, Return marks project 1 and opens it. Return clears the mark, the highlight and the grab,
// and queues the edit for the timer tick.
TEST_F(MenuBarOverBarsTest, UpGoesFromTheButtonsToTheBarsAndEnterOpensTheProject) {
    AddProjects(3);
    Build();
    std::vector<std::int32_t> edited;
    Display().Actions().EditProject = [&](std::int32_t index) {
        edited.push_back(index);
    };
    vm::MenuBar bar(Display());
    // Lists the projects whose bars carry the keyboard mark, so the test can check that exactly
    // one bar is marked.
    const auto marked = [&] {
        std::vector<std::int32_t> projects;
        for (ProjectBar* shown : LiveBars()) {
            if (shown->KeyboardMark())
                projects.push_back(shown->ProjectIndex());
        }
        return projects;
    };
    bar.HighlightButtonByKeyboard(0);
    QTest::keyClick(&bar, Qt::Key_Up); // the lowest bar, just above the menu bar
    EXPECT_EQ(bar.MarkedProject(), 2);
    EXPECT_EQ(marked(), (std::vector<std::int32_t>{2}));
    QTest::keyClick(&bar, Qt::Key_Up);
    QTest::keyClick(&bar, Qt::Key_Up);
    QTest::keyClick(&bar, Qt::Key_Up); // the highest stops the mark
    EXPECT_EQ(marked(), (std::vector<std::int32_t>{0}));
    QTest::keyClick(&bar, Qt::Key_Down);
    EXPECT_EQ(bar.MarkedProject(), 1);
    QTest::keyClick(&bar, Qt::Key_Down);
    QTest::keyClick(&bar, Qt::Key_Down); // past the lowest: back to the buttons
    EXPECT_EQ(bar.MarkedProject(), -1);
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(bar.HighlightedButton(), 0);

    QTest::keyClick(&bar, Qt::Key_Up);
    QTest::keyClick(&bar, Qt::Key_Up);
    QTest::keyClick(&bar, Qt::Key_Return);
    EXPECT_EQ(bar.HighlightedButton(), -1);
    EXPECT_TRUE(marked().empty());
    EXPECT_NE(QWidget::keyboardGrabber(), &bar);
    bar.ProjectPropertiesTimerTicked();
    EXPECT_EQ(edited, (std::vector<std::int32_t>{1}));
}

} // namespace
} // namespace vm
