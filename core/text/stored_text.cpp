/*
 * Converts texts to and from the single-line, quote-free forms of the data files. Encode does the
 * shared pass: it replaces double quotes and, when asked, turns each line break into one "|". The
 * public functions choose the replacement and whether breaks are kept. DecodeNotes reverses the
 * notes form, and NotesForBox also drops the CR of each CR LF pair.
 */
#include "core/text/stored_text.h"

#include <algorithm>
#include <iterator>

namespace vm {

namespace {

constexpr std::string_view CurrencySign = "\xC2\xA4"; // U+00A4, byte 164 of the old code page

// quote replaces each double quote; with breaks, each line break becomes "|". Only the line
// feed of a CR LF pair is skipped, so a lone CR loses nothing.
std::string Encode(std::string_view text, std::string_view quote, bool breaks) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            out += quote;
        } else if (breaks && c == '\r') {
            out += '|';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (breaks && c == '\n') {
            out += '|';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string StoredText(std::string_view text) {
    return Encode(text, "''", true);
}

std::string QuotedStoredText(std::string_view text) {
    return "\"" + StoredText(text) + "\"";
}

std::string QuotedPlainText(std::string_view text) {
    std::string result = "\"";
    // Bytes below 0x20 include CR, LF and tab, so a text with several lines is joined with no
    // separator: "a\nb" becomes "ab". Byte 0x7F is kept.
    std::copy_if(text.begin(), text.end(), std::back_inserter(result),
                 [](char c) { return c != '"' && static_cast<unsigned char>(c) >= 0x20; });
    return result + "\"";
}

std::string EscapeQuotes(std::string_view text) {
    return Encode(text, "''", false);
}

std::string SingleLineText(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

std::string EncodeNotes(std::string_view text) {
    return Encode(text, "'", true);
}

std::string DecodeNotes(std::string_view stored) {
    std::string out;
    out.reserve(stored.size() + 8);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // A "|" always becomes CR LF, so decoded notes can never hold a literal bar. The two-byte
        // sign is tested at each position and skipped whole once it matches.
        if (stored[i] == '|') {
            out += "\r\n";
        } else if (stored.substr(i, CurrencySign.size()) == CurrencySign) {
            out += '"';
            i += CurrencySign.size() - 1;
        } else {
            out += stored[i];
        }
    }
    return out;
}

std::string NotesForBox(std::string_view stored) {
    const std::string decoded = DecodeNotes(stored);
    std::string out;
    out.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        // Only a CR directly followed by LF loses its CR, so each CR LF that DecodeNotes wrote
        // becomes one LF, and a CR standing alone is kept.
        if (decoded[i] == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n')
            continue;
        out += decoded[i];
    }
    return out;
}

} // namespace vm
