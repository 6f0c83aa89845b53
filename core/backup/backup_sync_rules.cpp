/*
 * Decides what to do with one data file kept in step with a backup drive by comparing the two
 * copies' modification times as date serials, and converts between file times, Unix seconds and
 * date serials.
 */
#include "core/backup/backup_sync_rules.h"

#include <string>

#include "core/text/ascii_text.h"

namespace vm {

namespace {

// The date serial of 1 January 1970, the start of the system's file times.
constexpr double UnixEpochSerial = 25569.0;
constexpr double SecondsPerDay = 86400.0;

} // namespace

SyncDirection SyncDirectionOf(std::string_view text) {
    return text == "Get" ? SyncDirection::Get : SyncDirection::Norm;
}

SyncAction DecideSyncAction(const SyncFileFacts& local, const SyncFileFacts& backup,
                            std::uintmax_t minSize, SyncDirection direction) {
    // Under Get, or when the local copy is smaller than minSize, the local time counts as 0, so
    // any full-sized backup copy is newer: local 45000 and backup 44000 under Get give
    // TakeFromBackup.
    const double localTime =
        (local.Size < minSize || direction == SyncDirection::Get) ? 0.0 : local.Modified;
    // A backup copy below minSize counts as 0 as well; when both sides count as 0 the result is
    // Nothing.
    const double backupTime = backup.Size < minSize ? 0.0 : backup.Modified;
    if (backupTime < localTime - SyncToleranceDays)
        return SyncAction::CopyToBackup;
    if (backupTime > localTime + SyncToleranceDays)
        return SyncAction::TakeFromBackup;
    return SyncAction::Nothing;
}

double DateSerialOfFileTime(std::filesystem::file_time_type time) {
    // FAT drives keep times to two seconds; whole seconds and the tolerance absorb that.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(time).time_since_epoch());
    // Whole Unix seconds divided into days from the 1970 serial: 86400 seconds gives 25569 + 1 =
    // 25570.
    return UnixEpochSerial + static_cast<double>(seconds.count()) / SecondsPerDay;
}

std::filesystem::file_time_type FileTimeOfUnixSeconds(std::int64_t seconds) {
    const std::chrono::sys_time<std::chrono::seconds> system{std::chrono::seconds(seconds)};
    return std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(
        std::chrono::file_clock::from_sys(system));
}

bool IsProjectsFile(const std::filesystem::path& file) {
    // The first entry of SyncedFiles is the projects file.
    return EqualNoCase(file.filename().string(), SyncedFiles[0].FileName);
}

} // namespace vm
