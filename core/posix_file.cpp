/*
 * Small POSIX helpers: an owner that closes a descriptor once, creation of a new temporary file in
 * a folder, and a write loop that sends a whole buffer.
 */
#include "core/posix_file.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <unistd.h>

namespace vm {

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileDescriptor::Close() {
    const int fd = m_fd;
    // Cleared before closing, so the destructor never closes the descriptor again, even when close
    // fails.
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

int CreateTemporaryFile(const std::filesystem::path& folder, const std::string& name,
                        std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    // Names look like "." + name + ".tmp-" + pid + "-" + counter. O_EXCL refuses an existing file,
    // so a collision moves on to the next counter value, while any other failure returns -1 with
    // errno at once. path holds the last name tried.
    const std::string base = "." + name + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder / (base + std::to_string(counter.fetch_add(1)));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A partial write advances done, and the loop sends the rest.
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace vm
