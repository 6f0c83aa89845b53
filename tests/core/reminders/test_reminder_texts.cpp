/*
 * Tests the English wording of reminders. Covered are the phrase for a due day relative to today,
 * the summary and body of one project's reminder, and the text for several projects, which names a
 * shared due day or gives each project its own phrase.
 */
#include "core/dates/day_number.h"
#include "core/reminders/reminder_texts.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

const std::int32_t TextsToday = DayNumber(2026, 12, 14); // a Monday

// The subject becomes the first line of a single reminder's body, as the OneProject test shows.
ProjectRecord DueProject(const char* title, std::int32_t due, const char* subject = "History") {
    ProjectRecord project;
    project.Title = title;
    project.DueDate = due;
    project.Subject = subject;
    return project;
}

TEST(ReminderTexts, DuePhrases) {
    // Days is the offset of the due day from today. Plural switches is and was to are and were,
    // and beyond one day the count is written as a number.
    const struct {
        std::int32_t Days;
        bool Plural;
        const char* Text;
    } cases[] = {
        {0, false, "is due today"},        {1, false, "is due tomorrow"},
        {3, false, "is due in 3 days"},    {-1, false, "was due yesterday"},
        {-4, false, "was due 4 days ago"}, {1, true, "are due tomorrow"},
        {-1, true, "were due yesterday"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DuePhrase(TextsToday + c.Days, TextsToday, c.Plural), c.Text) << c.Days;
}

TEST(ReminderTexts, OneProject) {
    // The line break inside the title becomes a space, so the summary stays on one line. The body
    // gives the subject and then the due day with its weekday.
    const ReminderText text =
        SingleReminderText(DueProject("Essay\non Rome", TextsToday - 1), TextsToday);
    EXPECT_EQ(text.Summary, "Essay on Rome was due yesterday");
    EXPECT_EQ(text.Body, "History\nDue Sunday 13 December");
}

TEST(ReminderTexts, ASummaryNamesTheDayTheyShareOrEachOnesOwn) {
    const ProjectRecord essay = DueProject("Essay", TextsToday + 1);
    const ProjectRecord lab = DueProject("Lab report", TextsToday + 1);
    const ProjectRecord quiz = DueProject("Quiz", TextsToday + 1);
    // All three share a due day, so the text counts them, uses the plural phrase once and lists
    // the titles in the given order.
    const ReminderText same = SummaryReminderText({&essay, &lab, &quiz}, TextsToday);
    EXPECT_EQ(OneLineReminderText(same), "3 assignments are due tomorrow: Essay, Lab report, Quiz");

    const ProjectRecord late = DueProject("Map", TextsToday - 1);
    // The due days differ, so the summary is a general count and the body has one line per project
    // with its own singular phrase, in the given order.
    const ReminderText mixed = SummaryReminderText({&essay, &late}, TextsToday);
    EXPECT_EQ(mixed.Summary, "2 assignments need attention");
    EXPECT_EQ(mixed.Body, "Essay is due tomorrow\nMap was due yesterday");
}

} // namespace
} // namespace vm
