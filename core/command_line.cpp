/*
 * Reads the program's options out of its argument list and hands activation data over between
 * launches. The options come as "dir:X", "update:<text>", "copy", "delupd", "getdata" or
 * "getfiles" with a drive either joined on or as the next argument, and "--" words for due dates,
 * activation and feeds. OptionLength is the one place that knows how many arguments each option
 * spans, and both HasGetDataOption and NonOptionText rely on it, so an option left out of it stays
 * in the free text. ActivationArguments writes the two prefixed arguments that
 * ReadActivationArguments reads back.
 */
#include "core/command_line.h"

#include <algorithm>
#include <utility>

#include "core/text/ascii_text.h"

namespace vm {

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "F:", optionally with the root's separator ("F:\", "F:/").
std::optional<char> DriveArgument(std::string_view text) {
    // Accepts "F:", "f:\" and "F:/" and gives 'F'. "F:x", "FF:" or a lone "F" give nothing.
    if (text.size() < 2 || text.size() > 3 || !IsLetter(text[0]) || text[1] != ':')
        return std::nullopt;
    if (text.size() == 3 && text[2] != '\\' && text[2] != '/')
        return std::nullopt;
    return AsciiUpper(text[0]);
}

constexpr std::string_view GetDataWords[] = {"getdata", "getfiles"};

// The "getdata"/"getfiles" word an argument starts with, or empty.
std::string_view GetDataWord(std::string_view argument) {
    // The words are matched as case-insensitive prefixes, so "GetFilesE:" yields "getfiles" and
    // leaves "E:" over.
    for (const std::string_view word : GetDataWords)
        if (StartsWithNoCase(argument, word))
            return word;
    return {};
}

constexpr std::string_view TokenPrefix = "--activation-token=";
constexpr std::string_view StartupIdPrefix = "--startup-id=";

// How many arguments from index on make up one option: 0 for none, 2 for "getdata F:".
std::size_t OptionLength(const std::vector<std::string>& arguments, std::size_t index) {
    const std::string_view argument = arguments[index];
    // The activation arguments take one slot each, so NonOptionText never passes a token on as
    // text.
    if (argument == AddProjectOption || argument.starts_with(TokenPrefix) ||
        argument.starts_with(StartupIdPrefix))
        return 1;
    // Both "dir:" alone and "dir:X" count as one argument, though DirOption reads only the latter.
    if (StartsWithNoCase(argument, "dir:") && argument.size() <= 5)
        return 1;
    // "update:" needs something after its colon; a bare "update:" stays text.
    if (StartsWithNoCase(argument, "update:") && argument.size() > 7)
        return 1;
    // Wrapping the argument in a one-element list turns HasOption into a case-insensitive
    // whole-word test.
    if (HasOption({arguments[index]}, "copy") || HasOption({arguments[index]}, "delupd"))
        return 1;
    const std::string_view word = GetDataWord(argument);
    if (word.empty())
        return 0;
    // A bare word takes the next argument only when that argument is a drive: ["getdata","F:"]
    // gives 2, while ["getdata","notes"] gives 1 and leaves "notes" as text.
    if (argument.size() == word.size()) {
        const bool driveFollows =
            index + 1 < arguments.size() && DriveArgument(arguments[index + 1]);
        return driveFollows ? 2 : 1;
    }
    // A joined word needs a valid drive: "getdataF:" gives 1, but "getdatabase" gives 0 and stays
    // text.
    return DriveArgument(argument.substr(word.size())) ? 1 : 0;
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

bool HasOption(const std::vector<std::string>& arguments, std::string_view option) {
    return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
        // Equal length together with a case-insensitive prefix amounts to a case-insensitive
        // equality test.
        return argument.size() == option.size() && StartsWithNoCase(argument, option);
    });
}

std::optional<char> DirOption(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument.size() == 5 && StartsWithNoCase(argument, "dir:"))
            return argument[4];
    return std::nullopt;
}

std::optional<char> GetDataDriveOption(const std::vector<std::string>& arguments) {
    // The first argument that names a drive wins. A bare word not followed by a drive is passed
    // over, and the search goes on.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view word = GetDataWord(arguments[i]);
        if (word.empty())
            continue;
        if (arguments[i].size() == word.size()) {
            if (i + 1 < arguments.size())
                if (const auto drive = DriveArgument(arguments[i + 1]))
                    return drive;
        } else if (const auto drive =
                       DriveArgument(std::string_view(arguments[i]).substr(word.size()))) {
            return drive;
        }
    }
    return std::nullopt;
}

bool HasGetDataOption(const std::vector<std::string>& arguments) {
    // A bare "getdata" without a drive still counts, since OptionLength gives it 1.
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (!GetDataWord(arguments[i]).empty() && OptionLength(arguments, i) > 0)
            return true;
    return false;
}

std::optional<std::string> UpdateOption(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument.size() > 7 && StartsWithNoCase(argument, "update:"))
            return argument.substr(7);
    return std::nullopt;
}

