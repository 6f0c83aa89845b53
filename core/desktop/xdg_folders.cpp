#include "core/desktop/xdg_folders.h"

#include <cstdlib>

namespace vm {

namespace {

std::filesystem::path BaseFolder(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "/") / fallbackUnderHome;
}

} // namespace

std::filesystem::path UserDataHome() {
    return BaseFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path UserConfigHome() {
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

} // namespace vm
