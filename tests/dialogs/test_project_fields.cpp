/*
 * Checks, row by row, the free functions behind the project fields: quote escaping and note
 * encoding, number and weighting parsing, the flash colour and phase of a bad box, validation, the
 * hidden game condition, project ID allocation and class mark colours. Most tests run a table of
 * inputs through a function and stream the input after each expectation, so a failing row names
 * itself. Each test builds its own AppState or ProjectRecord, so nothing is shared between tests.
 */
#include "dialogs/project_fields.h"
#include "tests/support/record_printers.h"

#include <gtest/gtest.h>

#include <string>

namespace vm {
namespace {

// The third check holds for every row: a title never keeps a double quote, since each one becomes
// two single quotes, while notes turn it into just one.
TEST(ProjectFieldsTest, StoredTextsNeverHoldADoubleQuote) {
    struct Case {
        const char* Typed;
        const char* Title;
        const char* Notes;
    };
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"say \"hi\"", "say ''hi''", "say 'hi'"},
        {"\"", "''", "'"},
        {"it's", "it's", "it's"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeQuotes(c.Typed), c.Title) << c.Typed;
        EXPECT_EQ(EncodeNotes(c.Typed), c.Notes) << c.Typed;
        EXPECT_EQ(EscapeQuotes(c.Typed).find('"'), std::string::npos);
    }
}

TEST(ProjectFieldsTest, SingleLineTextKeepsRecordsOnOneLine) {
    // Each CR and each LF becomes its own space, so the CRLF pair between a and b leaves two
    // spaces.
    EXPECT_EQ(SingleLineText("a\r\nb\nc\rd"), "a  b c d");
    EXPECT_EQ(SingleLineText("no breaks"), "no breaks");
}

