/*
 * Sends every WebDAV and CalDAV request through one QNetworkAccessManager and turns each reply
 * into a DavAnswer, which reaches the caller's callback from the event loop. The public verbs only
 * pick a method and headers, then go through Send. Send checks the address with AddressProblem,
 * then adds Basic credentials, any extra CA certificates and watches on size and certificates. A
 * generation counter shared by Send and CancelAll makes the finished handler of a cancelled
 * request return without calling back. m_running counts sent requests whose answer has not yet
 * been handed over.
 */
#include "net/caldav_client.h"

#include "net/network_reason.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <memory>

namespace vm {

namespace {

bool IsLoopback(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QString AnswerProblem(const DavAnswer& answer) {
    // Status 0 means no HTTP answer came: the recorded failure is used, or a general phrase when
    // none was set. Other statuses without their own sentence give only the number, e.g. 500 gives
    // "the server answered 500".
    if (answer.Status == 0)
        return answer.Failure.isEmpty() ? QStringLiteral("the server did not answer")
                                        : answer.Failure;
    if (answer.Status == 401)
        return QStringLiteral("the user name or password was refused");
    if (answer.Status == 403)
        return QStringLiteral("the server does not allow this for the user");
    if (answer.Status == 404)
        return QStringLiteral("the task list was not found on the server");
    return QStringLiteral("the server answered ") + QString::number(answer.Status);
}

std::optional<QString> AddressProblem(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("the address is not a web address");
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https"))
        return std::nullopt;
    if (scheme == QStringLiteral("http") && IsLoopback(url.host()))
        return std::nullopt;
    if (scheme == QStringLiteral("http"))
        return QStringLiteral("the address must begin with https:// so that the password is "
                              "not sent unprotected");
    return QStringLiteral("the address is not a web address");
}

CalDavClient::CalDavClient(const ProxySettings& proxy, QObject* parent) : QObject(parent) {
    // An empty proxy would let Qt take one from the environment, which the options do not name.
    m_network.setProxy(proxy.ThroughProxy() ? QNetworkProxy(QNetworkProxy::HttpProxy,
                                                            QString::fromStdString(proxy.ProxyHost),
                                                            static_cast<quint16>(proxy.ProxyPort))
                                            : QNetworkProxy(QNetworkProxy::NoProxy));
    // Replies are freed explicitly with deleteLater, in the finished handler and in CancelAll, so
    // each reply stays readable while its answer is built.
    m_network.setAutoDeleteReplies(false);
}

CalDavClient::~CalDavClient() {
    // Cancelling first keeps any reply from calling back into this object once it is gone.
    CancelAll();
    ForgetPassword();
}

void CalDavClient::SetCredentials(const QString& userName, const QString& password) {
    m_userName = userName;
    m_password = password;
}

void CalDavClient::ForgetPassword() {
    // The held characters are overwritten with spaces before the string is emptied. Later requests
    // still send the user name, with an empty password, until SetCredentials is called again.
    m_password.fill(QLatin1Char(' '));
    m_password.clear();
}

void CalDavClient::Propfind(const QUrl& url, int depth, const QByteArray& body, Done done) {
    Send("PROPFIND", url, body, {{"Depth", QByteArray::number(depth)}}, std::move(done));
}

void CalDavClient::Report(const QUrl& url, int depth, const QByteArray& body, Done done) {
    Send("REPORT", url, body, {{"Depth", QByteArray::number(depth)}}, std::move(done));
}

void CalDavClient::MakeCalendar(const QUrl& url, const QByteArray& body, Done done) {
    Send("MKCALENDAR", url, body, {}, std::move(done));
}

void CalDavClient::Put(const QUrl& url, const QByteArray& text, const std::string& etag,
                       Done done) {
    QList<std::pair<QByteArray, QByteArray>> headers{
        {"Content-Type", "text/calendar; charset=utf-8"}};
    // Without an ETag, If-None-Match: * lets the server only create, so an existing resource is
    // not overwritten. With one, If-Match makes the server refuse if the task changed since that
    // ETag. A Delete without an ETag is unconditional.
    if (etag.empty())
        headers.push_back({"If-None-Match", "*"});
    else
        headers.push_back({"If-Match", QByteArray::fromStdString(etag)});
    Send("PUT", url, text, headers, std::move(done));
}

void CalDavClient::Delete(const QUrl& url, const std::string& etag, Done done) {
    QList<std::pair<QByteArray, QByteArray>> headers;
    if (!etag.empty())
        headers.push_back({"If-Match", QByteArray::fromStdString(etag)});
    Send("DELETE", url, {}, headers, std::move(done));
}

void CalDavClient::CancelAll() {
    // Bumping the generation marks every request sent so far as stale. Disconnecting before abort
    // also keeps abort's own finished signal from reaching the handler, so m_running is reset here
    // at once.
    ++m_generation;
    for (QNetworkReply* reply : m_network.findChildren<QNetworkReply*>()) {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
    m_running = 0;
}

void CalDavClient::Send(const QByteArray& method, const QUrl& url, const QByteArray& body,
                        const QList<std::pair<QByteArray, QByteArray>>& headers, Done done) {
    // A refused address never reaches the network and never counts in m_running. Its answer has
    // Status 0 and the reason as Failure.
    if (const auto problem = AddressProblem(url)) {
        DavAnswer refused;
        refused.Failure = *problem;
        // Answered from the event loop like any other, so callers see one order of events.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), refused] { done(refused); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    // A transfer with no progress for 60 s is aborted and ends with Status 0 and a network reason.
    // AlwaysNetwork keeps a cached answer from standing in for the server's current state.
    request.setTransferTimeout(ServerTransferTimeoutMs);
    // Redirects are the caller's to judge: a password must not follow one elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // XML is the default body type for every method but PUT, which brings text/calendar in its
    // headers. The caller's headers are set afterwards and so override anything set here.
    if (!body.isEmpty() && method != "PUT")
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/xml; charset=utf-8"));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // The header carries base64 of user:password in UTF-8: user a and password b give Basic YTpi.
    // With no user name, no Authorization header is sent.
    if (!m_userName.isEmpty())
        request.setRawHeader("Authorization",
                             "Basic " +
                                 (m_userName + QLatin1Char(':') + m_password).toUtf8().toBase64());
    // As OpenSSL's own tools do, certificates in the file SSL_CERT_FILE names are trusted
    // besides the system's (a school's own authority, a test's).
    if (const QByteArray bundle = qgetenv("SSL_CERT_FILE"); !bundle.isEmpty()) {
        // The file's certificates are added to a copy of the default configuration, so the
        // system's authorities remain trusted too.
        QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
        trusted.addCaCertificates(QString::fromLocal8Bit(bundle));
        request.setSslConfiguration(trusted);
    }

    QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
    ++m_running;
    auto certificate = std::make_shared<QString>();
    // Only the first SSL error's text is kept. As the errors are not ignored, the reply then
    // fails, and finished reports this text instead of the network error.
    connect(reply, &QNetworkReply::sslErrors, reply, [certificate](const QList<QSslError>& errors) {
        if (!errors.isEmpty())
            *certificate = errors.front().errorString();
    });
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, tooLarge](qint64 received, qint64) {
                // The flag makes the abort happen once, and finished then reports the size instead
                // of the abort's error.
                if (received > ServerAnswerLimit && !*tooLarge) {
                    *tooLarge = true;
                    reply->abort();
                }
            });
    const quint64 generation = m_generation;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, certificate, tooLarge, generation, done = std::move(done)] {
                reply->deleteLater();
                // A stale request returns before touching m_running, which CancelAll has already
                // set to 0.
                if (generation != m_generation)
                    return;
                --m_running;
                DavAnswer answer;
                answer.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                answer.ETag = reply->rawHeader("ETag").toStdString();
                if (const QByteArray location = reply->rawHeader("Location"); !location.isEmpty())
                    answer.Location = reply->url().resolved(QUrl::fromEncoded(location));
                // The checks run in order of precedence: oversized answer, then certificate, then
                // failed connection. Each of these sets Status to 0, and only an answer with a
                // real HTTP status has its body read.
                if (*tooLarge) {
                    answer.Status = 0;
                    answer.Failure = QStringLiteral("the server's answer was too large");
                } else if (!certificate->isEmpty()) {
                    answer.Status = 0;
                    answer.CertificateProblem = true;
                    answer.Failure =
                        QStringLiteral("the server's certificate could not be trusted (") +
                        *certificate + QStringLiteral(")");
                } else if (answer.Status == 0) {
                    answer.Failure = QString::fromStdString(
                        NetworkErrorReason(reply->error(), "the connection to the server failed"));
                } else {
                    answer.Body = reply->readAll();
                }
                done(answer);
            });
}

} // namespace vm
