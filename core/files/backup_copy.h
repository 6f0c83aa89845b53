#pragma once

#include "core/files/file_error.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// Each store keeps the copies that a synchronisation replaced in this folder, the newest
// ReplacedCopiesKept per file, so that work done on two computers is never lost.
inline constexpr std::string_view ReplacedFolderName = "Replaced";
inline constexpr std::size_t ReplacedCopiesKept = 10;

// Copies source over target so that target is never seen half-written: the bytes go to a
// temporary file beside target, are flushed, given the source's modification time and
// renamed into place. A target that already exists is first kept in the "Replaced" folder
// beside it; when that fails nothing is replaced. On failure target is as it was.
// A target that is a symbolic link keeps being one: its target is replaced. keptCopy, when
// given, receives the path of the copy kept in "Replaced" (left alone when none was needed).
std::optional<FileError> CopyOverKeepingReplaced(const std::filesystem::path& source,
                                                 const std::filesystem::path& target,
                                                 std::chrono::system_clock::time_point now,
                                                 std::filesystem::path* keptCopy = nullptr);

// "2026-12-12 21-06-57": the local date and time that kept copies carry in their names.
std::string LocalStamp(std::chrono::system_clock::time_point now);

// "Projects 2026-12-12 21-06-57.txt", "Portable Settings 2026-12-12 21-06-57": the file's
// name with the local date and time of the replacement.
std::string ReplacedCopyName(std::string_view fileName, std::chrono::system_clock::time_point now);

// Keeps a copy of file (with its modification time) in replacedFolder and removes the
// oldest copies of the same file beyond ReplacedCopiesKept.
std::optional<FileError> KeepReplacedCopy(const std::filesystem::path& file,
                                          const std::filesystem::path& replacedFolder,
                                          std::chrono::system_clock::time_point now,
                                          std::filesystem::path* keptCopy = nullptr);

// Copies source to target, which must not exist yet, so that target is either complete or
// absent: a partial copy (a full disk) is removed. Keeps the source's modification time.
std::optional<FileError> CopyToNewFile(const std::filesystem::path& source,
                                       const std::filesystem::path& target);

// Copies source into folder, the same way, under the first of nameFor(1), nameFor(2), ...
// nameFor(lastNumber) that is free; a name taken meanwhile by someone else is skipped, never
// replaced. copy receives the path. Both kinds of kept copy, the stamped copies of replaced
// files and of damaged files, are made this way.
std::optional<FileError> CopyToFreeName(const std::filesystem::path& source,
                                        const std::filesystem::path& folder,
                                        const std::function<std::string(int number)>& nameFor,
                                        int lastNumber, std::filesystem::path& copy);

} // namespace vm
