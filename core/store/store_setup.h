#pragma once

#include "core/app_state.h"
#include "core/files/file_error.h"

#include <optional>

namespace vm {

// The parts of loading the store that need no window: the folders, the missing data and
// settings files, and the fixed colours.
struct CreatedFiles {
    int Count = 0;
    std::optional<FileError> Error; // the first file that could not be made
};

// Creates the data folder and the missing Projects.txt ("01"), Subjects.txt and Completed.txt.
CreatedFiles CreateMissingDataFiles(const AppState& state);

// Writes Local and Portable Settings with defaults when they are missing.
CreatedFiles CreateMissingSettingsFiles(AppState& state);

void SetClassMarkColours(AppState& state);

// Deletes both settings files, so the next load recreates them with defaults.
void DeleteSettingsFiles(const AppState& state);

} // namespace vm
