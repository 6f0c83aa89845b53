#include "core/command_line.h"

#include <algorithm>
#include <cctype>

namespace vm {

namespace {

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Position of needle in haystack without regard to case, or npos.
std::size_t FindNoCase(std::string_view haystack, std::string_view needle) {
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                          [](char a, char b) { return Lower(a) == Lower(b); });
    return it == haystack.end() && !needle.empty()
               ? std::string_view::npos
               : static_cast<std::size_t>(it - haystack.begin());
}

} // namespace

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const auto& argument : arguments) {
        if (!line.empty())
            line += ' ';
        line += argument;
    }
    return line;
}

bool HasOption(std::string_view commandLine, std::string_view option) {
    return FindNoCase(commandLine, option) != std::string_view::npos;
}

std::optional<char> DirOption(std::string_view commandLine) {
    constexpr std::string_view marker = "dir:";
    const auto at = FindNoCase(commandLine, marker);
    if (at == std::string_view::npos || at + marker.size() >= commandLine.size())
        return std::nullopt;
    return commandLine[at + marker.size()];
}

bool HasWholeArgument(const std::vector<std::string>& arguments, std::string_view word) {
    return std::find(arguments.begin(), arguments.end(), word) != arguments.end();
}

} // namespace vm
