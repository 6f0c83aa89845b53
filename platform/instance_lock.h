#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace vm {

// Tells whether another instance of the program runs. The running program holds a lock
// file in $XDG_RUNTIME_DIR (or in fallbackFolder when that is unset) for its lifetime.
class InstanceLock {
public:
    explicit InstanceLock(const QString& fallbackFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when the lock was already held by another living process.
    bool AnotherInstanceRunning() const { return m_another; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_another = false;
};

} // namespace vm
