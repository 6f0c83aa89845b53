/*
 * Tests that an undo snapshot restores both the store's data files and the in-memory lists. The
 * fixture saves two subjects and three projects, and writes a completed file directly as text.
 * Each test follows the same order: KeepUndoSnapshot before an action, the action with its saves,
 * SealUndoSnapshot, then UndoLastAction. Files() reads the four data files into one map, so the
 * whole store can be compared before and after. The tests also cover a file that the action
 * created, a second snapshot replacing the first, a store changed after sealing, and a snapshot
 * that was never sealed.
 */
#include "core/store/undo_snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/store/data_files.h"
#include "core/store/transfer_file.h"
#include "tests/support/record_printers.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

// Gives each project a due date offset by its ID, so ID 3 gets 46000 + 3 = 46003 and no two test
// projects share a date; the weighting is fixed at 20.
ProjectRecord Project(std::int32_t id, std::string title, std::string subject) {
    ProjectRecord project;
    project.ID = id;
    project.Title = std::move(title);
    project.Subject = std::move(subject);
    project.DueDate = 46000 + id;
    project.Weighting = 20;
    return project;
}

// A store with two subjects, three projects (one weekly), a history line and files that the
// program wrote itself.
class UndoSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppState& state = m_store.State();
        state.SubjectList = {{"History", Colour::FromStored(255), false, false},
                             {"Maths", Colour::FromStored(65280), false, false}};
        state.ProjectList = {Project(1, "Essay", "History"), Project(2, "Sources", "History"),
                             Project(3, "Sheet 4", "Maths")};
        // Index 2 is "Sheet 4", so one project carries a weekly recurrence that the undo check
        // must bring back.
        state.ProjectList[2].Recurrence = RecurrenceKind::Weekly;
        // One past the highest ID, 3; the import adds IDs 5 and 6, and the first test checks that
        // this counter returns to 4.
        state.NextProjectID = 4;
        // Written as raw CR LF text rather than through a save, so an undo must restore these
        // exact bytes.
        m_store.Write(CompletedFileName, "9,\"Old essay\",\"History\",45000,4,10,\"\"\r\n");
        // These tests treat a false return from a save as success, so a failed save stops the
        // fixture here.
        ASSERT_FALSE(SaveSubjects(state));
        ASSERT_FALSE(SaveProjects(state));
    }

    // An absent file maps to "<missing>", so a file that an action creates or removes shows up as
    // a difference when two maps are compared.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto name :
             {ProjectsFileName, SubjectsFileName, CompletedFileName, RecurringFileName})
            files[std::string(name)] =
                m_store.Exists(name) ? m_store.Read(name) : std::string("<missing>");
        return files;
    }

    test::TempStore m_store;
};

// The test on a missing completed file expects this delivery to create that file.
void DeliverEssay(AppState& state) {
    state.ProjectList[0].Class = ProjectClass::Delivered;
    ASSERT_FALSE(SaveProjects(state));
}

// Projects are saved before the subject's name is blanked, so the action spans two separate saves
// inside one snapshot.
void DeleteHistoryWithProjects(AppState& state) {
    for (ProjectRecord& project : state.ProjectList)
        if (project.Subject == "History")
            project.Class = ProjectClass::Removed;
    ASSERT_FALSE(SaveProjects(state));
    state.SubjectList[0].Name.clear();
    ASSERT_FALSE(SaveSubjects(state));
}

// Parses one subject line and two project lines, then adds them to the state; the parse result
// must test true before it is dereferenced.
void ImportArt(AppState& state) {
    const auto file = ParseTransferFile("\"Art\",77\r\n"
                                        "5,\"Portrait\",\"Art\",46100,0,30,\"\"\r\n"
                                        "6,\"Old sketch\",\"Art\",45100,4,-2,\"\"\r\n");
    ASSERT_TRUE(file);
    AddTransferFile(state, *file);
    ASSERT_FALSE(SaveSubjects(state));
    ASSERT_FALSE(SaveProjects(state));
}

