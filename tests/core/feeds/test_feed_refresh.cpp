/*
 * Exercises the feed refresh. PlanFeedRefresh works out a FeedChanges from the feed's entries and
 * the current projects, subjects and links, and ApplyFeedChanges then writes that plan into the
 * app state and the link list. The Store helper runs both, in that order, as one refresh, then
 * marks the feed as refreshed, which is what separates the first refresh from later ones. The
 * cases cover which entries become projects, how courses choose subjects and colours, which
 * student edits survive a refresh, gone and cancelled events, deleted projects, recurring
 * occurrences and other feeds' links.
 */
#include "core/feeds/feed_refresh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "tests/support/record_printers.h"

namespace vm {
namespace {

// A fixed today, so due days can be given as offsets from it; on a first refresh, entries due
// before this day are skipped.
const std::int32_t FeedToday = DayNumber(2027, 3, 1);
const std::string Address = "https://school.example/feed.ics";
// Four colours for new subjects. The course case starts with a subject already using the first
// one, so the planner has to pass over it.
const std::vector<Colour> Palette{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(9, 9, 9)};

// Builds an entry with only the fields the cases vary; every other field keeps FeedEntry's
// defaults.
FeedEntry Entry(const char* uid, const char* summary, std::int32_t due,
                std::vector<std::string> categories = {}) {
    FeedEntry entry;
    entry.Uid = uid;
    entry.Summary = summary;
    entry.DueDay = due;
    entry.Categories = std::move(categories);
    return entry;
}

// A store, its links and one feed, refreshed as the program does it.
struct Store {
    AppState State;
    std::vector<FeedLink> Links;
    FeedSettings Feed;

    Store() {
        Feed.Address = Address;
        Feed.Subject = "School";
    }

    // The plan is returned as planned while a copy is moved into ApplyFeedChanges, so callers can
    // inspect the plan after it has been applied. Setting LastRefresh to 1 makes every later call
    // a repeat refresh.
    FeedChanges Refresh(const std::vector<FeedEntry>& entries, std::int32_t today = FeedToday) {
        FeedChanges changes = PlanFeedRefresh(
            {Feed, entries, State.ProjectList, State.SubjectList, Links, today, Palette});
        FeedChanges copy = changes;
        ApplyFeedChanges(State, Feed.Address, std::move(copy), Links);
        Feed.LastRefresh = 1;
        return changes;
    }

