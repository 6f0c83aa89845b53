#include "app/command_store.h"

#include "core/command_line.h"
#include "core/desktop/drive_table.h"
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
    return std::nullopt;
}

} // namespace vm
