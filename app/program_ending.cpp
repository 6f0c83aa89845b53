#include "app/program_ending.h"

#include "app/program.h"
#include "app/program_windows.h"
#include "app/unattended_prompts.h"
#include "dialogs/project_draft.h"
#include "platform/prompt_service.h"

#include <QCoreApplication>

namespace vm {

namespace {

// Keeps what was typed into a project dialog that is still open.
void KeepProjectDraft(Program& program, ProjectEditing& editing) {
    const ProjectDialog* dialog = editing.Dialog();
    if (dialog == nullptr || dialog->isHidden())
        return;
    if (const auto error =
            SaveProjectDraft(program.State.DataFolder, DraftOf(*dialog, editing.EditedProjectID())))
        WriteEndingMessage(QStringLiteral("The project being typed could not be kept: ") +
                           QString::fromStdString(ErrorDetails(*error)));
}

} // namespace

void EndAtSystemRequest(Program& program, ProgramWindows& windows, SystemEnd reason) {
    if (program.EndRequested)
        return;
    if (program.State.DataFolder.empty() || !program.State.ListsLoaded) {
        // The store is not loaded: there is nothing of this run to save or to back up.
        program.EndRequested = true;
        QCoreApplication::quit();
        return;
    }
    program.Hooks.StopAsking();
    if (reason == SystemEnd::DisplayGone) {
        // The synchronisation's messages and its rebuild of the list would open windows.
        SharingContext& sharing = windows.Sharing();
        sharing.ShowMessage = [](const QString& message, InfoLevel) {
            WriteEndingMessage(message);
        };
        sharing.RefreshDisplay = {};
        sharing.ReloadStore = {};
    }
    KeepProjectDraft(program, windows.Editing());
    windows.Menus().RunExitSequence();
}

} // namespace vm
