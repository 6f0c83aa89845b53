/*
 * Parses a typed due date against a given today into a TypedDay that holds either the day number
 * or the reason it was refused. Tokenise cuts the text into runs of digits and runs of letters.
 * Read handles "+N", whole phrases and weekday names, drops a leading weekday and passes the rest
 * to ReadParts, which sorts two or three tokens by which are numbers and how long they are.
 * FullDate and WithoutYear check month and day ranges and build the result, while Find matches
 * month and weekday words against the caller's DateWords. A Reader borrows the DateWords and lives
 * for one ReadTypedDay call only.
 */
#include "core/dates/typed_day.h"

#include "core/dates/day_number.h"
#include "core/text/ascii_text.h"

#include <algorithm>

namespace vm {

namespace {

// Bounds of an accepted year; a relative day after 31 December of LastYear is refused as well.
constexpr int FirstYear = 100;
constexpr int LastYear = 9999;

struct Token {
    std::string Text;
    bool IsNumber = false;
};

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWordByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as letters, so the UTF-8 bytes of a name such as "März" stay inside
    // one word.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || byte >= 0x80;
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '/' || c == '-' || c == '.' || c == ',';
}

// Nothing when a character belongs to no date.
std::optional<std::vector<Token>> Tokenise(std::string_view text) {
    std::vector<Token> tokens;
    Token current;
    auto flush = [&] {
        if (!current.Text.empty())
            tokens.push_back(current);
        current = Token{};
    };
    // A change between digits and letters ends a token without any separator, so "dec20" gives
    // "dec" and "20". Any character that is neither digit, letter nor separator refuses the whole
    // text.
    for (const char c : text) {
        if (IsAsciiDigit(c)) {
            if (!current.Text.empty() && !current.IsNumber)
                flush();
            current.IsNumber = true;
            current.Text += c;
        } else if (IsWordByte(c)) {
            if (current.IsNumber)
                flush();
            current.Text += c;
        } else if (IsSeparator(c)) {
            flush();
        } else {
            return std::nullopt;
        }
    }
    flush();
    return tokens;
}

// The value of a run of digits; runs too long for a date read as a large number.
std::int64_t NumberOf(const std::string& digits) {
    std::int64_t value = 0;
    for (const char c : digits) {
        // Stopping once past a billion keeps the value from overflowing; such a value then fails
        // every later range check.
        value = value * 10 + (c - '0');
        if (value > 1'000'000'000)
            return value;
    }
    return value;
}

std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Counts UTF-8 characters, not bytes, by skipping continuation bytes, so the
        // three-character minimum in Find holds for "mär" too.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

class Reader {
public:
    Reader(const DateWords& words, std::int32_t today) : m_words(words), m_today(today) {}

    TypedDay Read(std::string_view text) const;

private:
    std::string Fold(std::string_view word) const {
        return m_words.Fold ? m_words.Fold(word) : AsciiLower(word);
    }
    std::string NameKey(std::string_view name) const {
        std::string key = Fold(name);
        // Trailing dots are dropped so that "Dez." and "dez" give one key.
        while (!key.empty() && key.back() == '.')
            key.pop_back();
        return key;
    }
    // The index of the list of names the word names: exactly, else as the beginning of
    // names of one entry only. -1 for none.
    template <std::size_t N>
    int Find(const std::string& word, const std::array<std::vector<std::string>, N>& lists) const;
    // Find is 0-based, so a month comes back as 1 to 12 and 0 for none; a weekday stays 0 (Sunday)
    // to 6, with -1 for none.
    int MonthOfWord(const std::string& word) const { return Find(word, m_words.Months) + 1; }
    int WeekdayOfWord(const std::string& word) const { return Find(word, m_words.Weekdays); }
    bool IsPhrase(const std::vector<Token>& tokens, const std::vector<std::string>& phrases) const;

    TypedDay Relative(std::int64_t daysAhead) const;
    TypedDay FullDate(std::optional<int> year, std::int64_t month, std::int64_t day) const;
    TypedDay WithoutYear(std::int64_t month, std::int64_t day) const;
    std::optional<int> YearOf(const std::string& digits) const;
    TypedDay ReadParts(const std::vector<Token>& tokens) const;

    const DateWords& m_words;
    std::int32_t m_today;
};

TypedDay Refused(DateRefusal refusal, std::string word = {}) {
    TypedDay typed;
    typed.Refusal = refusal;
    typed.Word = std::move(word);
    return typed;
}

TypedDay RefusedDate(DateRefusal refusal, int year, std::int64_t month, std::int64_t day) {
    TypedDay typed = Refused(refusal);
    typed.Year = year;
    typed.Month = static_cast<int>(std::min<std::int64_t>(month, 1'000'000'000));
    typed.DayOfMonth = static_cast<int>(std::min<std::int64_t>(day, 1'000'000'000));
    return typed;
}

TypedDay Accepted(std::int32_t day, bool fromToday) {
    TypedDay typed;
    typed.Day = day;
    typed.FromToday = fromToday;
    return typed;
}

template <std::size_t N>
int Reader::Find(const std::string& word,
                 const std::array<std::vector<std::string>, N>& lists) const {
    // An exact match in any list wins before prefixes are tried, so a full name that also begins
    // another entry's name still finds its own entry.
    const std::string key = NameKey(word);
    if (key.empty())
        return -1;
    for (std::size_t i = 0; i < N; ++i) {
        for (const auto& name : lists[i]) {
            if (NameKey(name) == key)
                return static_cast<int>(i);
        }
    }
    // In the prefix search, keys under three characters never match, and a prefix that begins
    // names of two entries matches none. With English month names "ju" gives -1 and "sep" gives 8.
    if (CharacterCount(key) < 3)
        return -1;
    int found = -1;
    for (std::size_t i = 0; i < N; ++i) {
        const bool begins = std::any_of(lists[i].begin(), lists[i].end(), [&](const auto& name) {
            return NameKey(name).starts_with(key);
        });
        if (!begins)
            continue;
        if (found >= 0)
            return -1; // "jui" begins both juin and juillet
        found = static_cast<int>(i);
    }
    return found;
}

bool Reader::IsPhrase(const std::vector<Token>& tokens,
                      const std::vector<std::string>& phrases) const {
    for (const auto& phrase : phrases) {
        // Each phrase is cut like the typed text, so "next week" needs the same two words in
        // order, with any separators between them.
        const auto words = Tokenise(phrase);
        if (!words || words->size() != tokens.size() || words->empty())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < tokens.size() && same; ++i)
            same = NameKey((*words)[i].Text) == NameKey(tokens[i].Text);
        if (same)
            return true;
    }
    return false;
}

TypedDay Reader::Relative(std::int64_t daysAhead) const {
    const std::int64_t day = static_cast<std::int64_t>(m_today) + daysAhead;
    // daysAhead is at most 999999, which six digits allow after "+", so the sum stays well inside
    // int64. Only the top of the year range needs checking.
    if (day > DayNumber(LastYear, 12, 31))
        return Refused(DateRefusal::YearOutOfRange);
    return Accepted(static_cast<std::int32_t>(day), true);
}

std::optional<int> Reader::YearOf(const std::string& digits) const {
    if (digits.size() > 4)
        return std::nullopt;
    // Three- or four-digit years stand as typed, so "0099" is 99 and is refused later; shorter
    // ones take the nearest century.
    const int value = static_cast<int>(NumberOf(digits));
    if (digits.size() > 2)
        return value;
    const int current = DateOfDayNumber(m_today).Year;
    int year = current / 100 * 100 + value;
    // With today in 2025, "54" stays 2054, "55" gives 2055, more than 29 years ahead, and so 1955,
    // and "30" gives 2030.
    if (year > current + 29)
        year -= 100;
    else if (year < current - 70)
        year += 100;
    return year;
}

TypedDay Reader::FullDate(std::optional<int> year, std::int64_t month, std::int64_t day) const {
    if (!year || *year < FirstYear || *year > LastYear)
        return Refused(DateRefusal::YearOutOfRange);
    if (month < 1 || month > 12)
        return RefusedDate(DateRefusal::NoSuchMonth, *year, month, day);
    if (day < 1 || day > 31)
        return RefusedDate(DateRefusal::NoSuchDay, *year, month, day);
    const int m = static_cast<int>(month);
    const int d = static_cast<int>(day);
    // Day 1 to 31 is known here. 29 February of a non-leap year is NotInYear; any other day past
    // the month's end, such as 31 April, is NotInMonth.
    if (d > DaysInMonth(*year, m)) {
        const bool leapDay = m == 2 && d == 29;
        return RefusedDate(leapDay ? DateRefusal::NotInYear : DateRefusal::NotInMonth, *year, m, d);
    }
    return Accepted(DayNumber(*year, m, d), false);
}

TypedDay Reader::WithoutYear(std::int64_t month, std::int64_t day) const {
    if (month < 1 || month > 12)
        return RefusedDate(DateRefusal::NoSuchMonth, 0, month, day);
    if (day < 1 || day > 31)
        return RefusedDate(DateRefusal::NoSuchDay, 0, month, day);
    const int m = static_cast<int>(month);
    const int d = static_cast<int>(day);
    if (d > DaysInMonth(2000, m)) // 2000 was a leap year: the longest each month gets
        return RefusedDate(DateRefusal::NotInMonth, 0, m, d);
    // The next such day, today included; a 29 February can be up to eight years away.
    const int thisYear = DateOfDayNumber(m_today).Year;
    // Starts in today's year and skips days already past, so on 25 December 2025 "20 Dec" gives 20
    // December 2026. Eight years cover the longest gap between leap days, such as 2096 to 2104.
    for (int year = thisYear; year <= thisYear + 8 && year <= LastYear; ++year) {
        if (d <= DaysInMonth(year, m) && DayNumber(year, m, d) >= m_today)
            return Accepted(DayNumber(year, m, d), true);
    }
    return Refused(DateRefusal::YearOutOfRange);
}

TypedDay Reader::Read(std::string_view text) const {
    const std::string_view trimmed = Trim(text, WhiteSpace);
    if (trimmed.empty())
        return Refused(DateRefusal::Empty);
    const std::string whole(trimmed);

    // After "+", blanks may follow the sign, and at most six digits are taken.
    if (trimmed.front() == '+') {
        const std::string_view count = Trim(trimmed.substr(1), WhiteSpace);
        if (count.empty() || count.size() > 6 ||
            !std::all_of(count.begin(), count.end(), IsAsciiDigit))
            return Refused(DateRefusal::NotADate, whole);
        return Relative(NumberOf(std::string(count)));
    }

    auto tokens = Tokenise(trimmed);
    if (!tokens || tokens->empty())
        return Refused(DateRefusal::NotADate, whole);

    // A text with no digit can only be one of the phrases or a single weekday name.
    const bool onlyWords = std::none_of(tokens->begin(), tokens->end(),
                                        [](const Token& token) { return token.IsNumber; });
    if (onlyWords) {
        if (IsPhrase(*tokens, m_words.Today))
            return Relative(0);
        if (IsPhrase(*tokens, m_words.Tomorrow))
            return Relative(1);
        if (IsPhrase(*tokens, m_words.NextWeek))
            return Relative(7);
        if (tokens->size() == 1) {
            const int weekday = WeekdayOfWord(tokens->front().Text);
            if (weekday >= 0) {
                // Gives 1 to 7 days. From a Friday (5), "mon" (1) is (1 - 5 + 6) % 7 + 1 = 3 days
                // on, and "fri" itself is 7.
                const int ahead = (weekday - WeekdayOf(m_today) + 6) % 7 + 1;
                return Relative(ahead);
            }
        }
        return Refused(DateRefusal::NotADate, whole);
    }

    // "Tuesday, 4 March 2008", "Fri 20 Dec": the weekday adds nothing. A word that also
    // names a month stays ("mar 20" in French is March).
    const Token& first = tokens->front();
    // The weekday is dropped only from three or more tokens, so with English names "Fri 20" keeps
    // "Fri" where the month belongs and is refused as NotAMonth.
    if (tokens->size() >= 3 && !first.IsNumber && WeekdayOfWord(first.Text) >= 0 &&
        MonthOfWord(first.Text) == 0)
        tokens->erase(tokens->begin());

    TypedDay typed = ReadParts(*tokens);
    // ReadParts leaves Word empty for NotADate, so the whole trimmed text is reported instead.
    if (typed.Refusal == DateRefusal::NotADate)
        typed.Word = whole;
    return typed;
}

TypedDay Reader::ReadParts(const std::vector<Token>& tokens) const {
    auto small = [](const Token& token) {
        // A small token has one or two digits: a day, a month or a short year. A longer run can
        // only be a year.
        return token.Text.size() <= 2;
    };
    auto monthWord = [this](const Token& token) {
        return MonthOfWord(token.Text);
    };

    if (tokens.size() == 2) {
        const Token& a = tokens[0];
        const Token& b = tokens[1];
        if (a.IsNumber && b.IsNumber) {
            if (!small(a) || !small(b))
                return Refused(DateRefusal::NotADate);
            // Two numbers are read month first unless Order is DayMonthYear, so YearMonthDay also
            // reads "12/20" as 20 December.
            if (m_words.Order == NumericDateOrder::DayMonthYear)
                return WithoutYear(NumberOf(b.Text), NumberOf(a.Text));
            return WithoutYear(NumberOf(a.Text), NumberOf(b.Text));
        }
        if (a.IsNumber && !b.IsNumber) { // 20 Dec
            if (!small(a))
                return Refused(DateRefusal::NotADate);
            const int month = monthWord(b);
            if (month == 0)
                return Refused(DateRefusal::NotAMonth, b.Text);
            return WithoutYear(month, NumberOf(a.Text));
        }
        if (!a.IsNumber && b.IsNumber) { // Dec 20
            if (!small(b))
                return Refused(DateRefusal::NotADate);
            const int month = monthWord(a);
            if (month == 0)
                return Refused(DateRefusal::NotAMonth, a.Text);
            return WithoutYear(month, NumberOf(b.Text));
        }
        return Refused(DateRefusal::NotADate);
    }

    if (tokens.size() != 3)
        return Refused(DateRefusal::NotADate);
    const Token& a = tokens[0];
    const Token& b = tokens[1];
    const Token& c = tokens[2];
    if (a.IsNumber && b.IsNumber && c.IsNumber) {
        // A long first number puts the year first whatever Order says: "2008/3/4" is 4 March 2008
        // even under DayMonthYear. With a short first number and Order YearMonthDay, "08/3/4"
        // reads 08 as a two-digit year.
        const NumericDateOrder order = small(a) ? m_words.Order : NumericDateOrder::YearMonthDay;
        switch (order) {
        case NumericDateOrder::YearMonthDay:
            if (!small(b) || !small(c))
                return Refused(DateRefusal::NotADate);
            return FullDate(YearOf(a.Text), NumberOf(b.Text), NumberOf(c.Text));
        case NumericDateOrder::MonthDayYear:
            if (!small(a) || !small(b))
                return Refused(DateRefusal::NotADate);
            return FullDate(YearOf(c.Text), NumberOf(a.Text), NumberOf(b.Text));
        case NumericDateOrder::DayMonthYear:
            if (!small(a) || !small(b))
                return Refused(DateRefusal::NotADate);
            return FullDate(YearOf(c.Text), NumberOf(b.Text), NumberOf(a.Text));
        }
        return Refused(DateRefusal::NotADate);
    }
    if (!a.IsNumber && b.IsNumber && c.IsNumber) { // February 2, 2008
        const int month = monthWord(a);
        if (month == 0)
            return Refused(DateRefusal::NotAMonth, a.Text);
        if (!small(b))
            return Refused(DateRefusal::NotADate);
        return FullDate(YearOf(c.Text), month, NumberOf(b.Text));
    }
    if (a.IsNumber && !b.IsNumber && c.IsNumber) { // 2 Feb 2008, 2008 Feb 2
        const int month = monthWord(b);
        if (month == 0)
            return Refused(DateRefusal::NotAMonth, b.Text);
        // A long first number is the year, as in "2008 Feb 2". Otherwise the first number is the
        // day and the last the year, which may be short, as in "2 Feb 08".
        if (!small(a)) {
            if (!small(c))
                return Refused(DateRefusal::NotADate);
            return FullDate(YearOf(a.Text), month, NumberOf(c.Text));
        }
        return FullDate(YearOf(c.Text), month, NumberOf(a.Text));
    }
    return Refused(DateRefusal::NotADate);
}

} // namespace

TypedDay ReadTypedDay(std::string_view text, const DateWords& words, std::int32_t today) {
    // The Reader holds only a reference to words, which it uses for this one call.
    return Reader(words, today).Read(text);
}

std::string DateRefusalText(const TypedDay& typed) {
    switch (typed.Refusal) {
    case DateRefusal::None:
    case DateRefusal::Empty:
        return {};
    case DateRefusal::NotADate:
        return "Not a date: \u201C" + typed.Word + "\u201D";
    case DateRefusal::NotAMonth:
        return "\u201C" + typed.Word + "\u201D is not a month";
    case DateRefusal::NoSuchMonth:
        return "There is no month " + std::to_string(typed.Month);
    case DateRefusal::NoSuchDay:
        return "No month has a day " + std::to_string(typed.DayOfMonth);
    case DateRefusal::NotInMonth:
        // NotInMonth shows no year, because WithoutYear also uses it and leaves Year at 0.
        return std::to_string(typed.DayOfMonth) + " " + MonthName(typed.Month) + " does not exist";
    case DateRefusal::NotInYear:
        return "There is no " + std::to_string(typed.DayOfMonth) + " " + MonthName(typed.Month) +
               " in " + std::to_string(typed.Year);
    case DateRefusal::YearOutOfRange:
        return "The year must be from 100 to 9999";
    }
    return {};
}

} // namespace vm
