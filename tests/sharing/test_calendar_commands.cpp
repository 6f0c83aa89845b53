/*
 * Drives the calendar commands against a temporary store: exporting open projects to an .ics file,
 * importing .ics files into subjects, and a round trip through khal when it is installed. The
 * fixture maps drive E onto the store's root, seeds two subjects and four projects, and saves
 * them. Each test then queues prompt answers and calls Export or Import, which build a fresh
 * SharingContext whose ShowMessage records into m_messages. Success notes land in m_messages,
 * while import and export failures appear among m_prompts.Messages(). Tests check both lists.
 */
#include "sharing/calendar_export.h"
#include "sharing/calendar_file_import.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/backup/sync_state.h"
#include "core/dates/day_number.h"
#include "core/desktop/drive_table.h"
#include "core/feeds/feed_files.h"
#include "core/store/data_files.h"
#include "sharing/transfer_export.h"
#include "tests/sharing/sharing_test_records.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/shown_message.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Gives the eight-digit basic date that DTSTART;VALUE=DATE uses, for example 20300304 for year
// 2030, month 3, day 4.
std::string IcsDate(std::int32_t day) {
    const CivilDate date = DateOfDayNumber(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.Year, date.Month, date.Day);
    return text;
}

// The UIDs of a calendar text, in order, each once per component.
std::vector<std::string> Uids(const std::string& text) {
    // Searching for a newline followed by UID: counts only property lines, not text inside a
    // value. Each value runs from after the five-character prefix to the next carriage return, or
    // to the end when none follows.
    std::vector<std::string> uids;
    for (std::size_t at = text.find("\nUID:"); at != std::string::npos;
         at = text.find("\nUID:", at + 1)) {
        const std::size_t end = text.find('\r', at);
        uids.push_back(text.substr(at + 5, end - at - 5));
    }
    return uids;
}

class CalendarCommandsTest : public ::testing::Test {
protected:
    // Drive E is the store root, so folders found through the drive table resolve inside the
    // temporary folder.
    CalendarCommandsTest() {
        DriveSources sources;
        sources.UserDataHome = m_store.Root() / "home";
        sources.DrivesVariable = "E=" + m_store.Root().string();
        m_drives = DriveTable::Build(sources);
        AppState& state = m_store.State();
        state.Settings.InfoOnTop = 1;
        state.SubjectList = {{"Biology", Colour::FromStored(65280), false},
                             {"Maths", Colour::FromStored(255), false}};
        // Due dates are offsets from today, so the expected files and listings hold on any day.
        // Project 4 is delivered and project 3 urgent.
        state.ProjectList = {
            test::SharedProject(1, "Essay, part 2", "Maths", m_today + 10),
            test::SharedProject(2, "Lab", "Biology", m_today + 11),
            test::SharedProject(3, "Exam", "Maths", m_today + 30, ProjectClass::Urgent),
            test::SharedProject(4, "Quiz", "Maths", m_today + 5, ProjectClass::Delivered)};
        state.NextProjectID = 5;
        // The tests read Projects.txt and Subjects.txt back, so the seeded lists are written here;
        // each save is expected to return false.
        EXPECT_FALSE(SaveSubjects(state));
        EXPECT_FALSE(SaveProjects(state));
    }

    // Built anew for each command so it holds the current state. ShowMessage is replaced to record
    // text and level instead of showing them.
    SharingContext Context() {
        SharingContext context{m_store.State(), m_prompts, m_drives};
        context.ShowMessage = [this](const QString& text, InfoLevel critical) {
            m_messages.push_back({text, static_cast<int>(critical)});
        };
        return context;
    }

    // choice picks from the offered list, where 0 is All projects and the subjects follow in
    // order; nullopt cancels. file is the name typed in the save dialog; nullopt cancels that
    // dialog.
    void Export(std::optional<int> choice, std::optional<QString> file) {
        m_prompts.QueueItem(choice);
        m_prompts.QueueFileName(std::move(file));
        SharingContext context = Context();
        ExportCalendarFile(context);
    }

