#include "platform/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

namespace {

const QString KeyPrefix = QStringLiteral("vellumark-");
const QString MarkSuffix = QStringLiteral(".lock");

int OpenLockFile(const QString& path, int flags, mode_t mode) {
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NOFOLLOW, mode);
}

} // namespace

bool IsPrivateFolder(const QString& folder) {
    struct stat info {};
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0777) == 0700;
}

QString InstanceRuntimeFolder() {
    // Not $XDG_RUNTIME_DIR: a start from a terminal under "sudo -u", an autostart or a
    // desktop that does not set it must find the same socket as a start that has it.
    const auto uid = static_cast<unsigned long>(::getuid());
    const QString session = QStringLiteral("/run/user/%1").arg(uid);
    if (IsPrivateFolder(session))
        return session;
    const QString own = QStringLiteral("/tmp/vellumark-%1").arg(uid);
    ::mkdir(QFile::encodeName(own).constData(), 0700); // may exist; checked below
    // Someone else may have made it first, or made it a link: then it is not used.
    return IsPrivateFolder(own) ? own : QString();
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

QString InstanceSocketPath(const QString& runtimeFolder, const QString& dataFolder) {
    return runtimeFolder.isEmpty()
               ? QString()
               : QDir(runtimeFolder).filePath(InstanceKey(dataFolder) + QStringLiteral(".socket"));
}

QString StoreLockPath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("vellumark.lock"));
}

InstanceLock::InstanceLock(QString dataFolder, QString runtimeFolder)
    : m_dataFolder(std::move(dataFolder)), m_runtimeFolder(std::move(runtimeFolder)) {}

InstanceLock::~InstanceLock() {
    // Closing drops the locks. The files stay: removing a lock file that another start has
    // just opened would let two processes each lock a file of that name.
    if (m_markFd >= 0)
        ::close(m_markFd);
    if (m_storeFd >= 0)
        ::close(m_storeFd);
}

InstanceLock::Result InstanceLock::TryTake() {
    if (Held())
        return m_last = Result::Taken;
    std::error_code ignored;
    std::filesystem::create_directories(m_dataFolder.toStdString(), ignored);
    // Opened for reading only: a lock file made by another user account of a shared stick
    // can still be locked.
    const int fd = OpenLockFile(StoreLockPath(m_dataFolder), O_RDONLY | O_CREAT, 0644);
    if (fd < 0)
        return m_last = Result::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return m_last = error == EWOULDBLOCK ? Result::HeldByAnother : Result::Unavailable;
    }
    m_storeFd = fd;
    MarkRunning();
    return m_last = Result::Taken;
}

void InstanceLock::MarkRunning() {
    if (m_runtimeFolder.isEmpty())
        return;
    m_markPath = QDir(m_runtimeFolder).filePath(InstanceKey(m_dataFolder) + MarkSuffix);
    const int fd = OpenLockFile(m_markPath, O_RDWR | O_CREAT, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_markFd = fd;
}

bool AnyInstanceRunning(const QString& runtimeFolder) {
    if (runtimeFolder.isEmpty())
        return false;
    const QDir folder(runtimeFolder);
    const QStringList marks =
        folder.entryList({KeyPrefix + QStringLiteral("*") + MarkSuffix}, QDir::Files);
    for (const QString& name : marks) {
        const int fd = OpenLockFile(folder.filePath(name), O_RDONLY, 0);
        if (fd < 0)
            continue;
        const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        if (held)
            return true;
    }
    return false;
}

} // namespace vm
