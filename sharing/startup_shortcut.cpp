#include "sharing/startup_shortcut.h"

#include <cstdlib>
#include <system_error>

#include "core/text_file.h"

namespace vm {

namespace {

// A desktop entry's string value: backslashes and line breaks escaped.
std::string EntryValue(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// An Exec argument: quoted, with the characters the quotes do not protect escaped, and "%"
// doubled so that it is not read as a field code.
std::string ExecArgument(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::filesystem::path ShortcutPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    if (config != nullptr && *config == '/')
        folder = config;
    else if (const char* home = std::getenv("HOME"); home != nullptr)
        folder = std::filesystem::path(home) / ".config";
    return folder / "autostart" / "Vellumark.desktop";
}

std::string StartupEntryText(const std::filesystem::path& program, const std::string& dataDrive,
                             const std::filesystem::path& driveRoot) {
    // The Exec line goes through the entry's own escaping on top of the argument quoting.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vellumark\n"
           "Comment=Your projects and their due dates at the edge of the screen\n"
           "Exec=" +
           EntryValue(ExecArgument(program.string()) + " Dir:" + dataDrive) +
           "\n"
           "Path=" +
           EntryValue(driveRoot.string()) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::optional<std::string> CreateStartupShortcut(const std::filesystem::path& program,
                                                 const std::string& dataDrive,
                                                 const std::filesystem::path& driveRoot) {
    const std::string failure = "An error occured during the creation of the shortcut";
    const auto path = ShortcutPath();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error || WriteFileAtomically(path, StartupEntryText(program, dataDrive, driveRoot)))
        return failure;
    return std::nullopt;
}

bool StartupShortcutExists() {
    std::error_code error;
    return std::filesystem::is_regular_file(ShortcutPath(), error);
}

std::optional<std::string> RemoveStartupShortcut() {
    std::error_code error;
    std::filesystem::remove(ShortcutPath(), error);
    if (error)
        return "The start-up entry could not be removed: " + error.message();
    return std::nullopt;
}

} // namespace vm
