#include "dialogs/typed_date.h"

#include <array>
#include <vector>

namespace vm {

namespace {

struct Token {
    QString Text;
    bool IsNumber = false;
};

std::optional<std::vector<Token>> Tokenise(const QString& text) {
    std::vector<Token> tokens;
    Token current;
    auto flush = [&] {
        if (!current.Text.isEmpty())
            tokens.push_back(current);
        current = Token{};
    };
    for (const QChar c : text) {
        if (c.isDigit()) {
            if (!current.Text.isEmpty() && !current.IsNumber)
                flush();
            current.IsNumber = true;
            current.Text += QChar(u'0' + c.digitValue()); // locales with their own digits
        } else if (c.isLetter()) {
            if (current.IsNumber)
                flush();
            current.Text += c;
        } else if (c.isSpace() || c == u'/' || c == u'-' || c == u'.' || c == u',') {
            flush();
        } else {
            return std::nullopt;
        }
    }
    flush();
    return tokens;
}

bool SameName(const QString& word, QString name) {
    if (name.endsWith(u'.'))
        name.chop(1);
    return !name.isEmpty() && word.compare(name, Qt::CaseInsensitive) == 0;
}

int MonthOfName(const QString& word, const QLocale& locale) {
    const std::array<QLocale, 2> locales = {locale, QLocale::c()};
    for (const auto& l : locales) {
        for (int month = 1; month <= 12; ++month) {
            for (const auto format : {QLocale::LongFormat, QLocale::ShortFormat}) {
                if (SameName(word, l.monthName(month, format)) ||
                    SameName(word, l.standaloneMonthName(month, format)))
                    return month;
            }
        }
    }
    return 0;
}

bool IsWeekdayName(const QString& word, const QLocale& locale) {
    const std::array<QLocale, 2> locales = {locale, QLocale::c()};
    for (const auto& l : locales) {
        for (int day = 1; day <= 7; ++day) {
            for (const auto format : {QLocale::LongFormat, QLocale::ShortFormat}) {
                if (SameName(word, l.dayName(day, format)) ||
                    SameName(word, l.standaloneDayName(day, format)))
                    return true;
            }
        }
    }
    return false;
}

std::optional<int> YearOf(const QString& digits) {
    const int value = digits.toInt();
    if (digits.size() > 4)
        return std::nullopt;
    if (digits.size() > 2)
        return value;
    const int current = QDate::currentDate().year();
    int year = current / 100 * 100 + value;
    if (year > current + 29)
        year -= 100;
    else if (year < current - 70)
        year += 100;
    return year;
}

std::optional<int> SmallNumber(const QString& digits) {
    if (digits.size() > 2)
        return std::nullopt;
    return digits.toInt();
}

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

// The order of day, month and year in the locale's short format.
Order ShortFormatOrder(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const auto day = format.indexOf(u'd');
    const auto month = format.indexOf(u'M');
    const auto year = format.indexOf(u'y');
    if (day < 0 || month < 0 || year < 0)
        return Order::DayMonthYear;
    if (year < month && month < day)
        return Order::YearMonthDay;
    if (month < day)
        return Order::MonthDayYear;
    return Order::DayMonthYear;
}

std::optional<QDate> MakeDate(std::optional<int> year, std::optional<int> month,
                              std::optional<int> day) {
    if (!year || !month || !day || *year < 100 || *year > 9999)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> ReadParts(const QString& text, const QLocale& locale) {
    auto tokens = Tokenise(text);
    if (!tokens)
        return std::nullopt;
    if (tokens->size() == 4 && !tokens->front().IsNumber &&
        IsWeekdayName(tokens->front().Text, locale))
        tokens->erase(tokens->begin());
    if (tokens->size() != 3)
        return std::nullopt;
    const Token& a = (*tokens)[0];
    const Token& b = (*tokens)[1];
    const Token& c = (*tokens)[2];

    if (a.IsNumber && b.IsNumber && c.IsNumber) {
        const Order order = a.Text.size() > 2 ? Order::YearMonthDay : ShortFormatOrder(locale);
        switch (order) {
        case Order::YearMonthDay:
            return MakeDate(YearOf(a.Text), SmallNumber(b.Text), SmallNumber(c.Text));
        case Order::MonthDayYear:
            return MakeDate(YearOf(c.Text), SmallNumber(a.Text), SmallNumber(b.Text));
        case Order::DayMonthYear:
            return MakeDate(YearOf(c.Text), SmallNumber(b.Text), SmallNumber(a.Text));
        }
        return std::nullopt;
    }
    if (!a.IsNumber && b.IsNumber && c.IsNumber) { // February 2, 2008
        const int month = MonthOfName(a.Text, locale);
        if (month == 0)
            return std::nullopt;
        return MakeDate(YearOf(c.Text), month, SmallNumber(b.Text));
    }
    if (a.IsNumber && !b.IsNumber && c.IsNumber) { // 2 Feb 2008, 2008 Feb 2
        const int month = MonthOfName(b.Text, locale);
        if (month == 0)
            return std::nullopt;
        if (a.Text.size() > 2)
            return MakeDate(YearOf(a.Text), month, SmallNumber(c.Text));
        return MakeDate(YearOf(c.Text), month, SmallNumber(a.Text));
    }
    return std::nullopt;
}

} // namespace

QDate DateOfDay(std::int32_t dayNumber) {
    return QDate(1899, 12, 30).addDays(dayNumber);
}

std::int32_t DayOfDate(const QDate& date) {
    return static_cast<std::int32_t>(QDate(1899, 12, 30).daysTo(date));
}

std::optional<std::int32_t> ReadTypedDate(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const auto date = ReadParts(trimmed, locale))
        return DayOfDate(*date);
    // Locale formats with other words or separators than the ones read above.
    for (const auto format : {QLocale::LongFormat, QLocale::ShortFormat}) {
        const QDate date = locale.toDate(trimmed, format);
        if (date.isValid() && date.year() >= 100 && date.year() <= 9999)
            return DayOfDate(date);
    }
    return std::nullopt;
}

QString DateBoxText(std::int32_t dayNumber, const QLocale& locale) {
    if (dayNumber == 0)
        return {};
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return locale.toString(DateOfDay(dayNumber), format);
}

} // namespace vm
