/*
 * Converts the reminder files to and from text and reads or writes them in the data folder.
 * Settings are Name=value lines; the shown record, the switched-off project IDs and the last check
 * are lines of comma-separated whole numbers, built by NumbersLine and read by Numbers. Parsers
 * skip lines they cannot read instead of failing. Each Load falls back to an empty or default
 * value when the folder check fails or no text is read, and each Save returns the folder or write
 * error.
 */
#include "core/reminders/reminder_files.h"

#include "core/files/text_file.h"
#include "core/store/data_folder.h"
#include "core/text/field_reader.h"
#include "core/text/stored_text.h"

#include <cstdio>
#include <vector>

namespace vm {

namespace {

// The whole numbers of a line "a,b,c", or nothing when any field is not one.
std::optional<std::vector<std::int32_t>> Numbers(std::string_view line) {
    const auto fields = SplitFields(line);
    if (!fields)
        return std::nullopt;
    std::vector<std::int32_t> numbers;
    for (const Field& field : *fields) {
        const auto number = ParseInteger(field);
        // Quoted fields are refused even when they hold digits, so a quoted 5 does not count as 5.
        if (!number || field.Quoted)
            return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

std::string NumbersLine(std::initializer_list<std::int64_t> numbers) {
    std::string line;
    // {12, 800, 3} gives "12,800,3" followed by the stored line end.
    for (const std::int64_t number : numbers)
        line += (line.empty() ? "" : ",") + std::to_string(number);
    return line + std::string(StoredLineEnd);
}

std::optional<std::string> ReadFromFolder(const std::filesystem::path& folder,
                                          std::string_view name) {
    // A non-empty result from CheckDataFolder marks a faulty folder, so nothing is read.
    if (CheckDataFolder(folder))
        return std::nullopt;
    return ReadText(FindFileNoCase(folder, name));
}

std::optional<FileError> WriteToFolder(const std::filesystem::path& folder, std::string_view name,
                                       std::string_view bytes) {
    if (auto invalid = CheckDataFolder(folder))
        return invalid;
    return WriteFileAtomically(FindFileNoCase(folder, name), bytes);
}

struct LeadSetting {
    std::string_view Name;
    ReminderLead Lead;
};
// The order here fixes the order of the lines written, and the names are the keys read back.
constexpr LeadSetting LeadSettings[] = {
    {"OnTheDay", ReminderLead::OnTheDay},
    {"OneDayBefore", ReminderLead::OneDayBefore},
    {"ThreeDaysBefore", ReminderLead::ThreeDaysBefore},
    {"OneWeekBefore", ReminderLead::OneWeekBefore},
};

std::optional<std::int32_t> ParseTimeOfDay(std::string_view text) {
    // Only exactly "HH:MM" with two digits on each side is taken: "07:30" gives 450, while "7:30"
    // and "24:00" give nothing.
    if (text.size() != 5 || text[2] != ':')
        return std::nullopt;
    for (const std::size_t i : {0U, 1U, 3U, 4U})
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

} // namespace

std::string ReminderSettingsText(const ReminderSettings& settings) {
    std::string text;
    // Each lead becomes one "Name=1" or "Name=0" line, as Has reports it.
    for (const LeadSetting& setting : LeadSettings)
        text += std::string(setting.Name) + "=" + (settings.Has(setting.Lead) ? "1" : "0") +
                std::string(StoredLineEnd);
    char time[8];
    // The % 24 and % 60 keep each field to two digits, so five characters and the terminator fit
    // in time[8]; 450 writes "07:30".
    std::snprintf(time, sizeof time, "%02d:%02d", settings.MinuteOfDay / 60 % 24,
                  settings.MinuteOfDay % 60);
    return text + "Time=" + time + std::string(StoredLineEnd);
}

ReminderSettings ParseReminderSettings(std::string_view text) {
    ReminderSettings settings;
    // Unknown names, values other than 0 or 1, and unreadable times are ignored and leave the
    // defaults; a repeated name keeps its last valid value.
    ForEachNameValue(text, [&](std::string_view name, std::string_view value) {
        if (name == "Time") {
            if (const auto minute = ParseTimeOfDay(value))
                settings.MinuteOfDay = *minute;
            return;
        }
        for (const LeadSetting& setting : LeadSettings)
            if (name == setting.Name && (value == "0" || value == "1"))
                settings.Set(setting.Lead, value == "1");
    });
    return settings;
}

std::string ShownRecordText(const ShownRecord& record) {
    std::string text;
    // Shown keys are written as three numbers (ID, due date, lead days) and snoozes as six, adding
    // the again day, the again minute and the done flag; the parser tells them apart by count.
    for (const ReminderKey& key : record.Shown)
        text += NumbersLine({key.ProjectID, key.DueDate, LeadDays(key.Lead)});
    for (const auto& [key, snooze] : record.Snoozed)
        text += NumbersLine({key.ProjectID, key.DueDate, LeadDays(key.Lead), snooze.Again.Day,
                             snooze.Again.Minute, snooze.Done ? 1 : 0});
    return text;
}

ShownRecord ParseShownRecord(std::string_view text) {
    ShownRecord record;
    LineReader lines(text);
    for (std::string_view line; lines.Next(line);) {
        const auto numbers = Numbers(line);
        if (!numbers || (numbers->size() != 3 && numbers->size() != 6))
            continue;
        // A line whose lead day count LeadOfDays does not know is dropped.
        const auto lead = LeadOfDays((*numbers)[2]);
        if (!lead)
            continue;
        // The project ID and due date are taken as written; only the lead is checked.
        const ReminderKey key{(*numbers)[0], (*numbers)[1], *lead};
        if (numbers->size() == 3) {
            record.Shown.insert(key);
            continue;
        }
        const LocalMoment again{(*numbers)[3], (*numbers)[4]};
        // Snoozes with a minute outside 0 to 1439, or a done flag other than 0 or 1, are dropped.
        if (again.Minute < 0 || again.Minute >= 24 * 60 || (*numbers)[5] < 0 || (*numbers)[5] > 1)
            continue;
        const Snooze snooze{again, (*numbers)[5] == 1};
        // The same reminder twice (two records pasted together) merges as a sync would.
        auto [found, added] = record.Snoozed.try_emplace(key, snooze);
        // A duplicate is resolved by merging two one-entry records and keeping the merged snooze
        // for the key.
        if (!added)
            found->second = MergeShownRecords(ShownRecord{{}, {{key, found->second}}},
                                              ShownRecord{{}, {{key, snooze}}})
                                .Snoozed.at(key);
    }
    return record;
}

std::string SwitchedOffText(const std::set<std::int32_t>& projectIDs) {
    std::string text;
    for (const std::int32_t id : projectIDs)
        text += NumbersLine({id});
    return text;
}

std::set<std::int32_t> ParseSwitchedOff(std::string_view text) {
    std::set<std::int32_t> ids;
    LineReader lines(text);
    // Lines other than a single number are ignored, and the set drops repeated IDs.
    for (std::string_view line; lines.Next(line);)
        if (const auto numbers = Numbers(line); numbers && numbers->size() == 1)
            ids.insert(numbers->front());
    return ids;
}

std::string LastCheckText(LocalMoment moment) {
    return NumbersLine({moment.Day, moment.Minute});
}

std::optional<LocalMoment> ParseLastCheck(std::string_view text) {
    LineReader lines(text);
    std::string_view line;
    // Only the first line is read; an empty text means there is no last check.
    if (!lines.Next(line))
        return std::nullopt;
    const auto numbers = Numbers(line);
    // The day is taken as it stands; only the minute is range-checked.
    if (!numbers || numbers->size() != 2 || (*numbers)[1] < 0 || (*numbers)[1] >= 24 * 60)
        return std::nullopt;
    return LocalMoment{(*numbers)[0], (*numbers)[1]};
}

ReminderSettings LoadReminderSettings(const std::filesystem::path& dataFolder) {
    const auto text = ReadFromFolder(dataFolder, ReminderSettingsFileName);
    return text ? ParseReminderSettings(*text) : ReminderSettings{};
}

std::optional<FileError> SaveReminderSettings(const std::filesystem::path& dataFolder,
                                              const ReminderSettings& settings) {
    return WriteToFolder(dataFolder, ReminderSettingsFileName, ReminderSettingsText(settings));
}

ShownRecord LoadShownRecord(const std::filesystem::path& dataFolder) {
    const auto text = ReadFromFolder(dataFolder, RemindersShownFileName);
    return text ? ParseShownRecord(*text) : ShownRecord{};
}

std::optional<FileError> SaveShownRecord(const std::filesystem::path& dataFolder,
                                         const ShownRecord& record) {
    return WriteToFolder(dataFolder, RemindersShownFileName, ShownRecordText(record));
}

std::set<std::int32_t> LoadSwitchedOff(const std::filesystem::path& dataFolder) {
    const auto text = ReadFromFolder(dataFolder, NoRemindersFileName);
    return text ? ParseSwitchedOff(*text) : std::set<std::int32_t>{};
}

std::optional<FileError> SaveSwitchedOff(const std::filesystem::path& dataFolder,
                                         const std::set<std::int32_t>& projectIDs) {
    return WriteToFolder(dataFolder, NoRemindersFileName, SwitchedOffText(projectIDs));
}

std::optional<LocalMoment> LoadLastCheck(const std::filesystem::path& dataFolder) {
    const auto text = ReadFromFolder(dataFolder, RemindersCheckedFileName);
    return text ? ParseLastCheck(*text) : std::nullopt;
}

std::optional<FileError> SaveLastCheck(const std::filesystem::path& dataFolder,
                                       LocalMoment moment) {
    return WriteToFolder(dataFolder, RemindersCheckedFileName, LastCheckText(moment));
}

} // namespace vm
