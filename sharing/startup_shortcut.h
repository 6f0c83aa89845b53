#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vm {

// The start-up shortcut is an XDG autostart entry: the desktop starts the program with the
// data drive as its argument and the drive's root as its working folder at every log-in.

// $XDG_CONFIG_HOME/autostart/Vellumark.desktop (~/.config when the variable is unset).
std::filesystem::path ShortcutPath();

// The entry exists: the setting "start at log-in" is on.
bool StartupShortcutExists();
// Removes the entry (nothing to do when there is none); the error text when that failed.
std::optional<std::string> RemoveStartupShortcut();

// The entry's text for the program file, DataDrive ("E:") and that drive's root.
std::string StartupEntryText(const std::filesystem::path& program, const std::string& dataDrive,
                             const std::filesystem::path& driveRoot);

// Writes the entry; the error text to show when that failed or when the program's path (or
// the drive's root) cannot stand in a desktop entry (then nothing is written).
std::optional<std::string> CreateStartupShortcut(const std::filesystem::path& program,
                                                 const std::string& dataDrive,
                                                 const std::filesystem::path& driveRoot);

} // namespace vm
