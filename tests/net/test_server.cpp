/*
 * Runs a scripted HTTP server on loopback for the network tests. TestServer binds an ephemeral
 * port in its constructor and accepts on one thread. Each connection gets its own thread, which
 * reads the request header, records it under the mutex and hands the ServerConnection to the
 * script. Every blocking wait goes through WaitReadable, so the stopping flag set by Stop makes
 * the accept loop and all scripts return within one poll step before the threads are joined.
 */
#include "tests/net/test_server.h"

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vm::test {

namespace {

// Every wait polls in short steps so that the server notices when it is stopped.
constexpr int PollStepMs = 20;

// Returns true as soon as the socket has data or a pending connection, and false on a poll error.
// The stop flag is checked only after a step times out, so readable data still wins over a stop
// request.
bool WaitReadable(int socket, const std::atomic<bool>& stopping) {
    for (;;) {
        pollfd entry{socket, POLLIN, 0};
        const int ready = ::poll(&entry, 1, PollStepMs);
        if (ready > 0)
            return true;
        if (ready < 0 || stopping)
            return false;
    }
}

int Listen(std::uint16_t& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back into address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // The listen backlog is 16 pending connections; on any failure the socket is closed before
    // throwing, so no descriptor is left open.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        throw std::runtime_error("bind");
    }
    port = ntohs(address.sin_port);
    return listener;
}

} // namespace

std::string ServerConnection::ReadRequest() {
    char buffer[4096];
    for (;;) {
        // Bytes after the header's blank line stay in m_pending for the next call or for Unread.
        // For example, "GET / HTTP/1.1\r\n\r\nxyz" returns the header and leaves "xyz".
        const std::size_t end = m_pending.find("\r\n\r\n");
        if (end != std::string::npos) {
            std::string request = m_pending.substr(0, end + 4);
            m_pending.erase(0, end + 4);
            return request;
        }
        if (!WaitReadable(m_socket, m_stopping))
            return {};
        const ssize_t received = ::recv(m_socket, buffer, sizeof buffer, 0);
        // Zero means the client closed and a negative value means a receive error; both give the
        // empty string.
        if (received <= 0)
            return {};
        m_pending.append(buffer, static_cast<std::size_t>(received));
    }
}

bool ServerConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // send may take only part of the bytes, so the loop sends the rest. MSG_NOSIGNAL turns a
        // closed peer into an error return instead of SIGPIPE.
        const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool ServerConnection::WaitForClientClose() {
    char buffer[4096];
    while (WaitReadable(m_socket, m_stopping)) {
        // Anything the client still sends is read and thrown away until the end of the stream.
        const ssize_t received = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (received == 0)
            return true;
        if (received < 0)
            return true; // reset by the client: closed as well
    }
    return false;
}

TestServer::TestServer(Script script) : m_script(std::move(script)) {
    // The port is known before the thread starts, so Port and Url are usable as soon as the
    // constructor returns.
    m_listener = Listen(m_port);
    m_thread = std::thread([this] { Run(); });
}

TestServer::~TestServer() {
    Stop();
    ::close(m_listener);
}

void TestServer::Stop() {
    // The exchange makes a second Stop, such as the one in the destructor, return at once.
    if (m_stopping.exchange(true))
        return;
    // The accept thread is joined first because only it adds to m_connections, so the vector no
    // longer changes while the connection threads are joined.
    m_thread.join();
    for (std::thread& connection : m_connections)
        connection.join();
}

std::string TestServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

std::vector<std::string> TestServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void TestServer::Record(std::string note) {
    std::lock_guard lock(m_mutex);
    m_notes.push_back(std::move(note));
}

std::vector<std::string> TestServer::Notes() const {
    std::lock_guard lock(m_mutex);
    return m_notes;
}

void TestServer::Run() {
    while (WaitReadable(m_listener, m_stopping)) {
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        m_connections.emplace_back([this, socket] {
            ServerConnection connection(socket, m_stopping);
            const std::string request = connection.ReadRequest();
            {
                std::lock_guard lock(m_mutex);
                // The request is recorded before the script runs, including the empty string of a
                // client that closed without a full header.
                m_requests.push_back(request);
            }
            m_script(connection, request);
            ::close(socket);
        });
    }
}

std::uint16_t UnusedPort() {
    std::uint16_t port = 0;
    ::close(Listen(port));
    return port;
}

} // namespace vm::test
