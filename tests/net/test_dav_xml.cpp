/*
 * Tests the DAV XML helpers with tables of inputs and expected results. ParseMultistatus should
 * read multistatus answers whatever namespace prefixes the server picks, and refuse any other
 * body. It should also pull out the properties that discovery needs. SameHref should compare hrefs
 * after decoding them. The request bodies the client sends are checked through a
 * namespace-qualified outline, so the prefixes the writer uses do not matter.
 */
#include "net/dav_xml.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace vm {
namespace {

// One parse expectation: the answer must hold Count resources, and the one at Index is checked. An
// empty ETag, Data or Token string means the answer must not carry that value.
struct ParseCase {
    const char* Name;
    const char* Body;
    std::size_t Count;
    int Index; // the resource checked
    const char* Href;
    int Status;
    const char* ETag;
    const char* Data;
    const char* Token;
};

// In these rows a weak ETag keeps its W/ prefix, and &#13; becomes a CR in the calendar data. A
// full-URL href is cut to its path with its escapes kept. A propstat that failed with 404 leaves
// the resource's Status at 200 and only empties the ETag. A response-level 404 sets Status to 404.
// A getetag outside the DAV: namespace is never taken, even inside prop.
const ParseCase ParseCases[] = {
    {"default namespace",
     R"(<?xml version="1.0"?><multistatus xmlns="DAV:"><response><href>/u/l/a.ics</href>
        <propstat><prop><getetag>"1"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat>
        </response><sync-token>http://x/sync/7</sync-token></multistatus>)",
     1, 0, "/u/l/a.ics", 200, "\"1\"", "", "http://x/sync/7"},
    {"odd prefixes, data in the caldav namespace",
     R"(<x:multistatus xmlns:x="DAV:" xmlns:cal="urn:ietf:params:xml:ns:caldav"><x:response>
        <x:href>/u/l/b.ics</x:href><x:propstat><x:prop><x:getetag>W/"2"</x:getetag>
        <cal:calendar-data>BEGIN:VCALENDAR&#13;
END:VCALENDAR</cal:calendar-data></x:prop><x:status>HTTP/1.1 200 OK</x:status></x:propstat>
        </x:response></x:multistatus>)",
     1, 0, "/u/l/b.ics", 200, "W/\"2\"", "BEGIN:VCALENDAR\r\nEND:VCALENDAR", ""},
    {"a full URL as href, percent-encoded",
     R"(<d:multistatus xmlns:d="DAV:"><d:response>
        <d:href>https://cloud.example.org/dav/ada%40home/Tasks%20list/c%2B1.ics</d:href>
        <d:propstat><d:prop><d:getetag>"3"</d:getetag></d:prop>
        <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>)",
     1, 0, "/dav/ada%40home/Tasks%20list/c%2B1.ics", 200, "\"3\"", "", ""},
    {"a missing ETag (404 propstat) leaves it empty",
     R"(<D:multistatus xmlns:D="DAV:"><D:response><D:href>/l/d.ics</D:href>
        <D:propstat><D:prop><D:getetag/></D:prop><D:status>HTTP/1.1 404 Not Found</D:status>
        </D:propstat></D:response></D:multistatus>)",
     1, 0, "/l/d.ics", 200, "", "", ""},
    {"a removed member in a sync answer",
     R"(<multistatus xmlns="DAV:"><response><href>/l/a.ics</href><status>HTTP/1.1 404 Not Found
        </status></response><response><href>/l/e.ics</href><propstat><prop><getetag>"5"</getetag>
        </prop><status>HTTP/1.1 200 OK</status></propstat></response>
        <sync-token>tok-2</sync-token></multistatus>)",
     2, 0, "/l/a.ics", 404, "", "", "tok-2"},
    {"elements of other namespaces are skipped",
     R"(<multistatus xmlns="DAV:" xmlns:o="http://other/"><o:getetag>"no"</o:getetag><response>
        <href>/l/f.ics</href><propstat><prop><o:getetag>"other"</o:getetag><getetag>"6"</getetag>
        </prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)",
     1, 0, "/l/f.ics", 200, "\"6\"", "", ""},
};

