#pragma once

// When the tests of one program run in batches (cmake/BatchedTests.cmake), each test's
// output and outcome go to a file of their own, which that test's CTest entry shows: the
// batch shares the process start-up, while each test keeps its own line and its own output.

namespace vm::test {

// The environment variable that names the folder for the files; unset, nothing changes.
inline constexpr const char* ResultFolderVariable = "VELLUMARK_TEST_RESULTS";

// Adds the listener that writes the files, if the variable is set. Call after
// InitGoogleTest.
void WriteResultFilesIfAsked();

} // namespace vm::test
