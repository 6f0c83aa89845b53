/*
 * Checks that feed settings and feed links survive a write-then-read round trip through the feed
 * files, and that reading drops only the lines it cannot parse. The writers return an error value
 * that is empty on success, so the asserts expect false. The parse functions take text built by
 * the matching Text functions, so a damaged line can be put in front of one known-good line.
 */
#include "core/feeds/feed_files.h"

#include <gtest/gtest.h>

#include "tests/support/temp_store.h"

namespace vm {
namespace {

TEST(FeedFilesTest, ListsComeBackAsWritten) {
    test::TempStore store;
    // The first address holds a quote, a percent sign and a comma, the characters the format must
    // quote or escape, so an equal read-back shows the escaping reverses cleanly.
    const std::vector<FeedSettings> feeds{
        {"https://school.example/feed.ics?token=a\"b%c,d", "History", false, 1'800'000'000, "OK",
         "W/\"abc\"", "Sat, 13 Mar 2027 10:00:00 GMT"},
        {"webcal://other.example/x", "", true, 0, "", "", ""},
    };
    // The first link's UID holds a comma, quotes and a line end, and its notes a vertical bar. The
    // second leaves every optional field empty, so both extremes must come back equal.
    const std::vector<FeedLink> links{
        {"https://school.example/feed.ics", "uid,with\"quote\r\n", "20270301T090000", 12,
         "Essay, 2", 46000, "Line|two", true},
        {"https://school.example/feed.ics", "plain", "", 0, "", 0, "", false},
    };
    ASSERT_FALSE(WriteFeedList(store.Folder(), feeds));
    ASSERT_FALSE(WriteFeedLinks(store.Folder(), links));
    EXPECT_EQ(ReadFeedList(store.Folder()), feeds);
    EXPECT_EQ(ReadFeedLinks(store.Folder()), links);
}

TEST(FeedFilesTest, MissingFilesAndDamagedLinesReadAsLess) {
    test::TempStore store;
    EXPECT_TRUE(ReadFeedList(store.Folder()).empty());
    EXPECT_TRUE(ReadFeedLinks(store.Folder()).empty());

    const std::string good = FeedLinksText({{"f", "u", "", 3, "T", 5, "", false}});
    const char* damaged[] = {
        "\"f\",\"u\",\"\",3,\"T\",5,\"\"\r\n",            // a field short
        "\"f\",\"u\",\"\",x,\"T\",5,\"\",0\r\n",          // not a number
        "\"f\",\"u\",\"\",3,\"T\",5,\"%4\",0\r\n",        // a cut escape
        "\"f\",\"\",\"\",3,\"T\",5,\"\",0\r\n",           // no UID
        "\"f\",\"u\",\"\",3,\"T\",5,\"\",0,\"more\"\r\n", // a field more
    };
    for (const char* line : damaged) {
        // A count of exactly one shows the damaged line was skipped without also losing the good
        // line after it.
        EXPECT_EQ(ParseFeedLinks(std::string(line) + good).size(), 1U) << line;
    }

    const std::string goodFeed =
        FeedListText({{"https://a.example/f.ics", "", true, 0, "", "", ""}});
    const char* damagedFeeds[] = {
        "\"\",\"\",1,0,\"\",\"\",\"\"\r\n",                   // no address
        "https://a.example,\"\",1,0,\"\",\"\",\"\"\r\n",      // an address unquoted
        "\"https://a.example\",\"\",1,-5,\"\",\"\",\"\"\r\n", // a refresh before 1970
        "\"https://a.example\",\"\",1,0,\"\",\"\"\r\n",       // a field short
    };
    for (const char* line : damagedFeeds) {
        EXPECT_EQ(ParseFeedList(std::string(line) + goodFeed).size(), 1U) << line;
    }
}

} // namespace
} // namespace vm
