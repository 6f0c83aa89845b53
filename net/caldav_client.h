#pragma once

#include "core/http/proxy_settings.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

namespace vm {

// A calendar server answer larger than this is not read further (a list of 1,000 tasks is
// about a megabyte).
inline constexpr qint64 ServerAnswerLimit = 64 * 1024 * 1024;
// A request without progress for this long is given up.
inline constexpr int ServerTransferTimeoutMs = 60000;

// One answer of the calendar server, or why none came.
struct DavAnswer {
    int Status = 0; // the HTTP status; 0 when no answer came
    QByteArray Body;
    std::string ETag; // quotes kept
    QUrl Location;    // of a redirect or a made resource, resolved
    QString Failure;  // set when no answer came: in words for the student
    bool CertificateProblem = false;

    bool Succeeded() const { return Status >= 200 && Status < 300; }
};

// Why a failed answer failed, in words: "the user name or password was refused", "the
// server answered 500 Internal Server Error", the failure itself.
QString AnswerProblem(const DavAnswer& answer);

// Whether the client may send a password to url: over https, or plain http to this computer
// only (a server started for a test). Gives the reason when not.
std::optional<QString> AddressProblem(const QUrl& url);

// Talks WebDAV and CalDAV to one server on the window thread's event loop: every request
// is sent at once and its answer handed to a callback later, so nothing ever waits for the
// server. The user name and password go with every request (Basic); the password stays in
// this object's memory and is never logged. Certificate errors fail the request with their
// reason: they are never ignored.
class CalDavClient final : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const DavAnswer& answer)>;

    explicit CalDavClient(const ProxySettings& proxy, QObject* parent = nullptr);
    ~CalDavClient() override;

    void SetCredentials(const QString& userName, const QString& password);
    void ForgetPassword();

    // Depth 0 or 1.
    void Propfind(const QUrl& url, int depth, const QByteArray& body, Done done);
    void Report(const QUrl& url, int depth, const QByteArray& body, Done done);
    void MakeCalendar(const QUrl& url, const QByteArray& body, Done done);
    // A new resource (If-None-Match: *) when etag is empty, else If-Match: etag.
    void Put(const QUrl& url, const QByteArray& text, const std::string& etag, Done done);
    void Delete(const QUrl& url, const std::string& etag, Done done);

    // Stops every request under way; their callbacks are not called.
    void CancelAll();
    int Running() const { return m_running; }

private:
    void Send(const QByteArray& method, const QUrl& url, const QByteArray& body,
              const QList<std::pair<QByteArray, QByteArray>>& headers, Done done);

    QNetworkAccessManager m_network;
    QString m_userName;
    QString m_password;
    int m_running = 0;
    quint64 m_generation = 0; // a cancel makes the answers of older requests stale
};

} // namespace vm
