/*
 * Runs HTTP downloads over non-blocking sockets, driven by QSocketNotifier signals and two timers
 * inside the caller's event loop. StartDownload builds the request, opens the output file and
 * begins connecting. OnWritable completes the connect, trying each resolved address in turn, and
 * sends the request. OnReadable feeds received bytes to a ResponseReader that is given this client
 * as its sink, and WriteBody stores body bytes in the output file. A started download that ends by
 * success, error, stall or deadline goes through FinishDownload, which closes the socket and file,
 * sets m_ok and emits Finished.
 */
#include "net/http_client.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "core/update/download_limits.h"

namespace vm {

namespace {

// Large reads keep a fast transfer from turning into many small file writes.
constexpr std::size_t ReceiveBufferBytes = 256 * 1024;
// Reads per notification before the event loop gets its turn again.
constexpr int ReadsPerNotification = 32;

} // namespace

std::string SystemUserAgent() {
    utsname system{};
    // If uname fails, the agent is built with an empty release.
    const std::string release = uname(&system) == 0 ? system.release : "";
    return UserAgent(VELLUMARK_VERSION, release);
}

// The receive buffer is allocated once and reused by every read.
HttpClient::HttpClient() : m_buffer(ReceiveBufferBytes) {
    // Both notifiers stay disabled until a socket is attached to them.
    m_readNotifier.setEnabled(false);
    m_writeNotifier.setEnabled(false);
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(DefaultNoProgressTimeout);
    connect(&m_readNotifier, &QSocketNotifier::activated, this, &HttpClient::OnReadable);
    connect(&m_writeNotifier, &QSocketNotifier::activated, this, &HttpClient::OnWritable);
    // A stall fails the download. Progress restarts this timer on each connect, send and receive.
    connect(&m_stallTimer, &QTimer::timeout, this, [this] { FinishDownload(false); });
    m_deadlineTimer.setSingleShot(true);
    connect(&m_deadlineTimer, &QTimer::timeout, this, [this] {
        // The flag lets callers tell a deadline from other failures.
        m_deadlinePassed = true;
        FinishDownload(false);
    });
}

HttpClient::~HttpClient() {
    // Only a busy client holds an open socket and output file.
    if (m_busy) {
        CloseSocket();
        ::close(m_outputFile);
    }
}

void HttpClient::SetNoProgressTimeout(std::chrono::milliseconds timeout) {
    m_stallTimer.setInterval(timeout);
}

void HttpClient::SetDeadline(std::optional<std::chrono::milliseconds> deadline) {
    m_fixedDeadline = deadline;
}

// (Re)starts the deadline timer for a download of at most bytes, counted from its start.
void HttpClient::StartDeadline(std::uintmax_t bytes) {
    using std::chrono::milliseconds;
    // A 60000 ms total with 15000 ms already spent restarts the timer at 45000 ms. A spent time
    // past the total fires at once, as 0.
    const milliseconds total = m_fixedDeadline.value_or(DownloadDeadline(bytes));
    const auto spent =
        std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - m_started);
    m_deadlineTimer.start(std::max(milliseconds(0), total - spent));
}

bool HttpClient::StartDownload(const std::string& url, const std::filesystem::path& path,
                               const DownloadRoute& route, std::uintmax_t limit) {
    // Only one download runs at a time.
    if (m_busy)
        return false;
    const std::string address = AddHttpScheme(url);
    const auto parts = SplitURL(address);
    if (!parts)
        return false;

    m_ok = false;
    m_deadlinePassed = false;
    m_headerDone = false;
    m_statusCode.clear();
    m_reader = ResponseReader();
    // The limit is clamped to INT64_MAX because the reader takes a signed count.
    m_reader.SetBodyLimit(static_cast<std::int64_t>(
        std::min<std::uintmax_t>(limit, static_cast<std::uintmax_t>(INT64_MAX))));
    m_requestText = BuildRequest(*parts, route.Proxy, route.UserAgent);
    m_requestSent = 0;

    // The old file goes first, so that a link that ends at a symbolic link cannot write
    // through it.
    ::unlink(path.c_str());
    // O_NOFOLLOW also refuses a link that appears at path after the unlink.
    m_outputFile =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_outputFile < 0)
        return false;
    m_outputPath = path;
    m_busy = true;

    // Through a proxy, the TCP connection goes to the proxy instead of the URL's host.
    const bool opened = route.Proxy.ThroughProxy ? OpenConnection(route.ProxyHost, route.ProxyPort)
                                                 : OpenConnection(parts->Host, parts->Port);
    // A failed connection start leaves the client idle again, with the file closed but still at
    // path.
    if (!opened) {
        CloseSocket();
        ::close(m_outputFile);
        m_outputFile = -1;
        m_busy = false;
        return false;
    }
    m_stallTimer.start();
    // m_started is set before StartDeadline, which measures the time spent from it.
    m_started = std::chrono::steady_clock::now();
    m_limit = limit;
    StartDeadline(limit);
    return true;
}

bool HttpClient::OpenConnection(const std::string& host, int port) {
    // An empty host or a port outside 1 to 65535 fails before any lookup.
    if (host.empty() || port <= 0 || port > 65535)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    // AI_NUMERICSERV matches the numeric service string, and AI_ADDRCONFIG asks only for address
    // families configured on this host.
    hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &m_addresses) != 0) {
        // The list is set to null so that CloseSocket does not free it.
        m_addresses = nullptr;
        return false;
    }
    m_nextAddress = m_addresses;
    return ConnectNextAddress();
}

