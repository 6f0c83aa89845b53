#pragma once

#include <string_view>

namespace vm {

// Owns a POSIX file descriptor and closes it once.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closes now so that a failing close can be reported; returns errno or 0.
    int Close();

private:
    int m_fd;
};

// Writes all bytes, going on after interruptions; returns errno of a failure, or 0.
int WriteAll(int fd, std::string_view bytes);

} // namespace vm