    // Here subject 0 is One subject per course and the existing subjects follow. m_palette colours
    // any subjects the import creates.
    bool Import(const fs::path& file, std::optional<int> subject) {
        m_prompts.QueueItem(subject);
        SharingContext context = Context();
        return ImportCalendarFile(context, file, m_palette);
    }

    // Wraps the events in a minimal VCALENDAR with CRLF endings and a fixed DTSTAMP, so only what
    // a test passes in varies.
    std::string Calendar(const std::vector<std::string>& events) const {
        std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//School//Deadlines//EN\r\n";
        for (const std::string& event : events)
            text += "BEGIN:VEVENT\r\nDTSTAMP:20270101T000000Z\r\n" + event + "END:VEVENT\r\n";
        return text + "END:VCALENDAR\r\n";
    }
    // more holds extra property lines, each already ending in CRLF.
    std::string Event(const std::string& uid, const std::string& summary, std::int32_t day,
                      const std::string& more = {}) const {
        return "UID:" + uid + "\r\nSUMMARY:" + summary + "\r\nDTSTART;VALUE=DATE:" + IcsDate(day) +
               "\r\n" + more;
    }

    // Read once per test, so every expected date uses the same day even if the test runs across
    // midnight.
    const std::int32_t m_today = TodayDayNumber();
    test::TempStore m_store;
    DriveTable m_drives;
    ScriptedPromptService m_prompts;
    std::vector<test::ShownMessage> m_messages;
    // Taken in order for subjects that an import creates, as the per-course test expects.
    std::vector<Colour> m_palette{Rgb(255, 11, 11), Rgb(11, 255, 49)};
};

// The name typed has no extension, and .ics is appended to it. The delivered Quiz is left out, and
// the comma in a summary is escaped with a backslash. Each of the three remaining projects yields
// an event and a to-do, which makes six UIDs.
TEST_F(CalendarCommandsTest, ExportWritesTheOpenProjectsAndKeepsTheirUidsFromOneFileToTheNext) {
    const fs::path all = m_store.Root() / "deadlines";
    Export(0, QString::fromStdString(all.string()));
    // Exactly two prompts: the item list, then the save dialog, which opens in the transfer
    // folder.
    ASSERT_EQ(m_prompts.Prompts().size(), 2u);
    EXPECT_EQ(m_prompts.Prompts()[0].Title, QStringLiteral("Export Calendar File"));
    EXPECT_EQ(m_prompts.OfferedItems(),
              (QStringList{QStringLiteral("All projects"), QStringLiteral("Biology"),
                           QStringLiteral("Maths")}));
    EXPECT_EQ(m_prompts.Prompts()[1].PromptKind, ScriptedPromptService::Kind::SaveFile);
    EXPECT_EQ(m_prompts.Prompts()[1].Folder, TransferFileFolder());

    const std::string text = ReadBytes(m_store.Root() / "deadlines.ics");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].Text, QStringLiteral("Exported 3 projects to ") +
                                      QString::fromStdString(all.string()) +
                                      QStringLiteral(".ics."));
    EXPECT_EQ(m_messages[0].Critical, 1);
    EXPECT_NE(text.find("SUMMARY:Essay\\, part 2"), std::string::npos) << text;
    EXPECT_NE(text.find("SUMMARY:Exam"), std::string::npos);
    EXPECT_EQ(text.find("SUMMARY:Quiz"), std::string::npos) << "a delivered project";
    const std::vector<std::string> uids = Uids(text);
    ASSERT_EQ(uids.size(), 6u); // an event and a to-do each

    // The store's ID is kept in its synchronisation state, so the next file names the same
    // projects by the same UIDs.
    const std::string storeID = LoadSyncState(m_store.Folder()).StoreID;
    // An empty ID would be found inside every UID, so it is ruled out before the search below.
    ASSERT_FALSE(storeID.empty());
    EXPECT_NE(uids[0].find(storeID), std::string::npos) << uids[0];
    const fs::path maths = m_store.Root() / "maths.ics";
    // Item 2 is Maths. Its file holds Essay and Exam, two components each, and each UID must
    // already appear in the first export.
    Export(2, QString::fromStdString(maths.string()));
    const std::string mathsText = ReadBytes(maths);
    EXPECT_EQ(mathsText.find("SUMMARY:Lab"), std::string::npos);
    const std::vector<std::string> mathsUids = Uids(mathsText);
    ASSERT_EQ(mathsUids.size(), 4u);
    for (const std::string& uid : mathsUids)
        EXPECT_NE(std::find(uids.begin(), uids.end(), uid), uids.end()) << uid;
    EXPECT_EQ(LoadSyncState(m_store.Folder()).StoreID, storeID);
}

