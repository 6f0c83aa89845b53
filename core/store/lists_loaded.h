#pragma once

#include "core/app_state.h"
#include "core/files/file_error.h"

#include <cerrno>
#include <optional>

namespace vm {

// The error a save of the lists gives while the store is still being loaded.
inline std::optional<FileError> RefuseUnloadedLists(const AppState& state) {
    if (state.ListsLoaded)
        return std::nullopt;
    return FileError{EBUSY, "The data files are still being loaded, so nothing was saved"};
}

} // namespace vm