TEST_F(UndoSnapshotTest, EachActionUndoneLeavesTheFilesAndListsAsBefore) {
    const std::pair<const char*, std::function<void(AppState&)>> actions[] = {
        {"deliver a project", DeliverEssay},
        {"delete a subject and its projects", DeleteHistoryWithProjects},
        {"import a transfer file", ImportArt},
    };
    // Each action starts from the state that the previous undo left, so a partial restore would
    // also show up in the later actions.
    for (const auto& [name, action] : actions) {
        AppState& state = m_store.State();
        const auto filesBefore = Files();
        const auto projectsBefore = state.ProjectList;
        const auto subjectsBefore = state.SubjectList;
        const auto nextBefore = state.NextProjectID;

        KeepUndoSnapshot(state, name);
        action(state);
        ASSERT_TRUE(SealUndoSnapshot(state)) << name;
        // Requiring a change first means the later equality check proves a real restore rather
        // than an action that did nothing.
        ASSERT_NE(Files(), filesBefore) << name;

        const UndoResult result = UndoLastAction(state);
        EXPECT_EQ(result.Outcome, UndoOutcome::Undone) << name;
        EXPECT_EQ(Files(), filesBefore) << name;
        EXPECT_EQ(state.ProjectList.size(), projectsBefore.size()) << name;
        // Both sizes bound the loop, so a size mismatch reported above cannot index past either
        // list.
        for (std::size_t i = 0; i < projectsBefore.size() && i < state.ProjectList.size(); ++i) {
            EXPECT_EQ(ProjectLine(state.ProjectList[i]), ProjectLine(projectsBefore[i])) << name;
            // Recurrence is compared on its own, in addition to the saved line text.
            EXPECT_EQ(state.ProjectList[i].Recurrence, projectsBefore[i].Recurrence) << name;
        }
        // An assertion rather than an expectation, so the index 0 below is only reached when the
        // list is not empty.
        ASSERT_EQ(state.SubjectList.size(), subjectsBefore.size()) << name;
        EXPECT_EQ(state.SubjectList[0].Name, subjectsBefore[0].Name) << name;
        EXPECT_EQ(state.NextProjectID, nextBefore) << name;
        // The snapshot is used up once it has been undone.
        EXPECT_FALSE(state.Undo) << name;
        // For example, "Undid deliver a project.".
        EXPECT_EQ(UndoResultText(result), std::string("Undid ") + name + ".");

        // Saving the restored lists writes the same files again.
        ASSERT_FALSE(SaveProjects(state));
        ASSERT_FALSE(SaveSubjects(state));
        EXPECT_EQ(Files(), filesBefore) << name;
    }
}

// With no completed file at the start, undoing the delivery must delete the file that the delivery
// created, not leave it in place.
TEST_F(UndoSnapshotTest, AFileThatDidNotExistIsRemovedAgain) {
    std::filesystem::remove(m_store.Folder() / std::string(CompletedFileName));
    AppState& state = m_store.State();
    KeepUndoSnapshot(state, "the delivery of Essay");
    DeliverEssay(state);
    ASSERT_TRUE(SealUndoSnapshot(state));
    ASSERT_TRUE(m_store.Exists(CompletedFileName));

    EXPECT_EQ(UndoLastAction(state).Outcome, UndoOutcome::Undone);
    EXPECT_FALSE(m_store.Exists(CompletedFileName));
}

// Only one level is kept: undo returns to the files as they were after the first action, and a
// further undo finds nothing.
TEST_F(UndoSnapshotTest, ASecondActionReplacesTheFirstsUndo) {
    AppState& state = m_store.State();
    KeepUndoSnapshot(state, "the delivery of Essay");
    DeliverEssay(state);
    ASSERT_TRUE(SealUndoSnapshot(state));
    const auto afterFirst = Files();

    KeepUndoSnapshot(state, "the import of Art");
    ImportArt(state);
    ASSERT_TRUE(SealUndoSnapshot(state));

    const UndoResult result = UndoLastAction(state);
    EXPECT_EQ(result.Action, "the import of Art");
    EXPECT_EQ(Files(), afterFirst); // the delivery stays
    EXPECT_EQ(state.ProjectList[0].Class, ProjectClass::Delivered);
    EXPECT_EQ(UndoLastAction(state).Outcome, UndoOutcome::NothingToUndo);
}

// After sealing, a later save adds project 4; undo then reports StoreChanged and leaves both the
// files and the list untouched.
TEST_F(UndoSnapshotTest, AChangeMadeAfterTheActionIsNotUndoneWithIt) {
    AppState& state = m_store.State();
    KeepUndoSnapshot(state, "the delivery of Essay");
    DeliverEssay(state);
    ASSERT_TRUE(SealUndoSnapshot(state));
    state.ProjectList.push_back(Project(4, "Added later", "Maths"));
    ASSERT_FALSE(SaveProjects(state));
    const auto files = Files();

    const UndoResult result = UndoLastAction(state);
    EXPECT_EQ(result.Outcome, UndoOutcome::StoreChanged);
    EXPECT_EQ(Files(), files);
    EXPECT_EQ(state.ProjectList.back().Title, "Added later");
}

// Without a seal, UndoLastAction offers nothing and the delivery stays in place.
TEST_F(UndoSnapshotTest, ASnapshotIsOfferedOnlyOnceSealed) {
    AppState& state = m_store.State();
    KeepUndoSnapshot(state, "the delivery of Essay");
    DeliverEssay(state);
    EXPECT_EQ(UndoLastAction(state).Outcome, UndoOutcome::NothingToUndo);
    EXPECT_EQ(state.ProjectList[0].Class, ProjectClass::Delivered);
}

} // namespace
} // namespace vm
