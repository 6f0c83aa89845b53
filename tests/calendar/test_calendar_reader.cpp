/*
 * Tests ReadCalendar against fixture feeds and against texts built here. The fixtures are read
 * under several TZ values, because timed deadlines land on local days while all-day dates stay
 * put. Further checks cover unfolding and unescaping of texts, the count of events left out for
 * lacking a date, the refusal of texts that are no whole calendar, and the bound on expanding a
 * rule that repeats every minute.
 */
#include "calendar/calendar_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/dates/day_number.h"
#include "tests/support/record_printers.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

const std::int32_t Today = DayNumber(2027, 3, 1);

// VM_ICAL_FIXTURES is the folder that holds the fixture files.
std::string Fixture(const char* name) {
    return test::ReadBytes(std::filesystem::path(VM_ICAL_FIXTURES) / name);
}

// One entry a feed must give. RecurrenceId is empty except for single occurrences of the
// two-weekday series, and Cancelled is set only for the field trip form.
struct Expected {
    const char* Uid;
    const char* RecurrenceId;
    const char* Summary;
    std::int32_t Due;
    RecurrenceKind Recurrence = RecurrenceKind::Never;
    bool Cancelled = false;
};

struct ReadCase {
    const char* Fixture;
    const char* Zone;
    std::vector<Expected> Entries;
};

// Day numbers in 2027, the year of every fixture date checked here.
std::int32_t D(int month, int day) {
    return DayNumber(2027, month, day);
}

