#pragma once

#include "core/files/file_error.h"
#include "core/store/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vm {

struct StoreState;

// One data file as it stood: its bytes, or nothing when it did not exist.
struct KeptFile {
    std::string Name;
    std::optional<std::string> Bytes;

    bool operator==(const KeptFile&) const = default;
};

// What the last destructive action (deleting a subject, delivering a project, an import)
// changed, kept so that the action can be taken back while the user is told about it: the
// lists and NextProjectID as they were, and the data files before and after the action.
struct UndoSnapshot {
    std::string Action; // "the deletion of the subject History"
    std::vector<ProjectRecord> ProjectList;
    std::vector<SubjectRecord> SubjectList;
    std::int32_t NextProjectID = 0;
    std::vector<KeptFile> Before;
    // Filled once the action has saved (SealUndoSnapshot); only a sealed snapshot is offered.
    std::vector<KeptFile> After;
    bool Sealed = false;
};

// Keeps the state and the data files in state.Undo before an action, replacing any earlier
// snapshot. When a data file cannot be read no snapshot is kept (and none is offered).
void KeepUndoSnapshot(StoreState& state, std::string action);

// Records the files as the action left them; false (and the snapshot dropped) when there is
// no snapshot or the files cannot be read.
bool SealUndoSnapshot(StoreState& state);

enum class UndoOutcome {
    Undone,
    NothingToUndo,
    StoreChanged, // the files changed after the action: undoing would lose that change
    Failed,       // a file could not be written back; the lists are restored all the same
};

struct UndoResult {
    UndoOutcome Outcome = UndoOutcome::NothingToUndo;
    std::string Action;
    std::optional<FileError> Error;
};

// Puts the lists, NextProjectID and the data files back as they were before the action and
// drops the snapshot.
UndoResult UndoLastAction(StoreState& state);

// What the user is told afterwards: "Undid the deletion of the subject History." and so on.
std::string UndoResultText(const UndoResult& result);

} // namespace vm
