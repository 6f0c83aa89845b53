#pragma once

#include "core/app_state.h"
#include "core/files/file_error.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vm {

class ProjectDialog;
class ProjectEditing;
class PromptService;

// What was typed into a project dialog that was open when the system ended the program
// (a log-out, a shut-down): kept in the data folder and offered back at the next start.
struct ProjectDraft {
    std::int32_t ProjectID = 0; // the edited project; 0 for a new one
    QString Title;
    QString Subject;
    QString Due;
    QString Weighting;
    int Class = -1;      // the list's index; -1 none
    int Recurrence = -1; // the list's index; -1 none
    QString Notes;
};

// The draft's file in the data folder.
std::filesystem::path ProjectDraftFile(const std::filesystem::path& dataFolder);

// The dialog's boxes as they stand, and the same put back into a dialog.
ProjectDraft DraftOf(const ProjectDialog& dialog, std::int32_t projectID);
void FillFromDraft(ProjectDialog& dialog, const ProjectDraft& draft);

// Written to a temporary file that is then renamed into place, so that an end during the
// write leaves the old draft or the new one, never half of one.
std::optional<FileError> SaveProjectDraft(const std::filesystem::path& dataFolder,
                                          const ProjectDraft& draft);
// Nothing when there is no draft, or it cannot be read.
std::optional<ProjectDraft> LoadProjectDraft(const std::filesystem::path& dataFolder);

// Asks whether to get a kept draft back; the draft file goes once the question is
// answered. Returns the draft to open on Yes.
std::optional<ProjectDraft> OfferProjectDraft(const std::filesystem::path& dataFolder,
                                              PromptService& prompts);

// Opens the project dialog with the draft's text (on the project it was typed for while
// that still exists, else as a new project) without waiting; once the dialog is hidden its
// values are stored as the dialog's own opening would store them.
void OpenProjectDraft(ProjectEditing& editing, const AppState& state, const ProjectDraft& draft);

} // namespace vm
