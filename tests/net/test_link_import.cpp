/*
 * Tests how a command-line argument naming a link or a file is handled. Web links are downloaded
 * into the data folder and passed to the transfer import, local transfer and calendar files are
 * imported directly, and bad names and failed downloads are reported through the prompt service.
 * LinkTest fills a LinkServices with callbacks that route downloads through a real Downloader and
 * record imported files and their bytes instead of importing them. It also reports whether another
 * instance is running. A local TestServer answers each request with a small transfer file and
 * records requests, so tests can check what was or was not fetched. Separate tests cover URL
 * checking and which schemes are handed to the desktop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include "core/http/proxy_settings.h"
#include "net/download.h"
#include "net/link_import.h"
#include "tests/net/test_server.h"
#include "tests/support/scripted_credentials_prompt.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

using test::ServerConnection;
using test::TestServer;

// Served by the default server, and compared against the bytes the import callback saw.
const std::string Transfer = "\"Maths\",255\r\n";

std::string Ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

class LinkTest : public ::testing::Test {
protected:
    LinkTest() : m_server([](ServerConnection& c, const std::string&) { c.Send(Ok(Transfer)); }) {
        m_services.Prompts = &m_prompts;
        // Downloads go through m_downloader, so a test that changes m_settings also changes how
        // links are fetched.
        m_services.Download = [this](const std::string& url, const std::filesystem::path& path,
                                     std::uintmax_t limit) {
            return m_downloader.DownloadToFile(url, path, limit);
        };
        // Lets the failure message name the downloader's reason, such as the size limit or the
        // HTTP status.
        m_services.DownloadFailureReason = [this] {
            return m_downloader.FailureReason();
        };
        // The bytes are read at import time, so tests can check the content even after the file is
        // removed.
        m_services.ImportTransferFile = [this](const std::filesystem::path& file) {
            m_imported.push_back(file);
            m_importedBytes.push_back(test::ReadBytes(file));
            return true;
        };
        m_services.DataFolder = m_store.Folder();
        m_services.DataDrive = "e:";
        // Tests set m_another to take the second-instance path without running a second process.
        m_services.AnotherInstanceRunning = [this] {
            return m_another;
        };
        // A zero wait keeps the second-instance tests from pausing.
        m_services.SecondInstanceWait = std::chrono::milliseconds(0);
    }

    std::string Link(const std::string& path) const {
        // Builds an argument in the shape the handler takes: a dir:E prefix, then the quoted
        // vellink: address on the local server.
        return "dir:E \"vellink:" + m_server.Url(path) + "\"";
    }
    std::vector<std::string> Requests() {
        m_server.Stop();
        return m_server.Requests();
    }

    test::TempStore m_store;
    ProxySettings m_settings;
    ScriptedCredentialsPrompt m_credentials;
    // Declared after the settings and credentials it is built from, because members initialize in
    // that order.
    Downloader m_downloader{m_settings, m_credentials};
    ScriptedPromptService m_prompts;
    TestServer m_server;
    LinkServices m_services;
    std::vector<std::filesystem::path> m_imported;
    std::vector<std::string> m_importedBytes;
    bool m_another = false;
};

TEST_F(LinkTest, FetchesAWwwLinkOverHttpAndImportsIt) {
    // The test server stands in as the proxy, so nothing leaves this machine.
    m_settings = {"127.0.0.1", m_server.Port(), true, false};
    const auto outcome =
        HandleLinkArgument("dir:E \"vellink:www.school.example/maths.vmst\"", m_services);
    EXPECT_EQ(outcome, LinkOutcome::Continue);
    // The file is saved in the data folder under the link's last path segment.
    ASSERT_EQ(m_imported, (std::vector{m_store.Folder() / "maths.vmst"}));
    EXPECT_EQ(m_importedBytes[0], Transfer);
    EXPECT_TRUE(m_store.Exists("maths.vmst")); // stays after the import
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET http://www.school.example:80/maths.vmst HTTP/1.1\r\n", 0), 0u);
    EXPECT_TRUE(m_prompts.Messages().empty());
}

TEST_F(LinkTest, StoresAnEscapedNameDecodedAndRequestsItEscaped) {
    // The stored name is percent-decoded, so %20 becomes a space, while the request line keeps the
    // escape.
    HandleLinkArgument(Link("/my%20file.vmst"), m_services);
    EXPECT_EQ(m_imported, (std::vector{m_store.Folder() / "my file.vmst"}));
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /my%20file.vmst HTTP/1.1\r\n", 0), 0u);
}

// A link's transfer file may be as large as the import takes (16 MiB) and no larger: a
// larger one fails as a download and leaves nothing in the data folder.
TEST_F(LinkTest, ALinkedFileOverSixteenMebibytesIsNotKept) {
    // Runs twice: exactly 16 MiB must be imported, and one byte more must fail with the size
    // reason and leave no file. A fresh prompt service on each pass keeps the two passes' messages
    // apart.
    for (const std::size_t extra : {std::size_t{0}, std::size_t{1}}) {
        const std::string body(16 * 1024 * 1024 + extra, 'x');
        TestServer big([&](ServerConnection& c, const std::string&) { c.Send(Ok(body)); });
        ScriptedPromptService prompts;
        m_services.Prompts = &prompts;
        m_imported.clear();
        DownloadAndImportLink(big.Url("/big.vmst"), m_services);
        if (extra == 0) {
            EXPECT_EQ(m_imported, (std::vector{m_store.Folder() / "big.vmst"}));
            EXPECT_TRUE(prompts.Messages().empty());
            // Removes the accepted file so that the over-limit pass starts with none present.
            std::filesystem::remove(m_store.Folder() / "big.vmst");
        } else {
            EXPECT_TRUE(m_imported.empty());
            EXPECT_EQ(
                prompts.Messages(),
                std::vector<QString>{QStringLiteral("The file could not be downloaded from ") +
                                     QString::fromStdString(big.Url("/big.vmst")) +
                                     QStringLiteral(": it is larger than such a file may be.")});
            EXPECT_FALSE(m_store.Exists("big.vmst"));
        }
    }
}

TEST_F(LinkTest, RefusesNamesThatCouldWriteOutsideTheStoreOrOverItsFiles) {
    // A known file is placed in the store so that any overwrite would show in the final check.
    m_store.Write("Projects.txt", "01\r\n");
    // Each path must be refused: a bad escape, the name of an existing store file, encoded
    // backslashes climbing upward, an encoded NUL, parent references plain and encoded, and a path
    // that ends in a slash.
    for (const std::string& path :
         std::vector<std::string>{"/bad%zz.vmst", "/Projects.txt", "/a%5C..%5CProjects.vmst",
                                  "/evil%00.vmst", "/..", "/%2E%2E", "/x/"}) {
        DownloadAndImportLink(m_server.Url(path), m_services);
        ASSERT_FALSE(m_prompts.Prompts().empty()) << path;
        EXPECT_TRUE(m_prompts.Prompts().back().Text.startsWith(
            QStringLiteral("The file could not be downloaded from ") +
            QString::fromStdString(m_server.Url(path)) + QStringLiteral(": the link")))
            << path;
        EXPECT_EQ(m_prompts.Prompts().back().Title, QStringLiteral("Download Error")) << path;
        EXPECT_EQ(m_prompts.Prompts().back().Icon, MessageIcon::Stop) << path;
    }
    EXPECT_EQ(m_store.Read("Projects.txt"), "01\r\n");
    EXPECT_TRUE(m_imported.empty());
    // No path reached the server, so every refusal happened before any connection.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(LinkTest, AMalformedEscapeInALinkShowsTheFailedDownload) {
    // The same bad escape given through HandleLinkArgument must produce the specific no-file
    // message.
    HandleLinkArgument(Link("/bad%zz.vmst"), m_services);
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(m_prompts.Messages()[0], QStringLiteral("The file could not be downloaded from ") +
                                           QString::fromStdString(m_server.Url("/bad%zz.vmst")) +
                                           QStringLiteral(": the link names no file."));
}

TEST_F(LinkTest, AFailedDownloadIsReportedAndNothingImported) {
    TestServer missing([](ServerConnection& c, const std::string&) {
        c.Send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    });
    // The address contains a raw space, and the expected message shows it as %20, so the address
    // is escaped before it is fetched and reported.
    DownloadAndImportLink(missing.Url("/gone file.vmst"), m_services);
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(m_prompts.Messages()[0],
              QStringLiteral("The file could not be downloaded from ") +
                  QString::fromStdString(missing.Url("/gone%20file.vmst")) +
                  QStringLiteral(": the server answered 404 Not Found."));
    EXPECT_TRUE(m_imported.empty());
}

// An empty answer is no transfer file: nothing is imported, and the message says why.
TEST_F(LinkTest, ALinkAnsweredWithNoContentIsAFailedDownloadWithItsReason) {
    TestServer empty([](ServerConnection& c, const std::string&) {
        // A 204 with no body and the connection held open: the client must end the read itself and
        // treat this status as a failure.
        c.Send("HTTP/1.1 204 No Content\r\n\r\n");
        c.WaitForClientClose();
    });
    DownloadAndImportLink(empty.Url("/maths.vmst"), m_services);
    EXPECT_TRUE(m_imported.empty());
    EXPECT_EQ(m_prompts.Messages(),
              std::vector<QString>{QStringLiteral("The file could not be downloaded from ") +
                                   QString::fromStdString(empty.Url("/maths.vmst")) +
                                   QStringLiteral(": the server answered 204 No Content.")});
}

TEST_F(LinkTest, AServerThatCannotBeReachedIsNamedAsTheReason) {
    // The address is taken while the server runs; the server is then stopped so nothing answers on
    // that port. Either reason is accepted, because the failure can show up as a refused
    // connection or as silence.
    const std::string url = m_server.Url("/maths.vmst");
    m_server.Stop();
    // 500 ms bounds the wait if connecting neither succeeds nor fails.
    m_downloader.SetNoProgressTimeout(std::chrono::milliseconds(500));
    DownloadAndImportLink(url, m_services);
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_TRUE(m_prompts.Messages()[0].endsWith(QStringLiteral(": the server did not answer.")) ||
                m_prompts.Messages()[0].endsWith(
                    QStringLiteral(": no connection to the server could be begun.")))
        << m_prompts.Messages()[0].toStdString();
}

TEST_F(LinkTest, IgnoresLinksToOtherFilesAndReportsMalformedOnes) {
    // A link to a file that is not a transfer file is passed over without a prompt or a request.
    HandleLinkArgument(Link("/notes.txt"), m_services);
    EXPECT_TRUE(m_prompts.Prompts().empty());
    EXPECT_TRUE(Requests().empty());

    // Text that is not a URL gets an exclamation-icon message that quotes the link.
    HandleLinkArgument("dir:E \"vellink:not a url\"", m_services);
    ASSERT_EQ(m_prompts.Prompts().size(), 1u);
    EXPECT_EQ(m_prompts.Prompts()[0].Text,
              QStringLiteral("That hyperlink doesn't seem to point to a real URL. That file can't "
                             "be downloaded.\r\nThe link pointed to: not a url"));
    EXPECT_EQ(m_prompts.Prompts()[0].Title, QStringLiteral("Download Error"));
    EXPECT_EQ(m_prompts.Prompts()[0].Icon, MessageIcon::Exclamation);
    EXPECT_TRUE(m_imported.empty());
}

TEST_F(LinkTest, ImportsAnExistingTransferFileNamedOnTheCommandLine) {
    // The upper-case extension is still taken as a transfer file, so the extension match ignores
    // case.
    const std::filesystem::path file = m_store.Root() / "Maths.VMST";
    test::WriteBytes(file, Transfer);
    EXPECT_EQ(HandleLinkArgument("dir:E \"" + file.string() + "\"", m_services),
              LinkOutcome::Continue);
    // The file is imported from the path it was named by.
    EXPECT_EQ(m_imported, (std::vector{file}));

    m_imported.clear();
    // A missing transfer file and an existing text file are both passed over without a prompt.
    HandleLinkArgument("dir:E \"" + (m_store.Root() / "missing.vmst").string() + "\"", m_services);
    const std::filesystem::path text = m_store.Root() / "notes.txt";
    test::WriteBytes(text, "x");
    HandleLinkArgument("dir:E \"" + text.string() + "\"", m_services);
    EXPECT_TRUE(m_imported.empty());
    EXPECT_TRUE(m_prompts.Prompts().empty());
}

TEST_F(LinkTest, ACalendarFileNamedOnTheCommandLineGoesToTheCalendarImport) {
    std::vector<std::filesystem::path> calendars;
    // ImportCalendarFile is set only in this test, and a .ICS file must go to it rather than to
    // the transfer import.
    m_services.ImportCalendarFile = [&](const std::filesystem::path& file) {
        calendars.push_back(file);
        return true;
    };
    const std::filesystem::path file = m_store.Root() / "Deadlines.ICS";
    test::WriteBytes(file, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    EXPECT_EQ(HandleLinkArgument("dir:E \"" + file.string() + "\"", m_services),
              LinkOutcome::Continue);
    EXPECT_EQ(calendars, (std::vector{file}));
    EXPECT_TRUE(m_imported.empty()); // not taken for a transfer file

    // A quoted argument without the dir:E prefix that names a missing calendar file imports
    // nothing.
    HandleLinkArgument("\"" + (m_store.Root() / "missing.ics").string() + "\"", m_services);
    EXPECT_EQ(calendars.size(), 1u);
}

TEST_F(LinkTest, ASecondInstanceEndsAfterItsImport) {
    // With another instance running, both a local file and a link end this instance after their
    // import. An empty argument has nothing to import, so it continues.
    m_another = true;
    const std::filesystem::path file = m_store.Root() / "a.vmst";
    test::WriteBytes(file, Transfer);
    EXPECT_EQ(HandleLinkArgument("\"" + file.string() + "\"", m_services),
              LinkOutcome::EndInstance);
    EXPECT_EQ(HandleLinkArgument(Link("/b.vmst"), m_services), LinkOutcome::EndInstance);
    EXPECT_EQ(m_imported.size(), 2u);
    EXPECT_EQ(HandleLinkArgument("", m_services), LinkOutcome::Continue);
}

TEST(IsValidURL, AcceptsHttpAndHttpsWithAHost) {
    for (const std::string& url :
         std::vector<std::string>{"http://www.school.example/maths.vmst",
                                  "https://h.example:8443/a.vmst", "http://h.example/bad%zz.vmst"})
        EXPECT_TRUE(IsValidURL(url)) << url;
    for (const std::string& url : std::vector<std::string>{
             "not a url", "ftp://h.example/a.vmst", "http:///a.vmst", "file:///tmp/a.vmst", ""})
        EXPECT_FALSE(IsValidURL(url)) << url;
}

// Stands in for the desktop's browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Collects every URL the desktop would have opened through the registered handler.
    std::vector<QUrl> Opened;
    // Q_INVOKABLE is needed because setUrlHandler calls the handler by its method name.
    Q_INVOKABLE void Open(const QUrl& url) { Opened.push_back(url); }
};

TEST(OpenLink, HandsOnlyWebAddressesToTheDesktop) {
    UrlCatcher catcher;
    // Handlers are also registered for file, mailto and javascript, so a link wrongly passed on
    // would show up in Opened. The final check shows that only the https address arrived.
    for (const char* scheme : {"http", "https", "file", "mailto", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");
    EXPECT_TRUE(OpenLink(QStringLiteral("https://vellumark.example/news")));
    EXPECT_FALSE(OpenLink(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(OpenLink(QStringLiteral("/usr/bin/xterm")));
    EXPECT_FALSE(OpenLink(QStringLiteral("javascript:alert(1)")));
    // Handlers are removed so that later tests cannot call into catcher after it is destroyed.
    for (const char* scheme : {"http", "https", "file", "mailto", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    EXPECT_EQ(catcher.Opened,
              (std::vector{QUrl(QStringLiteral("https://vellumark.example/news"))}));
}

} // namespace
} // namespace vm

#include "test_link_import.moc"
