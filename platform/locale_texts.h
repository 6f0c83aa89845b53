#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

namespace vm {

// Texts that follow the system's locale. Tests pass a fixed locale.
QString WeekdayName(std::int32_t dayNumber, const QLocale& locale = QLocale::system());
QString ShortDateText(std::int32_t dayNumber, const QLocale& locale = QLocale::system());
// The due-date tooltip of a bar: the full weekday name, a blank and the short date.
QString DueDateTipText(std::int32_t dayNumber, const QLocale& locale = QLocale::system());

} // namespace vm
