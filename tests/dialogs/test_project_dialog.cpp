/*
 * Drives ProjectDialog through ProjectEditing and an EditingContext over a temporary data folder,
 * then checks the widgets, the AppState and the saved files. A dialog is opened with
 * OpenAddProject or OpenEditProject, filled by setting widgets, pressing keys and sending focus
 * events, and closed with Done, Cancel, Escape or a close event. FinishAddProject or
 * FinishEditProject then stores the fields, saves them and frees the dialog. AddProject and
 * EditProject do the same while waiting in an event loop, so those tests act from
 * QTimer::singleShot callbacks. Most tests stop the validation timer and call
 * ClassComboTimerTicked themselves, so checks happen at known moments.
 */
#include "dialogs/project_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <set>

#include "core/dates/day_number.h"
#include "core/reminders/reminder_files.h"
#include "core/store/data_files.h"
#include "core/store/undo_snapshot.h"
#include "dialogs/date_selector.h"
#include "dialogs/editing_context.h"
#include "dialogs/project_fields.h"
#include "dialogs/typed_date.h"
#include "dialogs/typed_subject.h"
#include "platform/system_colours.h"
#include "tests/support/record_printers.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

const std::int32_t Feb2 = 39480; // 2 February 2008

// Each test gets a new temporary store, prompt script, context and ProjectEditing. The members are
// declared in the order they need each other: m_context refers to the store and prompts, and
// m_editing refers to m_context.
class ProjectDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A UK English locale makes dates parse and print day first, as in "02/02/2008" and
        // "Saturday, 2 February 2008".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        State().SubjectList = {{"Biology", Colour::FromStored(0x00FF00), false},
                               {"Maths", Colour::FromStored(0x0000FF), true}};
        State().ImportantMarkColour = Rgb(255, 0, 0);
        State().UrgentMarkColour = Rgb(0, 0, 255);
        State().CompleteMarkColour = Rgb(0, 128, 0);
        // The first new project takes ID 5, and the counter moves to 6, which the header line " 6
        // " of the saved file shows.
        State().NextProjectID = 5;
    }

    AppState& State() { return m_store.State(); }
    // Valid only while a dialog is open. After a Finish call m_editing.Dialog() is nullptr, and
    // dereferencing it would crash.
    ProjectDialog& Dialog() { return *m_editing.Dialog(); }
    // A missing child is recorded as a failure, but the test goes on and gets nullptr back, so
    // later calls on it would crash.
    template <typename T> T* Control(const char* name) {
        T* control = Dialog().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QLineEdit* Edit(const char* name) { return Control<QLineEdit>(name); }
    QComboBox* Combo(const char* name) { return Control<QComboBox>(name); }
    QPushButton* Button(const char* name) { return Control<QPushButton>(name); }
    QPlainTextEdit* Notes() { return Control<QPlainTextEdit>("NotesTxt"); }

    // The validation timer is driven by hand.
    void StopTimer() {
        // Pins the 75 ms interval before stopping the timer, so no tick arrives except those the
        // test sends.
        auto* timer = Dialog().findChild<QTimer*>(QStringLiteral("ClassCmbTimer"));
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), 75);
        timer->stop();
    }

    // An existing project with ID 7. Its notes use '|', which the dialog shows as a line break.
    ProjectRecord StoredProject() const {
        ProjectRecord project;
        project.ID = 7;
        project.Title = "Essay";
        project.Subject = "Maths";
        project.DueDate = Feb2;
        project.Class = ProjectClass::Normal;
        project.Weighting = WeightingUnknown;
        project.Notes = "first|second";
        return project;
    }

    test::TempStore m_store;
    ScriptedPromptService m_prompts;
    int m_refreshes = 0;
    // The refresh callback counts the refreshes. OfferUndo is left empty here and set later by the
    // undo test.
    EditingContext m_context{m_store.State(), m_prompts, [this] { ++m_refreshes; }, {}, {}};
    ProjectEditing m_editing{m_context};
};

TEST_F(ProjectDialogTest, NewProjectOpensBlankAndNeedsADate) {
    ASSERT_TRUE(m_editing.OpenAddProject());
    EXPECT_TRUE(m_editing.ProjectDialogBusy());
    EXPECT_TRUE(State().ProjectList.empty()) << "not in the list before Done";
    StopTimer();
    EXPECT_EQ(Dialog().windowTitle(), QStringLiteral("Project"));
    EXPECT_EQ(Edit("PNameTxt")->text(), QString());
    EXPECT_EQ(Edit("DueTxt")->text(), QString());
    EXPECT_EQ(Edit("WeightTxt")->text(), QStringLiteral("?")); // not known yet
    EXPECT_EQ(Combo("ClassCmb")->currentIndex(), static_cast<int>(ProjectClass::Normal));
    EXPECT_EQ(Combo("RecurCmb")->currentIndex(), static_cast<int>(RecurrenceKind::Never));
    EXPECT_EQ(Combo("SubjectCmb")->count(), 2);
    EXPECT_EQ(Combo("SubjectCmb")->itemText(1), QStringLiteral("Maths")); // hidden ones too
    EXPECT_TRUE(Button("CancelBut")->isVisible());
    EXPECT_EQ(Control<QToolButton>("DateBut")->toolTip(), QStringLiteral("Date Selector"));

    // With the due box empty, a tick leaves Done disabled, and clicking a disabled button neither
    // closes the dialog nor sets DoneClicked.
    Dialog().ClassComboTimerTicked();
    EXPECT_FALSE(Button("DoneBut")->isEnabled());
    Button("DoneBut")->click(); // disabled: nothing happens
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_FALSE(Dialog().DoneClicked());

    Edit("DueTxt")->setText(QStringLiteral("2/2/2008"));
    Dialog().ClassComboTimerTicked();
    EXPECT_TRUE(Button("DoneBut")->isEnabled());
    Button("DoneBut")->click();
    EXPECT_TRUE(Dialog().DoneClicked());
    EXPECT_FALSE(Dialog().isVisible());
    // Finishing releases the dialog: the busy flag clears and Dialog() becomes nullptr.
    m_editing.FinishAddProject();
    EXPECT_FALSE(m_editing.ProjectDialogBusy());
    EXPECT_EQ(m_editing.Dialog(), nullptr);
}

// Typed double quotes become two single quotes in the title but one single quote in the notes.
// Note line breaks become '|', and "35%" is stored as 35. One refresh and one save follow, with no
// prompt.
TEST_F(ProjectDialogTest, AddProjectStoresEveryFieldAndSaves) {
    ASSERT_TRUE(m_editing.OpenAddProject());
    StopTimer();
    Edit("PNameTxt")->setText(QStringLiteral("The \"big\" essay"));
    Combo("SubjectCmb")->setEditText(QStringLiteral("Biology"));
    Edit("DueTxt")->setText(QStringLiteral("2 Feb 2008"));
    Edit("WeightTxt")->setText(QStringLiteral("35%"));
    Combo("ClassCmb")->setCurrentIndex(static_cast<int>(ProjectClass::Urgent));
    Combo("RecurCmb")->setCurrentIndex(static_cast<int>(RecurrenceKind::Monthly));
    Notes()->setPlainText(QStringLiteral("read \"Origin\"\nwrite | plan"));
    Button("DoneBut")->click();
    m_editing.FinishAddProject();

    ASSERT_EQ(State().ProjectList.size(), 1u);
    const ProjectRecord& project = State().ProjectList[0];
    EXPECT_EQ(project.ID, 5);
    EXPECT_EQ(State().NextProjectID, 6);
    EXPECT_EQ(project.Title, "The ''big'' essay");
    EXPECT_EQ(project.Subject, "Biology");
    EXPECT_EQ(project.DueDate, Feb2);
    EXPECT_EQ(project.Weighting, 35);
    EXPECT_EQ(project.Class, ProjectClass::Urgent);
    EXPECT_EQ(project.Recurrence, RecurrenceKind::Monthly);
    EXPECT_EQ(project.Notes, "read 'Origin'|write | plan");
    EXPECT_EQ(m_refreshes, 1);
    // The line holds the ID, the quoted title and subject, the day number, the class (2 for
    // Urgent), the weighting and the notes, ending in CRLF; the header line is the next ID. The
    // recurrence file pairs ID 5 with 2 for Monthly.
    EXPECT_EQ(m_store.Read("Projects.txt"),
              " 6 \r\n5,\"The ''big'' essay\",\"Biology\",39480,2,35,\"read 'Origin'|write | "
              "plan\"\r\n");
    EXPECT_EQ(m_store.Read("Recuring projects.txt"), "5,2\r\n");
    EXPECT_TRUE(m_prompts.Prompts().empty());
}

