/*
 * Tests the mapping between iCalendar to-do text and ProjectRecord in both directions. ReadTask
 * parses a calendar into a TaskRead that holds the record, its UID and flags. WriteTask renders a
 * record back to text, optionally over an earlier text whose unknown lines it must keep. Most
 * tests write a record, read the result back and compare fields, or check the written lines after
 * unfolding them. Reading depends on the TZ environment variable, so tests that involve times set
 * it through ScopedEnv. The fixed Stamp supplies the time that WriteTask writes as DTSTAMP and
 * LAST-MODIFIED.
 */
#include "calendar/task_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/dates/day_number.h"
#include "tests/support/scoped_env.h"

namespace vm {
namespace {

constexpr std::time_t Stamp = 1'800'000'000; // 2027-01-15 08:00:00 UTC

// A calendar holding one to-do with these content lines.
std::string Todo(const std::string& lines) {
    // Each caller's lines must already end in CR LF, since they are pasted between the fixed UID
    // and DTSTAMP lines and END:VTODO; every to-do built here has UID phone-1.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Phone//EN\r\nBEGIN:VTODO\r\n"
           "UID:phone-1\r\nDTSTAMP:20270101T000000Z\r\n" +
           lines + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

// The content lines of a text, unfolded, without line ends.
std::vector<std::string> Unfolded(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t position = 0;
    // Splits on CR LF only, so a text with bare LF ends comes out as a single line, and a last
    // line without CR LF is still taken. Example: "SUMMARY:ab\r\n c\r\n" gives the one line
    // "SUMMARY:abc", and no empty line follows, because the loop stops once the position reaches
    // the size.
    while (position < text.size()) {
        std::size_t end = text.find("\r\n", position);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(position, end - position);
        // Skips the CR LF pair; on a last line without one this passes the end, which only ends
        // the loop.
        position = end + 2;
        // A line starting with a space continues the previous line, and only that one space is
        // removed, so a fold that starts with two spaces keeps one. A leading space on the very
        // first line stays as its own line.
        if (!line.empty() && line[0] == ' ' && !lines.empty())
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
    }
    return lines;
}

// Matches whole unfolded lines exactly, parameters and escapes included.
bool HasLine(const std::string& text, const std::string& line) {
    const auto lines = Unfolded(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Builds a record with only title, due day and subject set; every other field keeps its
// ProjectRecord default.
ProjectRecord Project(std::string title, std::int32_t due, std::string subject = "History") {
    ProjectRecord project;
    project.Title = std::move(title);
    project.DueDate = due;
    project.Subject = std::move(subject);
    return project;
}

// One row of the reading table: the content lines, the TZ value to read under, and the expected
// fields. The defaulted members let most rows list only title, subject, due day and class.
struct TaskReadCase {
    const char* Name;
    std::string Lines;
    // The TZ value in force while reading; it decides the local day of a due time that carries a
    // zone or is in UTC.
    const char* Zone;
    std::string Title;
    std::string Subject;
    std::int32_t Due; // 0: no date
    ProjectClass Class;
    std::string Notes = "";
    RecurrenceKind Recurrence = RecurrenceKind::Never;
    std::int32_t Weighting = WeightingBlank;
    bool Cancelled = false;
};

// A due time with a zone or in UTC becomes its local day under TZ: 23:30 in New York on the 15th
// is 03:30 UTC on the 16th, and 23:30 UTC is 00:30 on the 16th in Berlin. A floating time keeps
// its own day. Priorities 1 and 3 read as Urgent, 5 as Important and 7 as Normal, and
// PERCENT-COMPLETE:100 gives Complete even with priority 1. Only the first category becomes the
// subject. In notes, line breaks become '|' and double quotes become one single quote.
TEST(TaskMapping, ReadsWhatOtherClientsWrite) {
    const std::int32_t march15 = DayNumber(2027, 3, 15);
    const std::vector<TaskReadCase> cases = {
        {"all-day due date, category, urgent",
         "SUMMARY:Essay\r\nDUE;VALUE=DATE:20270315\r\nCATEGORIES:History\r\nPRIORITY:1\r\n", "UTC",
         "Essay", "History", march15, ProjectClass::Urgent},
        {"a zone's late evening is the next day in UTC",
         "SUMMARY:Essay\r\nDUE;TZID=America/New_York:20270315T233000\r\n", "UTC", "Essay", "",
         march15 + 1, ProjectClass::Normal},
        {"a UTC time is the next day in Berlin", "SUMMARY:Essay\r\nDUE:20270315T233000Z\r\n",
         "Europe/Berlin", "Essay", "", march15 + 1, ProjectClass::Normal},
        {"a floating time is its day anywhere", "SUMMARY:Essay\r\nDUE:20270315T233000\r\n",
         "Pacific/Auckland", "Essay", "", march15, ProjectClass::Normal},
        {"no due date: the start", "SUMMARY:Essay\r\nDTSTART;VALUE=DATE:20270315\r\n", "UTC",
         "Essay", "", march15, ProjectClass::Normal},
        {"no date at all", "SUMMARY:Essay\r\n", "UTC", "Essay", "", 0, ProjectClass::Normal},
        {"completed", "SUMMARY:Essay\r\nDUE;VALUE=DATE:20270315\r\nSTATUS:COMPLETED\r\n", "UTC",
         "Essay", "", march15, ProjectClass::Delivered},
        {"a completion time alone", "SUMMARY:Essay\r\nCOMPLETED:20270310T100000Z\r\n", "UTC",
         "Essay", "", 0, ProjectClass::Delivered},
        {"cancelled", "SUMMARY:Essay\r\nSTATUS:CANCELLED\r\n", "UTC", "Essay", "", 0,
         ProjectClass::Normal, "", RecurrenceKind::Never, WeightingBlank, true},
        {"done but not handed in beats the priority",
         "SUMMARY:Essay\r\nPERCENT-COMPLETE:100\r\nPRIORITY:1\r\n", "UTC", "Essay", "", 0,
         ProjectClass::Complete},
        {"high priority", "SUMMARY:A\r\nPRIORITY:3\r\n", "UTC", "A", "", 0, ProjectClass::Urgent},
        {"medium priority", "SUMMARY:A\r\nPRIORITY:5\r\n", "UTC", "A", "", 0,
         ProjectClass::Important},
        {"low priority", "SUMMARY:A\r\nPRIORITY:7\r\n", "UTC", "A", "", 0, ProjectClass::Normal},
        {"escaped commas and semicolons, non-ASCII",
         "SUMMARY:Essay 2\\, first draft\\; 2\\,000 words – Ørsted\r\n"
         "CATEGORIES:Geschichte\\, Kunst,Home\r\n",
         "UTC", "Essay 2, first draft; 2,000 words – Ørsted", "Geschichte, Kunst", 0,
         ProjectClass::Normal},
        {"a folded line inside a UTF-8 sequence", "SUMMARY:Français et ma\xC3\r\n \xA7on\r\n",
         "UTC", "Français et maçon", "", 0, ProjectClass::Normal},
        {"double quotes and line breaks in the title", "SUMMARY:Read \"Hamlet\"\\nAct 1\r\n", "UTC",
         "Read ''Hamlet'' Act 1", "", 0, ProjectClass::Normal},
        {"notes over lines", "SUMMARY:A\r\nDESCRIPTION:Room 4\\nBring \"notes\"\r\n", "UTC", "A",
         "", 0, ProjectClass::Normal, "Room 4|Bring 'notes'"},
        {"weekly", "SUMMARY:A\r\nDUE;VALUE=DATE:20270315\r\nRRULE:FREQ=WEEKLY\r\n", "UTC", "A", "",
         march15, ProjectClass::Normal, "", RecurrenceKind::Weekly},
        {"monthly from the start",
         "SUMMARY:A\r\nDTSTART;VALUE=DATE:20270315\r\nDUE;VALUE=DATE:20270315\r\n"
         "RRULE:FREQ=MONTHLY\r\n",
         "UTC", "A", "", march15, ProjectClass::Normal, "", RecurrenceKind::Monthly},
        {"every other week is no project recurrence",
         "SUMMARY:A\r\nDUE;VALUE=DATE:20270315\r\nRRULE:FREQ=WEEKLY;INTERVAL=2\r\n", "UTC", "A", "",
         march15, ProjectClass::Normal},
        {"weighting", "SUMMARY:A\r\nX-VELLUMARK-WEIGHTING:20\r\n", "UTC", "A", "", 0,
         ProjectClass::Normal, "", RecurrenceKind::Never, 20},
        {"unknown weighting", "SUMMARY:A\r\nX-VELLUMARK-WEIGHTING:?\r\n", "UTC", "A", "", 0,
         ProjectClass::Normal, "", RecurrenceKind::Never, WeightingUnknown},
        {"an alarm's own description is not the notes",
         "SUMMARY:A\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Ring\r\nTRIGGER:-PT1H\r\n"
         "END:VALARM\r\n",
         "UTC", "A", "", 0, ProjectClass::Normal},
    };
    for (const TaskReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The zone must be in place before ReadTask runs; it is scoped to this iteration, so each
        // case reads under its own zone.
        const test::ScopedEnv zone("TZ", c.Zone);
        const TaskRead read = ReadTask(Todo(c.Lines));
        // A failed ASSERT returns from the whole test body, so the remaining cases are not run
        // either.
        ASSERT_TRUE(read.Readable);
        EXPECT_EQ(read.Uid, "phone-1");
        EXPECT_EQ(read.Project.Title, c.Title);
        EXPECT_EQ(read.Project.Subject, c.Subject);
        // HasDate must agree with DueDate; a to-do with neither DUE nor DTSTART, or with only a
        // COMPLETED time, reads with no date.
        EXPECT_EQ(read.HasDate, c.Due != 0);
        EXPECT_EQ(read.Project.DueDate, c.Due);
        EXPECT_EQ(read.Project.Class, c.Class);
        EXPECT_EQ(read.Project.Notes, c.Notes);
        EXPECT_EQ(read.Project.Recurrence, c.Recurrence);
        EXPECT_EQ(read.Project.Weighting, c.Weighting);
        EXPECT_EQ(read.Cancelled, c.Cancelled);
    }
}

// Empty text, plain text, a calendar that holds only an event, and a to-do cut off before its END
// lines must all come back not Readable.
TEST(TaskMapping, RefusesWhatHoldsNoTodo) {
    for (const std::string& text :
         {std::string(), std::string("not a calendar"),
          std::string(
              "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"),
          std::string("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:cut-off\r\nSUMMARY:A\r\n")}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadTask(text).Readable);
    }
}

// Each odd text is read whatever the result, and the record, with a new title and due day, is
// written over that same text. The output must read back with those two fields and the new UID. So
// WriteTask has to cope with unclosed parameters, bad values, nested or unterminated components, a
// very long line, bare LF ends and a stray byte.
TEST(TaskMapping, OddTextsAreReadAndWrittenOverSafely) {
    const test::ScopedEnv zone("TZ", "UTC");
    const std::vector<std::string> odd = {
        Todo("SUMMARY;X-P=\"unclosed:A\r\n"),
        Todo("SUMMARY\r\nDUE:garbage\r\nDTSTART:2027\r\n"),
        Todo("DUE:20270315T\r\nPRIORITY:high\r\nPERCENT-COMPLETE:-5\r\n"),
        Todo("CATEGORIES:\\\r\nX-VELLUMARK-WEIGHTING:abc\r\nRRULE:FREQ=NONSENSE\r\n"),
        Todo("BEGIN:VTODO\r\nSUMMARY:nested\r\nEND:VTODO\r\n"),
        Todo("BEGIN:VALARM\r\nTRIGGER:-PT1H\r\n"), // an alarm that never ends
        Todo(std::string(100000, 'x') + "\r\n"),
        "BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:lf-only\nSUMMARY:LF line ends\nEND:VTODO\n"
        "END:VCALENDAR\n",
        // A stray byte after a CR: libical takes the first to-do for the task, a line reader
        // the second.
        "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\xB8\nUID:a\r\nSUMMARY:First\r\nEND:VTODO\r\n"
        "BEGIN:VTODO\r\nUID:a\r\nRECURRENCE-ID:20270322\r\nSUMMARY:Second\r\nEND:VTODO\r\n"
        "END:VCALENDAR\r\n",
    };
    for (const std::string& text : odd) {
        SCOPED_TRACE(text.substr(0, 200));
        const TaskRead read = ReadTask(text);
        // Even when ReadTask refuses the text, its record is still used; only title and due day
        // are set here.
        ProjectRecord project = read.Project;
        project.Title = "Rewritten";
        project.DueDate = DayNumber(2027, 3, 15);
        // The odd text is passed as the base, and the UID argument must replace whatever UID that
        // text held.
        const std::string written = WriteTask(project, "odd-1", text, Stamp);
        const TaskRead again = ReadTask(written);
        ASSERT_TRUE(again.Readable) << written;
        EXPECT_EQ(again.Project.Title, "Rewritten");
        EXPECT_EQ(again.Project.DueDate, DayNumber(2027, 3, 15));
        EXPECT_EQ(again.Uid, "odd-1");
        // The first LF of the output must sit right after the first CR, so even an input with bare
        // LF ends comes out with CR LF.
        EXPECT_EQ(written.find('\n') - written.find("\r\n"), 1u) << "CR LF line ends";
    }
}

// Writes a fresh to-do from an empty base text. The commas and semicolon in title and subject are
// escaped, '|' in the notes becomes an escaped line break, and Important becomes PRIORITY:5.
// Weekly becomes an RRULE, a DTSTART on the due day is expected too, and Stamp fills both DTSTAMP
// and LAST-MODIFIED.
TEST(TaskMapping, WritesEveryFieldAsItsProperty) {
    const test::ScopedEnv zone("TZ", "UTC");
    ProjectRecord project =
        Project("Essay 2, first draft; 2,000 words", DayNumber(2027, 3, 15), "Geschichte, Kunst");
    project.Notes = "Sources: library|Ask Ms Ørsted";
    project.Class = ProjectClass::Important;
    project.Weighting = 25;
    project.Recurrence = RecurrenceKind::Weekly;
    const std::string text = WriteTask(project, "project-4.s@vellumark", "", Stamp);
    for (const char* line :
         {"BEGIN:VTODO", "UID:project-4.s@vellumark", "DTSTAMP:20270115T080000Z",
          "LAST-MODIFIED:20270115T080000Z", "SUMMARY:Essay 2\\, first draft\\; 2\\,000 words",
          "DUE;VALUE=DATE:20270315", "DTSTART;VALUE=DATE:20270315",
          "CATEGORIES:Geschichte\\, Kunst", "DESCRIPTION:Sources: library\\nAsk Ms Ørsted",
          "PRIORITY:5", "RRULE:FREQ=WEEKLY", "X-VELLUMARK-WEIGHTING:25"}) {
        EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
    }
    // starts_with on unfolded lines catches both the "STATUS:" and the "STATUS;" forms of a
    // property.
    for (const std::string& line : Unfolded(text))
        EXPECT_FALSE(line.starts_with("STATUS") || line.starts_with("PERCENT-COMPLETE")) << line;
}

// Each class maps onto a fixed set of properties. Normal writes none of the four; Important writes
// PRIORITY:5 and Urgent writes PRIORITY:1. Complete writes only PERCENT-COMPLETE:100, and
// Delivered adds STATUS:COMPLETED and a COMPLETED time equal to Stamp. Each text must read back as
// the same class.
TEST(TaskMapping, ClassesBecomePriorityPercentAndStatus) {
    struct Case {
        ProjectClass Class;
        std::vector<std::string> Present;
        std::vector<std::string> Absent; // property names
    };
    const std::vector<Case> cases = {
        {ProjectClass::Normal, {}, {"PRIORITY", "PERCENT-COMPLETE", "STATUS", "COMPLETED"}},
        {ProjectClass::Important, {"PRIORITY:5"}, {"PERCENT-COMPLETE", "STATUS"}},
        {ProjectClass::Urgent, {"PRIORITY:1"}, {"PERCENT-COMPLETE", "STATUS"}},
        {ProjectClass::Complete, {"PERCENT-COMPLETE:100"}, {"PRIORITY", "STATUS", "COMPLETED"}},
        {ProjectClass::Delivered,
         {"STATUS:COMPLETED", "COMPLETED:20270115T080000Z", "PERCENT-COMPLETE:100"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Class));
        ProjectRecord project = Project("A", DayNumber(2027, 3, 15));
        project.Class = c.Class;
        const std::string text = WriteTask(project, "u", "", Stamp);
        for (const std::string& line : c.Present)
            EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
        for (const std::string& line : Unfolded(text))
            for (const std::string& name : c.Absent)
                EXPECT_FALSE(line.starts_with(name + ":") || line.starts_with(name + ";")) << line;
        EXPECT_EQ(ReadTask(text).Project.Class, c.Class);
    }
}

// Runs under New York time, so a date shifted by the zone would show up as a day off. The rows
// cover escapes, backslashes, non-ASCII text long enough to need several folds, a leap day, notes
// with '|', the three recurrences, the weighting edge values and each non-Normal class. Every
// field must survive a write and a read unchanged.
TEST(TaskMapping, WrittenProjectsReadBackTheSame) {
    const test::ScopedEnv zone("TZ", "America/New_York");
    std::vector<ProjectRecord> projects;
    auto add = [&](ProjectRecord project) {
        projects.push_back(std::move(project));
    };
    add(Project("Plain", DayNumber(2027, 3, 15)));
    add(Project("Commas, semicolons; and \\ backslashes", DayNumber(2027, 12, 31), "A, B; C"));
    add(Project("Ærø – 数学 – Ελληνικά: a title long enough to fold more than once on the way "
                "to the server and back again",
                DayNumber(2028, 2, 29), "Français"));
    // Reading turns a double quote into this same pair of single quotes, so a title already
    // holding the pair must come back as it was.
    add(Project("Quotes ''here''", DayNumber(2027, 1, 1)));
    ProjectRecord notes = Project("Notes", DayNumber(2027, 6, 1));
    notes.Notes = "Line one|Line two, with a comma; and 'quotes'";
    add(notes);
    for (const auto recurrence :
         {RecurrenceKind::Weekly, RecurrenceKind::Monthly, RecurrenceKind::Annually}) {
        ProjectRecord repeating = Project("Repeats", DayNumber(2027, 1, 31));
        repeating.Recurrence = recurrence;
        add(repeating);
    }
    // WeightingUnknown and WeightingBlank must each come back as themselves, apart from 0 and from
    // each other.
    for (const auto weighting : {0, 100, WeightingUnknown, WeightingBlank}) {
        ProjectRecord weighted = Project("Weighted", DayNumber(2027, 4, 1));
        weighted.Weighting = weighting;
        add(weighted);
    }
    for (const auto projectClass : {ProjectClass::Important, ProjectClass::Urgent,
                                    ProjectClass::Complete, ProjectClass::Delivered}) {
        ProjectRecord classed = Project("Classed", DayNumber(2027, 4, 2));
        classed.Class = projectClass;
        add(classed);
    }
    for (const ProjectRecord& project : projects) {
        SCOPED_TRACE(project.Title);
        const std::string text = WriteTask(project, "uid-x", "", Stamp);
        // After unfolding, no logical line may pass 4000 bytes.
        for (const std::string& line : Unfolded(text))
            EXPECT_LE(line.size(), 4000u);
        std::size_t start = 0;
        // Each physical line, the last one included, must end in CR LF and hold at most 75 bytes,
        // the iCalendar folding limit. The leading space of a fold counts toward that limit.
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            EXPECT_LE(end - start, 75u) << text.substr(start, end - start);
            start = end + 2;
        }
        const TaskRead read = ReadTask(text);
        ASSERT_TRUE(read.Readable);
        EXPECT_EQ(read.Uid, "uid-x");
        EXPECT_EQ(read.Project.Title, project.Title);
        EXPECT_EQ(read.Project.Subject, project.Subject);
        EXPECT_EQ(read.Project.DueDate, project.DueDate);
        EXPECT_EQ(read.Project.Notes, project.Notes);
        EXPECT_EQ(read.Project.Class, project.Class);
        EXPECT_EQ(read.Project.Weighting, project.Weighting);
        EXPECT_EQ(read.Project.Recurrence, project.Recurrence);
    }
}

// A task another client wrote, with what Vellumark does not know: an alarm, a location, a
// time zone, its own property with a parameter and escapes, a second category and a second
// CATEGORIES line.
const std::string OtherClientsTask =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//Other//Phone 1.0//EN\r\n"
    "BEGIN:VTIMEZONE\r\n"
    "TZID:Europe/Berlin\r\n"
    "BEGIN:STANDARD\r\n"
    "DTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0200\r\n"
    "TZOFFSETTO:+0100\r\n"
    "END:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\n"
    "DTSTART:19700329T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0100\r\n"
    "TZOFFSETTO:+0200\r\n"
    "END:DAYLIGHT\r\n"
    "END:VTIMEZONE\r\n"
    "BEGIN:VTODO\r\n"
    "UID:4f1c-phone@example.org\r\n"
    "DTSTAMP:20270101T000000Z\r\n"
    "CREATED:20261231T120000Z\r\n"
    "SUMMARY:Lab report\r\n"
    "LOCATION:Room 4\\, science block\r\n"
    "DUE;TZID=Europe/Berlin:20270315T120000\r\n"
    "CATEGORIES:Chemistry,Home\r\n"
    "CATEGORIES:Later\r\n"
    "PRIORITY:3\r\n"
    "X-OTHER-CLIENT;X-COLOUR=red;FLAVOUR=\"a:b\":keep\\, exactly\\; as is\r\n"
    "X-OTHER-CLIENT-LONG:a value long enough that the other client folded it over two\r\n"
    "  lines\r\n"
    "BEGIN:VALARM\r\n"
    "ACTION:DISPLAY\r\n"
    "DESCRIPTION:Hand it in\r\n"
    "TRIGGER:-PT15M\r\n"
    "END:VALARM\r\n"
    "END:VTODO\r\n"
    "END:VCALENDAR\r\n";

// Reads the other client's task under Berlin time, applies one edit per case and writes over the
// original text. Every line whose property is not listed in Changed, apart from DTSTAMP and
// LAST-MODIFIED, must appear as often as before. So the zone definition, LOCATION, the X-
// properties, the second CATEGORIES line and the alarm survive; the new lines must be present, and
// the edited fields must read back.
TEST(TaskMapping, EditsKeepEverythingVellumarkDoesNotKnow) {
    const test::ScopedEnv zone("TZ", "Europe/Berlin");
    const TaskRead before = ReadTask(OtherClientsTask);
    ASSERT_TRUE(before.Readable);
    // Only the first category of the first CATEGORIES line becomes the subject, and PRIORITY:3
    // reads as Urgent.
    ASSERT_EQ(before.Project.Subject, "Chemistry");
    ASSERT_EQ(before.Project.Class, ProjectClass::Urgent);
    ASSERT_EQ(before.Project.DueDate, DayNumber(2027, 3, 15));
    struct Case {
        const char* Name;
        void (*Edit)(ProjectRecord&);
        std::vector<std::string> Changed; // property names allowed to change
        std::vector<std::string> NewLines;
    };
    // The due-date edit keeps the TZID and the time of day and moves only the date. The subject
    // edit replaces just the first category, escaping its comma, and keeps Home and the second
    // CATEGORIES line. The recurrence edit adds a DTSTART in the due value's own form. Delivered
    // may also change COMPLETED and PERCENT-COMPLETE.
    const std::vector<Case> cases = {
        {"title",
         [](ProjectRecord& p) { p.Title = "Lab report, final; Ørsted"; },
         {"SUMMARY"},
         {"SUMMARY:Lab report\\, final\\; Ørsted"}},
        {"due date",
         [](ProjectRecord& p) { p.DueDate = DayNumber(2027, 3, 20); },
         {"DUE"},
         {"DUE;TZID=Europe/Berlin:20270320T120000"}},
        {"subject",
         [](ProjectRecord& p) { p.Subject = "Physics, lab"; },
         {"CATEGORIES"},
         {"CATEGORIES:Physics\\, lab,Home", "CATEGORIES:Later"}},
        {"class",
         [](ProjectRecord& p) { p.Class = ProjectClass::Important; },
         {"PRIORITY"},
         {"PRIORITY:5"}},
        {"notes",
         [](ProjectRecord& p) { p.Notes = "Bring goggles"; },
         {"DESCRIPTION"},
         {"DESCRIPTION:Bring goggles"}},
        {"weighting",
         [](ProjectRecord& p) { p.Weighting = 15; },
         {"X-VELLUMARK-WEIGHTING"},
         {"X-VELLUMARK-WEIGHTING:15"}},
        {"recurrence",
         [](ProjectRecord& p) { p.Recurrence = RecurrenceKind::Monthly; },
         {"RRULE", "DTSTART"},
         {"RRULE:FREQ=MONTHLY", "DTSTART;TZID=Europe/Berlin:20270315T120000"}},
        {"delivered",
         [](ProjectRecord& p) { p.Class = ProjectClass::Delivered; },
         {"STATUS", "COMPLETED", "PERCENT-COMPLETE"},
         {"STATUS:COMPLETED", "PERCENT-COMPLETE:100"}},
    };
    // Counts each line by its full text, so order is ignored but a lost or duplicated line is
    // caught. The property name is the text before the first ';' or ':'; a line with neither keeps
    // its whole text as the name, since substr takes everything when find gives npos.
    const auto unchanging = [](const std::string& text, const std::vector<std::string>& changed) {
        std::map<std::string, int> lines;
        for (const std::string& line : Unfolded(text)) {
            const std::string name = line.substr(0, line.find_first_of(";:"));
            const bool mayChange = name == "DTSTAMP" || name == "LAST-MODIFIED" ||
                                   std::find(changed.begin(), changed.end(), name) != changed.end();
            if (!mayChange)
                ++lines[line];
        }
        return lines;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ProjectRecord project = before.Project;
        c.Edit(project);
        // Passing back the UID that was read keeps the task's identity.
        const std::string text = WriteTask(project, before.Uid, OtherClientsTask, Stamp);
        EXPECT_EQ(unchanging(text, c.Changed), unchanging(OtherClientsTask, c.Changed)) << text;
        for (const std::string& line : c.NewLines)
            EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
        // The alarm's lines stay inside the alarm, in order.
        EXPECT_NE(text.find("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Hand it in\r\n"
                            "TRIGGER:-PT15M\r\nEND:VALARM\r\n"),
                  std::string::npos);
        // Stamp replaces the other client's DTSTAMP whatever was edited.
        EXPECT_TRUE(HasLine(text, "DTSTAMP:20270115T080000Z"));
        const TaskRead after = ReadTask(text);
        ASSERT_TRUE(after.Readable);
        project.ID = after.Project.ID;
        EXPECT_EQ(after.Project.Title, project.Title);
        EXPECT_EQ(after.Project.Subject, project.Subject);
        EXPECT_EQ(after.Project.DueDate, project.DueDate);
        EXPECT_EQ(after.Project.Class, project.Class);
        EXPECT_EQ(after.Project.Notes, project.Notes);
        EXPECT_EQ(after.Project.Weighting, project.Weighting);
        EXPECT_EQ(after.Project.Recurrence, project.Recurrence);
    }
}

// The fifth argument is the record as last seen; a field equal to its seen value is not written,
// even though the text lacks it. The undated to-do was given a due day locally, so changing only
// the title must not add DUE. Once the due day differs from the seen one, DUE is written as an
// all-day date.
TEST(TaskMapping, FieldsAsSeenAreNotRewritten) {
    // A to-do without a date took one here; it is written only once it changes here.
    const std::string undated = Todo("SUMMARY:Buy a calculator\r\n");
    ProjectRecord seen = ReadTask(undated).Project;
    seen.DueDate = DayNumber(2027, 3, 8);
    ProjectRecord changed = seen;
    changed.Title = "Buy a graphing calculator";
    std::string text = WriteTask(changed, "phone-1", undated, Stamp, &seen);
    EXPECT_TRUE(HasLine(text, "SUMMARY:Buy a graphing calculator"));
    EXPECT_EQ(text.find("DUE"), std::string::npos) << text;

    changed.DueDate = DayNumber(2027, 3, 9);
    text = WriteTask(changed, "phone-1", undated, Stamp, &seen);
    EXPECT_TRUE(HasLine(text, "DUE;VALUE=DATE:20270309"));
}

// Reopening a delivered task as Urgent or Complete sets STATUS:NEEDS-ACTION and drops the
// COMPLETED property. The search for "COMPLETED:" does not match the value of STATUS:COMPLETED,
// which is followed by CR LF. PRIORITY:2 reads back as Urgent. A cancelled task written back
// becomes NEEDS-ACTION and no longer reads as cancelled.
TEST(TaskMapping, ReopeningClearsTheCompletion) {
    const std::string done = Todo("SUMMARY:A\r\nSTATUS:COMPLETED\r\nCOMPLETED:20270310T100000Z\r\n"
                                  "PERCENT-COMPLETE:100\r\nPRIORITY:2\r\n");
    // The record is read once and reused for both classes, while each write starts again from the
    // original done text.
    ProjectRecord project = ReadTask(done).Project;
    for (const auto reopened : {ProjectClass::Urgent, ProjectClass::Complete}) {
        SCOPED_TRACE(static_cast<int>(reopened));
        project.Class = reopened;
        const std::string text = WriteTask(project, "phone-1", done, Stamp);
        EXPECT_TRUE(HasLine(text, "STATUS:NEEDS-ACTION")) << text;
        EXPECT_EQ(text.find("COMPLETED:"), std::string::npos) << text;
        EXPECT_EQ(ReadTask(text).Project.Class, reopened);
        // An urgent task keeps the other client's own high priority.
        if (reopened == ProjectClass::Urgent) {
            EXPECT_TRUE(HasLine(text, "PRIORITY:2"));
        }
    }
    const std::string cancelled = Todo("SUMMARY:A\r\nSTATUS:CANCELLED\r\n");
    project = ReadTask(cancelled).Project;
    const std::string text = WriteTask(project, "phone-1", cancelled, Stamp);
    EXPECT_TRUE(HasLine(text, "STATUS:NEEDS-ACTION")) << text;
    EXPECT_FALSE(ReadTask(text).Cancelled);
}

// Under New York time all three forms read as the 15th. 23:30 UTC is 19:30 local, and 09:00 on the
// 16th in Tokyo is 00:00 UTC, 20:00 local on the 15th. Moving the due day five days later keeps
// each value's form, zone and time of day, and a DTSTART alongside an RRULE moves by the same five
// days.
TEST(TaskMapping, ADueTimeKeepsItsTimeOfDayAndZone) {
    const test::ScopedEnv zone("TZ", "America/New_York");
    struct Case {
        std::string Lines;
        std::vector<std::string> Expected;
    };
    const std::vector<Case> cases = {
        {"DUE:20270315T233000Z\r\n", {"DUE:20270320T233000Z"}},
        {"DUE;TZID=Asia/Tokyo:20270316T090000\r\n", {"DUE;TZID=Asia/Tokyo:20270321T090000"}},
        {"DUE;VALUE=DATE:20270315\r\n", {"DUE;VALUE=DATE:20270320"}},
        {"DTSTART:20270315T080000Z\r\nDUE:20270315T233000Z\r\nRRULE:FREQ=WEEKLY\r\n",
         {"DUE:20270320T233000Z", "DTSTART:20270320T080000Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Lines);
        const std::string text = Todo("SUMMARY:A\r\n" + c.Lines);
        ProjectRecord project = ReadTask(text).Project;
        ASSERT_EQ(project.DueDate, DayNumber(2027, 3, 15));
        project.DueDate = DayNumber(2027, 3, 20);
        const std::string written = WriteTask(project, "phone-1", text, Stamp);
        for (const std::string& line : c.Expected)
            EXPECT_TRUE(HasLine(written, line)) << line << "\n" << written;
        EXPECT_EQ(ReadTask(written).Project.DueDate, DayNumber(2027, 3, 20));
    }
}

// A start on the 10th is dropped once the due day moves to the 5th, before it; with the due day on
// the 12th, the start stays as written.
TEST(TaskMapping, AStartAfterAnEarlierDueDateGoes) {
    const std::string text = Todo("SUMMARY:A\r\nDTSTART;VALUE=DATE:20270310\r\n"
                                  "DUE;VALUE=DATE:20270315\r\n");
    ProjectRecord project = ReadTask(text).Project;
    project.DueDate = DayNumber(2027, 3, 5);
    const std::string written = WriteTask(project, "phone-1", text, Stamp);
    EXPECT_EQ(written.find("DTSTART"), std::string::npos) << written;
    project.DueDate = DayNumber(2027, 3, 12);
    EXPECT_TRUE(HasLine(WriteTask(project, "phone-1", text, Stamp), "DTSTART;VALUE=DATE:20270310"));
}

} // namespace
} // namespace vm
