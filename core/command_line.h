#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// Options are read from whole arguments only, so that nothing inside a link or a file name
// ("vellink:http://host/update:...", "delupd.vmst") can act as an option.

// The program's command line as one text, the arguments joined by blanks.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// True when option stands as a whole argument, without regard to case ("copy", "delupd").
bool HasOption(const std::vector<std::string>& arguments, std::string_view option);

// The letter of a "dir:X" argument. A bare "dir:" names nothing: the working directory's
// drive stays.
std::optional<char> DirOption(const std::vector<std::string>& arguments);

// The backup drive of "getdata X:" (two arguments) or "getdataX:" ("getfiles" alike).
std::optional<char> GetDataDriveOption(const std::vector<std::string>& arguments);
// True when the arguments hold "getdata" or "getfiles" in either form, with or without a drive.
bool HasGetDataOption(const std::vector<std::string>& arguments);

// The address of an "update:<url>" argument.
std::optional<std::string> UpdateOption(const std::vector<std::string>& arguments);

// The arguments that are no option, joined by blanks: the link or file to import.
std::string NonOptionText(const std::vector<std::string>& arguments);

// "--due-within DAYS" of the --list command: absent, or given with its number of days
// (nothing when the next argument is not a whole number from 0 to 36500).
struct DueWithinOption {
    bool Given = false;
    std::optional<int> Days;
    bool operator==(const DueWithinOption&) const = default;
};
DueWithinOption ReadDueWithinOption(const std::vector<std::string>& arguments);

// True when word stands in arguments as a whole argument ("--list", "--help").
bool HasWholeArgument(const std::vector<std::string>& arguments, std::string_view word);

// "--add-project": the project dialog opens for a new project, in the running copy when
// there is one.
inline constexpr std::string_view AddProjectOption = "--add-project";

// How a start launched by the desktop asks for the focus: the XDG activation token and the X
// startup notification id it was given. A start that hands over to the running copy passes
// them on as "--activation-token=..." and "--startup-id=..." arguments.
struct ActivationHandOver {
    std::string Token;
    std::string StartupId;
    bool operator==(const ActivationHandOver&) const = default;
};
std::vector<std::string> ActivationArguments(const ActivationHandOver& activation);
ActivationHandOver ReadActivationArguments(const std::vector<std::string>& arguments);

// The X server time at the end of a startup notification id ("..._TIME12345"): the moment of
// the click that launched the start. Nothing when the id has none.
std::optional<std::uint32_t> StartupIdTime(std::string_view startupId);

// The calendar feed commands: "--add-feed URL [--subject NAME]", "--feeds",
// "--refresh-feeds", "--ics [--subject NAME]". Error holds what the student is told when the
// command is incomplete; Kind is None when no feed command is given.
struct FeedCommand {
    enum class Kind { None, AddFeed, ListFeeds, RefreshFeeds, Export };
    Kind Command = Kind::None;
    std::string Address;
    std::optional<std::string> Subject;
    std::string Error;
    bool operator==(const FeedCommand&) const = default;
};
FeedCommand ReadFeedCommand(const std::vector<std::string>& arguments);

} // namespace vm
