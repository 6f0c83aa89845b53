#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// The program's command line as one text, the arguments joined by blanks.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// True when option occurs anywhere in the command line, without regard to case.
bool HasOption(std::string_view commandLine, std::string_view option);

// The character that follows "dir:", when the command line has one.
std::optional<char> DirOption(std::string_view commandLine);

// True when word stands in arguments as a whole argument ("--list", "--help").
bool HasWholeArgument(const std::vector<std::string>& arguments, std::string_view word);

} // namespace vm
