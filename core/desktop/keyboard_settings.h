#pragma once

#include "core/files/file_error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// The keyboard's settings belong to this computer: a key combination that is free on one
// desktop may be taken on another, so the file stays in the data folder and is not copied to
// the backup drive.
inline constexpr std::string_view KeyboardSettingsFileName = "Keyboard Settings.txt";

struct KeyboardSettings {
    // The global shortcut that opens Add Project, in the toolkit's portable words with the
    // Windows logo key as "Super" ("Super+Shift+A"); empty for none.
    std::string AddProjectShortcut = "Super+Shift+A";
    bool operator==(const KeyboardSettings&) const = default;
};

// "AddProject=Super+Shift+A", one setting a line. A line that cannot be read leaves that
// setting at its default; "AddProject=" is no shortcut at all.
std::string KeyboardSettingsText(const KeyboardSettings& settings);
KeyboardSettings ParseKeyboardSettings(std::string_view text);

// The defaults for a missing or unreadable file; saving writes the whole file atomically and
// refuses a data folder that is not a full path.
KeyboardSettings LoadKeyboardSettings(const std::filesystem::path& dataFolder);
std::optional<FileError> SaveKeyboardSettings(const std::filesystem::path& dataFolder,
                                              const KeyboardSettings& settings);

} // namespace vm
