// Test entry point for units that need a QApplication (offscreen, set by the test registration).
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/run_selected_tests.h"

int main(int argc, char** argv) {
    // Widget tests never need a display, also when run by hand without the test's
    // environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    ::testing::InitGoogleTest(&argc, argv);
    return vm::test::RunSelectedTests();
}
