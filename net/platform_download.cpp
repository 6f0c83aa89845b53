/*
 * Downloads a URL into a file through Qt's network access, with a size limit, a no-progress
 * timeout and an overall deadline. PlatformDownload validates the URL, recreates the file, and
 * then calls Fetch in a loop. It goes round again only when the proxy wants credentials and the
 * prompt supplies new ones. A single QDeadlineTimer spans all attempts, and the same open file is
 * truncated at the start of each attempt. The failure reason is chosen from the flags of the last
 * attempt.
 */
#include "net/platform_download.h"

#include <QAuthenticator>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "net/credentials_prompt.h"
#include "net/download.h"

namespace vm {

namespace {

// The outcome of one request. The flags are read by PlatformDownload to choose a reason and decide
// whether to retry.
struct Attempt {
    bool Ok = false;
    bool CredentialsWanted = false; // the proxy refused the request for want of credentials
    bool TooLarge = false;          // the body passed the limit
    bool TooSlow = false;           // the deadline passed
    QString Status;                 // "404 Not Found" once the server answered
};

// Runs one GET with its own manager, blocking in a local event loop until the reply finishes.
// Every abort path clears written, so no bytes are written after a failure.
Attempt Fetch(const QUrl& address, QFile& output, const ProxySettings& settings,
              const ProxyCredentials& credentials, const std::string& userAgent,
              std::chrono::milliseconds timeout, const QDeadlineTimer& deadline,
              std::uintmax_t limit) {
    Attempt attempt;
    QNetworkAccessManager manager;
    if (settings.ThroughProxy())
        manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy,
                                       QString::fromStdString(settings.ProxyHost),
                                       static_cast<quint16>(settings.ProxyPort)));
    // The known credentials are offered once per attempt. A second request in the same attempt
    // means the proxy refused them, and an empty user name means there are none to offer. Either
    // case is marked CredentialsWanted.
    bool offered = false;
    QObject::connect(&manager, &QNetworkAccessManager::proxyAuthenticationRequired,
                     [&](const QNetworkProxy&, QAuthenticator* authenticator) {
                         if (offered || credentials.UserName.empty()) {
                             attempt.CredentialsWanted = true;
                             return; // Qt then ends the request
                         }
                         offered = true;
                         authenticator->setUser(QString::fromStdString(credentials.UserName));
                         authenticator->setPassword(QString::fromStdString(credentials.Password));
                     });

    QNetworkRequest request(address);
    // Qt aborts the transfer when no data moves for this many milliseconds.
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    // A redirect elsewhere would fetch from a server the link did not name.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(userAgent));
    // Drops the bytes of an earlier attempt, such as a proxy's refusal page, before writing again.
    output.resize(0);
    QNetworkReply* reply = manager.get(request);
    // Without a bound Qt reads ahead into memory as fast as the server sends, past any limit.
    reply->setReadBufferSize(256 * 1024);
    bool written = true;
    std::uintmax_t received = 0;
    // Writes what arrived; false (and the transfer ends) past the limit or on a write error.
    const auto take = [&](const QByteArray& bytes) {
        received += static_cast<std::uintmax_t>(bytes.size());
        attempt.TooLarge = attempt.TooLarge || received > limit;
        return !attempt.TooLarge && output.write(bytes) == bytes.size();
    };
    // An announced length above the limit aborts before any body arrives.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toULongLong() > limit) {
            attempt.TooLarge = true;
            written = false;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        if (written && !take(reply->readAll())) {
            written = false;
            reply->abort();
        }
    });
    // The reply is the connection context, so the lambda runs only while the reply exists.
    QTimer overall;
    overall.setSingleShot(true);
    QObject::connect(&overall, &QTimer::timeout, reply, [&] {
        attempt.TooSlow = true;
        written = false;
        reply->abort();
    });
    // Only the time left of the shared deadline is used, so a retry after a credentials prompt
    // does not get a fresh deadline.
    overall.start(std::chrono::milliseconds(deadline.remainingTime()));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop runs only when the reply has not finished, since a finished signal that was already
    // emitted would never reach it.
    if (!reply->isFinished())
        loop.exec();
    overall.stop();
    // Bytes still buffered after the last readyRead are written here. The short-circuit keeps
    // anything from being written once a failure has occurred.
    written = written && take(reply->readAll());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Some proxies (tinyproxy) refuse wrong credentials with 401 rather than 407.
    if (status == 401 && settings.ThroughProxy() && offered)
        attempt.CredentialsWanted = true;
    // Any 2xx status except 204 counts as success, so 206 passes. A network error or a failed
    // write fails even with a 2xx status.
    attempt.Ok = written && reply->error() == QNetworkReply::NoError && status >= 200 &&
                 status < 300 && status != 204;
    // The status is 0 when no HTTP answer came, such as on a connection failure, and then Status
    // stays empty.
    if (status != 0)
        attempt.Status = QString::number(status) + QLatin1Char(' ') +
                         reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // The reply is deleted while its manager, a local variable, still exists.
    delete reply;
    return attempt;
}

