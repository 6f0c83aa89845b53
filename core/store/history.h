#pragma once

#include "core/files/file_error.h"
#include "core/store/records.h"
#include "core/store/store_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// The delivered projects of Completed.txt, one project line each, in file order.
struct HistoryRead {
    std::vector<ProjectRecord> Entries;
    std::optional<FileError> Error; // unreadable or damaged: the entries are then not shown
};

// A missing file is an empty history.
HistoryRead ReadHistory(const StoreState& state);

// By due date; entries with the same date keep their file order.
void SortHistory(std::vector<ProjectRecord>& entries);

enum class RestoreOutcome {
    Restored,
    NotRestored,    // the project list could not be saved: nothing changed
    StillInHistory, // back in the project list, but also still in the history
};

struct RestoreResult {
    RestoreOutcome Outcome = RestoreOutcome::NotRestored;
    std::optional<FileError> Error;
    std::int32_t ID = 0; // the restored project's ID
    bool NewID = false;  // its old ID belonged to another project
};

// Puts a history entry back into the project list as a Normal project without recurrence
// and saves the list, then takes the entry out of Completed.txt. The list is saved first,
// so a failure can at worst leave the project in both places, never in neither.
RestoreResult RestoreFromHistory(StoreState& state, const ProjectRecord& entry);

// Empties Completed.txt.
std::optional<FileError> DeleteHistory(const StoreState& state);

} // namespace vm
