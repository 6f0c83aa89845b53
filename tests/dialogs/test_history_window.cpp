/*
 * Tests the non-modal history window. It lists delivered projects from Completed.txt, can put one
 * back into the project list, and can clear the whole history after a confirmation. The fixture
 * writes the data files into a temporary store, answers confirmation prompts from a script, counts
 * ReloadStore calls and collects every FileError the window reports. Each test reads its outcome
 * from these records rather than from message boxes. Display loads and shows the list, and it
 * returns false when the history cannot be read.
 */
#include "dialogs/history_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/dates/day_number.h"
#include "core/store/data_files.h"
#include "dialogs/editing_context.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/find_control.h"
#include "tests/support/record_printers.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

// Builds a delivered Biology entry. Its weighting decides the bracketed suffix of its list line.
ProjectRecord Entry(std::int32_t id, std::string title, std::int32_t dueDate,
                    std::int32_t weighting) {
    ProjectRecord entry;
    entry.ID = id;
    entry.Title = std::move(title);
    entry.Subject = "Biology";
    entry.DueDate = dueDate;
    entry.Class = ProjectClass::Delivered;
    entry.Weighting = weighting;
    return entry;
}

class HistoryWindowTest : public ::testing::Test {
protected:
    HistoryWindowTest() {
        // Projects.txt holds only its leading line, 20, matching NextProjectID, and no project
        // records.
        store.State().NextProjectID = 20;
        store.Write("Projects.txt", " 20 \r\n");
        // Three history entries, two of them on the same due date, with weightings 25, -1 and -2
        // so that each kind of list suffix appears.
        store.Write("Completed.txt",
                    ProjectLine(Entry(1, "Lab report", DayNumber(2008, 3, 14), 25)) + "\r\n" +
                        ProjectLine(Entry(2, "Essay", DayNumber(2008, 1, 9), -1)) + "\r\n" +
                        ProjectLine(Entry(3, "Poster", DayNumber(2008, 3, 14), -2)) + "\r\n");
        context.ReloadStore = [this] {
            ++reloads;
        };
        // A UK locale fixes the date text as day/month/year, for example 09/01/2008.
        window.SetLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    QStringList Lines() const {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines.push_back(list->item(i)->text());
        return lines;
    }

    // Members are built in declaration order. The context needs the store and the prompts, the
    // window needs the context and the error vector, and the two control lookups need the window.
    test::TempStore store;
    ScriptedPromptService prompts;
    EditingContext context{store.State(), prompts, {}, {}, {}, nullptr};
    std::vector<FileError> errors;
    int reloads = 0;
    HistoryWindow window{context, [this](const FileError& error) {
                             errors.push_back(error);
                         }};
    QListWidget* list = test::FindControl<QListWidget>(window, QStringLiteral("ProjList"));
    QLabel* noSubject = test::FindControl<QLabel>(window, QStringLiteral("NoSubject"));
};

TEST_F(HistoryWindowTest, ListsTheEntriesByDueDateWithTheirWeightings) {
    ASSERT_TRUE(window.Display());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("History"));
    // The list is sorted by due date, so the January essay comes first. Weighting 25 shows as
    // (25%), -1 as (?), and -2 adds no suffix.
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("Essay for Biology on 09/01/2008 (?)"),
                                    QStringLiteral("Lab report for Biology on 14/03/2008 (25%)"),
                                    QStringLiteral("Poster for Biology on 14/03/2008")}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(HistoryWindowTest, RestoreWithoutASelectionSaysSoAndAClickHidesIt) {
    ASSERT_TRUE(window.Display());
    EXPECT_TRUE(noSubject->isHidden());
    test::FindControl<QPushButton>(window, QStringLiteral("RestoreBut"))->click();
    // Restoring with nothing selected only shows the message; the list, the store and the reload
    // count stay as they were.
    EXPECT_FALSE(noSubject->isHidden());
    EXPECT_EQ(noSubject->text(), QStringLiteral("No Project is selected"));
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(reloads, 0);

    // Selecting a row and reporting the click hides the message again.
    list->setCurrentRow(0);
    window.ProjectListClicked();
    EXPECT_TRUE(noSubject->isHidden());
}

