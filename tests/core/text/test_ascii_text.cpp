/*
 * Checks the ASCII-only text helpers. These are case mapping that leaves every byte above 0x7F
 * alone, case-insensitive equality and prefix/suffix tests, trimming against a named character
 * set, and the blank test. The table-driven tests run every row through all related functions, so
 * one row pins down how the variants agree.
 */
#include "core/text/ascii_text.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

TEST(AsciiText, LowersOnlyAsciiLettersWhateverTheLocale) {
    // A Latin-1 locale would lower 0xC4 to 0xE4; a UTF-8 text must keep its bytes.
    const std::string text = "Gr\xC3\x84"
                             "SSE Z@[`{";
    // Only A to Z change. The multi-byte sequence and the punctuation just outside the letter
    // ranges ('@', '[', '`', '{') pass through unchanged.
    EXPECT_EQ(AsciiLower(text), "gr\xC3\x84"
                                "sse z@[`{");
    EXPECT_EQ(AsciiUpper('q'), 'Q');
    EXPECT_EQ(AsciiUpper('{'), '{');
    EXPECT_EQ(AsciiLower('\xC4'), '\xC4');
}

// One row per text pair gives the expected result of whole-text equality, of the prefix test and
// of the suffix test, with Other as the prefix or suffix.
struct NoCaseCase {
    std::string_view Text;
    std::string_view Other;
    bool Equal;
    bool Starts;
    bool Ends;
};

TEST(AsciiText, ComparesWithoutCase) {
    // The row pairing '[' with '{' shows that only letters fold: those bytes differ by the same
    // 0x20 as a case pair yet must stay unequal. A longer Other is never a prefix or suffix, and
    // two empty texts match in all three ways.
    const NoCaseCase cases[] = {
        {"HTTP://x", "http://", false, true, false}, {"file.VMST", ".vmst", false, false, true},
        {"True", "tRUE", true, true, true},          {"", "", true, true, true},
        {"ab", "abc", false, false, false},          {"\xC3\xA4", "\xC3\x84", false, false, false},
        {"a[", "A{", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " / " + std::string(c.Other));
        EXPECT_EQ(EqualNoCase(c.Text, c.Other), c.Equal);
        EXPECT_EQ(StartsWithNoCase(c.Text, c.Other), c.Starts);
        EXPECT_EQ(EndsWithNoCase(c.Text, c.Other), c.Ends);
    }
}

struct TrimCase {
    std::string_view Text;
    std::string_view Set;
    std::string_view Left;
    std::string_view Right;
    std::string_view Both;
};

TEST(AsciiText, TrimsTheNamedSetOnly) {
    // BlanksAndCr leaves the trailing newline, so the right trim of the third row stops at once.
    // An all-blank or empty text trims to empty on every side.
    const TrimCase cases[] = {
        {" \tx y\t ", SpaceOnly, "\tx y\t ", " \tx y\t", "\tx y\t"},
        {" \tx y\t ", SpaceAndTab, "x y\t ", " \tx y", "x y"},
        {"\r x\r\n", BlanksAndCr, "x\r\n", "\r x\r\n", "x\r\n"},
        {"\r x \r", BlanksAndCr, "x \r", "\r x", "x"},
        {"\r x\r\n", WhiteSpace, "x\r\n", "\r x", "x"},
        {" \t ", SpaceAndTab, "", "", ""},
        {"", WhiteSpace, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text));
        EXPECT_EQ(TrimLeft(c.Text, c.Set), c.Left);
        EXPECT_EQ(TrimRight(c.Text, c.Set), c.Right);
        EXPECT_EQ(Trim(c.Text, c.Set), c.Both);
    }
}

TEST(AsciiText, BlankMeansOnlyCharactersOfTheSet) {
    // Empty text counts as blank.
    EXPECT_TRUE(IsBlank("", SpaceAndTab));
    EXPECT_TRUE(IsBlank(" \t", SpaceAndTab));
    EXPECT_FALSE(IsBlank(" \t\r", SpaceAndTab));
    EXPECT_TRUE(IsBlank(" \t\r", BlanksAndCr));
    EXPECT_FALSE(IsBlank(" x ", WhiteSpace));
}

} // namespace
} // namespace vm
