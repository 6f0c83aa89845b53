// Downloads 100 MB from a loopback server with the program's own HTTP client and with curl,
// in the same run, and compares the times. Goal: the own client within 1.3 x curl's time.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>

#include "core/http/proxy_settings.h"
#include "net/download.h"
#include "tests/support/scripted_credentials_prompt.h"

namespace {

// These downloads are not about size limits.
constexpr std::uintmax_t AnySize = UINTMAX_MAX;

// 100,000,000 bytes; after each download the file's size must equal this.
constexpr std::size_t BodyBytes = 100 * 1000 * 1000;
// Three rounds of each client; the result is the median of three times.
constexpr int Rounds = 3;

// Answers every connection with the same 100 MB body until stopped.
class BodyServer {
public:
    // The body is filled once at construction, so the filling stays out of every timed download.
    BodyServer() : m_body(BodyBytes) {
        for (std::size_t i = 0; i < m_body.size(); ++i)
            m_body[i] = static_cast<char>((i * 2654435761u) >> 24);
        // SOCK_CLOEXEC keeps the listening socket from being inherited by the curl process that
        // std::system starts.
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port is left at zero, so the kernel picks a free one; getsockname then reads it back
        // into address.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 8) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            std::perror("bind");
            // Any setup failure ends the program with status 2, the same status as a failed
            // download.
            std::exit(2);
        }
        m_port = ntohs(address.sin_port);
        // The thread starts last, once the listener and m_port are ready.
        m_thread = std::thread([this] { Run(); });
    }
    ~BodyServer() {
        // Run checks the flag at least every 50 ms through the poll timeout, so join waits at most
        // that long plus any transfer in progress.
        m_stopping = true;
        m_thread.join();
        ::close(m_listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/big.bin"; }

private:
    void Run() {
        while (!m_stopping) {
            pollfd entry{m_listener, POLLIN, 0};
            // A timeout or a poll error just loops back to check m_stopping.
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket < 0)
                continue;
            char request[8192];
            std::string received;
            // Reads until the blank line that ends the request headers; the request itself is
            // never looked at, and a closed or failing peer ends the wait.
            while (received.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(socket, request, sizeof request, 0);
                if (got <= 0)
                    break;
                received.append(request, static_cast<std::size_t>(got));
            }
            // Every request gets the same 200 answer with a Content-Length, whatever path it asked
            // for.
            const std::string header =
                "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(m_body.size()) + "\r\n\r\n";
            ::send(socket, header.data(), header.size(), MSG_NOSIGNAL);
            std::size_t sent = 0;
            // send may write fewer bytes than asked, so it loops until the whole body is out or
            // send fails.
            while (sent < m_body.size()) {
                const ssize_t n =
                    ::send(socket, m_body.data() + sent, m_body.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
            ::shutdown(socket, SHUT_WR);
            // After shutting the write side, reading until the client closes lets it take all the
            // data before close; closing with unread data pending can reset the connection.
            while (::recv(socket, request, sizeof request, 0) > 0) {
            }
            ::close(socket);
        }
    }

    std::vector<char> m_body;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    // Atomic because the destructor writes it on one thread while Run reads it on the server
    // thread.
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

// Takes its own copy and sorts it; with three values it returns the one at index 1, the middle
// one.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The process ID in the folder name keeps runs that happen at the same time apart.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("vm_bench_download_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / "big.bin";

    BodyServer server;
    vm::ProxySettings settings;
    vm::ScriptedCredentialsPrompt prompt;
    vm::Downloader downloader(settings, prompt);

    std::vector<double> own, curl;
    // Each round runs the own client and then curl, and both overwrite the same target file.
    for (int round = 0; round < Rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        const bool ok = downloader.DownloadToFile(server.Url(), target, AnySize);
        own.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The size check confirms that the whole body arrived, not just that the call returned
        // true.
        if (!ok || std::filesystem::file_size(target) != BodyBytes) {
            std::fprintf(stderr, "own client: download failed\n");
            return 2;
        }
        // curl runs silently (-s) and writes to the target (-o); both the path and the URL are
        // single-quoted for the shell.
        const std::string command = "curl -s -o '" + target.string() + "' '" + server.Url() + "'";
        start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        curl.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // A non-zero status also covers curl not being installed.
        if (status != 0 || std::filesystem::file_size(target) != BodyBytes) {
            std::fprintf(stderr, "curl: download failed (is curl installed?)\n");
            return 2;
        }
    }
    std::filesystem::remove_all(folder);

    const double ownTime = Median(own), curlTime = Median(curl);
    // E.g. own 0.26 s and curl 0.20 s give 1.30, which meets the goal; 0.27 s would give 1.35 and
    // miss it.
    const double ratio = ownTime / curlTime;
    std::printf("100 MB over loopback, median of %d: own client %.3f s, curl %.3f s, ratio %.2f "
                "(goal <= 1.30): %s\n",
                Rounds, ownTime, curlTime, ratio, ratio <= 1.3 ? "met" : "NOT met");
    // Exit status 0 when the goal is met, 1 when it is missed; failures have already returned 2.
    return ratio <= 1.3 ? 0 : 1;
}
