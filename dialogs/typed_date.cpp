/*
 * Connects the locale-free date reader ReadTypedDay to Qt's locale: it gathers the locale's month,
 * weekday and relative-day words into DateWords, normalises typed text, and falls back to
 * QLocale's own parsing when the reader cannot place a word or a month. Days travel as int32 day
 * numbers counted from a fixed origin, converted to and from QDate by DateOfDay and DayOfDate,
 * with 0 meaning no date. DueDateHint and DateBoxText go the other way, writing examples and
 * stored days in the locale's short format so that the box reads back what it shows.
 */
#include "dialogs/typed_date.h"

#include "platform/relative_day_words.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace vm {

namespace {

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void AddName(std::vector<std::string>& names, const QString& name) {
    // Names are kept trimmed and once each, so long, short and standalone forms that coincide, and
    // English names equal to the locale's, take one entry.
    const std::string utf8 = Utf8(name.trimmed());
    if (!utf8.empty() && std::find(names.begin(), names.end(), utf8) == names.end())
        names.push_back(utf8);
}

// The order of day, month and year in the locale's short format.
NumericDateOrder ShortFormatOrder(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // indexOf finds the first place of each letter: "dd/MM/yyyy" gives 0, 3, 6 and reads as
    // DayMonthYear; "yyyy-MM-dd" gives year 0 < month 5 < day 8, YearMonthDay.
    const auto day = format.indexOf(u'd');
    const auto month = format.indexOf(u'M');
    const auto year = format.indexOf(u'y');
    // A format without one of the three letters falls back to DayMonthYear.
    if (day < 0 || month < 0 || year < 0)
        return NumericDateOrder::DayMonthYear;
    if (year < month && month < day)
        return NumericDateOrder::YearMonthDay;
    // Any other order with the month before the day, such as "M/d/yy", is MonthDayYear; a
    // year-first format with the day before the month lands on DayMonthYear.
    if (month < day)
        return NumericDateOrder::MonthDayYear;
    return NumericDateOrder::DayMonthYear;
}

// Digits of other scripts become ASCII digits and every kind of blank a plain one, so the
// reader sees the separators it knows.
QString PlainText(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        // digitValue maps digits of other scripts to their value, so an Arabic-Indic four becomes
        // '4'.
        if (c.isDigit())
            plain += QChar(u'0' + c.digitValue());
        else if (c == u'\'')
            plain += QChar(0x2019); // "aujourd'hui" as the locale data writes it
        else if (c.isSpace())
            plain += u' ';
        else
            plain += c;
    }
    return plain.trimmed();
}

} // namespace

DateWords LocaleDateWords(const QLocale& locale) {
    DateWords words;
    // The locale's names are added first, then the C locale's English ones, so each list starts
    // with the locale's own spelling.
    const std::array<QLocale, 2> locales = {locale, QLocale::c()};
    for (const auto& l : locales) {
        for (const auto format : {QLocale::LongFormat, QLocale::ShortFormat}) {
            for (int month = 1; month <= 12; ++month) {
                auto& names = words.Months[static_cast<std::size_t>(month - 1)];
                AddName(names, l.monthName(month, format));
                AddName(names, l.standaloneMonthName(month, format));
            }
            for (int day = 1; day <= 7; ++day) { // Qt counts from Monday, 7 is Sunday
                // day % 7 puts Sunday (7) at index 0 and Monday at 1, so Weekdays is indexed from
                // Sunday.
                auto& names = words.Weekdays[static_cast<std::size_t>(day % 7)];
                AddName(names, l.dayName(day, format));
                AddName(names, l.standaloneDayName(day, format));
            }
        }
    }
    const RelativeDayWords relative = RelativeDayWordsOf(locale);
    words.Today = {"today", Utf8(relative.Today)};
    words.Tomorrow = {"tomorrow", Utf8(relative.Tomorrow)};
    words.NextWeek = {"next week", Utf8(relative.NextWeek)};
    words.Order = ShortFormatOrder(locale);
    // Fold is how the reader compares words: Unicode case folding through QString, so "Mai" and
    // "MAI" fold to the same text.
    words.Fold = [](std::string_view word) {
        return Utf8(FromUtf8(word).toCaseFolded());
    };
    return words;
}

