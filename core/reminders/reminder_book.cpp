/*
 * Keeps the reminder state in memory and runs each check against it. LoadReminderBook reads the
 * four reminder files once. CheckAndRecord decides the reminders and folds the outcome into the
 * record. It then writes the record only when it changed, and the check moment only when the
 * record or the hour changed, with SavedCheck mirroring the moment on disk.
 */
#include "core/reminders/reminder_book.h"

#include "core/dates/day_number.h"
#include "core/reminders/reminder_files.h"

#include <algorithm>
#include <ctime>

namespace vm {

ReminderBook LoadReminderBook(const std::filesystem::path& dataFolder) {
    ReminderBook book{LoadReminderSettings(dataFolder), LoadShownRecord(dataFolder),
                      LoadSwitchedOff(dataFolder), LoadLastCheck(dataFolder), std::nullopt};
    // Starting SavedCheck at the loaded moment lets a first check in the same hour write nothing.
    book.SavedCheck = book.LastCheck;
    return book;
}

RecordedCheck CheckAndRecord(ReminderBook& book, const std::vector<ProjectRecord>& projects,
                             LocalMoment now, const std::filesystem::path& dataFolder) {
    RecordedCheck recorded;
    recorded.Check = CheckReminders(
        {projects, book.Settings, book.SwitchedOff, book.Record, book.LastCheck, now});
    const ShownRecord before = book.Record;
    RecordCheck(book.Record, recorded.Check);
    book.LastCheck = now;
    if (book.Record != before)
        recorded.SaveError = SaveShownRecord(dataFolder, book.Record);
    const bool sameHour = book.SavedCheck && book.SavedCheck->Day == now.Day &&
                          book.SavedCheck->Minute / 60 == now.Minute / 60;
    if (book.Record != before || !sameHour) {
        // An error from saving the record takes precedence, and SavedCheck advances only after a
        // successful write, so a failed write is tried again at the next check.
        if (auto failed = SaveLastCheck(dataFolder, now); failed && !recorded.SaveError)
            recorded.SaveError = failed;
        else if (!failed)
            book.SavedCheck = now;
    }
    return recorded;
}

LocalMoment LocalMomentNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return LocalMoment{DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                       local.tm_hour * 60 + local.tm_min};
}

std::int64_t MinutesToWait(LocalMoment now, std::optional<LocalMoment> next) {
    if (!next)
        return MaxWaitMinutes;
    return std::clamp<std::int64_t>(MinutesBetween(now, *next), 1, MaxWaitMinutes);
}

} // namespace vm
