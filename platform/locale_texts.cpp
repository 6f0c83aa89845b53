/*
 * Turns a day number, counted in whole days from a fixed base date, into locale texts: the weekday
 * name, the short date, and both joined for a due-date tooltip.
 */
#include "platform/locale_texts.h"

#include <QDate>

namespace vm {
namespace {

QDate DateOfDay(std::int32_t dayNumber) {
    // Negative day numbers give days before the base.
    return QDate(1899, 12, 30).addDays(dayNumber);
}

} // namespace

QString WeekdayName(std::int32_t dayNumber, const QLocale& locale) {
    return locale.dayName(DateOfDay(dayNumber).dayOfWeek(), QLocale::LongFormat);
}

QString ShortDateText(std::int32_t dayNumber, const QLocale& locale) {
    return locale.toString(DateOfDay(dayNumber), QLocale::ShortFormat);
}

QString DueDateTipText(std::int32_t dayNumber, const QLocale& locale) {
    return WeekdayName(dayNumber, locale) + u' ' + ShortDateText(dayNumber, locale);
}

} // namespace vm
