#pragma once

#include <filesystem>
#include <optional>

#include "core/files/file_error.h"

namespace vm {

// Whether a save may follow the symbolic link at link, by the rule Linux applies with
// fs.protected_symlinks: in a folder that is sticky and writable by everyone (/tmp, a shared
// folder), a link is followed only when its owner is the user or the folder's owner, so that
// a link another user planted there cannot turn a save into a write to the user's own files.
// A save that reads the link itself gets no help from the kernel, hence this check.
// Nothing when the link may be followed (or link is no link); EACCES with a description
// naming the link when it may not.
std::optional<FileError> CheckLinkMayBeFollowed(const std::filesystem::path& link);

} // namespace vm
