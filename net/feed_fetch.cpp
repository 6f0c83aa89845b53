/*
 * Fetches one feed with Qt's network stack inside a local event loop, asking conditionally when an
 * ETag or Last-Modified date is known. The body is read in bounded chunks as it arrives. The
 * metaDataChanged, readyRead and timer handlers share the tooLarge and tooSlow flags and the
 * result body. stop aborts the reply, which ends the loop through finished. After the loop, the
 * status, error and validators are read from the reply and turned into Fetched, Unchanged or a
 * failure sentence. Only a Fetched result keeps its body, and only Fetched or Unchanged keep the
 * validators.
 */
#include "net/feed_fetch.h"

#include "net/network_reason.h"

#include <optional>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include "core/feeds/feed_address.h"

namespace vm {

namespace {

std::string LimitText(std::size_t limit) {
    // A limit of 20 * 1024 * 1024 gives "20 MB", and larger limits are rounded down to whole
    // megabytes. Below one megabyte the exact byte count is named.
    constexpr std::size_t Megabyte = 1024 * 1024;
    return limit >= Megabyte ? std::to_string(limit / Megabyte) + " MB"
                             : std::to_string(limit) + " bytes";
}

} // namespace

FeedFetchResult FetchFeed(const FeedFetchRequest& request, const ProxySettings& settings,
                          const FeedFetchOptions& options) {
    FeedFetchResult result;
    const std::optional<std::string> address = FeedFetchAddress(request.Address);
    // value_or only gives QUrl something to parse; a missing address is caught by the check that
    // follows.
    const QUrl url(QString::fromStdString(address.value_or(std::string())), QUrl::StrictMode);
    // This check runs before any network work is started.
    if (!address || !url.isValid() || url.host().isEmpty()) {
        result.Reason = "the address is not a web address";
        return result;
    }

    // A manager for each fetch, so the proxy set here affects no other request.
    QNetworkAccessManager manager;
    // An empty proxy would let Qt take one from the environment, which the options do not name.
    manager.setProxy(settings.ThroughProxy()
                         ? QNetworkProxy(QNetworkProxy::HttpProxy,
                                         QString::fromStdString(settings.ProxyHost),
                                         static_cast<quint16>(settings.ProxyPort))
                         : QNetworkProxy(QNetworkProxy::NoProxy));
    QNetworkRequest get(url);
    // The transfer timeout ends the fetch when no data moves for the whole deadline, while the
    // overall timer below bounds the fetch from start to end.
    get.setTransferTimeout(static_cast<int>(options.Deadline.count()));
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::SameOriginRedirectPolicy);
    if (!options.UserAgent.empty())
        get.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(options.UserAgent));
    // With validators sent, an unchanged feed can come back as 304, which is handled as Unchanged
    // below.
    if (!request.ETag.empty())
        get.setRawHeader("If-None-Match", QByteArray::fromStdString(request.ETag));
    if (!request.LastModified.empty())
        get.setRawHeader("If-Modified-Since", QByteArray::fromStdString(request.LastModified));
    // Caches in between must ask the server too, or a changed feed could come back as it was.
    get.setRawHeader("Cache-Control", "no-cache");

    // As OpenSSL's own tools do, certificates in the file SSL_CERT_FILE names are trusted
    // besides the system's (a school's own authority, a test's).
    if (const QByteArray bundle = qgetenv("SSL_CERT_FILE"); !bundle.isEmpty()) {
        QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
        // The file named by the variable is added to the system certificates already in the
        // default configuration.
        trusted.addCaCertificates(QString::fromLocal8Bit(bundle));
        get.setSslConfiguration(trusted);
    }

    QNetworkReply* reply = manager.get(get);
    // Without a bound Qt reads ahead into memory as fast as the server sends, past any limit.
    reply->setReadBufferSize(256 * 1024);
    bool tooLarge = false;
    bool tooSlow = false;
    // stop drops what was read and aborts the reply. Aborting emits finished, which quits the
    // loop.
    const auto stop = [&] {
        result.Body.clear();
        reply->abort();
    };
    const auto take = [&] {
        // Reads nothing once the fetch has been stopped or the reply is closed.
        if (tooLarge || tooSlow || !reply->isOpen())
            return;
        const QByteArray bytes = reply->readAll();
        // The check runs before appending. With a limit of 100 bytes, 90 held and 20 arriving, 110
        // is over 100, so the fetch stops and the last 20 bytes are never kept.
        if (result.Body.size() + static_cast<std::size_t>(bytes.size()) > options.Limit) {
            tooLarge = true;
            stop();
            return;
        }
        result.Body.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A Content-Length over the limit stops the fetch before any body is read. Without one,
        // the check is left to take.
        if (length.isValid() && length.toULongLong() > options.Limit) {
            tooLarge = true;
            stop();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, take);
    QTimer overall;
    overall.setSingleShot(true);
    // Fires after the deadline however steadily data arrives, so a slow but moving transfer is
    // still bounded.
    QObject::connect(&overall, &QTimer::timeout, reply, [&] {
        tooSlow = true;
        stop();
    });
    overall.start(options.Deadline);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is entered only while the reply is unfinished, so it never waits for a finished
    // signal that has already been sent.
    if (!reply->isFinished())
        loop.exec();
    overall.stop();
    // A last take collects bytes that arrived after the last readyRead.
    take();

    // The status is 0 when no HTTP answer came, for example after a connection error or an abort.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QNetworkReply::NetworkError error = reply->error();
    result.ETag = reply->rawHeader("ETag").toStdString();
    result.LastModified = reply->rawHeader("Last-Modified").toStdString();
    // The reply is deleted only after every value needed from it has been copied out.
    delete reply;

    if (tooLarge) {
        result.Reason = "the feed is over " + LimitText(options.Limit);
    } else if (tooSlow) {
        result.Reason = "the server took too long to answer";
    } else if (status == 304) {
        result.Outcome = FeedFetchOutcome::Unchanged;
    } else if (status >= 200 && status < 300 && status != 204 && error == QNetworkReply::NoError) {
        result.Outcome = FeedFetchOutcome::Fetched;
        return result;
    } else if (status != 0) {
        // 404 with "Not Found" gives "the server answered 404 Not Found". trimmed drops the
        // trailing space when the phrase is empty.
        result.Reason = (QStringLiteral("the server answered ") + QString::number(status) +
                         QLatin1Char(' ') + phrase)
                            .trimmed()
                            .toStdString();
    } else {
        result.Reason = NetworkErrorReason(error, "the download failed");
    }
    result.Body.clear();
    // Unchanged keeps the validators it got, so the next fetch can send them again.
    if (result.Outcome != FeedFetchOutcome::Unchanged) {
        result.ETag.clear();
        result.LastModified.clear();
    }
    return result;
}

} // namespace vm
