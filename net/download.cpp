/*
 * Fetches files either through the platform's network access or through the program's own socket
 * client, keeping the proxy credentials across downloads. DownloadToFile picks the route for each
 * address. SocketDownload starts a client and runs the event loop until the client stops. It then
 * turns the client's state into a failure sentence and, when the proxy refuses, asks the prompt
 * and retries with the new credentials. m_running counts downloads in progress, including nested
 * ones started from events while another waits.
 */
#include "net/download.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QEventLoop>

#include "core/http/http_request.h"
#include "core/update/download_limits.h"
#include "net/credentials_prompt.h"
#include "net/platform_download.h"

namespace vm {

Downloader::Downloader(const ProxySettings& settings, CredentialsPrompt& prompt)
    : m_settings(settings), m_prompt(prompt), m_userAgent(SystemUserAgent()) {}

Downloader::~Downloader() {
    // The password's bytes are overwritten with zeros before the string's memory goes away.
    std::fill(m_credentials.Password.begin(), m_credentials.Password.end(), '\0');
}

void Downloader::SetNoProgressTimeout(std::chrono::milliseconds timeout) {
    m_timeout = timeout;
    // Kept here as well, so a separate client made for a nested download gets the same limits.
    m_client.SetNoProgressTimeout(timeout);
}

void Downloader::SetDeadline(std::chrono::milliseconds deadline) {
    m_deadline = deadline;
    m_client.SetDeadline(deadline);
}

bool Downloader::DownloadToFile(const std::string& url, const std::filesystem::path& path,
                                std::uintmax_t limit) {
    ++m_running;
    const std::string address = AddHttpScheme(url);
    bool result = false;
    // Https addresses, and every address under the old system, go through PlatformDownload.
    // Without a set deadline it uses DownloadDeadline(limit).
    if (m_settings.OldDownloadSystem || HasHttpsScheme(address)) {
        PlatformDownloadResult platform;
        result = PlatformDownload(address, path, m_settings, m_credentials, m_prompt, m_userAgent,
                                  {m_timeout, m_deadline.value_or(DownloadDeadline(limit))}, limit,
                                  &platform);
        m_failure = platform.FailureReason;
    } else if (!m_client.DownloadBusy()) {
        result = SocketDownload(m_client, address, path, limit);
    } else {
        // A download started from an event the running one let through: a client of its own.
        HttpClient beside;
        beside.SetNoProgressTimeout(m_timeout);
        beside.SetDeadline(m_deadline);
        result = SocketDownload(beside, address, path, limit);
    }
    --m_running;
    return result;
}

bool Downloader::SocketDownload(HttpClient& client, const std::string& url,
                                const std::filesystem::path& path, std::uintmax_t limit) {
    // Read once, so a settings change made during the prompt does not switch the route between
    // tries.
    const bool throughProxy = m_settings.ThroughProxy();
    m_failure.clear();
    // Each pass rebuilds the route with the credentials from the latest prompt answer.
    for (;;) {
        DownloadRoute route;
        route.ProxyHost = m_settings.ProxyHost;
        route.ProxyPort = m_settings.ProxyPort;
        route.Proxy.ThroughProxy = throughProxy;
        route.Proxy.UserName = m_credentials.UserName;
        route.Proxy.Password = m_credentials.Password;
        route.UserAgent = m_userAgent;
        if (!client.StartDownload(url, path, route, limit)) {
            m_failure = "no connection to the server could be begun";
            return false;
        }
        // Other events, including ones that start a new download, are handled while this one
        // waits.
        while (client.DownloadBusy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (client.DownloadOK())
            return true;
        // The deadline is checked first, then the size limit, then the status. For example, a
        // complete 404 answer gives "the server answered 404 Not Found".
        if (client.DeadlinePassed())
            m_failure = SlowDownloadReason;
        else if (client.BodyLimitPassed())
            m_failure = TooLargeDownloadReason;
        else if (client.HeaderDone() && !client.Status().empty() &&
                 (client.StatusCode()[0] != '2' || StatusHasNoBody(client.StatusCode())))
            m_failure = "the server answered " + client.Status();
        else if (!client.HeaderDone())
            m_failure = "the server did not answer";
        // Only a proxy gets proxy credentials: a 407 from the server itself is a failure.
        // Some proxies (tinyproxy) refuse wrong credentials with 401 rather than 407.
        const std::string& status = client.StatusCode();
        const bool refused = status == "407" || (status == "401" && !route.Proxy.UserName.empty());
        if (!throughProxy || !client.HeaderDone() || !refused)
            return false;
        // Before any user name is known, the window shows its first-request text. After a refusal
        // it says the last credentials were refused.
        const CredentialsAnswer answer = m_prompt.GetCredentials(m_credentials.UserName.empty());
        // Cancel, or closing the window, ends the download as failed. Only OK leads to another
        // try.
        if (answer.Result != CredentialsResult::OK)
            return false;
        m_credentials.UserName = answer.UserName.toStdString();
        m_credentials.Password = answer.Password.toStdString();
    }
}

} // namespace vm
