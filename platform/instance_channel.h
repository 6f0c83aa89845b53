#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;

namespace vm {

// The running instance's end of the hand-over: later starts on the same data folder send
// their arguments here instead of running a second copy over the same files. The socket
// lives in the user's private runtime folder, so only the same user reaches it.
class InstanceServer final : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(const QStringList& arguments)>;

    explicit InstanceServer(Receiver receiver, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens for the data folder's instance; call only while holding its instance lock, so
    // a socket left by a crashed instance can be replaced.
    bool Listen(const QString& dataFolder);

private:
    void Accept();

    Receiver m_receiver;
    QLocalServer* m_server = nullptr;
};

// A later start's end: true when the instance running on the data folder took the
// arguments (it acknowledges after reading them), within timeoutMs.
bool SendToRunningInstance(const QString& dataFolder, const QStringList& arguments,
                           int timeoutMs = 5000);

} // namespace vm
