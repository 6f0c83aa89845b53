/*
 * Tests the keyboard rules of the date selector without any widget. MoveDay turns a day number and
 * a DayMove into a new day number, and DayMoveOfKey maps a key and the Control state to a move or
 * to nothing. Dates are written as civil dates and converted with DayNumber and DateOfDayNumber on
 * both sides, so each case reads as a calendar fact. The cases fix leap years, month-end clamping
 * and the limits between December 1899 and January 2100.
 */
#include "dialogs/day_key_rules.h"

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include "core/dates/day_number.h"

namespace vm {
namespace {

TEST(DayKeyRulesTest, EachKeyMovesTheDayByItsRule) {
    struct Case {
        const char* Name;
        CivilDate From;
        DayMove Move;
        CivilDate To;
    };
    // Only the Today move reads this day; the case list expects every other move to give the same
    // result whatever today is.
    const CivilDate today{2026, 12, 13};
    // Month moves keep the day of the month and clamp it to the target month's length, so 31
    // January 2008 goes to 29 February and 31 January 2009 goes to 28 February.
    const Case cases[] = {
        {"a day back within the month", {2008, 3, 14}, DayMove::PreviousDay, {2008, 3, 13}},
        {"a day back over the month's start", {2008, 3, 1}, DayMove::PreviousDay, {2008, 2, 29}},
        {"a day on over a leap February's end", {2008, 2, 28}, DayMove::NextDay, {2008, 2, 29}},
        {"a day on from the 29th", {2008, 2, 29}, DayMove::NextDay, {2008, 3, 1}},
        {"a day on over a common February's end", {2009, 2, 28}, DayMove::NextDay, {2009, 3, 1}},
        {"a day on over the year's end", {2008, 12, 31}, DayMove::NextDay, {2009, 1, 1}},
        {"a day back over the year's start", {2009, 1, 1}, DayMove::PreviousDay, {2008, 12, 31}},
        {"a week up over the month's start", {2008, 3, 3}, DayMove::PreviousWeek, {2008, 2, 25}},
        {"a week down over the year's end", {2008, 12, 29}, DayMove::NextWeek, {2009, 1, 5}},
        {"a month on keeps the day", {2008, 3, 14}, DayMove::NextMonth, {2008, 4, 14}},
        {"a month on from the 31st is clamped", {2008, 1, 31}, DayMove::NextMonth, {2008, 2, 29}},
        {"a month on in a common year", {2009, 1, 31}, DayMove::NextMonth, {2009, 2, 28}},
        {"a month back from the 31st", {2008, 3, 31}, DayMove::PreviousMonth, {2008, 2, 29}},
        {"a month back over the year's start",
         {2009, 1, 15},
         DayMove::PreviousMonth,
         {2008, 12, 15}},
        {"a month on over the year's end", {2008, 12, 31}, DayMove::NextMonth, {2009, 1, 31}},
        {"a month back from a leap day", {2008, 2, 29}, DayMove::PreviousMonth, {2008, 1, 29}},
        {"1900 is not a leap year", {1900, 1, 31}, DayMove::NextMonth, {1900, 2, 28}},
        {"2000 is a leap year", {2000, 1, 30}, DayMove::NextMonth, {2000, 2, 29}},
        {"home goes to today", {2008, 3, 14}, DayMove::Today, today},
        // The month buttons' limits hold for the keys too.
        {"no month before January 1900's first",
         {1900, 1, 1},
         DayMove::PreviousMonth,
         {1900, 1, 1}},
        {"December 1899 from mid-January 1900",
         {1900, 1, 15},
         DayMove::PreviousMonth,
         {1899, 12, 15}},
        {"no month after January 2100", {2100, 1, 5}, DayMove::NextMonth, {2100, 1, 5}},
        {"January 2100 from December 2099", {2099, 12, 31}, DayMove::NextMonth, {2100, 1, 31}},
        {"no day before December 1899", {1899, 12, 1}, DayMove::PreviousDay, {1899, 12, 1}},
        {"no week before December 1899", {1899, 12, 3}, DayMove::PreviousWeek, {1899, 12, 1}},
        {"no day after January 2100", {2100, 1, 31}, DayMove::NextDay, {2100, 1, 31}},
        {"no week after January 2100", {2100, 1, 28}, DayMove::NextWeek, {2100, 1, 31}},
    };
    // At the limits the moves differ. A day or week move clamps into 1 December 1899 to 31 January
    // 2100, so a week back from 3 December gives 1 December. A month move that would leave the
    // range returns the starting day unchanged.
    const std::int32_t todayNumber = DayNumber(today.Year, today.Month, today.Day);
    for (const Case& c : cases) {
        const std::int32_t from = DayNumber(c.From.Year, c.From.Month, c.From.Day);
        // Each result is converted back to a civil date, so a wrong day number shows up as a wrong
        // year, month or day.
        const CivilDate to = DateOfDayNumber(MoveDay(from, c.Move, todayNumber));
        EXPECT_EQ(to.Year, c.To.Year) << c.Name;
        EXPECT_EQ(to.Month, c.To.Month) << c.Name;
        EXPECT_EQ(to.Day, c.To.Day) << c.Name;
    }
}

TEST(DayKeyRulesTest, KeysAndTheirMoves) {
    struct Case {
        int Key;
        bool Control;
        std::optional<DayMove> Move;
    };
    // Control changes only Left and Right, so Up with Control is still a week back. Keys without a
    // rule, such as Return or A, give no move at all.
    const Case cases[] = {
        {Qt::Key_Left, false, DayMove::PreviousDay},
        {Qt::Key_Right, false, DayMove::NextDay},
        {Qt::Key_Up, false, DayMove::PreviousWeek},
        {Qt::Key_Down, false, DayMove::NextWeek},
        {Qt::Key_Left, true, DayMove::PreviousMonth},
        {Qt::Key_Right, true, DayMove::NextMonth},
        {Qt::Key_PageUp, false, DayMove::PreviousMonth},
        {Qt::Key_PageDown, false, DayMove::NextMonth},
        {Qt::Key_Home, false, DayMove::Today},
        {Qt::Key_Up, true, DayMove::PreviousWeek},
        {Qt::Key_Return, false, std::nullopt},
        {Qt::Key_A, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayMoveOfKey(c.Key, c.Control), c.Move) << c.Key << " " << c.Control;
}

} // namespace
} // namespace vm
