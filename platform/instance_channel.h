#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;

namespace vm {

// The running instance's end of the hand-over: later starts on the same data folder send
// their arguments here instead of running a second copy over the same files. The socket
// lives in the user's private runtime folder (InstanceSocketPath), so only the same user
// reaches it.
class InstanceServer final : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(const QStringList& arguments)>;

    explicit InstanceServer(Receiver receiver, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens on socketPath; call only while holding the store's lock, so that a socket left
    // by a crashed instance can be replaced.
    bool Listen(const QString& socketPath);
    // Stops taking arguments (the program is ending): later starts then wait for the lock.
    void Close();

private:
    void Accept();

    Receiver m_receiver;
    QLocalServer* m_server = nullptr;
    QStringList m_started; // the latest starts taken
    bool m_closed = false;
};

// A later start's end: true when the instance listening on socketPath took the arguments
// (it acknowledges after reading them), within timeoutMs. start names this start (the same
// in every attempt), so that an attempt whose answer came too late is not run again.
bool SendToRunningInstance(const QString& socketPath, const QString& start,
                           const QStringList& arguments, int timeoutMs = 5000);

} // namespace vm
