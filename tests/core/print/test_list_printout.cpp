/*
 * Checks the list printout from page size to placed text. ListMeasures turns a printable area into
 * font sizes, line pitch and lines per page. ListLineText builds one project's line from the print
 * options, and FittedListLine shortens that line to a measured width. LayOutList places the
 * header, the visible projects and their notes, and breaks pages. A fixed-width measure makes
 * every width a simple count of characters.
 */
#include "core/print/list_printout.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "core/print/print_rules.h"

namespace vm {
namespace {

constexpr std::int32_t PrintDay = 39499; // 21 February 2008

// Converts the day number through DateOfDayNumber and zero-pads it as day/month/year, so PrintDay
// gives "21/02/2008", the form every expected line uses.
std::string DateText(std::int32_t day) {
    const CivilDate date = DateOfDayNumber(day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.Day, date.Month, date.Year);
    return text;
}

// Ten twips a character (not a byte) a point.
TextMeasure FixedListMeasure() {
    TextMeasure measure;
    measure.Width = [](std::string_view text, std::int32_t points) {
        std::int32_t characters = 0;
        for (const char c : text)
            characters += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
        return characters * points * 10;
    };
    measure.Height = [](std::int32_t points) {
        // Twenty twips a point, so a 12-point line is 240 twips high.
        return points * 20;
    };
    return measure;
}

// DueDate and DaysToGo both come from daysToGo, so they agree with PrintDay; the default weighting
// of -2 prints no percentage, as the ListLineText cases show.
ProjectRecord Project(const char* title, std::int32_t daysToGo, std::int32_t weighting = -2,
                      const char* notes = "", const char* subject = "English") {
    ProjectRecord project;
    project.Title = title;
    project.Subject = subject;
    project.DueDate = PrintDay + daysToGo;
    project.DaysToGo = daysToGo;
    project.Weighting = weighting;
    project.Notes = notes;
    return project;
}

// In every case the pitch is 25 twips a project point, 300 at 12 and 425 at 17, and the notes are
// printed smaller than the project lines; the last case shows that a tiny sheet still gets a
// 1-point font and one line a page.
TEST(ListMeasuresTest, SizesPitchAndLinesFromThePrintableArea) {
    struct Case {
        std::int32_t width, height;
        ListPageMeasures expected;
    };
    const Case cases[] = {
        {11520, 15120, {12, 10, 300, 48}},             // the worked example
        {11906 - 720, 16838 - 720, {12, 10, 300, 51}}, // A4 less a quarter inch each side
        {12240 - 720, 15840 - 720, {12, 10, 300, 48}}, // Letter likewise
        {16118, 11186, {17, 15, 425, 24}},             // A4 landscape
        {500, 500, {1, 1, 25, 1}},                     // too small still gives a line a page
    };
    for (const auto& c : cases) {
        const ListPageMeasures m = ListMeasures(c.width, c.height);
        EXPECT_EQ(m.ProjectPoints, c.expected.ProjectPoints) << c.width;
        EXPECT_EQ(m.NotesPoints, c.expected.NotesPoints) << c.width;
        EXPECT_EQ(m.Pitch, c.expected.Pitch) << c.width;
        EXPECT_EQ(m.LinesPerPage, c.expected.LinesPerPage) << c.width;
    }
}

TEST(ListLineTextTest, FieldsFollowTheOptions) {
    struct Case {
        std::int32_t daysToGo, weighting;
        bool weight, days;
        const char* expected;
    };
    // A weighting of -2 prints nothing, -1 prints "(?)" and 0 prints "(0%)"; 0, 1 and -1 days have
    // words of their own, and other negative counts read "Days Ago".
    const Case cases[] = {
        {5, 25, true, true, "Essay for English on 12/03/2008 (25%) (5 Days)"},
        {0, -2, true, true, "Essay for English on 12/03/2008 (Today)"},
        {1, -1, true, true, "Essay for English on 12/03/2008 (?) (Tomorrow)"},
        {-1, 0, true, true, "Essay for English on 12/03/2008 (0%) (Yesterday)"},
        {-5, 0, true, true, "Essay for English on 12/03/2008 (0%) (5 Days Ago)"},
        {7, 25, false, true, "Essay for English on 12/03/2008 (7 Days)"},
        {7, 25, true, false, "Essay for English on 12/03/2008 (25%)"},
        {7, 25, false, false, "Essay for English on 12/03/2008"},
    };
    for (const auto& c : cases) {
        ListPrintOptions options;
        options.IncludeWeighting = c.weight;
        options.IncludeDaysToGo = c.days;
        ProjectRecord project = Project("Essay", c.daysToGo, c.weighting);
        EXPECT_EQ(ListLineText(project, options, "12/03/2008"), c.expected);
    }
}

// English is a visible orange subject and Art is hidden, as its third field is true; the sheet
// matches the first ListMeasures case, so lines are 12 points at a 300-twip pitch.
class LayOutListTest : public ::testing::Test {
protected:
    LayOutListTest() {
        state.SubjectList = {{"English", Rgb(255, 128, 0), false}, {"Art", Colour{}, true}};
    }
    PrintDocument LayOut(const ListPrintOptions& options) {
        return LayOutList(state, options, 11520, 15120, PrintDay, DateText, FixedListMeasure());
    }
    AppState state;
};

TEST_F(LayOutListTest, HeaderThenProjectsInDisplayOrderWithNotesIndented) {
    // The expected order is by days to go: Poem (1), Blank notes (3), Later (7). Hidden is due
    // today but belongs to hidden Art and prints nothing, and Blank notes' empty notes add no
    // line.
    state.ProjectList = {Project("Later", 7, 25), Project("Poem", 1, -2, "Rhymes|Metre"),
                         Project("Hidden", 0, -2, "", "Art"), Project("Blank notes", 3)};
    ListPrintOptions options;
    options.IncludeNotes = true;
    const PrintDocument document = LayOut(options);
    ASSERT_EQ(document.Ops.size(), 6U);
    struct Expected {
        std::int32_t x, y, points;
        std::string text;
    };
    // Notes split at '|' into lines of their own, at 10 points and 150 twips further in, each one
    // pitch down.
    const Expected expected[] = {
        {300, 300, 12, "Printed on 21/02/2008"},
        {300, 600, 12, "Poem for English on 22/02/2008 (Tomorrow)"},
        {450, 900, 10, "Rhymes"},
        {450, 1200, 10, "Metre"},
        {300, 1500, 12, "Blank notes for English on 24/02/2008 (3 Days)"},
        {300, 1800, 12, "Later for English on 28/02/2008 (25%) (7 Days)"},
    };
    for (std::size_t i = 0; i < document.Ops.size(); ++i) {
        EXPECT_EQ(document.Ops[i].X, expected[i].x) << i;
        EXPECT_EQ(document.Ops[i].Y, expected[i].y) << i;
        EXPECT_EQ(document.Ops[i].Points, expected[i].points) << i;
        EXPECT_EQ(document.Ops[i].Text, expected[i].text) << i;
    }
    EXPECT_EQ(document.Ops[0].Colour, Rgb(0, 0, 0)) << "the header is black";
    EXPECT_EQ(document.Ops[2].Colour, document.Ops[1].Colour) << "notes take the line's colour";
    EXPECT_EQ(document.Pages, 1);
}

TEST_F(LayOutListTest, ColoursFollowTheDarknessOrStayBlack) {
    // Essay is due in 2 days, so the second op is its line and its colour comes from English's
    // orange.
    state.ProjectList = {Project("Essay", 2)};
    struct Case {
        bool useColours;
        Darkness darkness;
        Colour colour;
    };
    // Darkish orange, 212, 107, 0, is still too light for paper and is darkened further.
    const Case cases[] = {{true, Darkness::Dark, Rgb(170, 85, 0)},
                          {true, Darkness::Darkish, ReadableOnPaper(Rgb(212, 107, 0))},
                          {true, Darkness::Normal, ReadableOnPaper(Rgb(255, 128, 0))},
                          {false, Darkness::Dark, Rgb(0, 0, 0)}};
    for (const auto& c : cases) {
        ListPrintOptions options;
        options.UseColours = c.useColours;
        options.Darkness = c.darkness;
        const PrintDocument document = LayOut(options);
        ASSERT_EQ(document.Ops.size(), 2U);
        // Dark orange is already readable and prints as 170, 85, 0, while Darkish and Normal still
        // pass through ReadableOnPaper.
        EXPECT_EQ(document.Ops[1].Colour, c.colour);
    }
}

TEST_F(LayOutListTest, YellowSubjectsPrintReadably) {
    // Pure yellow is the hard case: at every darkness the printed colour must stay a yellow and
    // come out no lighter than 130 in red and green.
    state.SubjectList = {{"Art", Rgb(255, 255, 0), false}};
    state.ProjectList = {Project("Sketch", 2, -2, "", "Art")};
    for (const Darkness darkness : {Darkness::Normal, Darkness::Darkish, Darkness::Dark}) {
        ListPrintOptions options;
        options.Darkness = darkness;
        const PrintDocument document = LayOut(options);
        ASSERT_EQ(document.Ops.size(), 2U);
        const Colour printed = document.Ops[1].Colour;
        EXPECT_NE(printed, Rgb(255, 255, 0));
        EXPECT_EQ(printed.Red, printed.Green) << "still a yellow";
        EXPECT_EQ(printed.Blue, 0) << "still a yellow";
        EXPECT_LE(printed.Red, 130) << "dark enough for paper";
    }
}

std::string Repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// At 11520 twips the room is 91 characters of 120 twips each, and the 41-character tail leaves 50
// for the title.
TEST(FittedListLineTest, ALongTitleIsCutSoTheRestOfTheLineStaysOnThePage) {
    const auto width = [](std::string_view text) {
        return FixedListMeasure().Width(text, 12);
    };
    const double room = ListLineRoom(11520); // 91 characters at 12 points
    ListPrintOptions options;
    struct Case {
        const char* Name;
        std::string Title, Subject, Expected;
    };
    const std::string tail = " for English on 23/02/2008 (25%) (2 Days)"; // 41 characters
    // Traces: 51 T's become 49 plus the one-character ellipsis; "words" is cut mid-word at 49; 48
    // T's and a blank lose the blank before the ellipsis; é is cut whole, 30+19+1 = 50 characters;
    // when the subject is too long as well, the title is only the ellipsis and the subject keeps
    // 55 S's, making 6+56+29 = 91.
    const Case cases[] = {
        {"short", "Essay", "English", "Essay" + tail},
        {"exactly fills", std::string(50, 'T'), "English", std::string(50, 'T') + tail},
        {"one too many", std::string(51, 'T'), "English", std::string(49, 'T') + "\u2026" + tail},
        {"words",
         "The causes of the First World War and how they were seen in " + std::string(40, 'x'),
         "English", "The causes of the First World War and how they we\u2026" + tail},
        {"cut before a blank", std::string(48, 'T') + " word", "English",
         std::string(48, 'T') + "\u2026" + tail},
        {"whole characters", std::string(30, 'a') + Repeated("\u00e9", 30), "English",
         std::string(30, 'a') + Repeated("\u00e9", 19) + "\u2026" + tail},
        {"a subject too long as well", std::string(60, 'T'), std::string(100, 'S'),
         "\u2026 for " + std::string(55, 'S') + "\u2026 on 23/02/2008 (25%) (2 Days)"},
    };
    for (const Case& c : cases) {
        ProjectRecord project = Project("", 2, 25);
        project.Title = c.Title;
        project.Subject = c.Subject;
        const std::string line = FittedListLine(project, options, "23/02/2008", room, width);
        EXPECT_EQ(line, c.Expected) << c.Name;
        EXPECT_LE(width(line), room) << c.Name;
    }
}

TEST_F(LayOutListTest, ALongTitleDoesNotPushItsDateOffThePage) {
    state.ProjectList = {Project("", 2, 25)};
    // Two hundred W's at 120 twips each are far wider than the page, so the line must be cut for
    // the date to stay on it.
    state.ProjectList[0].Title = std::string(200, 'W');
    const PrintDocument document = LayOut(ListPrintOptions{});
    ASSERT_EQ(document.Ops.size(), 2U);
    const std::string& line = document.Ops[1].Text;
    EXPECT_EQ(line.substr(line.size() - 41), " for English on 23/02/2008 (25%) (2 Days)");
    // The room is the width less a 300-twip margin on each side.
    EXPECT_LE(FixedListMeasure().Width(line, 12), 11520 - 2 * 300);
    EXPECT_EQ(document.Ops[1].Y, 600) << "still one line";
}

TEST_F(LayOutListTest, WithoutDaysToGoTheFirstProjectStandsAtTheTop) {
    state.ProjectList = {Project("Essay", 2, 10, "Some notes")};
    ListPrintOptions options;
    // With days to go off, no "Printed on" header is laid out, so the project takes the top line
    // at 300.
    options.IncludeDaysToGo = false;
    const PrintDocument document = LayOut(options);
    ASSERT_EQ(document.Ops.size(), 1U) << "notes are left out unless asked for";
    EXPECT_EQ(document.Ops[0].Y, 300);
    EXPECT_EQ(document.Ops[0].Text, "Essay for English on 23/02/2008 (10%)");
}

TEST_F(LayOutListTest, TheFortyNinthLineStartsTheSecondPageAtTheTop) {
    for (int i = 0; i < 48; ++i)
        state.ProjectList.push_back(Project("P", 2));
    // Forty-eight lines fit a page, so op 47 stands at 300 + 47 × 300 = 14400 and op 48 starts
    // page 1 back at the top margin.
    ListPrintOptions options; // header + 48 projects = 49 lines
    PrintDocument document = LayOut(options);
    ASSERT_EQ(document.Ops.size(), 49U);
    EXPECT_EQ(document.Ops[47].Page, 0);
    EXPECT_EQ(document.Ops[47].Y, 300 + 47 * 300);
    EXPECT_EQ(document.Ops[48].Page, 1);
    EXPECT_EQ(document.Ops[48].Y, 300);
    EXPECT_EQ(document.Pages, 2);

    // Header plus 47 projects is exactly 48 lines, which must not open an empty second page.
    state.ProjectList.pop_back(); // exactly one full page: no empty page after it
    document = LayOut(options);
    EXPECT_EQ(document.Pages, 1);
}

TEST_F(LayOutListTest, NotesRunOnAcrossAPageBreak) {
    // The header and 46 projects fill 47 lines and Last, due a day later, sorts after them as the
    // 48th, so its three notes fall on page 1 at 300, 600 and 900.
    for (int i = 0; i < 46; ++i)
        state.ProjectList.push_back(Project("P", 2));
    state.ProjectList.push_back(Project("Last", 3, -2, "one|two|three"));
    ListPrintOptions options;
    options.IncludeNotes = true;
    const PrintDocument document = LayOut(options);
    ASSERT_EQ(document.Ops.size(), 51U);
    EXPECT_EQ(document.Ops[48].Text, "one");
    EXPECT_EQ(document.Ops[48].Page, 1);
    EXPECT_EQ(document.Ops[48].Y, 300);
    EXPECT_EQ(document.Ops[50].Y, 900);
}

} // namespace
} // namespace vm
