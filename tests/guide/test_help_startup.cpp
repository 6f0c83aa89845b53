// The help window as the start-up opens it: on the disclaimer at the first start, on the
// changes after an old settings file.
#include "app/program.h"
#include "app/program_windows.h"
#include "app/startup.h"
#include "guide/help_window.h"
#include "tests/support/program_on_drive.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace vm {
namespace {

// One modal help opening seen during start-up: the topic it showed and how many prompt questions
// had been asked before it. -1 means none was recorded.
struct ModalOpening {
    int Topic = -1;
    std::size_t QuestionsBefore = 0;
};

class HelpStartupTest : public ::testing::Test, protected test::ProgramOnDrive {
protected:
    // Runs the start-up; every modal help window it opens is noted and closed.
    std::vector<ModalOpening> StartAndCloseModalHelp() {
        // ProgramWindows is built over the fixture's program before Main runs, so the start-up
        // opens the help window it owns.
        ProgramWindows windows(program);
        program.Hooks.CheckForUpdatesAtStart = [] {
            return true;
        };
        std::vector<ModalOpening> openings;
        // Main blocks in the modal loop of any help window it opens, so a 5 ms timer acts from
        // inside that loop: it records the opening and clicks Command1 to close the window.
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* help = qobject_cast<HelpWindow*>(QApplication::activeModalWidget());
            // Ticks with no visible modal help window are ignored, so each opening is recorded on
            // the tick that finds it.
            if (help == nullptr || !help->isVisible())
                return;
            EXPECT_EQ(help, windows.Help().Window());
            // Counting the prompt questions at this moment tells the tests whether the help came
            // before or after any question.
            openings.push_back({help->SelectedTopic(), prompts.Questions().size()});
            help->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
        watcher.start();
        EXPECT_EQ(Main(program), StartupResult::Running);
        watcher.stop();
        return openings;
    }
};

TEST_F(HelpStartupTest, TheFirstStartShowsTheDisclaimerModallyBeforeAnyQuestion) {
    const auto openings = StartAndCloseModalHelp();
    ASSERT_EQ(openings.size(), 1U);
    // Topic 6 is the Disclaimer heading, and no question had been asked yet.
    EXPECT_EQ(openings[0].Topic, 6);
    EXPECT_EQ(openings[0].QuestionsBefore, 0U);
    ASSERT_FALSE(prompts.Questions().empty());
    EXPECT_EQ(prompts.Questions()[0].toStdString(),
              "Would you like to see a tutorial explaining the basic use of Vellumark?");
}

// The same data files plus a settings file make help open on topic 3, Changes Since 1.12.
TEST_F(HelpStartupTest, AnOldSettingsFileOpensTheChangesSince112) {
    store.Write("Projects.txt", " 2 \r\n1,\"Essay\",\"History\",80000,0,-1,\"\"\r\n");
    store.Write("Subjects.txt", "\"History\",255\r\n");
    store.Write("Completed.txt", "");
    store.Write("Portable Settings", std::string("\x0a\x14\x1e\x28\x32\x3c\x00", 7));
    const auto openings = StartAndCloseModalHelp();
    ASSERT_EQ(openings.size(), 1U);
    EXPECT_EQ(openings[0].Topic, 3);
}

// Without a settings file, these data files lead to a start that opens no help window.
TEST_F(HelpStartupTest, AStartOnAStoreInUseOpensNoHelp) {
    store.Write("Projects.txt", " 2 \r\n1,\"Essay\",\"History\",80000,0,-1,\"\"\r\n");
    store.Write("Subjects.txt", "\"History\",255\r\n");
    store.Write("Completed.txt", "");
    const auto openings = StartAndCloseModalHelp();
    EXPECT_TRUE(openings.empty());
}

} // namespace
} // namespace vm
