#pragma once

#include "core/store/records.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace vm {

// A local wall-clock moment: a DayNumber and the minute of that day (0 to 1439).
struct LocalMoment {
    std::int32_t Day = 0;
    std::int32_t Minute = 0;
    auto operator<=>(const LocalMoment&) const = default;
};

LocalMoment AddDays(LocalMoment moment, std::int32_t days);
// Minutes from a to b (negative when b comes first).
std::int64_t MinutesBetween(LocalMoment a, LocalMoment b);

// When a reminder comes, relative to the due date. Overdue comes on the day after it.
enum class ReminderLead : std::int8_t {
    Overdue = -1,
    OnTheDay = 0,
    OneDayBefore = 1,
    ThreeDaysBefore = 3,
    OneWeekBefore = 7,
};

inline constexpr ReminderLead ChosenLeads[] = {ReminderLead::OneWeekBefore,
                                               ReminderLead::ThreeDaysBefore,
                                               ReminderLead::OneDayBefore, ReminderLead::OnTheDay};

// Days before the due date (-1 for the day after it).
std::int32_t LeadDays(ReminderLead lead);
std::optional<ReminderLead> LeadOfDays(std::int32_t days);

struct ReminderSettings {
    bool OnTheDay = true;
    bool OneDayBefore = true;
    bool ThreeDaysBefore = false;
    bool OneWeekBefore = false;
    std::int32_t MinuteOfDay = 8 * 60;

    // Overdue is not a choice: an unfinished project past its date always reminds once.
    bool Has(ReminderLead lead) const;
    void Set(ReminderLead lead, bool on);
    bool operator==(const ReminderSettings&) const = default;
};

// One reminder of one project. The due date is part of it, so a project whose due date
// moves reminds anew.
struct ReminderKey {
    std::int32_t ProjectID = 0;
    std::int32_t DueDate = 0;
    ReminderLead Lead = ReminderLead::OnTheDay;
    auto operator<=>(const ReminderKey&) const = default;
};

LocalMoment MomentOf(const ReminderKey& key, const ReminderSettings& settings);

// A reminder put off ("Tomorrow"): asked again at Again, once; Done once it was.
struct Snooze {
    LocalMoment Again;
    bool Done = false;
    bool operator==(const Snooze&) const = default;
};

// What was shown, on this computer or any that shares the store.
struct ShownRecord {
    std::set<ReminderKey> Shown;
    std::map<ReminderKey, Snooze> Snoozed;
    bool operator==(const ShownRecord&) const = default;
};

// Whether a project reminds at all: delivered, complete, removed and demonstration projects
// never do, nor those whose reminders were switched off.
bool MayRemind(const ProjectRecord& project, const std::set<std::int32_t>& switchedOff);

struct ReminderInputs {
    const std::vector<ProjectRecord>& Projects;
    const ReminderSettings& Settings;
    const std::set<std::int32_t>& SwitchedOff; // project IDs
    const ShownRecord& Record;
    // The moment of the previous check on this computer; none before the first one.
    std::optional<LocalMoment> LastCheck;
    LocalMoment Now;
};

// A reminder due now, with the project it belongs to (an index into the projects).
struct DueReminder {
    ReminderKey Key;
    std::size_t Project = 0;
    bool Again = false; // a snoozed reminder asked again
    bool operator==(const DueReminder&) const = default;
};

// How late a reminder may come and still be shown on its own as on time: the one timer may
// fire this much after its moment on a busy or briefly suspended machine.
inline constexpr std::int64_t OnTimeMinutes = 10;

struct ReminderCheck {
    // Each shown as a notification of its own.
    std::vector<DueReminder> Singles;
    // Missed ones (the computer was off or asleep, the clock jumped), shown as one.
    std::vector<DueReminder> Summary;
    // Recorded as shown without being shown: a project's older leads when a later one is
    // due too, and reminders whose moment had passed before the last check (a project
    // entered or reopened after its reminder time).
    std::vector<ReminderKey> Settled;
    // Snoozed reminders whose time came (shown again, or said by a fresh one).
    std::vector<ReminderKey> SnoozesDone;
    // When the next reminder falls due (arm the one timer for it), if any.
    std::optional<LocalMoment> Next;
};

// Decides what to show now. The caller records Singles, Summary and Settled as shown (and
// snoozed ones as done), keeps Now as the next LastCheck, and arms its timer for Next.
// A clock moved back repeats nothing (the record holds all that was shown); a clock moved
// forward shows what it passed over as missed.
ReminderCheck CheckReminders(const ReminderInputs& inputs);

// Marks everything a check decided as shown in record.
void RecordCheck(ShownRecord& record, const ReminderCheck& check);

// Puts off a reminder by a day from now.
void SnoozeReminder(ShownRecord& record, const ReminderKey& key, LocalMoment now);

// Drops the reminders of projects long gone: no project carries their ID and due date any
// more, and the due date is more than keepDays in the past.
void PruneShownRecord(ShownRecord& record, const std::vector<ProjectRecord>& projects,
                      std::int32_t today, std::int32_t keepDays = 60);

// The union of two records: shown on either side is shown. Of two snoozes of one reminder
// the later wins, and a done one over one not done for the same moment.
ShownRecord MergeShownRecords(const ShownRecord& a, const ShownRecord& b);

} // namespace vm
