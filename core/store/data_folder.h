#pragma once

#include "core/files/file_error.h"

#include <filesystem>
#include <optional>

namespace vm {

// The store's files are loaded and saved only in an absolute data folder: an empty or
// relative one would make every load and save work on whatever directory the process
// happens to run in. Gives the error to report, or nothing when folder is usable.
std::optional<FileError> CheckDataFolder(const std::filesystem::path& folder);

} // namespace vm
