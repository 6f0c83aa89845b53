#pragma once

#include "core/files/file_error.h"
#include "core/store/store_state.h"

#include <optional>
#include <string_view>

namespace vm {

inline constexpr std::string_view LocalSettingsFileName = "Local Settings";
inline constexpr std::string_view PortableSettingsFileName = "Portable Settings";
inline constexpr std::string_view OldSettingsFileName = "Settings";

// What LoadSettings found that the windows must act on: an older Portable Settings file
// leads the user to the help window's " Changes Since 1.12".
struct SettingsLoadNotes {
    bool ShowChangesHelp = false;      // length exactly 18: show it without waiting
    bool ShowChangesHelpModal = false; // length 13 to 20: show it modally
    std::optional<FileError> WriteError;
};

// Reads both files (which must exist) and completes a short Portable Settings file.
SettingsLoadNotes LoadSettings(StoreState& state);

// The same, for a reader that must not change any file: a short file is completed in
// memory only, and missing files leave the defaults.
void ReadSettingsWithoutWriting(StoreState& state);

// The two settings files: Local Settings (this machine's backup drive) and Portable Settings
// (everything that travels with the data folder).
enum class SettingsFile { Local, Portable };

std::optional<FileError> SaveSettings(StoreState& state, SettingsFile which);

// Converts and deletes an old "Settings" file; returns true when there was one.
bool ConvertOldSettings(StoreState& state, std::optional<FileError>* writeError = nullptr);

// The defaults of a missing Portable Settings file (the caller saves them).
void SetPortableDefaults(StoreState& state);

// Sets SlideWaitSeconds; the list panel takes its wait interval from it.
void SetSlideWait(StoreState& state, int seconds);

} // namespace vm
