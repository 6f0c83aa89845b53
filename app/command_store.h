#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

class DriveTable;
struct StoreState;

// Finds the data folder a command runs on (the working directory's drive, or "dir:X") and
// puts it in state. The exit code to end with when there is none, having said why on err.
std::optional<int> FindCommandStore(const DriveTable& drives,
                                    const std::filesystem::path& workingDirectory,
                                    const std::vector<std::string>& arguments, StoreState& state,
                                    std::ostream& err);

// Reads the settings, subjects and projects without changing any file; a damaged line is
// told on err with what becomes of the entries before it ("listed", "written").
void ReadCommandStore(StoreState& state, std::ostream& err, std::string_view entriesBefore);

} // namespace vm
