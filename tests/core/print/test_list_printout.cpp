#include "core/print/list_printout.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/dates/day_number.h"

namespace vm {
namespace {

constexpr std::int32_t PrintDay = 39499; // 21 February 2008

std::string DateText(std::int32_t day) {
    const CivilDate date = DateOfDayNumber(day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.Day, date.Month, date.Year);
    return text;
}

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
    const Case cases[] = {
        {5, 25, true, true, "Essay for English on 12/03/2008 (25%) (5 Days)"},
        {0, -2, true, true, "Essay for English on 12/03/2008 (Today)"},
        {1, -1, true, true, "Essay for English on 12/03/2008 (?) (Tommorrow)"},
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

class LayOutListTest : public ::testing::Test {
protected:
    LayOutListTest() {
        state.SubjectList = {{"English", Rgb(255, 128, 0), false}, {"Art", 0, true}};
    }
    PrintDocument LayOut(const ListPrintOptions& options) {
        return LayOutList(state, options, 11520, 15120, PrintDay, DateText);
    }
    AppState state;
};

TEST_F(LayOutListTest, HeaderThenProjectsInDisplayOrderWithNotesIndented) {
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
    const Expected expected[] = {
        {300, 300, 12, "Printed on 21/02/2008"},
        {300, 600, 12, "Poem for English on 22/02/2008 (Tommorrow)"},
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
    EXPECT_EQ(document.Ops[0].Colour, 0) << "the header is black";
    EXPECT_EQ(document.Ops[2].Colour, Rgb(255, 128, 0)) << "notes take the project's colour";
    EXPECT_EQ(document.Pages, 1);
}

TEST_F(LayOutListTest, ColoursFollowTheDarknessOrStayBlack) {
    state.ProjectList = {Project("Essay", 2)};
    struct Case {
        bool useColours;
        Darkness darkness;
        std::int32_t colour;
    };
    const Case cases[] = {{true, Darkness::Dark, Rgb(170, 85, 0)},
                          {true, Darkness::Darkish, Rgb(212, 107, 0)},
                          {false, Darkness::Dark, 0}};
    for (const auto& c : cases) {
        ListPrintOptions options;
        options.UseColours = c.useColours;
        options.Darkness = c.darkness;
        const PrintDocument document = LayOut(options);
        ASSERT_EQ(document.Ops.size(), 2U);
        EXPECT_EQ(document.Ops[1].Colour, c.colour);
    }
}

TEST_F(LayOutListTest, WithoutDaysToGoTheFirstProjectStandsAtTheTop) {
    state.ProjectList = {Project("Essay", 2, 10, "Some notes")};
    ListPrintOptions options;
    options.IncludeDaysToGo = false;
    const PrintDocument document = LayOut(options);
    ASSERT_EQ(document.Ops.size(), 1U) << "notes are left out unless asked for";
    EXPECT_EQ(document.Ops[0].Y, 300);
    EXPECT_EQ(document.Ops[0].Text, "Essay for English on 23/02/2008 (10%)");
}

TEST_F(LayOutListTest, TheFortyNinthLineStartsTheSecondPageAtTheTop) {
    for (int i = 0; i < 48; ++i)
        state.ProjectList.push_back(Project("P", 2));
    ListPrintOptions options; // header + 48 projects = 49 lines
    PrintDocument document = LayOut(options);
    ASSERT_EQ(document.Ops.size(), 49U);
    EXPECT_EQ(document.Ops[47].Page, 0);
    EXPECT_EQ(document.Ops[47].Y, 300 + 47 * 300);
    EXPECT_EQ(document.Ops[48].Page, 1);
    EXPECT_EQ(document.Ops[48].Y, 300);
    EXPECT_EQ(document.Pages, 2);

    state.ProjectList.pop_back(); // exactly one full page: no empty page after it
    document = LayOut(options);
    EXPECT_EQ(document.Pages, 1);
}

TEST_F(LayOutListTest, NotesRunOnAcrossAPageBreak) {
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
