#pragma once

#include "core/files/file_error.h"
#include "core/reminders/reminder_rules.h"
#include "core/store/records.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

namespace vm {

// Everything the reminders need between checks, loaded once with the store: a check reads
// nothing from disk, and writes only what it changed.
struct ReminderBook {
    ReminderSettings Settings;
    ShownRecord Record;
    std::set<std::int32_t> SwitchedOff;
    std::optional<LocalMoment> LastCheck;
    // The last check as the data folder holds it: written again only in another hour, or
    // with a changed record, so that the checks after each edit write nothing.
    std::optional<LocalMoment> SavedCheck;
};

ReminderBook LoadReminderBook(const std::filesystem::path& dataFolder);

struct RecordedCheck {
    ReminderCheck Check;
    std::optional<FileError> SaveError; // the record or the last check could not be saved
};

// Checks at now, records what was decided in the book and saves the record (when it
// changed) and the moment of this check (when the record changed or the hour did). A last
// check up to an hour old on disk only moves reminders that came meanwhile, and were
// recorded, from "settled" to "shown": none is repeated or lost.
RecordedCheck CheckAndRecord(ReminderBook& book, const std::vector<ProjectRecord>& projects,
                             LocalMoment now, const std::filesystem::path& dataFolder);

// The local date and minute now, as TodayDayNumber reads the date.
LocalMoment LocalMomentNow();

// Minutes until the next check: until next, but at least one and at most MaxWaitMinutes, so
// that a clock change, a change to summer time or a sleep the program was not told of is
// caught within the hour.
inline constexpr std::int64_t MaxWaitMinutes = 60;
std::int64_t MinutesToWait(LocalMoment now, std::optional<LocalMoment> next);

} // namespace vm
