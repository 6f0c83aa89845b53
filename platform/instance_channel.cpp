#include "platform/instance_channel.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <optional>

namespace vm {

namespace {

// A command line is short; anything longer is not from this program.
constexpr quint32 MaxMessageBytes = 64 * 1024;
constexpr char Acknowledge = 'K';

// How many starts the server remembers, so that a start asking again is not run twice.
constexpr qsizetype RememberedStarts = 64;

struct Message {
    QString Start;
    QStringList Arguments;
};

QByteArray Encode(const QString& start, const QStringList& arguments) {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << start << arguments;
    QByteArray message;
    QDataStream framed(&message, QIODevice::WriteOnly);
    framed.setVersion(QDataStream::Qt_6_0);
    framed << static_cast<quint32>(body.size());
    message.append(body);
    return message;
}

// The message once all of it has arrived; nothing while it is incomplete. A message over the
// bound is refused by closing the connection.
std::optional<Message> TryDecode(QLocalSocket& socket) {
    if (socket.bytesAvailable() < 4)
        return std::nullopt;
    QDataStream header(socket.peek(4));
    quint32 size = 0;
    header >> size;
    if (size > MaxMessageBytes) {
        socket.abort();
        return std::nullopt;
    }
    if (socket.bytesAvailable() < 4 + static_cast<qint64>(size))
        return std::nullopt;
    socket.read(4);
    QDataStream in(socket.read(size));
    in.setVersion(QDataStream::Qt_6_0);
    Message message;
    in >> message.Start >> message.Arguments;
    if (in.status() != QDataStream::Ok) {
        socket.abort();
        return std::nullopt;
    }
    return message;
}

} // namespace

InstanceServer::InstanceServer(Receiver receiver, QObject* parent)
    : QObject(parent), m_receiver(std::move(receiver)) {}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::Listen(const QString& path) {
    if (path.isEmpty())
        return false;
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::Accept);
    if (m_server->listen(path))
        return true;
    // Left behind by an instance that crashed: the lock says none runs now.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

void InstanceServer::Close() {
    m_closed = true;
    if (m_server != nullptr)
        m_server->close();
}

void InstanceServer::Accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A connection that never sends a whole message is dropped after a while.
        QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Unanswered, the sender tries again and finds the next running copy.
            if (m_closed) {
                socket->abort();
                return;
            }
            const auto message = TryDecode(*socket);
            if (!message)
                return;
            socket->write(&Acknowledge, 1);
            socket->flush();
            socket->disconnectFromServer();
            // A start whose answer came too late for it sends again: answered, not run twice.
            if (m_started.contains(message->Start))
                return;
            m_started.append(message->Start);
            if (m_started.size() > RememberedStarts)
                m_started.removeFirst();
            // The work (a download, questions) runs after the sender has its answer.
            QTimer::singleShot(0, this, [this, received = message->Arguments] {
                if (m_receiver)
                    m_receiver(received);
            });
        });
    }
}

bool SendToRunningInstance(const QString& path, const QString& start, const QStringList& arguments,
                           int timeoutMs) {
    if (path.isEmpty())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return false;
    socket.write(Encode(start, arguments));
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() ||
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == Acknowledge;
}

} // namespace vm
