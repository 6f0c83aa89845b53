#include "platform/instance_lock.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <QDir>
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
        ASSERT_TRUE(m_fallback.isValid());
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            m_oldRuntime = old;
        }
        ::setenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        if (m_oldRuntime) {
            ::setenv("XDG_RUNTIME_DIR", m_oldRuntime->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }

    QString LockPath() const { return QDir(m_runtime.path()).filePath(u"vellumark.lock"_s); }

    QTemporaryDir m_runtime;
    QTemporaryDir m_fallback;
    std::optional<std::string> m_oldRuntime;
};

TEST_F(InstanceLockTest, FirstInstanceHoldsTheLockUntilItEnds) {
    {
        const InstanceLock first(m_fallback.path());
        EXPECT_FALSE(first.AnotherInstanceRunning());
        EXPECT_TRUE(QFileInfo::exists(LockPath()));

        const InstanceLock second(m_fallback.path());
        EXPECT_TRUE(second.AnotherInstanceRunning());
    }
    EXPECT_FALSE(QFileInfo::exists(LockPath()));
    const InstanceLock later(m_fallback.path());
    EXPECT_FALSE(later.AnotherInstanceRunning());
}

TEST_F(InstanceLockTest, WithoutRuntimeFolderTheFallbackFolderHoldsTheLock) {
    ::unsetenv("XDG_RUNTIME_DIR");
    const InstanceLock first(m_fallback.path());
    EXPECT_FALSE(first.AnotherInstanceRunning());
    EXPECT_TRUE(QFileInfo::exists(QDir(m_fallback.path()).filePath(u"vellumark.lock"_s)));
    EXPECT_FALSE(QFileInfo::exists(LockPath()));
    const InstanceLock second(m_fallback.path());
    EXPECT_TRUE(second.AnotherInstanceRunning());
}

// Runs a child process that takes the lock, tells the parent, and waits until the parent
// closes its end of the pipe. keepFile: the child ends without releasing the lock, as a
// crashed program would.
class LockingChild {
public:
    LockingChild(const QString& fallback, bool keepFile) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            auto lock = std::make_unique<InstanceLock>(fallback);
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
    LockingChild child(m_fallback.path(), false);
    ASSERT_TRUE(child.GotLock());
    {
        const InstanceLock mine(m_fallback.path());
        EXPECT_TRUE(mine.AnotherInstanceRunning());
    }
    child.Finish();
    const InstanceLock after(m_fallback.path());
    EXPECT_FALSE(after.AnotherInstanceRunning());
}

TEST_F(InstanceLockTest, LockLeftByADeadProcessIsTakenOver) {
    LockingChild child(m_fallback.path(), true);
    ASSERT_TRUE(child.GotLock());
    child.Finish();
    ASSERT_TRUE(QFileInfo::exists(LockPath())) << "the dead process left its lock file";

    const InstanceLock mine(m_fallback.path());
    EXPECT_FALSE(mine.AnotherInstanceRunning());
    const InstanceLock second(m_fallback.path());
    EXPECT_TRUE(second.AnotherInstanceRunning()) << "the stale lock now belongs to this process";
}

} // namespace
} // namespace vm
