#pragma once

#include <string>
#include <vector>

#include "core/app_state.h"
#include "dialogs/editing_context.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm::test {

// A temporary store with scripted prompts and an editing context that counts what the
// rest of the program is asked to do.
class SubjectStore {
public:
    SubjectStore();

    AppState& State() { return m_store.State(); }
    TempStore& Store() { return m_store; }
    ScriptedPromptService& Prompts() { return m_prompts; }
    EditingContext& Context() { return m_context; }

    void AddSubjects(const std::vector<SubjectRecord>& subjects);
    void AddProject(std::int32_t id, const std::string& title, const std::string& subject,
                    ProjectClass projectClass = ProjectClass::Normal);
    // Writes both files as they stand, so that a reload finds them.
    void SaveAll();
    // Makes every save fail: the data folder is gone.
    void BreakFolder();
    // Reload hook that reads the store back from its files, as the program's does.
    void ReloadFromFiles();

    std::vector<std::string> SubjectNames();
    std::vector<std::string> ProjectSubjects();

    int Refreshes = 0;
    int Reloads = 0;
    std::vector<std::pair<QString, int>> InfoMessages;

private:
    TempStore m_store;
    ScriptedPromptService m_prompts;
    EditingContext m_context;
    bool m_reloadFromFiles = false;
};

} // namespace vm::test
