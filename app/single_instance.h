#pragma once

#include "platform/instance_channel.h"
#include "platform/instance_lock.h"

#include <QStringList>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vm {

// How long and how often a later start tries to reach the running copy.
struct HandOverTiming {
    // Long enough for a running copy that is busy (a synchronisation, a slow stick) to come
    // back to its events, or to end and leave the store to this start.
    std::chrono::milliseconds Patience{90000};
    std::chrono::milliseconds FirstPause{25};
    std::chrono::milliseconds LongestPause{1000};
    int AnswerTimeoutMs = 3000; // one attempt's wait for the running copy's answer
};

// One copy of the program per data folder. Two copies over one store would each rewrite
// whole files from their own lists and lose each other's edits, so a later start on the
// same store hands its arguments to the running copy and ends; a start on another data
// folder runs beside it.
class SingleInstance {
public:
    explicit SingleInstance(QString runtimeFolder = InstanceRuntimeFolder());

    // Before the data folder is known (empty): whether any instance runs for this user;
    // afterwards whether another held this data folder's lock when this start asked.
    bool AnotherInstanceRunning(const std::filesystem::path& dataFolder);

    // Takes the data folder's lock and listens for later starts (Listening), handing their
    // arguments to receiver. While another copy holds the lock, sends it this start's
    // arguments (file names made absolute against workingDirectory) until it takes them
    // (HandedOver) or the lock comes free; NoAnswer when neither happened within the
    // timing's patience. Unlocked: the store allows no lock; this copy runs without one.
    enum class Outcome { Listening, HandedOver, NoAnswer, Unlocked };
    Outcome HandOverOrListen(const std::filesystem::path& dataFolder,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& workingDirectory,
                             InstanceServer::Receiver receiver, const HandOverTiming& timing = {});

    // The program is ending: later starts no longer hand over to it but wait for its lock.
    void StopListening();

private:
    QString m_runtimeFolder;
    std::unique_ptr<InstanceLock> m_lock;
    std::unique_ptr<InstanceServer> m_server;
};

// What a start says when the running copy never took its arguments: it names the link or
// file that was not opened, so that nothing is dropped unseen.
QString UnansweredHandOverText(const std::vector<std::string>& arguments);

// The arguments as another process can read them: a relative name of an existing file
// becomes an absolute one; options and links stay as they are.
QStringList ArgumentsForHandOver(const std::vector<std::string>& arguments,
                                 const std::filesystem::path& workingDirectory);

} // namespace vm