// Cancel, Escape (reject) and Done with class Delivered all drop a new project. No refresh and no
// file is written, and ID 5 is not used up.
TEST_F(ProjectDialogTest, AbandonedNewProjectsAreDropped) {
    enum class Way { CancelButton, EscapeKey, DeliveredAndDone };
    for (const Way way : {Way::CancelButton, Way::EscapeKey, Way::DeliveredAndDone}) {
        State().ProjectList = {StoredProject()};
        ASSERT_TRUE(m_editing.OpenAddProject());
        StopTimer();
        Edit("PNameTxt")->setText(QStringLiteral("Lab report"));
        Edit("DueTxt")->setText(QStringLiteral("2/2/2008"));
        switch (way) {
        case Way::CancelButton:
            Button("CancelBut")->click();
            break;
        case Way::EscapeKey:
            Dialog().reject();
            break;
        case Way::DeliveredAndDone:
            Combo("ClassCmb")->setCurrentIndex(static_cast<int>(ProjectClass::Delivered));
            Button("DoneBut")->click();
            break;
        }
        EXPECT_FALSE(Dialog().isVisible());
        m_editing.FinishAddProject();
        ASSERT_EQ(State().ProjectList.size(), 1u) << static_cast<int>(way);
        EXPECT_EQ(State().ProjectList[0].Title, "Essay");
        EXPECT_EQ(State().NextProjectID, 5);
    }
    EXPECT_EQ(m_refreshes, 0);
    EXPECT_FALSE(m_store.Exists("Projects.txt"));
    EXPECT_FALSE(m_store.Exists("Completed.txt"));
}

// Cancel on a new project writes today into the due box and sets the class to Delivered, the state
// Done would drop. Today is read before and after, because the day may turn in between.
TEST_F(ProjectDialogTest, CancelWritesTodayAndDelivered) {
    // The dialog reads the clock itself; the date may turn meanwhile.
    const std::int32_t before = TodayDayNumber();
    ASSERT_TRUE(m_editing.OpenAddProject());
    StopTimer();
    Button("CancelBut")->click();
    const std::int32_t after = TodayDayNumber();
    const QString due = Edit("DueTxt")->text();
    EXPECT_TRUE(due == DateBoxText(before) || due == DateBoxText(after)) << due.toStdString();
    EXPECT_EQ(Combo("ClassCmb")->currentIndex(), static_cast<int>(ProjectClass::Delivered));
    m_editing.FinishAddProject();
}

// A typed date of day number 0 counts as no date, so the new project is due today and named
// "NoName". NextProjectID 32767 is used, and the counter then goes to 0, not 32768.
TEST_F(ProjectDialogTest, NewProjectWithoutTitleOrDateIsNoNameDueToday) {
    State().NextProjectID = 32767;
    const std::int32_t before = TodayDayNumber();
    ASSERT_TRUE(m_editing.OpenAddProject());
    StopTimer();
    Edit("DueTxt")->setText(QStringLiteral("30/12/1899")); // DayNumber 0: no date
    Button("DoneBut")->click();
    m_editing.FinishAddProject();
    const std::int32_t after = TodayDayNumber();
    ASSERT_EQ(State().ProjectList.size(), 1u);
    EXPECT_EQ(State().ProjectList[0].Title, "NoName");
    const std::int32_t due = State().ProjectList[0].DueDate;
    EXPECT_TRUE(due == before || due == after) << due;
    EXPECT_EQ(State().ProjectList[0].ID, 32767);
    EXPECT_EQ(State().NextProjectID, 0);
}

// The stored date shows zero-padded, and an unknown weighting shows as "?". The '|' in the notes
// shows as a line break, and the marker characters around "quoted" show as double quotes, which
// Done saves back as single quotes.
TEST_F(ProjectDialogTest, EditShowsTheStoredRecord) {
    ProjectRecord project = StoredProject();
    project.Notes = "first|second \xC2\xA4quoted\xC2\xA4";
    project.Recurrence = RecurrenceKind::Weekly;
    project.Class = ProjectClass::Complete;
    State().ProjectList = {project};
    // The second argument is the refresh-and-save flag; with 0 neither happens, as a later test
    // shows.
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    StopTimer();
    EXPECT_EQ(Edit("PNameTxt")->text(), QStringLiteral("Essay"));
    EXPECT_EQ(Combo("SubjectCmb")->currentText(), QStringLiteral("Maths"));
    EXPECT_EQ(Edit("DueTxt")->text(), QStringLiteral("02/02/2008"));
    EXPECT_EQ(Edit("WeightTxt")->text(), QStringLiteral("?"));
    EXPECT_EQ(Combo("ClassCmb")->currentIndex(), static_cast<int>(ProjectClass::Complete));
    EXPECT_EQ(Combo("RecurCmb")->currentIndex(), static_cast<int>(RecurrenceKind::Weekly));
    EXPECT_EQ(Notes()->toPlainText(), QStringLiteral("first\nsecond \"quoted\""));

    Button("DoneBut")->click();
    EXPECT_TRUE(m_editing.FinishEditProject());
    EXPECT_EQ(State().ProjectList[0].Notes, "first|second 'quoted'");
    EXPECT_EQ(State().ProjectList[0].Weighting, WeightingUnknown);
}

// Escape, the close box and Alt+F4 (a close from the window manager) leave without saving,
// when adding and when editing, also after the fields were changed.
TEST_F(ProjectDialogTest, EscapeAndClosingLeaveWithoutSaving) {
    enum class Way { Escape, CloseBox };
    for (const bool adding : {true, false}) {
        for (const Way way : {Way::Escape, Way::CloseBox}) {
            const ProjectRecord stored = StoredProject();
            State().ProjectList = {stored};
            // The file is pre-written so that any save made by leaving would show up as a changed
            // file.
            m_store.Write("Projects.txt", "untouched");
            ASSERT_TRUE(adding ? m_editing.OpenAddProject() : m_editing.OpenEditProject(0, 1));
            StopTimer();
            Edit("PNameTxt")->setText(QStringLiteral("Changed"));
            Edit("DueTxt")->setText(QStringLiteral("3/3/2008"));
            if (way == Way::Escape) {
                // An Escape key press sent straight to the dialog.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&Dialog(), &escape);
            } else {
                // A close event sent straight to the dialog, as the close box or the window
                // manager would send it.
                QCloseEvent close;
                QApplication::sendEvent(&Dialog(), &close);
            }
            EXPECT_FALSE(Dialog().isVisible());
            if (adding)
                m_editing.FinishAddProject();
            else
                EXPECT_FALSE(m_editing.FinishEditProject());
            ASSERT_EQ(State().ProjectList.size(), 1u) << adding;
            EXPECT_EQ(State().ProjectList[0].Title, stored.Title) << adding;
            EXPECT_EQ(State().ProjectList[0].DueDate, stored.DueDate) << adding;
            EXPECT_EQ(State().ProjectList[0].Class, stored.Class) << adding;
            EXPECT_EQ(m_store.Read("Projects.txt"), "untouched") << adding;
        }
    }
}

