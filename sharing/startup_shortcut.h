#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vm {

// The start-up shortcut is an XDG autostart entry: the desktop starts the program with the
// data drive as its argument and the drive's root as its working folder at every log-in.

// $XDG_CONFIG_HOME/autostart/Vellumark.desktop (~/.config when the variable is unset).
std::filesystem::path ShortcutPath();

// The entry's text for the program file, DataDrive ("E:") and that drive's root.
std::string StartupEntryText(const std::filesystem::path& program, const std::string& dataDrive,
                             const std::filesystem::path& driveRoot);

// Writes the entry; the error text to show when that failed.
std::optional<std::string> CreateStartupShortcut(const std::filesystem::path& program,
                                                 const std::string& dataDrive,
                                                 const std::filesystem::path& driveRoot);

// Whether the entry is there: its presence is the setting.
bool StartupShortcutExists();

// Deletes the entry; the error text to show when that failed.
std::optional<std::string> RemoveStartupShortcut();

} // namespace vm
