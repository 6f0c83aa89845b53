#include "app/program.h"
#include "app/program_windows.h"
#include "app/startup.h"
#include "core/dates/day_number.h"
#include "core/store/data_files.h"
#include "core/store/settings_file.h"
#include "dialogs/project_dialog.h"
#include "display/list_display.h"
#include "display/project_bar.h"
#include "guide/tutorial_chooser.h"
#include "guide/tutorial_demo.h"
#include "guide/tutorial_player.h"
#include "guide/tutorial_rules.h"
#include "tests/support/find_control.h"
#include "tests/support/program_on_drive.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <map>

namespace vm {
namespace {

constexpr double QuickTime = 0.0005; // a whole script in well under a second of waits

const char* const PlainSubjects = "\"History\",255\r\n\"Maths\",65280\r\n";
const char* const PlainProjects =
    " 3 \r\n1,\"Essay\",\"History\",80000,0,-1,\"\"\r\n2,\"Sums\",\"Maths\",80010,1,50,\"\"\r\n";
// The user's own "My Subject" (and "Tutorial Subject") with projects, one of them an essay.
const char* const OwnSubjects =
    "\"History\",255\r\n\"My Subject\",16711680\r\n\"Tutorial Subject\",128\r\n";
const char* const OwnProjects = " 5 \r\n1,\"Essay\",\"My Subject\",80000,0,25,\"\"\r\n"
                                "2,\"Poem\",\"Tutorial Subject\",80001,0,-1,\"\"\r\n"
                                "3,\"Dates\",\"History\",80002,0,-2,\"\"\r\n"
                                "4,\"Last\",\"My Subject\",80003,2,10,\"\"\r\n";

std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = test::ReadBytes(entry.path());
    return files;
}

std::vector<std::string> ProjectsOf(const AppState& state) {
    std::vector<std::string> lines;
    for (const ProjectRecord& project : state.ProjectList)
        lines.push_back(ProjectLine(project));
    return lines;
}

std::vector<std::string> SubjectsOf(const AppState& state) {
    std::vector<std::string> lines;
    for (const SubjectRecord& subject : state.SubjectList)
        lines.push_back(subject.Name + "," + std::to_string(subject.Colour.Stored()) +
                        (subject.Hidden ? " hidden" : ""));
    return lines;
}

// What a later start would read from the files.
AppState NextStart(const std::filesystem::path& folder) {
    AppState state;
    state.DataFolder = folder;
    LoadSubjects(state);
    LoadProjects(state);
    return state;
}

// The program's windows over a store, as main() makes them.
class TutorialRun : public test::ProgramOnDrive {
public:
    TutorialRun(const char* subjects, const char* projects) {
        store.Write("Projects.txt", projects);
        store.Write("Subjects.txt", subjects);
        store.Write("Completed.txt", "3,\"Old\",\"History\",70000,4,-1,\"\"\r\n");
        program.State.DataDrive = "E:";
        program.State.DataFolder = store.Folder();
        windows = std::make_unique<ProgramWindows>(program);
        LoadDataStore(program, false);
        program.State.Settings.SlideProjects = 1;
        RefreshDisplay(program);
        // The reminders check from the event loop once the store is loaded.
        QCoreApplication::processEvents();
        filesBefore = FilesOf(store.Folder());
        projectsBefore = ProjectsOf(program.State);
        subjectsBefore = SubjectsOf(program.State);
        Player().SetTimeScale(QuickTime);
        Player().SetStepReached([this](int step) {
            steps.push_back(step);
            if (OnStep)
                OnStep(step);
        });
    }

    TutorialPlayer& Player() { return windows->Tutorials(); }
    AppState& State() { return program.State; }

    void ExpectStoreAsBefore(const std::string& name) {
        EXPECT_EQ(FilesOf(store.Folder()), filesBefore) << name;
        EXPECT_EQ(ProjectsOf(State()), projectsBefore) << name;
        EXPECT_EQ(SubjectsOf(State()), subjectsBefore) << name;
        EXPECT_EQ(State().Settings.SlideProjects, 1) << name;
    }

