#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vm {

// "Norm": whichever copy was modified later wins. "Get": the backup's copy wins whatever
// its age.
enum class SyncDirection { Norm, Get };

// The direction a caller names as text: "Get", or anything else for Norm.
SyncDirection SyncDirectionOf(std::string_view text);

// One data file that is kept in step with the backup drive. A copy smaller than MinSize
// counts as never modified, so that an empty store never wins over a full one.
struct SyncedFile {
    std::string_view FileName;
    std::string_view Label; // in the messages: "Copied Projects to backup drive."
    std::uintmax_t MinSize = 0;
};

// In the order they are handled. "Local Settings" belongs to one computer and never travels.
// The calendar links follow the projects they name, so that a refresh on another computer
// updates those projects instead of adding them again.
inline constexpr std::array<SyncedFile, 5> SyncedFiles = {{
    {"Projects.txt", "Projects", 6},
    {"Subjects.txt", "Subjects", 0},
    {"Completed.txt", "History", 0},
    {"Portable Settings", "Settings", 4},
    {"Calendar Links.txt", "Calendar links", 0},
}};
// The files from here on are copied whole, never merged.
inline constexpr std::size_t FirstWholeSyncedFile = 3;

// Two copies whose times differ by no more than this many days (1.728 seconds) are equal.
inline constexpr double SyncToleranceDays = 0.00002;

// What one side of a pair looks like: its modification time as a date serial (days since
// 30 December 1899, fractions for the time of day) and its size.
struct SyncFileFacts {
    double Modified = 0;
    std::uintmax_t Size = 0;
};

enum class SyncAction { Nothing, CopyToBackup, TakeFromBackup };

SyncAction DecideSyncAction(const SyncFileFacts& local, const SyncFileFacts& backup,
                            std::uintmax_t minSize, SyncDirection direction);

// A file time as a date serial, to the whole second as the times of a backup drive compare.
double DateSerialOfFileTime(std::filesystem::file_time_type time);
std::filesystem::file_time_type FileTimeOfUnixSeconds(std::int64_t seconds);

// The recurring-project file travels with the projects file; the name is compared by its
// last component without regard to case.
bool IsProjectsFile(const std::filesystem::path& file);

} // namespace vm
