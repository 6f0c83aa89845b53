#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include "core/http/http_request.h"
#include "core/http/http_response.h"

struct addrinfo;

namespace vm {

// A download that receives nothing and sends nothing for this long ends as failed.
inline constexpr std::chrono::milliseconds DefaultNoProgressTimeout{30000};

// Where a download connects and what it sends.
struct DownloadRoute {
    std::string ProxyHost; // used when Proxy.ThroughProxy
    int ProxyPort = 0;
    ProxyRoute Proxy;
    std::string UserAgent;
};

// The program's own HTTP/1.1 client: one GET at a time over a non-blocking socket, driven by
// socket notifications from the Qt event loop. The caller starts a download and keeps the
// event loop running while DownloadBusy(). A download ends as failed when nothing moves for
// the no-progress timeout, and when it passes its deadline (DownloadDeadline of its limit,
// then of the announced length), however it trickles.
class HttpClient final : public QObject, private BodySink {
    Q_OBJECT

public:
    HttpClient();
    ~HttpClient() override;

    // Starts fetching url into path (a file there is replaced). False when another download
    // runs, the URL cannot be split, the file cannot be made or no connection can be begun.
    // A body of more than limit bytes fails the download and leaves no file at path. An answer
    // without content (204) is no file either: it fails.
    bool StartDownload(const std::string& url, const std::filesystem::path& path,
                       const DownloadRoute& route, std::uintmax_t limit);

    bool DownloadBusy() const { return m_busy; }
    bool DownloadOK() const { return m_ok; }         // of the last download
    bool HeaderDone() const { return m_headerDone; } // of the last download
    const std::string& StatusCode() const { return m_statusCode; }
    // The status line after its first blank ("404 Not Found"), of the last download.
    const std::string& Status() const { return m_reader.Header().Status; }
    bool DeadlinePassed() const { return m_deadlinePassed; } // of the last download
    bool BodyLimitPassed() const { return m_reader.BodyLimitPassed(); }
    std::int64_t BodyBytes() const { return m_reader.BodyBytes(); }

    void SetNoProgressTimeout(std::chrono::milliseconds timeout);
    // A fixed deadline for every download instead of the one by size (tests); nothing: by size.
    void SetDeadline(std::optional<std::chrono::milliseconds> deadline);

Q_SIGNALS:
    void Finished();

private:
    bool OpenConnection(const std::string& host, int port);
    bool ConnectNextAddress();
    void OnWritable();
    void OnReadable();
    void ReceiveBytes(std::string_view bytes);
    void FinishDownload(bool complete);
    void CloseSocket();
    void Progress();
    void StartDeadline(std::uintmax_t bytes);
    bool WriteBody(std::string_view bytes) override;

    QSocketNotifier m_readNotifier{QSocketNotifier::Read};
    QSocketNotifier m_writeNotifier{QSocketNotifier::Write};
    QTimer m_stallTimer;
    QTimer m_deadlineTimer;
    std::optional<std::chrono::milliseconds> m_fixedDeadline;
    std::chrono::steady_clock::time_point m_started;
    std::uintmax_t m_limit = 0;
    bool m_deadlinePassed = false;

    bool m_busy = false;
    bool m_ok = false;
    bool m_headerDone = false;
    bool m_connected = false;
    std::string m_statusCode;
    std::string m_requestText;
    std::size_t m_requestSent = 0;
    int m_socket = -1;
    int m_outputFile = -1;
    std::filesystem::path m_outputPath;
    addrinfo* m_addresses = nullptr;
    addrinfo* m_nextAddress = nullptr;
    ResponseReader m_reader;
    std::vector<char> m_buffer;
};

// The agent this program names itself with: "Vellumark 1.13.1.3 (Linux 6.1)".
std::string SystemUserAgent();

} // namespace vm
