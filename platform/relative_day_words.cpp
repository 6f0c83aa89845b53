/*
 * Asks ICU's relative date formatter for the locale's words for today, tomorrow and next week, and
 * keeps the English word for any that the formatter cannot give.
 */
#include "platform/relative_day_words.h"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>

namespace vm {

namespace {

QString Phrase(const icu::RelativeDateTimeFormatter& formatter, UDateDirection direction,
               UDateAbsoluteUnit unit, const QString& english) {
    icu::UnicodeString text;
    UErrorCode status = U_ZERO_ERROR;
    formatter.format(direction, unit, text, status);
    // A failed or empty format keeps the English fallback, so each word falls back on its own.
    if (U_FAILURE(status) || text.isEmpty())
        return english;
    // ICU holds text as 16-bit UTF-16 units, the same layout as QChar, so the buffer converts
    // without re-encoding.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

RelativeDayWords RelativeDayWordsOf(const QLocale& locale) {
    RelativeDayWords words{QStringLiteral("today"), QStringLiteral("tomorrow"),
                           QStringLiteral("next week")};
    UErrorCode status = U_ZERO_ERROR;
    const icu::RelativeDateTimeFormatter formatter(icu::Locale(locale.name().toUtf8().constData()),
                                                   status);
    // If no formatter can be made for the locale, all three words stay English.
    if (U_FAILURE(status))
        return words;
    words.Today = Phrase(formatter, UDAT_DIRECTION_THIS, UDAT_ABSOLUTE_DAY, words.Today);
    words.Tomorrow = Phrase(formatter, UDAT_DIRECTION_NEXT, UDAT_ABSOLUTE_DAY, words.Tomorrow);
    words.NextWeek = Phrase(formatter, UDAT_DIRECTION_NEXT, UDAT_ABSOLUTE_WEEK, words.NextWeek);
    return words;
}

} // namespace vm
