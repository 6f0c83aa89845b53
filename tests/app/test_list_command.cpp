/*
 * Tests the command-line listing of a store's projects. The fixture maps drive E to one temporary
 * store and gives the user data home another. Run splits a command line into words and calls
 * RunListCommand with a drive table and captured output and error streams. The tests check the
 * order and format of the listing, how the drive is chosen, the exit codes and messages for bad
 * input, and, by comparing snapshots, that listing leaves every file untouched.
 */
#include "app/list_command.h"
#include "core/dates/day_number.h"
#include "core/desktop/drive_table.h"
#include "tests/support/temp_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace vm {
namespace {

namespace fs = std::filesystem;

// Every file under root with its bytes, to prove that listing changed nothing.
std::map<fs::path, std::string> Snapshot(const fs::path& root) {
    std::map<fs::path, std::string> files;
    // Folders are recorded as "<dir>", so a folder that was added or removed also shows as a
    // difference between two snapshots.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        files[entry.path()] = entry.is_regular_file() ? test::ReadBytes(entry.path()) : "<dir>";
    return files;
}

class ListCommandTest : public ::testing::Test {
protected:
    ListCommandTest() {
        // Drive E names the store's root. The tests reach it both as "dir:e" and as "dir:E", so
        // the letter matches in either case.
        DriveSources sources;
        sources.UserDataHome = home.Root();
        sources.DrivesVariable = "E=" + store.Root().string();
        drives = DriveTable::Build(sources);
    }

    int Run(const std::string& commandLine, const fs::path& workingDirectory) {
        // Both streams are emptied first because some tests call Run several times and check each
        // run's output on its own.
        out.str({});
        err.str({});
        std::vector<std::string> arguments;
        std::istringstream words(commandLine);
        // Words are split on whitespace only, with no quoting, so no argument can contain a space.
        for (std::string word; words >> word;)
            arguments.push_back(word);
        return RunListCommand(drives, workingDirectory, arguments, out, err);
    }

