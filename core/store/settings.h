#pragma once

#include <cstdint>
#include <optional>

#include "core/store/view_mode.h"

namespace vm {

// How a message treats the information window: Normal may open it, Topmost opens it above
// other applications, IfOpen is only added to a window that is already open.
enum class InfoLevel { Normal = 0, Topmost = 1, IfOpen = 2 };

// The stored InfoOnTop byte as a level: every value but 0 and 2 opens the window on top.
constexpr InfoLevel InfoLevelOf(std::uint8_t stored) {
    if (stored == 0)
        return InfoLevel::Normal;
    return stored == 2 ? InfoLevel::IfOpen : InfoLevel::Topmost;
}

// When the backup store is synchronised with the data store.
enum class SyncMode { Never, StartAndExit, Every90Seconds };

constexpr bool SynchronisesAtStart(SyncMode mode) {
    return mode == SyncMode::StartAndExit;
}
constexpr bool SynchronisesAtExit(SyncMode mode) {
    return mode != SyncMode::Never;
}
constexpr bool SynchronisesOnTimer(SyncMode mode) {
    return mode == SyncMode::Every90Seconds;
}

// How a bar shows the time left: always in days, in weeks and days from a week on, or in
// whole weeks from the weeks threshold on.
enum class TimeFormat { Days, WeeksAndDays, WeeksFromThreshold };

// The choice of months on a printed calendar page, in the order the print options list them.
enum class MonthsPerPageChoice { One, Two, Four };

// Every user preference. The fields mirror their positions in "Local Settings" and
// "Portable Settings"; the list position is held in twips in memory and stored as fractions.
struct Settings {
    // Local Settings
    vm::SyncMode SyncMode = vm::SyncMode::Never;
    char BackupDrive = 'A';

    // Portable Settings, bytes 1 to 23
    std::uint8_t AlertRed = 230, AlertGreen = 96, AlertBlue = 96;
    std::uint8_t CompleteRed = 64, CompleteGreen = 200, CompleteBlue = 64;
    std::uint8_t InfoWindowOn = 1;
    std::uint8_t FlashProjects = 1;
    std::uint8_t FlashDueDays = 14;
    std::uint8_t ShowAllMessages = 1;
    std::uint8_t InfoOnTop = 0;
    std::uint8_t AnimateInfo = 1;
    std::uint8_t FlashPerDaySeconds = 2;
    std::uint8_t FlashBaseSeconds = 5;
    std::uint8_t ShowViewBar = 1;
    std::uint8_t ViewBarTop = 255;
    vm::TimeFormat TimeFormat = vm::TimeFormat::WeeksAndDays;
    std::uint8_t WeeksThreshold = 14;
    std::optional<ViewMode> DefaultView; // nothing: start in the view the last run ended in
    ViewMode LastView = ViewMode::Normal;
    MonthsPerPageChoice MonthsPerPage = MonthsPerPageChoice::One;
    std::uint8_t SlideProjects = 0;
    std::uint8_t SlideWaitSeconds = 6;

    // In memory only (bytes 24 to 26 hold them as fractions)
    std::int32_t ListLeft = 0; // twips
    std::int32_t ListTop = 0;  // twips
    bool ListDocked = true;
};

} // namespace vm
