/*
 * Folds case one code point at a time over UTF-8 text. NextCodePoint decodes a character or
 * isolates one malformed byte. FoldCodePoint sends the character by range to the Latin, Greek or
 * Cyrillic folder, and the result is re-encoded with AppendUtf8 or collected as a code point.
 * Malformed bytes pass through unchanged in FoldCase and as their byte value in FoldedCodePoints,
 * so neither ever fails. Both name comparisons and name ordering rest on the same FoldCodePoint.
 */
#include "core/text/case_fold.h"

#include "core/text/utf8_text.h"

#include <cstddef>

namespace vm {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// The character at pos, moving pos past it. A byte that starts no well-formed sequence is
// returned alone, as the code point of its value, with whole set to false.
char32_t NextCodePoint(std::string_view text, std::size_t& pos, bool& whole) {
    // ASCII takes a single byte with no further checks.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80U) {
        whole = true;
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t code = 0;
    // Two-byte leads start at 0xC2, which rules out two-byte overlong forms. The leads 0xC0, 0xC1
    // and 0xF5 and above, like stray continuation bytes, leave length at 0 and are handled as one
    // malformed byte.
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
        code = lead & 0x1FU;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        code = lead & 0x0FU;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        code = lead & 0x07U;
    }
    whole = false;
    // A sequence cut off by the end of text counts as malformed. whole becomes true only once the
    // last continuation byte has been read, so a non-continuation byte partway through leaves it
    // false.
    if (length > 0 && pos + length <= text.size()) {
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[pos + k]);
            if (!IsContinuation(byte))
                break;
            code = (code << 6) | (byte & 0x3FU);
            whole = k + 1 == length;
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not characters.
        if (whole && ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
                      (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF))
            whole = false;
    }
    // On failure only the lead byte is consumed, so decoding starts again at the next byte, which
    // may begin a valid sequence.
    if (!whole) {
        ++pos;
        return lead;
    }
    pos += length;
    return code;
}

// In the blocks where capital and small letters alternate, the capital at the even (or, in
// some runs, the odd) code point.
bool PairedCapital(char32_t code, bool evenCapitals) {
    // For example, with evenCapitals 0x100 is a capital and folds to 0x101, while 0x101 is already
    // small and stays.
    return (code % 2 == 0) == evenCapitals;
}

char32_t FoldLatin(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c == 0xB5)
        return 0x3BC; // micro sign: Greek mu
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c == 0x130)
        return U'i';
    if (c == 0x178)
        return 0xFF;
    if (c == 0x17F)
        return U's';
    // Some runs put capitals at even code points and others at odd ones. 0x100 folds to 0x101,
    // 0x139 folds to 0x13A, and 0x13A is left as it is.
    const bool evenRun = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenRun && PairedCapital(c, true)) || (oddRun && PairedCapital(c, false)))
        return c + 1;
    return c;
}

// Irregular mappings are looked up first. The fixed-offset ranges after the switch handle the
// rest, for example 0x391 + 0x20 = 0x3B1.
char32_t FoldGreek(char32_t c) {
    switch (c) {
    case 0x345:
        return 0x3B9; // combining iota subscript
    case 0x376:
        return 0x377;
    case 0x37F:
        return 0x3F3;
    case 0x386:
        return 0x3AC;
    case 0x38C:
        return 0x3CC;
    case 0x38E:
        return 0x3CD;
    case 0x38F:
        return 0x3CE;
    case 0x3C2:
        return 0x3C3; // final sigma
    case 0x3CF:
        return 0x3D7;
    case 0x3D0:
        return 0x3B2;
    case 0x3D1:
        return 0x3B8;
    case 0x3D5:
        return 0x3C6;
    case 0x3D6:
        return 0x3C0;
    case 0x3F0:
        return 0x3BA;
    case 0x3F1:
        return 0x3C1;
    case 0x3F4:
        return 0x3B8;
    case 0x3F5:
        return 0x3B5;
    case 0x3F7:
        return 0x3F8;
    case 0x3F9:
        return 0x3F2;
    case 0x3FA:
        return 0x3FB;
    default:
        break;
    }
    if (c >= 0x388 && c <= 0x38A)
        return c + 0x25;
    // 0x3A2 is excluded from the offset range and keeps its value.
    if ((c >= 0x391 && c <= 0x3AB && c != 0x3A2))
        return c + 0x20;
    // These three move back 0x82 places; for example, 0x3FD becomes 0x37B.
    if (c >= 0x3FD && c <= 0x3FF)
        return c - 0x82;
    if (((c >= 0x370 && c <= 0x373) || (c >= 0x3D8 && c <= 0x3EF)) && PairedCapital(c, true))
        return c + 1;
    return c;
}

// 0x400 to 0x40F move up by 0x50 (0x401 becomes 0x451), and 0x410 to 0x42F move up by 0x20. The
// paired runs put capitals at even code points, except 0x4C1 to 0x4CE, which put them at odd ones
// (0x4C1 becomes 0x4C2).
char32_t FoldCyrillic(char32_t c) {
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c == 0x4C0)
        return 0x4CF;
    if (((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) &&
        PairedCapital(c, true))
        return c + 1;
    if (c >= 0x4C1 && c <= 0x4CE && PairedCapital(c, false))
        return c + 1;
    return c;
}

} // namespace

// Code points outside the three handled ranges, including 0x180 to 0x344, are returned unchanged.
char32_t FoldCodePoint(char32_t code) {
    if (code < 0x180)
        return FoldLatin(code);
    if (code >= 0x345 && code < 0x400)
        return FoldGreek(code);
    if (code >= 0x400 && code <= 0x52F)
        return FoldCyrillic(code);
    return code;
}

// The result can be shorter than text, never longer. For example, 0x130 takes two bytes but folds
// to the one byte "i", so the reserve is enough.
std::string FoldCase(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        bool whole = false;
        const char32_t code = NextCodePoint(text, pos, whole);
        if (whole)
            AppendUtf8(folded, FoldCodePoint(code));
        else
            folded.append(text.substr(start, pos - start));
    }
    return folded;
}

// There is one entry per decoded character or per stray byte, so the length never exceeds the
// reserved text.size().
std::u32string FoldedCodePoints(std::string_view text) {
    std::u32string folded;
    folded.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        bool whole = false;
        const char32_t code = NextCodePoint(text, pos, whole);
        folded += whole ? FoldCodePoint(code) : code;
    }
    return folded;
}

// Both sides are folded in full before the comparison, with no early exit at the first difference.
bool EqualFolded(std::string_view a, std::string_view b) {
    return FoldCase(a) == FoldCase(b);
}

} // namespace vm
