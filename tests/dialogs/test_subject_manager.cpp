/*
 * Tests the subject manager dialog through its child widgets, looked up by object name, against a
 * SubjectStore holding three subjects and two projects. Open fills the combo box. The tests call
 * ComboMonitorTimerTicked by hand instead of waiting for the timer, because a tick is what copies
 * the selected subject's colour and hidden flag into the preview and check box. Modal windows are
 * answered from zero-delay single-shot timers, which fire once the nested event loop is running.
 * Answers for the delete questions are queued on the store's prompts before the button is clicked.
 */
#include "dialogs/subject_manager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "dialogs/subject_actions.h"
#include "dialogs/subject_editor.h"
#include "dialogs/subject_widgets.h"
#include "tests/dialogs/subject_fixture.h"

namespace vm {
namespace {

using Names = std::vector<std::string>;
using test::SubjectStore;

// Maths starts hidden while Art and Music are visible. Essay belongs to Maths and Song to Music.
// SaveAll writes everything to files so that the delete tests have files to reload from.
class SubjectManagerTest : public ::testing::Test {
protected:
    SubjectManagerTest() {
        m_store.AddSubjects({{"Art", Rgb(1, 2, 3), false},
                             {"Maths", Rgb(200, 0, 0), true},
                             {"Music", Rgb(0, 0, 200), false}});
        m_store.AddProject(1, "Essay", "Maths");
        m_store.AddProject(2, "Song", "Music");
        m_store.SaveAll();
    }

    // Each helper looks its widget up again on every call, so the names given here must match the
    // object names the manager sets.
    QComboBox& Combo() { return *m_manager.findChild<QComboBox*>(QStringLiteral("SubjCmb")); }
    QCheckBox& Visible() { return *m_manager.findChild<QCheckBox*>(QStringLiteral("VisiCheck")); }
    Colour Preview() {
        return m_manager.findChild<FilledShape*>(QStringLiteral("ColourPrev"))->Colour();
    }
    QPushButton& Button(const char* name) {
        return *m_manager.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Gives the combo items in display order so a whole list can be compared in one assertion.
    QStringList ComboTexts() {
        QStringList texts;
        for (int i = 0; i < Combo().count(); ++i)
            texts << Combo().itemText(i);
        return texts;
    }

    SubjectStore m_store;
    // Declared after m_store because members are initialised in declaration order, and the store
    // must exist before its Context is handed to the manager.
    SubjectManager m_manager{m_store.Context()};
};

// With an empty store, ManageSubjects shows one information message at level 0 and returns without
// showing the dialog.
TEST(SubjectManager, NoSubjectsOnlyTellsTheUser) {
    SubjectStore store;
    SubjectManager manager(store.Context());
    ManageSubjects(manager); // would block if it opened
    EXPECT_FALSE(manager.isVisible());
    ASSERT_EQ(store.InfoMessages.size(), 1u);
    EXPECT_EQ(store.InfoMessages[0].first,
              QStringLiteral("Currently you have no subjects. After adding subjects with the Add "
                             "Subject button, you can edit them with this button."));
    EXPECT_EQ(store.InfoMessages[0].second, 0);
    // The information message is the only output; no question was put to the user.
    EXPECT_TRUE(store.Prompts().Prompts().empty());
}

// Covers the fixed title and size and the 333 ms monitor timer, which starts on show and stops on
// hide.
TEST_F(SubjectManagerTest, OpensWithTheFirstSubjectSelected) {
    EXPECT_EQ(m_manager.windowTitle(), QStringLiteral("Manage Subjects"));
    EXPECT_EQ(m_manager.size(), QSize(220, 55));
    auto* monitor = m_manager.findChild<QTimer*>(QStringLiteral("CmbMonitor"));
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->interval(), 333);
    // It runs while the manager is shown, and only then: the hidden one costs nothing.
    EXPECT_FALSE(monitor->isActive());
    m_manager.show();
    EXPECT_TRUE(monitor->isActive());
    m_manager.hide();
    EXPECT_FALSE(monitor->isActive());

    // Open lists the subjects in stored order and selects index 0. Art is not hidden, so the check
    // box, which shows visibility, is checked.
    ASSERT_TRUE(m_manager.Open());
    EXPECT_EQ(ComboTexts(), (QStringList{QStringLiteral("Art"), QStringLiteral("Maths"),
                                         QStringLiteral("Music")}));
    EXPECT_EQ(Combo().currentIndex(), 0);
    EXPECT_EQ(Preview(), Rgb(1, 2, 3));
    EXPECT_TRUE(Visible().isChecked());

