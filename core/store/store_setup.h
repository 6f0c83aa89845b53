#pragma once

#include "core/files/file_error.h"
#include "core/store/store_state.h"

#include <optional>

namespace vm {

// The parts of loading the store that need no window: the folders, the missing data and
// settings files, and the fixed colours.
struct CreatedFiles {
    int Count = 0;
    std::optional<FileError> Error; // the first file that could not be made
};

// Creates the data folder and the missing Projects.txt ("01"), Subjects.txt and Completed.txt.
CreatedFiles CreateMissingDataFiles(const StoreState& state);

// Writes Local and Portable Settings with defaults when they are missing.
CreatedFiles CreateMissingSettingsFiles(StoreState& state);

void SetClassMarkColours(StoreState& state);

// Deletes both settings files, so the next load recreates them with defaults.
void DeleteSettingsFiles(const StoreState& state);

} // namespace vm
