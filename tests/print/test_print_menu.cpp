// The menu's " Print..." in the program as main() makes it.
#include "app/program.h"
#include "app/program_windows.h"
#include "app/startup.h"
#include "core/dates/day_number.h"
#include "display/popup_menu.h"
#include "print/printers.h"
#include "tests/support/find_control.h"
#include "tests/support/program_on_drive.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace vm {
namespace {

using test::FindControl;

class PrintMenuTest : public ::testing::Test, protected test::ProgramOnDrive {
protected:
    PrintMenuTest() {
        // One project due nine days from today and one subject are written to the store before
        // Main reads it, and Completed.txt is written empty.
        store.Write("Projects.txt", " 2 \r\n1,\"Essay\",\"History\"," +
                                        std::to_string(TodayDayNumber() + 9) + ",15,1,\"\"\r\n");
        store.Write("Subjects.txt", "\"History\",255\r\n");
        store.Write("Completed.txt", "");
    }
};

TEST_F(PrintMenuTest, ThePrintEntryOpensThePrintOptionsOnTheSystemsPrinters) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    windows.Menus().OpenMenu();
    PopupMenu* menu = windows.Menus().Menu();
    ASSERT_NE(menu, nullptr);
    // Entry 6 is the print entry, and its text keeps the leading space.
    QLabel* entry = menu->Entry(6);
    EXPECT_EQ(entry->text(), QStringLiteral(" Print..."));
    ASSERT_TRUE(entry->isEnabled());

    menu->ChooseEntry(6);
    PrintOptionsWindow* options = windows.PrintOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(options->objectName(), QStringLiteral("PrintOptF"));
    const std::vector<QString> printers = AvailablePrinterNames();
    const QString info = FindControl<QLabel>(*options, QStringLiteral("InfoLbl"))->text();
    // The PDF file printer is listed last, so a single name means it is the only one, and the
    // window shows a line of text instead of a list.
    if (printers.size() == 1)
        EXPECT_EQ(info, QStringLiteral("Printing to PDF file."));
    else
        EXPECT_EQ(FindControl<QComboBox>(*options, QStringLiteral("PrinterBox"))->count(),
                  static_cast<int>(printers.size()));

    // A second choice while it is open brings the same window forward.
    windows.Menus().OpenMenu();
    windows.Menus().Menu()->ChooseEntry(6);
    // Equal pointers show that the program keeps one options window and does not build a second.
    EXPECT_EQ(windows.PrintOptions(), options);

    FindControl<QPushButton>(*options, QStringLiteral("CancelBut"))->click();
    EXPECT_FALSE(options->isVisible());
    // Cancel only hides the window, and no prompt is raised on the way.
    EXPECT_TRUE(prompts.Prompts().empty());
}

} // namespace
} // namespace vm