TEST(ProjectFieldsTest, NotesRoundTrips) {
    struct Case {
        const char* Box; // as the notes box holds it (LF line breaks)
        const char* Stored;
        const char* BoxAgain;
    };
    // Every break form, CRLF, LF or a lone CR, is stored as one pipe and read back as LF. The
    // round trip loses two things: a quote comes back as a single quote, and a typed pipe comes
    // back as a line break.
    const Case cases[] = {
        {"one\ntwo", "one|two", "one\ntwo"},
        {"one\r\ntwo", "one|two", "one\ntwo"},
        {"a\n\nb\n", "a||b|", "a\n\nb\n"},
        {"quote \"x\"", "quote 'x'", "quote 'x'"},
        {"pipe | typed", "pipe | typed", "pipe \n typed"},
        {"lone\rCR", "lone|CR", "lone\nCR"},
        {"ends with CR\r", "ends with CR|", "ends with CR\n"},
        {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        const std::string stored = EncodeNotes(c.Box);
        EXPECT_EQ(stored, c.Stored) << c.Box;
        // Whatever was typed, the stored text never holds a double quote, CR or LF.
        EXPECT_EQ(stored.find_first_of("\"\r\n"), std::string::npos) << c.Box;
        EXPECT_EQ(NotesForBox(stored), c.BoxAgain) << c.Box;
    }
}

TEST(ProjectFieldsTest, DecodeNotesRestoresLineBreaksAndTheOldQuoteSign) {
    // Unlike NotesForBox, which gives LF, DecodeNotes turns each pipe into CRLF.
    EXPECT_EQ(DecodeNotes("a|b"), "a\r\nb");
    EXPECT_EQ(DecodeNotes("\xC2\xA4quoted\xC2\xA4"), "\"quoted\"");
    EXPECT_EQ(DecodeNotes("\xC3\xA4"), "\xC3\xA4"); // a different character sharing a byte
}

TEST(ProjectFieldsTest, ValueOfTextReadsTheLeadingNumber) {
    struct Case {
        const char* Text;
        double Value;
    };
    // Leading spaces and tabs are skipped, then the longest number prefix is read: sign, digits,
    // optional point and exponent. A dangling e, as in 2e, is dropped, and 1 000 stops at the
    // space. Text with no number gives 0 rather than no value, and the underflow 1e-999 also gives
    // 0.
    const Case cases[] = {
        {"50", 50},    {"  42abc", 42}, {"-7", -7},    {"+3", 3},        {"2.5", 2.5},
        {".5", 0.5},   {"5.", 5},       {"1e3", 1000}, {"1E+2x", 100},   {"2e", 2},
        {"2e-1", 0.2}, {"abc", 0},      {"", 0},       {"?", 0},         {"-", 0},
        {"50%", 50},   {"1 000", 1},    {"1e-999", 0}, {"40000", 40000}, {"\t9", 9},
    };
    for (const auto& c : cases) {
        const auto value = ValueOfText(c.Text);
        ASSERT_TRUE(value.has_value()) << c.Text;
        EXPECT_DOUBLE_EQ(*value, c.Value) << c.Text;
    }
    // Only an overflow, such as 1e999 or a run of 400 nines, yields no value at all.
    EXPECT_FALSE(ValueOfText("1e999").has_value());
    EXPECT_FALSE(ValueOfText(std::string(400, '9')).has_value());
}

TEST(ProjectFieldsTest, WeightingTextsAndRules) {
    struct Case {
        const char* Typed;
        bool Valid;
        std::optional<std::int32_t> Stored;
    };
    // ? and -1 both store -1, blank or empty text stores -2, and text with no number stores 0.
    // Fractions round half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. A trailing percent
    // sign or other text is ignored. The range check uses the value before rounding, so 100.5 is
    // refused although it would round to 100; -32768 is accepted while 32768 is not.
    const Case cases[] = {
        {"50", true, 50},         {"50%", true, 50},     {"?", true, -1},      {" ", true, -2},
        {"", true, -2},           {"abc", true, 0},      {"-1", true, -1},     {"2.5", true, 2},
        {"3.5", true, 4},         {"-2.5", true, -2},    {"100", true, 100},   {"100%", true, 100},
        {"-32768", true, -32768}, {"100.5", false, {}},  {"101%", false, {}},  {"32768", false, {}},
        {"40000", false, {}},     {"-40000", false, {}}, {"1e999", false, {}}, {"75%x", true, 75},
        {" 12", true, 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeightingTextValid(c.Typed), c.Valid) << c.Typed;
        EXPECT_EQ(WeightingFromBox(c.Typed), c.Stored) << c.Typed;
    }

    struct Refusal {
        const char* Typed;
        const char* Reason;
    };
    // Values over 100 get their own message, while other refused text is quoted back with its
    // surrounding spaces trimmed, as for -40000. Accepted text gives an empty reason.
    const Refusal refusals[] = {
        {"150%", "A weighting cannot be over 100%"},
        {"101", "A weighting cannot be over 100%"},
        {" -40000 ", "Not a weighting: \u201C-40000\u201D"},
        {"1e999", "Not a weighting: \u201C"
                  "1e999\u201D"},
        {"100%", ""},
        {"?", ""},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(WeightingRefusalText(r.Typed), r.Reason) << r.Typed;

    struct Shown {
        std::int32_t Weighting;
        const char* Text;
    };
    // The two special stored codes become ? and a space again, and any other weighting, even
    // another negative such as -5, is printed as a plain number.
    const Shown shown[] = {{-1, "?"}, {-2, " "}, {0, "0"}, {50, "50"}, {-5, "-5"}};
    for (const auto& s : shown)
        EXPECT_EQ(WeightingBoxText(s.Weighting), s.Text) << s.Weighting;
}

TEST(ProjectFieldsTest, FlashColourRunsFromTheWindowColourTowardsRed) {
    const RgbValue white{255, 255, 255};
    // The sign of the phase is ignored, and phase 0 leaves the colour as it is. The expected
    // values fit green and blue moving linearly to 140 over fourteen steps, with red rising by 220
    // per fourteen steps and capped at 255: dark red 20 gives 130 at phase 7 and 240 at 14.
    EXPECT_EQ(FlashColour(white, 0), white);
    EXPECT_EQ(FlashColour(white, 14), (RgbValue{255, 140, 140}));
    EXPECT_EQ(FlashColour(white, -14), (RgbValue{255, 140, 140}));
    EXPECT_EQ(FlashColour(white, 7), (RgbValue{255, 198, 198})); // 197.5 to even
    const RgbValue dark{20, 30, 40};
    EXPECT_EQ(FlashColour(dark, 7), (RgbValue{130, 85, 90}));
    EXPECT_EQ(FlashColour(dark, 14), (RgbValue{240, 140, 140}));
}

TEST(ProjectFieldsTest, FlashPhaseCycleTakesTwentyEightTicks) {
    std::int32_t phase = 0;
    std::vector<std::int32_t> seen;
    // Starting from 0 with step 1, the magnitude climbs to 14, falls back to 0 on the 28th tick
    // and then starts over. Only the magnitude is collected, so the sign while falling is not
    // checked.
    for (int tick = 0; tick < 29; ++tick) {
        phase = NextFlashPhase(phase, 1);
        seen.push_back(std::abs(phase));
    }
    const std::vector<std::int32_t> expected = {1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                                11, 12, 13, 14, 13, 12, 11, 10, 9, 8,
                                                7,  6,  5,  4,  3,  2,  1,  0,  1};
    EXPECT_EQ(seen, expected);
    // A step of 0 stops the flash at phase 0, from either sign.
    EXPECT_EQ(NextFlashPhase(9, 0), 0);
    EXPECT_EQ(NextFlashPhase(-9, 0), 0);
}

TEST(ProjectFieldsTest, ValidationDecidesDoneAndWhichBoxFlashes) {
    using L = BoxLook;
    struct Case {
        const char* Name;
        ValidationInput Input;
        bool Valid;
        BoxLook Due;
        BoxLook Weight;
        bool FocusToName;
        std::int32_t Step;
    };
    // An empty optional stands for focus on a control that has no text, such as a button.
    const std::optional<std::string> none;
    // A bad box flashes only when the focused text differs from its own, so a value still being
    // typed looks normal, and an empty date is invalid but does not flash. In these rows, a flash
    // comes with a step of 1. With no focus at all, both looks stay unchanged and focus is sent to
    // the name box.
    const Case cases[] = {
        {"all good",
         {true, "02/02/2008", true, "5", true, "x"},
         true,
         L::Normal,
         L::Unchanged,
         false,
         0},
        {"empty date", {false, "", true, "0", true, "x"}, false, L::Normal, L::Unchanged, false, 0},
        {"bad date, focus elsewhere",
         {false, "soon", true, "0", true, "x"},
         false,
         L::Flash,
         L::Unchanged,
         false,
         1},
        {"bad date being typed",
         {false, "soon", true, "0", true, "soon"},
         false,
         L::Normal,
         L::Unchanged,
         false,
         0},
        {"bad date, focus on a button",
         {false, "soon", true, "0", true, none},
         false,
         L::Flash,
         L::Unchanged,
         false,
         1},
        {"40000, focus elsewhere",
         {true, "1/1/2008", false, "40000", true, ""},
         false,
         L::Normal,
         L::Flash,
         false,
         1},
        {"40000 being typed",
         {true, "1/1/2008", false, "40000", true, "40000"},
         false,
         L::Normal,
         L::Normal,
         false,
         0},
        {"no focus",
         {false, "soon", false, "40000", false, none},
         false,
         L::Unchanged,
         L::Unchanged,
         true,
         0},
    };
    for (const auto& c : cases) {
        const ValidationOutcome out = Validate(c.Input);
        EXPECT_EQ(out.Valid, c.Valid) << c.Name;
        EXPECT_EQ(out.Due, c.Due) << c.Name;
        EXPECT_EQ(out.Weight, c.Weight) << c.Name;
        EXPECT_EQ(out.FocusToName, c.FocusToName) << c.Name;
        EXPECT_EQ(out.FlashStep, c.Step) << c.Name;
    }
}

TEST(ProjectFieldsTest, HiddenGameCondition) {
    struct Case {
        const char* Title;
        const char* Subject;
        std::int32_t DueDate;
        bool Shown;
        bool Plays;
    };
    const std::int32_t today = 45000;
    // Only the exact title and subject in any letter case, a due date exactly one day before today
    // and not shown yet give true. A longer title, a shorter subject, today or two days back all
    // give false.
    const Case cases[] = {
        {"tide", "garden owl", today - 1, false, true},
        {"TiDe", "Garden OWL", today - 1, false, true},
        {"tide", "garden owl", today - 1, true, false},
        {"tide", "garden owl", today, false, false},
        {"tide", "garden owl", today - 2, false, false},
        {"tides", "garden owl", today - 1, false, false},
        {"tide", "garden", today - 1, false, false},
        {"", "", today - 1, false, false},
    };
    for (const auto& c : cases) {
        ProjectRecord project;
        project.Title = c.Title;
        project.Subject = c.Subject;
        project.DueDate = c.DueDate;
        EXPECT_EQ(HiddenGameCondition(project, today, c.Shown), c.Plays)
            << c.Title << "/" << c.Subject << "/" << c.DueDate << "/" << c.Shown;
    }
}

TEST(ProjectFieldsTest, NextProjectIDWrapsAndSkipsIDsInUse) {
    struct Case {
        std::int32_t Next;
        std::vector<std::int32_t> OtherIDs;
        std::int32_t Given;
        std::int32_t NextAfter;
    };
    // An ID used by another project is skipped upwards, and 32767 wraps to 0, so with 32767 taken
    // the new project gets 0. In every row, the next ID left behind is the given one plus one,
    // wrapping the same way.
    const Case cases[] = {
        {5, {1, 2}, 5, 6},    {32767, {}, 32767, 0}, {32767, {32767}, 0, 1},
        {0, {0, 1, 3}, 2, 3}, {4, {4, 5, 6}, 7, 8},
    };
    for (const auto& c : cases) {
        AppState state;
        state.NextProjectID = c.Next;
        for (const auto id : c.OtherIDs) {
            ProjectRecord other;
            other.ID = id;
            state.ProjectList.push_back(other);
        }
        state.ProjectList.push_back(ProjectRecord{}); // the new one, ID 0 until it gets one
        const std::size_t index = state.ProjectList.size() - 1;
        // The ID is both returned and written into the record at the given index.
        EXPECT_EQ(TakeNextProjectID(state, index), c.Given) << c.Next;
        EXPECT_EQ(state.ProjectList[index].ID, c.Given) << c.Next;
        EXPECT_EQ(state.NextProjectID, c.NextAfter) << c.Next;
    }
}

TEST(ProjectFieldsTest, ClassMarkColourOnlyForMarkedClasses) {
    AppState state;
    state.ImportantMarkColour = Rgb(255, 0, 0);
    state.UrgentMarkColour = Rgb(0, 255, 0);
    state.CompleteMarkColour = Rgb(0, 0, 255);
    // Normal and Delivered have no mark colour, while each of the other three classes maps to its
    // own stored colour.
    EXPECT_EQ(ClassMarkColour(state, ProjectClass::Normal), std::nullopt);
    EXPECT_EQ(ClassMarkColour(state, ProjectClass::Important), Rgb(255, 0, 0));
    EXPECT_EQ(ClassMarkColour(state, ProjectClass::Urgent), Rgb(0, 255, 0));
    EXPECT_EQ(ClassMarkColour(state, ProjectClass::Complete), Rgb(0, 0, 255));
    EXPECT_EQ(ClassMarkColour(state, ProjectClass::Delivered), std::nullopt);
}

} // namespace
} // namespace vm
