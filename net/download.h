#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "core/http/proxy_settings.h"
#include "net/http_client.h"

namespace vm {

class CredentialsPrompt;

// The proxy's user name and password for this run. Kept in memory only and never written.
struct ProxyCredentials {
    std::string UserName;
    std::string Password;
};

// Fetches web resources into files: http:// addresses with the program's own client, or,
// when OldDownloadSystem is set or the address is https://, with Qt's network access. Both
// go through the configured proxy and ask for its credentials when it wants them.
class Downloader {
public:
    // settings is read at every download, so changes made in the options apply at once.
    Downloader(const ProxySettings& settings, CredentialsPrompt& prompt);
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Fetches url ("http://" is put in front of an address without a scheme) into path,
    // keeping the event loop running meanwhile. True when the server answered with success
    // and the whole body was stored. False at once while another download runs, and when the
    // body is longer than limit bytes (no file is left at path then).
    bool DownloadToFile(const std::string& url, const std::filesystem::path& path,
                        std::uintmax_t limit);

    // Why the last download failed, as the end of a sentence ("the server answered 404 Not
    // Found"); empty after a success or when the reason is not known.
    const std::string& LastFailure() const { return m_lastFailure; }

    bool DownloadBusy() const { return m_busy; }
    const ProxyCredentials& Credentials() const { return m_credentials; }
    HttpClient& Client() { return m_client; }

    void SetNoProgressTimeout(std::chrono::milliseconds timeout);
    void SetUserAgent(std::string agent) { m_userAgent = std::move(agent); }

private:
    bool SocketDownload(const std::string& url, const std::filesystem::path& path,
                        std::uintmax_t limit);
    void NoteSocketFailure();

    const ProxySettings& m_settings;
    CredentialsPrompt& m_prompt;
    ProxyCredentials m_credentials;
    HttpClient m_client;
    std::chrono::milliseconds m_timeout = DefaultNoProgressTimeout;
    std::string m_userAgent;
    std::string m_lastFailure;
    bool m_busy = false;
};

} // namespace vm
