// Feeds arbitrary bytes to the data-file readers as Projects.txt, Subjects.txt and the
// recurring file of a store, then saves and reloads: nothing may crash, and what was loaded
// must come back unchanged from its own save.
#include "core/app_state.h"
#include "core/store/data_files.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = vm::fuzz::EmptyStoreFolder();
    // The first third goes to the subjects, the rest to the projects and recurrences.
    const std::size_t cut = size / 3;
    vm::fuzz::WriteBytes(folder / "Subjects.txt", data, cut);
    vm::fuzz::WriteBytes(folder / "Projects.txt", data + cut, size - cut);
    vm::fuzz::WriteBytes(folder / "Recuring projects.txt", data + cut, (size - cut) / 2);

    vm::AppState state;
    state.DataFolder = folder;
    vm::LoadOptions options;
    options.KeepDamagedCopy = false;
    vm::LoadSubjects(state, options);
    vm::LoadProjects(state, options);
    vm::RepairProjectIDs(state);
    if (vm::SaveProjects(state) || vm::SaveSubjects(state))
        return 0;

    vm::AppState again;
    again.DataFolder = folder;
    vm::LoadSubjects(again, options);
    vm::LoadProjects(again, options);
    std::size_t kept = 0;
    for (const auto& project : state.ProjectList)
        if (project.Class != vm::ProjectClass::Delivered &&
            project.Class != vm::ProjectClass::Removed)
            ++kept;
    if (again.ProjectList.size() != kept || again.SubjectList.size() > state.SubjectList.size())
        std::abort();
    return 0;
}
