#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/store/colour.h"

namespace vm {

struct EditingContext;

inline const QString NoSubjectsText = QStringLiteral(
    "Currently you have no subjects. After adding subjects with the Add Subject button, you can "
    "edit them with this button.");
inline const QString UpdateProjectsTitle = QStringLiteral("Update Projects?");
inline const QString UpdateProjectsText = QStringLiteral(
    "Would you like to change the subject name in the appropriate projects as well?");
inline const QString DeleteProjectsTitle = QStringLiteral("Delete Associated Projects?");
inline const QString DeleteSubjectTitle = QStringLiteral("Delete Subject?");

// "Would you like to delete the subject <name>?"
QString DeleteSubjectQuestion(std::string_view name);
// "Would you like to delete all projects belonging to <name>?"
QString DeleteProjectsQuestion(std::string_view name);
// "Could not set the subject's visibility. (<number>)"
QString VisibilityErrorText(int number);
// The error number reported when the selected entry no longer names a subject (the list was
// reloaded under the manager): the classic "subscript out of range".
inline constexpr int SubjectIndexError = 9;

// Shows why the typed name cannot be used and returns false; true when it can.
// exceptIndex is the subject being edited, -1 for a new one.
bool AcceptSubjectName(EditingContext& context, std::string_view typedName, int exceptIndex);

// Save and report a failure in a message box; true when saved.
bool SaveSubjectsReporting(EditingContext& context);
bool SaveProjectsReporting(EditingContext& context);

// The creator's Done: adds the subject, saves the subjects, refreshes the display.
void CreateSubject(EditingContext& context, std::string_view typedName, Colour colour);

// What the editor's Done leads to: stores the name and colour at index, saves, offers to
// rename the subject's projects when the name changed, refreshes. Nothing happens when the
// index no longer names a subject.
void FinishEditSubject(EditingContext& context, int index, std::string_view typedName,
                       Colour colour);

// Marks the subject's projects Removed and saves the projects.
void RemoveSubjectProjects(EditingContext& context, std::string_view name);

// Deletes SubjectList entry index. With ask (the user's Delete) it first asks whether to
// delete the subject at all, then, when projects use it, whether they go too (Cancel keeps
// the subject after all); the deletion can then be undone from the information window.
// Then beforeSave runs (the manager hides itself there), the subjects are saved and the
// store is reloaded. Nothing happens when the index names no subject or the user keeps it.
void DeleteSubject(EditingContext& context, int index, bool ask,
                   const std::function<void()>& beforeSave = {});

} // namespace vm
