#pragma once

#include <filesystem>

namespace vm {

// The user's XDG base folders. A variable that is unset or not an absolute path is ignored,
// as the base directory rules say, and the default under $HOME is taken.
// $HOME, else the home of the user database, else the root.
std::filesystem::path HomeFolder();
std::filesystem::path UserDataHome();   // $XDG_DATA_HOME or ~/.local/share
std::filesystem::path UserConfigHome(); // $XDG_CONFIG_HOME or ~/.config

} // namespace vm
