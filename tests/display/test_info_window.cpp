/*
 * Drives the information window through a ListDisplay over a temporary store. Messages collect one
 * per line, the window places itself beside the list or the menu bar, and a go-away timer closes
 * it. When animation is on, it slides in and out through a step-wait hook that the fixture
 * replaces with a recorder. The recorder can also run one callback mid-slide, which shows how a
 * message or undo offer that arrives during a slide is handled. UndoOfferTest adds a saved project
 * and checks the undo button that OfferUndo puts on the window.
 */
#include "display/info_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/store/data_files.h"
#include "core/store/records.h"
#include "core/store/undo_snapshot.h"
#include "display/due_date_map.h"
#include "display/info_rules.h"
#include "display/list_display.h"
#include "display/list_panel.h"
#include "display/project_bar.h"
#include "tests/support/record_printers.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

constexpr std::int32_t W = 1280 * 15;
constexpr std::int32_t H = 1000 * 15;

class InfoWindowTest : public ::testing::Test {
protected:
    // Screen measures are set before the ListDisplay and InfoWindow are created from State(), and
    // the panel is docked last, so every test starts with the list at x (W - 4140) / 15.
    InfoWindowTest() {
        State().Screen.FullScreenWorkWidth = W;
        State().Screen.MaximisedHeight = H;
        State().Screen.ScreenWidth = W;
        State().Screen.ScreenHeight = 1024 * 15;
        m_display = std::make_unique<ListDisplay>(State(), m_prompts, DisplayActions{});
        m_info = std::make_unique<InfoWindow>(*m_display);
        // Replaces the pause between slide steps: it records the wait and the window's top at that
        // moment, then runs m_duringWait once. std::exchange clears it before the call, so a slide
        // started from inside it does not run it again.
        m_info->SetStepWait([this](int milliseconds) {
            m_waits.push_back(milliseconds);
            m_topsAtWait.push_back(m_info->TopTwips());
            if (m_duringWait)
                std::exchange(m_duringWait, nullptr)();
        });
        DockPanel();
    }

    AppState& State() { return m_store.State(); }
    QWidget& Panel() { return m_display->Panel(); }
    // Found by object name, so renaming MessageLbl in the window breaks this helper; GoAwayTimer
    // below works the same way.
    QString Shown() const {
        return m_info->findChild<QLabel*>(QStringLiteral("MessageLbl"))->text();
    }
    QTimer* GoAwayTimer() const {
        return m_info->findChild<QTimer*>(QStringLiteral("GoAwayTimer"));
    }
    void DockPanel() {
        Panel().move((W - 4140) / 15, 0);
        Panel().show();
    }

    test::TempStore m_store;
    ScriptedPromptService m_prompts;
    std::unique_ptr<ListDisplay> m_display;
    std::unique_ptr<InfoWindow> m_info;
    std::vector<int> m_waits;
    std::vector<std::int32_t> m_topsAtWait;
    std::function<void()> m_duringWait; // runs once, at the next step of a slide
};

TEST_F(InfoWindowTest, CollectsMessagesOnePerLineAndGoesAwayAfterTheLast) {
    // The display's message handler reaches the same window as ShowMessage, so all three lines
    // land in one collection.
    m_display->ShowMessageHandler(QStringLiteral("Running from E:"), InfoLevel::Normal);
    m_info->ShowMessage(QStringLiteral("Synchronising..."), InfoLevel::Normal);
    m_info->ShowMessage(QStringLiteral("Done"),
                        InfoLevel::Topmost); // an open window stays as it is
    EXPECT_TRUE(m_info->isVisible());
    EXPECT_EQ(m_info->windowTitle(), QStringLiteral("Information"));
    EXPECT_EQ(m_info->CollectedText(),
              QStringLiteral("Running from E:\r\nSynchronising...\r\nDone\r\n"));
    EXPECT_EQ(Shown(), QStringLiteral("Running from E:\nSynchronising...\nDone"));
    EXPECT_FALSE(m_info->IsTopmost());
    ASSERT_NE(GoAwayTimer(), nullptr);
    EXPECT_TRUE(GoAwayTimer()->isActive());
    // GoAwayTimerTicked is called directly below instead of waiting out the 5000 ms interval; it
    // hides the window and stops the timer.
    EXPECT_EQ(GoAwayTimer()->interval(), 5000);

    m_info->GoAwayTimerTicked();
    EXPECT_FALSE(m_info->isVisible());
    EXPECT_FALSE(GoAwayTimer()->isActive());

    // The next message opens a fresh window.
    m_info->ShowMessage(QStringLiteral("Again"), InfoLevel::Normal);
    EXPECT_TRUE(m_info->isVisible());
    // Closing cleared the collected text, so only the new line shows.
    EXPECT_EQ(Shown(), QStringLiteral("Again"));
}

