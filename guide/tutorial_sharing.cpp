/*
 * Plays the sharing tutorial. It adds a demonstration subject and project, then shows exporting
 * with a real subject chooser opened without blocking the script. Importing is only pointed at in
 * the menu and described. Each numbered Step is followed by captions and waits. The waits process
 * window events, so the menus and the chooser are held in QPointer and checked after them. CleanUp
 * at the end removes the demonstration subject and project again.
 */
#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "dialogs/editing_context.h"
#include "display/popup_menu.h"
#include "guide/tutorial_demo.h"
#include "guide/tutorial_player.h"
#include "guide/tutorial_rules.h"
#include "platform/window_placement.h"
#include "sharing/subject_chooser.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace vm {

void TutorialPlayer::TutorialSharing() {
    AppState& state = m_context.State;
    const auto keep = KeepPosition;

    Step(0);
    PrepareTutorial(false);
    AppendDemoProject(state, DemoProject(TodayDayNumber()));
    AddDemoSubject(state, DemoSubjectColour);
    QCoreApplication::processEvents();
    LoadTextBox(2.0);

    Step(1);
    ShowTutorialText(
        QStringLiteral("Welcome. This tutorial will show you how to share your information with "
                       "other people, for example with your classmates."),
        m_centreX, m_centreY);
    TutorialWait(8000);

    Step(2);
    {
        // The menu is held in a QPointer so that, once it is gone, it is no longer used; a null
        // entry makes PointAt draw nothing.
        QPointer<PopupMenu> menu = OpenMenu();
        PointAt(menu ? menu->Entry(8) : nullptr);
        ShowTutorialText(QStringLiteral("First we will look at exporting projects.\nTo export "
                                        "your projects, select Export Projects from the menu."),
                         keep, keep);
        TutorialWait(5000);
        RemovePointer();
        if (menu)
            menu->close();
    }

    Step(3);
    // The chooser of the export, filled with the subjects as they are now.
    QPointer<SubjectChooser> chooser =
        new SubjectChooser(state.SubjectList, m_context.Editing.Owner);
    // Closing the chooser deletes it, and the QPointer then reads null for every later check.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setModal(false);
    {
        // The frame's height is turned into twips so that it can be centred in the maximised
        // height, which is also in twips.
        const int height = chooser->frameGeometry().height() * TwipsPerPixel;
        const int top = (state.Screen.MaximisedHeight - height) / 2;
        // Only the vertical position changes; the chooser keeps its own horizontal place.
        chooser->move(chooser->x(), ScreenPoint(state.Screen, 0, top).y());
        // The box's lower edge is left 300 twips above the chooser. With a maximised height of
        // 9000 and a frame of 3000, top is 3000 and the box's top is 3000 − 300 − 2055 = 645.
        ShowTutorialText(QStringLiteral("Start by selecting the subject you want to export. If "
                                        "you like, you can give it another name.\nWhen you are "
                                        "ready press Select to save the subject."),
                         keep, top - 300 - TutorialBoxHeight);
    }
    // The box starts its glide before the chooser appears.
    TutorialWait(333);
    if (chooser)
        chooser->show();
    QCoreApplication::processEvents();
    TutorialWait(1500);
    auto* list = chooser ? chooser->findChild<QComboBox*>(QStringLiteral("SubjList")) : nullptr;
    PointAt(list);
    // A negative index, or one past the combo's entries, leaves the selection as it is.
    if (list != nullptr && DemoSubjectIndex(state) >= 0 && DemoSubjectIndex(state) < list->count())
        list->setCurrentIndex(DemoSubjectIndex(state));
    TutorialWait(6000);
    // The script only points at Select; it never presses it.
    PointAt(chooser ? chooser->findChild<QPushButton*>(QStringLiteral("SelectBut")) : nullptr);
    TutorialWait(1500);

    Step(4);
    ShowTutorialText(QStringLiteral("After pressing Select, you will be prompted to save the file "
                                    "somewhere, for example on a memory stick or in a shared "
                                    "folder."),
                     m_centreX, m_centreY);
    RemovePointer();
    // The chooser closes while the caption describes what pressing Select would have done.
    if (chooser)
        chooser->close();
    TutorialWait(12000);

    Step(5);
    ShowTutorialText(QStringLiteral("The subject that was exported will be in a normal file, "
                                    "which you can send by e-mail or put on a web site."),
                     keep, keep);
    TutorialWait(10000);

    Step(6);
    ShowTutorialText(QStringLiteral("That's all there is to exporting your information.\nThe "
                                    "other half of the process is importing the files that "
                                    "someone else has created."),
                     keep, keep);
    TutorialWait(9000);

    Step(7);
    ShowTutorialText(QStringLiteral("Importing a subject and its projects is simple."), keep, keep);
    TutorialWait(5000);

    Step(8);
    {
        QPointer<PopupMenu> menu = OpenMenu();
        TutorialWait(300);
        PointAt(menu ? menu->Entry(7) : nullptr);
        ShowTutorialText(QStringLiteral("To start, select Import Projects from the menu."), keep,
                         keep);
        TutorialWait(3000);
        if (menu)
            menu->close();
        RemovePointer();
    }

    Step(9);
    ShowTutorialText(QStringLiteral("Then you will be asked to open the file containing the "
                                    "information that you want to import."),
                     keep, keep);
    TutorialWait(6000);

    Step(10);
    ShowTutorialText(QStringLiteral("After the projects have been imported, a summary may be "
                                    "shown telling you what was added to your list."),
                     keep, keep);
    TutorialWait(11000);

    Step(11);
    ShowTutorialText(QStringLiteral("Well, that's all there is to this tutorial. Sharing your "
                                    "information is as easy as that."),
                     keep, keep);
    TutorialWait(8000);

    Step(12);
    // The last caption stays for 500 ms and then leaves by twice the box's height above the
    // screen.
    ShowClosingText(QStringLiteral("Thank you for watching this tutorial."), 500, 2.0);

    Step(13);
    // Removes the demonstration subject and project added at the start, then ends.
    CleanUp();
}

} // namespace vm