TEST_F(HistoryWindowTest, RestoreSelectedPutsTheProjectBackAndReloads) {
    ASSERT_TRUE(window.Display());
    list->setCurrentRow(1); // Lab report
    window.RestoreButtonClicked();
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("Essay for Biology on 09/01/2008 (?)"),
                                    QStringLiteral("Poster for Biology on 14/03/2008")}));
    // The restored entry moves from the history to ProjectList with its class set back from
    // Delivered to Normal.
    ASSERT_EQ(store.State().ProjectList.size(), 1U);
    EXPECT_EQ(store.State().ProjectList[0].Title, "Lab report");
    EXPECT_EQ(store.State().ProjectList[0].Class, ProjectClass::Normal);
    // The record starts at offset 6, straight after the six characters of the leading line: space,
    // 20, space, CR and LF.
    EXPECT_EQ(store.Read("Projects.txt").find("1,\"Lab report\",\"Biology\""), 6U);
    EXPECT_EQ(store.Read("Completed.txt").find("Lab report"), std::string::npos);
}

TEST_F(HistoryWindowTest, AFailedRestoreIsShownAndChangesNothing) {
    ASSERT_TRUE(window.Display());
    const std::string history = store.Read("Completed.txt");
    list->setCurrentRow(0);
    {
        test::FileSizeLimit limit(8); // not even the list's first line fits
        window.RestoreButtonClicked();
    }
    ASSERT_EQ(errors.size(), 1U);
    // The failure reaches the error sink as EFBIG and leaves the history file, the shown list and
    // ProjectList untouched.
    EXPECT_EQ(errors[0].Number, EFBIG);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(store.Read("Completed.txt"), history);
    EXPECT_TRUE(store.State().ProjectList.empty());
}

TEST_F(HistoryWindowTest, DeleteHistoryAsksFirst) {
    ASSERT_TRUE(window.Display());
    const std::string history = store.Read("Completed.txt");
    auto* button = test::FindControl<QPushButton>(window, QStringLiteral("DelHist"));

    // A no answer leaves the file and the list alone. The scripted prompts record the question and
    // its title.
    prompts.QueueAnswer(false);
    button->click();
    ASSERT_EQ(prompts.Questions().size(), 1U);
    EXPECT_EQ(prompts.Questions()[0],
              QStringLiteral("Are you sure you want to delete your entire history file?"));
    EXPECT_EQ(prompts.Prompts()[0].Title, QStringLiteral("Are You Sure?"));
    EXPECT_EQ(store.Read("Completed.txt"), history);
    EXPECT_EQ(list->count(), 3);

    // A yes empties Completed.txt but keeps the file, and the list clears.
    prompts.QueueAnswer(true);
    button->click();
    EXPECT_TRUE(store.Exists("Completed.txt"));
    EXPECT_EQ(store.Read("Completed.txt"), "");
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(HistoryWindowTest, ADeleteThatFailsIsReported) {
    std::filesystem::remove(store.Folder() / "Completed.txt");
    // A directory in the file's place cannot be replaced, so the delete must report an error with
    // a nonzero number. No Display call is needed first.
    std::filesystem::create_directory(store.Folder() / "Completed.txt"); // cannot be replaced
    prompts.QueueAnswer(true);
    window.DeleteHistoryButtonClicked();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].Number, 0);
}

TEST_F(HistoryWindowTest, ADamagedHistoryIsReportedAndNotShown) {
    // An unterminated quoted field at the end damages the history. Display then reports one error
    // naming Completed.txt and leaves the window hidden.
    store.Write("Completed.txt", store.Read("Completed.txt") + "4,\"cut off\r\n");
    EXPECT_FALSE(window.Display());
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].Description.find("Completed.txt"), std::string::npos);
}

TEST_F(HistoryWindowTest, DoneHides) {
    ASSERT_TRUE(window.Display());
    test::FindControl<QPushButton>(window, QStringLiteral("Command1"))->click();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace vm
