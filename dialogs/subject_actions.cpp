/*
 * Carries out the subject commands behind the dialogs: creating, editing and deleting a subject in
 * context.State, saving the subject and project stores, and asking or reporting through
 * context.Prompts. The dialogs check a typed name with AcceptSubjectName before calling
 * CreateSubject or FinishEditSubject, and the manager calls DeleteSubject. Each action changes the
 * state before saving it, so a failed save is reported while the change stays in memory. Display
 * refreshes and store reloads go through optional context callbacks, which are skipped when empty.
 */
#include "dialogs/subject_actions.h"

#include "core/store/data_files.h"
#include "core/store/undo_snapshot.h"
#include "dialogs/editing_context.h"
#include "dialogs/subject_rules.h"
#include "platform/prompt_service.h"

namespace vm {

namespace {

// An empty RefreshDisplay callback is skipped, so a context without a display still works.
void Refresh(EditingContext& context) {
    if (context.RefreshDisplay)
        context.RefreshDisplay();
}

} // namespace

// The name is converted from UTF-8 with its explicit size, so the string_view need not end in a
// null character.
QString DeleteProjectsQuestion(std::string_view name) {
    return QStringLiteral("Would you like to delete all projects belonging to ") +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
           QStringLiteral("?");
}

QString DeleteSubjectQuestion(std::string_view name) {
    return QStringLiteral("Would you like to delete the subject ") +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
           QStringLiteral("?");
}

QString VisibilityErrorText(int number) {
    return QStringLiteral("Could not set the subject's visibility. (") + QString::number(number) +
           QStringLiteral(")");
}

// Every CheckSubjectName result except None shows a message titled Subject Name and refuses the
// name. The Taken message quotes the name in its stored, trimmed form rather than as typed.
bool AcceptSubjectName(EditingContext& context, std::string_view typedName, int exceptIndex) {
    switch (CheckSubjectName(context.State, typedName, exceptIndex)) {
    case SubjectNameProblem::None:
        return true;
    case SubjectNameProblem::Empty:
        context.Prompts.ShowMessage(QStringLiteral("Please type a name for the subject."),
                                    QStringLiteral("Subject Name"));
        return false;
    case SubjectNameProblem::Taken:
        context.Prompts.ShowMessage(
            QStringLiteral("There is already a subject called ") +
                QString::fromStdString(StoredSubjectName(typedName)).trimmed() +
                QStringLiteral(". Please choose another name."),
            QStringLiteral("Subject Name"));
        return false;
    }
    return false;
}

bool SaveSubjectsReporting(EditingContext& context) {
    const auto error = SaveSubjects(context.State);
    if (!error)
        return true;
    context.Prompts.ShowMessage(QString::fromStdString(SaveSubjectsErrorText(*error)), {},
                                MessageIcon::Stop);
    return false;
}

bool SaveProjectsReporting(EditingContext& context) {
    const auto error = SaveProjects(context.State);
    if (!error)
        return true;
    context.Prompts.ShowMessage(QString::fromStdString(SaveProjectsErrorText(*error)),
                                QStringLiteral("Error"), MessageIcon::Stop);
    return false;
}

void CreateSubject(EditingContext& context, std::string_view typedName, Colour colour) {
    // The subject stays in State even when saving fails; the save result is not used here.
    AddSubject(context.State, typedName, colour);
    SaveSubjectsReporting(context);
    // Projects that already named this subject take its colour now.
    Refresh(context);
}

void FinishEditSubject(EditingContext& context, int index, std::string_view typedName,
                       Colour colour) {
    AppState& state = context.State;
    if (!IsSubjectIndex(state, index))
        return;
    // StoreEditedSubject hands back the name from before the edit, which is needed to find the
    // projects that used it.
    const std::string oldName = StoreEditedSubject(state, index, typedName, colour);
    SaveSubjectsReporting(context);
    // The new name is read back from the list, so projects get the name as stored rather than the
    // typed text.
    const std::string newName = state.SubjectList[static_cast<std::size_t>(index)].Name;
    if (ShouldOfferProjectRename(state, oldName, newName) &&
        context.Prompts.AskYesNo(UpdateProjectsText, UpdateProjectsTitle, MessageIcon::Question)) {
        RenameSubjectInProjects(state, oldName, newName);
        SaveProjectsReporting(context);
    }
    Refresh(context);
}

void RemoveSubjectProjects(EditingContext& context, std::string_view name) {
    MarkSubjectProjectsRemoved(context.State, name);
    SaveProjectsReporting(context);
}

void DeleteSubject(EditingContext& context, int index, bool ask,
                   const std::function<void()>& beforeSave) {
    AppState& state = context.State;
    if (!IsSubjectIndex(state, index))
        return;
    // Copied: the entry is cleared and the store reloaded below, yet the name is still needed for
    // the projects and the undo text.
    const std::string name = state.SubjectList[static_cast<std::size_t>(index)].Name;
    bool removeProjects = false;
    // Without ask, nothing is asked, no undo snapshot is kept, projects are left alone and no undo
    // is offered.
    if (ask) {
        // No is the default of both questions, and only Yes to the first deletes anything.
        if (context.Prompts.AskYesNoCancel(DeleteSubjectQuestion(name), DeleteSubjectTitle,
                                           MessageIcon::Question) != Answer::Yes)
            return;
        if (SubjectHasProjects(state, name)) {
            const Answer answer = context.Prompts.AskYesNoCancel(
                DeleteProjectsQuestion(name), DeleteProjectsTitle, MessageIcon::Question);
            if (answer == Answer::Cancel)
                return;
            // No keeps the projects but still deletes the subject.
            removeProjects = answer == Answer::Yes;
        }
        // The user may have chosen another subject meanwhile: the index still names this one.
        if (!IsSubjectIndex(state, index) ||
            state.SubjectList[static_cast<std::size_t>(index)].Name != name)
            return;
        // Taken after every answer and the recheck but before any change, so the undo holds both
        // the subject and its projects.
        KeepUndoSnapshot(state, "the deletion of the subject " + name);
    }
    // Projects are marked and saved before the subject is cleared.
    if (removeProjects)
        RemoveSubjectProjects(context, name);
    ClearSubject(state, index);
    // Runs after the change and before saving; the manager hides itself here.
    if (beforeSave)
        beforeSave();
    const bool saved = SaveSubjectsReporting(context);
    // Reloads even when saving failed; saved only decides whether undo is offered.
    if (context.ReloadStore)
        context.ReloadStore();
    if (ask && saved) {
        const QString subject = QString::fromStdString(name);
        OfferUndo(context,
                  removeProjects
                      ? QStringLiteral("Deleted the subject ") + subject +
                            QStringLiteral(" and its projects.")
                      : QStringLiteral("Deleted the subject ") + subject + QStringLiteral("."),
                  InfoLevelOf(state.Settings.InfoOnTop));
    }
}

} // namespace vm