TEST_F(InfoWindowTest, SwitchedOffNeverOpens) {
    // With InfoWindowOn at 0, no level opens the window and nothing is kept for later.
    State().Settings.InfoWindowOn = 0;
    for (const InfoLevel critical : {InfoLevel::Normal, InfoLevel::Topmost, InfoLevel::IfOpen}) {
        m_info->ShowMessage(QStringLiteral("Running from E:"), critical);
        EXPECT_FALSE(m_info->isVisible()) << static_cast<int>(critical);
    }
    EXPECT_TRUE(m_info->CollectedText().isEmpty());
}

TEST_F(InfoWindowTest, CriticalTwoOnlyAddsToAnOpenWindow) {
    // IfOpen on a closed window drops the message outright: it does not reappear once First opens
    // the window.
    m_info->ShowMessage(QStringLiteral("Minor"), InfoLevel::IfOpen);
    EXPECT_FALSE(m_info->isVisible());
    m_info->ShowMessage(QStringLiteral("First"), InfoLevel::Normal);
    EXPECT_EQ(Shown(), QStringLiteral("First"));
    m_info->ShowMessage(QStringLiteral("Minor"), InfoLevel::IfOpen);
    EXPECT_EQ(Shown(), QStringLiteral("First\nMinor"));
}

TEST_F(InfoWindowTest, OtherCriticalValuesOpenItOnTopUntilItCloses) {
    m_info->ShowMessage(QStringLiteral("On top"), InfoLevel::Topmost);
    EXPECT_TRUE(m_info->IsTopmost());
    EXPECT_TRUE(m_info->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Closing ends topmost, so the next Normal message opens an ordinary window and only a new
    // Topmost one restores the hint.
    m_info->GoAwayTimerTicked();
    EXPECT_FALSE(m_info->IsTopmost());
    EXPECT_FALSE(m_info->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    m_info->ShowMessage(QStringLiteral("Ordinary"), InfoLevel::Normal);
    EXPECT_FALSE(m_info->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    m_info->GoAwayTimerTicked();
    m_info->ShowMessage(QStringLiteral("On top again"), InfoLevel::Topmost);
    EXPECT_TRUE(m_info->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(InfoWindowTest, OpensLeftOfADockedListAndRightOfAListAtTheLeft) {
    struct Case {
        const char* Name;
        std::int32_t PanelLeft;
        bool PanelShown;
        std::int32_t Expected;
    };
    // The menu bar is moved with the panel so that the hidden-panel case has a reference.
    // MenuBarWindow is reset to nullptr before menuBarOwner deletes the widget at the end of the
    // test.
    auto* menuBar = new QWidget;
    const std::unique_ptr<QWidget> menuBarOwner(menuBar);
    m_display->MenuBarWindow = menuBar;
    for (const Case& c : std::vector<Case>{
             {"docked list", W - 4140, true, W - 4140 - 4695},
             {"list at the very left", 0, true, 4140},
             {"list hidden: beside the menu bar", W - 4140, false, W - 4140 - 4695},
         }) {
        Panel().move(c.PanelLeft / 15, 0);
        menuBar->move(c.PanelLeft / 15, 400);
        Panel().setVisible(c.PanelShown);
        m_info->ShowMessage(QStringLiteral("Placed"), InfoLevel::Normal);
        // The expected values are in twips and follow InfoWindowLeft's rules; the window's x is
        // compared in pixels after dividing by 15.
        EXPECT_EQ(m_info->x(), c.Expected / 15) << c.Name;
        EXPECT_EQ(m_info->y(), 0) << c.Name;
        m_info->GoAwayTimerTicked();
    }
    m_display->MenuBarWindow = nullptr;
}

// In the view by due dates the window opens left of every bar, not over the band's inner
// columns.
TEST_F(InfoWindowTest, InTheViewByDueDatesOpensLeftOfAllTheBars) {
    auto* menuBar = new QWidget;
    const std::unique_ptr<QWidget> menuBarOwner(menuBar);
    m_display->MenuBarWindow = menuBar;
    constexpr std::int32_t Today = 40000;
    // Three projects on day 0 fill the band's three columns, and day 9 returns to the right, so
    // the leftmost bar sits at W - 3 * BarWidth twips.
    for (const std::int32_t days : {0, 0, 0, 9}) {
        ProjectRecord project;
        project.ID = static_cast<std::int32_t>(State().ProjectList.size()) + 1;
        project.Title = "Essay " + std::to_string(project.ID);
        project.DueDate = Today + days;
        State().ProjectList.push_back(project);
    }
    State().ViewMode = ViewMode::DueDates;
    ASSERT_TRUE(ShowDueDateMap(*m_display, Today));
    int leftmost = W;
    for (const auto& bar : m_display->Bars())
        if (bar)
            leftmost = std::min(leftmost, bar->x());
    ASSERT_EQ(leftmost, (W - 3 * BarWidth) / 15);
    m_info->ShowMessage(QStringLiteral("Placed"), InfoLevel::Normal);
    EXPECT_LE(m_info->x() + m_info->width(), leftmost);
    m_info->GoAwayTimerTicked();
    m_display->MenuBarWindow = nullptr;
}

// A top panel appears and a dock moves in at the right while the window is open: it stays
// at the top of the work area, beside the list that followed the dock.
TEST_F(InfoWindowTest, AnOpenWindowFollowsTheListWhenTheWorkAreaChanges) {
    m_info->ShowMessage(QStringLiteral("Running from E:"), InfoLevel::Normal);
    ASSERT_EQ(m_info->pos(), QPoint((W - 4140 - 4695) / 15, 0));

    // The work width shrinks by 60 pixels and the origin moves down 30. PlaceAgain moves the panel
    // to the new right edge and moves the open window to listLeft minus 4695 / 15, at y 30,
    // without touching its text.
    State().Screen.FullScreenWorkWidth = W - 60 * 15;
    State().Screen.OriginY = 30;
    m_display->PlaceAgain();
    const int listLeft = (W - 60 * 15 - 4140) / 15;
    EXPECT_EQ(Panel().x(), listLeft);
    EXPECT_EQ(m_info->pos(), QPoint(listLeft - 4695 / 15, 30));
    EXPECT_EQ(m_info->CollectedText(), QStringLiteral("Running from E:\r\n"));

    // A closed window stays closed.
    m_info->GoAwayTimerTicked();
    // PlaceAgain does not reopen a window the timer already closed.
    m_display->PlaceAgain();
    EXPECT_FALSE(m_info->isVisible());
}

TEST_F(InfoWindowTest, SlidesInFromAboveAndOutAgain) {
    State().Settings.AnimateInfo = 1;
    // With AnimateInfo on, each slide-in step waits 40 ms and passes through the tops that
    // SlideOnTops(-1755) lists, ending at y 0. Sliding out waits 50 ms per step along
    // SlideOffTops(0, 1755) and ends hidden.
    m_info->ShowMessage(QStringLiteral("Sliding"), InfoLevel::Normal);
    const std::vector<std::int32_t> slideOn = SlideOnTops(-1755);
    EXPECT_EQ(m_topsAtWait, slideOn);
    EXPECT_EQ(m_waits, std::vector<int>(slideOn.size(), 40));
    EXPECT_EQ(m_info->y(), 0);

    m_waits.clear();
    m_topsAtWait.clear();
    m_info->GoAwayTimerTicked();
    const std::vector<std::int32_t> slideOff = SlideOffTops(0, 1755);
    EXPECT_EQ(m_topsAtWait, slideOff);
    EXPECT_EQ(m_waits, std::vector<int>(slideOff.size(), 50));
    EXPECT_FALSE(m_info->isVisible());
}

TEST_F(InfoWindowTest, WithoutAnimationOpensAndClosesAtOnceAtTheTop) {
    State().Settings.AnimateInfo = 0;
    m_info->ShowMessage(QStringLiteral("Still"), InfoLevel::Normal);
    EXPECT_TRUE(m_info->isVisible());
    EXPECT_EQ(m_info->y(), 0);
    EXPECT_EQ(m_info->TopTwips(), 0);
    m_info->GoAwayTimerTicked();
    EXPECT_FALSE(m_info->isVisible());
    // Without animation the step-wait hook is never called.
    EXPECT_TRUE(m_waits.empty());
}

TEST_F(InfoWindowTest, AMessageArrivingWhileSlidingInIsKeptInOrder) {
    // Second arrives at the first slide step and is appended after First in the same window, which
    // still finishes at top 0.
    m_duringWait = [this] {
        m_info->ShowMessage(QStringLiteral("Second"), InfoLevel::Normal);
    };
    m_info->ShowMessage(QStringLiteral("First"), InfoLevel::Normal);
    EXPECT_EQ(m_info->CollectedText(), QStringLiteral("First\r\nSecond\r\n"));
    EXPECT_EQ(m_info->TopTwips(), 0);
}

TEST_F(InfoWindowTest, AMessageArrivingWhileSlidingOutOpensTheNextWindow) {
    m_info->ShowMessage(QStringLiteral("Old"), InfoLevel::Normal);
    // Late arrives while Old slides away; the window ends visible with only Late collected, back
    // at top 0 and with the go-away timer running again.
    m_duringWait = [this] {
        m_info->ShowMessage(QStringLiteral("Late"), InfoLevel::Normal);
    };
    m_info->GoAwayTimerTicked();
    EXPECT_TRUE(m_info->isVisible());
    EXPECT_EQ(m_info->CollectedText(), QStringLiteral("Late\r\n"));
    EXPECT_EQ(m_info->TopTwips(), 0);
    EXPECT_TRUE(GoAwayTimer()->isActive());
}

// A store with one project whose delivery the tests undo.
class UndoOfferTest : public InfoWindowTest {
protected:
    // One History project is saved to both files first. m_projects keeps the projects file as
    // written, so an undo can be compared with it exactly, and RefreshDisplay only counts calls.
    UndoOfferTest() {
        ProjectRecord essay;
        essay.ID = 1;
        essay.Title = "Essay";
        essay.Subject = "History";
        essay.DueDate = 46000;
        State().SubjectList = {{"History", Colour::FromStored(255), false, false}};
        State().ProjectList = {essay};
        State().NextProjectID = 2;
        EXPECT_FALSE(SaveSubjects(State()));
        EXPECT_FALSE(SaveProjects(State()));
        m_projects = m_store.Read(ProjectsFileName);
        m_display->Actions().RefreshDisplay = [this] {
            ++m_refreshes;
        };
    }

    void Deliver() {
        // The snapshot is taken before the class changes and the file is saved, so undoing returns
        // to the state before delivery; OfferUndo then puts the button on the message.
        KeepUndoSnapshot(State(), "the delivery of Essay");
        State().ProjectList[0].Class = ProjectClass::Delivered;
        EXPECT_FALSE(SaveProjects(State()));
        m_display->OfferUndo(QStringLiteral("Delivered Essay; it is in the history now."),
                             InfoLevel::Normal);
    }

    QPushButton* UndoButton() const {
        return m_info->findChild<QPushButton*>(QStringLiteral("UndoBut"));
    }

    std::string m_projects;
    int m_refreshes = 0;
};

TEST_F(UndoOfferTest, UndoPutsTheStoreBackAndSaysWhat) {
    Deliver();
    ASSERT_TRUE(m_info->UndoOffered());
    ASSERT_NE(UndoButton(), nullptr);
    EXPECT_TRUE(UndoButton()->isVisible());
    EXPECT_EQ(UndoButton()->text(), QStringLiteral("Undo"));
    // This file exists after delivery, and the undo must remove it as well as restore the projects
    // file.
    ASSERT_TRUE(m_store.Exists(CompletedFileName));

    // Clicking restores the file and the list, refreshes the display once, withdraws the offer and
    // appends a line naming the undone action.
    UndoButton()->click();

    EXPECT_EQ(m_store.Read(ProjectsFileName), m_projects);
    EXPECT_FALSE(m_store.Exists(CompletedFileName));
    EXPECT_EQ(State().ProjectList.at(0).Class, ProjectClass::Normal);
    EXPECT_EQ(m_refreshes, 1);
    EXPECT_FALSE(m_info->UndoOffered()) << "an action is undone once";
    EXPECT_EQ(Shown(), QStringLiteral("Delivered Essay; it is in the history now.\n"
                                      "Undid the delivery of Essay."));
}

TEST_F(UndoOfferTest, TheUndoGoesWithTheMessage) {
    Deliver();
    ASSERT_TRUE(m_info->UndoOffered());
    m_info->ShowMessage(QStringLiteral("Another message"), InfoLevel::Normal);
    EXPECT_TRUE(m_info->UndoOffered()) << "while the message shows";

    // The offer outlives other messages but not the window: closing it drops the offer and clears
    // State().Undo, and the next window keeps the button hidden.
    m_info->GoAwayTimerTicked();
    EXPECT_FALSE(m_info->UndoOffered());
    EXPECT_FALSE(State().Undo) << "nothing is left to undo later";

    m_info->ShowMessage(QStringLiteral("Next"), InfoLevel::Normal);
    EXPECT_FALSE(m_info->UndoOffered());
    EXPECT_TRUE(UndoButton()->isHidden());
}

TEST_F(UndoOfferTest, ASecondActionTakesTheButtonOver) {
    Deliver();
    // A second snapshot and offer replace the first, so the click below undoes only the subject
    // deletion.
    KeepUndoSnapshot(State(), "the deletion of the subject History");
    State().SubjectList.clear();
    EXPECT_FALSE(SaveSubjects(State()));
    m_display->OfferUndo(QStringLiteral("Deleted the subject History."), InfoLevel::Normal);
    const std::string afterDelivery = m_store.Read(ProjectsFileName);

    UndoButton()->click();
    EXPECT_EQ(State().SubjectList.size(), 1u);
    EXPECT_EQ(State().ProjectList.at(0).Class, ProjectClass::Delivered) << "the delivery stays";
    EXPECT_EQ(m_store.Read(ProjectsFileName), afterDelivery);
    EXPECT_TRUE(Shown().endsWith(QStringLiteral("Undid the deletion of the subject History.")));
}

TEST_F(UndoOfferTest, AnOfferArrivingWhileTheWindowSlidesAwayOpensTheNextWithIt) {
    Deliver();
    // The new offer arrives mid slide-out and opens the next window with its message and its
    // button.
    m_duringWait = [this] {
        KeepUndoSnapshot(State(), "the deletion of the subject History");
        State().SubjectList.clear();
        EXPECT_FALSE(SaveSubjects(State()));
        m_display->OfferUndo(QStringLiteral("Deleted the subject History."), InfoLevel::Normal);
    };
    m_info->GoAwayTimerTicked();
    EXPECT_TRUE(m_info->isVisible());
    EXPECT_EQ(Shown(), QStringLiteral("Deleted the subject History."));
    ASSERT_TRUE(m_info->UndoOffered());
    UndoButton()->click();
    EXPECT_EQ(State().SubjectList.size(), 1u);
}

TEST_F(UndoOfferTest, NoButtonWhenTheWindowIsSwitchedOff) {
    // A switched-off window takes no offer, and State().Undo is left empty.
    State().Settings.InfoWindowOn = 0;
    Deliver();
    EXPECT_FALSE(m_info->UndoOffered());
    EXPECT_FALSE(State().Undo);
}

// SetTopmost changes only the stays-on-top hint: geometry and visibility survive, and a hidden
// window stays hidden.
TEST(SetTopmost, KeepsPlaceSizeAndVisibility) {
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setGeometry(100, 50, 200, 80);
    window.show();
    for (const bool flag : {true, false}) {
        SetTopmost(flag, window);
        EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), flag);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.geometry(), QRect(100, 50, 200, 80));
    }
    window.hide();
    SetTopmost(true, window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace vm
