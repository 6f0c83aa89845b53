#include "platform/instance_lock.h"
#include "tests/support/scoped_env.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vm {
namespace {

using namespace Qt::StringLiterals;

// A data folder, a second one, and a private runtime folder for the marks.
class InstanceLockTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_data.isValid());
        ASSERT_TRUE(m_otherData.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_data; // the data folder the instances run on
    QTemporaryDir m_otherData;
};

TEST_F(InstanceLockTest, FirstInstanceHoldsTheStoreLockUntilItEnds) {
    {
        InstanceLock first(m_data.path(), m_runtime.path());
        EXPECT_EQ(first.TryTake(), InstanceLock::Result::Taken);
        EXPECT_TRUE(QFileInfo::exists(StoreLockPath(m_data.path())));
        EXPECT_TRUE(StoreLockPath(m_data.path()).startsWith(m_data.path() + u"/"_s));

        InstanceLock second(m_data.path(), m_runtime.path());
        EXPECT_EQ(second.TryTake(), InstanceLock::Result::HeldByAnother);
        EXPECT_TRUE(second.AnotherInstanceRunning());
        // Another data folder is another store: its instance may run beside.
        InstanceLock other(m_otherData.path(), m_runtime.path());
        EXPECT_EQ(other.TryTake(), InstanceLock::Result::Taken);
    }
    InstanceLock later(m_data.path(), m_runtime.path());
    EXPECT_EQ(later.TryTake(), InstanceLock::Result::Taken);
}

// The lock is in the store: a start that finds another runtime folder (or none) meets it
// all the same, and so does one that reaches the store through a link.
TEST_F(InstanceLockTest, TheLockDoesNotDependOnTheRuntimeFolder) {
    QTemporaryDir otherRuntime;
    InstanceLock first(m_data.path(), m_runtime.path());
    ASSERT_EQ(first.TryTake(), InstanceLock::Result::Taken);
    InstanceLock elsewhere(m_data.path(), otherRuntime.path());
    EXPECT_EQ(elsewhere.TryTake(), InstanceLock::Result::HeldByAnother);
    InstanceLock none(m_data.path(), QString());
    EXPECT_EQ(none.TryTake(), InstanceLock::Result::HeldByAnother);
    const QString link = m_otherData.path() + u"/link"_s;
    ASSERT_TRUE(QFile::link(m_data.path(), link));
    InstanceLock throughLink(link, QString());
    EXPECT_EQ(throughLink.TryTake(), InstanceLock::Result::HeldByAnother);
}

// The first start makes the store's folder; the lock is taken before anything is loaded.
TEST_F(InstanceLockTest, AMissingDataFolderIsMadeForTheLock) {
    const QString store = m_data.path() + u"/Harrowmere/Vellumark"_s;
    InstanceLock first(store, m_runtime.path());
    EXPECT_EQ(first.TryTake(), InstanceLock::Result::Taken);
    EXPECT_TRUE(QFileInfo(store).isDir());
}

TEST_F(InstanceLockTest, OneStoreReachedByTwoSpellingsHasOneKey) {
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
    EXPECT_EQ(InstanceSocketPath(QString(), m_data.path()), QString());
}

// A start from a desktop that sets XDG_RUNTIME_DIR and one from a terminal that does not
// find the same socket folder.
TEST_F(InstanceLockTest, TheSocketFolderIsFoundTheSameWayWhateverTheEnvironment) {
    std::optional<QString> with;
    {
        const test::ScopedEnv runtime("XDG_RUNTIME_DIR",
                                      m_runtime.path().toLocal8Bit().constData());
        with = InstanceRuntimeFolder();
    }
    const test::ScopedEnv unset("XDG_RUNTIME_DIR", nullptr);
    const test::ScopedEnv tmpdir("TMPDIR", m_otherData.path().toLocal8Bit().constData());
    const QString without = InstanceRuntimeFolder();
    ASSERT_FALSE(without.isEmpty());
    EXPECT_EQ(*with, without);
    EXPECT_TRUE(IsPrivateFolder(without));
    EXPECT_FALSE(without.startsWith(m_runtime.path()));
    EXPECT_FALSE(without.startsWith(m_otherData.path()));
}

