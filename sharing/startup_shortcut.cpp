/*
 * Manages the per-user autostart desktop entry that starts the program at log-in with the data
 * drive as its argument. ShortcutPath fixes the single location that each function uses, and the
 * file's existence is the setting itself. Creation first checks that the program path and the
 * drive root can stand in an entry, then makes the folder and writes the text atomically. Removal
 * deletes that file.
 */
#include "sharing/startup_shortcut.h"

#include <system_error>

#include "core/desktop/desktop_entry.h"
#include "core/desktop/xdg_folders.h"
#include "core/files/file_error.h"
#include "core/files/text_file.h"
#include "core/text/utf8_text.h"

namespace vm {

std::filesystem::path ShortcutPath() {
    return UserConfigHome() / "autostart" / "Vellumark.desktop";
}

bool StartupShortcutExists() {
    // Errors are swallowed, so a path that cannot be checked counts as no shortcut.
    std::error_code ignored;
    return std::filesystem::exists(ShortcutPath(), ignored);
}

std::optional<std::string> RemoveStartupShortcut() {
    std::error_code error;
    // fs::remove with an error_code reports no error for a missing file, so an absent entry yields
    // nullopt.
    std::filesystem::remove(ShortcutPath(), error);
    if (error)
        return "The shortcut " + ShortcutPath().string() + " could not be removed. " +
               ErrorDetails(FileErrorFromErrno(error.value()));
    return std::nullopt;
}

// With dataDrive "E:" the command line ends in " Dir:E:", and Path makes the drive's root the
// working folder of the started program.
std::string StartupEntryText(const std::filesystem::path& program, const std::string& dataDrive,
                             const std::filesystem::path& driveRoot) {
    // The Exec line goes through the entry's own escaping on top of the argument quoting.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vellumark\n"
           "Comment=Your projects and their due dates at the edge of the screen\n"
           "Exec=" +
           EscapeEntryString(ExecProgram(program) + " Dir:" + dataDrive) +
           "\n"
           "Path=" +
           EscapeEntryString(driveRoot.string()) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::optional<std::string> CreateStartupShortcut(const std::filesystem::path& program,
                                                 const std::string& dataDrive,
                                                 const std::filesystem::path& driveRoot) {
    const std::string failure = "An error occurred during the creation of the shortcut";
    // Both checks run before any folder is made, so a refused path leaves the disk untouched.
    if (const auto problem = ExecProgramProblem(program))
        return failure + ": Vellumark cannot be started at log-in from the folder " +
               program.parent_path().string() + ", because " + *problem + ".";
    if (!IsValidUtf8(driveRoot.string()))
        return failure + ": the folder " + driveRoot.string() +
               " cannot be named in a desktop entry, because its name is not UTF-8 text.";
    const auto path = ShortcutPath();
    std::error_code error;
    // The autostart folder may not exist yet on a fresh account; create_directories makes it and
    // any missing parents.
    std::filesystem::create_directories(path.parent_path(), error);
    // A set result from WriteFileAtomically means failure. Both failures give only the generic
    // text, without the system's reason.
    if (error || WriteFileAtomically(path, StartupEntryText(program, dataDrive, driveRoot)))
        return failure;
    return std::nullopt;
}

} // namespace vm
