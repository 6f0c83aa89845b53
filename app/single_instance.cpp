#include "app/single_instance.h"

#include <system_error>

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
        if (!argument.empty() && path.is_relative() &&
            std::filesystem::is_regular_file(workingDirectory / path, error))
            handed << PathText(workingDirectory / path);
        else
            handed << QString::fromStdString(argument);
    }
    return handed;
}

void SingleInstance::TakeLock(const std::filesystem::path& dataFolder) {
    if (!m_lock)
        m_lock = std::make_unique<InstanceLock>(PathText(dataFolder));
}

bool SingleInstance::AnotherInstanceRunning(const std::filesystem::path& dataFolder) {
    if (dataFolder.empty())
        return !m_lock && AnyInstanceRunning();
    TakeLock(dataFolder);
    return m_lock->AnotherInstanceRunning();
}

SingleInstance::Outcome SingleInstance::HandOverOrListen(
    const std::filesystem::path& dataFolder, const std::vector<std::string>& arguments,
    const std::filesystem::path& workingDirectory, InstanceServer::Receiver receiver) {
    TakeLock(dataFolder);
    if (m_lock->AnotherInstanceRunning()) {
        // Even when the running copy does not answer, a second copy must not run over the
        // same files.
        return SendToRunningInstance(PathText(dataFolder),
                                     ArgumentsForHandOver(arguments, workingDirectory))
                   ? Outcome::HandedOver
                   : Outcome::NoAnswer;
    }
    m_server = std::make_unique<InstanceServer>(std::move(receiver));
    m_server->Listen(PathText(dataFolder));
    return Outcome::Listening;
}

} // namespace vm