TEST(CalendarReaderTest, FixturesGiveTheirDeadlinesOnLocalDays) {
    // Each fixture is read in two zones where the zone matters. Lab report 3 is due on 15 March in
    // London but on 16 March in Auckland, and Reading response 2 falls on 13 March in Auckland but
    // on 12 March in Los Angeles.
    const ReadCase cases[] = {
        {"moodle.ics",
         "Europe/London",
         {{"1501@moodle.example.edu", "", "Lab report 3 is due", D(3, 15)},
          {"1502@moodle.example.edu", "", "Essay draft is due", D(3, 20)},
          {"1503@moodle.example.edu", "", "Quiz 1 closes", D(2, 10)},
          {"1504@moodle.example.edu", "", "Field trip form", D(3, 18), RecurrenceKind::Never,
           true}}},
        // 22:59 UTC is already the next morning in New Zealand.
        {"moodle.ics",
         "Pacific/Auckland",
         {{"1501@moodle.example.edu", "", "Lab report 3 is due", D(3, 16)},
          {"1502@moodle.example.edu", "", "Essay draft is due", D(3, 21)},
          {"1503@moodle.example.edu", "", "Quiz 1 closes", D(2, 10)},
          {"1504@moodle.example.edu", "", "Field trip form", D(3, 18), RecurrenceKind::Never,
           true}}},
        // An all-day event ends the day after its last day; dates do not move with the zone.
        {"canvas.ics",
         "Pacific/Auckland",
         {{"event-assignment-88231", "", "Reading response 2 [HIST101]", D(3, 13)},
          {"event-assignment-88240", "", "Group project presentation [MATH220]", D(3, 25)},
          {"event-calendar-event-5521", "", "Study day", D(4, 2)}}},
        {"canvas.ics",
         "America/Los_Angeles",
         {{"event-assignment-88231", "", "Reading response 2 [HIST101]", D(3, 12)},
          {"event-assignment-88240", "", "Group project presentation [MATH220]", D(3, 25)},
          {"event-calendar-event-5521", "", "Study day", D(4, 2)}}},
        // A weekly and a monthly series become recurring projects (the month's end clamps);
        // the series on two weekdays comes as its occurrences, without the excluded one and
        // with the moved one in its own place.
        {"google.ics",
         "America/New_York",
         {{"weekly-vocab@google.example.com", "", "Vocabulary quiz", D(3, 4),
           RecurrenceKind::Weekly},
          {"practice-sets@google.example.com", "20270310T090000", "Practice set (moved)", D(3, 10)},
          {"monthly-log@google.example.com", "", "Reading log", D(3, 31), RecurrenceKind::Monthly},
          {"todo-worksheet@google.example.com", "", "Worksheet 5", D(3, 9)},
          {"practice-sets@google.example.com", "20270301T090000", "Practice set", D(3, 1)},
          {"practice-sets@google.example.com", "20270308T090000", "Practice set", D(3, 8)}}},
        {"google.ics",
         "Europe/London",
         {{"weekly-vocab@google.example.com", "", "Vocabulary quiz", D(3, 5),
           RecurrenceKind::Weekly},
          {"practice-sets@google.example.com", "20270310T090000", "Practice set (moved)", D(3, 10)},
          {"monthly-log@google.example.com", "", "Reading log", D(3, 31), RecurrenceKind::Monthly},
          {"todo-worksheet@google.example.com", "", "Worksheet 5", D(3, 10)},
          {"practice-sets@google.example.com", "20270301T090000", "Practice set", D(3, 1)},
          {"practice-sets@google.example.com", "20270308T090000", "Practice set", D(3, 8)}}},
        // A Windows zone name resolves through the feed's own VTIMEZONE.
        {"outlook.ics",
         "Europe/Berlin",
         {{"040000008200E00074C5B7101A82E00800000000B0D1F3A1@outlook.example", "",
           "Geometrie, Prüfung; Teil 1", D(3, 16)}}},
        {"outlook.ics",
         "Europe/London",
         {{"040000008200E00074C5B7101A82E00800000000B0D1F3A1@outlook.example", "",
           "Geometrie, Prüfung; Teil 1", D(3, 15)}}},
        {"no_dates.ics", "Europe/London", {{"dated@example.edu", "", "Dated", D(3, 5)}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.Fixture) + " in " + c.Zone);
        // Due days depend on the process's local zone, so TZ is set for each case before reading.
        const test::ScopedEnv zone("TZ", c.Zone);
        const CalendarRead read = ReadCalendar(Fixture(c.Fixture), Today);
        ASSERT_EQ(read.Error, CalendarError::None);
        // Entries are compared by position, so each expected list also fixes the order the reader
        // returns them in.
        ASSERT_EQ(read.Entries.size(), c.Entries.size());
        for (std::size_t i = 0; i < c.Entries.size(); ++i) {
            const FeedEntry& got = read.Entries[i];
            const Expected& want = c.Entries[i];
            SCOPED_TRACE(want.Summary);
            EXPECT_EQ(got.Uid, want.Uid);
            EXPECT_EQ(got.RecurrenceId, want.RecurrenceId);
            EXPECT_EQ(got.Summary, want.Summary);
            EXPECT_EQ(got.DueDay, want.Due);
            EXPECT_EQ(got.Recurrence, want.Recurrence);
            EXPECT_EQ(got.Cancelled, want.Cancelled);
        }
    }
}

TEST(CalendarReaderTest, TextsComeUnfoldedAndUnescaped) {
    const test::ScopedEnv zone("TZ", "Europe/Berlin");
    const std::string crlf = Fixture("outlook.ics");
    std::string lf;
    const std::string& crlfText = crlf;
    // Dropping every carriage return gives the same calendar with bare line feeds, which must read
    // the same.
    for (const char c : crlf) {
        if (c != '\r')
            lf += c;
    }
    // The cast gives both pointers the type const std::string*, so the braced list has one element
    // type and the loop reads the CRLF text and the LF-only text alike.
    for (const std::string* text : {&crlfText, static_cast<const std::string*>(&lf)}) {
        const CalendarRead read = ReadCalendar(*text, Today);
        ASSERT_EQ(read.Entries.size(), 1U);
        EXPECT_EQ(read.Entries[0].Description,
                  "Bring: ruler, compass; protractor.\nRoom B12 – Müller will supervise the whole "
                  "session from the front of the hall, not from the back.");
        EXPECT_EQ(read.Entries[0].DueDay, D(3, 16));
    }

    const CalendarRead canvas = ReadCalendar(Fixture("canvas.ics"), Today);
    ASSERT_EQ(canvas.Entries.size(), 3U);
    EXPECT_EQ(canvas.Entries[0].Url,
              "https://school.instructure.example/courses/412/assignments/88231");
    EXPECT_EQ(canvas.Entries[0].Description, "Read chapters 4-6 and answer the questions.");
    // Canvas entries carry no categories, while the first Moodle entry below gives exactly
    // CHEM201.
    EXPECT_TRUE(canvas.Entries[0].Categories.empty());

    const CalendarRead moodle = ReadCalendar(Fixture("moodle.ics"), Today);
    ASSERT_FALSE(moodle.Entries.empty());
    EXPECT_EQ(moodle.Entries[0].Categories, std::vector<std::string>{"CHEM201"});
}

