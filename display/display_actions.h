#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/backup/backup_sync_rules.h"

namespace vm {

// What the list windows ask of the rest of the program. A command that is not connected
// (its window comes from elsewhere and is not there) is shown disabled.
struct DisplayActions {
    std::function<void()> RefreshDisplay;
    std::function<void(std::int32_t projectIndex)> EditProject; // the project dialog
    std::function<void()> AddProject;
    std::function<void()> AddSubject;
    std::function<void()> ManageSubjects;
    std::function<void(SyncDirection direction)> SynchroniseBackup;
    // On every tick of the menu bar's clock: the calendar feeds refresh when their time came.
    std::function<void()> RefreshFeedsWhenDue;

    // Menu entries
    std::function<void()> ShowCalendar;
    std::function<void()> ShowHistory;
    std::function<void()> ShowOptions;
    std::function<void()> ShowPrint;
    std::function<void()> ExportProjects;
    std::function<void()> ImportProjects;
    std::function<void()> ShowAbout;
    std::function<void()> ShowHelp;
    std::function<void()> ShowTutorials;
    std::function<void()> ShowCalendarFeeds;
    std::function<void()> ExportCalendar;

    // The view by due dates exists; without it the menu's view switch is disabled.
    bool DueDateViewAvailable = false;

    // Ends the process after the exit sequence; tests replace it.
    std::function<void()> EndProgram;
};

} // namespace vm
