// Test entry point for units that need no QApplication.
#include <gtest/gtest.h>

#include "tests/support/result_files.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    vm::test::WriteResultFilesIfAsked();
    return RUN_ALL_TESTS();
}
