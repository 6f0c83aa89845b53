#include "dialogs/typed_date.h"

#include <gtest/gtest.h>

#include "core/dates/day_number.h"

namespace vm {
namespace {

const QLocale British(QLocale::English, QLocale::UnitedKingdom);
const QLocale American(QLocale::English, QLocale::UnitedStates);

TEST(TypedDateTest, BritishForms) {
    struct Case {
        const char* Text;
        std::optional<std::int32_t> Day;
    };
    const std::int32_t feb2 = DayNumber(2008, 2, 2);
    const std::int32_t mar4 = DayNumber(2008, 3, 4);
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
        {"4/3", std::nullopt},
        {"4/3/2008/1", std::nullopt},
        {"4/3/12345", std::nullopt},
        {"12:00:00 AM", std::nullopt},
        {"4 \"March\" 2008", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadTypedDate(QString::fromUtf8(c.Text), British), c.Day) << c.Text;
}

TEST(TypedDateTest, AmericanDatesPutTheMonthFirst) {
    EXPECT_EQ(ReadTypedDate(QStringLiteral("3/4/2008"), American), DayNumber(2008, 3, 4));
    EXPECT_EQ(ReadTypedDate(QStringLiteral("3/4/2008"), British), DayNumber(2008, 4, 3));
    EXPECT_EQ(ReadTypedDate(QStringLiteral("4 March 2008"), American), DayNumber(2008, 3, 4));
    EXPECT_EQ(ReadTypedDate(QStringLiteral("13/4/2008"), American), std::nullopt);
}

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
    EXPECT_EQ(DateBoxText(DayNumber(2008, 2, 2), British), QStringLiteral("02/02/2008"));
    EXPECT_EQ(DateBoxText(DayNumber(2008, 3, 4), American), QStringLiteral("3/4/2008"));
    EXPECT_EQ(DateBoxText(0, British), QString());
}

TEST(TypedDateTest, FollowsTheDefaultLocale) {
    QLocale::setDefault(American);
    EXPECT_EQ(ReadTypedDate(QStringLiteral("3/4/2008")), DayNumber(2008, 3, 4));
    QLocale::setDefault(British);
    EXPECT_EQ(ReadTypedDate(QStringLiteral("3/4/2008")), DayNumber(2008, 4, 3));
}

} // namespace
} // namespace vm