// A cancel at the item list stops before the file dialog. m_prompts is reset afterwards so later
// counts cover one export only. A cancel at the file dialog then shows no message at all.
TEST_F(CalendarCommandsTest, ACancelledExportWritesNothingAndAFailedOneSaysWhy) {
    Export(std::nullopt, QStringLiteral("unused"));
    EXPECT_EQ(m_prompts.Prompts().size(), 1u); // no file dialog after the cancel
    m_prompts = {};
    Export(1, std::nullopt);
    EXPECT_TRUE(m_messages.empty());

    // A regular file where the target folder should be makes the write fail. The error goes
    // through the prompt service, not ShowMessage.
    const fs::path blocked = m_store.Root() / "not a folder";
    WriteBytes(blocked, "x");
    Export(0, QString::fromStdString((blocked / "deadlines.ics").string()));
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_TRUE(m_prompts.Messages()[0].startsWith(
        QStringLiteral("Unable to export the calendar due to :Error ")))
        << m_prompts.Messages()[0].toStdString();
    EXPECT_TRUE(m_messages.empty());
}

// A second, independent reader: khal takes the file into a calendar of its own and lists
// each project on its due date.
TEST_F(CalendarCommandsTest, KhalImportsTheExportAndListsEachProjectOnItsDueDate) {
    // khal is an outside program, so its absence skips the test instead of failing it.
    if (QStandardPaths::findExecutable(QStringLiteral("khal")).isEmpty())
        GTEST_SKIP() << "khal is not installed";
    // A weekly project, checked in a window of its own below, where the export must turn the
    // recurrence into repeats a week apart.
    m_store.State().ProjectList.push_back(
        test::SharedProject(5, "Weekly quiz", "Biology", DayNumber(2030, 3, 4)));
    m_store.State().ProjectList.back().Recurrence = RecurrenceKind::Weekly;
    const fs::path file = m_store.Root() / "deadlines.ics";
    Export(0, QString::fromStdString(file.string()));
    ASSERT_TRUE(fs::exists(file));

    // khal gets its config, calendar folder and database under the temporary root. Fixed date
    // formats and UTC make its output comparable as text.
    const fs::path khal = m_store.Root() / "khal";
    fs::create_directories(khal / "calendar");
    WriteBytes(khal / "config",
               "[calendars]\n[[school]]\npath = " + (khal / "calendar").string() +
                   "\ntype = calendar\n[sqlite]\npath = " + (khal / "khal.db").string() +
                   "\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                   "longdateformat = %Y-%m-%d\n"
                   "datetimeformat = %Y-%m-%d %H:%M\n"
                   "longdatetimeformat = %Y-%m-%d %H:%M\n"
                   "local_timezone = UTC\ndefault_timezone = UTC\n");
    // HOME and the XDG folders all point at the temporary folder so khal touches nothing of the
    // user's. A non-zero exit status fails the test and shows khal's standard error.
    auto run = [&](const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(khal.string()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString(khal.string()));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(khal.string()));
        process.setProcessEnvironment(environment);
        process.start(
            QStringLiteral("khal"),
            QStringList{QStringLiteral("-c"), QString::fromStdString((khal / "config").string())} +
                arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().toStdString();
    };
    // --batch imports without questions into the calendar named school in the config.
    run({QStringLiteral("import"), QStringLiteral("--batch"), QStringLiteral("-a"),
         QStringLiteral("school"), QString::fromStdString(file.string())});
    // Lists from..to as ISO dates in the format date then title. The day format is empty so the
    // expected text holds only event lines.
    auto listed = [&](std::int32_t from, std::int32_t to) {
        auto iso = [](std::int32_t day) {
            const std::string d = IcsDate(day);
            return QString::fromStdString(d.substr(0, 4) + "-" + d.substr(4, 2) + "-" +
                                          d.substr(6, 2));
        };
        return run({QStringLiteral("list"), QStringLiteral("--format"),
                    QStringLiteral("{start-date} {title}"), QStringLiteral("--day-format"),
                    QString(), iso(from), iso(to)});
    };
    auto line = [](std::int32_t day, const std::string& title) {
        const std::string d = IcsDate(day);
        return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) + " " + title + "\n";
    };
    // Only the three open projects appear. The delivered Quiz, due inside this window, was not
    // exported.
    EXPECT_EQ(listed(m_today, m_today + 31), line(m_today + 10, "Essay, part 2") +
                                                 line(m_today + 11, "Lab") +
                                                 line(m_today + 30, "Exam"));
    const std::int32_t quiz = DayNumber(2030, 3, 4);
    // Three dates a week apart in a fifteen-day window show that the weekly rule reached khal as a
    // recurrence.
    EXPECT_EQ(listed(quiz, quiz + 14), line(quiz, "Weekly quiz") + line(quiz + 7, "Weekly quiz") +
                                           line(quiz + 14, "Weekly quiz"));
}