std::string NonOptionText(const std::vector<std::string>& arguments) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size();) {
        const std::size_t length = OptionLength(arguments, i);
        if (length == 0)
            rest.push_back(arguments[i]);
        // Advancing by at least one moves the loop past text arguments, and a length of 2 also
        // skips the drive: ["getdata","F:","report","copy"] gives "report".
        i += std::max<std::size_t>(length, 1);
    }
    return JoinCommandLine(rest);
}

DueWithinOption ReadDueWithinOption(const std::vector<std::string>& arguments) {
    // The option is matched exactly and with case. When it is found without a usable value, it
    // reads as given with Days empty.
    const auto option = std::find(arguments.begin(), arguments.end(), "--due-within");
    if (option == arguments.end())
        return {};
    DueWithinOption read{true, std::nullopt};
    if (option + 1 == arguments.end())
        return read;
    const std::string& text = *(option + 1);
    constexpr int MaxDays = 36500;
    int days = 0;
    for (const char c : text) {
        // Stopping once days passes MaxDays keeps the next multiplication far from int overflow.
        // "36501" reaches 36501 only on its last digit and is refused below, and "-5" stops at the
        // sign.
        if (c < '0' || c > '9' || days > MaxDays)
            return read;
        days = days * 10 + (c - '0');
    }
    // An empty value also leaves Days empty.
    if (!text.empty() && days <= MaxDays)
        read.Days = days;
    return read;
}

bool HasWholeArgument(const std::vector<std::string>& arguments, std::string_view word) {
    return std::find(arguments.begin(), arguments.end(), word) != arguments.end();
}

std::vector<std::string> ActivationArguments(const ActivationHandOver& activation) {
    std::vector<std::string> arguments;
    if (!activation.Token.empty())
        arguments.push_back(std::string(TokenPrefix) + activation.Token);
    if (!activation.StartupId.empty())
        arguments.push_back(std::string(StartupIdPrefix) + activation.StartupId);
    return arguments;
}

ActivationHandOver ReadActivationArguments(const std::vector<std::string>& arguments) {
    ActivationHandOver activation;
    for (const std::string& argument : arguments) {
        if (argument.starts_with(TokenPrefix))
            activation.Token = argument.substr(TokenPrefix.size());
        else if (argument.starts_with(StartupIdPrefix))
            activation.StartupId = argument.substr(StartupIdPrefix.size());
    }
    return activation;
}

std::optional<std::uint32_t> StartupIdTime(std::string_view startupId) {
    constexpr std::string_view Mark = "_TIME";
    // The last "_TIME" counts, so "a_TIMEb_TIME1234" gives 1234.
    const std::size_t mark = startupId.rfind(Mark);
    if (mark == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = startupId.substr(mark + Mark.size());
    // Ten digits hold any 32-bit value and cannot overflow the 64-bit sum. "_TIME4294967296"
    // passes this check and is refused below.
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;
    std::uint64_t time = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        time = time * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // X times are 32 bits; 0 is CurrentTime, which says nothing about the click.
    if (time == 0 || time > 0xFFFFFFFFULL)
        return std::nullopt;
    return static_cast<std::uint32_t>(time);
}

FeedCommand ReadFeedCommand(const std::vector<std::string>& arguments) {
    using Kind = FeedCommand::Kind;
    constexpr std::pair<std::string_view, Kind> Words[] = {
        {"--add-feed", Kind::AddFeed},
        {"--feeds", Kind::ListFeeds},
        {"--refresh-feeds", Kind::RefreshFeeds},
        {"--ics", Kind::Export},
    };
    FeedCommand command;
    // The value after an option, when there is one that is no option itself.
    const auto valueAfter = [&](std::string_view option) -> std::optional<std::string> {
        const auto found = std::find(arguments.begin(), arguments.end(), option);
        if (found == arguments.end() || found + 1 == arguments.end() ||
            (found + 1)->starts_with("--"))
            return std::nullopt;
        return *(found + 1);
    };
    // Naming two of the four commands is an error, returned at once before any value is read.
    for (const auto& [word, kind] : Words) {
        if (!HasWholeArgument(arguments, word))
            continue;
        if (command.Command != Kind::None) {
            command.Error = "Give one feed command at a time.";
            return command;
        }
        command.Command = kind;
    }
    // Without a feed command, "--subject" is never looked at.
    if (command.Command == Kind::None)
        return command;
    if (command.Command == Kind::AddFeed) {
        if (const auto address = valueAfter("--add-feed"))
            command.Address = *address;
        else
            command.Error = "--add-feed needs the feed's address.";
    }
    // A subject error replaces an earlier address error, so only the last problem is reported.
    if (HasWholeArgument(arguments, "--subject")) {
        // "--subject --ics" leaves Subject empty, because a value starting with "--" is taken for
        // the next option.
        command.Subject = valueAfter("--subject");
        if (!command.Subject || command.Subject->empty())
            command.Error = "--subject needs a subject's name.";
        else if (command.Command != Kind::AddFeed && command.Command != Kind::Export)
            command.Error = "--subject goes with --add-feed or --ics.";
    }
    return command;
}

} // namespace vm
