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

// A later start on this store handed over a transfer file: the running program imports it
// itself, keeps its own projects and says "Already Running".
TEST_F(ProgramWindowsTest, AHandedOverStartIsImportedByTheRunningProgram) {
    ProgramWindows windows(program);
    ASSERT_EQ(Main(program), StartupResult::Running);
    const auto file = home.Root() / "maths.vmst";
    test::WriteBytes(file, "\"Maths\",65280\r\n7,\"Quadratics\",\"Maths\",90010,0,-1,\"\"\r\n");

    windows.TakeHandedOverStart(program,
                                {QStringLiteral("dir:E"), QString::fromStdString(file.string())});
    ASSERT_EQ(program.State.ProjectList.size(), 2u);
    EXPECT_NE(store.Read("Projects.txt").find("Quadratics"), std::string::npos);
    EXPECT_NE(store.Read("Projects.txt").find("Essay"), std::string::npos);
    EXPECT_EQ(windows.Display().BarCount, 2);
    EXPECT_NE(windows.Info()
                  .findChild<QLabel*>(QStringLiteral("MessageLbl"))
                  ->text()
                  .indexOf(QStringLiteral("Already Running")),
              -1);
}

} // namespace
} // namespace vm