TEST_F(InstanceLockTest, OnlyTheUsersOwnClosedFolderIsPrivate) {
    struct Case {
        const char* name;
        std::function<QString(const QString& base)> make;
        bool privateFolder;
    };
    const Case cases[] = {
        {"mode 0700",
         [](const QString& base) {
             const QString folder = base + u"/closed"_s;
             ::mkdir(folder.toLocal8Bit().constData(), 0700);
             return folder;
         },
         true},
        {"mode 0755",
         [](const QString& base) {
             const QString folder = base + u"/open"_s;
             ::mkdir(folder.toLocal8Bit().constData(), 0700);
             ::chmod(folder.toLocal8Bit().constData(), 0755);
             return folder;
         },
         false},
        {"a link to a closed folder",
         [](const QString& base) {
             const QString folder = base + u"/target"_s;
             ::mkdir(folder.toLocal8Bit().constData(), 0700);
             QFile::link(folder, base + u"/link"_s);
             return base + u"/link"_s;
         },
         false},
        {"a file",
         [](const QString& base) {
             QFile file(base + u"/file"_s);
             (void)file.open(QIODevice::WriteOnly);
             return file.fileName();
         },
         false},
        {"missing", [](const QString& base) { return base + u"/missing"_s; }, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir base;
        EXPECT_EQ(IsPrivateFolder(c.make(base.path())), c.privateFolder) << c.name;
    }
}

// Runs a child process that takes the lock, tells the parent, and waits until the parent
// closes its end of the pipe; environment: XDG_RUNTIME_DIR in the child, or unset.
class LockingChild {
public:
    LockingChild(const QString& dataFolder, const char* runtimeVariable) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            if (runtimeVariable != nullptr)
                ::setenv("XDG_RUNTIME_DIR", runtimeVariable, 1);
            else
                ::unsetenv("XDG_RUNTIME_DIR");
            auto lock = std::make_unique<InstanceLock>(dataFolder);
            const char got = lock->TryTake() == InstanceLock::Result::Taken ? 'y' : 'n';
            (void)::write(ready[1], &got, 1);
            char ignored = 0;
            (void)::read(release[0], &ignored, 1);
            ::_exit(0); // without releasing anything, as a crashed program would end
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

// One start with XDG_RUNTIME_DIR and one without never run side by side on one store, in
// either order; a lock left by a process that died is free again.
TEST_F(InstanceLockTest, StartsWithAndWithoutRuntimeVariableExcludeEachOther) {
    const QByteArray runtime = m_runtime.path().toLocal8Bit();
    for (const bool childHasVariable : {true, false}) {
        LockingChild child(m_data.path(), childHasVariable ? runtime.constData() : nullptr);
        ASSERT_TRUE(child.GotLock());
        {
            const test::ScopedEnv variable("XDG_RUNTIME_DIR",
                                           childHasVariable ? nullptr : runtime.constData());
            InstanceLock mine(m_data.path());
            EXPECT_EQ(mine.TryTake(), InstanceLock::Result::HeldByAnother) << childHasVariable;
        }
        child.Finish();
        InstanceLock after(m_data.path());
        EXPECT_EQ(after.TryTake(), InstanceLock::Result::Taken) << childHasVariable;
    }
    // The marks these locks left in the user's runtime folder.
    QFile::remove(QDir(InstanceRuntimeFolder()).filePath(InstanceKey(m_data.path()) + u".lock"_s));
}

TEST_F(InstanceLockTest, AnyInstanceRunningSeesAnInstanceOnAnyStore) {
    EXPECT_FALSE(AnyInstanceRunning(m_runtime.path()));
    {
        InstanceLock running(m_otherData.path(), m_runtime.path());
        ASSERT_EQ(running.TryTake(), InstanceLock::Result::Taken);
        EXPECT_TRUE(AnyInstanceRunning(m_runtime.path()));
    }
    EXPECT_FALSE(AnyInstanceRunning(m_runtime.path()));
}

} // namespace
} // namespace vm