// Enter presses the button that has the focus; Done only while no other button has it.
TEST_F(ProjectDialogTest, EnterPressesTheFocusedButton) {
    // Sends a Return press straight to the chosen widget.
    const auto pressEnter = [this](QWidget* target) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
    };
    // The date selector is a settable function; this one always answers 30 June 2009.
    m_editing.SetDateSelector([](QWidget*, std::int32_t) { return DayNumber(2009, 6, 30); });
    ASSERT_TRUE(m_editing.OpenAddProject());
    StopTimer();
    // Makes the dialog the active window, so the setFocus calls below take effect in it.
    QApplication::setActiveWindow(&Dialog());
    Edit("DueTxt")->setText(QStringLiteral("2/2/2008"));

    auto* date = Control<QToolButton>("DateBut");
    date->setFocus();
    // Enter on the focused date button runs the selector and writes its day, and the dialog stays
    // open.
    pressEnter(date);
    EXPECT_EQ(Edit("DueTxt")->text(), QStringLiteral("30/06/2009"));
    EXPECT_TRUE(Dialog().isVisible());

    Button("CancelBut")->setFocus();
    // While Cancel has the focus Done is not the default button, so Enter presses Cancel and
    // nothing is added.
    EXPECT_FALSE(Button("DoneBut")->isDefault());
    pressEnter(Button("CancelBut"));
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_FALSE(Dialog().DoneClicked());
    m_editing.FinishAddProject();
    EXPECT_TRUE(State().ProjectList.empty());

    // From a text box Enter is Done.
    ASSERT_TRUE(m_editing.OpenAddProject());
    StopTimer();
    Edit("DueTxt")->setText(QStringLiteral("2/2/2008"));
    Edit("PNameTxt")->setFocus();
    // Focus in a text box makes Done the default again, so Enter ends the dialog with Done.
    EXPECT_TRUE(Button("DoneBut")->isDefault());
    pressEnter(Edit("PNameTxt"));
    EXPECT_TRUE(Dialog().DoneClicked());
    m_editing.FinishAddProject();
    EXPECT_EQ(State().ProjectList.size(), 1u);
}

// An existing project keeps an empty title, where a new one would become "NoName". A blank
// weighting is stored as WeightingBlank and saved as -2, and "2008-03-04" is read as an ISO date.
// The header stays " 5 " because no ID was used.
TEST_F(ProjectDialogTest, EditedFieldsAreStoredAndSaved) {
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    StopTimer();
    Edit("PNameTxt")->setText(QString());
    Combo("SubjectCmb")->setEditText(QStringLiteral("Astronomy"));
    Edit("WeightTxt")->setText(QStringLiteral(" "));
    Edit("DueTxt")->setText(QStringLiteral("2008-03-04"));
    Button("DoneBut")->click();
    EXPECT_TRUE(m_editing.FinishEditProject());

    const ProjectRecord& project = State().ProjectList[0];
    EXPECT_EQ(project.ID, 7);
    EXPECT_EQ(project.Title, ""); // an existing project keeps an empty title
    EXPECT_EQ(project.Subject, "Astronomy");
    EXPECT_EQ(project.Weighting, WeightingBlank);
    EXPECT_EQ(project.DueDate, DayNumber(2008, 3, 4));
    EXPECT_EQ(State().NextProjectID, 5);
    EXPECT_EQ(m_refreshes, 1);
    EXPECT_EQ(m_store.Read("Projects.txt"),
              " 5 \r\n7,\"\",\"Astronomy\",39511,0,-2,\"first|second\"\r\n");
    EXPECT_EQ(State().SubjectList.size(), 2u); // no subject is created
}

// With refresh flag 0 the record in memory still changes, but no refresh runs and nothing is
// written.
TEST_F(ProjectDialogTest, EditWithoutRefreshFlagNeitherRefreshesNorSaves) {
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 0));
    Edit("PNameTxt")->setText(QStringLiteral("Changed"));
    Button("DoneBut")->click();
    EXPECT_TRUE(m_editing.FinishEditProject());
    EXPECT_EQ(State().ProjectList[0].Title, "Changed");
    EXPECT_EQ(m_refreshes, 0);
    EXPECT_FALSE(m_store.Exists("Projects.txt"));
}

// Done with class Delivered moves the record to Completed.txt with class 4. Projects.txt and the
// recurrence file are rewritten without it, so only project 8 remains, with weekly saved as 1.
TEST_F(ProjectDialogTest, ExistingProjectMadeDeliveredMovesToTheHistory) {
    ProjectRecord other = StoredProject();
    other.ID = 8;
    other.Title = "Poster";
    other.Recurrence = RecurrenceKind::Weekly;
    State().ProjectList = {StoredProject(), other};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    Combo("ClassCmb")->setCurrentIndex(static_cast<int>(ProjectClass::Delivered));
    Button("DoneBut")->click();
    EXPECT_TRUE(m_editing.FinishEditProject());

    EXPECT_EQ(m_store.Read("Completed.txt"),
              "7,\"Essay\",\"Maths\",39480,4,-1,\"first|second\"\r\n");
    EXPECT_EQ(m_store.Read("Projects.txt"),
              " 5 \r\n8,\"Poster\",\"Maths\",39480,0,-1,\"first|second\"\r\n");
    EXPECT_EQ(m_store.Read("Recuring projects.txt"), "8,1\r\n");
}

// Saves first and keeps the bytes of both files, so the undo can be compared to the byte. Only a
// delivery offers an undo, and undoing it restores both files, removes Completed.txt and sets the
// class back to Normal.
TEST_F(ProjectDialogTest, ADeliveryIsOfferedForUndoAndUndoneToTheByte) {
    ProjectRecord other = StoredProject();
    other.ID = 8;
    other.Title = "Poster";
    other.Recurrence = RecurrenceKind::Weekly;
    State().ProjectList = {StoredProject(), other};
    ASSERT_FALSE(SaveProjects(State()));
    const std::string projects = m_store.Read("Projects.txt");
    const std::string recurring = m_store.Read("Recuring projects.txt");
    std::vector<QString> offers;
    // ProjectEditing was built before this hook was assigned, so the test relies on the hook being
    // read from the context when a delivery happens. The hook seals the snapshot, which
    // UndoLastAction needs.
    m_context.OfferUndo = [&](const QString& message, InfoLevel) {
        offers.push_back(message);
        EXPECT_TRUE(SealUndoSnapshot(State()));
    };

    // An edit that delivers nothing offers nothing.
    ASSERT_TRUE(m_editing.OpenEditProject(1, 1));
    Button("DoneBut")->click();
    ASSERT_TRUE(m_editing.FinishEditProject());
    EXPECT_TRUE(offers.empty());
    EXPECT_FALSE(State().Undo);

    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    Combo("ClassCmb")->setCurrentIndex(static_cast<int>(ProjectClass::Delivered));
    Button("DoneBut")->click();
    ASSERT_TRUE(m_editing.FinishEditProject());
    ASSERT_EQ(offers,
              std::vector<QString>{QStringLiteral("Delivered Essay; it is in the history now.")});
    ASSERT_TRUE(m_store.Exists("Completed.txt"));

    EXPECT_EQ(UndoLastAction(State()).Outcome, UndoOutcome::Undone);
    EXPECT_EQ(m_store.Read("Projects.txt"), projects);
    EXPECT_EQ(m_store.Read("Recuring projects.txt"), recurring);
    EXPECT_FALSE(m_store.Exists("Completed.txt"));
    EXPECT_EQ(State().ProjectList.at(0).Class, ProjectClass::Normal);
}

