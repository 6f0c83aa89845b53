/*
 * Builds a FileError from an errno value with the system's message and formats it for messages.
 */
#include "core/files/file_error.h"

#include <system_error>

namespace vm {

FileError FileErrorFromErrno(int number) {
    return FileError{number, std::generic_category().message(number)};
}

std::string ErrorDetails(const FileError& error) {
    return "Error " + std::to_string(error.Number) + " " + error.Description;
}

} // namespace vm