    test::TempStore store;
    test::TempStore home;
    DriveTable drives;
    std::ostringstream out, err;
};

TEST_F(ListCommandTest, PrintsTheProjectsInDisplayOrder) {
    // Builds one CRLF-ended record: id, quoted title, quoted subject, due day number, class,
    // weighting and an empty quoted field.
    const auto line = [](int id, const char* title, const char* subject, std::int32_t due, int cls,
                         int weighting) {
        return std::to_string(id) + ",\"" + title + "\",\"" + subject + "\"," +
               std::to_string(due) + "," + std::to_string(cls) + "," + std::to_string(weighting) +
               ",\"\"\r\n";
    };
    // The listing reads the clock itself: if the date turned while it ran, the store is
    // written for the new day and listed again.
    std::int32_t today = 0;
    std::map<fs::path, std::string> before;
    // At most two attempts: the second runs only if the day number changed during the first, so
    // the expected dates are computed for the day the listing used.
    for (int attempt = 0; attempt < 2; ++attempt) {
        today = TodayDayNumber();
        store.Write("Projects.txt", " 9 \r\n" + line(1, "Essay", "History", today + 15, 0, 35) +
                                        line(2, "Lab report", "Chemistry", today - 3, 1, -1) +
                                        line(3, "Handed in", "History", today + 1, 4, 10) +
                                        line(4, "Reading", "Gone", today, 0, -2) +
                                        line(5, "Quiz", "History", today + 1, 2, 5));
        store.Write("Subjects.txt", "\"History\",255\r\n\"Chemistry\",65280\r\n");
        std::string portable(27, '\0');
        portable[16] = 1; // weeks and days
        portable[17] = 14;
        store.Write("Portable Settings", portable);
        before = Snapshot(store.Root());

        ASSERT_EQ(Run("--list dir:e", "/"), 0);
        if (TodayDayNumber() == today)
            break;
    }
    const auto date = [](std::int32_t day) {
        const CivilDate d = DateOfDayNumber(day);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
        return std::string(text);
    };
    // Sorted by due date, late first. Project 3 (class 4) is left out, and "Gone" is listed
    // although Subjects.txt lacks it. Weighting -1 prints "?", -2 prints a space and 5 prints
    // "5%". Fifteen days ahead reads "2 W  1 D" (2×7+1).
    EXPECT_EQ(out.str(), "3 days late\tLab report\tChemistry\t" + date(today - 3) + "\t?\n" +
                             "Today\tReading\tGone\t" + date(today) + "\t \n" +
                             "1 Day\tQuiz\tHistory\t" + date(today + 1) + "\t5%\n" +
                             "2 W  1 D\tEssay\tHistory\t" + date(today + 15) + "\t35%\n");
    EXPECT_EQ(err.str(), "");
    // Equal snapshots mean the listing wrote, created and deleted nothing in the store.
    EXPECT_EQ(Snapshot(store.Root()), before);
}

TEST_F(ListCommandTest, UsesTheDriveOfTheWorkingDirectory) {
    store.Write("Projects.txt", " 2 \r\n1,\"Essay\",\"\",40000,0,-2,\"\"\r\n");
    // No "dir:" argument: a path inside the store's root, even one that does not exist, selects
    // drive E. Day 40000 prints as 2009-07-06.
    ASSERT_EQ(Run("--list", store.Root() / "somewhere"), 0);
    EXPECT_NE(out.str().find("\tEssay\t\t2009-07-06\t \n"), std::string::npos) << out.str();
}

TEST_F(ListCommandTest, AMissingDataFolderPrintsNothingAndSucceeds) {
    // Without the data folder, the listing succeeds with empty output, names the folder in its
    // error text and does not create it.
    fs::remove_all(store.Root() / "Harrowmere");
    EXPECT_EQ(Run("--list dir:E", "/"), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("Harrowmere"), std::string::npos);
    EXPECT_FALSE(fs::exists(store.Root() / "Harrowmere"));
}

TEST_F(ListCommandTest, AnUnknownDriveFails) {
    // An unmapped drive gives exit code 1, and the message echoes the letter as typed.
    EXPECT_EQ(Run("--list dir:q", "/"), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "The drive specified (q:) is invalid.\n");
}

TEST_F(ListCommandTest, ADamagedFileIsListedUpToTheDamageWithoutChangingAnything) {
    // The file ends inside a quoted title on its third line, counting the header line. Earlier
    // records are still listed.
    store.Write("Projects.txt", " 3 \r\n1,\"Kept\",\"\",40000,0,-2,\"\"\r\n2,\"Cut");
    const auto before = Snapshot(store.Root());
    ASSERT_EQ(Run("--list dir:E", "/"), 0);
    EXPECT_NE(out.str().find("\tKept\t"), std::string::npos);
    EXPECT_EQ(out.str().find("Cut"), std::string::npos);
    EXPECT_NE(err.str().find("Damaged line 3"), std::string::npos) << err.str();
    EXPECT_EQ(Snapshot(store.Root()), before);
}

TEST_F(ListCommandTest, DueWithinListsOnlyWhatFallsDueWithinThatManyDaysAndWhatIsLate) {
    // As above: a date that turns while the listing runs makes the store be written again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::int32_t today = TodayDayNumber();
        std::string projects = " 9 \r\n";
        const struct {
            const char* Title;
            std::int32_t Days;
        } due[] = {{"Late", -2}, {"Today", 0}, {"Week", 7}, {"EightDays", 8}};
        int id = 1;
        for (const auto& project : due)
            projects += std::to_string(id++) + ",\"" + project.Title + "\",\"\"," +
                        std::to_string(today + project.Days) + ",0,-2,\"\"\r\n";
        store.Write("Projects.txt", projects);

        const struct {
            const char* Arguments;
            const char* Titles;
        } cases[] = {
            {"--list --due-within 7 dir:E", "Late Today Week"},
            {"--list --due-within 0 dir:E", "Late Today"},
            {"--list dir:E", "Late Today Week EightDays"},
        };
        bool sameDay = true;
        for (const auto& c : cases) {
            ASSERT_EQ(Run(c.Arguments, "/"), 0) << err.str();
            std::string titles;
            std::istringstream lines(out.str());
            for (std::string line; std::getline(lines, line);) {
                // The title is the second tab-separated field.
                const auto start = line.find('\t') + 1;
                titles += (titles.empty() ? "" : " ") +
                          line.substr(start, line.find('\t', start) - start);
            }
            // Once the day has changed, the remaining cases go unchecked and the outer loop writes
            // the store again.
            sameDay = sameDay && TodayDayNumber() == today;
            if (sameDay) {
                EXPECT_EQ(titles, c.Titles) << c.Arguments;
            }
        }
        if (sameDay)
            return;
    }
}

TEST_F(ListCommandTest, DueWithinWithoutANumberOfDaysFails) {
    store.Write("Projects.txt", " 2 \r\n1,\"Essay\",\"\",40000,0,-2,\"\"\r\n");
    // A flag with no value after it and a value that is not a number both fail with the same
    // message and print nothing.
    for (const char* arguments : {"--list dir:E --due-within", "--list --due-within soon dir:E"}) {
        EXPECT_EQ(Run(arguments, "/"), 1) << arguments;
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "--due-within needs a number of days (0 or more).\n");
    }
}

} // namespace
} // namespace vm