// Each weighting is typed, stored, and read back by opening the dialog again. A blank or empty box
// is stored as -2 and shown as " ", and -1 shows as "?". "abc" becomes 0, and "12.5" keeps its
// whole part, 12.
TEST_F(ProjectDialogTest, WeightingRoundTripsThroughTheDialog) {
    struct Case {
        const char* Typed;
        std::int32_t Stored;
        const char* ShownAgain;
    };
    const Case cases[] = {{"50%", 50, "50"}, {"?", -1, "?"},  {" ", -2, " "},    {"", -2, " "},
                          {"abc", 0, "0"},   {"-1", -1, "?"}, {"12.5", 12, "12"}};
    State().ProjectList = {StoredProject()};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_editing.OpenEditProject(0, 0));
        Edit("WeightTxt")->setText(QString::fromUtf8(c.Typed));
        Button("DoneBut")->click();
        EXPECT_TRUE(m_editing.FinishEditProject()) << c.Typed;
        EXPECT_EQ(State().ProjectList[0].Weighting, c.Stored) << c.Typed;
        ASSERT_TRUE(m_editing.OpenEditProject(0, 0));
        EXPECT_EQ(Edit("WeightTxt")->text(), QString::fromUtf8(c.ShownAgain)) << c.Typed;
        Button("DoneBut")->click();
        m_editing.FinishEditProject();
    }
}

// A weighting over the limit keeps Done disabled. The box does not flash while it has the focus;
// once the focus leaves, each tick paints FlashColour of the window colour for the phase current
// before that tick.
TEST_F(ProjectDialogTest, WeightingOf40000KeepsDoneDisabledAndFlashesOnceLeft) {
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    StopTimer();
    auto* weight = Edit("WeightTxt");
    weight->setText(QStringLiteral("40000"));
    weight->setFocus();
    Dialog().ClassComboTimerTicked();
    EXPECT_FALSE(Button("DoneBut")->isEnabled());
    EXPECT_EQ(Dialog().FlashPhase(), 0); // not while it is being typed in
    EXPECT_EQ(weight->palette().color(QPalette::Base), WindowColour());

    Edit("PNameTxt")->setFocus();
    const QColor window = WindowColour();
    // The expected colour is computed from the phase before the tick, so the tick paints the phase
    // it started from. By the second tick the box differs from the window colour.
    for (int tick = 1; tick <= 29; ++tick) {
        const RgbValue expected =
            FlashColour({window.red(), window.green(), window.blue()}, Dialog().FlashPhase());
        Dialog().ClassComboTimerTicked();
        EXPECT_EQ(weight->palette().color(QPalette::Base),
                  QColor(expected.Red, expected.Green, expected.Blue))
            << tick;
        if (tick == 2) {
            EXPECT_NE(weight->palette().color(QPalette::Base), window);
        }
        EXPECT_FALSE(Button("DoneBut")->isEnabled());
    }
    EXPECT_EQ(Dialog().FlashPhase(), -1); // 28 ticks a cycle

    // Done pressed before the timer has seen the bad weighting does not end the dialog.
    weight->setText(QStringLiteral("40"));
    Dialog().ClassComboTimerTicked();
    EXPECT_EQ(Dialog().FlashPhase(), 0);
    EXPECT_TRUE(Button("DoneBut")->isEnabled());
    // The bad value is typed without a tick, so Done must check it itself. The dialog stays open
    // and Done turns disabled.
    weight->setText(QStringLiteral("1e999"));
    Button("DoneBut")->click();
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_FALSE(Button("DoneBut")->isEnabled());

    weight->setText(QStringLiteral("40"));
    Dialog().ClassComboTimerTicked(); // enables Done again
    Button("DoneBut")->click();
    EXPECT_TRUE(m_editing.FinishEditProject());
    EXPECT_EQ(State().ProjectList[0].Weighting, 40);
}

// A bad date flashes only when the box has lost the focus and is not empty. Done is enabled only
// for the valid date; an empty box neither flashes nor enables it.
TEST_F(ProjectDialogTest, BadDateFlashesUnlessEmptyOrBeingTyped) {
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    StopTimer();
    auto* due = Edit("DueTxt");
    struct Case {
        const char* Text;
        const char* Focus;
        bool Flashes;
    };
    const Case cases[] = {
        {"someday", "DueTxt", false},
        {"someday", "PNameTxt", true},
        {"", "PNameTxt", false},
        {"02/02/2008", "PNameTxt", false},
    };
    for (const auto& c : cases) {
        due->setText(QString::fromUtf8(c.Text));
        Edit(c.Focus)->setFocus();
        // Phase 0 paints the window colour, so a second tick is needed before a flash can be seen.
        Dialog().ClassComboTimerTicked(); // phase 0 shows the window colour, so tick twice
        Dialog().ClassComboTimerTicked();
        EXPECT_EQ(due->palette().color(QPalette::Base) != WindowColour(), c.Flashes)
            << c.Text << " with focus in " << c.Focus;
        EXPECT_EQ(Button("DoneBut")->isEnabled(), std::string(c.Text) == "02/02/2008") << c.Text;
    }
}

// When no widget has the focus, a tick gives it to the name box.
TEST_F(ProjectDialogTest, WithoutFocusTheNameBoxGetsIt) {
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    StopTimer();
    Edit("DueTxt")->setText(QStringLiteral("someday"));
    Combo("ClassCmb")->setFocus();
    Dialog().focusWidget()->clearFocus();
    ASSERT_EQ(Dialog().focusWidget(), nullptr);
    Dialog().ClassComboTimerTicked();
    EXPECT_EQ(Dialog().focusWidget(), Edit("PNameTxt"));
}

// The "ColourShape" strip is filled with the mark colour from SetUp for Important, Urgent and
// Complete. For Normal and Delivered it is not filled at all.
TEST_F(ProjectDialogTest, ClassStripShowsTheClassMark) {
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    StopTimer();
    auto* strip = Dialog().findChild<QWidget*>(QStringLiteral("ColourShape"));
    ASSERT_NE(strip, nullptr);
    struct Case {
        ProjectClass Class;
        std::optional<QColor> Colour;
    };
    const Case cases[] = {{ProjectClass::Important, QColor(255, 0, 0)},
                          {ProjectClass::Normal, std::nullopt},
                          {ProjectClass::Urgent, QColor(0, 0, 255)},
                          {ProjectClass::Complete, QColor(0, 128, 0)},
                          {ProjectClass::Delivered, std::nullopt}};
    for (const auto& c : cases) {
        Combo("ClassCmb")->setCurrentIndex(static_cast<int>(c.Class));
        Dialog().ClassComboTimerTicked();
        EXPECT_EQ(strip->autoFillBackground(), c.Colour.has_value()) << static_cast<int>(c.Class);
        if (c.Colour) {
            EXPECT_EQ(strip->palette().color(QPalette::Window), *c.Colour)
                << static_cast<int>(c.Class);
        }
    }
}

// Focus in the notes takes the default away from Done, so Enter makes a new line in the notes;
// focus leaving gives it back. The focus events are sent straight to the widget.
TEST_F(ProjectDialogTest, EnterMakesNewLinesInTheNotes) {
    ASSERT_TRUE(m_editing.OpenAddProject());
    auto* done = Button("DoneBut");
    EXPECT_TRUE(done->isDefault());
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(Notes(), &in);
    EXPECT_FALSE(done->isDefault());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Notes(), &out);
    EXPECT_TRUE(done->isDefault());
    Button("CancelBut")->click();
    m_editing.FinishAddProject();
}

