#pragma once

#include <csignal>
#include <sys/resource.h>

namespace vm::test {

// Lets no file grow beyond a few bytes while it lives, which makes writes fail the way a
// full disk does, also for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace vm::test
