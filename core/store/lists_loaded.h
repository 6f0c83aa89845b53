#pragma once

#include "core/files/file_error.h"
#include "core/store/store_state.h"

#include <cerrno>
#include <optional>

namespace vm {

// The error a save of the lists gives while the store is still being loaded.
inline std::optional<FileError> RefuseUnloadedLists(const StoreState& state) {
    if (state.ListsLoaded)
        return std::nullopt;
    return FileError{EBUSY, "The data files are still being loaded, so nothing was saved"};
}

} // namespace vm
