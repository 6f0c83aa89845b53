/*
 * Creates the data folder and whichever data and settings files are missing, sets the fixed
 * class-mark colours, and deletes the settings files on request. Each creating function first runs
 * CheckDataFolder and stops with its error. It then writes only the files that FindFileNoCase
 * cannot find, and Count tallies the files written while keeping the first error.
 */
#include "core/store/store_setup.h"

#include "core/files/text_file.h"
#include "core/store/data_files.h"
#include "core/store/data_folder.h"
#include "core/store/settings_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace vm {

namespace {

// The name is looked up case-insensitively. An error from exists counts as "not there", so the
// file is then written, and that write reports any real fault.
bool FileExists(const StoreState& state, std::string_view name) {
    std::error_code ignored;
    return std::filesystem::exists(FindFileNoCase(state.DataFolder, name), ignored);
}

// Only the first error is kept, so later failures cannot hide it. Each successful write adds one
// to Count.
void Count(CreatedFiles& created, std::optional<FileError> error) {
    if (error) {
        if (!created.Error)
            created.Error = std::move(error);
    } else {
        ++created.Count;
    }
}

} // namespace

CreatedFiles CreateMissingDataFiles(const StoreState& state) {
    CreatedFiles created;
    if ((created.Error = CheckDataFolder(state.DataFolder)))
        return created;
    std::error_code error;
    std::filesystem::create_directories(state.DataFolder, error);
    if (error) {
        created.Error = FileErrorFromErrno(error.value());
        return created;
    }
    // An existing file is never overwritten. A failed write does not stop the files after it from
    // being tried.
    if (!FileExists(state, ProjectsFileName))
        Count(created, WriteFileAtomically(state.DataFolder / ProjectsFileName, "01\r\n"));
    if (!FileExists(state, SubjectsFileName))
        Count(created, WriteFileAtomically(state.DataFolder / SubjectsFileName, ""));
    if (!FileExists(state, CompletedFileName))
        Count(created, WriteFileAtomically(state.DataFolder / CompletedFileName, ""));
    return created;
}

CreatedFiles CreateMissingSettingsFiles(StoreState& state) {
    CreatedFiles created;
    if ((created.Error = CheckDataFolder(state.DataFolder)))
        return created;
    // The defaults are set in state before each save, so the settings in memory match what was
    // just written.
    if (!FileExists(state, LocalSettingsFileName)) {
        state.Settings.BackupDrive = 'A';
        state.Settings.SyncMode = SyncMode::Never;
        Count(created, SaveSettings(state, SettingsFile::Local));
    }
    if (!FileExists(state, PortableSettingsFileName)) {
        SetPortableDefaults(state);
        Count(created, SaveSettings(state, SettingsFile::Portable));
    }
    return created;
}

void SetClassMarkColours(StoreState& state) {
    state.ImportantMarkColour = Rgb(255, 200, 0);
    state.UrgentMarkColour = Rgb(255, 50, 50);
    state.CompleteMarkColour = Rgb(50, 220, 50);
}

void DeleteSettingsFiles(const StoreState& state) {
    // A folder that fails CheckDataFolder is left alone, and failed removals are ignored.
    if (CheckDataFolder(state.DataFolder))
        return;
    std::error_code ignored;
    std::filesystem::remove(FindFileNoCase(state.DataFolder, LocalSettingsFileName), ignored);
    std::filesystem::remove(FindFileNoCase(state.DataFolder, PortableSettingsFileName), ignored);
}

} // namespace vm
