/*
 * Carries out the subject list's edits on AppState alone: adding, editing in place, clearing,
 * hiding and checking names, plus the renames and removals that follow a subject into the project
 * list. Names pass through StoredSubjectName before they are stored or checked for clashes.
 * Projects refer to a subject only by its exact name string, which is why rename and removal walk
 * ProjectList comparing names. The index getters answer -1 or an out-of-range index with empty
 * values, while StoreEditedSubject and ClearSubject use at() and throw std::out_of_range instead.
 */
#include "dialogs/subject_rules.h"

#include "core/store/data_files.h"
#include "core/text/case_fold.h"
#include "dialogs/project_fields.h"

#include <QString>

namespace vm {

std::string StoredSubjectName(std::string_view typed) {
    return EscapeQuotes(SingleLineText(typed));
}

void AddSubject(AppState& state, std::string_view name, Colour colour) {
    // New subjects start visible; sorting right after the append means an index taken before the
    // call may no longer name the same subject.
    state.SubjectList.push_back(SubjectRecord{StoredSubjectName(name), colour, false});
    SortSubjects(state.SubjectList);
}

bool SubjectHasProjects(const AppState& state, std::string_view name) {
    for (const ProjectRecord& project : state.ProjectList) {
        // Exact, case-sensitive comparison, unlike CheckSubjectName, so a project whose subject
        // differs only in letter case is not counted.
        if (project.Subject == name)
            return true;
    }
    return false;
}

std::size_t RenameSubjectInProjects(AppState& state, std::string_view oldName,
                                    std::string_view newName) {
    // The old name may be a view into a record that this loop rewrites.
    const std::string from(oldName);
    std::size_t renamed = 0;
    for (ProjectRecord& project : state.ProjectList) {
        if (project.Subject == from) {
            // The new name is copied as given; no escaping happens here.
            project.Subject = newName;
            ++renamed;
        }
    }
    return renamed;
}

std::size_t MarkSubjectProjectsRemoved(AppState& state, std::string_view name) {
    std::size_t marked = 0;
    for (ProjectRecord& project : state.ProjectList) {
        if (project.Subject == name) {
            // Only the class changes; the Subject field keeps the old name, so SubjectHasProjects
            // still finds these projects afterwards.
            project.Class = ProjectClass::Removed;
            ++marked;
        }
    }
    return marked;
}

bool IsSubjectIndex(const AppState& state, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < state.SubjectList.size();
}

std::string StoreEditedSubject(AppState& state, int index, std::string_view typedName,
                               Colour colour) {
    // at() throws std::out_of_range for an index outside the list rather than returning quietly as
    // the getters below do.
    SubjectRecord& subject = state.SubjectList.at(static_cast<std::size_t>(index));
    // Copied before the overwrite below, because subject.Name is replaced in place.
    std::string oldName = subject.Name;
    subject.Colour = colour;
    subject.Name = StoredSubjectName(typedName);
    return oldName;
}

bool ShouldOfferProjectRename(const AppState& state, std::string_view oldName,
                              std::string_view newName) {
    // The offer is made only when the name really changed and some project still carries the old
    // name.
    return newName != oldName && SubjectHasProjects(state, oldName);
}

SubjectNameProblem CheckSubjectName(const AppState& state, std::string_view typedName,
                                    int exceptIndex) {
    // The typed name is escaped the way it would be stored and then trimmed, so "  Maths " and
    // "Maths" clash, and a name of only blanks is Empty.
    const QString name = QString::fromStdString(StoredSubjectName(typedName)).trimmed();
    if (name.isEmpty())
        return SubjectNameProblem::Empty;
    for (std::size_t i = 0; i < state.SubjectList.size(); ++i) {
        // Skipping the edited subject lets a subject keep its own name or change only its letter
        // case.
        if (static_cast<int>(i) == exceptIndex)
            continue;
        const QString other = QString::fromStdString(state.SubjectList[i].Name).trimmed();
        // EqualFolded ignores letter case: typing "maths" while "Maths" is stored returns Taken.
        if (EqualFolded(other.toStdString(), name.toStdString()))
            return SubjectNameProblem::Taken;
    }
    return SubjectNameProblem::None;
}

void ClearSubject(AppState& state, int index) {
    SubjectRecord& subject = state.SubjectList.at(static_cast<std::size_t>(index));
    // The record stays in the vector so the indexes of later subjects do not shift.
    subject.Name.clear();
    subject.Colour = {};
}

bool SetSubjectHidden(AppState& state, int index, bool hidden) {
    // -1 is reported as success without touching the list.
    if (index == -1)
        return true;
    if (!IsSubjectIndex(state, index))
        return false;
    state.SubjectList[static_cast<std::size_t>(index)].Hidden = hidden;
    return true;
}

bool SubjectHiddenAt(const AppState& state, int index) {
    return IsSubjectIndex(state, index) &&
           state.SubjectList[static_cast<std::size_t>(index)].Hidden;
}

Colour SubjectColourAt(const AppState& state, int index) {
    return IsSubjectIndex(state, index) ? state.SubjectList[static_cast<std::size_t>(index)].Colour
                                        : Colour{};
}

SubjectRecord GetSubject(const AppState& state, int index) {
    return IsSubjectIndex(state, index) ? state.SubjectList[static_cast<std::size_t>(index)]
                                        : SubjectRecord{};
}

} // namespace vm
