/*
 * Tests FeedRefresher.RefreshAll on a temporary store with two feeds, whose fetches go through a
 * callback that answers from a map and records every request. The checks read the feed list, the
 * projects and the feed links back from the store's files, so they see what was saved rather than
 * what the state holds. They cover a failure that touches only its own feed, and unchanged or
 * unreadable answers that leave the projects alone. They also cover an edited feed that updates
 * projects without deleting any, and when a refresh falls due.
 */
#include "calendar/feed_refresher.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calendar/calendar_reader.h"
#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "core/feeds/feed_files.h"
#include "core/feeds/feed_refresh.h"
#include "core/store/data_files.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

const std::int32_t RefresherToday = DayNumber(2027, 3, 1);
constexpr std::int64_t Now = 1804000000;
const std::string Broken = "https://lms.example.edu/broken.ics";
const std::string Good = "https://lms.example.edu/good.ics";

// An all-day to-do whose due is a date written as YYYYMMDD, such as "20270315" for 15 March.
std::string Todo(const std::string& uid, const std::string& summary, const std::string& due) {
    return "BEGIN:VTODO\r\nUID:" + uid + "\r\nDTSTAMP:20270228T120000Z\r\nSUMMARY:" + summary +
           "\r\nDUE;VALUE=DATE:" + due + "\r\nEND:VTODO\r\n";
}

std::string Calendar(const std::string& components) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Feed//EN\r\n" + components +
           "END:VCALENDAR\r\n";
}

// A store with feeds, refreshed through a stand-in for the network that answers each
// address as the test says and records what it was asked.
class FeedRefresherTest : public ::testing::Test {
protected:
    FeedRefresherTest() {
        m_store.State().ListsLoaded = true;
        FeedSettings broken;
        broken.Address = Broken;
        broken.Subject = "Biology";
        FeedSettings good;
        good.Address = Good;
        good.Subject = "History";
        // Written in this order, so reports[0] belongs to the Biology feed and reports[1] to the
        // History one.
        WriteFeedList(m_store.Folder(), {broken, good});
    }

    std::vector<FeedRefreshReport> Refresh(std::int64_t now = Now) {
        return m_refresher.RefreshAll(m_store.State(), now, RefresherToday);
    }

    // Reads the list back from disk. An unknown address fails the test and gives a default feed.
    FeedSettings Feed(const std::string& address) const {
        for (const FeedSettings& feed : ReadFeedList(m_store.Folder()))
            if (feed.Address == address)
                return feed;
        ADD_FAILURE() << "no feed " << address;
        return {};
    }

    // The projects as they were saved, not as the state holds them.
    std::vector<ProjectRecord> SavedProjects() const {
        // A separate state loads only from the folder, so changes not yet saved in m_store.State()
        // are not seen.
        AppState reader;
        reader.DataFolder = m_store.Folder();
        LoadProjects(reader, {false});
        return reader.ProjectList;
    }

    const ProjectRecord* Saved(const std::vector<ProjectRecord>& projects,
                               const std::string& title) const {
        for (const ProjectRecord& project : projects)
            if (project.Title == title)
                return &project;
        return nullptr;
    }

    test::TempStore m_store;
    std::map<std::string, FeedFetchResult> m_answers;
    std::vector<FeedFetchRequest> m_asked;
    // operator[] gives a default answer for an address the test set nothing for, which is what the
    // Broken feed gets in the later tests.
    FeedRefresher m_refresher{[this](const FeedFetchRequest& request) {
                                  m_asked.push_back(request);
                                  return m_answers[request.Address];
                              },
                              {Rgb(200, 0, 0), Rgb(0, 200, 0)}};
};

