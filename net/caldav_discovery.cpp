/*
 * Walks the CalDAV discovery chain with one Discovery object per call, each step sending one
 * PROPFIND and deciding the next step in its callback. The first PROPFIND goes to
 * /.well-known/caldav and asks for the current user's principal; a redirect may be followed under
 * limits. The principal's calendar-home-set is read next, and then that home is listed one level
 * deep for task collections. If the well-known address yields no principal, the typed address is
 * tried, and then listed itself. Every path ends in exactly one call of the done callback, either
 * with the lists or with a problem.
 */
#include "net/caldav_discovery.h"

#include "net/caldav_client.h"
#include "net/dav_xml.h"

#include <memory>

namespace vm {

namespace {

// A cap on the redirects followed from one starting address. The count restarts at 0 when
// discovery falls back to the typed address.
constexpr int MostRedirects = 5;

QUrl WithPath(const QUrl& base, const QString& path) {
    QUrl url = base;
    url.setPath(path, QUrl::TolerantMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QString WithSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Trailing slashes are stripped before the last segment is taken: /cal/work/ gives work. A path
// with no slash at all is returned whole.
QString LastPart(const QString& path) {
    QString trimmed = DecodedHrefPath(path);
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

// A redirect is followed on the same host only (http may become https there), so that the
// password goes nowhere else.
bool MayFollow(const QUrl& from, const QUrl& to) {
    // The port is not compared. An https address may never be followed to http.
    if (!to.isValid() || to.host().compare(from.host(), Qt::CaseInsensitive) != 0)
        return false;
    return to.scheme() == from.scheme() ||
           (from.scheme() == QStringLiteral("http") && to.scheme() == QStringLiteral("https"));
}

// Must be created by make_shared, as DiscoverTaskLists does: each step captures shared_from_this,
// and that pointer alone keeps the object alive between answers.
class Discovery : public std::enable_shared_from_this<Discovery> {
public:
    Discovery(CalDavClient& client, QUrl server,
              std::function<void(const DiscoveryResult& result)> done)
        : m_client(client), m_server(std::move(server)), m_done(std::move(done)) {}

    void Start() {
        FindPrincipal(WithPath(m_server, QStringLiteral("/.well-known/caldav")), true, 0);
    }

private:
    void Fail(const DavAnswer& answer) {
        DiscoveryResult result;
        result.Problem = AnswerProblem(answer);
        result.CertificateProblem = answer.CertificateProblem;
        m_done(result);
    }

    // The principal from url; from the well-known address a failure tries the typed one.
    void FindPrincipal(const QUrl& url, bool wellKnown, int redirects) {
        auto self = shared_from_this();
        m_client.Propfind(url, 0, PrincipalRequestBody(),
                          [self, url, wellKnown, redirects](const DavAnswer& answer) {
                              // A 3xx that cannot be followed, because it is over the cap or on
                              // another host, falls through and is treated like any answer without
                              // a principal.
                              if (answer.Status >= 300 && answer.Status < 400 &&
                                  redirects < MostRedirects && MayFollow(url, answer.Location)) {
                                  self->FindPrincipal(answer.Location, wellKnown, redirects + 1);
                                  return;
                              }
                              // No answer at all, or refused credentials, would fail the same way
                              // at the typed address, so discovery stops at once.
                              if (answer.Status == 0 || answer.Status == 401) {
                                  self->Fail(answer);
                                  return;
                              }
                              const auto status = answer.Status == 207
                                                      ? ParseMultistatus(answer.Body)
                                                      : std::nullopt;
                              QString principal;
                              // When several resources name a principal, the last one wins. Its
                              // path is put on the URL that answered, which after a redirect may
                              // be https.
                              if (status)
                                  for (const DavResource& resource : status->Resources)
                                      if (!resource.CurrentUserPrincipal.isEmpty())
                                          principal = resource.CurrentUserPrincipal;
                              if (!principal.isEmpty()) {
                                  self->FindHome(WithPath(url, principal));
                                  return;
                              }
                              // Any failure at the well-known address, even a parse failure, falls
                              // back to the typed address with a fresh redirect count.
                              if (wellKnown) {
                                  self->FindPrincipal(self->m_server, false, 0);
                                  return;
                              }
                              // At the typed address, only a non-multistatus answer fails; a
                              // multistatus without a principal goes on to listing.
                              if (!status) {
                                  self->Fail(answer);
                                  return;
                              }
                              // No principal: the typed address may itself be the home or a list.
                              self->ListCollections(self->m_server);
                          });
    }

    void FindHome(const QUrl& principal) {
        auto self = shared_from_this();
        m_client.Propfind(
            principal, 0, HomeSetRequestBody(), [self, principal](const DavAnswer& answer) {
                if (answer.Status != 207) {
                    self->Fail(answer);
                    return;
                }
                // Without a calendar-home-set the principal itself is listed. Otherwise the first
                // home of the last resource that names one is used.
                QUrl home = principal;
                if (const auto status = ParseMultistatus(answer.Body))
                    for (const DavResource& resource : status->Resources)
                        if (!resource.CalendarHomes.empty())
                            home = WithPath(principal, resource.CalendarHomes.front());
                self->ListCollections(home);
            });
    }

    void ListCollections(const QUrl& home) {
        auto self = shared_from_this();
        m_client.Propfind(home, 1, CollectionsRequestBody(), [self, home](const DavAnswer& answer) {
            const auto status = answer.Status == 207 ? ParseMultistatus(answer.Body) : std::nullopt;
            if (!status) {
                self->Fail(answer);
                return;
            }
            DiscoveryResult result;
            result.Home = home;
            for (const DavResource& resource : status->Resources) {
                // Calendars whose component set is unknown are offered; only those known to
                // exclude tasks are skipped. Depth 1 also returns the home itself, which is how a
                // typed task list is detected.
                if (!resource.IsCalendar || (resource.ComponentSetKnown && !resource.HoldsTasks))
                    continue;
                TaskListChoice choice;
                choice.Address = WithPath(home, resource.Href);
                choice.Name =
                    resource.DisplayName.isEmpty() ? LastPart(resource.Href) : resource.DisplayName;
                // The typed address was a list itself: new lists go beside it.
                if (SameHref(resource.Href, home.path(QUrl::FullyEncoded)))
                    result.Home = home.resolved(QUrl(QStringLiteral("..")));
                result.Lists.push_back(choice);
            }
            self->m_done(result);
        });
    }

    CalDavClient& m_client;
    QUrl m_server;
    std::function<void(const DiscoveryResult& result)> m_done;
};

} // namespace

QUrl NewListAddress(const QUrl& home, const QString& name) {
    QString part;
    // Only lowercased letters, digits and hyphens are kept, so "My Tasks" becomes mytasks, and a
    // name with none of these becomes tasks.
    for (const QChar c : name.toLower())
        if (c.isLetterOrNumber() || c == QLatin1Char('-'))
            part += c;
    if (part.isEmpty())
        part = QStringLiteral("tasks");
    return WithPath(home, WithSlash(home.path()) + part + QLatin1Char('/'));
}

QUrl ServerUrl(const QString& typed) {
    const QString trimmed = typed.trimmed();
    // An empty or blank entry gives an empty, invalid URL, which AddressProblem then refuses.
    if (trimmed.isEmpty())
        return {};
    if (!trimmed.contains(QStringLiteral("://")))
        return QUrl(QStringLiteral("https://") + trimmed, QUrl::TolerantMode);
    return QUrl(trimmed, QUrl::TolerantMode);
}

void DiscoverTaskLists(CalDavClient& client, const QUrl& server,
                       std::function<void(const DiscoveryResult& result)> done) {
    std::make_shared<Discovery>(client, server, std::move(done))->Start();
}

void MakeTaskList(CalDavClient& client, const QUrl& home, const QString& name,
                  std::function<void(const QUrl& list, const QString& problem)> done) {
    const QUrl list = NewListAddress(home, name);
    client.MakeCalendar(list, MakeTaskListRequestBody(name),
                        [list, done = std::move(done)](const DavAnswer& answer) {
                            // Only 201 Created counts as made; any other status is turned into a
                            // problem.
                            if (answer.Status == 201)
                                done(list, {});
                            else
                                done({}, AnswerProblem(answer));
                        });
}

} // namespace vm
