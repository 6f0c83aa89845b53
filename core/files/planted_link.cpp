/*
 * Decides whether a save may follow a symbolic link by examining the link itself with lstat and
 * the folder holding it with stat. A link is refused only when another user owns it and it lies in
 * a sticky, world-writable folder that belongs to someone other than the link's owner.
 */
#include "core/files/planted_link.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace vm {

std::optional<FileError> CheckLinkMayBeFollowed(const std::filesystem::path& link) {
    struct stat linkInfo {};
    if (::lstat(link.c_str(), &linkInfo) != 0 || !S_ISLNK(linkInfo.st_mode))
        return std::nullopt; // no link to follow; the save itself reports a missing folder
    if (linkInfo.st_uid == ::geteuid())
        return std::nullopt;

    const std::filesystem::path parent = link.parent_path();
    struct stat folderInfo {};
    if (::stat(parent.empty() ? "." : parent.c_str(), &folderInfo) != 0)
        return FileErrorFromErrno(errno);
    // Both bits must be set: a folder that is only sticky, or only writable by everyone, lets the
    // link through.
    constexpr mode_t Shared = S_ISVTX | S_IWOTH;
    if ((folderInfo.st_mode & Shared) != Shared || folderInfo.st_uid == linkInfo.st_uid)
        return std::nullopt;

    FileError refused = FileErrorFromErrno(EACCES);
    refused.Description += ": \"" + link.filename().string() +
                           "\" is a link that another user made in a shared folder, and it is "
                           "not followed. Choose another name";
    return refused;
}

} // namespace vm
