/*
 * Plays the subject management tutorial over a real SubjectManager and SubjectEditor, both shown
 * without blocking the script. Neither window's buttons are ever pressed. The script itself sets
 * the demonstration subject's Hidden flag and name, and the demonstration project's subject, in
 * AppState, then refreshes the display. The showManager helper reopens the manager with the
 * demonstration subject selected each time it is needed again. The windows are held in QPointer
 * and checked after waits, because window events are processed during them. CleanUp at the end
 * removes the demonstration data.
 */
#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "dialogs/editing_context.h"
#include "dialogs/subject_editor.h"
#include "dialogs/subject_manager.h"
#include "guide/tutorial_demo.h"
#include "guide/tutorial_player.h"
#include "guide/tutorial_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace vm {

namespace {

// A null window gives a null control, so lookups in a window that is gone hand null on; PointAt
// then draws nothing.
template <class T> T* Control(QWidget* window, const char* name) {
    return window == nullptr ? nullptr : window->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

void TutorialPlayer::TutorialSubjects() {
    AppState& state = m_context.State;
    const auto keep = KeepPosition;

    Step(0);
    // The refresh is skipped here because Refresh runs below, once the demonstration subject and
    // project are in.
    PrepareTutorial(true);
    AddDemoSubject(state, DemoSubjectColour);
    AppendDemoProject(state, DemoProject(TodayDayNumber()));
    Refresh();

    // The manager and the editor are the real windows, shown without blocking the script; the
    // script stores what they show itself, so that nothing of the demonstration is saved.
    QPointer<SubjectManager> manager =
        new SubjectManager(m_context.Editing, m_context.Editing.Owner);
    manager->setAttribute(Qt::WA_DeleteOnClose);
    manager->setModal(false);
    // Captures the QPointer by reference, so each call sees whether the manager still exists at
    // that moment.
    const auto showManager = [&] {
        if (!manager)
            return;
        manager->Open();
        // A negative index means no demonstration subject was found, and the combo keeps its
        // selection.
        const int k = DemoSubjectIndex(state);
        if (auto* list = Control<QComboBox>(manager, "SubjCmb"); list != nullptr && k >= 0)
            list->setCurrentIndex(k);
        // Runs the manager's monitor once by hand, so that its controls match the selected subject
        // before it appears.
        manager->ComboMonitorTimerTicked();
        manager->show();
    };

    Step(1);
    // To the centre: after another tutorial the box still waits above the screen.
    ShowTutorialText(QStringLiteral("This tutorial will show you how to manage your existing "
                                    "subjects: how to hide them, change their name or colour, "
                                    "and delete them."),
                     m_centreX, m_centreY);
    TutorialWait(10000);

    Step(2);
    const QString manageText = QStringLiteral(
        "In order to do any of these things, you need to click on the subject management button.");
    ShowTutorialText(manageText, keep, keep);
    TutorialWait(2000);
    PointAt(MenuBarButton("ManageSubjBut"));
    TutorialWait(5000);
    // Moves the caption above where the manager will appear, before showManager opens it in the
    // next step.
    if (manager)
        ShowTutorialText(manageText, keep, AboveDialog(*manager));
    TutorialWait(1000);

    Step(3);
    showManager();
    ShowTutorialText(QStringLiteral("First select the subject you want to work on."), keep, keep);
    TutorialWait(1000);
    PointAt(Control<QWidget>(manager, "SubjCmb"));
    TutorialWait(4000);

    Step(4);
    ShowTutorialText(QStringLiteral("As you can see, there is a project due tomorrow for My "
                                    "Subject. Let's say you want to hide it for a while."),
                     keep, keep);
    TutorialWait(8000);

    Step(5);
    PointAt(Control<QWidget>(manager, "VisiCheck"));
    ShowTutorialText(QStringLiteral("Then all you need to do is uncheck 'Visible', and the "
                                    "subject's projects will no longer be shown."),
                     keep, keep);
    TutorialWait(2000);
    // Hidden in the list at once, so that the manager's monitor shows the box unchecked.
    if (SubjectRecord* subject = DemoSubject(state))
        subject->Hidden = true;
    if (auto* visible = Control<QCheckBox>(manager, "VisiCheck"))
        visible->setChecked(false);
    TutorialWait(8000);
    // Once the manager is hidden, Refresh redraws the list without the now hidden demonstration
    // project.
    if (manager)
        manager->hide();
    Refresh();
    RemovePointer();
    TutorialWait(2000);

    Step(6);
    ShowTutorialText(QStringLiteral("Notice that the project for My Subject has disappeared. "
                                    "Checking 'Visible' again brings it back."),
                     keep, keep);
    TutorialWait(6000);

    Step(7);
    // The subject is made visible in the list before the manager reopens, so its monitor shows
    // Visible checked.
    if (SubjectRecord* subject = DemoSubject(state))
        subject->Hidden = false;
    showManager();
    if (auto* visible = Control<QCheckBox>(manager, "VisiCheck"))
        visible->setChecked(true);
    // The editor is made before it is shown so that its height can place the caption above it. Its
    // parent is the manager.
    QPointer<SubjectEditor> editor = new SubjectEditor(manager);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setModal(false);
    ShowTutorialText(QStringLiteral("To edit a subject, click on the Edit button, and change the "
                                    "details as necessary."),
                     keep, AboveDialog(*editor));
    TutorialWait(4000);
    PointAt(Control<QWidget>(manager, "EditBut"));
    TutorialWait(800);

    Step(8);
    if (editor) {
        const SubjectRecord* subject = DemoSubject(state);
        // If the demonstration subject is missing, DemoSubjectColour stands in for its colour.
        editor->LoadSubject(std::string(DemoSubjectName),
                            subject != nullptr ? subject->Colour : DemoSubjectColour);
        editor->show();
    }
    RemovePointer();
    TutorialWait(700);
    if (auto* name = Control<QLineEdit>(editor, "SNameTxt"))
        name->selectAll();
    TutorialWait(500);
    // The name is typed with pauses of 300 to 400 ms after each character (see TypingPause).
    TypeText(Control<QLineEdit>(editor, "SNameTxt"),
             QString::fromUtf8(RenamedDemoSubjectName.data()), 300);
    TutorialWait(500);
    PointAt(Control<QWidget>(editor, "DoneBut"));
    TutorialWait(1000);
    // The editor closes without its Done button being pressed; the rename is then stored by the
    // script below.
    if (editor)
        editor->close();
    RemovePointer();
    if (manager)
        manager->hide();
    // The new name is written to both the subject and its project, so the display shows the
    // project following the subject.
    if (SubjectRecord* subject = DemoSubject(state)) {
        subject->Hidden = false;
        subject->Name = std::string(RenamedDemoSubjectName);
    }
    if (ProjectRecord* project = DemoProjectRecord(state))
        project->Subject = std::string(RenamedDemoSubjectName);
    Refresh();
    TutorialWait(1000);

    Step(9);
    // Without the manager the previous caption stays up for this step.
    if (manager)
        ShowTutorialText(QStringLiteral("Notice that the name of the project has changed to "
                                        "follow the new name of the subject. The colour would "
                                        "follow a new colour in the same way."),
                         keep, AboveDialog(*manager));
    TutorialWait(15000);

    Step(10);
    ShowTutorialText(QStringLiteral("Now for the final part: deleting a subject."), keep, keep);
    TutorialWait(4000);

    Step(11);
    showManager();
    ShowTutorialText(QStringLiteral("To delete a subject, simply select it and press the Delete "
                                    "button."),
                     keep, keep);
    TutorialWait(500);
    PointAt(Control<QWidget>(manager, "DelBut"));
    TutorialWait(4000);
    RemovePointer();
    // Closing the manager deletes it, so its QPointer is null from here on.
    if (manager)
        manager->close();
    if (SubjectRecord* subject = DemoSubject(state))
        subject->Hidden = true;
    Refresh();

    Step(12);
    ShowTutorialText(QStringLiteral("If there are still projects belonging to that subject, you "
                                    "will be asked whether they should be deleted as well."),
                     keep, m_centreY);
    TutorialWait(8000);

    Step(13);
    ShowTutorialText(QStringLiteral("That's the end of this tutorial."), keep, keep);
    TutorialWait(4000);

    Step(14);
    ShowClosingText(QStringLiteral("Thank you for watching."), 2000, 1.5);

    Step(15);
    // Only a manager that still exists is deleted here, deferred until the event loop runs.
    if (manager)
        manager->deleteLater();
    CleanUp();
}

} // namespace vm
