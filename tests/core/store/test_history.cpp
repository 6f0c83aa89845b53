/*
 * Tests the history of delivered projects kept in Completed.txt: sorting, the one-line text shown
 * for an entry, reading the file, restoring an entry to the project list, and emptying the file.
 * File contents are built with ProjectLine, so they are in the same form the store writes. The
 * restore tests start from a saved list holding one Normal project with ID 3, with NextProjectID
 * set to 10. They then check both files on disk after the call, including cases where a
 * FileSizeLimit makes one of the two writes fail with EFBIG.
 */
#include "core/list/list_texts.h"
#include "core/store/history.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/store/data_files.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/record_printers.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

// Builds a Delivered project in subject History. Weighting defaults to 25 and notes to empty, so
// each test names only the fields it varies.
ProjectRecord Entry(std::int32_t id, std::string title, std::int32_t dueDate,
                    std::int32_t weighting = 25, std::string notes = "") {
    ProjectRecord entry;
    entry.ID = id;
    entry.Title = std::move(title);
    entry.Subject = "History";
    entry.DueDate = dueDate;
    entry.Class = ProjectClass::Delivered;
    entry.Weighting = weighting;
    entry.Notes = std::move(notes);
    return entry;
}

// Puts CRLF after every entry, as the history file holds them. An empty list gives "".
std::string Lines(const std::vector<ProjectRecord>& entries) {
    std::string text;
    for (const auto& entry : entries)
        text += ProjectLine(entry) + "\r\n";
    return text;
}

std::vector<std::string> Titles(const std::vector<ProjectRecord>& entries) {
    std::vector<std::string> titles;
    for (const auto& entry : entries)
        titles.push_back(entry.Title);
    return titles;
}

// SortHistory must be stable. For example, IDs 2 and 4 are both due at 100, so they stay in the
// order 2 then 4 ahead of the entries due at 300 and 500.
TEST(HistorySortTest, ByDueDateWithEqualDatesInFileOrder) {
    struct Case {
        const char* Name;
        std::vector<ProjectRecord> Entries;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"reversed", {Entry(1, "c", 300), Entry(2, "b", 200), Entry(3, "a", 100)}, {"a", "b", "c"}},
        {"equal dates keep file order",
         {Entry(1, "late", 500), Entry(2, "first of two", 100), Entry(3, "middle", 300),
          Entry(4, "second of two", 100)},
         {"first of two", "second of two", "middle", "late"}},
        {"all on one day", {Entry(1, "x", 7), Entry(2, "y", 7), Entry(3, "z", 7)}, {"x", "y", "z"}},
    };
    for (const Case& c : cases) {
        auto entries = c.Entries;
        SortHistory(entries);
        EXPECT_EQ(Titles(entries), c.Expected) << c.Name;
    }
}

