/*
 * Checks the rules behind printing. SuggestDarkness chooses a darkness from the subject colours,
 * DarkenColour divides each byte with half-even rounding, and ReadableOnPaper darkens a colour
 * until it reaches 4.5 : 1 contrast on white without moving its hue. MonthsToPrint lists the
 * months of visible projects, and PagesNeeded and PageEstimateText turn a month count into pages.
 * WCAG luminance, contrast and hue helpers here give an independent check of the printed colours.
 */
#include "core/print/print_rules.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/dates/day_number.h"

#include <algorithm>
#include <cmath>

namespace vm {
namespace {

// Builds a Normal project in Maths, due on the given day; the class and subject can be changed to
// test which projects count.
ProjectRecord Due(std::int32_t day, const char* subject = "Maths",
                  ProjectClass projectClass = ProjectClass::Normal) {
    ProjectRecord project;
    project.Title = "Work";
    project.Subject = subject;
    project.DueDate = day;
    project.Class = projectClass;
    return project;
}

TEST(SuggestDarknessTest, FollowsTheLightestSubjectColours) {
    struct Case {
        std::vector<Colour> colours;
        Darkness expected;
    };
    // The sum of the three bytes of the lightest colour decides: above 700 gives Dark, 600 gives
    // Darkish and 550 stays Normal. A 765 alongside a 600 still gives Dark, so darker subjects do
    // not pull the choice back.
    const Case cases[] = {
        {{}, Darkness::Normal},
        {{Rgb(240, 240, 240), Rgb(100, 100, 100)}, Darkness::Dark},    // 720 and 300
        {{Rgb(200, 200, 200), Rgb(100, 100, 100)}, Darkness::Darkish}, // 600 and 300
        {{Rgb(250, 200, 100)}, Darkness::Normal},                      // 550 exactly
        {{Rgb(255, 255, 255), Rgb(200, 200, 200)}, Darkness::Dark},    // Dark is not undone
        {{Rgb(234, 233, 234)}, Darkness::Dark},                        // 701
    };
    for (const auto& c : cases) {
        std::vector<SubjectRecord> subjects;
        for (const Colour colour : c.colours)
            subjects.push_back({"S", colour, true}); // hidden ones count too
        EXPECT_EQ(SuggestDarkness(subjects), c.expected) << c.colours.size();
    }
}

TEST(DarkenColourTest, DividesEachByteAndRoundsHalvesToEven) {
    struct Case {
        Darkness darkness;
        Colour expected;
    };
    const Colour orange = Rgb(255, 128, 0);
    // Darkish divides by 1.2 and Dark by 1.5: 255/1.2 = 212.5 gives 212, and 128/1.5 ≈ 85.3 gives
    // 85.
    const Case cases[] = {
        {Darkness::Normal, {255, 128, 0}},
        {Darkness::Darkish, {212, 107, 0}}, // 212.5 rounds to 212
        {Darkness::Dark, {170, 85, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DarkenColour(orange, c.darkness), c.expected);
    // 3 / 1.2 = 2.5 rounds down to 2; 9 / 1.2 = 7.5 rounds up to 8
    EXPECT_EQ(DarkenColour(Rgb(3, 9, 6), Darkness::Darkish), (Colour{2, 8, 5}));
}

// WCAG 2: the relative luminance of an sRGB colour and its contrast with white.
double Luminance(Colour c) {
    const auto channel = [](int byte) {
        const double v = byte / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The channels are linearised with the sRGB curve, then weighted, with green counting most.
    return 0.2126 * channel(c.Red) + 0.7152 * channel(c.Green) + 0.0722 * channel(c.Blue);
}
double ContrastWithWhite(Colour c) {
    // White's luminance is 1, so 1 + 0.05 over the colour's luminance + 0.05 is its contrast ratio
    // against white.
    return (1.0 + 0.05) / (Luminance(c) + 0.05);
}
// The hue in degrees, or -1 for a grey.
double Hue(Colour c) {
    const double r = c.Red, g = c.Green, b = c.Blue;
    // The hue is found from the largest and smallest channels as in HSV; equal channels mean grey,
    // which has no hue.
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high == low)
        return -1;
    const double d = high - low;
    double h = high == r   ? std::fmod((g - b) / d, 6.0)
               : high == g ? (b - r) / d + 2
                           : (r - g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

TEST(ReadableOnPaperTest, LightColoursDarkenToReadableContrastKeepingTheirHue) {
    struct Case {
        const char* Name;
        vm::Colour Colour;
        bool Changed;
    };
    // Each light colour must end between 4.5 and 4.7 : 1, must not be black, and must keep its hue
    // within 3 degrees, while greys stay grey; colours already at 4.5 or more must come back
    // unchanged.
    const Case cases[] = {
        {"yellow", {255, 255, 0}, true},       {"white", {255, 255, 255}, true},
        {"light grey", {200, 200, 200}, true}, {"cyan", {0, 255, 255}, true},
        {"orange", {255, 128, 0}, true},       {"pink", {255, 182, 193}, true},
        {"pure red", {255, 0, 0}, true}, // 4.0 : 1
        {"lime", {0, 255, 0}, true},           {"light blue", {173, 216, 230}, true},
        {"navy", {0, 0, 128}, false},          {"black", {0, 0, 0}, false},
        {"dark orange", {170, 85, 0}, false}, // orange printed "Dark"
        {"mid grey", {118, 118, 118}, false}, // 4.54 : 1
    };
    for (const Case& c : cases) {
        const Colour printed = ReadableOnPaper(c.Colour);
        const double contrast = ContrastWithWhite(printed);
        EXPECT_GE(contrast, 4.5) << c.Name;
        if (!c.Changed) {
            EXPECT_EQ(printed, c.Colour) << c.Name;
            continue;
        }
        EXPECT_LT(ContrastWithWhite(c.Colour), 4.5) << c.Name << " should need darkening";
        // Only as dark as needed: not far past the threshold, and never black.
        EXPECT_LT(contrast, 4.7) << c.Name;
        EXPECT_GT(printed.Red + printed.Green + printed.Blue, 0) << c.Name;
        if (Hue(c.Colour) < 0) {
            EXPECT_TRUE(printed.Red == printed.Green && printed.Green == printed.Blue) << c.Name;
        } else {
            const double shift = std::abs(Hue(printed) - Hue(c.Colour));
            EXPECT_LT(std::min(shift, 360 - shift), 3.0) << c.Name;
        }
    }
}

TEST(ReadableOnPaperTest, EveryDarknessPrintsReadably) {
    // Every colour of a coarse cube through every darkness: the contrast computed here
    // agrees with the printed colour's, which never falls below 4.5 : 1.
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51)
                for (const Darkness darkness :
                     {Darkness::Normal, Darkness::Darkish, Darkness::Dark}) {
                    // Steps of 51 give 6 values a channel, so 216 colours at three darknesses make
                    // 648 checks; ContrastOnWhite must also match this file's own formula to
                    // within 1e-9.
                    const Colour darkened = DarkenColour(Rgb(r, g, b), darkness);
                    const Colour printed = ReadableOnPaper(darkened);
                    EXPECT_GE(ContrastWithWhite(printed), 4.5) << r << ' ' << g << ' ' << b;
                    EXPECT_NEAR(ContrastOnWhite(printed), ContrastWithWhite(printed), 1e-9);
                }
}

TEST(RoundHalfEvenTest, RoundsToTheEvenNeighbourOnlyAtHalves) {
    // 5/2 = 2.5 and 7/2 = 3.5 go to the even 2 and 4, while 2.6 and 2.4 round to the nearest; -2.6
    // gives -3.
    EXPECT_EQ(RoundHalfEven(5, 2), 2);
    EXPECT_EQ(RoundHalfEven(7, 2), 4);
    EXPECT_EQ(RoundHalfEven(26, 10), 3);
    EXPECT_EQ(RoundHalfEven(24, 10), 2);
    EXPECT_EQ(RoundHalfEven(-26, 10), -3);
}

// One row of the MonthsToPrint table: the projects to print, whether empty months between them are
// filled in, and the first days of the months expected.
struct MonthsCase {
    const char* name;
    std::vector<ProjectRecord> projects;
    bool includeEmpties;
    std::vector<std::int32_t> expected;
};

TEST(MonthsToPrintTest, TheMonthsOfVisibleProjects) {
    const std::int32_t jan = DayNumber(2008, 1, 1);
    const std::int32_t feb = DayNumber(2008, 2, 1);
    const std::int32_t mar = DayNumber(2008, 3, 1);
    const std::int32_t apr = DayNumber(2008, 4, 1);
    const std::vector<ProjectRecord> janFebApr = {
        Due(DayNumber(2008, 4, 30)), Due(DayNumber(2008, 1, 31)), Due(DayNumber(2008, 2, 29))};
    // Months come back as the day numbers of their firsts, sorted and without repeats. Delivered
    // projects and those of a hidden subject are left out, but Complete ones count.
    const MonthsCase cases[] = {
        {"none", {}, true, {}},
        {"sorted, gaps kept", janFebApr, false, {jan, feb, apr}},
        {"gaps filled", janFebApr, true, {jan, feb, mar, apr}},
        {"one month, empties change nothing", {Due(DayNumber(2008, 2, 3))}, true, {feb}},
        {"same month once",
         {Due(DayNumber(2008, 2, 3)), Due(DayNumber(2008, 2, 28))},
         false,
         {feb}},
        {"delivered and hidden add nothing, complete does",
         {Due(DayNumber(2008, 1, 5), "Maths", ProjectClass::Delivered),
          Due(DayNumber(2008, 3, 5), "Art"),
          Due(DayNumber(2008, 4, 5), "Maths", ProjectClass::Complete)},
         false,
         {apr}},
        {"no date is December 1899", {Due(0)}, false, {DayNumber(1899, 12, 1)}},
        {"across a year end",
         {Due(DayNumber(2008, 11, 30)), Due(DayNumber(2009, 2, 1))},
         true,
         {DayNumber(2008, 11, 1), DayNumber(2008, 12, 1), DayNumber(2009, 1, 1),
          DayNumber(2009, 2, 1)}},
    };
    for (const auto& c : cases) {
        AppState state;
        state.SubjectList = {{"Maths", Colour::FromStored(255), false},
                             {"Art", Colour::FromStored(255), true}};
        state.ProjectList = c.projects;
        EXPECT_EQ(MonthsToPrint(state, c.includeEmpties), c.expected) << c.name;
    }
}

TEST(MonthsToPrintTest, AProjectWithoutDateAndEmptiesRunsToOverAThousandMonths) {
    AppState state;
    // The subject "None" is not in the list, yet its projects still count; the 1298 months are
    // December 1899, 108 whole years and January 2008.
    state.ProjectList = {Due(0, "None"), Due(DayNumber(2008, 1, 9), "None")};
    const auto months = MonthsToPrint(state, true);
    EXPECT_EQ(months.size(), 1298U); // December 1899 to January 2008
    // At four months a page that is 325 pages, more than PagesAskedAbout.
    EXPECT_GT(PagesNeeded(static_cast<std::int32_t>(months.size()), 4), PagesAskedAbout);
}

TEST(AddMonthTest, MovesTheDayToTheFirstAndAppendsOnce) {
    std::vector<std::int32_t> months;
    std::int32_t day = DayNumber(2008, 3, 17);
    // AddMonth moves the day it is given back to the first of its month, so the second day in
    // March adds nothing.
    AddMonth(months, day);
    EXPECT_EQ(day, DayNumber(2008, 3, 1));
    std::int32_t again = DayNumber(2008, 3, 31);
    AddMonth(months, again);
    EXPECT_EQ(months, std::vector<std::int32_t>{DayNumber(2008, 3, 1)});
}

TEST(PageEstimateTest, PagesAndTexts) {
    struct Case {
        std::int32_t months, perPage, pages;
        const char* text;
    };
    // PagesNeeded rounds up, so 5 months at 4 a page need 2 pages; none need 0, and a single page
    // is written as "One page".
    const Case cases[] = {
        {0, 1, 0, "0 pages will be required"}, {3, 2, 2, "2 pages will be required"},
        {4, 2, 2, "2 pages will be required"}, {3, 1, 3, "3 pages will be required"},
        {4, 1, 4, "4 pages will be required"}, {1, 4, 1, "One page will be required"},
        {5, 4, 2, "2 pages will be required"}, {4, 4, 1, "One page will be required"},
    };
    for (const auto& c : cases) {
        const std::int32_t pages = PagesNeeded(c.months, c.perPage);
        EXPECT_EQ(pages, c.pages) << c.months << " at " << c.perPage;
        EXPECT_EQ(PageEstimateText(pages), c.text);
    }
}

TEST(PageEstimateTest, StoredIndexGivesMonthsAPage) {
    // Each choice maps to its count of months a page: 1, 2 and 4.
    EXPECT_EQ(MonthCountOf(MonthsPerPageChoice::One), 1);
    EXPECT_EQ(MonthCountOf(MonthsPerPageChoice::Two), 2);
    EXPECT_EQ(MonthCountOf(MonthsPerPageChoice::Four), 4);
}

} // namespace
} // namespace vm