    std::unique_ptr<ProgramWindows> windows;
    std::map<std::string, std::string> filesBefore;
    std::vector<std::string> projectsBefore;
    std::vector<std::string> subjectsBefore;
    std::vector<int> steps;
    std::function<void(int step)> OnStep;
};

struct ScriptCase {
    const char* Name;
    Tutorial Which;
    int LastStep;
    int ShowingStep; // a step at which the demonstration is on the screen
};

const ScriptCase Scripts[] = {
    {"Basic Use", Tutorial::BasicUse, 20, 12},
    {"Sharing Information", Tutorial::Sharing, 13, 5},
    {"Subject Management", Tutorial::Subjects, 15, 4},
};

struct StoreCase {
    const char* Name;
    const char* Subjects;
    const char* Projects;
};

const StoreCase Stores[] = {
    {"plain store", PlainSubjects, PlainProjects},
    {"own My Subject with projects", OwnSubjects, OwnProjects},
};

std::vector<int> StepsUpTo(int last) {
    std::vector<int> steps;
    for (int i = 0; i <= last; ++i)
        steps.push_back(i);
    return steps;
}

// Each script runs to its end and leaves the store exactly as it found it, also when the
// user has subjects of the demonstration's names.
TEST(Tutorials, EachScriptLeavesTheStoreByteForByte) {
    for (const ScriptCase& script : Scripts) {
        for (const StoreCase& storeCase : Stores) {
            const std::string name = std::string(script.Name) + ", " + storeCase.Name;
            TutorialRun run(storeCase.Subjects, storeCase.Projects);
            bool shown = false;
            run.OnStep = [&](int step) {
                if (step != script.ShowingStep)
                    return;
                const ProjectRecord* project = DemoProjectRecord(run.State());
                ASSERT_NE(project, nullptr) << name;
                EXPECT_EQ(project->Title, "Essay") << name;
                EXPECT_EQ(project->DueDate, TodayDayNumber() + 1) << name;
                EXPECT_EQ(project->Weighting, 25) << name;
                EXPECT_GE(DemoSubjectIndex(run.State()), 0) << name;
                EXPECT_EQ(run.State().Settings.SlideProjects, 0) << name;
                ASSERT_NE(run.Player().TextBox(), nullptr) << name;
                EXPECT_TRUE(run.Player().TextBox()->isVisible()) << name;
                shown = true;
            };
            run.Player().Play(script.Which);
            EXPECT_TRUE(shown) << name;
            EXPECT_EQ(run.steps, StepsUpTo(script.LastStep)) << name;
            run.ExpectStoreAsBefore(name);
            EXPECT_FALSE(run.Player().Playing()) << name;
        }
    }
}

// Saves that happen while a tutorial shows its demonstration (the user edits a project of
// their own meanwhile) write the user's data only, so a crash or a kill at that moment leaves
// nothing of the demonstration for the next start.
TEST(Tutorials, NoSaveDuringATutorialWritesTheDemonstration) {
    for (const ScriptCase& script : Scripts) {
        for (const int step : {script.ShowingStep, script.LastStep - 1}) {
            const std::string name = std::string(script.Name) + " at step " + std::to_string(step);
            TutorialRun run(OwnSubjects, OwnProjects);
            run.OnStep = [&](int reached) {
                if (reached != step)
                    return;
                ASSERT_FALSE(SaveProjects(run.State())) << name;
                ASSERT_FALSE(SaveSubjects(run.State())) << name;
                const AppState next = NextStart(run.store.Folder());
                EXPECT_EQ(ProjectsOf(next), run.projectsBefore) << name;
                EXPECT_EQ(SubjectsOf(next), run.subjectsBefore) << name;
                EXPECT_EQ(run.store.Read("Completed.txt"), run.filesBefore["Completed.txt"])
                    << name;
                // The exit sequence's settings save keeps the list sliding at the next start.
                ASSERT_FALSE(SaveSettings(run.State(), SettingsFile::Portable)) << name;
                AppState settings;
                settings.DataFolder = run.store.Folder();
                ReadSettingsWithoutWriting(settings);
                EXPECT_EQ(settings.Settings.SlideProjects, 1) << name;
            };
            run.Player().Play(script.Which);
            EXPECT_EQ(run.steps, StepsUpTo(script.LastStep)) << name;
            EXPECT_EQ(ProjectsOf(run.State()), run.projectsBefore) << name;
        }
    }
}

// A reload of the store in the middle (a backup synchronisation that fetched files) takes
// the demonstration away; the script goes on to its end and removes nothing else.
TEST(Tutorials, AReloadDuringTheScriptRemovesNothingOfTheUsers) {
    for (const ScriptCase& script : Scripts) {
        TutorialRun run(OwnSubjects, OwnProjects);
        run.OnStep = [&](int step) {
            if (step == script.ShowingStep)
                LoadDataStore(run.program, true);
        };
        run.Player().Play(script.Which);
        EXPECT_EQ(run.steps, StepsUpTo(script.LastStep)) << script.Name;
        run.ExpectStoreAsBefore(script.Name);
    }
}

// The user's own project dialog, open when a tutorial starts: an edit that passes the
// dialog's checks is stored and saved at once; one that does not keeps the tutorial waiting
// until the user has finished it.
TEST(Tutorials, AnOpenProjectDialogIsFinishedFirst) {
    struct EditCase {
        const char* Name;
        const char* Weighting;
        bool Waits;
    };
    const EditCase cases[] = {
        {"finished edit", "30%", false},
        {"weighting over the limit", "99999", true},
    };
    for (const EditCase& edit : cases) {
        TutorialRun run(PlainSubjects, PlainProjects);
        auto& editing = run.windows->Editing();
        ASSERT_TRUE(editing.OpenEditProject(0, 1));
        ProjectDialog* dialog = editing.Dialog();
        test::FindControl<QLineEdit>(*dialog, QStringLiteral("PNameTxt"))
            ->setText(QStringLiteral("Essay 2"));
        test::FindControl<QLineEdit>(*dialog, QStringLiteral("WeightTxt"))
            ->setText(QString::fromLatin1(edit.Weighting));

        bool sawWaiting = false;
        if (edit.Waits) {
            // While the tutorial waits, the user mends the weighting and presses Done.
            QTimer::singleShot(50, [&] {
                sawWaiting = run.steps == std::vector<int>{0} && editing.Dialog() != nullptr &&
                             editing.Dialog()->isVisible();
                if (!sawWaiting)
                    return;
                test::FindControl<QLineEdit>(*editing.Dialog(), QStringLiteral("WeightTxt"))
                    ->setText(QStringLiteral("30"));
                editing.Dialog()->DoneButtonClicked();
            });
        }
        std::string savedAtFirstStep;
        run.OnStep = [&](int step) {
            if (step == 1)
                savedAtFirstStep = run.store.Read("Projects.txt");
        };
        run.Player().Play(Tutorial::Sharing);
        EXPECT_EQ(sawWaiting, edit.Waits) << edit.Name;
        EXPECT_FALSE(editing.ProjectDialogBusy()) << edit.Name;
        ASSERT_GE(run.State().ProjectList.size(), 1u);
        EXPECT_EQ(run.State().ProjectList[0].Title, "Essay 2") << edit.Name;
        EXPECT_EQ(run.State().ProjectList[0].Weighting, 30) << edit.Name;
        EXPECT_NE(savedAtFirstStep.find("\"Essay 2\""), std::string::npos) << edit.Name;
        EXPECT_EQ(savedAtFirstStep.find("My Subject"), std::string::npos) << edit.Name;
    }
}

// The program is closed while the tutorial waits for an unfinished dialog: the tutorial stops
// waiting, stores nothing of the dialog and runs through to its clean-up.
TEST(Tutorials, ClosingTheProgramEndsTheWaitForAnUnfinishedDialog) {
    TutorialRun run(PlainSubjects, PlainProjects);
    auto& editing = run.windows->Editing();
    ASSERT_TRUE(editing.OpenEditProject(0, 1));
    test::FindControl<QLineEdit>(*editing.Dialog(), QStringLiteral("WeightTxt"))
        ->setText(QStringLiteral("99999"));
    QTimer::singleShot(50, [&] { run.program.EndRequested = true; });
    run.Player().Play(Tutorial::BasicUse);
    EXPECT_EQ(run.steps, StepsUpTo(20));
    EXPECT_FALSE(editing.ProjectDialogBusy()); // closed unread, as on any exit
    run.ExpectStoreAsBefore("closed while waiting");
}

// "Click on its bar": the pointer frames the title that the demonstration's bar draws.
TEST(Tutorials, BasicUsePointsAtTheTitleOnTheDemonstrationBar) {
    TutorialRun run(PlainSubjects, PlainProjects);
    bool checked = false;
    run.OnStep = [&](int step) {
        if (step != 14) // the pointer of step 13 is still up
            return;
        const ProjectBar* bar = run.windows->Display().BarOf(DemoProjectIndex(run.State()));
        ASSERT_NE(bar, nullptr);
        const QRect title(bar->mapToGlobal(ProjectBar::TitleRect().topLeft()),
                          ProjectBar::TitleRect().size());
        std::vector<QRect> expected;
        for (const TwipsBox& box :
             PointerBars(title.x() * TwipsPerPixel, title.y() * TwipsPerPixel,
                         title.width() * TwipsPerPixel, title.height() * TwipsPerPixel))
            expected.emplace_back(box.Left / TwipsPerPixel, box.Top / TwipsPerPixel,
                                  box.Width / TwipsPerPixel, box.Height / TwipsPerPixel);
        std::vector<QRect> squares;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("SquareF") && window->isVisible())
                squares.push_back(window->geometry());
        }
        EXPECT_TRUE(
            std::is_permutation(squares.begin(), squares.end(), expected.begin(), expected.end()));
        checked = true;
    };
    run.Player().Play(Tutorial::BasicUse);
    EXPECT_TRUE(checked);
}