// The date text is passed in as it stands, so only the weighting suffix varies. 0 and 100 are
// shown as percentages and WeightingUnknown as "(?)". WeightingBlank and a negative value such as
// -7 add nothing.
TEST(HistoryLineTest, WeightingForms) {
    struct Case {
        std::int32_t Weighting;
        const char* Expected;
    };
    const Case cases[] = {
        {25, "Essay for History on 12/03/2008 (25%)"},
        {0, "Essay for History on 12/03/2008 (0%)"},
        {100, "Essay for History on 12/03/2008 (100%)"},
        {WeightingUnknown, "Essay for History on 12/03/2008 (?)"},
        {WeightingBlank, "Essay for History on 12/03/2008"},
        {-7, "Essay for History on 12/03/2008"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryLineText(Entry(1, "Essay", 39519, c.Weighting), "12/03/2008"), c.Expected)
            << c.Weighting;
}

// A missing file reads as an empty history without an error. The blank line between the two
// entries is skipped, and the entries keep file order, not due-date order: a, due 5, comes before
// b, due 3.
TEST(ReadHistoryTest, ReadsEveryLineAndTakesAMissingFileAsEmpty) {
    test::TempStore store;
    const auto read = ReadHistory(store.State());
    EXPECT_FALSE(read.Error.has_value());
    EXPECT_TRUE(read.Entries.empty());

    store.Write("Completed.txt", Lines({Entry(1, "a", 5)}) + "\r\n" + Lines({Entry(2, "b", 3)}));
    const auto two = ReadHistory(store.State());
    EXPECT_FALSE(two.Error.has_value());
    EXPECT_EQ(Titles(two.Entries), (std::vector<std::string>{"a", "b"}));
}

TEST(ReadHistoryTest, ADamagedLineIsAnErrorNotAShorterHistory) {
    test::TempStore store;
    store.Write("Completed.txt", Lines({Entry(1, "a", 5)}) + "2,\"broken\r\n");
    const auto read = ReadHistory(store.State());
    ASSERT_TRUE(read.Error.has_value());
    EXPECT_NE(read.Error->Description.find("line 2"), std::string::npos);
    EXPECT_TRUE(read.Entries.empty());
}

// Each restore must merge into a saved list that already holds a Normal project with ID 3.
// NextProjectID 10 is the ID handed out when a restored ID clashes.
class RestoreTest : public ::testing::Test {
protected:
    RestoreTest() {
        state.NextProjectID = 10;
        state.ProjectList = {Entry(3, "Current", 40000, 10)};
        state.ProjectList[0].Class = ProjectClass::Normal;
        EXPECT_FALSE(SaveProjects(state).has_value());
    }
    test::TempStore store;
    // Must be declared after store: members are built in declaration order, and this reference is
    // bound to the store's state.
    AppState& state = store.State();
};

// The restored project keeps every field except Class, which becomes Normal, and its Recurrence is
// Never. Only its line leaves the history.
TEST_F(RestoreTest, PutsTheProjectBackAsNormalAndTakesItOutOfTheHistory) {
    const auto kept1 = Entry(1, "Kept one", 100);
    const auto restored = Entry(5, "Restored", 200, WeightingUnknown, "Read chapter 4|twice");
    const auto kept2 = Entry(7, "Kept two", 300, WeightingBlank);
    store.Write("Completed.txt", Lines({kept1, restored, kept2}));

    const auto result = RestoreFromHistory(state, restored);
    EXPECT_EQ(result.Outcome, RestoreOutcome::Restored);
    EXPECT_FALSE(result.NewID);
    EXPECT_EQ(result.ID, 5);
    EXPECT_EQ(store.Read("Completed.txt"), Lines({kept1, kept2})); // still Delivered

    AppState reloaded;
    reloaded.DataFolder = store.Folder();
    ASSERT_TRUE(LoadProjects(reloaded).Opened);
    ASSERT_EQ(reloaded.ProjectList.size(), 2U);
    // Index 1, because the restored project is appended after the existing one.
    const ProjectRecord& back = reloaded.ProjectList[1];
    EXPECT_EQ(back.ID, 5);
    EXPECT_EQ(back.Title, "Restored");
    EXPECT_EQ(back.Subject, "History");
    EXPECT_EQ(back.DueDate, 200);
    EXPECT_EQ(back.Class, ProjectClass::Normal);
    EXPECT_EQ(back.Weighting, WeightingUnknown);
    EXPECT_EQ(back.Notes, "Read chapter 4|twice");
    EXPECT_EQ(back.Recurrence, RecurrenceKind::Never);
}

TEST_F(RestoreTest, RestoringTheLastEntryLeavesAnEmptyHistory) {
    const auto only = Entry(4, "Only", 100);
    store.Write("Completed.txt", Lines({only}));
    EXPECT_EQ(RestoreFromHistory(state, only).Outcome, RestoreOutcome::Restored);
    EXPECT_EQ(store.Read("Completed.txt"), "");
    EXPECT_EQ(state.ProjectList.size(), 2U);
}

// ID 3 belongs to Current, so the restored entry takes NextProjectID 10. NextProjectID moves on to
// 11 both in memory and in the saved list, and NewID reports the change.
TEST_F(RestoreTest, AnIDInUseIsReplacedAtOnce) {
    const auto clash = Entry(3, "Same ID as Current", 100);
    store.Write("Completed.txt", Lines({clash}));
    const auto result = RestoreFromHistory(state, clash);
    EXPECT_EQ(result.Outcome, RestoreOutcome::Restored);
    EXPECT_TRUE(result.NewID);
    EXPECT_EQ(result.ID, 10); // NextProjectID, free
    EXPECT_EQ(state.NextProjectID, 11);

    AppState reloaded;
    reloaded.DataFolder = store.Folder();
    ASSERT_TRUE(LoadProjects(reloaded).Opened);
    ASSERT_EQ(reloaded.ProjectList.size(), 2U);
    EXPECT_EQ(reloaded.ProjectList[0].ID, 3);
    EXPECT_EQ(reloaded.ProjectList[0].Title, "Current");
    EXPECT_EQ(reloaded.ProjectList[1].ID, 10);
    EXPECT_EQ(reloaded.NextProjectID, 11);
}

// The 300-character title makes the project list bigger than the 200-byte limit, so the first
// write fails. The outcome is NotRestored, and both files, the in-memory list and NextProjectID
// are left as they were.
TEST_F(RestoreTest, AFailedSaveChangesNothing) {
    const auto entry = Entry(5, std::string(300, 'x'), 100);
    store.Write("Completed.txt", Lines({entry}));
    const std::string projectsBefore = store.Read("Projects.txt");
    const std::string historyBefore = store.Read("Completed.txt");
    {
        test::FileSizeLimit limit(200); // the list with the long title does not fit
        const auto result = RestoreFromHistory(state, entry);
        EXPECT_EQ(result.Outcome, RestoreOutcome::NotRestored);
        ASSERT_TRUE(result.Error.has_value());
        EXPECT_EQ(result.Error->Number, EFBIG);
    }
    EXPECT_EQ(store.Read("Projects.txt"), projectsBefore);
    EXPECT_EQ(store.Read("Completed.txt"), historyBefore);
    ASSERT_EQ(state.ProjectList.size(), 1U);
    EXPECT_EQ(state.NextProjectID, 10);
}

// The list fits under 300 bytes, but the rewritten history with four 120-character titles does
// not. The project list is saved with the replacement ID 10, while the history keeps every line,
// so the project ends up in both.
TEST_F(RestoreTest, AHistoryThatCannotBeRewrittenLeavesTheProjectInBoth) {
    const auto entry = Entry(3, "Short", 100); // its ID is taken: the new one is not kept
    std::vector<ProjectRecord> history = {entry};
    for (std::int32_t i = 0; i < 4; ++i)
        history.push_back(Entry(20 + i, std::string(120, 'h'), 300 + i));
    store.Write("Completed.txt", Lines(history));
    {
        test::FileSizeLimit limit(300); // room for the list, not for the rest of the history
        const auto result = RestoreFromHistory(state, entry);
        EXPECT_EQ(result.Outcome, RestoreOutcome::StillInHistory);
        ASSERT_TRUE(result.Error.has_value());
        EXPECT_EQ(result.Error->Number, EFBIG);
    }
    EXPECT_EQ(store.Read("Completed.txt"), Lines(history)); // nothing lost
    AppState reloaded;
    reloaded.DataFolder = store.Folder();
    ASSERT_TRUE(LoadProjects(reloaded).Opened);
    ASSERT_EQ(reloaded.ProjectList.size(), 2U);
    EXPECT_EQ(reloaded.ProjectList[1].Title, "Short");
    EXPECT_EQ(reloaded.ProjectList[1].ID, 10);
}

// A project already Delivered in the list is moved into the history by the same save. The
// rewritten history then holds only that project, and the restored entry is gone from it.
TEST_F(RestoreTest, ProjectsDeliveredMeanwhileStayInTheHistory) {
    const auto entry = Entry(5, "Restored", 100);
    store.Write("Completed.txt", Lines({entry}));
    // Delivered in the list but not yet archived (an earlier save failed): this save
    // appends it before the history is rewritten.
    state.ProjectList[0].Class = ProjectClass::Delivered;
    EXPECT_EQ(RestoreFromHistory(state, entry).Outcome, RestoreOutcome::Restored);
    EXPECT_EQ(store.Read("Completed.txt"), Lines({state.ProjectList[0]}));
}

// DeleteHistory leaves Completed.txt in place with no content rather than removing the file.
TEST(DeleteHistoryTest, EmptiesTheFile) {
    test::TempStore store;
    store.Write("Completed.txt", Lines({Entry(1, "a", 5)}));
    EXPECT_FALSE(DeleteHistory(store.State()).has_value());
    EXPECT_TRUE(store.Exists("Completed.txt"));
    EXPECT_EQ(store.Read("Completed.txt"), "");
}

TEST(DeleteHistoryTest, ReportsAFailure) {
    test::TempStore store;
    // A directory at the file's path makes the rewrite fail. The error must carry a nonzero
    // number.
    std::filesystem::create_directory(store.Folder() / "Completed.txt"); // cannot be replaced
    const auto error = DeleteHistory(store.State());
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->Number, 0);
}

} // namespace
} // namespace vm
