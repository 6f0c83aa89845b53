/*
 * A test fixture that joins a temporary store, scripted prompts and an editing context whose hooks
 * count refreshes and reloads and record every message with its level as an int. Tests seed
 * subjects and projects in memory, can write them out with SaveAll and can break the data folder.
 * The reload hook reads both files back only after ReloadFromFiles has been called. SubjectNames
 * and ProjectSubjects read the state back in stored order.
 */
#include "tests/dialogs/subject_fixture.h"

#include <filesystem>

#include "core/store/data_files.h"

namespace vm::test {

// m_store and m_prompts are declared before m_context, so both already exist when the context
// takes the state and the prompts here.
SubjectStore::SubjectStore() : m_context{m_store.State(), m_prompts, {}, {}, {}} {
    m_context.RefreshDisplay = [this] {
        ++Refreshes;
    };
    m_context.ReloadStore = [this] {
        ++Reloads;
        // Without ReloadFromFiles a reload is only counted, and the in-memory state is left as the
        // test built it.
        if (m_reloadFromFiles) {
            LoadSubjects(State());
            LoadProjects(State());
        }
    };
    m_context.ShowMessage = [this](const QString& message, InfoLevel critical) {
        InfoMessages.emplace_back(message, static_cast<int>(critical));
    };
}

void SubjectStore::AddSubjects(const std::vector<SubjectRecord>& subjects) {
    for (const SubjectRecord& subject : subjects)
        State().SubjectList.push_back(subject);
}

void SubjectStore::AddProject(std::int32_t id, const std::string& title, const std::string& subject,
                              ProjectClass projectClass) {
    ProjectRecord project;
    project.ID = id;
    project.Title = title;
    project.Subject = subject;
    project.DueDate = 39480;
    project.Class = projectClass;
    project.Weighting = WeightingUnknown;
    State().ProjectList.push_back(project);
    // Keeps NextProjectID above every ID added so far. Adding ID 5 while it is 3 makes it 6;
    // adding ID 2 afterwards leaves it at 6.
    State().NextProjectID = std::max(State().NextProjectID, id + 1);
}

void SubjectStore::SaveAll() {
    SaveSubjects(State());
    SaveProjects(State());
}

void SubjectStore::BreakFolder() {
    // Points the data folder two levels below the store's root, at a path the fixture never
    // creates.
    State().DataFolder = m_store.Root() / "gone" / "away";
}

void SubjectStore::ReloadFromFiles() {
    m_reloadFromFiles = true;
}

std::vector<std::string> SubjectStore::SubjectNames() {
    std::vector<std::string> names;
    for (const SubjectRecord& subject : State().SubjectList)
        names.push_back(subject.Name);
    return names;
}

std::vector<std::string> SubjectStore::ProjectSubjects() {
    std::vector<std::string> names;
    for (const ProjectRecord& project : State().ProjectList)
        names.push_back(project.Subject);
    return names;
}

} // namespace vm::test
