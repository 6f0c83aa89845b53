/*
 * Runs WeekdayName, ShortDateText and DueDateTipText on each row's day number and locale, and
 * expects the tip to be the weekday, a space and the short date.
 */
#include "platform/locale_texts.h"

#include <QLocale>
#include <gtest/gtest.h>

#include "tests/support/qstring_printer.h"

namespace vm {
namespace {

// One row of the table. As the rows show, day 0 is 30/12/1899, so 1 is the next day and -1 the day
// before.
struct LocaleCase {
    QLocale::Language Language;
    QLocale::Territory Territory;
    std::int32_t Day;
    const char* Weekday;
    const char* ShortDate;
};

class LocaleTextsTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTextsTest, WeekdayShortDateAndTip) {
    const LocaleCase& param = GetParam();
    const QLocale locale(param.Language, param.Territory);
    const QString weekday = QString::fromUtf8(param.Weekday);
    const QString shortDate = QString::fromUtf8(param.ShortDate);
    EXPECT_EQ(WeekdayName(param.Day, locale), weekday) << param.Day;
    EXPECT_EQ(ShortDateText(param.Day, locale), shortDate) << param.Day;
    EXPECT_EQ(DueDateTipText(param.Day, locale), weekday + u' ' + shortDate) << param.Day;
}

// Rows cover the UK, US and German short forms of one day, day 0 and the days on either side of
// it, and a leap day.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleTextsTest,
    testing::Values(
        LocaleCase{QLocale::English, QLocale::UnitedKingdom, 39480, "Saturday", "02/02/2008"},
        LocaleCase{QLocale::English, QLocale::UnitedStates, 39480, "Saturday", "2/2/08"},
        LocaleCase{QLocale::English, QLocale::UnitedKingdom, 0, "Saturday", "30/12/1899"},
        LocaleCase{QLocale::English, QLocale::UnitedKingdom, 1, "Sunday", "31/12/1899"},
        LocaleCase{QLocale::English, QLocale::UnitedKingdom, -1, "Friday", "29/12/1899"},
        LocaleCase{QLocale::English, QLocale::UnitedKingdom, 36585, "Tuesday", "29/02/2000"},
        LocaleCase{QLocale::English, QLocale::UnitedKingdom, 45348, "Monday", "26/02/2024"},
        LocaleCase{QLocale::German, QLocale::Germany, 39480, "Samstag", "02.02.08"}));

} // namespace
} // namespace vm
