#pragma once

#include "platform/instance_channel.h"
#include "platform/instance_lock.h"

#include <QStringList>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vm {

// One copy of the program per data folder. Two copies over one store would each rewrite
// whole files from their own lists and lose each other's edits, so a later start on the
// same store hands its arguments to the running copy and ends; a start on another data
// folder runs beside it.
class SingleInstance {
public:
    // Before the data folder is known (empty): whether any instance runs for this user;
    // afterwards whether another holds this data folder's lock (taken on the first ask).
    bool AnotherInstanceRunning(const std::filesystem::path& dataFolder);

    // Takes the data folder's lock. When another instance holds it, sends it the arguments
    // (file names made absolute against workingDirectory): HandedOver, or NoAnswer when it
    // did not take them; this start ends either way. Otherwise listens (Listening) and hands
    // later starts' arguments to receiver.
    enum class Outcome { Listening, HandedOver, NoAnswer };
    Outcome HandOverOrListen(const std::filesystem::path& dataFolder,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& workingDirectory,
                             InstanceServer::Receiver receiver);

private:
    void TakeLock(const std::filesystem::path& dataFolder);

    std::unique_ptr<InstanceLock> m_lock;
    std::unique_ptr<InstanceServer> m_server;
};

// The arguments as another process can read them: a relative name of an existing file
// becomes an absolute one; options and links stay as they are.
QStringList ArgumentsForHandOver(const std::vector<std::string>& arguments,
                                 const std::filesystem::path& workingDirectory);

} // namespace vm
