#include "app/list_command.h"

#include "core/app_state.h"
#include "core/command_line.h"
#include "core/dates/day_number.h"
#include "core/desktop/drive_table.h"
#include "core/list/display_order.h"
#include "core/list/list_texts.h"
#include "core/store/data_files.h"
#include "core/store/settings_file.h"

#include <cstdio>
#include <ostream>
#include <system_error>

namespace vm {

namespace {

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
    if (dueWithin.Given && !dueWithin.Days) {
        err << "--due-within needs a number of days (0 or more).\n";
        return 1;
    }
    AppState state;
    char letter = drives.DriveOfPath(workingDirectory);
    if (const auto given = DirOption(arguments))
        letter = *given;
    state.DataDrive = std::string(1, letter) + ":";
    if (drives.Find(letter) == nullptr) {
        err << "The drive specified (" << state.DataDrive << ") is invalid.\n";
        return 1;
    }
    state.DataFolder = drives.DataFolderOn(letter);
    std::error_code ignored;
    if (!std::filesystem::is_directory(state.DataFolder, ignored)) {
        err << "No Vellumark data folder at " << state.DataFolder.string() << "\n";
        return 0;
    }

    ReadSettingsWithoutWriting(state);
    const LoadOptions readOnly{.KeepDamagedCopy = false};
    for (const LoadResult& result : {LoadSubjects(state, readOnly), LoadProjects(state, readOnly)})
        if (result.Damage)
            err << "Damaged line " << result.Damage->LineNumber << " in "
                << result.Damage->File.string() << "; the entries before it are listed.\n";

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
