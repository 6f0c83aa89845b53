#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// The order of day, month and year in an all-numeric date such as "4/3/2008".
enum class NumericDateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The words of the user's language that a typed date may hold, given by the caller (the
// windows take them from the locale). Each name is compared after Fold, with a final "."
// ignored, so "Dez." and "dez" are the same word; a word of three or more letters that
// begins only one month's (or weekday's) full name stands for it too ("Thurs", "Sept").
struct DateWords {
    std::array<std::vector<std::string>, 12> Months;  // January first
    std::array<std::vector<std::string>, 7> Weekdays; // Sunday first
    // Whole phrases, each word compared on its own: "today", "next week".
    std::vector<std::string> Today;
    std::vector<std::string> Tomorrow;
    std::vector<std::string> NextWeek;
    NumericDateOrder Order = NumericDateOrder::DayMonthYear;
    // Makes two spellings of one word equal (case folding); ASCII lower case when unset.
    std::function<std::string(std::string_view)> Fold;
};

enum class DateRefusal {
    None,
    Empty,          // nothing typed
    NotADate,       // the text as a whole does not read as a date
    NotAMonth,      // a word where the month belongs that names no month
    NoSuchMonth,    // a month number outside 1 to 12
    NoSuchDay,      // a day number outside 1 to 31
    NotInMonth,     // a day the month never has: 31 April, 30 February
    NotInYear,      // 29 February of a year that is not a leap year
    YearOutOfRange, // outside 100 to 9999
};

struct TypedDay {
    std::optional<std::int32_t> Day;
    DateRefusal Refusal = DateRefusal::None;
    // The day was worked out from today: a day's name, a day and month without a year, a
    // count of days ahead. The box then shows the day it stands for.
    bool FromToday = false;
    std::string Word; // the word or the text that was refused, as typed
    int Year = 0;     // the parts of a refused date; 0 when not typed
    int Month = 0;
    int DayOfMonth = 0;
};

// Reads a typed due date against today's DayNumber. Accepted, in any letter case:
//  - day, month and year separated by blanks, "/", "-", "." or ",", the month as a number or
//    a name, a leading month name ("February 2, 2008"), a four-digit year first for
//    year-month-day; all-numeric dates in the words' Order; a leading weekday is ignored;
//  - the same without the year ("20/12", "20 Dec", "Dec 20"): the next such day, today
//    included; 29 February is the next one that exists;
//  - a one- or two-digit year: the year with that ending within 70 years before and 29
//    years after today's year; years run from 100 to 9999;
//  - today, tomorrow, and "next week" as today + 7;
//  - a weekday's name: the next such day after today, so on a Friday "fri" is a week ahead
//    (today has its own word);
//  - "+3": three days after today.
TypedDay ReadTypedDay(std::string_view text, const DateWords& words, std::int32_t today);

// Why a typed date was refused, in plain words: "31 February does not exist", "Not a date:
// "soon"". Empty for an accepted day and for an empty text.
std::string DateRefusalText(const TypedDay& typed);

} // namespace vm