TEST_F(FeedRefresherTest, AFailingFeedChangesNothingOfItsOwnAndTheOthersStillRefresh) {
    m_answers[Broken] = {FeedFetchOutcome::Failed, "", "", "", "the server answered 404 Not Found"};
    m_answers[Good] = {FeedFetchOutcome::Fetched,
                       Calendar(Todo("a1", "Essay 1", "20270315") +
                                Todo("a2", "Essay 2", "20270322") +
                                Todo("old", "Long past", "20270201")),
                       "\"v1\"", "Mon, 01 Mar 2027 08:00:00 GMT", ""};

    const std::vector<FeedRefreshReport> reports = Refresh();
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_TRUE(reports[0].Failed);
    EXPECT_EQ(reports[0].Result, "the server answered 404 Not Found");
    EXPECT_FALSE(reports[1].Failed);
    // Long past is due 1 February, before RefresherToday, so two of the three to-dos are added.
    EXPECT_EQ(reports[1].Added, 2U); // the first refresh takes nothing already past

    const FeedSettings broken = Feed(Broken);
    EXPECT_EQ(broken.LastResult, "the server answered 404 Not Found");
    EXPECT_EQ(broken.LastRefresh, 0); // its next refresh is still its first
    const FeedSettings good = Feed(Good);
    EXPECT_EQ(good.LastResult, "OK");
    EXPECT_EQ(good.LastRefresh, Now);
    EXPECT_EQ(good.ETag, "\"v1\"");
    EXPECT_EQ(good.LastModified, "Mon, 01 Mar 2027 08:00:00 GMT");

    const std::vector<ProjectRecord> saved = SavedProjects();
    ASSERT_EQ(saved.size(), 2U);
    const ProjectRecord* essay = Saved(saved, "Essay 1");
    ASSERT_NE(essay, nullptr);
    // The added project takes the feed's subject.
    EXPECT_EQ(essay->Subject, "History");
    EXPECT_EQ(essay->DueDate, DayNumber(2027, 3, 15));
    const std::vector<FeedLink> links = ReadFeedLinks(m_store.Folder());
    ASSERT_EQ(links.size(), 2U);
    // One link for each added project, each naming the Good feed.
    EXPECT_EQ(links[0].Feed, Good);
}

TEST_F(FeedRefresherTest, AnUnchangedOrUnreadableFeedLeavesTheProjectsAsTheyAre) {
    m_answers[Good] = {FeedFetchOutcome::Fetched, Calendar(Todo("a1", "Essay 1", "20270315")),
                       "\"v1\"", "", ""};
    Refresh();
    // Snapshots taken after a first successful refresh at Now; each case below must leave both
    // files unchanged, byte for byte.
    const std::string projectsBefore = m_store.Read("Projects.txt");
    const std::string linksBefore = m_store.Read(FeedLinksFileName);

    struct Case {
        FeedFetchResult Answer;
        std::string Result;
    };
    const Case cases[] = {
        {{FeedFetchOutcome::Unchanged, "", "", "", ""}, "OK"},
        {{FeedFetchOutcome::Fetched, "<html>Sign in</html>", "\"v2\"", "", ""},
         CalendarErrorText(CalendarError::NotACalendar)},
        {{FeedFetchOutcome::Fetched, "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:a1\r\n", "\"v3\"", "",
          ""},
         CalendarErrorText(CalendarError::Truncated)},
    };
    std::int64_t now = Now;
    for (const Case& c : cases) {
        m_answers[Good] = c.Answer;
        m_asked.clear();
        // Each case comes only 60 seconds after the last, yet both feeds are asked every time, so
        // RefreshAll does not wait for the interval.
        now += 60;
        const std::vector<FeedRefreshReport> reports = Refresh(now);
        ASSERT_EQ(reports.size(), 2U);
        EXPECT_EQ(reports[1].Result, c.Result);
        // The last answer's tag is asked back, so that an unchanged feed costs one small answer.
        ASSERT_EQ(m_asked.size(), 2U);
        // The tags v2 and v3 come with unreadable answers and are not stored, so the request still
        // carries v1.
        EXPECT_EQ(m_asked[1].ETag, "\"v1\"");
        EXPECT_EQ(m_store.Read("Projects.txt"), projectsBefore) << c.Result;
        EXPECT_EQ(m_store.Read(FeedLinksFileName), linksBefore) << c.Result;
        EXPECT_EQ(Feed(Good).LastResult, c.Result);
        // Only an OK result moves LastRefresh. The Unchanged case at Now + 60 sets it, and the
        // unreadable answers at Now + 120 and Now + 180 leave it at Now + 60.
        EXPECT_EQ(Feed(Good).LastRefresh, c.Result == "OK" ? now : Now + 60) << c.Result;
    }
}

