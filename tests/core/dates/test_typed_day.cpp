/*
 * Tests ReadTypedDay, which reads text a user typed as a day number using a DateWords set (month
 * and weekday names, words for today, tomorrow and next week, the numeric order and an optional
 * Fold) and the number of today. Each result carries the day or nothing, whether the day was
 * counted from today, and a refusal kind that DateRefusalText turns into a message. A fixed
 * Wednesday is used as today, so each expected day can be worked out by hand.
 */
#include "core/dates/typed_day.h"

#include <gtest/gtest.h>

#include "core/dates/day_number.h"

namespace vm {
namespace {

// English names as a locale gives them, and a few German ones to show that the names are
// only data.
DateWords Words(NumericDateOrder order = NumericDateOrder::DayMonthYear) {
    // Months[i] lists the names of month i + 1 and Weekdays[i] those of weekday i, with 0 as
    // Sunday as in WeekdayOf. The extra names on December and Friday show that an entry may hold
    // more than two names.
    DateWords words;
    const char* longMonths[] = {"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
    const char* shortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t i = 0; i < 12; ++i)
        words.Months[i] = {longMonths[i], shortMonths[i]};
    words.Months[11].push_back("Dezember");
    words.Months[11].push_back("Dez.");
    const char* longDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};
    const char* shortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (std::size_t i = 0; i < 7; ++i)
        words.Weekdays[i] = {longDays[i], shortDays[i]};
    words.Weekdays[5].push_back("Fr.");
    words.Today = {"today"};
    words.Tomorrow = {"tomorrow", "morgen"};
    words.NextWeek = {"next week"};
    words.Order = order;
    return words;
}

// A Wednesday.
const std::int32_t Today = DayNumber(2026, 12, 16);

TEST(TypedDayTest, TheFixedTodayIsAWednesday) {
    EXPECT_EQ(WeekdayOf(Today), 3);
}

// Worked from today, 16 December 2026. "15/12" has already passed, so it gives 2027; "16/12" gives
// today. "29/2" skips to 2028, the next leap year. "fri" is 2 days ahead and "tue" 6. "thurs" and
// "sept" match as leading parts of a name. "TODAY" and "Morgen" match with Words() setting no
// Fold.
TEST(TypedDayTest, DaysTypedAgainstToday) {
    struct Case {
        const char* Text;
        std::optional<std::int32_t> Day;
        bool FromToday;
    };
    const Case cases[] = {
        // Full dates are read as before and do not depend on today.
        {"02/02/2008", DayNumber(2008, 2, 2), false},
        {"Tuesday, 4 March 2008", DayNumber(2008, 3, 4), false},
        {"2008-03-04", DayNumber(2008, 3, 4), false},
        {"4 Mar 08", DayNumber(2008, 3, 4), false},
        {"4/3/99", DayNumber(1999, 3, 4), false},
        {"4/3/55", DayNumber(2055, 3, 4), false}, // 29 years ahead of 2026 at most
        {"4/3/56", DayNumber(1956, 3, 4), false},
        // A day and a month: the next such day, today included.
        {"20/12", DayNumber(2026, 12, 20), true},
        {"16/12", Today, true},
        {"15/12", DayNumber(2027, 12, 15), true},
        {"1/1", DayNumber(2027, 1, 1), true},
        {"20 Dec", DayNumber(2026, 12, 20), true},
        {"20 dec.", DayNumber(2026, 12, 20), true},
        {"Dec 20", DayNumber(2026, 12, 20), true},
        {"20. Dezember", DayNumber(2026, 12, 20), true},
        {"20.12.", DayNumber(2026, 12, 20), true},
        {"Fri 18 Dec", DayNumber(2026, 12, 18), true},
        {"29/2", DayNumber(2028, 2, 29), true},  // the next 29 February
        {"3 sept", DayNumber(2027, 9, 3), true}, // the beginning of one month's name
        // Words and counts.
        {"today", Today, true},
        {"TODAY", Today, true},
        {"tomorrow", Today + 1, true},
        {"Morgen", Today + 1, true},
        {"next week", Today + 7, true},
        {"  next   week ", Today + 7, true},
        {"fri", Today + 2, true},
        {"Fr.", Today + 2, true},
        {"Friday", Today + 2, true},
        {"thurs", Today + 1, true},
        {"wed", Today + 7, true}, // today is a Wednesday: "wed" is the next one
        {"tue", Today + 6, true},
        {"+3", Today + 3, true},
        {"+ 10", Today + 10, true},
        {"+0", Today, true},
        // Refused.
        {"", std::nullopt, false},
        {"soon", std::nullopt, false},
        {"next", std::nullopt, false},
        {"next fri", std::nullopt, false},
        {"+", std::nullopt, false},
        {"+3 days", std::nullopt, false},
        {"3+", std::nullopt, false},
        {"20", std::nullopt, false},
        {"ju 20", std::nullopt, false}, // too short to tell June from July
        {"31/2", std::nullopt, false},
        {"31/4", std::nullopt, false},
        {"29/2/2027", std::nullopt, false},
        {"12:00:00 AM", std::nullopt, false},
    };
    const DateWords words = Words();
    for (const auto& c : cases) {
        // Beyond the day itself, every row checks that a refusal is reported exactly when no day
        // is read.
        const TypedDay typed = ReadTypedDay(c.Text, words, Today);
        EXPECT_EQ(typed.Day, c.Day) << c.Text;
        EXPECT_EQ(typed.FromToday, c.FromToday) << c.Text;
        EXPECT_EQ(typed.Refusal == DateRefusal::None, c.Day.has_value()) << c.Text;
    }
}

// With month first, "20/12" asks for month 20 and is refused. With year first, a two-number entry
// is still read as month then day, and the year comes from the next such day after today.
TEST(TypedDayTest, NumbersFollowTheGivenOrder) {
    const DateWords american = Words(NumericDateOrder::MonthDayYear);
    EXPECT_EQ(ReadTypedDay("12/20", american, Today).Day, DayNumber(2026, 12, 20));
    EXPECT_EQ(ReadTypedDay("3/4/2008", american, Today).Day, DayNumber(2008, 3, 4));
    EXPECT_EQ(ReadTypedDay("20/12", american, Today).Refusal, DateRefusal::NoSuchMonth);
    const DateWords japanese = Words(NumericDateOrder::YearMonthDay);
    EXPECT_EQ(ReadTypedDay("12/20", japanese, Today).Day, DayNumber(2026, 12, 20));
    EXPECT_EQ(ReadTypedDay("2008/3/4", japanese, Today).Day, DayNumber(2008, 3, 4));
}

// The reason quotes the refused word in typographic quotes with the surrounding blanks trimmed, as
// " next fri " shows. Blank or empty text gives the Empty refusal with an empty reason.
TEST(TypedDayTest, RefusalsSayWhy) {
    struct Case {
        const char* Text;
        DateRefusal Refusal;
        const char* Reason;
    };
    const Case cases[] = {
        {"31 February", DateRefusal::NotInMonth, "31 February does not exist"},
        {"31/02/2026", DateRefusal::NotInMonth, "31 February does not exist"},
        {"31/4", DateRefusal::NotInMonth, "31 April does not exist"},
        {"30.2.", DateRefusal::NotInMonth, "30 February does not exist"},
        {"29/2/2027", DateRefusal::NotInYear, "There is no 29 February in 2027"},
        {"20/13", DateRefusal::NoSuchMonth, "There is no month 13"},
        {"13/13/2008", DateRefusal::NoSuchMonth, "There is no month 13"},
        {"32 Jan", DateRefusal::NoSuchDay, "No month has a day 32"},
        {"0/1/2008", DateRefusal::NoSuchDay, "No month has a day 0"},
        {"4 Foo 2008", DateRefusal::NotAMonth,
         "\u201C"
         "Foo\u201D is not a month"},
        {"20 Dce", DateRefusal::NotAMonth,
         "\u201C"
         "Dce\u201D is not a month"},
        {"soon", DateRefusal::NotADate, "Not a date: \u201Csoon\u201D"},
        {" next fri ", DateRefusal::NotADate, "Not a date: \u201Cnext fri\u201D"},
        {"4/3/2008/1", DateRefusal::NotADate, "Not a date: \u201C4/3/2008/1\u201D"},
        {"4/3/12345", DateRefusal::YearOutOfRange, "The year must be from 100 to 9999"},
        {"1/1/0099", DateRefusal::YearOutOfRange, "The year must be from 100 to 9999"},
        {"", DateRefusal::Empty, ""},
        {"   ", DateRefusal::Empty, ""},
    };
    const DateWords words = Words();
    for (const auto& c : cases) {
        const TypedDay typed = ReadTypedDay(c.Text, words, Today);
        EXPECT_FALSE(typed.Day.has_value()) << c.Text;
        EXPECT_EQ(typed.Refusal, c.Refusal) << c.Text;
        EXPECT_EQ(DateRefusalText(typed), c.Reason) << c.Text;
    }
}

// 31 December 9999 is the last day that can be read. "+1" from the day before reaches it, but
// anything past it is refused as YearOutOfRange. A count as large as 9999999 is refused as
// NotADate instead.
TEST(TypedDayTest, NoDayBeyondTheLastYear) {
    const std::int32_t lastDay = DayNumber(9999, 12, 31);
    const DateWords words = Words();
    EXPECT_EQ(ReadTypedDay("+1", words, lastDay - 1).Day, lastDay);
    EXPECT_EQ(ReadTypedDay("+2", words, lastDay - 1).Refusal, DateRefusal::YearOutOfRange);
    EXPECT_EQ(ReadTypedDay("tomorrow", words, lastDay).Refusal, DateRefusal::YearOutOfRange);
    EXPECT_EQ(ReadTypedDay("1/1", words, lastDay).Refusal, DateRefusal::YearOutOfRange);
    EXPECT_EQ(ReadTypedDay("+9999999", words, Today).Refusal, DateRefusal::NotADate);
}

// Without a Fold, the upper-case non-ASCII spelling does not match the stored month name. With a
// Fold that lowers ASCII letters and this one two-byte letter, the same text reads as 4 March
// 2008.
TEST(TypedDayTest, TheCallersFoldingComparesTheWords) {
    DateWords words = Words();
    words.Months[2] = {"M\xC3\xA4rz"}; // März
    EXPECT_EQ(ReadTypedDay("4 M\xC3\x84RZ 2008", words, Today).Refusal, DateRefusal::NotAMonth);
    words.Fold = [](std::string_view word) {
        std::string folded;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word.substr(i, 2) == "\xC3\x84") { // Ä
                folded += "\xC3\xA4";
                ++i;
            } else {
                folded +=
                    static_cast<char>(word[i] >= 'A' && word[i] <= 'Z' ? word[i] + 32 : word[i]);
            }
        }
        return folded;
    };
    EXPECT_EQ(ReadTypedDay("4 M\xC3\x84RZ 2008", words, Today).Day, DayNumber(2008, 3, 4));
}

} // namespace
} // namespace vm
