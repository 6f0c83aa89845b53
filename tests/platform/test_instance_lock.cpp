#include "platform/instance_lock.h"
#include "tests/support/scoped_env.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vm {
namespace {

using namespace Qt::StringLiterals;

// Points XDG_RUNTIME_DIR at a fresh folder for one test and restores it afterwards.
class InstanceLockTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_data.isValid());
        ASSERT_TRUE(m_otherData.isValid());
        m_runtimeVariable.emplace("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit().constData());
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override { m_runtimeVariable.reset(); }

    QString LockPath() const { return InstanceLockPath(m_data.path()); }

    QTemporaryDir m_runtime;
    QTemporaryDir m_data; // the data folder the instances run on
    QTemporaryDir m_otherData;
    std::optional<test::ScopedEnv> m_runtimeVariable;
};

TEST_F(InstanceLockTest, FirstInstanceHoldsTheLockUntilItEnds) {
    EXPECT_TRUE(LockPath().startsWith(m_runtime.path() + u"/vellumark-"_s));
    {
        const InstanceLock first(m_data.path());
        EXPECT_FALSE(first.AnotherInstanceRunning());
        EXPECT_TRUE(QFileInfo::exists(LockPath()));

        const InstanceLock second(m_data.path());
        EXPECT_TRUE(second.AnotherInstanceRunning());
        // Another data folder is another store: its instance may run beside.
        const InstanceLock other(m_otherData.path());
        EXPECT_FALSE(other.AnotherInstanceRunning());
    }
    EXPECT_FALSE(QFileInfo::exists(LockPath()));
    const InstanceLock later(m_data.path());
    EXPECT_FALSE(later.AnotherInstanceRunning());
}

TEST_F(InstanceLockTest, OneStoreReachedByTwoSpellingsHasOneLock) {
    EXPECT_EQ(InstanceKey(m_data.path()), InstanceKey(m_data.path() + u"/./"_s));
    // Through a link, and before the store's folder exists (the first start makes it).
    const QString link = m_otherData.path() + u"/link"_s;
    ASSERT_TRUE(QFile::link(m_data.path(), link));
    const QString store = u"/Harrowmere/Vellumark"_s;
    const QString before = InstanceKey(link + store);
    ASSERT_TRUE(QDir().mkpath(m_data.path() + store));
    EXPECT_EQ(InstanceKey(link + store), before);
    EXPECT_EQ(InstanceKey(m_data.path() + store), before);
    EXPECT_NE(InstanceKey(m_data.path()), InstanceKey(m_otherData.path()));
    EXPECT_NE(InstanceLockPath(m_data.path()), InstanceSocketPath(m_data.path()));
}

// Without XDG_RUNTIME_DIR the lock goes to a folder of this user that nobody else may
// enter, never into the data folder (which may be shared) nor straight into /tmp.
TEST_F(InstanceLockTest, WithoutRuntimeFolderTheLockStaysInAPrivateFolder) {
    ::unsetenv("XDG_RUNTIME_DIR");
    QTemporaryDir temporary;
    const test::ScopedEnv tmpdir("TMPDIR", temporary.path().toLocal8Bit().constData());
    const QString path = InstanceLockPath(m_data.path());
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo folder(QFileInfo(path).absolutePath());
    EXPECT_TRUE(folder.absoluteFilePath().startsWith(temporary.path() + u"/"_s));
    EXPECT_EQ(folder.ownerId(), ::getuid());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_FALSE(path.startsWith(m_data.path()));
    {
        const InstanceLock first(m_data.path());
        EXPECT_FALSE(first.AnotherInstanceRunning());
        const InstanceLock second(m_data.path());
        EXPECT_TRUE(second.AnotherInstanceRunning());
    }
}

// A runtime folder that others may enter is never used as it is: they could hold or fake
// the lock.
TEST_F(InstanceLockTest, ARuntimeFolderOpenToOthersIsRefused) {
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::WriteOther |
                                                QFile::ExeOther);
    const QString path = InstanceLockPath(m_data.path());
    if (path.startsWith(m_runtime.path())) { // only once made private again
        EXPECT_EQ(QFileInfo(m_runtime.path()).permissions() &
                      (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
    }
}

// Runs a child process that takes the lock, tells the parent, and waits until the parent
// closes its end of the pipe. keepFile: the child ends without releasing the lock, as a
// crashed program would.
class LockingChild {
public:
    LockingChild(const QString& dataFolder, bool keepFile) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            auto lock = std::make_unique<InstanceLock>(dataFolder);
            const char got = lock->AnotherInstanceRunning() ? 'n' : 'y';
            (void)::write(ready[1], &got, 1);
            char ignored = 0;
            (void)::read(release[0], &ignored, 1);
            if (keepFile) {
                (void)lock.release();
            }
            lock.reset();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char got = 0;
        m_gotLock = ::read(ready[0], &got, 1) == 1 && got == 'y';
        ::close(ready[0]);
    }
    ~LockingChild() { Finish(); }
    LockingChild(const LockingChild&) = delete;
    LockingChild& operator=(const LockingChild&) = delete;

    bool GotLock() const { return m_gotLock; }

    void Finish() {
        if (m_release >= 0) {
            ::close(m_release);
            m_release = -1;
        }
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_gotLock = false;
};

TEST_F(InstanceLockTest, LockHeldByAnotherProcessIsSeen) {
    LockingChild child(m_data.path(), false);
    ASSERT_TRUE(child.GotLock());
    {
        const InstanceLock mine(m_data.path());
        EXPECT_TRUE(mine.AnotherInstanceRunning());
    }
    child.Finish();
    const InstanceLock after(m_data.path());
    EXPECT_FALSE(after.AnotherInstanceRunning());
}

TEST_F(InstanceLockTest, LockLeftByADeadProcessIsTakenOver) {
    LockingChild child(m_data.path(), true);
    ASSERT_TRUE(child.GotLock());
    child.Finish();
    ASSERT_TRUE(QFileInfo::exists(LockPath())) << "the dead process left its lock file";

    const InstanceLock mine(m_data.path());
    EXPECT_FALSE(mine.AnotherInstanceRunning());
    const InstanceLock second(m_data.path());
    EXPECT_TRUE(second.AnotherInstanceRunning()) << "the stale lock now belongs to this process";
}

TEST_F(InstanceLockTest, AnyInstanceRunningSeesAnInstanceOnAnyStore) {
    EXPECT_FALSE(AnyInstanceRunning());
    LockingChild child(m_otherData.path(), false);
    ASSERT_TRUE(child.GotLock());
    EXPECT_TRUE(AnyInstanceRunning());
    child.Finish();
    EXPECT_FALSE(AnyInstanceRunning());
}

} // namespace
} // namespace vm