// No tutorial window of the text box is left anywhere once a tutorial is over.
bool TextBoxOnScreen() {
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("TutTextF") && window->isVisible())
            return true;
    return false;
}

// Each script's end closes its text box, whichever tutorial it was: nothing of it stays on
// the screen (over a panel at the top, for one). Subject Management, played next, brings
// it back to the centre for its first caption.
TEST(Tutorials, TheEndOfEachScriptClosesItsTextBox) {
    for (const ScriptCase& script : Scripts) {
        TutorialRun run(PlainSubjects, PlainProjects);
        run.Player().Play(script.Which);
        EXPECT_EQ(run.Player().TextBox(), nullptr) << script.Name;
        EXPECT_FALSE(TextBoxOnScreen()) << script.Name;
        bool checked = false;
        run.OnStep = [&](int step) {
            if (step != 2)
                return;
            ASSERT_NE(run.Player().TextBox(), nullptr);
            EXPECT_TRUE(run.Player().TextBox()->isVisible()) << script.Name;
            EXPECT_EQ(run.Player().TextBox()->TargetY(), run.Player().CentreY()) << script.Name;
            checked = true;
        };
        run.Player().Play(Tutorial::Subjects);
        EXPECT_TRUE(checked) << script.Name;
        EXPECT_FALSE(TextBoxOnScreen()) << script.Name;
    }
}

