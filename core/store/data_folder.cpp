/*
 * Rejects a data folder that is not an absolute path, giving an EINVAL error that names it.
 */
#include "core/store/data_folder.h"

#include <cerrno>

namespace vm {

std::optional<FileError> CheckDataFolder(const std::filesystem::path& folder) {
    if (folder.is_absolute())
        return std::nullopt;
    return FileError{EINVAL, "The data folder \"" + folder.string() + "\" is not a full path"};
}

} // namespace vm