TEST(DavXml, ReadsMultistatusWhateverThePrefixes) {
    for (const ParseCase& c : ParseCases) {
        const auto status = ParseMultistatus(QByteArray(c.Body));
        // ASSERT ends the whole test at the first row that fails to parse, naming that row.
        ASSERT_TRUE(status) << c.Name;
        ASSERT_EQ(status->Resources.size(), c.Count) << c.Name;
        // Index is signed in the table, so it is cast before indexing; every row stays below its
        // own Count.
        const DavResource& resource = status->Resources[static_cast<std::size_t>(c.Index)];
        EXPECT_EQ(resource.Href.toStdString(), c.Href) << c.Name;
        EXPECT_EQ(resource.Status, c.Status) << c.Name;
        EXPECT_EQ(resource.ETag, c.ETag) << c.Name;
        EXPECT_EQ(resource.CalendarData.toStdString(), c.Data) << c.Name;
        EXPECT_EQ(status->SyncToken, c.Token) << c.Name;
    }
}

// The refused bodies are an empty one, non-XML, a DAV error document, a multistatus in no
// namespace and a document cut off before its end. Each must give an empty result, not a partial
// one.
TEST(DavXml, RefusesWhatIsNotAMultistatus) {
    for (const char* body : {"", "not xml", "<error xmlns=\"DAV:\"><valid-sync-token/></error>",
                             "<multistatus><response/></multistatus>", // no DAV: namespace
                             "<multistatus xmlns=\"DAV:\"><response><href>/a</href>"}) // cut off
        EXPECT_FALSE(ParseMultistatus(QByteArray(body))) << body;
}

TEST(DavXml, ReadsDiscoveryProperties) {
    const auto status = ParseMultistatus(QByteArray(R"(
        <A:multistatus xmlns:A="DAV:" xmlns:B="urn:ietf:params:xml:ns:caldav">
         <A:response><A:href>/ada/</A:href><A:propstat><A:prop>
          <A:current-user-principal><A:href>/principals/ada/</A:href></A:current-user-principal>
          <B:calendar-home-set><A:href>https://h/cal/ada/</A:href></B:calendar-home-set>
          <A:resourcetype><A:collection/></A:resourcetype>
         </A:prop><A:status>HTTP/1.1 200 OK</A:status></A:propstat></A:response>
         <A:response><A:href>/cal/ada/tasks/</A:href><A:propstat><A:prop>
          <A:resourcetype><A:collection/><B:calendar/></A:resourcetype>
          <A:displayname>My tasks</A:displayname>
          <B:supported-calendar-component-set><B:comp name="VEVENT"/><B:comp name="vtodo"/>
          </B:supported-calendar-component-set>
         </A:prop><A:status>HTTP/1.1 200 OK</A:status></A:propstat></A:response>
         <A:response><A:href>/cal/ada/events/</A:href><A:propstat><A:prop>
          <A:resourcetype><A:collection/><B:calendar/></A:resourcetype>
          <B:supported-calendar-component-set><B:comp name="VEVENT"/>
          </B:supported-calendar-component-set>
         </A:prop><A:status>HTTP/1.1 200 OK</A:status></A:propstat></A:response>
        </A:multistatus>)"));
    ASSERT_TRUE(status);
    ASSERT_EQ(status->Resources.size(), 3U);
    const auto& principal = status->Resources[0];
    // A property holding an href keeps that href's text as its value.
    EXPECT_EQ(principal.CurrentUserPrincipal, QStringLiteral("/principals/ada/"));
    ASSERT_EQ(principal.CalendarHomes.size(), 1U);
    // The calendar home is given as a full URL but is kept as its path only, as hrefs are.
    EXPECT_EQ(principal.CalendarHomes[0], QStringLiteral("/cal/ada/"));
    EXPECT_FALSE(principal.IsCalendar);
    const auto& tasks = status->Resources[1];
    // The component set is matched whatever the case: the server wrote "vtodo" in lower case, yet
    // HoldsTasks is set.
    EXPECT_TRUE(tasks.IsCalendar && tasks.ComponentSetKnown && tasks.HoldsTasks);
    EXPECT_EQ(tasks.DisplayName, QStringLiteral("My tasks"));
    const auto& events = status->Resources[2];
    EXPECT_TRUE(events.IsCalendar && events.ComponentSetKnown);
    // ComponentSetKnown is true while HoldsTasks is false, which marks a calendar that states it
    // holds no tasks, as opposed to one that states nothing.
    EXPECT_FALSE(events.HoldsTasks);
}

// SameHref decodes percent escapes and ignores scheme, host and port. A trailing slash still
// counts, so "/l/" and "/l" differ.
TEST(DavXml, HrefsCompareDecoded) {
    struct Case {
        const char* A;
        const char* B;
        bool Same;
    };
    const Case cases[] = {
        {"/l/a%40b.ics", "/l/a@b.ics", true},
        {"https://h:8443/l/a%20b.ics", "/l/a b.ics", true},
        {"/l/a.ics", "/l/b.ics", false},
        {"/l/", "/l", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameHref(QString::fromUtf8(c.A), QString::fromUtf8(c.B)), c.Same) << c.A;
}

// The element names of a request body with their namespaces, in document order, and the
// texts of its leaves; so the check does not depend on the prefixes the writer chose.
std::vector<std::string> Outline(const QByteArray& body) {
    std::vector<std::string> outline;
    QXmlStreamReader reader(body);
    // Whitespace-only text is skipped so indentation in the body does not change the outline.
    // Attributes are added to their element's entry as name=value.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            std::string entry = "{" + reader.namespaceUri().toString().toStdString() + "}" +
                                reader.name().toString().toStdString();
            for (const auto& attribute : reader.attributes())
                entry += " " + attribute.name().toString().toStdString() + "=" +
                         attribute.value().toString().toStdString();
            outline.push_back(entry);
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            outline.push_back("'" + reader.text().toString().toStdString() + "'");
        }
    }
    // A malformed body fails the test here, but whatever was outlined before the error is still
    // returned and compared.
    EXPECT_FALSE(reader.hasError()) << body.toStdString();
    return outline;
}

