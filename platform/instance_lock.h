#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace vm {

// The user's private folder for the program's lock files and sockets: $XDG_RUNTIME_DIR, or
// Qt's per-user runtime folder (mode 0700, owned by the user) when that is unset. Empty
// when neither is usable; the program then takes no lock.
QString PrivateRuntimeFolder();

// "vellumark-" and a hash of the data folder: the lock file and the socket of the instance
// that runs on that store are named by it.
QString InstanceKey(const QString& dataFolder);
// Full paths in PrivateRuntimeFolder(); empty when there is no such folder.
QString InstanceLockPath(const QString& dataFolder);
QString InstanceSocketPath(const QString& dataFolder);

// Tells whether another instance of the program runs on the same data folder. The running
// program holds a lock file in the user's private runtime folder for its lifetime.
class InstanceLock {
public:
    explicit InstanceLock(const QString& dataFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when the lock was already held by another living process.
    bool AnotherInstanceRunning() const { return m_another; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_another = false;
};

// True when any instance of the program runs for this user, on whatever data folder (the
// update hand-over asks this before a data folder is chosen and before this process holds
// a lock of its own).
bool AnyInstanceRunning();

} // namespace vm
