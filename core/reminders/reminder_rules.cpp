/*
 * Decides which project reminders are due at a moment, and keeps the shown record that stops
 * repeats. CheckReminders walks each project's enabled leads in the order their moments come. It
 * sorts each unshown key into one of three: a future moment (the earliest becomes Next), a moment
 * already passed at the last check (Settled), or due now. It then adds snoozes whose time came,
 * and sends the due ones either as singles or as one summary. RecordCheck writes every key a check
 * decided into the ShownRecord. SnoozeReminder, PruneShownRecord and MergeShownRecords change that
 * same record between checks.
 */
#include "core/reminders/reminder_rules.h"

#include <algorithm>

namespace vm {

namespace {

// Turns day differences into minutes, and bounds a stored minute of the day to 0..1439.
constexpr std::int32_t MinutesPerDay = 24 * 60;
// More reminders than this due at once come as one summary even when on time.
constexpr std::size_t MaxSinglesAtOnce = 3;

// The leads in the order their moments come.
constexpr ReminderLead LeadsInOrder[] = {ReminderLead::OneWeekBefore, ReminderLead::ThreeDaysBefore,
                                         ReminderLead::OneDayBefore, ReminderLead::OnTheDay,
                                         ReminderLead::Overdue};

// An empty next takes moment, so the first future moment seeds it; after that only an earlier one
// replaces it.
void KeepEarliest(std::optional<LocalMoment>& next, LocalMoment moment) {
    if (!next || moment < *next)
        next = moment;
}

} // namespace

// Only the day moves and the minute stays: day 100 at minute 480 plus 1 gives day 101 at minute
// 480.
LocalMoment AddDays(LocalMoment moment, std::int32_t days) {
    moment.Day += days;
    return moment;
}

std::int64_t MinutesBetween(LocalMoment a, LocalMoment b) {
    // The day is widened before subtracting so a large gap cannot overflow 32 bits. Example: a is
    // day 10 at 1430 and b is day 11 at 10, so 1*1440 + (10 - 1430) gives 20 minutes.
    return (static_cast<std::int64_t>(b.Day) - a.Day) * MinutesPerDay + (b.Minute - a.Minute);
}

std::int32_t LeadDays(ReminderLead lead) {
    // The enum's values are the day counts, so Overdue gives -1.
    return static_cast<std::int32_t>(lead);
}

std::optional<ReminderLead> LeadOfDays(std::int32_t days) {
    // Any count that is not a lead, such as 2, gives nothing.
    for (const ReminderLead lead : LeadsInOrder)
        if (LeadDays(lead) == days)
            return lead;
    return std::nullopt;
}

bool ReminderSettings::Has(ReminderLead lead) const {
    switch (lead) {
    // Overdue is not stored in the settings and is always on.
    case ReminderLead::Overdue:
        return true;
    case ReminderLead::OnTheDay:
        return OnTheDay;
    case ReminderLead::OneDayBefore:
        return OneDayBefore;
    case ReminderLead::ThreeDaysBefore:
        return ThreeDaysBefore;
    case ReminderLead::OneWeekBefore:
        return OneWeekBefore;
    }
    // Reached only for a value outside the named leads, which counts as off.
    return false;
}

void ReminderSettings::Set(ReminderLead lead, bool on) {
    switch (lead) {
    // Overdue cannot be switched off, so setting it changes nothing.
    case ReminderLead::Overdue:
        return;
    case ReminderLead::OnTheDay:
        OnTheDay = on;
        return;
    case ReminderLead::OneDayBefore:
        OneDayBefore = on;
        return;
    case ReminderLead::ThreeDaysBefore:
        ThreeDaysBefore = on;
        return;
    case ReminderLead::OneWeekBefore:
        OneWeekBefore = on;
        return;
    }
}

LocalMoment MomentOf(const ReminderKey& key, const ReminderSettings& settings) {
    // The lead's days are taken off the due date: OneWeekBefore for a project due on day 200 comes
    // on day 193, and Overdue (-1) on day 201. A bad minute setting is clamped, so 2000 becomes
    // 1439 and -5 becomes 0.
    return LocalMoment{key.DueDate - LeadDays(key.Lead),
                       std::clamp(settings.MinuteOfDay, 0, MinutesPerDay - 1)};
}

bool MayRemind(const ProjectRecord& project, const std::set<std::int32_t>& switchedOff) {
    // A demonstration project or a switched-off ID stops reminders before the class is looked at.
    if (project.Demonstration || switchedOff.count(project.ID) != 0)
        return false;
    return project.Class != ProjectClass::Complete && project.Class != ProjectClass::Delivered &&
           project.Class != ProjectClass::Removed;
}

ReminderCheck CheckReminders(const ReminderInputs& in) {
    ReminderCheck check;
    const LocalMoment now = in.Now;
    // Before the first check, today's reminders that passed still come; older ones are
    // settled rather than shown all at once to a new user.
    const LocalMoment last = in.LastCheck.value_or(LocalMoment{now.Day, 0});

    struct Candidate {
        DueReminder Reminder;
        LocalMoment Moment;
    };
    std::vector<Candidate> due;
    // Indexed like Projects. It marks projects that already have a reminder in due, so a snooze
    // cannot add a second one.
    std::vector<bool> hasDue(in.Projects.size(), false);

    for (std::size_t i = 0; i < in.Projects.size(); ++i) {
        const ProjectRecord& project = in.Projects[i];
        if (!MayRemind(project, in.SwitchedOff))
            continue;
        // Because leads come earliest first, each passed lead replaces the one before, and the
        // last one kept is the latest.
        std::optional<Candidate> latest;
        for (const ReminderLead lead : LeadsInOrder) {
            if (!in.Settings.Has(lead))
                continue;
            const ReminderKey key{project.ID, project.DueDate, lead};
            // A key already shown is skipped whatever its moment, which is why a clock moved back
            // repeats nothing.
            if (in.Record.Shown.count(key) != 0)
                continue;
            const LocalMoment moment = MomentOf(key, in.Settings);
            // Not yet due: it only counts toward when the timer fires next.
            if (moment > now) {
                KeepEarliest(check.Next, moment);
                continue;
            }
            // Passed at or before the previous check, so it is settled, not shown. With no last
            // check, last is minute 0 of today: yesterday's 08:00 is settled, while today's 08:00
            // still comes.
            if (moment <= last) {
                check.Settled.push_back(key);
                continue;
            }
            // Only the latest of a project's passed leads is shown: "due tomorrow" makes
            // "due in three days" pointless.
            if (latest)
                check.Settled.push_back(latest->Reminder.Key);
            // The index i lets the caller find the project; Again is false because this is a fresh
            // reminder.
            latest = Candidate{DueReminder{key, i, false}, moment};
        }
        if (latest) {
            due.push_back(*latest);
            hasDue[i] = true;
        }
    }

    for (const auto& [key, snooze] : in.Record.Snoozed) {
        // A done snooze was already asked again.
        if (snooze.Done)
            continue;
        // A snooze must match a project by both ID and due date. When the date moved or the
        // project is gone, the snooze is neither shown nor marked done.
        const auto project =
            std::find_if(in.Projects.begin(), in.Projects.end(),
                         [id = key.ProjectID, due = key.DueDate](const ProjectRecord& p) {
                             return p.ID == id && p.DueDate == due;
                         });
        if (project == in.Projects.end() || !MayRemind(*project, in.SwitchedOff))
            continue;
        // A snooze still ahead counts toward Next just as a lead does.
        if (snooze.Again > now) {
            KeepEarliest(check.Next, snooze.Again);
            continue;
        }
        // Marked done even when a fresh reminder below takes its place.
        check.SnoozesDone.push_back(key);
        const auto index = static_cast<std::size_t>(project - in.Projects.begin());
        if (hasDue[index])
            continue; // a fresh reminder of the same project says it already
        // Its moment is the snooze time, so lateness is measured from when it was asked again.
        due.push_back(Candidate{DueReminder{key, index, true}, snooze.Again});
        hasDue[index] = true;
    }

    // Oldest first; stable, so equal moments keep their order of addition, with projects' leads
    // before snoozes.
    std::stable_sort(due.begin(), due.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Moment < b.Moment; });
    // A reminder at 08:00 checked at 08:10 is on time; checked at 08:11 it counts as missed.
    const auto missed = std::count_if(due.begin(), due.end(), [&](const Candidate& c) {
        return MinutesBetween(c.Moment, now) > OnTimeMinutes;
    });
    // All due reminders go the same way. One missed and two on time gives three singles. Two
    // missed, or four on time, sends them all to the summary.
    const bool summary = missed > 1 || due.size() > MaxSinglesAtOnce;
    for (const Candidate& candidate : due)
        (summary ? check.Summary : check.Singles).push_back(candidate.Reminder);
    return check;
}

