/*
 * Checks UTF-8 case folding. FoldCase maps capitals of the Latin, Greek and Cyrillic ranges to
 * small forms, EqualFolded compares two texts after folding, and FoldedCodePoints and
 * FoldCodePoint give the same mapping per code point. Bytes that do not form a well-formed
 * sequence are copied through unchanged and never match a real character.
 */
#include "core/text/case_fold.h"

#include <gtest/gtest.h>

#include <string>

namespace vm {
namespace {

// Name labels a failing row; Folded is the exact expected byte string.
struct FoldedText {
    const char* Name;
    const char* Text;
    const char* Folded;
};

TEST(FoldCase, FoldsLatinGreekAndCyrillicCapitals) {
    // The rows cover letters that fold, a few characters that must stay as they are, and malformed
    // input. Stray lead bytes, a 0xFF byte, a cut sequence and an overlong form are each kept byte
    // for byte, while the ASCII letters around them still fold.
    const FoldedText cases[] = {
        {"ascii", "History 101", "history 101"},
        {"Latin-1 capital", "\xC3\x89tudes", "\xC3\xA9tudes"},                            // Études
        {"umlaut", "\xC3\x84rger \xC3\x96l \xC3\x9C", "\xC3\xA4rger \xC3\xB6l \xC3\xBC"}, // Ä Ö Ü
        {"multiplication sign stays", "\xC3\x97", "\xC3\x97"},
        {"sharp s stays",
         "Stra\xC3\x9F"
         "e",
         "stra\xC3\x9F"
         "e"},
        {"micro sign to mu", "\xC2\xB5", "\xCE\xBC"},
        {"Latin Extended-A even pair",
         "\xC4\x8C"
         "e\xC5\xA1tina",
         "\xC4\x8D"
         "e\xC5\xA1tina"}, // Čeština
        {"Latin Extended-A odd pair",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "\xC5\x82\xC3\xB3"
         "d\xC5\xBA"}, // Łódź
        {"capital Y with diaeresis", "\xC5\xB8", "\xC3\xBF"},
        {"long s", "\xC5\xBF", "s"},
        {"dotted capital I", "\xC4\xB0", "i"},
        {"Greek capital sigma", "\xCE\xA3", "\xCF\x83"},
        {"Greek final sigma", "\xCF\x82", "\xCF\x83"},
        {"Greek accented", "\xCE\x86\xCE\x88\xCE\x8F", "\xCE\xAC\xCE\xAD\xCF\x8E"}, // ΆΈΏ
        {"Greek word",
         "\xCE\x9C\xCE\x91\xCE\x98\xCE\x97\xCE\x9C\xCE\x91\xCE\xA4\xCE\x99\xCE\x9A\xCE\x91",
         "\xCE\xBC\xCE\xB1\xCE\xB8\xCE\xB7\xCE\xBC\xCE\xB1\xCF\x84\xCE\xB9\xCE\xBA\xCE\xB1"},
        {"Cyrillic basic", "\xD0\x94\xD0\xB0", "\xD0\xB4\xD0\xB0"}, // Да
        {"Cyrillic Ё and Ї", "\xD0\x81\xD0\x87", "\xD1\x91\xD1\x97"},
        {"Cyrillic extended pair", "\xD2\x90", "\xD2\x91"}, // Ґ
        {"small letters stay", "\xC3\xA9\xCF\x83\xD0\xB4", "\xC3\xA9\xCF\x83\xD0\xB4"},
        {"other scripts stay", "\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"four-byte character stays", "\xF0\x9F\x93\x9A", "\xF0\x9F\x93\x9A"},
        {"stray bytes kept",
         "A\xC3"
         "B\xFF\xE2\x82",
         "a\xC3"
         "b\xFF\xE2\x82"},
        {"overlong form kept", "\xC0\x81", "\xC0\x81"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoldCase(c.Text), std::string(c.Folded)) << c.Name;
        // Every folded text must also compare equal to its source, so EqualFolded and FoldCase
        // cannot disagree.
        EXPECT_TRUE(EqualFolded(c.Text, c.Folded)) << c.Name;
    }
}

TEST(FoldCase, KeepsDifferentLettersApart) {
    // Each pair must stay unequal, including a two-letter text against a one-character one and a
    // lone lead byte against the full sequence it starts.
    const std::pair<const char*, const char*> different[] = {
        {"e", "\xC3\xA9"},        // e, é
        {"ss", "\xC3\x9F"},       // ss, ß
        {"\xC3\x97", "\xC3\xB7"}, // ×, ÷
        {"\xCE\xA3", "\xCE\xA4"}, // Σ, Τ
        {"\xD0\x94", "\xD0\x95"}, // Д, Е
        {"History", "Histories"},
        {"\xC3", "\xC3\xA3"}, // a stray lead byte is not the character it starts
    };
    for (const auto& [a, b] : different)
        EXPECT_FALSE(EqualFolded(a, b)) << a << " / " << b;
}

TEST(FoldCase, CodePointsAgreeWithTheFoldedText) {
    // FoldedCodePoints yields one char32_t per character. A lone byte that starts no valid
    // sequence comes back as its own byte value, here 0xFF, and the ASCII after it still folds.
    EXPECT_EQ(FoldedCodePoints("\xC3\x89"
                               "A\xCE\xA3\xD0\x94\xC3\x9F"),
              std::u32string({0xE9, U'a', 0x3C3, 0x434, 0xDF}));
    EXPECT_EQ(FoldedCodePoints("\xFF"
                               "B"),
              std::u32string({0xFF, U'b'}));
    // Folding must be idempotent over every code point below 0x530, which spans the Latin, Greek
    // and Cyrillic blocks covered above.
    for (char32_t code = 0; code < 0x530; ++code) {
        const char32_t folded = FoldCodePoint(code);
        EXPECT_EQ(FoldCodePoint(folded), folded)
            << "folding twice changes U+" << std::hex << static_cast<unsigned>(code);
    }
}

} // namespace
} // namespace vm
