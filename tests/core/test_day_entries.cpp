/*
 * Tests ProjectsDueOn, which turns a day's projects into entries carrying ID, title, subject and
 * colour, and ColourBrightness, which sums a colour's three low bytes.
 */
#include "core/day_entries.h"

#include <gtest/gtest.h>

#include "core/app_state.h"

namespace vm {
namespace {

constexpr std::int32_t Day = 39480;

// The class defaults to normal, so only the delivered and complete cases pass one.
ProjectRecord Project(std::int32_t id, const char* title, const char* subject,
                      std::int32_t due, std::int32_t projectClass = ClassNormal) {
    ProjectRecord project;
    project.ID = id;
    project.Title = title;
    project.Subject = subject;
    project.DueDate = due;
    project.Class = projectClass;
    return project;
}

// Stored order is kept and a project of a hidden subject is left out. A delivered one appears only
// when the third argument is true, and then in its stored place, at index 1. A complete one is
// always listed, and a subject missing from the list gives grey 0x808080.
TEST(ProjectsDueOnTest, TakesTheDaysProjectsInStoredOrderWithTheirSubjectColours) {
    AppState state;
    state.SubjectList = {{"Maths", 0x0000FF, false}, {"Art", 0x00FF00, true}};
    state.ProjectList = {
        Project(7, "Essay", "Maths", Day),
        Project(3, "Other day", "Maths", Day + 1),
        Project(9, "Drawn", "Art", Day),                     // hidden subject
        Project(4, "Handed in", "Maths", Day, ClassDelivered), // delivered
        Project(5, "Done", "Maths", Day, ClassComplete),
        Project(2, "Orphan", "Gone", Day),
    };

    const std::vector<DayEntry> expected = {{7, "Essay", "Maths", 0x0000FF},
                                            {5, "Done", "Maths", 0x0000FF},
                                            {2, "Orphan", "Gone", 0x808080}};
    EXPECT_EQ(ProjectsDueOn(state, Day, false), expected);

    const auto withDelivered = ProjectsDueOn(state, Day, true);
    ASSERT_EQ(withDelivered.size(), 4u);
    EXPECT_EQ(withDelivered[1].ID, 4);
    EXPECT_TRUE(ProjectsDueOn(state, Day + 2, false).empty());
}

TEST(ColourBrightnessTest, AddsTheThreeBytes) {
    struct Case {
        std::int32_t colour;
        std::int32_t brightness;
    };
    // The top byte is ignored: 0x01020304 gives 2 + 3 + 4 = 9, and 0x646464 gives 3 × 100 = 300.
    for (const Case c : {Case{0x000000, 0}, Case{0xFFFFFF, 765}, Case{0x800000, 128},
                         Case{0x646464, 300}, Case{0x01020304, 9}}) {
        EXPECT_EQ(ColourBrightness(c.colour), c.brightness) << std::hex << c.colour;
    }
}

} // namespace
} // namespace vm