// The box's last glide ends out of the work area, measured from its top edge: a box that
// stopped over a panel at the screen's top would still count as on the screen.
TEST(Tutorials, TheBoxLeavesTheWorkAreaAtTheTop) {
    ScreenMeasures screen;
    screen.OriginY = 30; // a panel along the top
    TutorialTextBox box(screen, QuickTime);
    box.PlaceAt(CentredBoxLeft(screen.FullScreenWorkWidth), -TutorialBoxHeight + 15);
    EXPECT_FALSE(box.AboveWorkArea());
    EXPECT_EQ(box.pos().y(), 30 + (-TutorialBoxHeight + 15) / TwipsPerPixel);
    box.PlaceAt(box.LeftTwips(), -TutorialBoxHeight);
    EXPECT_TRUE(box.AboveWorkArea());
    for (const double factor : {1.5, 2.0})
        EXPECT_LE(BoxTopOffScreen(factor) + TutorialBoxHeight, 0) << factor;
}

// The user cuts a tutorial short, with Escape in one of the program's windows or a click on
// the text box: the script goes through its remaining steps without waiting, removes its
// demonstration and closes the box.
TEST(Tutorials, ATutorialCutShortCleansUpAndClosesItsBox) {
    enum class How { Escape, ClickOnTheBox, ProgramEnds };
    const std::pair<How, const char*> ways[] = {{How::Escape, "Escape"},
                                                {How::ClickOnTheBox, "click on the box"},
                                                {How::ProgramEnds, "the program ends"}};
    for (const ScriptCase& script : Scripts) {
        for (const auto& [how, wayName] : ways) {
            const std::string name = std::string(script.Name) + ", " + wayName;
            TutorialRun run(OwnSubjects, OwnProjects);
            bool stoppedAfter = false;
            run.OnStep = [&](int step) {
                if (step == script.ShowingStep) {
                    ASSERT_NE(run.Player().TextBox(), nullptr) << name;
                    if (how == How::Escape) {
                        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                        QApplication::sendEvent(&run.windows->Menus(), &press);
                    } else if (how == How::ClickOnTheBox) {
                        TutorialTextBox* box = run.Player().TextBox();
                        const QPointF at(10, 10);
                        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at),
                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                        QApplication::sendEvent(box, &press);
                    } else {
                        run.program.EndRequested = true;
                    }
                } else if (step == script.ShowingStep + 1) {
                    stoppedAfter = how == How::ProgramEnds || run.Player().Stopping();
                }
            };
            run.Player().Play(script.Which);
            EXPECT_TRUE(stoppedAfter) << name;
            EXPECT_EQ(run.steps, StepsUpTo(script.LastStep)) << name;
            EXPECT_EQ(run.Player().TextBox(), nullptr) << name;
            EXPECT_FALSE(TextBoxOnScreen()) << name;
            EXPECT_FALSE(run.Player().Playing()) << name;
            EXPECT_FALSE(run.Player().Stopping()) << name; // the next tutorial plays in full
            run.ExpectStoreAsBefore(name);
        }
    }
}