TEST_F(FeedRefresherTest, AnEditedFeedUpdatesWhatTheStudentLeftAndReportsARemovedEvent) {
    m_answers[Good] = {FeedFetchOutcome::Fetched,
                       Calendar(Todo("a1", "Essay 1", "20270315") +
                                Todo("a2", "Essay 2", "20270322") +
                                Todo("a3", "Essay 3", "20270329")),
                       "\"v1\"", "", ""};
    Refresh();
    // The student moves the second essay's due date.
    for (ProjectRecord& project : m_store.State().ProjectList)
        if (project.Title == "Essay 2")
            project.DueDate = DayNumber(2027, 3, 24);
    // Saved to the files before the refresh, so the refresh starts from the student's date.
    ASSERT_FALSE(SaveProjects(m_store.State()));

    m_answers[Good] = {FeedFetchOutcome::Fetched,
                       Calendar(Todo("a1", "Essay 1 (final)", "20270316") +
                                Todo("a2", "Essay 2 (final)", "20270323")),
                       "\"v2\"", "", ""};
    // One interval later, the feed no longer holds a3 and has edited a1 and a2.
    const std::vector<FeedRefreshReport> reports = Refresh(Now + FeedRefreshIntervalSeconds);
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[1].GoneTitles, std::vector<std::string>{"Essay 3"});
    EXPECT_EQ(reports[1].Added, 0U);

    const std::vector<ProjectRecord> saved = SavedProjects();
    ASSERT_EQ(saved.size(), 3U); // nothing is deleted by a feed
    const ProjectRecord* first = Saved(saved, "Essay 1 (final)");
    ASSERT_NE(first, nullptr);
    // The student did not touch Essay 1, so its date follows the feed to 16 March; the titles of
    // both follow the feed.
    EXPECT_EQ(first->DueDate, DayNumber(2027, 3, 16));
    const ProjectRecord* second = Saved(saved, "Essay 2 (final)");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->DueDate, DayNumber(2027, 3, 24)); // the student's own date stays
    const ProjectRecord* third = Saved(saved, "Essay 3");
    ASSERT_NE(third, nullptr);
    // The project that left the feed is kept, marked in its notes with GoneFromFeedNote.
    EXPECT_NE(third->Notes.find(GoneFromFeedNote), std::string::npos);
    EXPECT_EQ(Feed(Good).ETag, "\"v2\"");
}

// RefreshDue is true before any refresh. After a RefreshAll at Now, it stays false until exactly
// FeedRefreshIntervalSeconds later.
TEST(FeedRefresherClock, IsDueAtStartAndThenEverySixHours) {
    FeedRefresher refresher([](const FeedFetchRequest&) { return FeedFetchResult{}; }, {});
    EXPECT_TRUE(refresher.RefreshDue(Now));
    test::TempStore store;
    refresher.RefreshAll(store.State(), Now, RefresherToday);
    EXPECT_FALSE(refresher.RefreshDue(Now));
    EXPECT_FALSE(refresher.RefreshDue(Now + FeedRefreshIntervalSeconds - 1));
    EXPECT_TRUE(refresher.RefreshDue(Now + FeedRefreshIntervalSeconds));
}

} // namespace
} // namespace vm
