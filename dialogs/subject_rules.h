#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/app_state.h"

namespace vm {

// The subject operations on the lists alone; saving, questions and the display are the
// callers' business (subject_actions.h).

// The name as it is stored, the same way the project dialog stores a subject: every double
// quote becomes two apostrophes and a line break a blank, so that Subjects.txt keeps one
// whole subject a line.
std::string StoredSubjectName(std::string_view typed);

// Appends the subject and sorts the list.
void AddSubject(AppState& state, std::string_view name, Colour colour);

// True when any project, of whatever class, carries exactly this subject name.
bool SubjectHasProjects(const AppState& state, std::string_view name);
// Returns how many projects were renamed.
std::size_t RenameSubjectInProjects(AppState& state, std::string_view oldName,
                                    std::string_view newName);
// Marks every project of the subject Removed; returns how many.
std::size_t MarkSubjectProjectsRemoved(AppState& state, std::string_view name);

bool IsSubjectIndex(const AppState& state, int index);

// Stores an edited subject in place (the list is not sorted again) and returns the old name.
std::string StoreEditedSubject(AppState& state, int index, std::string_view typedName,
                               Colour colour);
// Whether the user is offered to rename the projects after an edit.
bool ShouldOfferProjectRename(const AppState& state, std::string_view oldName,
                              std::string_view newName);

// Why a typed name cannot name a subject: blank, or the name of another subject with letter
// case ignored (two such subjects could not be told apart by name). exceptIndex is the
// subject being edited, -1 for a new one.
enum class SubjectNameProblem { None, Empty, Taken };
SubjectNameProblem CheckSubjectName(const AppState& state, std::string_view typedName,
                                    int exceptIndex);

// A deleted subject keeps its place with an empty name, which the next save leaves out.
void ClearSubject(AppState& state, int index);

// False when the index names no subject; index -1 (nothing selected) is a quiet no-op.
bool SetSubjectHidden(AppState& state, int index, bool hidden);
// For -1 or an index that names no subject: false and black.
bool SubjectHiddenAt(const AppState& state, int index);
Colour SubjectColourAt(const AppState& state, int index);
SubjectRecord GetSubject(const AppState& state, int index); // an empty record when invalid

} // namespace vm
