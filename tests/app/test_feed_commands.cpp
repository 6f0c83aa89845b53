/*
 * Tests the command-line feed commands that need no network. A fixture maps drive E to a temporary
 * store, runs each argument list through ReadFeedCommand and RunFeedCommand, and captures standard
 * output and standard error. The cases check the listing of saved feeds, the calendar export with
 * and without a subject filter, the refusal messages for bad arguments, and the text of a refresh
 * report.
 */
#include "app/feed_commands.h"
#include "core/dates/day_number.h"
#include "core/desktop/drive_table.h"
#include "core/feeds/feed_files.h"
#include "tests/support/temp_store.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vm {
namespace {

// The feed commands that need no network and no running copy: the listing, the export and
// the refusals, on a store on drive E.
class FeedCommandTest : public ::testing::Test {
protected:
    FeedCommandTest() {
        // A separate temporary home serves as UserDataHome, and the drives variable maps E to the
        // store's root, which the commands below reach through "dir:E".
        DriveSources sources;
        sources.UserDataHome = home.Root();
        sources.DrivesVariable = "E=" + store.Root().string();
        drives = DriveTable::Build(sources);
    }

    int Run(const std::vector<std::string>& arguments) {
        // Both streams are emptied before each run, so a test can call Run repeatedly and see only
        // that run's output.
        out.str({});
        err.str({});
        return RunFeedCommand(ReadFeedCommand(arguments), drives, store.Root(), arguments, out,
                              err);
    }

    test::TempStore store;
    test::TempStore home;
    DriveTable drives;
    std::ostringstream out, err;
};

TEST_F(FeedCommandTest, ListsTheFeedsWithTheirLastResult) {
    FeedSettings school;
    school.Address = "https://lms.example.edu/feed.ics";
    school.PerCourse = true;
    // Neither feed has been refreshed, so both list "never". The club feed has no LastResult and
    // shows "not refreshed yet", with its Subject in place of the per-course note.
    school.LastResult = "the server answered 404 Not Found";
    FeedSettings club;
    club.Address = "webcal://club.example.org/c.ics";
    club.Subject = "Chess";
    ASSERT_FALSE(WriteFeedList(store.Folder(), {school, club}));
    EXPECT_EQ(Run({"--feeds", "dir:E"}), 0);
    EXPECT_EQ(out.str(), "https://lms.example.edu/feed.ics\t(one subject per course)\tnever\t"
                         "the server answered 404 Not Found\n"
                         "webcal://club.example.org/c.ics\tChess\tnever\tnot refreshed yet\n");
}

TEST_F(FeedCommandTest, ExportsTheOpenProjectsOfOneSubjectOrAll) {
    // A due date relative to today keeps the test independent of the date it runs on.
    const std::int32_t due = TodayDayNumber() + 5;
    store.Write("Subjects.txt", "\"Maths\",255\r\n\"History\",65280\r\n");
    store.Write("Projects.txt", " 3 \r\n1,\"Algebra\",\"Maths\"," + std::to_string(due) +
                                    ",0,-1,\"\"\r\n2,\"Essay\",\"History\"," + std::to_string(due) +
                                    ",0,-1,\"\"\r\n");
    EXPECT_EQ(Run({"--ics", "dir:E"}), 0);
    EXPECT_NE(out.str().find("SUMMARY:Algebra"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("SUMMARY:Essay"), std::string::npos);
    EXPECT_EQ(Run({"--ics", "--subject", "History", "dir:E"}), 0);
    EXPECT_EQ(out.str().find("SUMMARY:Algebra"), std::string::npos);
    EXPECT_NE(out.str().find("SUMMARY:Essay"), std::string::npos);
    // rfind from position 0 only checks whether the output starts with the calendar header.
    EXPECT_EQ(out.str().rfind("BEGIN:VCALENDAR\r\n", 0), 0U);
}

TEST_F(FeedCommandTest, RefusesAnIncompleteCommandOrAnAddressOfAnotherKind) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Error;
    };
    // Each case must exit with 1 and print exactly its message on standard error.
    const Case cases[] = {
        {{"--add-feed"}, "--add-feed needs the feed's address.\n"},
        {{"--add-feed", "ftp://lms.example.edu/f.ics"},
         "Not a feed address: ftp://lms.example.edu/f.ics (it starts with webcal://, https:// "
         "or http://).\n"},
        {{"--ics", "--subject"}, "--subject needs a subject's name.\n"},
        {{"--feeds", "--refresh-feeds"}, "Give one feed command at a time.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.Arguments), 1) << c.Error;
        EXPECT_EQ(err.str(), c.Error);
    }
    // None of the refusals may have saved a feed, so the list must still be empty.
    EXPECT_TRUE(ReadFeedList(store.Folder()).empty());
}

TEST(FeedReportText, SaysWhatEachFeedDid) {
    // The reports cover a failed feed, an unchanged one, and a changed one with one item gone. The
    // expected text has one line per feed, plus an indented line for the item no longer in the
    // feed.
    FeedRefreshReport failed{
        "https://a/f.ics", true, "the server answered 404 Not Found", false, 0, 0, {}};
    FeedRefreshReport unchanged{"https://b/f.ics", false, "OK", true, 0, 0, {}};
    FeedRefreshReport changed{"https://c/f.ics", false, "OK", false, 2, 1, {"Essay 3"}};
    EXPECT_EQ(FeedReportText({failed, unchanged, changed}),
              "https://a/f.ics: the server answered 404 Not Found\n"
              "https://b/f.ics: OK, unchanged\n"
              "https://c/f.ics: OK, 2 new, 1 updated\n"
              "  No longer in the feed: Essay 3\n");
}

} // namespace
} // namespace vm
