#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/http/proxy_settings.h"
#include "core/http/web_link.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

using namespace std::string_literals;

TEST(DecodeURL, DecodesEscapesAndEmptiesOnAMalformedOne) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"my%20file.vmst", "my file.vmst"},
        {"%4a%4A%7e", "JJ~"},
        {"a+b", "a+b"},
        {"plain", "plain"},
        {"x%00y", "x\0y"s},
        {"bad%zz.vmst", ""},
        {"bad%2", ""},
        {"bad%", ""},
        {"%g0", ""},
        {"%%20", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DecodeURL(text), expected) << text;
}

TEST(EncodeBlanks, WritesEveryBlankAsAnEscape) {
    EXPECT_EQ(EncodeBlanks("http://h/my file  x.vmst"), "http://h/my%20file%20%20x.vmst");
    EXPECT_EQ(EncodeBlanks("none"), "none");
}

TEST(ParseLinkArgument, FindsTheLinkOrFile) {
    using K = LinkArgument::Kind;
    struct Case {
        std::string CommandLine;
        K Kind;
        std::string Text;
    };
    const std::vector<Case> cases = {
        {R"(dir:E "vellink:www.school.example/maths.vmst")", K::WebLink,
         "http://www.school.example/maths.vmst"},
        {R"(dir:E "vellink:WWW.school.example/maths.vmst")", K::WebLink,
         "http://WWW.school.example/maths.vmst"},
        {R"(  "vellink:http://h.example/a%20b.vmst"  )", K::WebLink, "http://h.example/a%20b.vmst"},
        {R"(dir:E "/home/s/Maths.VMST")", K::File, "/home/s/Maths.VMST"},
        {R"(dir:E)", K::None, ""},
        {"", K::None, ""},
    };
    for (const Case& c : cases) {
        const LinkArgument argument = ParseLinkArgument(c.CommandLine);
        EXPECT_EQ(argument.ArgumentKind, c.Kind) << c.CommandLine;
        EXPECT_EQ(argument.Text, c.Text) << c.CommandLine;
    }
}

TEST(LinkFileName, TakesTheLastPathPart) {
    EXPECT_EQ(LinkFileName("http://h/a/b/maths.vmst"), "maths.vmst");
    EXPECT_EQ(LinkFileName("C:\\x\\y.vmst"), "y.vmst");
    EXPECT_EQ(LinkFileName("noslash.vmst"), "noslash.vmst");
    EXPECT_EQ(LinkFileName(""), "");
}

TEST(IsSafeLinkFileName, AllowsOnlyPlainTransferFileNames) {
    for (const std::string& name :
         std::vector<std::string>{"maths.vmst", "my file.VMST", "a..b.vmst"})
        EXPECT_TRUE(IsSafeLinkFileName(name)) << name;
    for (const std::string& name : std::vector<std::string>{
             ""s, "."s, ".."s, ".vmst"s, "a\0b.vmst"s, "a/b.vmst"s, "..\\x.vmst"s, "Projects.txt"s,
             "projects.TXT"s, "Subjects.txt"s, "Completed.txt"s, "Recuring projects.txt"s,
             "Local Settings"s, "Portable Settings"s, "Settings"s, "PROXY.INI"s, "Update.ini"s,
             "notes.txt"s, "x\r.vmst"s})
        EXPECT_FALSE(IsSafeLinkFileName(name)) << name;
}

TEST(IsOpenableLink, OpensOnlyWebAndMailAddresses) {
    for (const std::string& text :
         std::vector<std::string>{"http://x.example/", "HTTPS://x.example/a", "mailto:a@b.example"})
        EXPECT_TRUE(IsOpenableLink(text)) << text;
    for (const std::string& text :
         std::vector<std::string>{"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)",
                                  "smb://server/share", "http://x\n.example/"})
        EXPECT_FALSE(IsOpenableLink(text)) << text;
}

TEST(ProxyLine, WritesAndReadsTheTypedFields) {
    ProxySettings settings{"proxy.school.example", 8080, true, false};
    EXPECT_EQ(FormatProxyLine(settings), R"("proxy.school.example",8080,#TRUE#,#FALSE#)");
    const auto read = ParseProxyLine(R"("proxy.school.example",8080,#TRUE#,#FALSE#)");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ProxyHost, "proxy.school.example");
    EXPECT_EQ(read->ProxyPort, 8080);
    EXPECT_TRUE(read->UseProxy);
    EXPECT_FALSE(read->OldDownloadSystem);

    const auto spaced = ParseProxyLine(R"("",  0 , #FALSE# ,#TRUE#)");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->ProxyHost, "");
    EXPECT_TRUE(spaced->OldDownloadSystem);

    // A quote or line break in the host cannot be stored in the quoted field.
    EXPECT_EQ(FormatProxyLine({"a\"b\r\nc", 1, false, false}), R"("abc",1,#FALSE#,#FALSE#)");
}

TEST(ProxyLine, RefusesDamagedLines) {
    for (const std::string& line : std::vector<std::string>{
             "", R"(proxy,8080,#TRUE#,#FALSE#)", R"("proxy,8080,#TRUE#,#FALSE#)",
             R"("proxy",80x,#TRUE#,#FALSE#)", R"("proxy",,#TRUE#,#FALSE#)", R"("proxy",80,#TRUE#)",
             R"("proxy",80,TRUE,#FALSE#)", R"("proxy",99999999999,#TRUE#,#FALSE#)"})
        EXPECT_FALSE(ParseProxyLine(line)) << line;
}

TEST(ProxySettingsFile, SavesAndLoadsAndFallsBack) {
    test::TempStore store;
    ProxySettings kept{"old.example", 3128, true, true};
    LoadProxySettings(store.Folder(), kept); // no file: only the host is cleared
    EXPECT_EQ(kept.ProxyHost, "");
    EXPECT_EQ(kept.ProxyPort, 3128);
    EXPECT_TRUE(kept.UseProxy);
    EXPECT_TRUE(kept.OldDownloadSystem);

    ASSERT_FALSE(SaveProxySettings(store.Folder(), {"proxy.example", 8080, true, false}));
    EXPECT_EQ(store.Read("proxy.ini"), "\"proxy.example\",8080,#TRUE#,#FALSE#\r\n");
    ProxySettings loaded;
    LoadProxySettings(store.Folder(), loaded);
    EXPECT_EQ(loaded.ProxyHost, "proxy.example");
    EXPECT_EQ(loaded.ProxyPort, 8080);
    EXPECT_TRUE(loaded.UseProxy);

    store.Write("proxy.ini", "\"proxy.example\",eighty\r\n");
    LoadProxySettings(store.Folder(), loaded);
    EXPECT_EQ(loaded.ProxyHost, "");
    EXPECT_EQ(loaded.ProxyPort, 80);
}

} // namespace
} // namespace vm