// The calendar has three events, one of them three days past. Item 1 is Biology, since item 0 is
// One subject per course.
TEST_F(CalendarCommandsTest, AnOpenedCalendarFileAddsItsDeadlinesToTheChosenSubjectOnce) {
    const fs::path file = m_store.Root() / "canvas.ics";
    WriteBytes(
        file,
        Calendar({Event("a-1", "Poster", m_today + 3), Event("a-2", "Old reading", m_today - 3),
                  Event("a-3", "Report", m_today + 20, "URL:https://lms.example/3\r\n")}));
    ASSERT_TRUE(Import(file, 1));
    ASSERT_EQ(m_prompts.Prompts().size(), 1u);
    EXPECT_EQ(m_prompts.Prompts()[0].Text,
              QStringLiteral("Which subject should the deadlines of canvas.ics go to?"));
    EXPECT_EQ(m_prompts.OfferedItems(),
              (QStringList{QStringLiteral("One subject per course"), QStringLiteral("Biology"),
                           QStringLiteral("Maths")}));

    // Stored: a fresh load of the store finds them.
    StoreState loaded;
    // Loading into a fresh StoreState shows the projects were saved to disk, not only added in
    // memory.
    loaded.DataFolder = m_store.Folder();
    LoadSubjects(loaded);
    LoadProjects(loaded);
    auto titled = [&](const std::string& title) -> const ProjectRecord* {
        for (const ProjectRecord& project : loaded.ProjectList) {
            if (project.Title == title)
                return &project;
        }
        return nullptr;
    };
    const ProjectRecord* poster = titled("Poster");
    const ProjectRecord* report = titled("Report");
    ASSERT_TRUE(poster && report);
    EXPECT_EQ(titled("Old reading"), nullptr) << "already past";
    EXPECT_EQ(poster->Subject, "Biology");
    EXPECT_EQ(poster->DueDate, m_today + 3);
    // The event's URL property ends up in the project's notes.
    EXPECT_NE(report->Notes.find("https://lms.example/3"), std::string::npos);
    EXPECT_NE(poster->ID, report->ID);
    // Two feed links are recorded, matching the two projects added.
    EXPECT_EQ(ReadFeedLinks(m_store.Folder()).size(), 2u);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].Text,
              QStringLiteral("Added 2 projects and updated 0 from canvas.ics."));

    // Opened again after the school moved one deadline: that project follows, nothing doubles.
    WriteBytes(file,
               Calendar({Event("a-1", "Poster", m_today + 4),
                         Event("a-3", "Report", m_today + 20, "URL:https://lms.example/3\r\n")}));
    // The second file moves Poster by one day and drops the past event. Its UIDs match the first
    // import, so the projects are updated in place and the count in memory must not grow.
    const std::size_t projects = m_store.State().ProjectList.size();
    ASSERT_TRUE(Import(file, 1));
    ASSERT_EQ(m_store.State().ProjectList.size(), projects);
    loaded.ProjectList.clear();
    LoadProjects(loaded);
    poster = titled("Poster");
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->DueDate, m_today + 4);
    EXPECT_EQ(m_messages.back().Text,
              QStringLiteral("Added 0 projects and updated 1 from canvas.ics."));
}

