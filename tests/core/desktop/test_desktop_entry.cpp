/*
 * Tests the helpers that write and read desktop entry files. Writing quotes a program path for an
 * Exec line and then escapes the whole value as an entry string. Reading undoes the escaping,
 * splits the Exec line into arguments and expands its field codes for one target. The helpers also
 * encode and decode list values, name program paths that no entry can hold, and look up a key in
 * one named group of a key file.
 */
#include "core/desktop/desktop_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vm {
namespace {

using Arguments = std::vector<std::string>;

// Each path must come back as the first argument whatever quoting it needs. "dir:E" must pass
// through untouched, and %u must become the target as one argument even though the target contains
// a space.
TEST(DesktopEntry, ExecArgumentsComeBackWholeThroughQuotingEscapingAndSplitting) {
    // Each program path goes through the writer's two layers and the reader's two layers.
    const std::vector<std::string> paths{
        "/usr/bin/vellumark",
        "/home/sam/My Programs/vellumark",
        "/home/sam/\"quoted\"/vm",
        "/home/a$b/`x`/vm",
        "/home/sam/back\\slash/vm",
        "/home/sam/100%/vm",
        "/home/sam/tab\there/vm",
        " /leading blank/vm",
        "/home/sam/semi;colon & <angle> 'single' (p)*?#~|/vm",
    };
    for (const auto& path : paths) {
        const std::string value = EscapeEntryString(QuoteExecArgument(path) + " dir:E %u");
        const auto unescaped = UnescapeEntryString(value);
        ASSERT_TRUE(unescaped) << value;
        const auto split = SplitExecLine(*unescaped);
        ASSERT_TRUE(split) << *unescaped;
        EXPECT_EQ(ExpandExecFieldCodes(*split, "vellink:http://h/a b.vmst"),
                  (Arguments{path, "dir:E", "vellink:http://h/a b.vmst"}))
            << value;
    }
}

// GLib finds a program by its path as the line writes it, so a "%" (written "%%") may stand
// only in the arguments: such a program is handed to env.
TEST(DesktopEntry, AProgramWithAPercentSignStartsThroughEnv) {
    const struct {
        std::string Program;
        std::string Exec;
    } cases[] = {
        {"/usr/bin/vellumark", "/usr/bin/vellumark"},
        {"/home/sam/My Programs/vm", "\"/home/sam/My Programs/vm\""},
        {"/home/sam/100%/vm", "env /home/sam/100%%/vm"},
        {"/home/sam/100% sure/vm", "env \"/home/sam/100%% sure/vm\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExecProgram(c.Program), c.Exec) << c.Program;
        const auto split = SplitExecLine(ExecProgram(c.Program) + " dir:E %u");
        ASSERT_TRUE(split);
        const auto expanded = ExpandExecFieldCodes(*split, "/tmp/a.vmst");
        ASSERT_FALSE(expanded.empty());
        // Counting from the end finds the program in both forms: {program, dir:E, target} without
        // env and {env, program, dir:E, target} with it.
        EXPECT_EQ(expanded.at(expanded.size() - 3), c.Program);
        EXPECT_EQ(split->front().find('%'), std::string::npos) << "the program GLib looks up";
    }
}

// The result is empty when the path can be used and otherwise holds a message; an empty path and a
// relative path are both refused. The literals are split because a \x escape takes every hex digit
// after it, so an unsplit literal would swallow the following "a".
TEST(DesktopEntry, ProgramPathsThatNoEntryCanHoldAreNamed) {
    EXPECT_FALSE(ExecProgramProblem("/home/sam/100%/vm"));
    EXPECT_FALSE(ExecProgramProblem("/home/sam/Fran\xC3\xA7"
                                    "ais/vm"));
    EXPECT_TRUE(ExecProgramProblem(""));
    EXPECT_TRUE(ExecProgramProblem("bin/vm"));
    const auto latin1 = ExecProgramProblem("/home/sam/Fran\xE7"
                                           "ais/vm");
    ASSERT_TRUE(latin1);
    EXPECT_NE(latin1->find("not UTF-8"), std::string::npos) << *latin1;
}

// Paths with no special character stay bare, and the empty string becomes "". A space, parenthesis
// or apostrophe forces double quotes, inside which double quote, dollar, backtick and backslash
// get a backslash. A percent sign is doubled whether or not the path is quoted. Entry escaping
// turns only a leading space into \s; an inner space stays as it is.
TEST(DesktopEntry, QuotingAndEscapingGiveTheStandardForms) {
    struct Case {
        std::string Argument;
        std::string Quoted;
    };
    const std::vector<Case> cases{
        {"/usr/bin/vm", "/usr/bin/vm"},
        {"", "\"\""},
        {"/a(1)/vm", "\"/a(1)/vm\""},
        {"/a'b", "\"/a'b\""},
        {"/a b/vm", "\"/a b/vm\""},
        {"/a\"b", "\"/a\\\"b\""},
        {"/a$b`c", "\"/a\\$b\\`c\""},
        {"/a\\b", "\"/a\\\\b\""},
        {"/100%", "/100%%"},
        {"/a b/100%", "\"/a b/100%%\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteExecArgument(c.Argument), c.Quoted) << c.Argument;
    EXPECT_EQ(EscapeEntryString(" a\\b\nc\td\r"), "\\sa\\\\b\\nc\\td\\r");
    EXPECT_EQ(EscapeEntryString("a b"), "a b");
}

// Runs of blanks separate arguments. Quoted and unquoted text that touch join into one argument.
// An unclosed quote, a backslash before a character that needs no escape, or a trailing backslash
// makes the whole line fail. Field codes such as %u are left for expansion.
TEST(DesktopEntry, ExecLinesSplitAsTheStandardSays) {
    struct Case {
        std::string Exec;
        std::optional<Arguments> Split;
    };
    const std::vector<Case> cases{
        {"vellumark %u", Arguments{"vellumark", "%u"}},
        {"  vellumark   dir:E  ", Arguments{"vellumark", "dir:E"}},
        {"\"/a b/vm\" x", Arguments{"/a b/vm", "x"}},
        {"\"\" x", Arguments{"", "x"}},
        {"\"a\\\"b\\\\c\\$d\\`e\"", Arguments{"a\"b\\c$d`e"}},
        {"pre\"fix quoted\"post", Arguments{"prefix quotedpost"}},
        {"\"unterminated", std::nullopt},
        {"\"bad \\n escape\"", std::nullopt},
        {"\"ends in backslash\\", std::nullopt},
        {"", Arguments{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitExecLine(c.Exec), c.Split) << c.Exec;
}

// %u and %f become the target, and %U with an empty target removes its argument. %i and %c are
// dropped, %% becomes %, and an unknown code such as %k is removed from within its argument.
TEST(DesktopEntry, FieldCodesExpandForOneTarget) {
    struct Case {
        Arguments Exec;
        std::string Target;
        Arguments Expanded;
    };
    const std::vector<Case> cases{
        {{"vm", "%u"}, "/tmp/a.vmst", {"vm", "/tmp/a.vmst"}},
        {{"vm", "%U"}, "", {"vm"}},
        {{"vm", "%f", "%i", "%c"}, "x", {"vm", "x"}},
        {{"vm", "100%%"}, "x", {"vm", "100%"}},
        {{"vm", "a%kb"}, "x", {"vm", "ab"}},
        {{"vm", "%u"}, "%u", {"vm", "%u"}}, // the target itself is never expanded again
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandExecFieldCodes(c.Exec, c.Target), c.Expanded) << c.Target;
}

TEST(DesktopEntry, StringValuesRefuseUnknownEscapes) {
    EXPECT_EQ(UnescapeEntryString("a\\sb\\\\c\\n"), "a b\\c\n");
    EXPECT_EQ(UnescapeEntryString("a\\qb"), std::nullopt);
    EXPECT_EQ(UnescapeEntryString("ends\\"), std::nullopt);
}

// Each list must survive encoding and decoding unchanged, including an empty last element, and the
// encoded value must fit on one line. Decoding also accepts a list with no trailing semicolon and
// refuses an unknown escape.
TEST(DesktopEntry, ListsKeepSemicolonsAndBackslashesInsideElements) {
    const std::vector<Arguments> lists{
        {},
        {"a", "b"},
        {"x-scheme-handler/vellink=a.desktop;b.desktop;", "-"},
        {"back\\slash", " lead", "line\nbreak", ""},
    };
    for (const auto& list : lists) {
        const std::string value = EncodeEntryList(list);
        EXPECT_EQ(value.find('\n'), std::string::npos) << value;
        EXPECT_EQ(DecodeEntryList(value), list) << value;
    }
    EXPECT_EQ(DecodeEntryList("a;b"), (Arguments{"a", "b"}));
    EXPECT_EQ(DecodeEntryList("a\\x;"), std::nullopt);
}

// Comment lines are skipped, CRLF line ends are accepted and blanks around keys and values are
// trimmed. A key is found only in its own group: Icon sits in a later group, so Desktop Entry has
// none.
TEST(DesktopEntry, KeyValuesComeFromTheirOwnGroupOnly) {
    const std::string text = "# Exec=comment\n"
                             "[Other]\n"
                             "Exec=other\n"
                             "[Desktop Entry]\r\n"
                             "Name = Vellumark \r\n"
                             "Exec=\"/a b/vm\" %u\n"
                             "[Desktop Action x]\n"
                             "Icon=x\n";
    struct Case {
        std::string Group;
        std::string Key;
        std::optional<std::string> Value;
    };
    const std::vector<Case> cases{
        {"Desktop Entry", "Exec", "\"/a b/vm\" %u"},
        {"Desktop Entry", "Name", "Vellumark"},
        {"Other", "Exec", "other"},
        {"Desktop Entry", "Icon", std::nullopt},
        {"Missing", "Exec", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyFileValue(text, c.Group, c.Key), c.Value) << c.Group << " " << c.Key;
}

} // namespace
} // namespace vm