    // A second opening fills the list again.
    m_store.State().SubjectList.pop_back();
    // Open rebuilds the combo from the current list, so dropping Music leaves two items.
    ASSERT_TRUE(m_manager.Open());
    EXPECT_EQ(Combo().count(), 2);
}

// Changing the selection alone updates nothing; the tick shows Maths' colour and unchecks the box
// because Maths is hidden, while the stored flag stays true. Changes made directly to the list
// appear on the next tick.
TEST_F(SubjectManagerTest, MonitorFollowsTheSelectionWithoutStoringAnything) {
    ASSERT_TRUE(m_manager.Open());
    Combo().setCurrentIndex(1);
    m_manager.ComboMonitorTimerTicked();
    EXPECT_EQ(Preview(), Rgb(200, 0, 0));
    EXPECT_FALSE(Visible().isChecked());
    EXPECT_TRUE(m_store.State().SubjectList[1].Hidden);

    m_store.State().SubjectList[1].Hidden = false;
    m_store.State().SubjectList[1].Colour = Rgb(9, 9, 9);
    m_manager.ComboMonitorTimerTicked();
    EXPECT_TRUE(Visible().isChecked());
    EXPECT_EQ(Preview(), Rgb(9, 9, 9));
}

// The RefreshDisplay hook records the flags at the moment of refreshing. Each click writes Hidden
// into the list at once, without a refresh. Each selection change is followed by a tick so that
// the check box holds the new subject's state before it is clicked.
TEST_F(SubjectManagerTest, HidingAndShowingShowsInTheListWhenTheManagerCloses) {
    bool mathsHiddenAtRefresh = false;
    bool artHiddenAtRefresh = true;
    m_store.Context().RefreshDisplay = [&] {
        ++m_store.Refreshes;
        mathsHiddenAtRefresh = m_store.State().SubjectList[1].Hidden;
        artHiddenAtRefresh = m_store.State().SubjectList[0].Hidden;
    };
    ASSERT_TRUE(m_manager.Open());
    m_manager.show();
    Visible().click(); // Art: hide
    EXPECT_TRUE(m_store.State().SubjectList[0].Hidden);
    Visible().click(); // and show again
    EXPECT_FALSE(m_store.State().SubjectList[0].Hidden);
    Combo().setCurrentIndex(1);
    m_manager.ComboMonitorTimerTicked();
    Visible().click(); // Maths: show
    EXPECT_FALSE(m_store.State().SubjectList[1].Hidden);
    Combo().setCurrentIndex(2);
    m_manager.ComboMonitorTimerTicked();
    Visible().click(); // Music: hide
    EXPECT_TRUE(m_store.State().SubjectList[2].Hidden);
    EXPECT_EQ(m_store.Refreshes, 0);

    m_manager.close(); // the title bar's close box
    EXPECT_FALSE(m_manager.isVisible());
    // All four clicks lead to exactly one refresh, made on closing. By then Art has been hidden
    // and shown again, and Maths has been made visible.
    EXPECT_EQ(m_store.Refreshes, 1);
    EXPECT_FALSE(mathsHiddenAtRefresh);
    EXPECT_FALSE(artHiddenAtRefresh);
    EXPECT_TRUE(m_store.InfoMessages.empty());
}

// The timer fires inside the modal loop that ManageSubjects starts. The done call ends the loop if
// close left the dialog up, so the test cannot hang. One refresh shows that closing through the
// modal path refreshes too.
TEST_F(SubjectManagerTest, ModalShowingEndsWhenClosed) {
    QTimer::singleShot(0, [this] {
        EXPECT_EQ(QApplication::activeModalWidget(), &m_manager);
        m_manager.close();
        if (m_manager.isVisible())
            m_manager.done(QDialog::Rejected);
    });
    ManageSubjects(m_manager);
    EXPECT_FALSE(m_manager.isVisible());
    EXPECT_EQ(m_store.Refreshes, 1);
}

// Shrinking the list leaves the selected index 2 past its end, so the click reports
// VisibilityErrorText(9) at level 0.
TEST_F(SubjectManagerTest, VisibilityOfAVanishedEntryIsReported) {
    ASSERT_TRUE(m_manager.Open());
    Combo().setCurrentIndex(2);
    m_manager.ComboMonitorTimerTicked();
    m_store.State().SubjectList.resize(2); // the store was reloaded under the manager
    Visible().click();
    ASSERT_EQ(m_store.InfoMessages.size(), 1u);
    EXPECT_EQ(m_store.InfoMessages[0].first,
              QStringLiteral("Could not set the subject's visibility. (9)"));
    EXPECT_EQ(m_store.InfoMessages[0].second, 0);

    // Edit and Delete on the vanished entry do nothing, and Reloads staying at 0 shows that no
    // deletion ran.
    m_manager.ComboMonitorTimerTicked(); // a vanished entry reads as visible and black
    EXPECT_TRUE(Visible().isChecked());
    EXPECT_EQ(Preview(), Rgb(0, 0, 0));
    Button("EditBut").click(); // must not open anything
    Button("DelBut").click();
    EXPECT_EQ(m_store.Reloads, 0);
}

// The editor is found as the active modal widget once Edit starts its loop. Renaming Art to
// Zoology keeps it at index 0, in both the combo and the list, even though the new name sorts
// after Music. No project uses Art, so no question is asked.
TEST_F(SubjectManagerTest, EditShowsTheNewNameAtTheOldPlace) {
    ASSERT_TRUE(m_manager.Open());
    m_manager.show();
    Combo().setCurrentIndex(0);
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<SubjectEditor*>(QApplication::activeModalWidget());
        if (editor == nullptr) {
            ADD_FAILURE() << "no editor";
            return;
        }
        editor->findChild<QLineEdit*>(QStringLiteral("SNameTxt"))
            ->setText(QStringLiteral("Zoology"));
        editor->findChild<QPushButton*>(QStringLiteral("DoneBut"))->click();
        if (editor->isVisible())
            editor->done(QDialog::Accepted);
    });
    Button("EditBut").click();