    // Matches on a title prefix, so a project renamed by the student or stripped of a course tag
    // is still found; throwing when nothing matches fails the calling case.
    ProjectRecord& Project(const std::string& title) {
        for (ProjectRecord& project : State.ProjectList) {
            if (project.Title.starts_with(title))
                return project;
        }
        throw std::runtime_error("no project " + title);
    }
};

TEST(FeedRefreshTest, FirstRefreshTakesDeadlinesFromTodayOnAndNoCancelledOnes) {
    Store store;
    FeedEntry cancelled = Entry("c", "Cancelled", FeedToday + 2);
    cancelled.Cancelled = true;
    FeedEntry linked = Entry("u", "Essay", FeedToday + 1);
    linked.Description = "Line one\nLine \"two\"";
    linked.Url = "https://school.example/a/1";
    const FeedChanges changes =
        store.Refresh({Entry("past", "Past", FeedToday - 1), Entry("today", "FeedToday", FeedToday),
                       linked, cancelled});
    // Of the four entries only the one due today and the one due tomorrow become projects: the
    // past one falls before FeedToday on a first refresh, and the cancelled one is never taken.
    ASSERT_EQ(store.State.ProjectList.size(), 2U);
    EXPECT_EQ(store.State.ProjectList[0].Title, "FeedToday");
    // Line breaks in the description become vertical bars and double quotes become single quotes,
    // with the entry's URL appended as a final bar-separated part.
    EXPECT_EQ(store.Project("Essay").Notes, "Line one|Line 'two'|https://school.example/a/1");
    EXPECT_EQ(store.Project("Essay").Subject, "School");
    EXPECT_NE(store.State.ProjectList[0].ID, store.State.ProjectList[1].ID);
    // Links exist only for the entries that became projects, in the order they were added, and the
    // second points at the Essay project.
    ASSERT_EQ(store.Links.size(), 2U);
    EXPECT_EQ(store.Links[1].ProjectID, store.Project("Essay").ID);

    // Later refreshes take a new deadline whatever its day.
    store.Refresh(
        {Entry("past", "Past", FeedToday - 1), Entry("today", "FeedToday", FeedToday), linked});
    // The past entry is taken now because LastRefresh is set, which makes three projects; the two
    // entries already linked are not added again.
    EXPECT_EQ(store.State.ProjectList.size(), 3U);
}

TEST(FeedRefreshTest, OneSubjectPerCourseWithDistinctColours) {
    Store store;
    store.Feed.PerCourse = true;
    store.State.SubjectList.push_back({"history", Rgb(255, 0, 0)});
    // The course comes from the first category, else from a bracketed tag ending the summary, else
    // the feed's subject is used. A course whose name matches an existing subject regardless of
    // case joins that subject, so History lands in history.
    store.Refresh({Entry("1", "Lab", FeedToday, {"CHEM201"}),
                   Entry("2", "Essay 2 [HIST101]", FeedToday),
                   Entry("3", "Reading [History]", FeedToday), Entry("4", "Talk", FeedToday),
                   Entry("5", "Sheet", FeedToday, {"CHEM201", "Other"})});
    EXPECT_EQ(store.Project("Lab").Subject, "CHEM201");
    EXPECT_EQ(store.Project("Sheet").Subject, "CHEM201");
    // Once the trailing tag has given the course, it is cut from the title.
    EXPECT_EQ(store.Project("Essay 2").Title, "Essay 2");
    EXPECT_EQ(store.Project("Essay 2").Subject, "HIST101");
    EXPECT_EQ(store.Project("Reading").Subject, "history");
    EXPECT_EQ(store.Project("Talk").Subject, "School");
    // The old subject plus CHEM201, HIST101 and School make four. Sorting their colours and
    // finding no equal neighbours shows all four differ.
    ASSERT_EQ(store.State.SubjectList.size(), 4U);
    std::vector<std::int32_t> colours;
    for (const SubjectRecord& subject : store.State.SubjectList)
        colours.push_back(subject.Colour.Stored());
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(std::adjacent_find(colours.begin(), colours.end()), colours.end())
        << "the red of the old subject is passed over";
}

TEST(FeedRefreshTest, RefreshUpdatesOnlyWhatTheStudentLeftAlone) {
    struct Case {
        const char* Name;
        // Applied to the project between the two refreshes, in place of an edit made in the
        // program.
        void (*StudentChange)(ProjectRecord&);
        const char* Title;
        std::int32_t Due;
        const char* Notes;
    };
    const Case cases[] = {
        {"untouched", [](ProjectRecord&) {}, "Essay (final)", FeedToday + 9, "New text"},
        {"title renamed", [](ProjectRecord& p) { p.Title = "My essay"; }, "My essay", FeedToday + 9,
         "New text"},
        {"due date moved", [](ProjectRecord& p) { p.DueDate = FeedToday + 2; }, "Essay (final)",
         FeedToday + 2, "New text"},
        {"notes written", [](ProjectRecord& p) { p.Notes += "|mine"; }, "Essay (final)",
         FeedToday + 9, "Old text|mine"},
        {"weighting and class set",
         [](ProjectRecord& p) {
             p.Weighting = 40;
             p.Class = ProjectClass::Complete;
         },
         "Essay (final)", FeedToday + 9, "New text"},
    };
    // In each case the first refresh creates the project, the student change is applied, then the
    // feed changes title, due day and description together. Only fields the student left alone
    // should follow the feed, while weighting, class and ID stay as the student left them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Store store;
        FeedEntry entry = Entry("u", "Essay", FeedToday + 5);
        entry.Description = "Old text";
        store.Refresh({entry});
        c.StudentChange(store.State.ProjectList.at(0));
        const ProjectRecord before = store.State.ProjectList[0];

        entry.Summary = "Essay (final)";
        entry.DueDay = FeedToday + 9;
        entry.Description = "New text";
        store.Refresh({entry});
        ASSERT_EQ(store.State.ProjectList.size(), 1U);
        const ProjectRecord& after = store.State.ProjectList[0];
        EXPECT_EQ(after.Title, c.Title);
        EXPECT_EQ(after.DueDate, c.Due);
        EXPECT_EQ(after.Notes, c.Notes);
        EXPECT_EQ(after.Weighting, before.Weighting);
        EXPECT_EQ(after.Class, before.Class);
        EXPECT_EQ(after.ID, before.ID);
    }
}

TEST(FeedRefreshTest, AnEventGoneFromTheFeedIsMarkedOnceAndKept) {
    Store store;
    store.Refresh({Entry("a", "Stays", FeedToday + 1), Entry("b", "Goes", FeedToday + 2)});
    FeedChanges changes = store.Refresh({Entry("a", "Stays", FeedToday + 1)});
    ASSERT_EQ(store.State.ProjectList.size(), 2U);
    EXPECT_EQ(changes.GoneTitles, std::vector<std::string>{"Goes"});
    // The project stays in the list, and its notes are replaced by the gone note.
    EXPECT_EQ(store.Project("Goes").Notes, std::string(GoneFromFeedNote));

    // Refreshing again without the entry reports nothing, so each disappearance is reported once.
    changes = store.Refresh({Entry("a", "Stays", FeedToday + 1)});
    EXPECT_TRUE(changes.GoneTitles.empty());
    EXPECT_EQ(store.Project("Goes").Notes, std::string(GoneFromFeedNote));

    // Back in the feed: the mark goes again.
    store.Refresh({Entry("a", "Stays", FeedToday + 1), Entry("b", "Goes", FeedToday + 2)});
    // The notes return to what the entry's empty description gives.
    EXPECT_EQ(store.Project("Goes").Notes, "");
    EXPECT_EQ(store.State.ProjectList.size(), 2U);

    // A cancelled event counts as gone.
    FeedEntry cancelled = Entry("a", "Stays", FeedToday + 1);
    cancelled.Cancelled = true;
    // Cancellation is handled like absence: the title is reported in GoneTitles and the project is
    // kept.
    changes = store.Refresh({cancelled, Entry("b", "Goes", FeedToday + 2)});
    EXPECT_EQ(changes.GoneTitles, std::vector<std::string>{"Stays"});
    EXPECT_EQ(store.State.ProjectList.size(), 2U);
}

TEST(FeedRefreshTest, AProjectTheStudentDeletedIsNotBroughtBack) {
    Store store;
    store.Refresh({Entry("a", "Essay", FeedToday + 1)});
    // Clearing the list stands for the student deleting the project; the link stays behind.
    store.State.ProjectList.clear();
    // A link whose project no longer exists marks the deletion as deliberate, so the entry is not
    // turned into a project again, even with a moved due day.
    const FeedChanges changes = store.Refresh({Entry("a", "Essay", FeedToday + 3)});
    EXPECT_TRUE(store.State.ProjectList.empty());
    EXPECT_TRUE(changes.NewProjects.empty());
    EXPECT_EQ(store.Links.size(), 1U);
}

TEST(FeedRefreshTest, OccurrencesAreProjectsOfTheirOwnAndSeriesKeepTheirRecurrence) {
    Store store;
    FeedEntry weekly = Entry("w", "Quiz", FeedToday + 3);
    weekly.Recurrence = RecurrenceKind::Weekly;
    FeedEntry first = Entry("s", "Set", FeedToday + 1);
    first.RecurrenceId = "20270302T090000";
    FeedEntry second = first;
    second.RecurrenceId = "20270309T090000";
    second.DueDay = FeedToday + 8;
    // The two occurrences share UID s but differ in RecurrenceId, so each gets its own project.
    // The third project is the second occurrence, due FeedToday + 8.
    store.Refresh({weekly, first, second});
    ASSERT_EQ(store.State.ProjectList.size(), 3U);
    EXPECT_EQ(store.Project("Quiz").Recurrence, RecurrenceKind::Weekly);
    EXPECT_EQ(store.State.ProjectList[2].DueDate, FeedToday + 8);
}

TEST(FeedRefreshTest, OtherFeedsLinksAreLeftAlone) {
    Store store;
    // A link from another feed with the same UID a. Since links are told apart by feed address
    // too, the refresh neither takes over project 77 nor drops that link.
    store.Links.push_back({"https://other.example/f.ics", "a", "", 77, "T", FeedToday, "", false});
    store.Refresh({Entry("a", "Essay", FeedToday)});
    ASSERT_EQ(store.Links.size(), 2U);
    EXPECT_EQ(store.Links[0].ProjectID, 77);
    EXPECT_EQ(store.State.ProjectList.size(), 1U);
}

TEST(FeedRefreshTest, CourseOfEntry) {
    const struct {
        const char* Summary;
        std::vector<std::string> Categories;
        const char* Course;
    } cases[] = {
        {"Essay 2 [HIST101]", {}, "HIST101"},
        {"Essay 2 [ HIST 101 ] ", {}, "HIST 101"},
        {"Essay 2 [HIST101] draft", {}, ""},
        {"[HIST101]", {}, ""},
        {"Essay []", {}, ""},
        {"Essay 2 [HIST101]", {"", "CHEM"}, "CHEM"},
    };
    for (const auto& c : cases) {
        FeedEntry entry = Entry("u", c.Summary, FeedToday, c.Categories);
        // A bracketed tag counts only at the very end of the summary, with the spaces inside the
        // brackets trimmed, and not when it is the whole summary or empty. A non-empty category
        // wins over the tag, and empty categories are passed over.
        EXPECT_EQ(CourseOfEntry(entry), c.Course) << c.Summary;
    }
}

} // namespace
} // namespace vm
