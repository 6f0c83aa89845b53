/*
 * Finds and reads the store that a command-line run works on. FindCommandStore takes the drive of
 * the working directory, or the letter of a dir option, and writes DataDrive and DataFolder into
 * state. It returns an exit code only when the run must stop. ReadCommandStore reads the settings,
 * subjects and projects from that folder. It writes no file and reports a damaged line on err
 * rather than failing.
 */
#include "app/command_store.h"

#include "core/command_line.h"
#include "core/desktop/drive_table.h"
#include "core/store/data_files.h"
#include "core/store/settings_file.h"
#include "core/store/store_state.h"

#include <ostream>
#include <system_error>

namespace vm {

std::optional<int> FindCommandStore(const DriveTable& drives,
                                    const std::filesystem::path& workingDirectory,
                                    const std::vector<std::string>& arguments, StoreState& state,
                                    std::ostream& err) {
    char letter = drives.DriveOfPath(workingDirectory);
    if (const auto given = DirOption(arguments))
        letter = *given;
    state.DataDrive = std::string(1, letter) + ":";
    // DataDrive is set before this check so that the message can name the drive, for example "Q:".
    // An unknown letter ends the run with 1.
    if (drives.Find(letter) == nullptr) {
        err << "The drive specified (" << state.DataDrive << ") is invalid.\n";
        return 1;
    }
    state.DataFolder = drives.DataFolderOn(letter);
    std::error_code ignored;
    // Errors from the query are ignored, so a path that cannot be read counts as a missing folder.
    // That case ends with 0, not 1.
    if (!std::filesystem::is_directory(state.DataFolder, ignored)) {
        err << "No Vellumark data folder at " << state.DataFolder.string() << "\n";
        return 0;
    }
    return std::nullopt;
}

void ReadCommandStore(StoreState& state, std::ostream& err, std::string_view entriesBefore) {
    ReadSettingsWithoutWriting(state);
    const LoadOptions readOnly{.KeepDamagedCopy = false};
    for (const LoadResult& result : {LoadSubjects(state, readOnly), LoadProjects(state, readOnly)})
        if (result.Damage)
            err << "Damaged line " << result.Damage->LineNumber << " in "
                << result.Damage->File.string() << "; the entries before it are " << entriesBefore
                << ".\n";
}

} // namespace vm
