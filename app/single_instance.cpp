/*
 * Decides whether this start runs or passes its arguments to a copy already running on the same
 * data folder. A per-data-folder lock, created on first use and kept in the object, decides which
 * copy runs. The holder listens on a socket path derived from the runtime and data folders, and a
 * later start sends its arguments there, retrying with growing pauses. StopListening closes that
 * server when the program ends.
 */
#include "app/single_instance.h"

#include "core/command_line.h"

#include <QUuid>

#include <algorithm>
#include <system_error>
#include <thread>

namespace vm {

namespace {

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

QStringList ArgumentsForHandOver(const std::vector<std::string>& arguments,
                                 const std::filesystem::path& workingDirectory) {
    QStringList handed;
    for (const std::string& argument : arguments) {
        const std::filesystem::path path(argument);
        std::error_code error;
        // Only an argument naming an existing regular file relative to the working directory
        // becomes absolute; an empty argument, an absolute path, an option or a link passes
        // unchanged. The error_code overload keeps is_regular_file from throwing.
        if (!argument.empty() && path.is_relative() &&
            std::filesystem::is_regular_file(workingDirectory / path, error))
            handed << PathText(workingDirectory / path);
        else
            handed << QString::fromStdString(argument);
    }
    return handed;
}

QString UnansweredHandOverText(const std::vector<std::string>& arguments) {
    const QString text = QStringLiteral("Vellumark is already running with this data folder but "
                                        "did not answer");
    const std::string link = NonOptionText(arguments);
    if (link.empty())
        return text + QStringLiteral(".");
    return text + QStringLiteral(", so ") + QString::fromStdString(link) +
           QStringLiteral(" was not opened. Please open it again in a moment.");
}

SingleInstance::SingleInstance(QString runtimeFolder) : m_runtimeFolder(std::move(runtimeFolder)) {}

bool SingleInstance::AnotherInstanceRunning(const std::filesystem::path& dataFolder) {
    // With no data folder no lock is created here; any running instance under the runtime folder
    // counts, unless this object already holds a lock.
    if (dataFolder.empty())
        return !m_lock && AnyInstanceRunning(m_runtimeFolder);
    if (!m_lock) {
        m_lock = std::make_unique<InstanceLock>(PathText(dataFolder), m_runtimeFolder);
        // The lock is tried only on the first call; later calls ask the same lock object.
        m_lock->TryTake();
    }
    return m_lock->AnotherInstanceRunning();
}

SingleInstance::Outcome
SingleInstance::HandOverOrListen(const std::filesystem::path& dataFolder,
                                 const std::vector<std::string>& arguments,
                                 const std::filesystem::path& workingDirectory,
                                 InstanceServer::Receiver receiver, const HandOverTiming& timing) {
    if (!m_lock)
        m_lock = std::make_unique<InstanceLock>(PathText(dataFolder), m_runtimeFolder);
    const QString socket = InstanceSocketPath(m_runtimeFolder, PathText(dataFolder));
    const QStringList handed = ArgumentsForHandOver(arguments, workingDirectory);
    // One identifier for this start, sent with every attempt.
    const QString start = QUuid::createUuid().toString(QUuid::WithoutBraces);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + timing.Patience;
    std::chrono::milliseconds pause = timing.FirstPause;
    for (;;) {
        const InstanceLock::Result lock = m_lock->TryTake();
        if (lock == InstanceLock::Result::Taken) {
            m_server = std::make_unique<InstanceServer>(std::move(receiver));
            m_server->Listen(socket);
            return Outcome::Listening;
        }
        // A running copy that does not answer yet (still starting, busy, or ending) is
        // asked again; a copy that ends leaves its lock to this start.
        if (SendToRunningInstance(socket, start, handed, timing.AnswerTimeoutMs))
            return Outcome::HandedOver;
        if (lock == InstanceLock::Result::Unavailable)
            return Outcome::Unlocked;
        if (Clock::now() >= giveUp)
            return Outcome::NoAnswer;
        std::this_thread::sleep_for(pause);
        // The pause doubles after each failed round, up to LongestPause: with the defaults 25, 50,
        // 100, 200, 400, 800, then 1000 ms, until Patience has passed.
        pause = std::min(pause * 2, timing.LongestPause);
    }
}

void SingleInstance::StopListening() {
    if (m_server)
        m_server->Close();
}

} // namespace vm
