#include "platform/instance_lock.h"

#include <QDir>
#include <QLockFile>

namespace vm {
namespace {

QString LockFolder(const QString& fallbackFolder) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        return runtime;
    }
    return fallbackFolder.isEmpty() ? QDir::tempPath() : fallbackFolder;
}

} // namespace

InstanceLock::InstanceLock(const QString& fallbackFolder)
    : m_lock(std::make_unique<QLockFile>(
          QDir(LockFolder(fallbackFolder)).filePath(QStringLiteral("vellumark.lock")))) {
    // The lock is held for the program's whole life, so its age says nothing; only a lock
    // whose process has died counts as stale and is taken over.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_another = m_lock->error() == QLockFile::LockFailedError;
    }
}

InstanceLock::~InstanceLock() = default;

} // namespace vm
