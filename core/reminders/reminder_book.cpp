#include "core/reminders/reminder_book.h"

#include "core/dates/day_number.h"
#include "core/reminders/reminder_files.h"

#include <algorithm>
#include <ctime>

namespace vm {

ReminderBook LoadReminderBook(const std::filesystem::path& dataFolder) {
    return ReminderBook{LoadReminderSettings(dataFolder), LoadShownRecord(dataFolder),
                        LoadSwitchedOff(dataFolder), LoadLastCheck(dataFolder)};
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
    if (auto failed = SaveLastCheck(dataFolder, now); failed && !recorded.SaveError)
        recorded.SaveError = failed;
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
