#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/dates/day_number.h"
#include "core/dates/typed_day.h"

namespace vm {

// The names a typed date may use in this locale: its month and weekday names, long, short
// and standalone, with the English ones (the program's own language) beside them; "today",
// "tomorrow" and "next week" in English and in the locale's language; and the locale's
// order of day and month in numeric dates.
DateWords LocaleDateWords(const QLocale& locale);

struct TypedDateReading {
    std::optional<std::int32_t> Day;
    // Why the text is not a date, in plain words; empty for a date and for an empty box.
    QString Reason;
    // The day was worked out from today ("fri", "20/12", "+3").
    bool FromToday = false;
};

// Reads a typed due date by the rules of ReadTypedDay (core/dates/typed_day.h) with the
// locale's words, then by the locale's own short and long formats.
TypedDateReading ReadTypedDateReason(const QString& text, const QLocale& locale,
                                     std::int32_t today);
// The same with the locale's words gathered before (LocaleDateWords), for a box checked
// many times a second.
TypedDateReading ReadTypedDateReason(const QString& text, const DateWords& words,
                                     const QLocale& locale, std::int32_t today);
std::optional<std::int32_t> ReadTypedDate(const QString& text, const QLocale& locale = QLocale(),
                                          std::int32_t today = TodayDayNumber());

// What the empty due-date box asks for, with examples in the locale's order and names:
// "Type a date such as 20/12, Fri or +3".
QString DueDateHint(const QLocale& locale = QLocale());

// The due-date box's text: the locale's short date with the year always in four digits, so
// the box reads back as the same day; DayNumber 0 (no date) is an empty box.
QString DateBoxText(std::int32_t dayNumber, const QLocale& locale = QLocale());

QDate DateOfDay(std::int32_t dayNumber);
std::int32_t DayOfDate(const QDate& date);

} // namespace vm
