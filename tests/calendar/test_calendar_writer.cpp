/*
 * Tests WriteCalendar by reading its output back with ReadCalendar. Open projects become one entry
 * each on their due date, and UIDs follow only from project ID and store ID. A subject filter
 * narrows the export. Exporting, importing into a fresh store and exporting again gives the same
 * text except for the UIDs.
 */
#include "calendar/calendar_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calendar/calendar_reader.h"
#include "core/app_state.h"
#include "core/feeds/feed_refresh.h"
#include "tests/calendar/sample_projects.h"
#include "tests/support/record_printers.h"
#include "tests/support/scoped_env.h"

namespace vm {
namespace {

const std::int32_t WriterToday = DayNumber(2027, 3, 1);
// Export options shared by every test; only StoreID and Subject are ever changed from them.
const CalendarExport Options{"store-7f3a", "", 1'800'000'000};

// UIDs in the order the reader returned the entries.
std::vector<std::string> UidsOf(const CalendarRead& read) {
    std::vector<std::string> uids;
    for (const FeedEntry& entry : read.Entries)
        uids.push_back(entry.Uid);
    return uids;
}

// Keeps every line except the UID ones and joins them with bare line feeds; "A\r\nUID:x\r\nB\r\n"
// gives "A\nB\n". A last line without CRLF is kept too.
std::string WithoutUids(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        const std::string_view line(text.data() + start,
                                    (end == std::string::npos ? text.size() : end) - start);
        if (!line.starts_with("UID:"))
            out.append(line).append("\n");
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return out;
}

TEST(CalendarWriterTest, OpenProjectsBecomeOneDeadlineEachOnTheirDueDate) {
    const test::ScopedEnv zone("TZ", "Pacific/Auckland");
    const std::vector<ProjectRecord> projects = test::SampleProjects();
    const CalendarRead read = ReadCalendar(WriteCalendar(projects, Options), WriterToday);
    ASSERT_EQ(read.Error, CalendarError::None);
    // Four of the six sample projects, because the Complete and the Delivered ones are left out.
    ASSERT_EQ(read.Entries.size(), 4U);
    for (const FeedEntry& entry : read.Entries) {
        const auto project = std::find_if(projects.begin(), projects.end(), [&](const auto& p) {
            return ProjectUid(p.ID, Options.StoreID) == entry.Uid;
        });
        ASSERT_NE(project, projects.end()) << entry.Uid;
        EXPECT_EQ(entry.Summary, project->Title);
        EXPECT_EQ(entry.DueDay, project->DueDate);
        EXPECT_EQ(entry.Categories, std::vector<std::string>{project->Subject});
        EXPECT_EQ(entry.Recurrence, project->Recurrence);
    }
    // The first entry is project 1, and the '|' in its notes comes back as a line break.
    EXPECT_EQ(read.Entries[0].Description, "Sources: library\nAsk Ms Ørsted, room 4; bring notes");
}

TEST(CalendarWriterTest, UidsStayWhenOtherProjectsChange) {
    std::vector<ProjectRecord> projects = test::SampleProjects();
    const std::vector<std::string> before =
        UidsOf(ReadCalendar(WriteCalendar(projects, Options), WriterToday));
    // Removing project 1 and changing project 2's title and date must leave every other UID as it
    // was.
    projects.erase(projects.begin());
    projects[0].Title = "Lab report, revised";
    projects[0].DueDate += 3;
    const std::vector<std::string> after =
        UidsOf(ReadCalendar(WriteCalendar(projects, Options), WriterToday));
    EXPECT_EQ(after, std::vector<std::string>(before.begin() + 1, before.end()));

    CalendarExport otherStore = Options;
    otherStore.StoreID = "store-0001";
    // The same ID in another store gives another UID.
    EXPECT_NE(ProjectUid(2, Options.StoreID), ProjectUid(2, otherStore.StoreID));
}

TEST(CalendarWriterTest, OneSubjectOnly) {
    CalendarExport chemistry = Options;
    chemistry.Subject = "Chemistry";
    const CalendarRead read =
        ReadCalendar(WriteCalendar(test::SampleProjects(), chemistry), WriterToday);
    // Projects 2 and 6 are the only Chemistry ones, and both are open.
    EXPECT_EQ(UidsOf(read), (std::vector<std::string>{ProjectUid(2, Options.StoreID),
                                                      ProjectUid(6, Options.StoreID)}));
}

TEST(CalendarWriterTest, ExportImportOnAFreshStoreAndExportAgainGivesTheSameCalendar) {
    const test::ScopedEnv zone("TZ", "America/New_York");
    const std::string first = WriteCalendar(test::SampleProjects(), Options);
    const CalendarRead read = ReadCalendar(first, WriterToday);
    ASSERT_EQ(read.Error, CalendarError::None);

    AppState fresh;
    std::vector<FeedLink> links;
    FeedSettings feed;
    feed.Address = "file:///export.ics";
    feed.PerCourse = true;
    const std::vector<Colour> palette{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)};
    // Imports the exported entries into an empty state as a per-course feed with a three-colour
    // palette. The open projects' subjects are History, Chemistry and Français, which gives the
    // three subjects below, and each of the four projects gets one link.
    ApplyFeedChanges(fresh, feed.Address,
                     PlanFeedRefresh({feed, read.Entries, fresh.ProjectList, fresh.SubjectList,
                                      links, WriterToday, palette}),
                     links);
    ASSERT_EQ(fresh.ProjectList.size(), 4U);
    EXPECT_EQ(fresh.SubjectList.size(), 3U);
    EXPECT_EQ(links.size(), 4U);

    // The fresh store numbers its projects 1 to 4 where the first had gaps: only the UIDs
    // may differ.
    EXPECT_EQ(WithoutUids(WriteCalendar(fresh.ProjectList, Options)), WithoutUids(first));
}

} // namespace
} // namespace vm