// With item 0 the course comes from CATEGORIES for the first event and from the bracketed code
// ending the second summary. The two new subjects take the palette colours in the order made and
// are saved, giving four subjects in memory and on disk.
TEST_F(CalendarCommandsTest, OneSubjectPerCourseMakesTheCoursesSubjectsInPaletteColours) {
    const fs::path file = m_store.Root() / "moodle.ics";
    WriteBytes(file, Calendar({Event("m-1", "Quiz 1", m_today + 2, "CATEGORIES:CHEM101\r\n"),
                               Event("m-2", "Essay 2 [HIST101]", m_today + 9)}));
    ASSERT_TRUE(Import(file, 0));
    const AppState& state = m_store.State();
    ASSERT_EQ(state.SubjectList.size(), 4u);
    StoreState loaded;
    loaded.DataFolder = m_store.Folder();
    LoadSubjects(loaded);
    ASSERT_EQ(loaded.SubjectList.size(), 4u);
    const SubjectRecord chemistry = FindSubject(loaded, "CHEM101");
    const SubjectRecord history = FindSubject(loaded, "HIST101");
    EXPECT_EQ(chemistry.Colour, m_palette[0]);
    EXPECT_EQ(history.Colour, m_palette[1]);
    // Index 4 is the first project after the four seeded ones.
    EXPECT_EQ(state.ProjectList[4].Subject, "CHEM101");
}

// Each case makes exactly one prompt. Bytes that are not a calendar, or a calendar cut short,
// produce an error message. A readable calendar produces the subject question, which is then
// cancelled. Afterwards the projects, the bytes of Projects.txt and the absent feed links file
// must all be unchanged, and no success note may appear.
TEST_F(CalendarCommandsTest, AFileThatIsNoCalendarOrACancelledChoiceChangesNothing) {
    const std::string projectsBefore = m_store.Read("Projects.txt");
    struct Case {
        const char* Name;
        std::string Bytes;
        bool Asked;
    };
    const std::vector<Case> cases{
        {"not a calendar", "Subject,Due\r\nHistory,2027-03-01\r\n", false},
        {"cut short", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\n", false},
        {"cancelled at the subject", Calendar({Event("c-1", "Poster", m_today + 3)}), true},
    };
    for (const Case& c : cases) {
        // Reset so that the prompt count covers this case alone.
        m_prompts = {};
        const fs::path file = m_store.Root() / "school.ics";
        WriteBytes(file, c.Bytes);
        EXPECT_FALSE(Import(file, std::nullopt)) << c.Name;
        EXPECT_EQ(m_prompts.Prompts().size(), 1u) << c.Name;
        if (c.Asked) {
            EXPECT_TRUE(m_prompts.Messages().empty()) << c.Name;
        } else {
            ASSERT_EQ(m_prompts.Messages().size(), 1u) << c.Name;
            EXPECT_TRUE(m_prompts.Messages()[0].startsWith(
                QStringLiteral("The deadlines of school.ics could not be imported. ")))
                << m_prompts.Messages()[0].toStdString();
        }
        EXPECT_EQ(m_store.State().ProjectList.size(), 4u) << c.Name;
        EXPECT_EQ(m_store.Read("Projects.txt"), projectsBefore) << c.Name;
        EXPECT_FALSE(m_store.Exists(FeedLinksFileName)) << c.Name;
    }
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
} // namespace vm
