/*
 * UTF-8 helpers that work on raw bytes. Characters are counted and cut by finding the bytes that
 * are not continuation bytes (10xxxxxx). Validation uses a per-lead-byte table of lengths and
 * second-byte ranges, and AppendUtf8 encodes code points. The cutting functions never split a
 * sequence, so valid input gives valid output.
 */
#include "core/text/utf8_text.h"

#include <cstdint>
#include <cstring>

namespace vm {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// The length of the sequence a lead byte starts (0: it starts none) and the range its second
// byte must lie in, which rules out overlong forms, surrogates and values beyond U+10FFFF.
struct SequenceStart {
    std::size_t Length = 0;
    // Low and High default to the plain continuation range, 0x80 to 0xBF.
    unsigned char Low = 0x80U;
    unsigned char High = 0xBFU;
};

SequenceStart StartOf(unsigned char lead) {
    if (lead >= 0xC2U && lead <= 0xDFU)
        return {2};
    // After E0 the second byte must be at least 0xA0, and after ED at most 0x9F. After F0 it must
    // be at least 0x90, and after F4 at most 0x8F. For example, E0 80 80 fails because 0x80 is
    // below 0xA0.
    if (lead >= 0xE0U && lead <= 0xEFU)
        return {3, lead == 0xE0U ? std::uint8_t{0xA0U} : std::uint8_t{0x80U},
                lead == 0xEDU ? std::uint8_t{0x9FU} : std::uint8_t{0xBFU}};
    if (lead >= 0xF0U && lead <= 0xF4U)
        return {4, lead == 0xF0U ? std::uint8_t{0x90U} : std::uint8_t{0x80U},
                lead == 0xF4U ? std::uint8_t{0x8FU} : std::uint8_t{0xBFU}};
    return {};
}

} // namespace

// Stray continuation bytes count as nothing. "é" (C3 A9) counts as 1.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += IsContinuationByte(c) ? 0 : 1;
    return count;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        // Data files are nearly all ASCII: skip eight such bytes at a time.
        if (size - i >= 8) {
            std::uint64_t word = 0;
            // memcpy reads the eight bytes without an unaligned or type-punned access. If none of
            // them has its top bit set, all eight are ASCII.
            std::memcpy(&word, text.data() + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80U) {
            ++i;
            continue;
        }
        const SequenceStart start = StartOf(lead);
        // A lead byte that starts nothing (a stray continuation byte, 0xC0, 0xC1, or 0xF5 and
        // above), or a sequence that runs past the end, makes the whole text invalid.
        if (start.Length == 0 || size - i < start.Length)
            return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < start.Low || second > start.High)
            return false;
        // The bytes after the second need only be continuation bytes, because the second-byte
        // range has already excluded the invalid values.
        for (std::size_t k = 2; k < start.Length; ++k) {
            if (!IsContinuationByte(text[i + k]))
                return false;
        }
        i += start.Length;
    }
    return true;
}

// Picks one to four bytes by the size of code. For example, 0x3BC is below 0x800 and gives the two
// bytes CE BC.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Pops continuation bytes until it has also removed the byte that starts the sequence. A text made
// only of continuation bytes is emptied.
void RemoveLastCharacter(std::string& text) {
    while (!text.empty()) {
        const char last = text.back();
        text.pop_back();
        if (!IsContinuationByte(last))
            break;
    }
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    // Each step moves end past one lead byte and its continuation bytes. A text with fewer than
    // count characters is returned whole. For example, ("héllo", 2) gives "hé", which is 3 bytes.
    for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
        ++end;
        while (end < text.size() && IsContinuationByte(text[end]))
            ++end;
    }
    return std::string(text.substr(0, end));
}

std::string ShortenToWidth(std::string text, double limit,
                           const std::function<std::int32_t(std::string_view)>& width) {
    // The whole text is measured again after each removal, and the integer width is compared with
    // the double limit. The loop stops at the first length that fits or at empty, and width is
    // never called on an empty text.
    while (!text.empty() && width(text) > limit)
        RemoveLastCharacter(text);
    return text;
}

} // namespace vm