TEST(Tutorials, TheTextBoxGlidesToItsTargetAndKeepsAnAxisWhenAsked) {
    ScreenMeasures screen;
    TutorialTextBox box(screen, QuickTime);
    box.PlaceAt(1000, BoxTopOffScreen(2.0));
    box.MoveXY(KeepPosition, 6000);
    EXPECT_EQ(box.TargetX(), CentredBoxLeft(screen.FullScreenWorkWidth)); // where it loaded
    EXPECT_TRUE(box.Gliding());
    box.MoveTimerTicked();
    EXPECT_EQ(box.TopTwips(), -2578); // -4110 + 1516.5 + 15, halves to even
    box.MoveXY(1000, KeepPosition);
    for (int tick = 0; tick < 100 && box.Gliding(); ++tick)
        box.MoveTimerTicked();
    EXPECT_FALSE(box.Gliding());
    EXPECT_LT(std::abs(box.LeftTwips() - 1000), 30);
    EXPECT_LT(std::abs(box.TopTwips() - 6000), 30);
    box.SetText(QStringLiteral("Thank you for watching."));
    EXPECT_EQ(test::FindControl<QLabel>(box, QStringLiteral("backLbl"))->text(), box.Text());
}

TEST(Tutorials, TheChooserPlaysTheTutorialOfItsButton) {
    struct ButtonCase {
        const char* Button;
        int LastStep;
    };
    for (const ButtonCase& button : {ButtonCase{"tutButtons0", 20}, ButtonCase{"tutButtons1", 13},
                                     ButtonCase{"tutButtons2", 15}}) {
        TutorialRun run(PlainSubjects, PlainProjects);
        QTimer::singleShot(0, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->objectName() == QStringLiteral("TutorialF") && window->isVisible())
                    test::FindControl<QPushButton>(*window, QString::fromLatin1(button.Button))
                        ->click();
        });
        ShowTutorials(run.Player());
        EXPECT_EQ(run.steps, StepsUpTo(button.LastStep)) << button.Button;
        run.ExpectStoreAsBefore(button.Button);
    }
}

TEST(Tutorials, TheFirstStartPlaysBasicUseWhenAccepted) {
    TutorialRun run(PlainSubjects, PlainProjects);
    ASSERT_TRUE(run.program.Hooks.PlayBasicTutorial);
    run.program.Hooks.PlayBasicTutorial();
    EXPECT_EQ(run.steps, StepsUpTo(20));
    EXPECT_TRUE(run.windows->Display().Actions().ShowTutorials);
    run.ExpectStoreAsBefore("first start");
}

} // namespace
} // namespace vm
