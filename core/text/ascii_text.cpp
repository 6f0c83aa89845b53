/*
 * Locale-free ASCII case mapping, case-blind comparison and trimming for keywords, names and
 * header fields. Only the bytes A to Z and a to z ever change, so the bytes of UTF-8 sequences
 * pass through untouched. Each trim returns a view into the caller's text, so that text must
 * outlive the result.
 */
#include "core/text/ascii_text.h"

#include <algorithm>

namespace vm {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiLower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = AsciiLower(c);
    return lowered;
}

// The sizes are compared first, so std::equal never reads past the end of b. Bytes of 0x80 and
// above must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           EqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// A text made only of set characters, such as "  " with SpaceAndTab, gives an empty view instead
// of a substring at npos.
std::string_view TrimLeft(std::string_view text, std::string_view set) {
    const std::size_t first = text.find_first_not_of(set);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimRight(std::string_view text, std::string_view set) {
    const std::size_t last = text.find_last_not_of(set);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view Trim(std::string_view text, std::string_view set) {
    return TrimRight(TrimLeft(text, set), set);
}

// For example, " a b\t\r" becomes "a b". A CR at the start is kept, because the left trim uses
// only SpaceAndTab.
std::string_view TrimLineField(std::string_view text) {
    return TrimRight(TrimLeft(text, SpaceAndTab), BlanksAndCr);
}

bool IsBlank(std::string_view text, std::string_view set) {
    return text.find_first_not_of(set) == std::string_view::npos;
}

} // namespace vm
