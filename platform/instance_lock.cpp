#include "platform/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace vm {

namespace {

const QString LockSuffix = QStringLiteral(".lock");
const QString KeyPrefix = QStringLiteral("vellumark-");

QLockFile* NewLock(const QString& path) {
    auto* lock = new QLockFile(path);
    // The lock is held for the program's whole life, so its age says nothing; only a lock
    // whose process has died counts as stale and is taken over.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

QString PrivateRuntimeFolder() {
    // Qt checks that the folder belongs to the user and that nobody else may enter it; when
    // XDG_RUNTIME_DIR is unset it makes such a folder under the temporary folder. A folder
    // that others can enter would let them block or imitate the program.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    const QFileInfo info(folder);
    if (!info.isDir() || info.ownerId() != ::getuid() ||
        (info.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                               QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup)))
        return {};
    return folder;
}

QString InstanceKey(const QString& dataFolder) {
    // The first start may make the folder, so the part that exists is resolved and the rest
    // kept: one store gets one key before and after, whatever links lead to it.
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(
        std::filesystem::absolute(dataFolder.toStdString(), error), error);
    QString folder = QDir::cleanPath(QString::fromStdString(resolved.string()));
    if (error || folder.isEmpty())
        folder = QDir::cleanPath(QDir(dataFolder).absolutePath());
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256);
    return KeyPrefix + QString::fromLatin1(hash.left(10).toHex());
}

QString InstanceLockPath(const QString& dataFolder) {
    const QString folder = PrivateRuntimeFolder();
    return folder.isEmpty() ? QString()
                            : QDir(folder).filePath(InstanceKey(dataFolder) + LockSuffix);
}

QString InstanceSocketPath(const QString& dataFolder) {
    const QString folder = PrivateRuntimeFolder();
    return folder.isEmpty()
               ? QString()
               : QDir(folder).filePath(InstanceKey(dataFolder) + QStringLiteral(".socket"));
}

InstanceLock::InstanceLock(const QString& dataFolder) {
    const QString path = InstanceLockPath(dataFolder);
    if (path.isEmpty())
        return;
    m_lock.reset(NewLock(path));
    if (!m_lock->tryLock(0))
        m_another = m_lock->error() == QLockFile::LockFailedError;
}

InstanceLock::~InstanceLock() = default;

bool AnyInstanceRunning() {
    const QString folder = PrivateRuntimeFolder();
    if (folder.isEmpty())
        return false;
    const QStringList locks =
        QDir(folder).entryList({KeyPrefix + QStringLiteral("*") + LockSuffix}, QDir::Files);
    for (const QString& name : locks) {
        std::unique_ptr<QLockFile> lock(NewLock(QDir(folder).filePath(name)));
        if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError)
            return true;
    }
    return false;
}

} // namespace vm
