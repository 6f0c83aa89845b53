/*
 * Checks IsValidUtf8 and CharacterCount. IsValidUtf8 accepts only well-formed UTF-8 and refuses
 * bytes of other encodings, cut sequences, lone continuation bytes, overlong forms, surrogates and
 * code points past U+10FFFF. CharacterCount counts code points rather than bytes.
 */
#include "core/text/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vm {
namespace {

TEST(Utf8Text, TellsWellFormedTextFromBytesOfOtherEncodings) {
    const struct {
        const char* Name;
        std::string Text;
        bool Valid;
    } cases[] = {
        {"ascii", "/usr/bin/vm", true},
        {"two bytes",
         "Fran\xC3\xA7"
         "ais",
         true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x93\x9A", true},
        {"latin-1 byte",
         "Fran\xE7"
         "ais",
         false},
        {"cut sequence", "\xE2\x82", false},
        {"lone continuation", "\x80", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.Text), c.Valid) << c.Name;
}

TEST(Utf8Text, CountsCharactersNotBytes) {
    EXPECT_EQ(CharacterCount(""), 0u);
    EXPECT_EQ(CharacterCount("abc"), 3u);
    // Ten bytes make six characters: three ASCII bytes, a two-byte sequence, a space and a
    // four-byte sequence.
    EXPECT_EQ(CharacterCount("Caf\xC3\xA9 \xF0\x9F\x93\x9A"), 6u);
}

} // namespace
} // namespace vm
