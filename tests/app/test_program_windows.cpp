#include "app/program.h"
#include "app/program_windows.h"
#include "app/startup.h"
#include "platform/scripted_prompts.h"
#include "tests/support/temp_store.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace vm {
namespace {

// The program's windows as main() makes them, on a store of one project.
class ProgramWindowsTest : public ::testing::Test {
protected:
    ProgramWindowsTest() {
        DriveSources sources;
        sources.UserDataHome = home.Root();
        sources.DrivesVariable = "E=" + store.Root().string();
        program.Drives = DriveTable::Build(sources);
        program.WorkingDirectory = store.Root();
        program.Prompts = &prompts;
        store.Write("Projects.txt", " 2 \r\n1,\"Essay\",\"History\",80000,0,-1,\"\"\r\n");
        store.Write("Subjects.txt", "\"History\",255\r\n");
        store.Write("Completed.txt", "");
    }

    test::TempStore store;
    test::TempStore home;
    ScriptedPromptService prompts;
    Program program;
};

TEST_F(ProgramWindowsTest, EveryCommandOfTheListWindowsIsConnected) {
    ProgramWindows windows(program);
    for (const char* name :
         {"NewProjBut", "NewSubjBut", "ManageSubjBut", "About_Help", "ExitBut"}) {
        auto* button = windows.MenuBar().findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
    }
    const auto& actions = windows.Display().Actions();
    EXPECT_TRUE(actions.RefreshDisplay && actions.EditProject && actions.SynchroniseBackup &&
                actions.ExportProjects && actions.ImportProjects && actions.EndProgram);
}

TEST_F(ProgramWindowsTest, TheStartUpBuildsTheColumnAndGreets) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    EXPECT_EQ(windows.Display().BarCount, 1);
    EXPECT_TRUE(windows.Info().isVisible());
    EXPECT_NE(windows.Info()
                  .findChild<QLabel*>(QStringLiteral("MessageLbl"))
                  ->text()
                  .indexOf(QStringLiteral("Running from E:")),
              -1);
}

} // namespace
} // namespace vm
