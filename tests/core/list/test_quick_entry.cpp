#include "core/list/quick_entry.h"

#include <gtest/gtest.h>

#include "core/dates/day_number.h"
#include "core/text/case_fold.h"

namespace vm {
namespace {

// A Wednesday: "fri" is two days on, "mon" five.
const std::int32_t Wednesday = DayNumber(2026, 12, 16);

enum class Language { English, German };

// The date words as the windows gather them from a locale: the language's own beside English.
DateWords Words(Language language) {
    DateWords words;
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    const char* days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                          "Thursday", "Friday", "Saturday"};
    for (std::size_t i = 0; i < 12; ++i)
        words.Months[i] = {months[i], std::string(months[i]).substr(0, 3)};
    for (std::size_t i = 0; i < 7; ++i)
        words.Weekdays[i] = {days[i], std::string(days[i]).substr(0, 3)};
    words.Today = {"today"};
    words.Tomorrow = {"tomorrow"};
    words.NextWeek = {"next week"};
    if (language == Language::German) {
        words.Months[11].insert(words.Months[11].end(), {"Dezember", "Dez."});
        words.Weekdays[5].insert(words.Weekdays[5].end(), {"Freitag", "Fr."});
        words.Tomorrow.push_back("morgen");
        words.NextWeek.push_back("nächste Woche");
    }
    words.Fold = [](std::string_view word) {
        return FoldCase(word);
    };
    return words;
}

const std::vector<std::string> Subjects = {
    "History",     "Hispanic Studies", "Maths", "Computer Science", "Art", "SAT",
    "Monday Club", "Geschichte",       "Физика"};

TEST(QuickEntryTest, TheFixedTodayIsAWednesday) {
    EXPECT_EQ(WeekdayOf(Wednesday), 3);
}

TEST(QuickEntryTest, TypedLines) {
    struct Case {
        const char* Line;
        Language Locale;
        const char* Title;
        std::optional<std::string> Subject;
        std::optional<std::int32_t> Due;
        std::optional<std::int32_t> Weighting;
    };
    const auto None = std::nullopt;
    const Case cases[] = {
        {"Essay 2 history fri 20%", Language::English, "Essay 2", "History", Wednesday + 2, 20},
        // The fields in any order at the end; a beginning of one name only is that subject.
        {"Essay 2 20% fri hist", Language::English, "Essay 2", "History", Wednesday + 2, 20},
        {"Lab report ma", Language::English, "Lab report", "Maths", None, None},
        // A name of several words, and a date of several.
        {"Report computer science next week 15%", Language::English, "Report", "Computer Science",
         Wednesday + 7, 15},
        {"Poster 20 Dec art", Language::English, "Poster", "Art", DayNumber(2026, 12, 20), None},
        {"Poster art 20/12", Language::English, "Poster", "Art", DayNumber(2026, 12, 20), None},
        // Nothing to read: the whole line is the title, blanks inside kept as typed.
        {"Essay 2", Language::English, "Essay 2", None, None, None},
        {"  Essay   2  history ", Language::English, "Essay   2", "History", None, None},
        {"", Language::English, "", None, None, None},
        // The first word is always the title's, even when it is a date or a subject.
        {"Friday", Language::English, "Friday", None, None, None},
        {"History", Language::English, "History", None, None, None},
        {"Friday essay", Language::English, "Friday essay", None, None, None},
        // A date word after the title is read as the date; the line shows it before use.
        {"Essay on Friday", Language::English, "Essay on", None, Wednesday + 2, None},
        // A date word before a word that fills nothing stays in the title.
        {"May fair maths", Language::English, "May fair", "Maths", None, None},
        // Numbers alone are no date: they belong to the title.
        {"Unit 3 12", Language::English, "Unit 3 12", None, None, None},
        {"Chapter 12 art", Language::English, "Chapter 12", "Art", None, None},
        // A field read twice: the earlier one stays in the title.
        {"Essay fri tomorrow", Language::English, "Essay fri", None, Wednesday + 1, None},
        {"Essay 20% 30%", Language::English, "Essay 20%", None, None, 30},
        {"Essay art maths", Language::English, "Essay art", "Maths", None, None},
        // Not a weighting: over 100, or no number.
        {"Essay 120%", Language::English, "Essay 120%", None, None, None},
        {"Essay %", Language::English, "Essay %", None, None, None},
        {"Essay 0%", Language::English, "Essay", None, None, 0},
        // One letter begins too many names to stand for one.
        {"Essay a", Language::English, "Essay a", None, None, None},
        // A whole name wins over a date; a date over a name's beginning.
        {"Practice paper sat", Language::English, "Practice paper", "SAT", None, None},
        {"Essay mon", Language::English, "Essay", None, Wednesday + 5, None},
        {"Essay monday club", Language::English, "Essay", "Monday Club", None, None},
        // The locale's words, and names compared after case folding beyond ASCII.
        {"Aufsatz geschichte Freitag 30%", Language::German, "Aufsatz", "Geschichte", Wednesday + 2,
         30},
        {"Aufsatz Geschichte nächste Woche", Language::German, "Aufsatz", "Geschichte",
         Wednesday + 7, None},
        {"Aufsatz gesch 20 Dez.", Language::German, "Aufsatz", "Geschichte",
         DayNumber(2026, 12, 20), None},
        {"Referat ФИЗ morgen", Language::German, "Referat", "Физика", Wednesday + 1, None},
        // German words are not read under an English locale.
        {"Aufsatz morgen", Language::English, "Aufsatz morgen", None, None, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const QuickEntry entry = ReadQuickEntry(c.Line, Subjects, Words(c.Locale), Wednesday);
        EXPECT_EQ(entry.Title, c.Title);
        EXPECT_EQ(entry.Subject, c.Subject);
        EXPECT_EQ(entry.DueDate, c.Due);
        EXPECT_EQ(entry.Weighting, c.Weighting);
        EXPECT_TRUE(entry.AmbiguousWord.empty());
        EXPECT_EQ(entry.FillsAnything(), c.Subject || c.Due || c.Weighting);
    }
}

TEST(QuickEntryTest, AnAmbiguousBeginningIsNamedAndNotChosen) {
    struct Case {
        const char* Line;
        const char* Title;
        std::optional<std::int32_t> Due;
        const char* Word;
        std::vector<std::string> Candidates;
    };
    const Case cases[] = {
        {"Essay his fri", "Essay his", Wednesday + 2, "his", {"History", "Hispanic Studies"}},
        {"Essay hi", "Essay hi", std::nullopt, "hi", {"History", "Hispanic Studies"}},
        // Folding makes the beginning the same for both.
        {"Essay HIS 20%", "Essay HIS", std::nullopt, "HIS", {"History", "Hispanic Studies"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const QuickEntry entry =
            ReadQuickEntry(c.Line, Subjects, Words(Language::English), Wednesday);
        EXPECT_EQ(entry.Title, c.Title);
        EXPECT_EQ(entry.Subject, std::nullopt);
        EXPECT_EQ(entry.DueDate, c.Due);
        EXPECT_EQ(entry.AmbiguousWord, c.Word);
        EXPECT_EQ(entry.AmbiguousSubjects, c.Candidates);
        EXPECT_TRUE(entry.FillsAnything());
    }
}

TEST(QuickEntryTest, WithoutSubjectsOnlyDatesAndWeightingsAreRead) {
    const QuickEntry entry =
        ReadQuickEntry("Essay history fri", {}, Words(Language::English), Wednesday);
    EXPECT_EQ(entry.Title, "Essay history");
    EXPECT_EQ(entry.Subject, std::nullopt);
    EXPECT_EQ(entry.DueDate, Wednesday + 2);
}

} // namespace
} // namespace vm