// The selector starts at the typed date when it can be read, and at today otherwise. "31/02",
// text, empty and 31/12/1900 all start from today, while 1 Jan 1901 is taken.
TEST_F(ProjectDialogTest, DateButtonStartsTheSelectorAndWritesItsDay) {
    std::vector<std::int32_t> starts;
    m_editing.SetDateSelector([&starts](QWidget*, std::int32_t start) {
        starts.push_back(start);
        return DayNumber(2009, 6, 30);
    });
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    struct Case {
        const char* Typed;
        std::int32_t Start; // 0: today
    };
    const Case cases[] = {{"02/02/2008", Feb2}, {"", 0},
                          {"someday", 0},       {"31/02", 0},
                          {"31/12/1900", 0},    {"1 Jan 1901", DayNumber(1901, 1, 1)}};
    for (const auto& c : cases) {
        Edit("DueTxt")->setText(QString::fromUtf8(c.Typed));
        // The dialog reads the clock itself; the date may turn meanwhile.
        const std::int32_t before = TodayDayNumber();
        Control<QToolButton>("DateBut")->click();
        const std::int32_t after = TodayDayNumber();
        ASSERT_FALSE(starts.empty());
        if (c.Start == 0)
            EXPECT_TRUE(starts.back() == before || starts.back() == after) << c.Typed;
        else
            EXPECT_EQ(starts.back(), c.Start) << c.Typed;
        EXPECT_EQ(Edit("DueTxt")->text(), QStringLiteral("30/06/2009")) << c.Typed;
    }
    Button("DoneBut")->click();
    m_editing.FinishEditProject();
}

// Runs the real DateSelector. The zero-delay single shot fires inside the selector's modal loop,
// which the button click starts. It makes the selector load, clicks a day, presses OK or Cancel,
// and hides the selector so the loop ends. Afterwards the selector is no longer a child of the
// dialog.
TEST_F(ProjectDialogTest, DateButtonRunsTheRealSelector) {
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    // Cancel leaves the box as it was, also when it held no date.
    for (const auto& [cancel, typed] :
         {std::pair{false, "14/03/2008"}, {true, "14/03/2008"}, {true, ""}}) {
        Edit("DueTxt")->setText(QString::fromLatin1(typed));
        QTimer::singleShot(0, [this, cancel] {
            auto* selector = Dialog().findChild<DateSelector*>();
            if (selector == nullptr) {
                ADD_FAILURE() << "no date selector";
                return;
            }
            selector->LoadedTimerTicked();
            selector->DateAreaMouseReleased(1100, 1000); // 4 March 2008
            if (cancel)
                selector->CancelButtonClicked();
            else
                selector->OkButtonClicked();
            selector->hide(); // never leave the modal loop running
        });
        Control<QToolButton>("DateBut")->click();
        EXPECT_EQ(Edit("DueTxt")->text(),
                  cancel ? QString::fromLatin1(typed) : QStringLiteral("04/03/2008"));
        EXPECT_EQ(Dialog().findChild<DateSelector*>(), nullptr); // unloaded again
    }
    Button("DoneBut")->click();
    m_editing.FinishEditProject();
}

// While a dialog is open, a second open fails, and AddProject and EditProject return at once
// without adding. An index past the end of the list fails without making the dialog busy.
TEST_F(ProjectDialogTest, OnlyOneProjectDialogAtATime) {
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    EXPECT_FALSE(m_editing.OpenEditProject(0, 1));
    m_editing.AddProject(); // returns at once and adds nothing
    m_editing.EditProject(0, 1);
    EXPECT_EQ(State().ProjectList.size(), 1u);
    EXPECT_TRUE(m_editing.ProjectDialogBusy());
    Button("DoneBut")->click();
    m_editing.FinishEditProject();
    EXPECT_FALSE(m_editing.ProjectDialogBusy());
    EXPECT_FALSE(m_editing.OpenEditProject(5, 1)); // no such project
    EXPECT_FALSE(m_editing.ProjectDialogBusy());
}

// EditProject waits in a loop that still handles events, so the single shot runs during the wait.
// It renames the project, presses Done and hides the dialog, and the wait then stores, refreshes
// and saves.
TEST_F(ProjectDialogTest, EditProjectWaitsWhileTheProgramStaysLive) {
    State().ProjectList = {StoredProject()};
    bool otherWorkRan = false;
    QTimer::singleShot(0, [this, &otherWorkRan] {
        otherWorkRan = true;
        ProjectDialog* dialog = m_editing.Dialog();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no project dialog";
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("PNameTxt"))->setText(QStringLiteral("Done"));
        dialog->findChild<QPushButton*>(QStringLiteral("DoneBut"))->click();
        dialog->hide(); // never leave the wait running
    });
    m_editing.EditProject(0, 1);
    EXPECT_TRUE(otherWorkRan);
    EXPECT_FALSE(m_editing.ProjectDialogBusy());
    EXPECT_EQ(State().ProjectList[0].Title, "Done");
    EXPECT_EQ(m_refreshes, 1);
    EXPECT_NE(m_store.Read("Projects.txt").find("\"Done\""), std::string::npos);
}

// AddProject waits the same way. With only a date given, the saved line has "NoName", an empty
// subject, class 0 and weighting -1.
TEST_F(ProjectDialogTest, AddProjectWaitsAndKeepsTheNewProject) {
    QTimer::singleShot(0, [this] {
        ProjectDialog* dialog = m_editing.Dialog();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no project dialog";
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("DueTxt"))
            ->setText(QStringLiteral("2/2/2008"));
        dialog->findChild<QPushButton*>(QStringLiteral("DoneBut"))->click();
        dialog->hide();
    });
    m_editing.AddProject();
    ASSERT_EQ(State().ProjectList.size(), 1u);
    EXPECT_EQ(State().ProjectList[0].Title, "NoName");
    EXPECT_EQ(m_store.Read("Projects.txt"), " 6 \r\n5,\"NoName\",\"\",39480,0,-1,\"\"\r\n");
}

// The game entry is a settable hook. It hides the dialog itself, so EditProject returns without
// waiting and reads back the unchanged fields. ProjectDialogShown records the first opening, and
// the next opening shows the dialog without starting the game again.
TEST_F(ProjectDialogTest, HiddenGameStartsOnlyAtTheFirstOpening) {
    ProjectRecord tide = StoredProject();
    tide.Title = "Tide";
    tide.Subject = "GARDEN owl";
    const std::int32_t yesterday = TodayDayNumber() - 1;
    tide.DueDate = yesterday;
    State().ProjectList = {tide};
    int games = 0;
    m_editing.SetHiddenGameEntry([&games](ProjectDialog& dialog) {
        ++games;
        dialog.hide(); // as if the players pressed Done
    });
    EXPECT_FALSE(m_editing.ProjectDialogShown());
    m_editing.EditProject(0, 1); // the game returns with the dialog hidden: no wait
    EXPECT_EQ(games, 1);
    EXPECT_TRUE(m_editing.ProjectDialogShown());
    EXPECT_EQ(State().ProjectList[0].Title, "Tide"); // fields read back unchanged
    EXPECT_EQ(State().ProjectList[0].DueDate, yesterday);

    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    EXPECT_EQ(games, 1);
    EXPECT_TRUE(Dialog().isVisible());
    Button("DoneBut")->click();
    m_editing.FinishEditProject();
}

// The data folder path names a file, so the save fails. The failure is reported as a single prompt
// titled "Error".
TEST_F(ProjectDialogTest, FailedSaveIsReported) {
    m_store.Write("blocker", "a file where the folder should be");
    State().DataFolder = m_store.Folder() / "blocker";
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    Button("DoneBut")->click();
    m_editing.FinishEditProject();
    ASSERT_EQ(m_prompts.Prompts().size(), 1u);
    EXPECT_TRUE(m_prompts.Prompts()[0].Text.startsWith(
        QStringLiteral("Unable to save projects due to :Error ")))
        << m_prompts.Prompts()[0].Text.toStdString();
    EXPECT_EQ(m_prompts.Prompts()[0].Title, QStringLiteral("Error"));
}

