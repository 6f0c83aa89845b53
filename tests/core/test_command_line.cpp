/*
 * Tests the command-line readers, which obey an option only when it forms a whole argument. Text
 * that merely contains an option, inside a link or a path, stays part of the leftover text.
 * Reading gathers the results of every option reader into one struct, so each case states the
 * whole expected outcome, and fields it leaves out default to false or empty. Further tests cover
 * handing activation on between launches, reading the click time from a startup id, the day count
 * for --due-within, and the feed commands with their error texts.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

using Arguments = std::vector<std::string>;

// What the options of an argument list say, for comparing whole results.
struct Reading {
    bool Copy = false;
    bool DeleteUpdate = false;
    // Drive letter from "dir:X"; stays empty when no letter follows.
    std::optional<char> Dir{};
    std::optional<char> GetData{};
    // True when getdata is given even without a drive, as in {"getdata"}.
    bool GetDataAsked = false;
    std::optional<std::string> Update{};
    // Leftover arguments joined by single spaces; for example, path + "getdata" followed by "D:"
    // gives path + "getdata D:".
    std::string Rest{};

    // The defaulted comparison covers every member, so a mismatch in any single reader fails the
    // case.
    bool operator==(const Reading&) const = default;
};

// The readers are listed in member order; Copy and DeleteUpdate are both bool, so swapping those
// two would still compile but compare the wrong fields.
Reading Read(const Arguments& arguments) {
    return {HasOption(arguments, "copy"),  HasOption(arguments, "delupd"), DirOption(arguments),
            GetDataDriveOption(arguments), HasGetDataOption(arguments),    UpdateOption(arguments),
            NonOptionText(arguments)};
}

// Lets gtest print a failing Reading, with empty optionals shown as '-'.
std::ostream& operator<<(std::ostream& out, const Reading& r) {
    return out << "copy=" << r.Copy << " delupd=" << r.DeleteUpdate
               << " dir=" << r.Dir.value_or('-') << " getdata=" << r.GetData.value_or('-')
               << " asked=" << r.GetDataAsked << " update=" << r.Update.value_or("-") << " rest=["
               << r.Rest << "]";
}

// Each option as a whole argument is obeyed; the same text inside a link or a file path is
// part of that argument and nothing else.
TEST(CommandLine, OptionsCountOnlyAsWholeArguments) {
    const std::string link = "vellink:http://host.example/";
    const std::string path = "/home/ann/";
    // Option words match without regard to case ("COPY", "DIR:G"). "dir:Efoo" is not a dir option
    // because more than one character follows the colon. "GetFilesF:" is read as a getdata with
    // drive F.
    const struct {
        Arguments Given;
        Reading Expected;
    } cases[] = {
        // update:<url>
        {{"update:https://u.example/old-build"},
         {.Update = "https://u.example/old-build", .Rest = ""}},
        {{link + "update:https://u.example/old-build"},
         {.Rest = link + "update:https://u.example/old-build"}},
        {{path + "update:x.vmst"}, {.Rest = path + "update:x.vmst"}},
        // copy
        {{"COPY"}, {.Copy = true}},
        {{link + "copy.vmst"}, {.Rest = link + "copy.vmst"}},
        {{path + "Copy of maths.vmst"}, {.Rest = path + "Copy of maths.vmst"}},
        // delupd
        {{"delupd"}, {.DeleteUpdate = true}},
        {{link + "delupd.vmst"}, {.Rest = link + "delupd.vmst"}},
        {{path + "delupd.vmst"}, {.Rest = path + "delupd.vmst"}},
        // dir:X
        {{"DIR:G"}, {.Dir = 'G'}},
        {{"dir:"}, {}}, // no letter: the working directory's drive stays
        {{link + "dir:Z"}, {.Rest = link + "dir:Z"}},
        {{path + "dir:Z.vmst"}, {.Rest = path + "dir:Z.vmst"}},
        {{"dir:Efoo"}, {.Rest = "dir:Efoo"}},
        // getdata X: and getdataX:
        {{"getdata", "F:"}, {.GetData = 'F', .GetDataAsked = true}},
        {{"GetFilesF:"}, {.GetData = 'F', .GetDataAsked = true}},
        {{"getdata"}, {.GetDataAsked = true}},
        {{link + "getdataD:"}, {.Rest = link + "getdataD:"}},
        {{path + "getdataD:.vmst"}, {.Rest = path + "getdataD:.vmst"}},
        {{path + "getdata", "D:"}, {.Rest = path + "getdata D:"}},
        // together, in any order, around a file
        {{"dir:E", "/tmp/a b.vmst", "delupd"},
         {.DeleteUpdate = true, .Dir = 'E', .Rest = "/tmp/a b.vmst"}},
        {{"delupd", "dir:E", "/tmp/a.vmst"},
         {.DeleteUpdate = true, .Dir = 'E', .Rest = "/tmp/a.vmst"}},
        // --add-project and the activation passed on with it are no link to import
        {{"--add-project", "--activation-token=abc", "--startup-id=id_TIME5"}, {}},
        {{path + "--add-project.vmst"}, {.Rest = path + "--add-project.vmst"}},
    };
    // On failure, the message shows the arguments joined as one command line.
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.Given), c.Expected) << JoinCommandLine(c.Given);
}

// "--lists" does not match "--list", and neither does a link that ends in "--list.vmst"; the join
// adds single spaces and leaves "a b.vmst" unquoted.
TEST(CommandLine, WholeArgumentsDoNotMatchInsideLinksOrPaths) {
    const std::vector<std::string> arguments = {"vellink:www.example.org/--list.vmst", "--lists"};
    EXPECT_FALSE(HasWholeArgument(arguments, "--list"));
    EXPECT_TRUE(HasWholeArgument({"dir:E", "--list"}, "--list"));
    EXPECT_EQ(JoinCommandLine({"dir:E", "a b.vmst"}), "dir:E a b.vmst");
}

// Each case is a round trip: the hand-over becomes arguments, with an empty token or id left out,
// and these are read back from behind other arguments. Values holding '=' or a space are expected
// back unchanged.
TEST(CommandLine, ActivationTravelsWithTheHandOver) {
    const struct {
        ActivationHandOver Given;
        Arguments Handed;
    } cases[] = {
        {{}, {}},
        {{"token-1", ""}, {"--activation-token=token-1"}},
        {{"", "launcher-1_TIME42"}, {"--startup-id=launcher-1_TIME42"}},
        {{"t=2", "x y"}, {"--activation-token=t=2", "--startup-id=x y"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActivationArguments(c.Given), c.Handed);
        Arguments arguments = {"dir:E", "--add-project"};
        arguments.insert(arguments.end(), c.Handed.begin(), c.Handed.end());
        EXPECT_EQ(ReadActivationArguments(arguments), c.Given);
    }
}

// The time is taken after the last "_TIME" mark, so "a_TIME1_TIME99" gives 99. Zero, a value
// beyond 4294967295, no digits or trailing non-digits all give no time.
TEST(CommandLine, StartupIdTimeIsTheClickTime) {
    const struct {
        const char* Id;
        std::optional<std::uint32_t> Time;
    } cases[] = {
        {"tint2-1234-host-vellumark-0_TIME8765432", 8765432U},
        {"a_TIME1_TIME99", 99U}, // the last mark
        {"panel_TIME4294967295", 4294967295U},
        {"panel_TIME4294967296", std::nullopt}, // beyond 32 bits
        {"panel_TIME0", std::nullopt},
        {"panel_TIME", std::nullopt},
        {"panel_TIME12x", std::nullopt},
        {"panel-without-time", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartupIdTime(c.Id), c.Time) << c.Id;
}

// The flag counts as given even when its value is bad, which yields {true, nullopt}. Only whole
// numbers from 0 to 36500 are accepted, and the joined form "--due-within=7" is not recognised at
// all.
TEST(CommandLine, DueWithinTakesAWholeNumberOfDays) {
    const struct {
        std::vector<std::string> Given;
        DueWithinOption Expected;
    } cases[] = {
        {{"--list"}, {}},
        {{"--list", "--due-within", "7"}, {true, 7}},
        {{"--due-within", "0", "--list"}, {true, 0}},
        {{"--list", "--due-within", "36500"}, {true, 36500}},
        {{"--list", "--due-within"}, {true, std::nullopt}},
        {{"--list", "--due-within", "-1"}, {true, std::nullopt}},
        {{"--list", "--due-within", "7x"}, {true, std::nullopt}},
        {{"--list", "--due-within", ""}, {true, std::nullopt}},
        {{"--list", "--due-within", "36501"}, {true, std::nullopt}},
        {{"--list", "--due-within", "99999999999999999999"}, {true, std::nullopt}},
        {{"--list", "--due-within=7"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadDueWithinOption(c.Given), c.Expected) << JoinCommandLine(c.Given);
}

// --subject may come before or after the command. Each error keeps the command's kind: "--feeds"
// with "--ics" stays ListFeeds with an error, and a --subject without a name leaves the subject
// empty.
TEST(CommandLine, FeedCommandsTakeTheirAddressAndSubject) {
    using Kind = FeedCommand::Kind;
    struct Case {
        std::vector<std::string> Arguments;
        FeedCommand Expected;
    };
    const std::string url = "webcal://lms.example.edu/feed.ics";
    const Case cases[] = {
        {{"dir:E"}, {}},
        {{"--add-feed", url}, {Kind::AddFeed, url, std::nullopt, ""}},
        {{"--add-feed", url, "--subject", "History"}, {Kind::AddFeed, url, "History", ""}},
        {{"--subject", "History", "--add-feed", url}, {Kind::AddFeed, url, "History", ""}},
        {{"--add-feed"}, {Kind::AddFeed, "", std::nullopt, "--add-feed needs the feed's address."}},
        {{"--add-feed", "--subject", "History"},
         {Kind::AddFeed, "", "History", "--add-feed needs the feed's address."}},
        {{"--feeds"}, {Kind::ListFeeds, "", std::nullopt, ""}},
        {{"--refresh-feeds", "dir:E"}, {Kind::RefreshFeeds, "", std::nullopt, ""}},
        {{"--ics"}, {Kind::Export, "", std::nullopt, ""}},
        {{"--ics", "--subject", "Maths"}, {Kind::Export, "", "Maths", ""}},
        {{"--ics", "--subject"},
         {Kind::Export, "", std::nullopt, "--subject needs a subject's name."}},
        {{"--feeds", "--subject", "Maths"},
         {Kind::ListFeeds, "", "Maths", "--subject goes with --add-feed or --ics."}},
        {{"--feeds", "--ics"},
         {Kind::ListFeeds, "", std::nullopt, "Give one feed command at a time."}},
        // Only whole arguments count: a link that holds the word is no command.
        {{"vellink:http://host/x--feeds"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadFeedCommand(c.Arguments), c.Expected) << JoinCommandLine(c.Arguments);
}

} // namespace
} // namespace vm
