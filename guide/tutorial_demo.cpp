/*
 * Creates, finds and removes the tutorial's demonstration subject and project in AppState. Every
 * lookup and removal goes by the Demonstration flag, and records are never matched by name or ID.
 * Adding a subject re-sorts the subject list, so callers look the index up again rather than keep
 * an old one.
 */
#include "guide/tutorial_demo.h"

#include "core/store/data_files.h"

#include <algorithm>
#include <unordered_set>

namespace vm {

namespace {

// Gives the index of the first marked record, or -1 when none is marked.
template <class Records> int MarkedIndex(const Records& records) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [](const auto& record) { return record.Demonstration; });
    return found == records.end() ? -1 : static_cast<int>(found - records.begin());
}

} // namespace

int AddDemoSubject(AppState& state, Colour colour) {
    SubjectRecord subject;
    subject.Name = std::string(DemoSubjectName);
    subject.Colour = colour;
    subject.Demonstration = true;
    state.SubjectList.push_back(subject);
    SortSubjects(state.SubjectList);
    // The index is found after sorting, because the sort may move the new subject.
    return DemoSubjectIndex(state);
}

ProjectRecord DemoProject(std::int32_t today) {
    ProjectRecord project;
    project.Title = std::string(DemoProjectTitle);
    project.Subject = std::string(DemoSubjectName);
    project.DueDate = today + 1;
    project.Weighting = DemoWeighting;
    project.Class = ProjectClass::Normal;
    return project;
}

int AppendDemoProject(AppState& state, ProjectRecord project) {
    std::unordered_set<std::int32_t> taken;
    for (const auto& existing : state.ProjectList)
        taken.insert(existing.ID);
    // Above the IDs handed out to new projects, so that it never meets one of the user's.
    std::int32_t id = MaxRoutineProjectID + 1;
    while (taken.count(id) != 0)
        ++id;
    project.ID = id;
    project.Demonstration = true;
    state.ProjectList.push_back(std::move(project));
    // The project list is not sorted here, so the new project is the last entry.
    return static_cast<int>(state.ProjectList.size()) - 1;
}

int DemoSubjectIndex(const AppState& state) {
    return MarkedIndex(state.SubjectList);
}

int DemoProjectIndex(const AppState& state) {
    return MarkedIndex(state.ProjectList);
}

SubjectRecord* DemoSubject(AppState& state) {
    const int index = DemoSubjectIndex(state);
    return index < 0 ? nullptr : &state.SubjectList[static_cast<std::size_t>(index)];
}

ProjectRecord* DemoProjectRecord(AppState& state) {
    const int index = DemoProjectIndex(state);
    return index < 0 ? nullptr : &state.ProjectList[static_cast<std::size_t>(index)];
}

void RemoveDemonstration(AppState& state) {
    // Uses C++20 std::erase_if; an empty list, or one with no marked records, is left as it was.
    std::erase_if(state.ProjectList,
                  [](const ProjectRecord& project) { return project.Demonstration; });
    std::erase_if(state.SubjectList,
                  [](const SubjectRecord& subject) { return subject.Demonstration; });
}

} // namespace vm
