#include "net/download.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEventLoop>

#include "core/http/http_request.h"
#include "core/http/http_response.h"
#include "net/credentials_prompt.h"
#include "net/platform_download.h"

namespace vm {

Downloader::Downloader(const ProxySettings& settings, CredentialsPrompt& prompt)
    : m_settings(settings), m_prompt(prompt), m_userAgent(SystemUserAgent()) {}

Downloader::~Downloader() {
    std::fill(m_credentials.Password.begin(), m_credentials.Password.end(), '\0');
}

void Downloader::SetNoProgressTimeout(std::chrono::milliseconds timeout) {
    m_timeout = timeout;
    m_client.SetNoProgressTimeout(timeout);
}

bool Downloader::DownloadToFile(const std::string& url, const std::filesystem::path& path,
                                std::uintmax_t limit) {
    if (m_busy) {
        m_lastFailure = "another download is still running";
        return false;
    }
    m_lastFailure.clear();
    m_busy = true;
    const std::string address = AddHttpScheme(url);
    const bool result = m_settings.OldDownloadSystem || HasHttpsScheme(address)
                            ? PlatformDownload(address, path, m_settings, m_credentials, m_prompt,
                                               m_userAgent, m_timeout, limit)
                            : SocketDownload(address, path, limit);
    m_busy = false;
    return result;
}

bool Downloader::SocketDownload(const std::string& url, const std::filesystem::path& path,
                                std::uintmax_t limit) {
    const bool throughProxy = m_settings.ThroughProxy();
    for (;;) {
        DownloadRoute route;
        route.ProxyHost = m_settings.ProxyHost;
        route.ProxyPort = m_settings.ProxyPort;
        route.Proxy.ThroughProxy = throughProxy;
        route.Proxy.UserName = m_credentials.UserName;
        route.Proxy.Password = m_credentials.Password;
        route.UserAgent = m_userAgent;
        if (!m_client.StartDownload(url, path, route, limit)) {
            m_lastFailure = "no connection to the server could be begun";
            return false;
        }
        while (m_client.DownloadBusy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (m_client.DownloadOK())
            return true;
        NoteSocketFailure();
        // Only a proxy gets proxy credentials: a 407 from the server itself is a failure.
        // Some proxies (tinyproxy) refuse wrong credentials with 401 rather than 407.
        const std::string& status = m_client.StatusCode();
        const bool refused = status == "407" || (status == "401" && !route.Proxy.UserName.empty());
        if (!throughProxy || !m_client.HeaderDone() || !refused)
            return false;
        const CredentialsAnswer answer = m_prompt.GetCredentials(m_credentials.UserName.empty());
        if (answer.Result != CredentialsResult::OK)
            return false;
        m_credentials.UserName = answer.UserName.toStdString();
        m_credentials.Password = answer.Password.toStdString();
    }
}

void Downloader::NoteSocketFailure() {
    const std::string& status = m_client.StatusCode();
    if (!m_client.HeaderDone())
        m_lastFailure = "the server did not answer";
    else if (status.empty() || status.front() != '2')
        m_lastFailure = "the server answered " + StatusText(status);
    else
        m_lastFailure = "the download broke off or was larger than allowed";
}

} // namespace vm
