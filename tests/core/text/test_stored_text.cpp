#include "core/text/stored_text.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

struct StoredCase {
    std::string_view Typed;
    std::string_view Stored;  // StoredText
    std::string_view Escaped; // EscapeQuotes
    std::string_view Notes;   // EncodeNotes
};

// One encoding: titles and names double the apostrophe, notes do not; only EscapeQuotes,
// whose callers remove line breaks first, leaves them.
TEST(StoredText, OneEncodingForEveryStoredText) {
    const StoredCase cases[] = {
        {"plain", "plain", "plain", "plain"},
        {"say \"hi\"", "say ''hi''", "say ''hi''", "say 'hi'"},
        {"a\r\nb", "a|b", "a\r\nb", "a|b"},
        {"a\rb\nc\n\r", "a|b|c||", "a\rb\nc\n\r", "a|b|c||"},
        {"\"\r\n\"", "''|''", "''\r\n''", "'|'"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Typed));
        EXPECT_EQ(StoredText(c.Typed), c.Stored);
        EXPECT_EQ(QuotedStoredText(c.Typed), "\"" + std::string(c.Stored) + "\"");
        EXPECT_EQ(EscapeQuotes(c.Typed), c.Escaped);
        EXPECT_EQ(EncodeNotes(c.Typed), c.Notes);
        EXPECT_EQ(StoredText(c.Typed).find_first_of("\"\r\n"), std::string::npos);
        EXPECT_EQ(EncodeNotes(c.Typed).find_first_of("\"\r\n"), std::string::npos);
    }
}

TEST(StoredText, NotesComeBackWithTheirLineBreaks) {
    EXPECT_EQ(DecodeNotes(EncodeNotes("one\r\ntwo\nthree")), "one\r\ntwo\r\nthree");
    EXPECT_EQ(NotesForBox(EncodeNotes("one\r\ntwo")), "one\ntwo");
}

} // namespace
} // namespace vm
