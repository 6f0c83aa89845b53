#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace vm {

// Reads a typed due date. Accepted, after trimming and regardless of case:
//  - the locale's short and long date formats ("02/02/2008", "Saturday, 2 February 2008");
//  - ISO yyyy-mm-dd ("2008-02-02");
//  - day, month and year separated by blanks, "/", "-", "." or ",", the month as a number, a
//    short or a full month name ("2.2.2008", "2 Feb 2008", "2 February 2008"); all-numeric
//    dates take their day and month order from the locale's short format (month first in
//    en_US), a month name may also lead ("February 2, 2008"), a four-digit year in front
//    means year-month-day, and a leading weekday name is ignored;
//  - a one- or two-digit year in any of these: the year of that ending that lies within 70
//    years before and 29 years after the current year ("08" is 2008, "99" 1999).
// Years run from 100 to 9999. Nothing for any other text.
std::optional<std::int32_t> ReadTypedDate(const QString& text, const QLocale& locale = QLocale());

// The due-date box's text: the locale's short date with the year always in four digits, so
// the box reads back as the same day; DayNumber 0 (no date) is an empty box.
QString DateBoxText(std::int32_t dayNumber, const QLocale& locale = QLocale());

QDate DateOfDay(std::int32_t dayNumber);
std::int32_t DayOfDate(const QDate& date);

} // namespace vm
