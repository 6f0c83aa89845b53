#pragma once

#include <QString>

namespace vm {

// The folder of this user's hand-over sockets, found the same way whatever the environment
// says: /run/user/<uid> when it is the user's own folder that nobody else may enter, else
// /tmp/vellumark-<uid>, made with mode 0700 and checked the same way. Empty when neither
// is safe to use; starts then cannot hand over, but the store lock still keeps them apart.
QString InstanceRuntimeFolder();

// True when folder is a real folder (not a link), owned by this user, mode 0700.
bool IsPrivateFolder(const QString& folder);

// "vellumark-" and a hash of the data folder: the socket of the copy running on that store,
// and its mark in the runtime folder, are named by it.
QString InstanceKey(const QString& dataFolder);
// <runtimeFolder>/<key>.socket; empty when there is no runtime folder.
QString InstanceSocketPath(const QString& runtimeFolder, const QString& dataFolder);
// The file in the data folder that the running copy holds locked.
QString StoreLockPath(const QString& dataFolder);

// One running copy per store. The lock is an advisory lock on a file inside the data folder
// itself, so that every start on that store meets it, whatever its environment, and a store
// on a stick used from two user accounts is guarded as well. The system drops the lock when
// the process ends, however it ends.
class InstanceLock {
public:
    enum class Result {
        Taken,         // this process now runs on the store
        HeldByAnother, // another living process holds it
        Unavailable,   // no lock can be had here (a read-only folder, no lock support)
    };

    // runtimeFolder: where this copy also leaves a held mark for AnyInstanceRunning.
    InstanceLock(QString dataFolder, QString runtimeFolder = InstanceRuntimeFolder());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries once, without waiting; the data folder is made when it is missing. Once taken
    // the lock is kept until this object goes.
    Result TryTake();
    bool Held() const { return m_storeFd >= 0; }
    // Whether the last TryTake found another process holding the lock.
    bool AnotherInstanceRunning() const { return m_last == Result::HeldByAnother; }

private:
    void MarkRunning();

    QString m_dataFolder;
    QString m_runtimeFolder;
    QString m_markPath;
    int m_storeFd = -1;
    int m_markFd = -1;
    Result m_last = Result::Unavailable;
};

// True when any copy of the program runs for this user, on whatever data folder (the update
// hand-over asks this before a data folder is chosen).
bool AnyInstanceRunning(const QString& runtimeFolder = InstanceRuntimeFolder());

} // namespace vm
