#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace vm {

class DriveTable;

// "vellumark --list": prints the projects the bars would show, one per line, fields
// separated by a tab: time remaining, title, subject, due date (yyyy-mm-dd), weighting.
// With "--due-within DAYS" only the projects due within that many days from today (and those
// already late). Reads the store without changing any file and needs no display. Returns the
// exit code.
int RunListCommand(const DriveTable& drives, const std::filesystem::path& workingDirectory,
                   const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace vm