// The opened project is found again by its ID, not by its index. After a reload drops the first
// project, Done still writes into ID 9. When the project is gone altogether, FinishEditProject
// returns false and adds nothing. A new project whose list was cleared is still added.
TEST_F(ProjectDialogTest, ReloadWhileOpenStoresIntoTheRightProject) {
    ProjectRecord first = StoredProject();
    ProjectRecord second = StoredProject();
    second.ID = 9;
    second.Title = "Poster";
    State().ProjectList = {first, second};
    ASSERT_TRUE(m_editing.OpenEditProject(1, 1));
    State().ProjectList.erase(State().ProjectList.begin()); // a reload dropped the first
    Edit("PNameTxt")->setText(QStringLiteral("Poster v2"));
    Button("DoneBut")->click();
    EXPECT_TRUE(m_editing.FinishEditProject());
    ASSERT_EQ(State().ProjectList.size(), 1u);
    EXPECT_EQ(State().ProjectList[0].ID, 9);
    EXPECT_EQ(State().ProjectList[0].Title, "Poster v2");

    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    State().ProjectList.clear(); // and this one is gone altogether
    Button("DoneBut")->click();
    EXPECT_FALSE(m_editing.FinishEditProject());
    EXPECT_TRUE(State().ProjectList.empty());

    ASSERT_TRUE(m_editing.OpenAddProject());
    State().ProjectList.clear(); // a reload lost the new entry
    Edit("PNameTxt")->setText(QStringLiteral("New"));
    Edit("DueTxt")->setText(QStringLiteral("2/2/2008"));
    Button("DoneBut")->click();
    m_editing.FinishAddProject();
    ASSERT_EQ(State().ProjectList.size(), 1u);
    EXPECT_EQ(State().ProjectList[0].Title, "New");
}

// A reload that grows the list under an open add dialog is kept as loaded. Done appends the new
// project after all of it, with ID 5, which none of the fetched IDs 1 to 4 uses. Cancel removes
// none of the fetched projects.
TEST_F(ProjectDialogTest, ALongerListReloadedUnderTheAddDialogIsLeftAlone) {
    const std::vector<ProjectRecord> before = {StoredProject()};
    std::vector<ProjectRecord> longer;
    for (std::int32_t id = 1; id <= 4; ++id) {
        ProjectRecord project = StoredProject();
        project.ID = id;
        project.Title = "Fetched " + std::to_string(id);
        longer.push_back(project);
    }
    auto titles = [this] {
        std::vector<std::string> list;
        for (const auto& project : State().ProjectList)
            list.push_back(project.Title);
        return list;
    };

    // Done: the new project is added; the reloaded ones keep what they hold.
    State().ProjectList = before;
    ASSERT_TRUE(m_editing.OpenAddProject());
    State().ProjectList = longer; // the 90-second synchronisation fetched a fuller file
    Edit("PNameTxt")->setText(QStringLiteral("New"));
    Edit("DueTxt")->setText(QStringLiteral("2/2/2008"));
    Button("DoneBut")->click();
    m_editing.FinishAddProject();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Fetched 1", "Fetched 2", "Fetched 3",
                                                  "Fetched 4", "New"}));
    EXPECT_EQ(State().ProjectList.back().ID, 5) << "an ID no project carries";

    // Cancel: nothing is removed.
    State().ProjectList = before;
    ASSERT_TRUE(m_editing.OpenAddProject());
    State().ProjectList = longer;
    Button("CancelBut")->click();
    m_editing.FinishAddProject();
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Fetched 1", "Fetched 2", "Fetched 3", "Fetched 4"}));
}

// While the add dialog is open the list holds no blank entry, so any other save writes only the
// stored project.
TEST_F(ProjectDialogTest, TheBlankOfAnOpenAddDialogIsNeverSavedByAnotherSave) {
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenAddProject());
    // An import, a subject renamed or deleted meanwhile: each saves the whole list.
    ASSERT_FALSE(SaveProjects(State()).has_value());
    EXPECT_EQ(m_store.Read("Projects.txt"),
              " 5 \r\n7,\"Essay\",\"Maths\",39480,0,-1,\"first|second\"\r\n");
    Button("CancelBut")->click();
    m_editing.FinishAddProject();
    EXPECT_EQ(State().ProjectList.size(), 1u);
}

// Line breaks in the title and the subject never reach the file: the project line's only CR is the
// one before its closing CRLF. In the notes, '\n' and U+2029 both become '|'.
TEST_F(ProjectDialogTest, LineBreaksNeverReachTheProjectLines) {
    ASSERT_TRUE(m_editing.OpenAddProject());
    Edit("PNameTxt")->setText(QStringLiteral("two\nlines"));
    Combo("SubjectCmb")->setEditText(QStringLiteral("sub\r\nject"));
    Edit("DueTxt")->setText(QStringLiteral("2/2/2008"));
    Notes()->setPlainText(QStringLiteral("a\nb\u2029c"));
    Button("DoneBut")->click();
    m_editing.FinishAddProject();
    const std::string file = m_store.Read("Projects.txt");
    const auto firstLineEnd = file.find("\r\n");
    ASSERT_NE(firstLineEnd, std::string::npos);
    const std::string projectLine = file.substr(firstLineEnd + 2);
    // The first CR or LF must be the final CRLF, two bytes from the end.
    EXPECT_EQ(projectLine.find_first_of("\r\n"), projectLine.size() - 2) << projectLine;
    EXPECT_EQ(State().ProjectList[0].Notes, "a|b|c");
}

// The edit dialog shows Cancel on Done's row, to its left. Cancel after changes leaves the record
// and the file untouched, with no refresh.
TEST_F(ProjectDialogTest, AnExistingProjectHasCancelBesideDone) {
    const ProjectRecord stored = StoredProject();
    State().ProjectList = {stored};
    m_store.Write("Projects.txt", "untouched");
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    StopTimer();
    auto* cancel = Button("CancelBut");
    auto* done = Button("DoneBut");
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(cancel->geometry().top(), done->geometry().top());
    EXPECT_LT(cancel->geometry().right(), done->geometry().left());

    Edit("PNameTxt")->setText(QStringLiteral("Changed"));
    Edit("DueTxt")->setText(QStringLiteral("3/3/2008"));
    cancel->click();
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_FALSE(m_editing.FinishEditProject());
    EXPECT_EQ(State().ProjectList[0].Title, stored.Title);
    EXPECT_EQ(State().ProjectList[0].DueDate, stored.DueDate);
    EXPECT_EQ(State().ProjectList[0].Class, stored.Class);
    EXPECT_EQ(m_store.Read("Projects.txt"), "untouched");
    EXPECT_EQ(m_refreshes, 0);
}

// "fri", "20/12", "+3": Done is offered, the line under the box names the day, and leaving
// the box writes the day out in full.
TEST_F(ProjectDialogTest, DatesTypedLikeAStudentAreTaken) {
    // Each relative date enables Done and shows the day in long form under the box. Leaving the
    // box rewrites it as the plain date, and Done stores that day. The test is skipped if the day
    // turns, since the expected day would then be wrong.
    struct Case {
        const char* Typed;
        std::int32_t DaysAhead; // from today; -1: worked out below
    };
    const Case cases[] = {{"tomorrow", 1}, {"+3", 3}, {"next week", 7}, {"today", 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_editing.OpenAddProject());
        StopTimer();
        const std::int32_t today = TodayDayNumber();
        const std::int32_t expected = today + c.DaysAhead;
        Edit("DueTxt")->setText(QString::fromUtf8(c.Typed));
        Edit("DueTxt")->setFocus();
        Dialog().ClassComboTimerTicked();
        EXPECT_TRUE(Button("DoneBut")->isEnabled()) << c.Typed;
        EXPECT_EQ(Dialog().ReasonText(),
                  QLocale().toString(DateOfDay(expected), QLocale::LongFormat))
            << c.Typed;
        // Emitting editingFinished stands for leaving the box.
        Q_EMIT Edit("DueTxt")->editingFinished(); // the box is left
        EXPECT_EQ(Edit("DueTxt")->text(), DateBoxText(expected)) << c.Typed;
        Button("DoneBut")->click();
        m_editing.FinishAddProject();
        if (TodayDayNumber() != today)
            GTEST_SKIP() << "the day turned during the test";
        ASSERT_FALSE(State().ProjectList.empty());
        EXPECT_EQ(State().ProjectList.back().DueDate, expected) << c.Typed;
    }

    // A weekday's name: the next such day after today.
    ASSERT_TRUE(m_editing.OpenAddProject());
    StopTimer();
    const std::int32_t today = TodayDayNumber();
    // In QLocale, day 5 is Friday. The lower-cased short name must give a Friday after today and
    // at most a week ahead, so typing it on a Friday gives the next week's.
    const QString friday = QLocale().dayName(5, QLocale::ShortFormat);
    Edit("DueTxt")->setText(friday.toLower());
    Button("DoneBut")->click();
    m_editing.FinishAddProject();
    const std::int32_t due = State().ProjectList.back().DueDate;
    EXPECT_EQ(WeekdayOf(due), 5);
    EXPECT_GT(due, today);
    EXPECT_LE(due, today + 7);
}

