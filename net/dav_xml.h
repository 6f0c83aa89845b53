#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace vm {

// The WebDAV and CalDAV documents the calendar server client sends and reads: request bodies
// written with QXmlStreamWriter, and the 207 Multi-Status answer read with
// QXmlStreamReader by namespace and local name (so any prefix a server chooses works).

// One <response> of a multistatus: a resource and the properties found for it (those that
// came back 404 in their propstat are left empty).
struct DavResource {
    QString Href;     // as the server gave it, reduced to its path (still percent-encoded)
    int Status = 200; // a response-level status (sync-collection: 404 for a removed member)
    std::string ETag; // quotes kept; empty when the server gave none
    QByteArray CalendarData;
    QString DisplayName;
    bool IsCalendar = false;        // resourcetype holds C:calendar
    bool ComponentSetKnown = false; // supported-calendar-component-set was given
    bool HoldsTasks = false;        // ... and it names VTODO
    QString CurrentUserPrincipal;   // an href path
    std::vector<QString> CalendarHomes;
};

struct Multistatus {
    std::vector<DavResource> Resources;
    std::string SyncToken; // of a sync-collection report
};

// Reads a multistatus body; nothing when it is not one (not XML, or another root).
std::optional<Multistatus> ParseMultistatus(const QByteArray& body);

// An href as a path without scheme and host, and the same with its escapes decoded: two
// hrefs name one resource when their decoded paths are equal ("a%40b.ics" and "a@b.ics").
QString HrefPath(const QString& href);
QString DecodedHrefPath(const QString& href);
bool SameHref(const QString& a, const QString& b);

// PROPFIND bodies.
QByteArray PrincipalRequestBody();   // current-user-principal
QByteArray HomeSetRequestBody();     // calendar-home-set
QByteArray CollectionsRequestBody(); // resourcetype, displayname, supported component set
QByteArray ETagsRequestBody();       // getetag of each member
// REPORT bodies: sync-collection from token (empty: the first), and calendar-multiget of
// hrefs (paths as the server gave them).
QByteArray SyncCollectionRequestBody(const std::string& token);
QByteArray MultigetRequestBody(const std::vector<QString>& hrefs);
// MKCALENDAR of a task list with a display name.
QByteArray MakeTaskListRequestBody(const QString& displayName);

} // namespace vm
