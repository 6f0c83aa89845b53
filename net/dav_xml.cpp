/*
 * Builds the WebDAV and CalDAV request bodies and reads multistatus answers into DavResource
 * records. Reading follows the nesting of the document. ParseMultistatus hands each response to
 * ReadResponse, which hands each propstat to ReadPropstat. ReadPropstat reads its prop into a
 * scratch resource and merges it only when the propstat's status is 2xx. Every loop calls
 * readNextStartElement until it returns false and skips unknown children whole, so a helper
 * returns with the reader at its element's end tag or at an error. Requests are written through
 * RequestWriter, which opens the document with both namespaces and hands back the finished bytes
 * from Done.
 */
#include "net/dav_xml.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace vm {

namespace {

// Elements are matched against these namespace URIs, never against a prefix.
const QString Dav = QStringLiteral("DAV:");
const QString CalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");

bool Is(const QXmlStreamReader& reader, const QString& space, QStringView name) {
    return reader.namespaceUri() == space && reader.name() == name;
}

// "HTTP/1.1 404 Not Found" -> 404; 0 when it cannot be read.
int StatusCode(const QString& line) {
    // simplified collapses runs of whitespace, so the code is always the second word. A second
    // word that is not a number makes toInt give 0, as in "HTTP/1.1 OK".
    const QStringList parts = line.simplified().split(QLatin1Char(' '));
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// The href children of the element the reader stands in.
std::vector<QString> ReadHrefs(QXmlStreamReader& reader) {
    std::vector<QString> hrefs;
    // Reads children until the end tag. Children that are not href are skipped whole, so hrefs
    // nested inside them are not taken.
    while (reader.readNextStartElement()) {
        if (Is(reader, Dav, u"href"))
            hrefs.push_back(HrefPath(reader.readElementText().trimmed()));
        else
            reader.skipCurrentElement();
    }
    return hrefs;
}

// The properties of one prop element into resource.
void ReadProperties(QXmlStreamReader& reader, DavResource& resource) {
    while (reader.readNextStartElement()) {
        if (Is(reader, Dav, u"getetag")) {
            resource.ETag = reader.readElementText().trimmed().toStdString();
        } else if (Is(reader, CalDav, u"calendar-data")) {
            // Unlike the other text properties, calendar-data is left untrimmed and stored as
            // UTF-8 bytes.
            resource.CalendarData = reader.readElementText().toUtf8();
        } else if (Is(reader, Dav, u"displayname")) {
            resource.DisplayName = reader.readElementText().trimmed();
        } else if (Is(reader, Dav, u"resourcetype")) {
            // Any C:calendar child marks a calendar. Each child is skipped, matched or not, so the
            // loop moves on to the next one.
            while (reader.readNextStartElement()) {
                if (Is(reader, CalDav, u"calendar"))
                    resource.IsCalendar = true;
                reader.skipCurrentElement();
            }
        } else if (Is(reader, CalDav, u"supported-calendar-component-set")) {
            // Set as soon as the element appears, even with no comp children, so an empty set
            // reads as known but holding no tasks.
            resource.ComponentSetKnown = true;
            while (reader.readNextStartElement()) {
                // The comp name is compared case-insensitively, so "vtodo" counts too.
                if (Is(reader, CalDav, u"comp") &&
                    reader.attributes()
                            .value(QStringLiteral("name"))
                            .compare(QStringLiteral("VTODO"), Qt::CaseInsensitive) == 0)
                    resource.HoldsTasks = true;
                reader.skipCurrentElement();
            }
        } else if (Is(reader, Dav, u"current-user-principal")) {
            // Only the first href of the principal is kept.
            const auto hrefs = ReadHrefs(reader);
            if (!hrefs.empty())
                resource.CurrentUserPrincipal = hrefs.front();
        } else if (Is(reader, CalDav, u"calendar-home-set")) {
            resource.CalendarHomes = ReadHrefs(reader);
        } else {
            reader.skipCurrentElement();
        }
    }
}

// A propstat: its properties count only when its status says they were found.
void ReadPropstat(QXmlStreamReader& reader, DavResource& resource) {
    // Properties go into a scratch resource first, because the status may come after the prop and
    // decides whether they count.
    DavResource found;
    // A propstat that has no status element counts as found.
    int status = 200;
    while (reader.readNextStartElement()) {
        if (Is(reader, Dav, u"prop"))
            ReadProperties(reader, found);
        else if (Is(reader, Dav, u"status"))
            status = StatusCode(reader.readElementText());
        else
            reader.skipCurrentElement();
    }
    // A propstat with status "HTTP/1.1 404 Not Found" gives 404, and all of its properties are
    // dropped here. An unreadable status gives 0 and is dropped as well.
    if (status < 200 || status >= 300)
        return;
    // When several propstats succeed, non-empty values overwrite those read earlier, while flags
    // are ORed so that a later propstat never clears them.
    if (!found.ETag.empty())
        resource.ETag = found.ETag;
    if (!found.CalendarData.isEmpty())
        resource.CalendarData = found.CalendarData;
    if (!found.DisplayName.isEmpty())
        resource.DisplayName = found.DisplayName;
    resource.IsCalendar = resource.IsCalendar || found.IsCalendar;
    resource.ComponentSetKnown = resource.ComponentSetKnown || found.ComponentSetKnown;
    resource.HoldsTasks = resource.HoldsTasks || found.HoldsTasks;
    if (!found.CurrentUserPrincipal.isEmpty())
        resource.CurrentUserPrincipal = found.CurrentUserPrincipal;
    if (!found.CalendarHomes.empty())
        resource.CalendarHomes = found.CalendarHomes;
}

DavResource ReadResponse(QXmlStreamReader& reader) {
    DavResource resource;
    // The href, the response-level status and the propstats may come in any order.
    while (reader.readNextStartElement()) {
        if (Is(reader, Dav, u"href"))
            resource.Href = HrefPath(reader.readElementText().trimmed());
        else if (Is(reader, Dav, u"status"))
            resource.Status = StatusCode(reader.readElementText());
        else if (Is(reader, Dav, u"propstat"))
            ReadPropstat(reader, resource);
        else
            reader.skipCurrentElement();
    }
    return resource;
}

// A writer of one request document, with the two namespaces declared on its root.
class RequestWriter {
public:
    // m_body is declared before m_writer, so it already exists when the writer is bound to it.
    RequestWriter() : m_writer(&m_body) {
        // No whitespace is added between elements.
        m_writer.setAutoFormatting(false);
        m_writer.writeStartDocument();
        // Namespaces declared before the first start element are written on the root as xmlns:D
        // and xmlns:C.
        m_writer.writeNamespace(Dav, QStringLiteral("D"));
        m_writer.writeNamespace(CalDav, QStringLiteral("C"));
    }
    QXmlStreamWriter& operator*() { return m_writer; }
    QXmlStreamWriter* operator->() { return &m_writer; }
    // writeEndDocument also closes any element still open. Done is meant to be the last call on
    // the writer.
    QByteArray Done() {
        m_writer.writeEndDocument();
        return m_body;
    }

private:
    QByteArray m_body;
    QXmlStreamWriter m_writer;
};

// Each pair becomes an empty element inside D:prop, for example {&Dav, "getetag"} gives
// <D:getetag/>.
QByteArray PropfindBody(std::initializer_list<std::pair<const QString*, const char*>> names) {
    RequestWriter writer;
    writer->writeStartElement(Dav, QStringLiteral("propfind"));
    writer->writeStartElement(Dav, QStringLiteral("prop"));
    for (const auto& [space, name] : names)
        writer->writeEmptyElement(*space, QString::fromLatin1(name));
    writer->writeEndElement();
    writer->writeEndElement();
    return writer.Done();
}

} // namespace

std::optional<Multistatus> ParseMultistatus(const QByteArray& body) {
    QXmlStreamReader reader(body);
    // The first start element must be D:multistatus. Any other root, or text that is not XML,
    // gives nothing.
    if (!reader.readNextStartElement() || !Is(reader, Dav, u"multistatus"))
        return std::nullopt;
    Multistatus result;
    while (reader.readNextStartElement()) {
        // Responses keep their document order.
        if (Is(reader, Dav, u"response"))
            result.Resources.push_back(ReadResponse(reader));
        else if (Is(reader, Dav, u"sync-token"))
            result.SyncToken = reader.readElementText().trimmed().toStdString();
        else
            reader.skipCurrentElement();
    }
    // An XML error partway through drops the whole result, including responses already read,
    // because readNextStartElement stops at an error just as it does at an end tag.
    if (reader.hasError())
        return std::nullopt;
    return result;
}

QString HrefPath(const QString& href) {
    // A path already is what is wanted, so it is returned without being parsed.
    if (href.startsWith(QLatin1Char('/')))
        return href;
    const QUrl url(href, QUrl::TolerantMode);
    if (url.isValid() && !url.scheme().isEmpty())
        return url.path(QUrl::FullyEncoded);
    // Anything else, such as a relative href with no leading slash, comes back unchanged.
    return href;
}

QString DecodedHrefPath(const QString& href) {
    // fromPercentEncoding works on bytes and reads its result as UTF-8, hence the toUtf8 first.
    return QUrl::fromPercentEncoding(HrefPath(href).toUtf8());
}

bool SameHref(const QString& a, const QString& b) {
    return DecodedHrefPath(a) == DecodedHrefPath(b);
}

QByteArray PrincipalRequestBody() {
    return PropfindBody({{&Dav, "current-user-principal"}});
}

QByteArray HomeSetRequestBody() {
    return PropfindBody({{&CalDav, "calendar-home-set"}});
}

QByteArray CollectionsRequestBody() {
    return PropfindBody({{&Dav, "resourcetype"},
                         {&Dav, "displayname"},
                         {&CalDav, "supported-calendar-component-set"}});
}

QByteArray ETagsRequestBody() {
    return PropfindBody({{&Dav, "getetag"}});
}

QByteArray SyncCollectionRequestBody(const std::string& token) {
    RequestWriter writer;
    writer->writeStartElement(Dav, QStringLiteral("sync-collection"));
    writer->writeTextElement(Dav, QStringLiteral("sync-token"), QString::fromStdString(token));
    // Sync-level 1 limits the report to the collection's direct members. Only the getetag property
    // is asked for.
    writer->writeTextElement(Dav, QStringLiteral("sync-level"), QStringLiteral("1"));
    writer->writeStartElement(Dav, QStringLiteral("prop"));
    writer->writeEmptyElement(Dav, QStringLiteral("getetag"));
    writer->writeEndElement();
    writer->writeEndElement();
    return writer.Done();
}

// The hrefs are written as given, each in its own D:href element after the prop.
QByteArray MultigetRequestBody(const std::vector<QString>& hrefs) {
    RequestWriter writer;
    writer->writeStartElement(CalDav, QStringLiteral("calendar-multiget"));
    writer->writeStartElement(Dav, QStringLiteral("prop"));
    writer->writeEmptyElement(Dav, QStringLiteral("getetag"));
    writer->writeEmptyElement(CalDav, QStringLiteral("calendar-data"));
    writer->writeEndElement();
    for (const QString& href : hrefs)
        writer->writeTextElement(Dav, QStringLiteral("href"), href);
    writer->writeEndElement();
    return writer.Done();
}

QByteArray MakeTaskListRequestBody(const QString& displayName) {
    RequestWriter writer;
    // The set and prop wrapper carries a display name and a component set naming only VTODO.
    writer->writeStartElement(CalDav, QStringLiteral("mkcalendar"));
    writer->writeStartElement(Dav, QStringLiteral("set"));
    writer->writeStartElement(Dav, QStringLiteral("prop"));
    writer->writeTextElement(Dav, QStringLiteral("displayname"), displayName);
    writer->writeStartElement(CalDav, QStringLiteral("supported-calendar-component-set"));
    writer->writeEmptyElement(CalDav, QStringLiteral("comp"));
    // An attribute written right after writeEmptyElement belongs to that comp element.
    writer->writeAttribute(QStringLiteral("name"), QStringLiteral("VTODO"));
    writer->writeEndElement();
    writer->writeEndElement();
    writer->writeEndElement();
    writer->writeEndElement();
    return writer.Done();
}

} // namespace vm