void RecordCheck(ShownRecord& record, const ReminderCheck& check) {
    for (const auto* list : {&check.Singles, &check.Summary})
        for (const DueReminder& reminder : *list)
            record.Shown.insert(reminder.Key);
    for (const ReminderKey& key : check.Settled)
        record.Shown.insert(key);
    // A key with no snooze entry is skipped, not added.
    for (const ReminderKey& key : check.SnoozesDone)
        if (auto found = record.Snoozed.find(key); found != record.Snoozed.end())
            found->second.Done = true;
}

void SnoozeReminder(ShownRecord& record, const ReminderKey& key, LocalMoment now) {
    // The key goes into Shown so the regular check passes it over, and only the snooze brings it
    // back at the same minute a day later: day 50 at 14:30 gives day 51 at 14:30. Any earlier
    // snooze of the key, done or not, is replaced.
    record.Shown.insert(key);
    record.Snoozed[key] = Snooze{AddDays(now, 1), false};
}

void PruneShownRecord(ShownRecord& record, const std::vector<ProjectRecord>& projects,
                      std::int32_t today, std::int32_t keepDays) {
    // The ID and due-date pairs of the projects still listed.
    std::set<std::pair<std::int32_t, std::int32_t>> current;
    for (const ProjectRecord& project : projects)
        current.emplace(project.ID, project.DueDate);
    const auto gone = [&](const ReminderKey& key) {
        // Both tests must hold. With today 300 and keepDays 60, an unlisted key due on day 239
        // goes, and one due on day 240 stays.
        return key.DueDate < today - keepDays && current.count({key.ProjectID, key.DueDate}) == 0;
    };
    std::erase_if(record.Shown, gone);
    // Snoozes are pruned by the same test on their keys.
    std::erase_if(record.Snoozed, [&](const auto& entry) { return gone(entry.first); });
}

ShownRecord MergeShownRecords(const ShownRecord& a, const ShownRecord& b) {
    ShownRecord merged = a;
    merged.Shown.insert(b.Shown.begin(), b.Shown.end());
    for (const auto& [key, snooze] : b.Snoozed) {
        // Adds b's snooze where a has none; otherwise the existing entry is compared below.
        auto [found, added] = merged.Snoozed.try_emplace(key, snooze);
        if (added)
            continue;
        Snooze& kept = found->second;
        // A later moment wins even when it is not done. On an equal moment, b's snooze wins only
        // if it is done, so a done snooze is never undone by the merge.
        if (snooze.Again > kept.Again || (snooze.Again == kept.Again && snooze.Done))
            kept = snooze;
    }
    return merged;
}

} // namespace vm
