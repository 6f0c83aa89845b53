#pragma once

#include "core/files/file_error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// The calendar server this computer keeps its projects in step with. It belongs to this
// computer (each computer signs in on its own), so it stays in the data folder and is never
// taken to the backup drive. The password is never part of it: it lives in the desktop's
// keyring, or in memory for one session.
inline constexpr std::string_view ServerAccountFileName = "Calendar Server.txt";

struct ServerAccount {
    std::string Address; // what the student typed: "https://cloud.example.org"
    std::string UserName;
    std::string ListAddress;   // the task list's full URL, once one is chosen
    std::int64_t LastSync = 0; // Unix seconds of the last synchronisation that ended
    std::string LastResult;    // its result in words ("OK", or why it failed)

    bool Configured() const { return !Address.empty() && !UserName.empty(); }
    bool operator==(const ServerAccount&) const = default;
};

// "Address=...", "User=...", "List=...", "LastSync=...", "Result=..." one a line. A value
// never spans lines (line breaks in one become spaces); unknown lines are skipped.
std::string ServerAccountText(const ServerAccount& account);
ServerAccount ParseServerAccount(std::string_view text);

// A missing or unreadable file is no account; saving writes the whole file atomically and
// refuses a data folder that is not a full path.
ServerAccount LoadServerAccount(const std::filesystem::path& dataFolder);
std::optional<FileError> SaveServerAccount(const std::filesystem::path& dataFolder,
                                           const ServerAccount& account);

} // namespace vm
