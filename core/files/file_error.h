#pragma once

#include <string>

namespace vm {

// A failed file operation as the messages show it: "Error " + Number + " " + Description.
// Numbers are the system's errno values.
struct FileError {
    int Number = 0;
    std::string Description;
};

FileError FileErrorFromErrno(int number);
std::string ErrorDetails(const FileError& error); // "Error 28 No space left on device"

} // namespace vm
