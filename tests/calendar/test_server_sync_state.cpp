/*
 * Tests how the synchronisation state is saved to and loaded from a folder. It covers a full round
 * trip, including the base store, delivered lines and unusual bytes, and a second save that
 * replaces the first. It also checks that missing or damaged files read as an empty state, that a
 * folder which cannot be made is an error, and which files KeepReplacedProjects writes for
 * conflict losers.
 */
#include "calendar/server_sync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/calendar/task_list_world.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// Builds a state through real synchronisations: a title with comma, semicolon and quotes, notes
// with a bar, a folded DESCRIPTION with a tab, a monthly project that is then delivered, plus one
// raw task. That makes four tasks: three from the world and the raw one.
ServerSyncState SampleState() {
    test::TaskListWorld world;
    world.AddHere("Essay, part 1; \"draft\"").Notes = "Line one|Line two";
    world.AddHere("Lab report", "History").Recurrence = RecurrenceKind::Monthly;
    world.AddOnPhone("ph-1", "SUMMARY:Buy ink\r\nDESCRIPTION:Tabs\tand\r\n  folds\r\n");
    world.Sync();
    world.DeliverHere("Lab report");
    world.Sync();
    ServerSyncState state = world.State;
    // The address and token are set so the round trip covers non-empty values of both.
    state.ListAddress = "https://dav.example.org/calendars/ann/tasks/";
    state.SyncToken = "http://radicale.org/ns/sync/7c1e";
    // A text that is not UTF-8 and one with every kind of line end come back byte for byte.
    state.Tasks.push_back(
        {"/tasks/odd.ics", "W/\"5\"", std::string("BEGIN:VCALENDAR\n\xE9\r\r\n") + '\0' + "end"});
    return state;
}

// Compares the base through StoreTextsOf, that is by the store's text form, rather than field by
// field.
void ExpectSame(const ServerSyncState& read, const ServerSyncState& written) {
    EXPECT_EQ(read.ListAddress, written.ListAddress);
    EXPECT_EQ(read.SyncToken, written.SyncToken);
    EXPECT_EQ(read.Tasks, written.Tasks);
    EXPECT_EQ(read.Links, written.Links);
    ASSERT_EQ(read.Base.has_value(), written.Base.has_value());
    if (written.Base) {
        EXPECT_EQ(StoreTextsOf(*read.Base), StoreTextsOf(*written.Base));
    }
}

TEST(ServerSyncState, ComesBackAsItWasSaved) {
    const test::TempStore store;
    const fs::path folder = store.Folder() / "Calendar Server";
    const ServerSyncState state = SampleState();
    ASSERT_EQ(state.Tasks.size(), 4u);
    ASSERT_FALSE(state.Base->Delivered.empty());
    // Save returns an error only on failure, so an empty optional means the state was written.
    ASSERT_FALSE(SaveServerSyncState(folder, state).has_value());
    ExpectSame(LoadServerSyncState(folder), state);

    // Saved again over the first: the new state replaces the old.
    ServerSyncState fresh;
    fresh.ListAddress = "https://other.example.org/tasks/";
    ASSERT_FALSE(SaveServerSyncState(folder, fresh).has_value());
    ExpectSame(LoadServerSyncState(folder), fresh);
    EXPECT_FALSE(LoadServerSyncState(folder).Base.has_value());
}

TEST(ServerSyncState, MissingOrDamagedReadsAsEmpty) {
    const test::TempStore store;
    const fs::path folder = store.Folder() / "Calendar Server";
    // With no folder yet, loading gives an empty state rather than an error.
    ServerSyncState empty = LoadServerSyncState(folder);
    EXPECT_TRUE(empty.Tasks.empty());
    EXPECT_FALSE(empty.Base.has_value());

    ASSERT_FALSE(SaveServerSyncState(folder, SampleState()).has_value());
    // The folder's first entry is taken as the state file.
    const fs::path file = *fs::directory_iterator(folder);
    const std::string whole = test::ReadBytes(file);
    const std::size_t firstTask = whole.find("BEGIN:VCALENDAR");
    ASSERT_NE(firstTask, std::string::npos);
    // Each variant must fail to load. In the length case the first byte of the first task is
    // changed to X and the byte at offset 6 from it is dropped, so that text is one byte shorter
    // than its recorded length.
    const std::string damaged[] = {
        whole.substr(0, whole.size() / 2),    // cut short
        whole.substr(0, whole.size() - 3),    // its last value cut
        whole + "x",                          // something after the end
        "Another program's file\r\n" + whole, // not this kind of file
        whole.substr(0, firstTask) + "X" + whole.substr(firstTask + 1, 5) +
            whole.substr(firstTask + 7), // a length that does not fit
        std::string(),
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.size());
        test::WriteBytes(file, text);
        const ServerSyncState read = LoadServerSyncState(folder);
        // Every damaged file must read as wholly empty, never partly loaded.
        EXPECT_TRUE(read.Tasks.empty());
        EXPECT_TRUE(read.Links.empty());
        EXPECT_FALSE(read.Base.has_value());
    }
}

TEST(ServerSyncState, AFolderThatCannotBeMadeIsAnError) {
    const test::TempStore store;
    // A plain file where the folder should be makes the save return an error.
    test::WriteBytes(store.Folder() / "Calendar Server", "a file where the folder goes");
    EXPECT_TRUE(
        SaveServerSyncState(store.Folder() / "Calendar Server", ServerSyncState{}).has_value());
}

TEST(ServerSyncState, ConflictsKeepTheLosingVersionInReplaced) {
    const test::TempStore store;
    test::TaskListWorld world;
    world.AddHere("Essay");
    world.AddHere("Lab report");
    world.Sync();
    world.Here("Essay")->Notes = "Mine";
    world.Here("Lab report")->Weighting = 40;
    world.EditOnPhone("Essay", "SUMMARY", "SUMMARY:Essay (phone)");
    world.EditOnPhone("Lab report", "SUMMARY", "SUMMARY:Lab report (phone)");
    ServerSyncPlan plan = world.Sync();
    // Two projects changed on both sides give two losing versions in Replaced.
    ASSERT_EQ(plan.Replaced.size(), 2u);

    const auto now = std::chrono::system_clock::now();
    // Each losing version is written to the "Replaced" folder byte for byte, under a name starting
    // "Project", its ID and a space, such as "Project 1 ", and the two names differ.
    ASSERT_FALSE(KeepReplacedProjects(store.Folder(), plan, now).has_value());
    const fs::path replaced = store.Folder() / "Replaced";
    for (const ReplacedProject& kept : plan.Replaced) {
        SCOPED_TRACE(kept.ID);
        ASSERT_FALSE(kept.FileName.empty());
        EXPECT_TRUE(kept.FileName.starts_with("Project " + std::to_string(kept.ID) + " "));
        EXPECT_EQ(test::ReadBytes(replaced / kept.FileName), kept.Text);
    }
    EXPECT_NE(plan.Replaced[0].FileName, plan.Replaced[1].FileName);

    // The same conflict kept twice in one second does not overwrite the first copy.
    ServerSyncPlan again = plan;
    ASSERT_FALSE(KeepReplacedProjects(store.Folder(), again, now).has_value());
    EXPECT_NE(again.Replaced[0].FileName, plan.Replaced[0].FileName);
    EXPECT_EQ(std::distance(fs::directory_iterator(replaced), fs::directory_iterator()), 4);
}

} // namespace
} // namespace vm