// Begins a connection to the next address the host name gave; false when none is left.
bool HttpClient::ConnectNextAddress() {
    m_readNotifier.setEnabled(false);
    m_writeNotifier.setEnabled(false);
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    m_connected = false;
    while (m_nextAddress != nullptr) {
        const addrinfo* address = m_nextAddress;
        // The cursor advances before the try, so a later call starts at the following address.
        m_nextAddress = m_nextAddress->ai_next;
        const int socket =
            ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                     address->ai_protocol);
        if (socket < 0)
            continue;
        // A non-blocking connect normally gives EINPROGRESS. Its outcome is read in OnWritable
        // through SO_ERROR.
        if (::connect(socket, address->ai_addr, address->ai_addrlen) != 0 && errno != EINPROGRESS) {
            ::close(socket);
            continue;
        }
        m_socket = socket;
        m_writeNotifier.setSocket(socket);
        m_readNotifier.setSocket(socket);
        // Only writability is watched at first, because a socket becomes writable when its connect
        // succeeds or fails.
        m_writeNotifier.setEnabled(true);
        return true;
    }
    return false;
}

void HttpClient::OnWritable() {
    if (!m_busy)
        return;
    if (!m_connected) {
        int error = 0;
        socklen_t length = sizeof error;
        // A refused or unreachable address moves on to the next one. With none left, the download
        // fails.
        if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            if (!ConnectNextAddress())
                FinishDownload(false);
            return;
        }
        m_connected = true;
        // Once connected, the remaining addresses are no longer needed.
        freeaddrinfo(m_addresses);
        m_addresses = m_nextAddress = nullptr;
        m_readNotifier.setEnabled(true);
        Progress();
    }
    // Sends until the kernel buffer is full. EAGAIN returns, and the notifier calls again when
    // there is room.
    while (m_requestSent < m_requestText.size()) {
        const ssize_t sent = ::send(m_socket, m_requestText.data() + m_requestSent,
                                    m_requestText.size() - m_requestSent, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                return;
            FinishDownload(false);
            return;
        }
        m_requestSent += static_cast<std::size_t>(sent);
        Progress();
    }
    // With the whole request sent, writable events are no longer wanted.
    m_writeNotifier.setEnabled(false);
}

void HttpClient::OnReadable() {
    // At most 32 reads per notification, so a fast stream leaves the event loop room to run. The
    // m_busy test stops reading once a read has finished the download.
    for (int i = 0; i < ReadsPerNotification && m_busy; ++i) {
        const ssize_t received = ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0);
        if (received > 0) {
            Progress();
            ReceiveBytes(std::string_view(m_buffer.data(), static_cast<std::size_t>(received)));
            continue;
        }
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (received < 0) {
            FinishDownload(false);
            return;
        }
        // The server closed: the body is whole only if nothing still frames it.
        ::shutdown(m_socket, SHUT_WR);
        FinishDownload(m_reader.ServerClosed() == ResponseReader::State::Complete);
        return;
    }
}

void HttpClient::ReceiveBytes(std::string_view bytes) {
    const ResponseReader::State state = m_reader.ReceiveBytes(bytes, *this);
    if (!m_headerDone && m_reader.HeaderDone()) {
        m_headerDone = true;
        m_statusCode = m_reader.Header().StatusCode;
        // An announced length shortens the deadline to what that length needs.
        const std::int64_t announced = m_reader.Header().ContentLength;
        // With a 50 MB limit and a Content-Length of 2 MB, the deadline is restarted for 2 MB,
        // still counted from the start. A fixed deadline is never changed.
        if (announced >= 0 && !m_fixedDeadline)
            StartDeadline(std::min(m_limit, static_cast<std::uintmax_t>(announced)));
    }
    if (state == ResponseReader::State::Complete) {
        // Everything the response announced is here; the server need not close first.
        ::shutdown(m_socket, SHUT_WR);
        FinishDownload(true);
    } else if (state == ResponseReader::State::Failed) {
        FinishDownload(false);
    }
}

// Writes every byte, retrying partial writes and EINTR. Any other error returns false.
bool HttpClient::WriteBody(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_outputFile, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void HttpClient::FinishDownload(bool complete) {
    if (!m_busy)
        return;
    // Success needs a complete body and a three-digit 2xx status that carries a body, so "404"
    // fails even when complete.
    const bool success = complete && m_statusCode.size() == 3 && m_statusCode[0] == '2' &&
                         !StatusHasNoBody(m_statusCode);
    CloseSocket();
    // A failed close also fails the download.
    const bool closed = ::close(m_outputFile) == 0;
    m_outputFile = -1;
    m_ok = success && closed;
    // A body cut off at its limit is not kept; other failures keep what came (an error page).
    if (!m_ok && m_reader.BodyLimitPassed())
        ::unlink(m_outputPath.c_str());
    // m_busy is cleared before the signal, so a slot connected to Finished can start the next
    // download.
    m_busy = false;
    Q_EMIT Finished();
}

void HttpClient::CloseSocket() {
    // Stopping both timers keeps a timeout from firing after the socket is gone.
    m_stallTimer.stop();
    m_deadlineTimer.stop();
    m_readNotifier.setEnabled(false);
    m_writeNotifier.setEnabled(false);
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    if (m_addresses != nullptr)
        freeaddrinfo(m_addresses);
    m_addresses = m_nextAddress = nullptr;
}

void HttpClient::Progress() {
    m_stallTimer.start();
}

} // namespace vm