    EXPECT_EQ(ComboTexts(), (QStringList{QStringLiteral("Zoology"), QStringLiteral("Maths"),
                                         QStringLiteral("Music")}));
    EXPECT_EQ(m_store.SubjectNames(), (Names{"Zoology", "Maths", "Music"}));
    EXPECT_TRUE(m_store.Prompts().Questions().empty()) << "no project uses Art";
    EXPECT_TRUE(m_manager.isVisible());
    // Closes the manager shown above.
    m_manager.done(QDialog::Accepted);
}

// The first Yes deletes Maths and the second deletes its projects. The manager hides, the store is
// reloaded once, and Essay disappears from Projects.txt.
TEST_F(SubjectManagerTest, DeleteWithItsProjectsHidesTheManagerAndReloads) {
    m_store.ReloadFromFiles();
    ASSERT_TRUE(m_manager.Open());
    m_manager.show();
    Combo().setCurrentIndex(1);
    m_store.Prompts().QueueChoice(Answer::Yes);
    m_store.Prompts().QueueChoice(Answer::Yes);
    Button("DelBut").click();

    EXPECT_FALSE(m_manager.isVisible());
    ASSERT_EQ(m_store.Prompts().Questions().size(), 2u);
    EXPECT_EQ(m_store.Prompts().Questions()[0],
              QStringLiteral("Would you like to delete the subject Maths?"));
    EXPECT_EQ(m_store.Prompts().Questions()[1],
              QStringLiteral("Would you like to delete all projects belonging to Maths?"));
    EXPECT_EQ(m_store.Reloads, 1);
    EXPECT_EQ(m_store.SubjectNames(), (Names{"Art", "Music"}));
    EXPECT_EQ(m_store.ProjectSubjects(), Names{"Music"});
    EXPECT_EQ(m_store.Store().Read("Projects.txt").find("Essay"), std::string::npos);
}

// Answering No to the second question removes Maths from the subjects, while Essay still names
// Maths.
TEST_F(SubjectManagerTest, DeleteKeepingTheProjects) {
    m_store.ReloadFromFiles();
    ASSERT_TRUE(m_manager.Open());
    Combo().setCurrentIndex(1);
    m_store.Prompts().QueueChoice(Answer::Yes);
    m_store.Prompts().QueueChoice(Answer::No);
    Button("DelBut").click();
    EXPECT_EQ(m_store.Prompts().Questions().size(), 2u);
    EXPECT_EQ(m_store.SubjectNames(), (Names{"Art", "Music"}));
    EXPECT_EQ(m_store.ProjectSubjects(), (Names{"Maths", "Music"}));
}

// No at the first question ends the deletion: only one question is asked, nothing is reloaded, and
// the manager stays visible.
TEST_F(SubjectManagerTest, DeleteAnsweredNoKeepsTheSubjectAndTheManagerOpen) {
    m_store.ReloadFromFiles();
    ASSERT_TRUE(m_manager.Open());
    m_manager.show();
    Combo().setCurrentIndex(0);
    m_store.Prompts().QueueChoice(Answer::No);
    Button("DelBut").click();
    EXPECT_EQ(m_store.Prompts().Questions(),
              std::vector<QString>{QStringLiteral("Would you like to delete the subject Art?")});
    EXPECT_TRUE(m_manager.isVisible());
    EXPECT_EQ(m_store.Reloads, 0);
    EXPECT_EQ(m_store.SubjectNames(), (Names{"Art", "Maths", "Music"}));
    m_manager.done(QDialog::Accepted);
}

} // namespace
} // namespace vm