TypedDateReading ReadTypedDateReason(const QString& text, const QLocale& locale,
                                     std::int32_t today) {
    return ReadTypedDateReason(text, LocaleDateWords(locale), locale, today);
}

TypedDateReading ReadTypedDateReason(const QString& text, const DateWords& words,
                                     const QLocale& locale, std::int32_t today) {
    const QString plain = PlainText(text);
    const TypedDay typed = ReadTypedDay(Utf8(plain), words, today);
    if (typed.Day)
        return {typed.Day, {}, typed.FromToday};
    // Only these two refusals are retried with QLocale; any other refusal keeps the reader's
    // reason.
    if (typed.Refusal == DateRefusal::NotADate || typed.Refusal == DateRefusal::NotAMonth) {
        // Locale formats with other words or separators than the reader knows.
        for (const auto format : {QLocale::LongFormat, QLocale::ShortFormat}) {
            // The original trimmed text goes to QLocale, so the locale parses its own digits and
            // blanks itself.
            const QDate date = locale.toDate(text.trimmed(), format);
            // A parsed year outside 100..9999 is not taken.
            if (date.isValid() && date.year() >= 100 && date.year() <= 9999)
                return {DayOfDate(date), {}, false};
        }
    }
    // On failure the reason is always the reader's refusal, even when the locale formats were
    // tried as well.
    return {std::nullopt, FromUtf8(DateRefusalText(typed)), false};
}

std::optional<std::int32_t> ReadTypedDate(const QString& text, const QLocale& locale,
                                          std::int32_t today) {
    return ReadTypedDateReason(text, locale, today).Day;
}

QString DueDateHint(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QChar separator = u'/';
    for (const QChar c : format) {
        // The first non-letter in the short format is the separator: "dd.MM.yy" gives '.',
        // "M/d/yy" gives '/'; a format without one keeps '/'.
        if (!c.isLetter()) {
            separator = c;
            break;
        }
    }
    // YearMonthDay counts as not day-first, so such locales get the month-first example "12/20".
    const bool dayFirst = ShortFormatOrder(locale) == NumericDateOrder::DayMonthYear;
    QString example;
    if (format.contains(QStringLiteral("MMM"))) {
        // A locale that writes its month by name ("d MMM yyyy"): "20 Dec".
        const QString december = locale.monthName(12, QLocale::ShortFormat);
        example = dayFirst ? QStringLiteral("20 ") + december : december + QStringLiteral(" 20");
    } else {
        example = dayFirst ? QStringLiteral("20") + separator + QStringLiteral("12")
                           : QStringLiteral("12") + separator + QStringLiteral("20");
        if (separator == u'.')
            example += separator; // "20.12." as German dates are written
    }
    // dayName(5) is Friday in Qt's count from Monday; a trailing dot of an abbreviation is
    // dropped.
    QString friday = locale.dayName(5, QLocale::ShortFormat);
    if (friday.endsWith(u'.'))
        friday.chop(1);
    return QStringLiteral("Type a date such as ") + example + QStringLiteral(", ") + friday +
           QStringLiteral(" or +3");
}

QDate DateOfDay(std::int32_t dayNumber) {
    // Day 0 is the date built here and each day number counts days from it; negative numbers fall
    // before it.
    return QDate(1899, 12, 30).addDays(dayNumber);
}

std::int32_t DayOfDate(const QDate& date) {
    return static_cast<std::int32_t>(QDate(1899, 12, 30).daysTo(date));
}

QString DateBoxText(std::int32_t dayNumber, const QLocale& locale) {
    // Only 0 is treated as no date.
    if (dayNumber == 0)
        return {};
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Widening "yy": "dd/MM/yy" becomes "dd/MM/yyyy", so the year reads back without guessing the
    // century.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return locale.toString(DateOfDay(dayNumber), format);
}

} // namespace vm
