#pragma once

#include "core/files/file_error.h"
#include "core/reminders/reminder_rules.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vm {

// The reminder files of the data folder. The shown record and the switch file travel with
// the backup drive; the settings travel with the data folder; the last check belongs to
// this computer (another computer's clock must not decide what this one missed).
inline constexpr std::string_view RemindersShownFileName = "Reminders Shown.txt";
inline constexpr std::string_view NoRemindersFileName = "No Reminders.txt";
inline constexpr std::string_view ReminderSettingsFileName = "Reminder Settings.txt";
inline constexpr std::string_view RemindersCheckedFileName = "Reminders Checked.txt";

// "OnTheDay=1" and so on, one setting a line, and "Time=08:00". A line that cannot be read
// leaves that setting at its default.
std::string ReminderSettingsText(const ReminderSettings& settings);
ReminderSettings ParseReminderSettings(std::string_view text);

// One reminder a line, "project ID,due date,lead days"; a snooze adds ",day,minute,done".
// Lines that cannot be read are skipped: the record only prevents repeats.
std::string ShownRecordText(const ShownRecord& record);
ShownRecord ParseShownRecord(std::string_view text);

// The IDs of the projects whose reminders are switched off, one a line.
std::string SwitchedOffText(const std::set<std::int32_t>& projectIDs);
std::set<std::int32_t> ParseSwitchedOff(std::string_view text);

// "day,minute" of the last check.
std::string LastCheckText(LocalMoment moment);
std::optional<LocalMoment> ParseLastCheck(std::string_view text);

// Loading gives the defaults (or nothing) for a missing or unreadable file; saving writes
// the whole file atomically and refuses a data folder that is not a full path.
ReminderSettings LoadReminderSettings(const std::filesystem::path& dataFolder);
std::optional<FileError> SaveReminderSettings(const std::filesystem::path& dataFolder,
                                              const ReminderSettings& settings);
ShownRecord LoadShownRecord(const std::filesystem::path& dataFolder);
std::optional<FileError> SaveShownRecord(const std::filesystem::path& dataFolder,
                                         const ShownRecord& record);
std::set<std::int32_t> LoadSwitchedOff(const std::filesystem::path& dataFolder);
// An empty switch file is kept, not removed: the backup drive would bring back its copy.
std::optional<FileError> SaveSwitchedOff(const std::filesystem::path& dataFolder,
                                         const std::set<std::int32_t>& projectIDs);
std::optional<LocalMoment> LoadLastCheck(const std::filesystem::path& dataFolder);
std::optional<FileError> SaveLastCheck(const std::filesystem::path& dataFolder, LocalMoment moment);

} // namespace vm