// A first sync sends an empty sync-token element, so its outline has no text entry under it. In a
// later sync the token's < and & must read back exactly, which shows the writer escapes them. A
// multiget sends hrefs with their percent escapes untouched.
TEST(DavXml, RequestBodies) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* Name;
        QByteArray Body;
        Lines Expected;
    };
    const Case cases[] = {
        {"principal",
         PrincipalRequestBody(),
         {"{DAV:}propfind", "{DAV:}prop", "{DAV:}current-user-principal"}},
        {"collections",
         CollectionsRequestBody(),
         {"{DAV:}propfind", "{DAV:}prop", "{DAV:}resourcetype", "{DAV:}displayname",
          "{urn:ietf:params:xml:ns:caldav}supported-calendar-component-set"}},
        {"first sync",
         SyncCollectionRequestBody(""),
         {"{DAV:}sync-collection", "{DAV:}sync-token", "{DAV:}sync-level", "'1'", "{DAV:}prop",
          "{DAV:}getetag"}},
        {"later sync",
         SyncCollectionRequestBody("http://h/sync/<3>&"),
         {"{DAV:}sync-collection", "{DAV:}sync-token", "'http://h/sync/<3>&'", "{DAV:}sync-level",
          "'1'", "{DAV:}prop", "{DAV:}getetag"}},
        {"multiget keeps hrefs as given",
         MultigetRequestBody({QStringLiteral("/l/a%40b.ics"), QStringLiteral("/l/c.ics")}),
         {"{urn:ietf:params:xml:ns:caldav}calendar-multiget", "{DAV:}prop", "{DAV:}getetag",
          "{urn:ietf:params:xml:ns:caldav}calendar-data", "{DAV:}href", "'/l/a%40b.ics'",
          "{DAV:}href", "'/l/c.ics'"}},
        {"new task list",
         MakeTaskListRequestBody(QStringLiteral("Vellumark")),
         {"{urn:ietf:params:xml:ns:caldav}mkcalendar", "{DAV:}set", "{DAV:}prop",
          "{DAV:}displayname", "'Vellumark'",
          "{urn:ietf:params:xml:ns:caldav}supported-calendar-component-set",
          "{urn:ietf:params:xml:ns:caldav}comp name=VTODO"}},
    };
    // Each case is compared as a whole, so a missing, extra or reordered element fails it.
    for (const Case& c : cases)
        EXPECT_EQ(Outline(c.Body), c.Expected) << c.Name;
}

} // namespace
} // namespace vm