TEST_F(ProjectDialogTest, AWholeLineInTheNameBoxIsShownAndUsedOnlyOnUse) {
    State().SubjectList.push_back({"Mandarin", Colour::FromStored(0x00FFFF), false});
    ASSERT_TRUE(m_editing.OpenAddProject());
    StopTimer();
    const std::int32_t today = TodayDayNumber();
    const std::int32_t due = today + 3;
    const QString dueText = QLocale().toString(DateOfDay(due), QStringLiteral("ddd d MMM"));
    // Each case gives the name typed, the line expected under it, and whether Use is enabled.
    const struct {
        const char* Typed;
        QString Line;
        bool Usable;
    } cases[] = {
        {"Essay 2", QString(), false},
        {"Essay 2 bio +3 20%",
         QStringLiteral("Subject: Biology \u00b7 Due: ") + dueText +
             QStringLiteral(" \u00b7 Weighting: 20%"),
         true},
        // A beginning of two subjects' names is named, not chosen.
        {"Essay ma", QStringLiteral("\u201cma\u201d could be Maths or Mandarin"), false},
        {"Essay ma +3",
         QStringLiteral("\u201cma\u201d could be Maths or Mandarin \u00b7 Due: ") + dueText, true},
    };
    // The Use button exists only in the add dialog, as a later test checks.
    auto* use = Button("UseQuickBut");
    ASSERT_NE(use, nullptr);
    // The line only describes what Use would do; no other field changes until Use is pressed. "ma"
    // is the start of two subjects' names, so it is named and not chosen, and Use needs some other
    // part to apply.
    for (const auto& c : cases) {
        Edit("PNameTxt")->setText(QString::fromUtf8(c.Typed));
        Dialog().ProjectNameEditChanged();
        EXPECT_EQ(Dialog().QuickEntryText(), c.Line) << c.Typed;
        EXPECT_EQ(use->isEnabled(), c.Usable) << c.Typed;
        // Nothing is filled before Use.
        EXPECT_EQ(Edit("DueTxt")->text(), QString()) << c.Typed;
        EXPECT_EQ(Combo("SubjectCmb")->currentText(), QString()) << c.Typed;
    }

    Edit("PNameTxt")->setText(QStringLiteral("Essay 2 bio +3 20%"));
    Dialog().ProjectNameEditChanged();
    // Use strips the recognised parts from the name, fills the subject, due date and weighting
    // (without the %), and clears the line.
    Dialog().UseButtonClicked();
    EXPECT_EQ(Edit("PNameTxt")->text(), QStringLiteral("Essay 2"));
    EXPECT_EQ(Combo("SubjectCmb")->currentText(), QStringLiteral("Biology"));
    EXPECT_EQ(Edit("DueTxt")->text(), DateBoxText(due));
    EXPECT_EQ(Edit("WeightTxt")->text(), QStringLiteral("20"));
    EXPECT_EQ(Dialog().QuickEntryText(), QString());
    Button("DoneBut")->click();
    m_editing.FinishAddProject();
    if (TodayDayNumber() != today)
        GTEST_SKIP() << "the day turned during the test";
    ASSERT_EQ(State().ProjectList.size(), 1u);
    EXPECT_EQ(State().ProjectList[0].Title, "Essay 2");
    EXPECT_EQ(State().ProjectList[0].Subject, "Biology");
    EXPECT_EQ(State().ProjectList[0].DueDate, due);
    EXPECT_EQ(State().ProjectList[0].Weighting, 20);
}

// An edit dialog has no Use button and shows no quick-entry line. The add dialog is taller, with
// the due box moved down to make room for the line between the name box and the due box, and Done
// still inside the dialog.
TEST_F(ProjectDialogTest, QuickEntryMakesRoomForANewProjectOnly) {
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    const int editHeight = Dialog().height();
    const int editDueTop = Edit("DueTxt")->y();
    EXPECT_EQ(Dialog().findChild<QPushButton*>(QStringLiteral("UseQuickBut")), nullptr);
    Edit("PNameTxt")->setText(QStringLiteral("Essay bio fri 20%"));
    Dialog().ProjectNameEditChanged();
    EXPECT_EQ(Dialog().QuickEntryText(), QString());
    Button("CancelBut")->click();
    EXPECT_FALSE(m_editing.FinishEditProject());

    ASSERT_TRUE(m_editing.OpenAddProject());
    ASSERT_NE(Dialog().findChild<QPushButton*>(QStringLiteral("UseQuickBut")), nullptr);
    EXPECT_GT(Dialog().height(), editHeight);
    EXPECT_GT(Edit("DueTxt")->y(), editDueTop);
    // The line sits between the name box and the due date, on no other control.
    auto* line = Dialog().findChild<QLabel*>(QStringLiteral("QuickEntryLbl"));
    ASSERT_NE(line, nullptr);
    EXPECT_GE(line->y(), Edit("PNameTxt")->geometry().bottom());
    EXPECT_LE(line->geometry().bottom(), Edit("DueTxt")->y());
    EXPECT_LE(Button("DoneBut")->geometry().bottom(), Dialog().height());
}

// The reason label sits under the date and weighting boxes and above the class box. A refused
// value shows its reason in a colour other than the window text, even while the box is being typed
// in. Two reasons are joined with "; ". A good date shows as the long date in the normal colour,
// and an empty box shows a hint.
TEST_F(ProjectDialogTest, ARefusedDateOrWeightingSaysWhyBesideTheBox) {
    State().ProjectList = {StoredProject()};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    StopTimer();
    auto* reason = Dialog().findChild<QLabel*>(QStringLiteral("ReasonLbl"));
    ASSERT_NE(reason, nullptr);
    // Under the due date and the weighting, and above the class.
    EXPECT_GE(reason->geometry().top(), Edit("DueTxt")->geometry().bottom());
    EXPECT_LE(reason->geometry().bottom(), Combo("ClassCmb")->geometry().top());
    EXPECT_LE(reason->geometry().left(), Edit("DueTxt")->geometry().left());

    struct Case {
        const char* Due;
        const char* Weight;
        const char* Reason;
    };
    const Case cases[] = {
        {"31/02", "?", "31 February does not exist"},
        {"29/2/2027", "?", "There is no 29 February in 2027"},
        {"20/13", "?", "There is no month 13"},
        {"someday", "?", "Not a date: \u201Csomeday\u201D"},
        {"02/02/2008", "150%", "A weighting cannot be over 100%"},
        {"31/4", "101", "31 April does not exist; A weighting cannot be over 100%"},
    };
    for (const auto& c : cases) {
        Edit("DueTxt")->setText(QString::fromUtf8(c.Due));
        Edit("WeightTxt")->setText(QString::fromUtf8(c.Weight));
        Edit("DueTxt")->setFocus(); // also while it is being typed in
        Dialog().ClassComboTimerTicked();
        EXPECT_FALSE(Button("DoneBut")->isEnabled()) << c.Due;
        EXPECT_EQ(Dialog().ReasonText(), QString::fromUtf8(c.Reason)) << c.Due;
        EXPECT_TRUE(reason->isVisible());
        EXPECT_NE(reason->palette().color(QPalette::WindowText), WindowTextColour()) << c.Due;
    }

    Edit("DueTxt")->setText(QStringLiteral("02/02/2008"));
    Edit("WeightTxt")->setText(QStringLiteral("100%"));
    Dialog().ClassComboTimerTicked();
    EXPECT_TRUE(Button("DoneBut")->isEnabled());
    EXPECT_EQ(Dialog().ReasonText(), QStringLiteral("Saturday, 2 February 2008"));
    EXPECT_EQ(reason->palette().color(QPalette::WindowText), WindowTextColour());

    Edit("DueTxt")->clear();
    Dialog().ClassComboTimerTicked();
    EXPECT_EQ(Dialog().ReasonText(), QStringLiteral("Type a date such as 20/12, Fri or +3"));

    Edit("DueTxt")->setText(QStringLiteral("02/02/2008"));
    Edit("WeightTxt")->setText(QStringLiteral("120"));
    // Done checks the weighting itself before the timer has seen it, so the dialog stays open.
    Button("DoneBut")->click(); // before the timer saw it
    EXPECT_TRUE(Dialog().isVisible());
    Edit("WeightTxt")->setText(QStringLiteral("100"));
    Dialog().ClassComboTimerTicked();
    Button("DoneBut")->click();
    EXPECT_TRUE(m_editing.FinishEditProject());
    EXPECT_EQ(State().ProjectList[0].Weighting, 100);
}

