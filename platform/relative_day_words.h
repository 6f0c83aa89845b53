#pragma once

#include <QLocale>
#include <QString>

namespace vm {

// "today", "tomorrow" and "next week" in the locale's language, as the Unicode locale data
// (through ICU) words them: "heute", "morgen" and "nächste Woche" in German. English where
// the data has nothing for the language.
struct RelativeDayWords {
    QString Today;
    QString Tomorrow;
    QString NextWeek;
};
RelativeDayWords RelativeDayWordsOf(const QLocale& locale);

} // namespace vm
