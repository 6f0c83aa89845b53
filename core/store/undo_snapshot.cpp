/*
 * Keeps an undoable action's before and after state and takes it back. KeepUndoSnapshot copies the
 * lists, NextProjectID and the bytes of the four data files before the action. SealUndoSnapshot
 * records the files once the action has saved. UndoLastAction writes the earlier files back only
 * if the files on disk still equal the recorded after-state. The calls must come in that order: an
 * unsealed snapshot is never undone, and a failed read of the files drops the snapshot.
 */
#include "core/store/undo_snapshot.h"

#include "core/files/posix_file.h"
#include "core/files/text_file.h"
#include "core/store/data_files.h"
#include "core/store/store_state.h"

#include <cerrno>
#include <system_error>

namespace vm {

namespace {

// Every file an undoable action can change.
constexpr std::string_view StoreFiles[] = {ProjectsFileName, RecurringFileName, SubjectsFileName,
                                           CompletedFileName};

// A missing file is kept with no bytes. Failing to read a file, or an error from exists, abandons
// the whole set, so a snapshot never holds some files and not others.
std::optional<std::vector<KeptFile>> ReadStoreFiles(const StoreState& state) {
    std::vector<KeptFile> files;
    for (const std::string_view name : StoreFiles) {
        const auto path = FindFileNoCase(state.DataFolder, name);
        KeptFile kept{path.filename().string(), std::nullopt};
        std::error_code error;
        if (std::filesystem::exists(path, error)) {
            kept.Bytes = ReadFileBytes(path);
            if (!kept.Bytes)
                return std::nullopt;
        } else if (error) {
            return std::nullopt;
        }
        files.push_back(std::move(kept));
    }
    return files;
}

// A file that did not exist before is deleted again. Removing a file that is already gone is not
// an error.
std::optional<FileError> PutBack(const StoreState& state, const KeptFile& file) {
    const auto path = state.DataFolder / file.Name;
    if (file.Bytes)
        return WriteFileAtomically(path, *file.Bytes);
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error)
        return FileErrorFromErrno(error.value());
    return std::nullopt;
}

} // namespace

void KeepUndoSnapshot(StoreState& state, std::string action) {
    // The reset comes before the read, so when the read fails no older snapshot is left to be
    // offered for this action.
    state.Undo.reset();
    auto before = ReadStoreFiles(state);
    if (!before)
        return;
    UndoSnapshot snapshot;
    snapshot.Action = std::move(action);
    snapshot.ProjectList = state.ProjectList;
    snapshot.SubjectList = state.SubjectList;
    snapshot.NextProjectID = state.NextProjectID;
    snapshot.Before = std::move(*before);
    state.Undo = std::move(snapshot);
}

bool SealUndoSnapshot(StoreState& state) {
    if (!state.Undo)
        return false;
    auto after = ReadStoreFiles(state);
    if (!after) {
        state.Undo.reset();
        return false;
    }
    state.Undo->After = std::move(*after);
    state.Undo->Sealed = true;
    return true;
}

UndoResult UndoLastAction(StoreState& state) {
    UndoResult result;
    if (!state.Undo || !state.Undo->Sealed)
        return result;
    // The snapshot is moved out and cleared first, so it is used at most once, whatever the
    // outcome.
    UndoSnapshot snapshot = std::move(*state.Undo);
    state.Undo.reset();
    result.Action = snapshot.Action;

    const auto now = ReadStoreFiles(state);
    // If the files cannot be read or differ from After, nothing is touched: neither files nor
    // lists are restored.
    if (!now || *now != snapshot.After) {
        result.Outcome = UndoOutcome::StoreChanged;
        return result;
    }
    result.Outcome = UndoOutcome::Undone;
    for (const KeptFile& file : snapshot.Before) {
        // Every file is tried even after one fails. The first error is kept and the outcome
        // becomes Failed.
        if (auto error = PutBack(state, file); error && !result.Error) {
            result.Outcome = UndoOutcome::Failed;
            result.Error = std::move(error);
        }
    }
    // The lists as they were, whatever the files: the next save writes them again.
    state.ProjectList = std::move(snapshot.ProjectList);
    state.SubjectList = std::move(snapshot.SubjectList);
    state.NextProjectID = snapshot.NextProjectID;
    // DisplayOrder holds indices into the list just replaced, so it is emptied instead of left
    // pointing at other records.
    state.DisplayOrder.clear();
    state.DisplayCount = 0;
    return result;
}

std::string UndoResultText(const UndoResult& result) {
    switch (result.Outcome) {
    case UndoOutcome::Undone:
        return "Undid " + result.Action + ".";
    case UndoOutcome::NothingToUndo:
        return "There is nothing to undo.";
    case UndoOutcome::StoreChanged:
        return "Could not undo " + result.Action +
               ": your projects or subjects were changed again since.";
    case UndoOutcome::Failed:
        // The file error's details follow only when an error was recorded.
        return "Could not undo " + result.Action + " completely. " +
               (result.Error ? ErrorDetails(*result.Error) : std::string());
    }
    return {};
}

} // namespace vm
