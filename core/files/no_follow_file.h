#pragma once

#include "core/files/file_error.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// Files on a drive that someone else may have prepared (a backup stick) are reached without
// following symbolic links: a link there could name any file of the user's, which must be
// neither read onto the stick nor written over.

// What a name in a folder is, without following a link.
enum class EntryKind { Missing, File, Folder, Link, Other };
// Nothing, with errno set, when the name cannot be examined.
std::optional<EntryKind> EntryKindOf(const std::filesystem::path& path);

// The bytes of a regular file, opened without following a link. Nothing, with errno set,
// for a link (ELOOP), a folder (EISDIR), a file larger than limit (EFBIG) or a failed read.
std::optional<std::string> ReadFileNoFollow(const std::filesystem::path& file,
                                            std::uintmax_t limit);

// The same file decoded as the data files are (ReadText).
std::optional<std::string> ReadTextNoFollow(const std::filesystem::path& file,
                                            std::uintmax_t limit);

// Replaces file with bytes without following a link: a link or a folder in its place is
// refused (ELOOP, EISDIR). The old file is first kept in replacedFolder (which must not be a
// link either), as CopyOverKeepingReplaced keeps it, unless replacedFolder is empty; the new bytes
// go to a new temporary file that is renamed over the name. keptCopy receives the kept copy's path,
// if any.
std::optional<FileError> ReplaceFileNoFollow(const std::filesystem::path& file,
                                             std::string_view bytes,
                                             const std::filesystem::path& replacedFolder,
                                             std::chrono::system_clock::time_point now,
                                             std::filesystem::path* keptCopy = nullptr);

} // namespace vm