// A download cut off at its limit leaves no partial file behind.
bool Discard(QFile& output) {
    output.close();
    output.remove();
    return false;
}

} // namespace

// result is optional. Through outcome, it is always reset, so no reason from an earlier call
// remains.
bool PlatformDownload(const std::string& url, const std::filesystem::path& path,
                      const ProxySettings& settings, ProxyCredentials& credentials,
                      CredentialsPrompt& prompt, const std::string& userAgent,
                      const DownloadTimes& times, std::uintmax_t limit,
                      PlatformDownloadResult* result) {
    PlatformDownloadResult ignored;
    PlatformDownloadResult& outcome = result != nullptr ? *result : ignored;
    outcome = {};
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return false;

    std::error_code notRemoved;
    // A failed remove is ignored, because the open with Truncate below replaces the file anyway.
    std::filesystem::remove(path, notRemoved);
    QFile output(QString::fromStdString(path.string()));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;

    // Created once, before the loop, so every attempt shares one deadline.
    const QDeadlineTimer deadline(times.Deadline);
    for (;;) {
        const Attempt attempt = Fetch(address, output, settings, credentials, userAgent,
                                      times.NoProgress, deadline, limit);
        // The reasons are checked in a fixed order: too slow, then too large, then a server answer
        // outside 2xx or 204. A 404 gives "the server answered 404 Not Found". A network error
        // with no status leaves the reason empty.
        if (attempt.TooSlow)
            outcome.FailureReason = SlowDownloadReason;
        else if (attempt.TooLarge)
            outcome.FailureReason = TooLargeDownloadReason;
        else if (!attempt.Ok && !attempt.Status.isEmpty() &&
                 (!attempt.Status.startsWith(QLatin1Char('2')) ||
                  attempt.Status.startsWith(QStringLiteral("204"))))
            outcome.FailureReason = "the server answered " + attempt.Status.trimmed().toStdString();
        if (attempt.Ok) {
            output.close();
            // An error reported by the file after closing still fails the download.
            return output.error() == QFileDevice::NoError;
        }
        if (attempt.TooLarge)
            return Discard(output);
        // Only a proxy asking for credentials leads to another attempt; every other failure
        // returns here.
        if (!attempt.CredentialsWanted)
            return false;
        // With no user name known yet, the prompt shows its first-time text; otherwise it shows
        // the refused text.
        const CredentialsAnswer answer = prompt.GetCredentials(credentials.UserName.empty());
        if (answer.Result != CredentialsResult::OK)
            return false;
        // The answer is stored in the caller's credentials, so it is kept beyond this call.
        credentials.UserName = answer.UserName.toStdString();
        credentials.Password = answer.Password.toStdString();
    }
}

} // namespace vm
