/*
 * Turns the keyboard settings into name=value text and back, and loads or saves them as one file
 * in the data folder. Saving builds the text with KeyboardSettingsText and writes it atomically.
 * Loading finds the file without regard to case and parses it. A missing file, an unusable folder
 * or a value that cannot be used leaves the default shortcut in place.
 */
#include "core/desktop/keyboard_settings.h"

#include "core/files/text_file.h"
#include "core/store/data_folder.h"
#include "core/text/stored_text.h"

namespace vm {

namespace {

constexpr std::string_view AddProjectName = "AddProject";

// A combination is printable ASCII without blanks: anything else is no shortcut this program
// wrote.
bool ReadableCombination(std::string_view value) {
    // Rejects the space, control characters and bytes outside printable ASCII; a byte of 0x80 or
    // above fails c <= ' ' where char is signed and c > '~' where it is not.
    for (const char c : value)
        if (c <= ' ' || c > '~')
            return false;
    // An empty value passes, so "AddProject=" reads back as no shortcut.
    return value.size() <= 64;
}

} // namespace

std::string KeyboardSettingsText(const KeyboardSettings& settings) {
    return std::string(AddProjectName) + "=" + settings.AddProjectShortcut +
           std::string(StoredLineEnd);
}

KeyboardSettings ParseKeyboardSettings(std::string_view text) {
    KeyboardSettings settings;
    ForEachNameValue(text, [&](std::string_view name, std::string_view value) {
        // An unreadable value is skipped, so the default stays rather than being cleared.
        if (name == AddProjectName && ReadableCombination(value))
            settings.AddProjectShortcut = std::string(value);
    });
    return settings;
}

KeyboardSettings LoadKeyboardSettings(const std::filesystem::path& dataFolder) {
    // CheckDataFolder gives a problem for an unusable folder; loading then returns the defaults
    // instead of reporting it.
    if (CheckDataFolder(dataFolder))
        return {};
    const auto text = ReadText(FindFileNoCase(dataFolder, KeyboardSettingsFileName));
    return text ? ParseKeyboardSettings(*text) : KeyboardSettings{};
}

std::optional<FileError> SaveKeyboardSettings(const std::filesystem::path& dataFolder,
                                              const KeyboardSettings& settings) {
    if (auto invalid = CheckDataFolder(dataFolder))
        return invalid;
    return WriteFileAtomically(FindFileNoCase(dataFolder, KeyboardSettingsFileName),
                               KeyboardSettingsText(settings));
}

} // namespace vm
