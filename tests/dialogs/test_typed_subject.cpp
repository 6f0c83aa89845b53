/*
 * Tests MatchTypedSubject, which places typed text against a subject list as an exact, differently
 * spelled, near or unknown match, and NewSubjectColour, which picks a colour for a new subject
 * that differs from those already listed.
 */
#include "dialogs/typed_subject.h"

#include <gtest/gtest.h>

#include "dialogs/subject_palette.h"

namespace vm {
namespace {

// Maths is hidden by its third field, and Physics and Physical Education share a beginning, so a
// beginning can fit more than one subject.
const std::vector<SubjectRecord> Subjects = {
    {"Biology", Colour{}, false},
    {"History", Colour{}, false},
    {"Maths", Colour{}, true},
    {"Physics", Colour{}, false},
    {"Physical Education", Colour{}, false},
    {"Art", Colour{}, false},
    {"\xC3\x89tudes", Colour{}, false}, // Études
};

TEST(TypedSubjectTest, NearNamesAreFoundAndOthersAreNot) {
    using Kind = SubjectMatch::Kind;
    struct Case {
        const char* Typed;
        Kind Match;
        const char* Name;
    };
    // Spelled covers only differences of letter case and outer spaces. Near covers one swap,
    // omission or addition, or a beginning that fits one subject. A beginning shared by two
    // subjects, such as Phys, or one as short as Ar, stays Unknown.
    const Case cases[] = {
        {"History", Kind::Exact, "History"},
        {"history", Kind::Spelled, "History"},
        {" HISTORY ", Kind::Spelled, "History"},
        {"Histroy", Kind::Near, "History"},  // two letters swapped
        {"Hstory", Kind::Near, "History"},   // one left out
        {"Historyy", Kind::Near, "History"}, // one added
        {"Hist", Kind::Near, "History"},     // the beginning
        {"bio", Kind::Near, "Biology"},
        {"Math", Kind::Near, "Maths"}, // hidden subjects count too
        {"Phys", Kind::Unknown, ""},   // begins two subjects
        {"Physic", Kind::Near, "Physics"},
        {"Arts", Kind::Near, "Art"},
        {"Ar", Kind::Unknown, ""}, // too short to guess
        {"Chemistry", Kind::Unknown, ""},
        {"Geography", Kind::Unknown, ""},
        {"\xC3\xA9TUDES", Kind::Spelled, "\xC3\x89tudes"}, // letter case beyond ASCII
        {"", Kind::Empty, ""},
        {"   ", Kind::Empty, ""},
    };
    for (const auto& c : cases) {
        const SubjectMatch match = MatchTypedSubject(Subjects, QString::fromUtf8(c.Typed));
        EXPECT_EQ(match.Match, c.Match) << c.Typed;
        // The test relies on no name for Unknown and Empty matches, so only the other kinds have
        // their name checked.
        if (c.Match != Kind::Unknown && c.Match != Kind::Empty) {
            EXPECT_EQ(match.Name, c.Name) << c.Typed;
        }
    }
}

TEST(TypedSubjectTest, ANewSubjectTakesAColourNoOtherHas) {
    const Colour first = NewSubjectColour({});
    EXPECT_TRUE(PaletteHasColour(first));
    const Colour second = NewSubjectColour({{"Art", first, false}});
    EXPECT_TRUE(PaletteHasColour(second));
    EXPECT_NE(second, first);
    std::vector<SubjectRecord> many;
    // Thirty subjects each take a colour chosen from the growing list, and each new colour must
    // differ from all earlier ones.
    for (int i = 0; i < 30; ++i) {
        many.push_back({"S" + std::to_string(i), NewSubjectColour(many), false});
        for (int j = 0; j < i; ++j)
            EXPECT_NE(many[static_cast<std::size_t>(i)].Colour,
                      many[static_cast<std::size_t>(j)].Colour);
    }
}

} // namespace
} // namespace vm
