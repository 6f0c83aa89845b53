// Test entry point for units that need no QApplication.
#include <gtest/gtest.h>

#include "tests/support/run_selected_tests.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return vm::test::RunSelectedTests();
}
