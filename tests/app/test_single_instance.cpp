#include "app/single_instance.h"
#include "platform/instance_channel.h"
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace vm {
namespace {

using namespace std::chrono_literals;

// A later start, run on its own thread (as it would run in its own process) while this
// thread plays the running copy and lets its events run.
class LaterStart {
public:
    LaterStart(const QString& runtime, const QString& data, HandOverTiming timing) {
        m_thread = std::thread([this, runtime, data, timing] {
            SingleInstance start(runtime);
            m_outcome = start.HandOverOrListen(data.toStdString(), {"dir:E", "/tmp/maths.vmst"},
                                               "/", {}, timing);
            m_done = true;
        });
    }
    ~LaterStart() { Join(); }
    LaterStart(const LaterStart&) = delete;
    LaterStart& operator=(const LaterStart&) = delete;

    bool Done() const { return m_done; }
    // Lets this thread's events run until the start has its outcome.
    SingleInstance::Outcome Finish() {
        while (!m_done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Join();
        return m_outcome;
    }

private:
    void Join() {
        if (m_thread.joinable())
            m_thread.join();
    }

    std::thread m_thread;
    std::atomic<bool> m_done{false};
    SingleInstance::Outcome m_outcome = SingleInstance::Outcome::NoAnswer;
};

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid() && m_data.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Socket() const { return InstanceSocketPath(m_runtime.path(), m_data.path()); }
    // Lets events run for a while, so that zero timers of the server fire.
    static void RunEventsFor(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    static HandOverTiming Quick() {
        HandOverTiming timing;
        timing.Patience = 20s;
        timing.FirstPause = 5ms;
        timing.LongestPause = 50ms;
        timing.AnswerTimeoutMs = 2000;
        return timing;
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_data;
    std::vector<QStringList> m_received;
};

// The running copy holds the lock but listens only a moment later (it is still starting):
// the later start keeps asking until it is heard.
TEST_F(SingleInstanceTest, AStartWaitsUntilTheRunningCopyListens) {
    InstanceLock running(m_data.path(), m_runtime.path());
    ASSERT_EQ(running.TryTake(), InstanceLock::Result::Taken);
    LaterStart later(m_runtime.path(), m_data.path(), Quick());
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(later.Done());

    InstanceServer server(
        [this](const QStringList& arguments) { m_received.push_back(arguments); });
    ASSERT_TRUE(server.Listen(Socket()));
    EXPECT_EQ(later.Finish(), SingleInstance::Outcome::HandedOver);
    RunEventsFor(50ms);
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0],
              (QStringList{QStringLiteral("dir:E"), QStringLiteral("/tmp/maths.vmst")}));
}

// The running copy ends without having taken the arguments: the later start runs itself.
TEST_F(SingleInstanceTest, AStartBecomesTheRunningCopyWhenTheLockComesFree) {
    auto running = std::make_unique<InstanceLock>(m_data.path(), m_runtime.path());
    ASSERT_EQ(running->TryTake(), InstanceLock::Result::Taken);
    LaterStart later(m_runtime.path(), m_data.path(), Quick());
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(later.Done());
    running.reset();
    EXPECT_EQ(later.Finish(), SingleInstance::Outcome::Listening);
}

// A running copy too busy to answer in time gets the same start several times; it runs
// it once.
TEST_F(SingleInstanceTest, AStartAskingAgainIsRunOnce) {
    SingleInstance running(m_runtime.path());
    ASSERT_EQ(running.HandOverOrListen(
                  m_data.path().toStdString(), {}, "/",
                  [this](const QStringList& arguments) { m_received.push_back(arguments); }),
              SingleInstance::Outcome::Listening);
    HandOverTiming impatient = Quick();
    impatient.AnswerTimeoutMs = 100;
    LaterStart later(m_runtime.path(), m_data.path(), impatient);
    std::this_thread::sleep_for(600ms); // busy: no event runs
    EXPECT_EQ(later.Finish(), SingleInstance::Outcome::HandedOver);
    RunEventsFor(200ms);
    EXPECT_EQ(m_received.size(), 1u);
}

// Nobody answers and the lock stays taken: after its patience the start gives up, and
// says what was not opened.
TEST_F(SingleInstanceTest, AStartWithoutAnswerGivesUpAndNamesTheFile) {
    InstanceLock running(m_data.path(), m_runtime.path());
    ASSERT_EQ(running.TryTake(), InstanceLock::Result::Taken);
    HandOverTiming brief = Quick();
    brief.Patience = 200ms;
    LaterStart later(m_runtime.path(), m_data.path(), brief);
    EXPECT_EQ(later.Finish(), SingleInstance::Outcome::NoAnswer);
    EXPECT_TRUE(UnansweredHandOverText({"dir:E", "/tmp/maths.vmst"})
                    .contains(QStringLiteral("/tmp/maths.vmst was not opened")));
}

// A running copy that is ending stops listening: later starts wait for its lock instead of
// handing their arguments to a program that will not run them.
TEST_F(SingleInstanceTest, AnEndingCopyTakesNoMoreArguments) {
    auto running = std::make_unique<SingleInstance>(m_runtime.path());
    ASSERT_EQ(running->HandOverOrListen(
                  m_data.path().toStdString(), {}, "/",
                  [this](const QStringList& arguments) { m_received.push_back(arguments); }),
              SingleInstance::Outcome::Listening);
    running->StopListening();
    LaterStart later(m_runtime.path(), m_data.path(), Quick());
    RunEventsFor(300ms);
    EXPECT_FALSE(later.Done());
    running.reset();
    EXPECT_EQ(later.Finish(), SingleInstance::Outcome::Listening);
    EXPECT_TRUE(m_received.empty());
}

} // namespace
} // namespace vm
