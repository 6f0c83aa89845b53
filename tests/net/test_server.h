#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vm::test {

// One accepted connection, as a server script sees it.
class ServerConnection {
public:
    explicit ServerConnection(int socket, const std::atomic<bool>& stopping)
        : m_socket(socket), m_stopping(stopping) {}

    // The request header up to and including its empty line; empty when the client closed.
    std::string ReadRequest();
    bool Send(std::string_view bytes);
    // Waits until the client closes its sending side; true when it did (false on stop).
    bool WaitForClientClose();
    // Bytes received but not yet returned as a request (what a client that does not speak
    // plain HTTP sent).
    const std::string& Unread() const { return m_pending; }

private:
    int m_socket;
    const std::atomic<bool>& m_stopping;
    std::string m_pending;
};

// A small HTTP server on 127.0.0.1 with an ephemeral port, run on its own thread. Each
// connection is handed to the script; the requests are recorded in order.
class TestServer {
public:
    using Script = std::function<void(ServerConnection& connection, const std::string& request)>;

    explicit TestServer(Script script);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Ends every connection's script (after what already arrived) and stops accepting.
    void Stop();

    std::uint16_t Port() const { return m_port; }
    std::string Url(std::string_view path) const; // "http://127.0.0.1:<port><path>"
    std::vector<std::string> Requests() const;
    void Record(std::string note);
    std::vector<std::string> Notes() const;

private:
    void Run();

    Script m_script;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_notes;
    std::vector<std::thread> m_connections;
    std::thread m_thread;
};

// A port on 127.0.0.1 that nothing listens on.
std::uint16_t UnusedPort();

} // namespace vm::test
