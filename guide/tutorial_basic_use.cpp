/*
 * Plays the "Basic Use" tutorial as one long call inside TutorialPlayer, from Step(0) to Step(20).
 * Each step reports its number, shows a caption, points at a real control and waits. The real
 * subject creator, project dialog and date selector are opened and typed into for show. The
 * records themselves are written by the script through the demonstration helpers, so the subject
 * and project carry the demonstration mark and are removed by CleanUp at the end. When the user
 * stops the tutorial or the program is ending, every wait returns at once, so the script still
 * runs through to CleanUp. QPointer checks guard against windows the user closes meanwhile.
 */
#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "dialogs/date_selector.h"
#include "dialogs/editing_context.h"
#include "dialogs/project_dialog.h"
#include "dialogs/subject_creator.h"
#include "dialogs/typed_date.h"
#include "display/list_display.h"
#include "display/popup_menu.h"
#include "display/project_bar.h"
#include "guide/tutorial_demo.h"
#include "guide/tutorial_player.h"
#include "guide/tutorial_rules.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

namespace vm {

namespace {

// Finds a child by object name and type. It gives null when the window is null (a QPointer whose
// window was deleted converts to null) or when no child of that name and type exists.
template <class T> T* Control(QWidget* window, const char* name) {
    return window == nullptr ? nullptr : window->findChild<T*>(QString::fromLatin1(name));
}

// The same day two months earlier, clamped to the month's last day.
std::int32_t TwoMonthsBefore(std::int32_t day) {
    // Two examples: a day in month 1 becomes month 11 of the year before, and day 31 of month 4
    // becomes the last day of month 2 (28 or 29).
    CivilDate date = DateOfDayNumber(day);
    date.Month -= 2;
    if (date.Month < 1) {
        date.Month += 12;
        --date.Year;
    }
    date.Day = std::min(date.Day, DaysInMonth(date.Year, date.Month));
    return DayNumber(date.Year, date.Month, date.Day);
}

} // namespace

void TutorialPlayer::TutorialBasicUse() {
    AppState& state = m_context.State;
    // Passing keep for x or y leaves the text box where it already is on that axis.
    const auto keep = KeepPosition;
    const std::int32_t today = TodayDayNumber();
    const std::int32_t tomorrow = today + 1;

    Step(0);
    PrepareTutorial(false);
    // Places the box off the screen (factor 2.0), so the first caption brings it into view from
    // there.
    LoadTextBox(2.0);

    Step(1);
    ShowTutorialText(
        QStringLiteral("Welcome to Vellumark. This tutorial will show you how to add your "
                       "subjects and assignments, and how to remove assignments once you have "
                       "handed them in."),
        m_centreX, m_centreY);
    TutorialWait(9000);

    Step(2);
    ShowTutorialText(
        QStringLiteral("Vellumark divides all of your assignments into colour-coded subjects, so "
                       "that you can see at a glance which assignment belongs to which class."),
        keep, keep);
    TutorialWait(10000);

    Step(3);
    // The creator is the real window; the script adds the demonstration subject itself, so
    // that nothing of it is saved.
    QPointer<SubjectCreator> creator =
        new SubjectCreator(m_context.Editing, m_context.Editing.Owner);
    creator->setAttribute(Qt::WA_DeleteOnClose);
    creator->setModal(false);
    ShowTutorialText(QStringLiteral("The first thing to do is to add each of your subjects. To "
                                    "do this, click on the Add Subject button."),
                     m_centreX, AboveDialog(*creator));
    TutorialWait(500);
    PointAt(MenuBarButton("NewSubjBut"));
    TutorialWait(100);
    if (creator)
        creator->show();
    TutorialWait(8000);

    Step(4);
    ShowTutorialText(QStringLiteral("Enter the name of the subject..."), keep, keep);
    TypeText(Control<QLineEdit>(creator, "SNameTxt"), QString::fromUtf8(DemoSubjectName.data()),
             300);
    TutorialWait(1500);

    Step(5);
    ShowTutorialText(QStringLiteral("and choose a colour for it."), keep, keep);
    // Clicks at 80 % of the palette's width and 40 % of its height; on a 200 by 100 palette that
    // is (160, 40).
    if (auto* palette = Control<QWidget>(creator, "picPalette"))
        creator->PaletteMouseReleased(0.8 * palette->contentsRect().width(),
                                      0.4 * palette->contentsRect().height());
    TutorialWait(1500);

    Step(6);
    ShowTutorialText(QStringLiteral("When you're finished, click on the Done button"), keep, keep);
    PointAt(Control<QWidget>(creator, "DoneBut"));
    TutorialWait(2500);
    // If the user closed the creator, the demonstration subject gets the default colour instead of
    // the chosen one.
    Colour colour = DemoSubjectColour;
    if (creator) {
        if (auto* name = Control<QLineEdit>(creator, "SNameTxt"))
            name->setText(QString::fromUtf8(DemoSubjectName.data()));
        colour = creator->ChosenColour();
        creator->close();
    }
    // The subject is added here rather than by the creator, so it carries the demonstration mark;
    // the list is then re-sorted.
    AddDemoSubject(state, colour);
    Refresh();
    RemovePointer();
    TutorialWait(2000);

    Step(7);
    ShowTutorialText(
        QStringLiteral("Vellumark now 'knows' about the subject. You would add each of your "
                       "subjects in the same way."),
        m_centreX, m_centreY);
    TutorialWait(8000);

    Step(8);
    ShowTutorialText(QStringLiteral("Of course the main purpose of Vellumark is to track your "
                                    "assignments. Each assignment is called a project."),
                     keep, keep);
    TutorialWait(8000);

    Step(9);
    // The dialog is owned here and used twice, for adding in step 9 and for reopening in step 13.
    // It is destroyed in step 20.
    auto dialog = std::make_unique<ProjectDialog>(state, m_context.Editing.Owner);
    dialog->setObjectName(QStringLiteral("ProjPropF"));
    ShowTutorialText(QStringLiteral("To add a project, click on the Add Project button."),
                     m_centreX, AboveDialog(*dialog));
    TutorialWait(200);
    PointAt(MenuBarButton("NewProjBut"));
    // A blank project with weighting 0 is appended as the demonstration record at once, so the
    // dialog has something to fill from and the record can be found later by its mark.
    ProjectRecord blank;
    blank.Weighting = 0;
    AppendDemoProject(state, blank);
    dialog->Fill(blank, state.SubjectList);
    dialog->show();
    TutorialWait(2000);
    RemovePointer();

    Step(10);
    ShowTutorialText(QStringLiteral("and fill in the first four fields for the assignment. The "
                                    "date can be typed in or chosen with the date selector."),
                     keep, keep);
    TypeText(Control<QLineEdit>(dialog.get(), "PNameTxt"),
             QString::fromUtf8(DemoProjectTitle.data()), 250);
    TutorialWait(500);
    TypeText(Control<QComboBox>(dialog.get(), "SubjectCmb"),
             QString::fromUtf8(DemoSubjectName.data()), 250);
    TutorialWait(250);
    PointAt(Control<QWidget>(dialog.get(), "DateBut"));
    TutorialWait(750);
    {
        // The selector is a child of the project dialog and deletes itself on close; every use
        // after a wait checks that it still exists.
        QPointer<DateSelector> selector = new DateSelector(dialog.get());
        selector->setAttribute(Qt::WA_DeleteOnClose);
        selector->setModal(false);
        selector->selDate = today;
        selector->showMonth = today;
        selector->show();
        RemovePointer();
        // Lets the selector appear with today selected before the selection jumps two months back
        // and then to tomorrow.
        QCoreApplication::processEvents();
        if (selector) {
            selector->selDate = TwoMonthsBefore(today);
            selector->DrawMonth(today, selector->selDate);
            selector->show();
        }
        TutorialWait(750);
        if (selector) {
            selector->selDate = tomorrow;
            selector->DrawMonth(selector->selDate, selector->selDate);
            selector->setFocus();
        }
        TutorialWait(1500);
        PointAt(Control<QWidget>(selector, "OKBut"));
        if (selector)
            selector->setFocus();
        TutorialWait(1250);
        if (selector) {
            selector->OkButtonClicked();
            selector->close();
        }
    }
    // The due box is set to tomorrow directly, so it is right even when the user closed the
    // selector before OK.
    if (auto* due = Control<QLineEdit>(dialog.get(), "DueTxt"))
        due->setText(DateBoxText(tomorrow));
    RemovePointer();
    // "25%" matches DemoWeighting; TypeText shows "2", then "25", then "25%".
    TypeText(Control<QLineEdit>(dialog.get(), "WeightTxt"), QStringLiteral("25%"), 350);

    Step(11);
    ShowTutorialText(QStringLiteral("Having filled in all the fields, press the Done button."),
                     keep, keep);
    PointAt(Control<QWidget>(dialog.get(), "DoneBut"));
    TutorialWait(2500);
    // The dialog is only hidden; its Done is never run, so the record is filled below from
    // DemoProject instead of from the boxes.
    dialog->hide();
    RemovePointer();
    if (ProjectRecord* project = DemoProjectRecord(state)) {
        const ProjectRecord filled = DemoProject(today);
        // Only these four fields are copied, so the record keeps the ID and demonstration mark it
        // got from AppendDemoProject.
        project->Title = filled.Title;
        project->Subject = filled.Subject;
        project->DueDate = filled.DueDate;
        project->Weighting = filled.Weighting;
    }
    Refresh();
    // Raised after the refresh so the caption stays above the redrawn list.
    RaiseTextBox();

    Step(12);
    ShowTutorialText(QStringLiteral("The new project will be added to your list. Clicking on "
                                    "it will let you change its details."),
                     keep, keep);
    TutorialWait(8000);

    Step(13);
    ShowTutorialText(QStringLiteral("Once you have handed the assignment in, click on its bar "
                                    "to open it again."),
                     keep, keep);
    TutorialWait(3000);
    if (m_context.Display != nullptr) {
        const ProjectBar* bar = m_context.Display->BarOf(DemoProjectIndex(state));
        PointAt(bar, ProjectBar::TitleRect());
    }
    TutorialWait(2000);
    // Refilled from the stored record, so the reopened dialog shows the values written in step 11
    // and not the blank ones.
    if (const ProjectRecord* project = DemoProjectRecord(state))
        dialog->Fill(*project, state.SubjectList);
    dialog->show();
    TutorialWait(5000);

    Step(14);
    ShowTutorialText(QStringLiteral("To remove a project, just change its class to Delivered, "
                                    "and click on Done."),
                     keep, keep);
    auto* classCmb = Control<QComboBox>(dialog.get(), "ClassCmb");
    PointAt(classCmb);
    // Relies on the class combo listing its entries in the order of ProjectClass.
    if (classCmb != nullptr)
        classCmb->setCurrentIndex(static_cast<int>(ProjectClass::Delivered));
    TutorialWait(4000);
    PointAt(Control<QWidget>(dialog.get(), "DoneBut"));
    TutorialWait(1000);
    RemovePointer();
    dialog->hide();
    // As in step 11, the record is changed directly; the dialog's own Done does not run.
    if (ProjectRecord* project = DemoProjectRecord(state))
        project->Class = ProjectClass::Delivered;
    Refresh();
    QCoreApplication::processEvents();
    RaiseTextBox();
    TutorialWait(1000);

    Step(15);
    ShowTutorialText(QStringLiteral("The project will then be removed from the list, never to "
                                    "trouble you again."),
                     m_centreX, m_centreY);
    TutorialWait(8000);

    Step(16);
    ShowTutorialText(QStringLiteral("And that's all you need to know to start using Vellumark. "
                                    "If you want to know more..."),
                     keep, keep);
    TutorialWait(9000);

    Step(17);
    ShowTutorialText(QStringLiteral("there are other tutorials for you to look at..."), keep, keep);
    // The menu deletes itself on close; through the QPointer the pointer targets become null once
    // it is gone.
    QPointer<PopupMenu> menu = OpenMenu();
    PointAt(menu ? menu->Entry(10) : nullptr);
    TutorialWait(6000);

    Step(18);
    ShowTutorialText(QStringLiteral("or the more comprehensive help."), keep, keep);
    PointAt(menu ? menu->Entry(5) : nullptr);
    TutorialWait(5000);
    RemovePointer();
    QCoreApplication::processEvents();
    if (menu)
        menu->close();

    Step(19);
    // Shows the last caption, waits 2000 ms, then sends the box off the screen by factor 1.5;
    // CloseTextBox waits for it to leave.
    ShowClosingText(QStringLiteral("Thank you for watching this tutorial."), 2000, 1.5);
    CloseTextBox();

    Step(20);
    // The project dialog is destroyed before CleanUp removes the demonstration records and
    // restores the project sliding setting.
    dialog.reset();
    CleanUp();
}

} // namespace vm
