#include "core/desktop/xdg_folders.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace vm {

namespace {

std::filesystem::path BaseFolder(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
        return value;
    return HomeFolder() / fallbackUnderHome;
}

} // namespace

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    // A session without HOME (a service, a bare su) still has a home in the user database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr)
        return found->pw_dir;
    return "/";
}

std::filesystem::path UserDataHome() {
    return BaseFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path UserConfigHome() {
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

} // namespace vm
