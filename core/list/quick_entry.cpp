/*
 * Splits a typed line into words and peels fields off its end, from the last word back: a
 * weighting, a whole subject name, a date, then a unique beginning of a subject name. Subject
 * names are turned into folded keys with single blanks, so phrases rebuilt from the line's words
 * compare equal to them. Reading stops at the first word that fills nothing or repeats a filled
 * field. The words left over are cut from the original line, so the title keeps its inner spacing.
 */
#include "core/list/quick_entry.h"

#include "core/text/case_fold.h"

#include <algorithm>

namespace vm {

namespace {

// Only spaces and tabs separate words.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A word of the line and where it stands in it.
struct Word {
    std::string_view Text;
    std::size_t Start = 0;
};

// Text views into line and Start is its byte offset there, so the words are valid only while line
// is.
std::vector<Word> SplitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > start)
            words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

// The words first to last joined by one blank each.
std::string Phrase(const std::vector<Word>& words, std::size_t first, std::size_t last) {
    // last is exclusive: Phrase(words, 1, 3) joins words 1 and 2.
    std::string phrase;
    for (std::size_t i = first; i < last; ++i) {
        if (!phrase.empty())
            phrase += ' ';
        phrase += words[i].Text;
    }
    return phrase;
}

// A subject's name folded and with its blanks made single, as the line's phrases are.
std::string NameKey(std::string_view name) {
    std::string key;
    for (const Word& word : SplitWords(name)) {
        if (!key.empty())
            key += ' ';
        key += word.Text;
    }
    return FoldCase(key);
}

std::optional<std::int32_t> ReadWeighting(std::string_view word) {
    // Two to four characters allow "0%" to "100%"; "1000%" fails on length and "101%" on value,
    // while "05%" reads as 5.
    if (word.size() < 2 || word.size() > 4 || word.back() != '%')
        return std::nullopt;
    std::int32_t value = 0;
    for (const char c : word.substr(0, word.size() - 1)) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 100)
        return std::nullopt;
    return value;
}

bool HasLetter(std::string_view text) {
    // Any byte beyond ASCII belongs to a letter of another alphabet or an accented one.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
    });
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

} // namespace

QuickEntry ReadQuickEntry(std::string_view line, const std::vector<std::string>& subjects,
                          const DateWords& dateWords, std::int32_t today) {
    const std::vector<Word> words = SplitWords(line);
    std::vector<std::string> keys;
    // longestName caps how many trailing words a subject match tries and is at least 1.
    std::size_t longestName = 1;
    for (const std::string& subject : subjects) {
        keys.push_back(NameKey(subject));
        longestName = std::max(longestName, SplitWords(subject).size());
    }

    QuickEntry entry;
    std::size_t end = words.size();
    // end > 1: the first word always stays the title's.
    while (end > 1) {
        const std::string_view last = words[end - 1].Text;
        if (const auto weighting = ReadWeighting(last)) {
            // A second weighting ends the reading and stays in the title.
            if (entry.Weighting)
                break;
            entry.Weighting = weighting;
            --end;
            continue;
        }

        std::size_t subjectWords = 0;
        std::size_t subjectIndex = 0;
        // The longest phrase is tried first, so "Modern History" wins over "History" when both
        // exist. The end - 1 cap never lets a match take the first word.
        for (std::size_t n = std::min(longestName, end - 1); n >= 1 && subjectWords == 0; --n) {
            const std::string key = FoldCase(Phrase(words, end - n, end));
            const auto found = std::find(keys.begin(), keys.end(), key);
            if (found != keys.end()) {
                subjectWords = n;
                subjectIndex = static_cast<std::size_t>(found - keys.begin());
            }
        }
        if (subjectWords > 0) {
            // A second subject ends the reading, and its words stay in the title.
            if (entry.Subject)
                break;
            entry.Subject = subjects[subjectIndex];
            end -= subjectWords;
            continue;
        }

        std::size_t dateWordCount = 0;
        std::optional<std::int32_t> day;
        for (std::size_t n = std::min<std::size_t>(3, end - 1); n >= 1 && dateWordCount == 0; --n) {
            const std::string phrase = Phrase(words, end - n, end);
            // This keeps "Essay 2" as a title. A lone word like "fri" or "12/03" is still tried,
            // because only a word of digits alone is skipped.
            if ((n > 1 && !HasLetter(phrase)) || (n == 1 && AllDigits(phrase)))
                continue;
            const TypedDay typed = ReadTypedDay(phrase, dateWords, today);
            // A day that ReadTypedDay reports with a refusal is not used.
            if (typed.Day && typed.Refusal == DateRefusal::None) {
                day = typed.Day;
                dateWordCount = n;
            }
        }
        if (dateWordCount > 0) {
            if (entry.DueDate)
                break;
            entry.DueDate = day;
            end -= dateWordCount;
            continue;
        }

        const std::string folded = FoldCase(last);
        std::vector<std::size_t> beginnings;
        // Beginnings need at least two folded code points and are tried only after whole names and
        // dates have failed.
        if (FoldedCodePoints(last).size() >= 2)
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (keys[i].starts_with(folded))
                    beginnings.push_back(i);
        // A unique beginning when a subject is already filled falls through to the break, so the
        // word stays in the title.
        if (beginnings.size() == 1 && !entry.Subject) {
            entry.Subject = subjects[beginnings.front()];
            --end;
            continue;
        }
        // The ambiguous word is only recorded; end is not lowered, so the word remains in the
        // title.
        if (beginnings.size() > 1 && !entry.Subject) {
            entry.AmbiguousWord = std::string(last);
            for (const std::size_t i : beginnings)
                entry.AmbiguousSubjects.push_back(subjects[i]);
        }
        break;
    }
    // end is 0 only when the line has no words, and then the title stays empty. Otherwise the
    // title runs from the first word's start to the end of the last kept word, dropping leading
    // and trailing blanks.
    if (end > 0) {
        const Word& last = words[end - 1];
        entry.Title = std::string(
            line.substr(words.front().Start, last.Start + last.Text.size() - words.front().Start));
    }
    return entry;
}

} // namespace vm