// Each case gets a new prompt script, context and editing object, so queued answers and question
// logs cannot carry over. A trimmed, case-insensitive match takes the list's spelling. A near name
// asks "Did you mean". If no suggestion is accepted, the user is asked whether to add a new
// subject. If not, the typed name is stored without creating a subject; if yes, the subject is
// created with NewSubjectColour of the old list and saved. An empty subject asks nothing.
TEST_F(ProjectDialogTest, ATypedSubjectThatDoesNotExistIsQuestioned) {
    struct Case {
        const char* Typed;
        std::vector<bool> Answers;
        std::vector<QString> Questions;
        const char* Stored;
        bool Created;
    };
    const QString nearBiology =
        QStringLiteral("There is no subject called \u201CBiolgy\u201D. Did you mean Biology?");
    const QString newChemistry =
        QStringLiteral("There is no subject called \u201C"
                       "Chemistry\u201D. Would you like to add it as a new "
                       "subject? You can change its colour later with Manage Subjects.");
    const QString newBio =
        QStringLiteral("There is no subject called \u201C"
                       "Bio\u201D. Would you like to add it as a new "
                       "subject? You can change its colour later with Manage Subjects.");
    const Case cases[] = {
        {"Biology", {}, {}, "Biology", false},
        {"  biology ", {}, {}, "Biology", false}, // taken as the list spells it
        {"Biolgy", {true}, {nearBiology}, "Biology", false},
        {"Bio",
         {false, false},
         {QStringLiteral("There is no subject called \u201C"
                         "Bio\u201D. "
                         "Did you mean Biology?"),
          newBio},
         "Bio",
         false},
        {"Chemistry", {false}, {newChemistry}, "Chemistry", false},
        {"Chemistry", {true}, {newChemistry}, "Chemistry", true},
        {"", {}, {}, "", false},
    };
    for (const auto& c : cases) {
        State().SubjectList = {{"Biology", Colour::FromStored(0x00FF00), false},
                               {"Maths", Colour::FromStored(0x0000FF), true}};
        ScriptedPromptService prompts;
        EditingContext context{State(), prompts, [this] { ++m_refreshes; }, {}, {}};
        ProjectEditing editing(context);
        for (const bool answer : c.Answers)
            prompts.QueueAnswer(answer);
        ASSERT_TRUE(editing.OpenAddProject());
        ProjectDialog& dialog = *editing.Dialog();
        dialog.findChild<QComboBox*>(QStringLiteral("SubjectCmb"))
            ->setEditText(QString::fromUtf8(c.Typed));
        dialog.findChild<QLineEdit*>(QStringLiteral("DueTxt"))->setText(QStringLiteral("2/2/2008"));
        // Calls the Done slot directly, with no tick before it, and the dialog still closes.
        dialog.DoneButtonClicked();
        EXPECT_FALSE(dialog.isVisible()) << c.Typed;
        editing.FinishAddProject();
        EXPECT_EQ(prompts.Questions(), c.Questions) << c.Typed;
        ASSERT_FALSE(State().ProjectList.empty());
        EXPECT_EQ(State().ProjectList.back().Subject, c.Stored) << c.Typed;
        EXPECT_EQ(State().SubjectList.size(), c.Created ? 3u : 2u) << c.Typed;
        if (c.Created) {
            EXPECT_EQ(FindSubject(State(), "Chemistry").Colour,
                      NewSubjectColour({{"Biology", Colour::FromStored(0x00FF00), false},
                                        {"Maths", Colour::FromStored(0x0000FF), true}}));
            EXPECT_NE(m_store.Read("Subjects.txt").find("Chemistry"), std::string::npos);
        }
    }
}

// A subject already stored on the project, though missing from the list, is not questioned when
// Done leaves it unchanged.
TEST_F(ProjectDialogTest, ASubjectStoredBeforeIsNotQuestionedAgain) {
    ProjectRecord project = StoredProject();
    project.Subject = "Astronomy"; // deleted since, or imported
    State().ProjectList = {project};
    ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
    Edit("PNameTxt")->setText(QStringLiteral("Star chart"));
    Button("DoneBut")->click();
    EXPECT_TRUE(m_editing.FinishEditProject());
    EXPECT_TRUE(m_prompts.Prompts().empty());
    EXPECT_EQ(State().ProjectList[0].Subject, "Astronomy");
}

// "Remind me" is on for every project until it is switched off; the switch is kept beside
// the project in the data folder, written on Done and left alone on Cancel.
TEST_F(ProjectDialogTest, RemindMeKeepsTheProjectsReminderSwitch) {
    // LoadSwitchedOff reads the IDs whose reminders are off from the data folder. Cancel writes
    // nothing, Done writes the box's state, and the box opens showing what was stored.
    State().ProjectList = {StoredProject()}; // ID 7
    const auto remindBox = [this] {
        return Control<QCheckBox>("RemindChk");
    };
    const auto switchedOff = [this] {
        return LoadSwitchedOff(m_store.Folder());
    };

    struct Step {
        bool Remind;
        bool Done;
        bool ShownChecked; // when the dialog opens
        std::set<std::int32_t> After;
    };
    const Step steps[] = {
        {false, false, true, {}},  // cancelled: nothing written
        {false, true, true, {7}},  // switched off
        {false, true, false, {7}}, // opens unchecked; stays off
        {true, true, false, {}},   // switched on again
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(m_editing.OpenEditProject(0, 1));
        StopTimer();
        EXPECT_EQ(remindBox()->isChecked(), step.ShownChecked) << step.Remind << step.Done;
        remindBox()->setChecked(step.Remind);
        Button(step.Done ? "DoneBut" : "CancelBut")->click();
        EXPECT_EQ(m_editing.FinishEditProject(), step.Done);
        EXPECT_EQ(switchedOff(), step.After) << step.Remind << step.Done;
    }

    // A new project takes its ID on Done, and the switch follows it.
    ASSERT_TRUE(m_editing.OpenAddProject());
    StopTimer();
    EXPECT_TRUE(remindBox()->isChecked());
    Edit("PNameTxt")->setText(QStringLiteral("Quiz"));
    Edit("DueTxt")->setText(QStringLiteral("2/2/2008"));
    remindBox()->setChecked(false);
    Button("DoneBut")->click();
    m_editing.FinishAddProject();
    ASSERT_EQ(State().ProjectList.size(), 2u);
    EXPECT_NE(State().ProjectList[1].ID, 0);
    EXPECT_EQ(switchedOff(), std::set<std::int32_t>{State().ProjectList[1].ID});
}

} // namespace
} // namespace vm
