/*
 * Prints the store's projects as tab-separated lines for the --list command. RunListCommand checks
 * --due-within, then finds and reads the store without writing to it. It rebuilds the display
 * order and walks the first DisplayCount entries. Each entry is an index into ProjectList, and a
 * project is skipped when it lies beyond the day limit.
 */
#include "app/list_command.h"

#include "app/command_store.h"

#include "core/app_state.h"
#include "core/command_line.h"
#include "core/dates/day_number.h"
#include "core/list/display_order.h"
#include "core/list/list_texts.h"
#include "core/store/data_files.h"
#include "core/store/settings_file.h"

#include <cstdio>
#include <ostream>

namespace vm {

namespace {

// Gives the due-date field as a zero-padded year-month-day, such as 0987-03-05 for a year below
// 1000.
std::string IsoDate(std::int32_t dayNumber) {
    const CivilDate date = DateOfDayNumber(dayNumber);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

// A tab or line break inside a field would break the one-line-per-project format.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return text;
}

} // namespace

int RunListCommand(const DriveTable& drives, const std::filesystem::path& workingDirectory,
                   const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
    const DueWithinOption dueWithin = ReadDueWithinOption(arguments);
    // The option was present but yielded no day count. The run ends with 1 before any store is
    // touched.
    if (dueWithin.Given && !dueWithin.Days) {
        err << "--due-within needs a number of days (0 or more).\n";
        return 1;
    }
    AppState state;
    if (const auto exitCode = FindCommandStore(drives, workingDirectory, arguments, state, err))
        return *exitCode;

    ReadCommandStore(state, err, "listed");

    // The order is rebuilt from the freshly read projects, so the lines follow the same order as
    // the bars.
    RefreshDisplayOrder(state);
    for (std::int32_t k = 0; k < state.DisplayCount; ++k) {
        const ProjectRecord& project = state.ProjectList[static_cast<std::size_t>(
            state.DisplayOrder[static_cast<std::size_t>(k)])];
        // Projects already late fall within any number of days.
        if (dueWithin.Days && project.DaysToGo > *dueWithin.Days)
            continue;
        out << TimeRemainingText(project.DaysToGo, state.Settings) << '\t' << OneLine(project.Title)
            << '\t' << OneLine(project.Subject) << '\t' << IsoDate(project.DueDate) << '\t'
            << WeightText(project.Weighting) << '\n';
    }
    return 0;
}

} // namespace vm
