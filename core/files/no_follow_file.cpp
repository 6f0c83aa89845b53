/*
 * Reads and replaces files without following a symbolic link at the final name.
 * OpenRegularNoFollow opens with O_NOFOLLOW and checks type and size on the open descriptor, so
 * the checks hold for the very file that is read. ReadFileNoFollow and ReadTextNoFollow both read
 * through it. ReplaceFileNoFollow checks the entry's kind with lstat, keeps a copy of an existing
 * file through KeepReplacedCopy, then writes through ReplaceThroughTemporaryFile.
 */
#include "core/files/no_follow_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/backup_copy.h"
#include "core/files/posix_file.h"
#include "core/files/text_file.h"

namespace vm {

namespace {

namespace fs = std::filesystem;

// Opens a regular file for reading without following a link; -1 with errno set otherwise.
int OpenRegularNoFollow(const fs::path& file, std::uintmax_t limit) {
    // O_NONBLOCK: a FIFO planted under the name must not hold the program.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // With O_NOFOLLOW, a symbolic link at the name makes open fail, on Linux with ELOOP.
    if (fd < 0)
        return -1;
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (!S_ISREG(info.st_mode))
        error = EINVAL;
    else if (static_cast<std::uintmax_t>(info.st_size) > limit)
        error = EFBIG;
    if (error != 0) {
        ::close(fd);
        // errno is set after close, so close cannot overwrite it.
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

// lstat looks at the entry itself, so a link is reported as Link. A missing entry or a missing
// folder on the way gives Missing; other failures give nothing, with errno set.
std::optional<EntryKind> EntryKindOf(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return EntryKind::Missing;
        return std::nullopt;
    }
    if (S_ISLNK(info.st_mode))
        return EntryKind::Link;
    if (S_ISDIR(info.st_mode))
        return EntryKind::Folder;
    if (S_ISREG(info.st_mode))
        return EntryKind::File;
    return EntryKind::Other;
}

std::optional<std::string> ReadFileNoFollow(const fs::path& file, std::uintmax_t limit) {
    FileDescriptor in(OpenRegularNoFollow(file, limit));
    if (!in.IsOpen())
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // The size is checked again while reading, since the file may have grown after fstat.
        if (bytes.size() > limit) {
            errno = EFBIG;
            return std::nullopt;
        }
    }
}

std::optional<std::string> ReadTextNoFollow(const fs::path& file, std::uintmax_t limit) {
    FileDescriptor in(OpenRegularNoFollow(file, limit));
    if (!in.IsOpen())
        return std::nullopt;
    // The file the descriptor holds, whatever the name now names: decoded as every data
    // file is.
    return ReadText(fs::path("/proc/self/fd") / std::to_string(in.Get()));
}

// Links, folders and other special entries are refused. A missing file is just written. Only an
// existing regular file is first kept, and only when replacedFolder is given and is not itself a
// link. A failure to keep the copy stops the write.
std::optional<FileError> ReplaceFileNoFollow(const fs::path& file, std::string_view bytes,
                                             const fs::path& replacedFolder,
                                             std::chrono::system_clock::time_point now,
                                             fs::path* keptCopy) {
    const auto kind = EntryKindOf(file);
    if (!kind)
        return FileErrorFromErrno(errno);
    if (*kind == EntryKind::Link)
        return FileErrorFromErrno(ELOOP);
    if (*kind == EntryKind::Folder)
        return FileErrorFromErrno(EISDIR);
    if (*kind == EntryKind::Other)
        return FileErrorFromErrno(EINVAL);
    if (*kind == EntryKind::File && !replacedFolder.empty()) {
        const auto keptIn = EntryKindOf(replacedFolder);
        if (!keptIn)
            return FileErrorFromErrno(errno);
        if (*keptIn == EntryKind::Link)
            return FileErrorFromErrno(ELOOP);
        if (auto failed = KeepReplacedCopy(file, replacedFolder, now, keptCopy))
            return failed;
    }
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (const int error = ReplaceThroughTemporaryFile(folder, file, bytes); error != 0)
        return FileErrorFromErrno(error);
    return std::nullopt;
}

} // namespace vm
