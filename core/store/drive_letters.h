#pragma once

#include "core/files/file_error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// This computer's volumes and the letters they were given, so that a stick keeps its letter
// over restarts and other sticks coming and going. Kept in drive C's data folder, beside
// its "Local Settings": letters belong to the computer, not to a store on a stick.
inline constexpr std::string_view DriveLettersFileName = "Drive Letters.ini";

struct RememberedVolume {
    char Letter = 'D';
    std::string Uuid; // the file system's UUID; empty when the system gives none
    std::string Label;
    std::string MountPoint;
    std::int32_t LastSeen = 0; // the day number it was last mounted on

    bool operator==(const RememberedVolume&) const = default;
};

// One volume a line: "E","4A2C-11F0","STICK","/media/ann/STICK",46000
std::string FormatDriveLettersFile(const std::vector<RememberedVolume>& volumes);
// Lines that cannot be read, and a second line for a letter, are left out.
std::vector<RememberedVolume> ParseDriveLettersFile(std::string_view text);

// Nothing remembered when the file is missing or unreadable.
std::vector<RememberedVolume> LoadDriveLetters(const std::filesystem::path& folder);
// Creates the folder when it is missing.
std::optional<FileError> SaveDriveLetters(const std::filesystem::path& folder,
                                          const std::vector<RememberedVolume>& volumes);

} // namespace vm
