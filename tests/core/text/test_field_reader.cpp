/*
 * Checks SplitFields and ParseInteger. SplitFields splits one comma-separated line into fields
 * that remember whether they were quoted. ParseInteger turns one unquoted field into a 32-bit
 * integer. A line that cannot be split yields no vector at all rather than a partial one. A number
 * that does not fit, or is not whole, yields an empty optional.
 */
#include "core/text/field_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vm {
namespace {

// An empty Expected means the line must be refused.
struct SplitCase {
    std::string Line;
    std::optional<std::vector<Field>> Expected;
};

// Compares the text and quoted flag of each field in order; differing counts fail before any field
// is looked at.
bool SameFields(const std::vector<Field>& a, const std::vector<Field>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Text != b[i].Text || a[i].Quoted != b[i].Quoted)
            return false;
    }
    return true;
}

TEST(SplitFields, SplitsLinesAsTheDataFilesHoldThem) {
    // Quoted and unquoted empties differ only in the flag: the first row ends in a quoted empty
    // field, while an empty line gives one unquoted empty field. In general n commas give n+1
    // fields, and commas or bars inside quotes belong to the text.
    const std::vector<SplitCase> cases = {
        {R"(17,"Essay","My Subject",39480,0,-1,"")", std::vector<Field>{{"17", false},
                                                                        {"Essay", true},
                                                                        {"My Subject", true},
                                                                        {"39480", false},
                                                                        {"0", false},
                                                                        {"-1", false},
                                                                        {"", true}}},
        // Blanks around numbers and around quoted texts are skipped, blanks inside kept.
        {"  17 , \"a, b \" ,\t3\t",
         std::vector<Field>{{"17", false}, {"a, b ", true}, {"3", false}}},
        {R"("a|b","c")", std::vector<Field>{{"a|b", true}, {"c", true}}},
        {"", std::vector<Field>{{"", false}}},
        {"a,", std::vector<Field>{{"a", false}, {"", false}}},
        {",", std::vector<Field>{{"", false}, {"", false}}},
        // Fields are kept as many as the line holds, not as many as half its length.
        {",,,,", std::vector<Field>(5, Field{"", false})},
        {",,,,,,,,,,", std::vector<Field>(11, Field{"", false})},
        {R"("",1)", std::vector<Field>{{"", true}, {"1", false}}},
        // A line cut inside a quote, and text glued to a closing quote, cannot be split.
        {R"(1,"Essay,"My)", std::nullopt},
        {R"(1,"abc)", std::nullopt},
        {R"("abc"x,1)", std::nullopt},
        {R"("abc" "def")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const auto fields = SplitFields(c.Line);
        // This is an assertion, so a row that should be refused but was split stops here before
        // the empty Expected is dereferenced below.
        ASSERT_EQ(fields.has_value(), c.Expected.has_value());
        if (fields) {
            EXPECT_TRUE(SameFields(*fields, *c.Expected));
        }
    }
}

struct IntegerCase {
    std::string Text;
    bool Quoted;
    std::optional<std::int32_t> Expected;
};

TEST(ParseInteger, AcceptsOnlyWholeNumbersThatFitIn32Bits) {
    // Leading zeros and one sign are accepted, and blanks around the digits are skipped. The
    // bounds are exactly INT32_MIN and INT32_MAX, so one past either, or any longer digit string,
    // is refused. A quoted field is refused even when its text is a valid number.
    const std::vector<IntegerCase> cases = {
        {"0", false, 0},
        {"39480", false, 39480},
        {" 12 ", false, 12},
        {"\t3\t", false, 3},
        {"007", false, 7},
        {"-01", false, -1},
        {"+5", false, 5},
        {"-0", false, 0},
        {"2147483647", false, 2147483647},
        {"-2147483648", false, INT32_MIN},
        {"2147483648", false, std::nullopt},
        {"-2147483649", false, std::nullopt},
        {"99999999999", false, std::nullopt},
        {"99999999999999999999999999", false, std::nullopt},
        {"", false, std::nullopt},
        {"   ", false, std::nullopt},
        {"-", false, std::nullopt},
        {"1 2", false, std::nullopt},
        {"12a", false, std::nullopt},
        {"1.5", false, std::nullopt},
        {"0x10", false, std::nullopt},
        {"--1", false, std::nullopt},
        {"12", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.Text + "\"");
        // The field is built from the row's flag, so in the last row the quoted flag alone decides
        // the refusal.
        EXPECT_EQ(ParseInteger(Field{c.Text, c.Quoted}), c.Expected);
    }
}

} // namespace
} // namespace vm
