#include "core/command_line.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

TEST(CommandLine, OptionsAreFoundAnywhereWithoutRegardToCase) {
    EXPECT_TRUE(HasOption("dir:E GetData F:", "getdata"));
    EXPECT_TRUE(HasOption("xgetfilesx", "getfiles"));
    EXPECT_FALSE(HasOption("get data", "getdata"));
    EXPECT_FALSE(HasOption("", "copy"));
}

TEST(CommandLine, DirTakesTheCharacterAfterTheColon) {
    const struct {
        const char* line;
        std::optional<char> letter;
    } cases[] = {
        {"dir:f", 'f'},         {"vellink:x DIR:G", 'G'},
        {"dir:", std::nullopt}, {"no option", std::nullopt},
        {"dir:Efoo", 'E'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirOption(c.line), c.letter) << c.line;
}

TEST(CommandLine, WholeArgumentsDoNotMatchInsideLinksOrPaths) {
    const std::vector<std::string> arguments = {"vellink:www.example.org/--list.vmst", "--lists"};
    EXPECT_FALSE(HasWholeArgument(arguments, "--list"));
    EXPECT_TRUE(HasWholeArgument({"dir:E", "--list"}, "--list"));
    EXPECT_EQ(JoinCommandLine({"dir:E", "a b.vmst"}), "dir:E a b.vmst");
}

} // namespace
} // namespace vm
