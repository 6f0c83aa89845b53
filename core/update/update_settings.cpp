/*
 * Reads and writes the one-line "Update.ini" settings in the data folder and keeps the small rules
 * around the update address and the check interval. FormatUpdateLine and ParseUpdateLine are the
 * two sides of the line format; Load and Save wrap them with the data-folder check and an atomic
 * write. The address helpers and UpdateCheckDue act on settings already in memory.
 */
#include "core/update/update_settings.h"

#include "core/files/text_file.h"
#include "core/store/data_folder.h"
#include "core/text/ascii_text.h"
#include "core/text/field_reader.h"

#include <algorithm>
#include <system_error>

namespace vm {

std::string FormatUpdateLine(const UpdateSettings& settings) {
    // The quoted field has no escape, so a quote (or a line break) cannot be stored.
    std::string url;
    std::copy_if(settings.UpdateURL.begin(), settings.UpdateURL.end(), std::back_inserter(url),
                 [](char c) { return c != '"' && static_cast<unsigned char>(c) >= 0x20; });
    return "\"" + url + "\"," + std::to_string(settings.UpdateMode) + "," +
           std::to_string(settings.LastUpdateCheck) + "," +
           std::to_string(settings.IncludePreRelease) + "," + std::to_string(settings.UpdateDays);
}

std::optional<UpdateSettings> ParseUpdateLine(std::string_view line) {
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    FieldView fields[5];
    // The line needs exactly five fields with a quoted first one; any other shape is rejected as a
    // whole.
    if (SplitFieldViews(line, fields, 5) != 5 || !fields[0].Quoted)
        return std::nullopt;
    UpdateSettings settings;
    settings.UpdateURL = std::string(fields[0].Text);
    std::int32_t* const numbers[] = {&settings.UpdateMode, &settings.LastUpdateCheck,
                                     &settings.IncludePreRelease, &settings.UpdateDays};
    for (int i = 0; i < 4; ++i) {
        const auto value = ParseInteger(fields[i + 1]);
        // One bad number rejects the line, so callers never get half-read settings.
        if (!value)
            return std::nullopt;
        *numbers[i] = *value;
    }
    return settings;
}

bool UpdateSettingsExist(const std::filesystem::path& dataFolder) {
    std::error_code error;
    return std::filesystem::exists(FindFileNoCase(dataFolder, UpdateSettingsFileName), error);
}

std::optional<UpdateSettings> LoadUpdateSettings(const std::filesystem::path& dataFolder) {
    // CheckDataFolder returns an error for an unusable folder, so a value here means nothing is
    // read.
    if (CheckDataFolder(dataFolder))
        return std::nullopt;
    const auto lines = ReadTextLines(FindFileNoCase(dataFolder, UpdateSettingsFileName));
    if (!lines || lines->empty())
        return std::nullopt;
    // Only the first line counts; any later lines are ignored.
    return ParseUpdateLine(lines->front());
}

std::optional<FileError> SaveUpdateSettings(const std::filesystem::path& dataFolder,
                                            const UpdateSettings& settings) {
    if (auto invalid = CheckDataFolder(dataFolder))
        return invalid;
    return WriteFileAtomically(FindFileNoCase(dataFolder, UpdateSettingsFileName),
                               FormatUpdateLine(settings) + "\r\n");
}

std::string SetTrailingBackslash(std::string path, bool remove) {
    // Only '/' is tested or added, and at most one is removed: "a//" becomes "a/".
    const bool ends = !path.empty() && path.back() == '/';
    if (remove && ends)
        path.pop_back();
    else if (!remove && !ends)
        path.push_back('/');
    return path;
}

bool ReplaceFormerUpdateLocation(std::string& url) {
    if (url.find(FormerUpdateLocation) == std::string::npos)
        return false;
    url = std::string(DefaultUpdateURL);
    return true;
}

bool RewritePlatformUpdateURL(std::string& url) {
    if (!EndsWithNoCase(url, "vm_update_win"))
        return false;
    const std::size_t slash = url.find_last_of('/');
    const std::size_t backslash = url.find_last_of('\\');
    std::size_t cut = slash;
    if (backslash != std::string::npos && (slash == std::string::npos || backslash > slash))
        cut = backslash;
    url = (cut == std::string::npos ? std::string() : url.substr(0, cut + 1)) + "vm_update";
    return true;
}

// Example: LastUpdateCheck 100 and UpdateDays 30 make the check due from day 130 on.
bool UpdateCheckDue(const UpdateSettings& settings, std::int32_t today) {
    // Wide arithmetic, so that damaged numbers in the file cannot overflow.
    return static_cast<std::int64_t>(today) >=
           static_cast<std::int64_t>(settings.LastUpdateCheck) + settings.UpdateDays;
}

} // namespace vm
