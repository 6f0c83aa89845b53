/*
 * POSIX helpers that the saving and reading code builds on. A save runs CreateTemporaryFile,
 * wrapped in TemporaryFile, then WriteAll, Finish (fsync and close), a rename over the target,
 * Release and SyncFolder; ReplaceThroughTemporaryFile performs that sequence in this order.
 * Temporary names follow one pattern, which IsTemporaryFileName recognises so that
 * RemoveLeftoverTemporaryFiles can clear what interrupted saves left behind. ReadFileBytes keeps
 * its descriptor in a FileDescriptor so that each early return closes it.
 */
#include "core/files/posix_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileDescriptor::Close() {
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

int CreateTemporaryFile(const std::filesystem::path& folder, const std::string& name,
                        std::filesystem::path& path) {
    // The counter is shared by every call in the process, so two saves of one name get different
    // suffixes; the process id in base keeps processes apart.
    static std::atomic<unsigned> counter{0};
    const std::string base = "." + name + ".tmp-" + std::to_string(::getpid()) + "-";
    // O_EXCL fails with EEXIST when the name is taken, and only that error moves on to the next
    // number. Success or any other error returns at once, and after 100 taken names the call gives
    // up with EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder / (base + std::to_string(counter.fetch_add(1)));
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

TemporaryFile::TemporaryFile(const std::filesystem::path& folder, const std::string& name)
    : m_file(CreateTemporaryFile(folder, name, m_path)), m_created(m_file.IsOpen()) {}

TemporaryFile::~TemporaryFile() {
    if (!m_created)
        return;
    const int saved = errno; // a caller may still be reporting a failure
    if (m_file.IsOpen())
        m_file.Close();
    ::unlink(m_path.c_str());
    errno = saved;
}

int TemporaryFile::Finish() {
    if (::fsync(m_file.Get()) != 0)
        return errno;
    return m_file.Close();
}

std::filesystem::path TemporaryFile::Release() {
    // After Release the destructor leaves the name alone; it is called once the rename has moved
    // the file away, when m_path no longer names it.
    m_created = false;
    return m_path;
}

bool IsTemporaryFileName(std::string_view name) {
    constexpr std::string_view Mark = ".tmp-";
    if (name.size() < 2 || name[0] != '.')
        return false;
    // rfind takes the last mark, so a name that itself contains ".tmp-" still splits at the
    // suffix. Example: ".notes.tmp-123-4" has its mark at 6 and tail "123-4", both parts digits,
    // so it matches. "..tmp-1-2" has its mark at 1 and is refused, because at least one character
    // must stand between the leading dot and the mark.
    const std::size_t mark = name.rfind(Mark);
    if (mark == std::string_view::npos || mark < 2)
        return false;
    const std::string_view tail = name.substr(mark + Mark.size());
    const std::size_t dash = tail.find('-');
    auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash != std::string_view::npos && digits(tail.substr(0, dash)) &&
           digits(tail.substr(dash + 1));
}

int RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder,
                                 std::chrono::system_clock::time_point now,
                                 std::chrono::seconds minimumAge) {
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryFileName(name))
            continue;
        struct stat info {};
        // lstat examines the name itself, so a link or folder with a matching name is skipped
        // rather than followed or removed.
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const auto modified = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(info.st_mtim.tv_sec) +
                std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        // Only files strictly older than minimumAge are removed: with the default 60 seconds, a
        // file modified exactly 60 seconds ago stays.
        if (now - modified <= minimumAge)
            continue;
        if (::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    // write may take fewer bytes than asked for; the loop resumes from done until every byte is
    // written, and it retries a call that a signal interrupted.
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

int ReplaceThroughTemporaryFile(const std::filesystem::path& folder,
                                const std::filesystem::path& file, std::string_view bytes,
                                const std::filesystem::path& keepModeOf) {
    TemporaryFile temp(folder, file.filename().string());
    if (!temp.IsOpen())
        return errno;
    struct stat old {};
    // stat follows links, so keepModeOf may be a link to the old file. Its permission bits are
    // copied, setuid, setgid and sticky included; otherwise the new file gets 0666 less the umask.
    if (!keepModeOf.empty() && ::stat(keepModeOf.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(temp.Get(), old.st_mode & 07777);
    if (const int error = WriteAll(temp.Get(), bytes); error != 0)
        return error;
    if (const int error = temp.Finish(); error != 0)
        return error;
    if (::rename(temp.Path().c_str(), file.c_str()) != 0)
        return errno;
    // Release comes only after a successful rename, so any failure before it still makes temp's
    // destructor remove the partial file and leave file untouched.
    temp.Release();
    SyncFolder(folder);
    return 0;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen())
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return std::nullopt;
    if (!S_ISREG(info.st_mode)) {
        errno = EISDIR;
        return std::nullopt;
    }

    // Read straight into the string; the size is only a hint, as the file may change (and
    // the system's own files report none).
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    // The extra byte lets a file of unchanged size reach its end without a resize. For a 10-byte
    // file the buffer holds 11, the first read fills 10 and the next returns 0. Should the file
    // grow past the buffer, it doubles plus 4096, so 11 becomes 4118.
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2 + 4096);
        const ssize_t got = ::read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

std::optional<std::string> ReadFileBounded(const std::filesystem::path& file,
                                           std::uintmax_t limit) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > limit)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read means the file shrank after file_size, and a byte left to peek means it grew.
    // Either way the result is nothing rather than a mixed copy.
    if (static_cast<std::uintmax_t>(in.gcount()) != size || in.peek() != EOF)
        return std::nullopt;
    return bytes;
}

} // namespace vm