TEST(CalendarReaderTest, EventsWithoutDatesAreCountedAndLeftOut) {
    const CalendarRead read = ReadCalendar(Fixture("no_dates.ics"), Today);
    EXPECT_EQ(read.Error, CalendarError::None);
    // Two events lack a date and are only counted; the single dated event is still read, with no
    // error.
    EXPECT_EQ(read.WithoutDate, 2U);
    EXPECT_EQ(read.Entries.size(), 1U);
}

TEST(CalendarReaderTest, TextThatIsNoWholeCalendarIsRefused) {
    // A valid calendar frame made large by repetition, so that only its size can get it refused.
    std::string huge = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    const std::string event = "BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20270305T100000Z\r\n"
                              "SUMMARY:Padding padding padding padding\r\nEND:VEVENT\r\n";
    // Appends whole events until the text reaches 30 × 1024 × 1024 bytes, so it ends on a complete
    // event before END:VCALENDAR.
    while (huge.size() < 30U * 1024 * 1024)
        huge += event;
    huge += "END:VCALENDAR\r\n";
    const struct {
        const char* Name;
        std::string Text;
        CalendarError Error;
    } cases[] = {
        {"truncated", Fixture("truncated.ics"), CalendarError::Truncated},
        {"a web page", Fixture("not_calendar.html"), CalendarError::NotACalendar},
        {"empty", "", CalendarError::NotACalendar},
        {"only the frame's start", "BEGIN:VCALENDAR\r\n", CalendarError::Truncated},
        {"an event, not a calendar", "BEGIN:VEVENT\r\nUID:x\r\nEND:VEVENT\r\n",
         CalendarError::NotACalendar},
        {"30 MB", huge, CalendarError::TooLarge},
    };
    // Each refusal must give no entries, and an error whose text is not empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const CalendarRead read = ReadCalendar(c.Text, Today);
        EXPECT_EQ(read.Error, c.Error);
        EXPECT_TRUE(read.Entries.empty());
        EXPECT_FALSE(CalendarErrorText(c.Error).empty());
    }
}

// A rule that repeats every minute has no end. The reader must stop within ExpandedSeriesDays of
// Today and give at most 2000 entries, the first of them on Today, since DTSTART is 1 March at
// 10:00 UTC under TZ=UTC.
TEST(CalendarReaderTest, ARuleByTheMinuteStopsAtTheWindowsEnd) {
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\n"
                             "UID:often\r\nDTSTART:20270301T100000Z\r\nRRULE:FREQ=MINUTELY\r\n"
                             "SUMMARY:Often\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const test::ScopedEnv zone("TZ", "UTC");
    const CalendarRead read = ReadCalendar(text, Today);
    ASSERT_FALSE(read.Entries.empty());
    EXPECT_LE(read.Entries.size(), 2000U);
    EXPECT_EQ(read.Entries.front().DueDay, Today);
    EXPECT_LE(read.Entries.back().DueDay, Today + ExpandedSeriesDays);
}

} // namespace
} // namespace vm
