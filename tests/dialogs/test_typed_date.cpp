/*
 * Tests how typed text becomes a day number through ReadTypedDate and ReadTypedDateReason, and how
 * DateBoxText and DueDateHint write dates back for a locale. Each table pairs a text with the
 * expected day, or with nullopt when the text must be refused, and puts the text in every failure
 * message. Numeric order follows the locale: British and German put the day first, American the
 * month. Texts without a year, weekday names and relative words are worked out from a fixed Today
 * that is passed in, so the expected days never move.
 */
#include "dialogs/typed_date.h"

#include <gtest/gtest.h>

#include "core/dates/day_number.h"

namespace vm {
namespace {

// Three locales fix the numeric order and the month and weekday names under test; German also
// covers dots after the day and month and umlauts in month names.
const QLocale British(QLocale::English, QLocale::UnitedKingdom);
const QLocale American(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

// A Wednesday.
const std::int32_t Today = DayNumber(2026, 12, 16);

TEST(TypedDateTest, BritishForms) {
    struct Case {
        const char* Text;
        std::optional<std::int32_t> Day;
    };
    const std::int32_t feb2 = DayNumber(2008, 2, 2);
    const std::int32_t mar4 = DayNumber(2008, 3, 4);
    // Month names ignore letter case and outer spaces, Sept and Sep both mean September, a leading
    // weekday is taken, and 30/12/1899 reads as day 0. Impossible days such as 29/02/2009 are
    // refused, as are an extra field, a five-digit year, a time and a quoted word.
    const Case cases[] = {
        {"02/02/2008", feb2},
        {"2/2/2008", feb2},
        {"04/03/2008", mar4},
        {"4-3-2008", mar4},
        {"4.3.2008", mar4},
        {"2008-03-04", mar4},
        {"2008/3/4", mar4},
        {"4 Mar 2008", mar4},
        {"4 mar 2008", mar4},
        {"4 March 2008", mar4},
        {"4-MAR-2008", mar4},
        {"March 4, 2008", mar4},
        {"Tuesday, 4 March 2008", mar4},
        {"  4 March 2008  ", mar4},
        {"1 Jan 1901", DayNumber(1901, 1, 1)},
        {"1 Sept 2008", DayNumber(2008, 9, 1)},
        {"1 Sep 2008", DayNumber(2008, 9, 1)},
        {"04/03/08", mar4},
        {"4/3/99", DayNumber(1999, 3, 4)},
        {"29/02/2008", DayNumber(2008, 2, 29)},
        {"30/12/1899", 0},
        {"29/02/2009", std::nullopt},
        {"31/04/2008", std::nullopt},
        {"13/13/2008", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"soon", std::nullopt},
        {"4 Foo 2008", std::nullopt},
        {"4/3/2008/1", std::nullopt},
        {"4/3/12345", std::nullopt},
        {"12:00:00 AM", std::nullopt},
        {"4 \"March\" 2008", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadTypedDate(QString::fromUtf8(c.Text), British), c.Day) << c.Text;
}

// What a student types, in three locales, against a fixed today.
TEST(TypedDateTest, DaysTypedInEachLocale) {
    // Every weekday case below counts from a Wednesday, so the test stops here if WeekdayOf does
    // not give 3 for Today.
    ASSERT_EQ(WeekdayOf(Today), 3);
    struct Case {
        QLocale Locale;
        const char* Text;
        std::optional<std::int32_t> Day;
    };
    const std::int32_t dec20 = DayNumber(2026, 12, 20);
    const std::int32_t friday = DayNumber(2026, 12, 18);
    // Yearless dates roll forward: 4/3 and 3 Sept have already passed in 2026, so they fall in
    // 2027, while 16/12 is Today itself. A weekday name gives the next such day after Today and
    // never Today itself: wed is Today + 7 and thurs is Today + 1. Relative words are taken in the
    // locale's language and in English, but not in another locale's language, as morgen in British
    // shows.
    const Case cases[] = {
        {British, "20/12", dec20},
        {British, "20 Dec", dec20},
        {British, "20 december", dec20},
        {British, "Dec 20", dec20},
        {British, "4/3", DayNumber(2027, 3, 4)},
        {British, "16/12", Today},
        {British, "today", Today},
        {British, "tomorrow", Today + 1},
        {British, "Tomorrow", Today + 1},
        {British, "fri", friday},
        {British, "Friday", friday},
        {British, "thurs", Today + 1},
        {British, "wed", Today + 7},
        {British, "next week", Today + 7},
        {British, "+3", Today + 3},
        {British, "02/02/2008", DayNumber(2008, 2, 2)},
        {British, "3 Sept", DayNumber(2027, 9, 3)},
        {British, "12/20", std::nullopt},
        {American, "12/20", dec20},
        {American, "Dec 20", dec20},
        {American, "20 Dec", dec20},
        {American, "3/4", DayNumber(2027, 3, 4)},
        {American, "fri", friday},
        {American, "next week", Today + 7},
        {American, "3/4/2008", DayNumber(2008, 3, 4)},
        {American, "20/12", std::nullopt},
        {German, "20.12.", dec20},
        {German, "20.12", dec20},
        {German, "20. Dez.", dec20},
        {German, "20. Dezember", dec20},
        {German, "20 DEZEMBER", dec20},
        {German, "4. M\u00E4rz", DayNumber(2027, 3, 4)},
        {German, "4. M\u00C4RZ 2008", DayNumber(2008, 3, 4)},
        {German, "Fr", friday},
        {German, "Fr.", friday},
        {German, "Freitag", friday},
        {German, "Do", Today + 1},
        {German, "Donnerstag, 17.12.2026", Today + 1},
        {German, "fri", friday}, // the program's own English
        {German, "tomorrow", Today + 1},
        {German, "heute", Today},
        {German, "Morgen", Today + 1},
        {German, "n\u00E4chste Woche", Today + 7},
        {British, "morgen", std::nullopt},
        {QLocale(QLocale::French, QLocale::France), "aujourd'hui", Today},
        {QLocale(QLocale::French, QLocale::France), "demain", Today + 1},
        {German, "+10", Today + 10},
        {German, "02.02.2008", DayNumber(2008, 2, 2)},
        {German, "31.02.", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadTypedDate(QString::fromUtf8(c.Text), c.Locale, Today), c.Day)
            << c.Text << " in " << c.Locale.name().toStdString();
    }
}

// ReadTypedDateReason gives a Reason that names what is wrong, or an empty Reason when the text
// reads as a day or is empty.
TEST(TypedDateTest, RefusedDatesSayWhy) {
    struct Case {
        // The locale is held by reference to the file's global locales, which outlive the table.
        const QLocale& Locale;
        const char* Text;
        const char* Reason;
    };
    const Case cases[] = {
        {British, "31/02", "31 February does not exist"},
        {German, "31.02.", "31 February does not exist"},
        {American, "2/31/2027", "31 February does not exist"},
        {British, "29/2/2027", "There is no 29 February in 2027"},
        {American, "20/12", "There is no month 20"},
        {British, "32 Jan", "No month has a day 32"},
        {British, "20 Dce",
         "\u201C"
         "Dce\u201D is not a month"},
        {British, "someday", "Not a date: \u201Csomeday\u201D"},
        {German, "n\u00E4chsten Montag", "Not a date: \u201Cn\u00E4chsten Montag\u201D"},
        {British, "", ""},
        {British, "fri", ""},
    };
    for (const auto& c : cases) {
        const TypedDateReading reading =
            ReadTypedDateReason(QString::fromUtf8(c.Text), c.Locale, Today);
        EXPECT_EQ(reading.Reason, QString::fromUtf8(c.Reason))
            << c.Text << " in " << c.Locale.name().toStdString();
        // A day comes back exactly when the reason is empty and the text is not, so empty text
        // gives neither a day nor a reason.
        EXPECT_EQ(reading.Day.has_value(), reading.Reason.isEmpty() && *c.Text != 0) << c.Text;
    }
}

// FromToday is set when the day depended on Today, as for a weekday or a yearless date, and it is
// clear when the text gives the full date.
TEST(TypedDateTest, OnlyDaysWorkedOutFromTodayAreMarkedSo) {
    EXPECT_TRUE(ReadTypedDateReason(QStringLiteral("fri"), British, Today).FromToday);
    EXPECT_TRUE(ReadTypedDateReason(QStringLiteral("20/12"), British, Today).FromToday);
    EXPECT_FALSE(ReadTypedDateReason(QStringLiteral("20/12/2026"), British, Today).FromToday);
}

// The example date follows the locale's own numeric order and separator, and the weekday uses the
// locale's short name.
TEST(TypedDateTest, TheHintFollowsTheLocale) {
    EXPECT_EQ(DueDateHint(British), QStringLiteral("Type a date such as 20/12, Fri or +3"));
    EXPECT_EQ(DueDateHint(American), QStringLiteral("Type a date such as 12/20, Fri or +3"));
    EXPECT_EQ(DueDateHint(German), QStringLiteral("Type a date such as 20.12., Fr or +3"));
    // A locale whose short dates name the month ("d MMM yyyy") has no numeric separator to
    // show; the example is then written as it would be typed, and it is taken.
    const QLocale plain = QLocale::c();
    EXPECT_EQ(DueDateHint(plain), QStringLiteral("Type a date such as 20 Dec, Fri or +3"));
    EXPECT_TRUE(ReadTypedDateReason(QStringLiteral("20 Dec"), plain, Today).Day.has_value());
}

TEST(TypedDateTest, AmericanDatesPutTheMonthFirst) {
    EXPECT_EQ(ReadTypedDate(QStringLiteral("3/4/2008"), American), DayNumber(2008, 3, 4));
    EXPECT_EQ(ReadTypedDate(QStringLiteral("3/4/2008"), British), DayNumber(2008, 4, 3));
    EXPECT_EQ(ReadTypedDate(QStringLiteral("4 March 2008"), American), DayNumber(2008, 3, 4));
    EXPECT_EQ(ReadTypedDate(QStringLiteral("13/4/2008"), American), std::nullopt);
}

// DateBoxText must give text that ReadTypedDate reads back as the same day in each locale, from
// small day numbers such as 1 and 2 up to years 1950 and 2100.
TEST(TypedDateTest, TheBoxTextReadsBackAsTheSameDay) {
    const std::int32_t days[] = {1,
                                 2,
                                 367,
                                 DayNumber(2008, 2, 2),
                                 DayNumber(2024, 12, 31),
                                 DayNumber(1950, 6, 1),
                                 DayNumber(2100, 1, 1)};
    for (const QLocale& locale : {British, American, QLocale(QLocale::German, QLocale::Germany)}) {
        for (const auto day : days) {
            const QString text = DateBoxText(day, locale);
            EXPECT_EQ(ReadTypedDate(text, locale), day)
                << text.toStdString() << " in " << locale.name().toStdString();
        }
    }
    // British pads the day and month to two digits and American does not, and day 0 writes as an
    // empty string.
    EXPECT_EQ(DateBoxText(DayNumber(2008, 2, 2), British), QStringLiteral("02/02/2008"));
    EXPECT_EQ(DateBoxText(DayNumber(2008, 3, 4), American), QStringLiteral("3/4/2008"));
    EXPECT_EQ(DateBoxText(0, British), QString());
}

// ReadTypedDate called with only the text reads in QLocale's default, so 3/4/2008 changes its
// meaning when the default changes; the default stays British afterwards.
TEST(TypedDateTest, FollowsTheDefaultLocale) {
    QLocale::setDefault(American);
    EXPECT_EQ(ReadTypedDate(QStringLiteral("3/4/2008")), DayNumber(2008, 3, 4));
    QLocale::setDefault(British);
    EXPECT_EQ(ReadTypedDate(QStringLiteral("3/4/2008")), DayNumber(2008, 4, 3));
}

} // namespace
} // namespace vm
