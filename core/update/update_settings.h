#pragma once

#include "core/files/file_error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

inline constexpr std::string_view UpdateSettingsFileName = "Update.ini";

// Where the update information lives unless the user or the server ("CHURL=") says otherwise.
// See docs/updates.md.
inline constexpr std::string_view DefaultUpdateURL =
    "https://updates.vellumark.org/updates/vm_update";

// Addresses on the host the information used to be served from are moved to the default.
inline constexpr std::string_view FormerUpdateLocation = "harrowmere.net/vellumark/";

// The update settings kept in "Update.ini".
struct UpdateSettings {
    std::string UpdateURL{DefaultUpdateURL};
    std::int32_t UpdateMode = 1;        // 0 never, 1 after asking, 2 automatically
    std::int32_t LastUpdateCheck = 0;   // DayNumber; 0 never asked, 1 first-time dialog shown
    std::int32_t IncludePreRelease = 0; // 1: pre-release versions take part
    std::int32_t UpdateDays = 30;       // days between checks
};

// The file's one line without its line end: "https://...",1,0,0,30
std::string FormatUpdateLine(const UpdateSettings& settings);
std::optional<UpdateSettings> ParseUpdateLine(std::string_view line);

bool UpdateSettingsExist(const std::filesystem::path& dataFolder);
// Nothing when "Update.ini" is missing or cannot be read as five fields.
std::optional<UpdateSettings> LoadUpdateSettings(const std::filesystem::path& dataFolder);
std::optional<FileError> SaveUpdateSettings(const std::filesystem::path& dataFolder,
                                            const UpdateSettings& settings);

// With remove false appends "/" unless path ends with one; with remove true takes one
// trailing "/" away.
std::string SetTrailingBackslash(std::string path, bool remove);

// Replaces an address on the former update host by the default one; true when it did.
bool ReplaceFormerUpdateLocation(std::string& url);
// An address that names the old per-platform file "vm_update_win" (any case) is turned into
// the same folder's "vm_update"; true when it changed.
bool RewritePlatformUpdateURL(std::string& url);

// True when UpdateDays have passed since LastUpdateCheck.
bool UpdateCheckDue(const UpdateSettings& settings, std::int32_t today);

} // namespace vm
