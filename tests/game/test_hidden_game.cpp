/*
 * Covers how the game is reached from the project editor: settings read from a project's notes,
 * the application-wide key tracker, and full games played inside the project dialog. The fixture
 * stores one project whose notes carry both settings keywords and installs a hidden-game entry
 * through ProjectEditing. The game runs on HiddenGameServices, whose clock, keys and chance are
 * scripted by FixedServices or taken from RealGameServices. Its AfterFrame hook is where each test
 * inspects the dialog and ends the game with Done or Escape, before checks that the project, its
 * file and the dialog's record are as they were.
 */
#include "dialogs/hidden_game_entry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/dates/day_number.h"
#include "core/store/data_files.h"
#include "dialogs/editing_context.h"
#include "dialogs/project_dialog.h"
#include "game/play_field.h"
#include "platform/key_state.h"
#include "tests/support/record_printers.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

TEST(GameSettingsTest, ReadFromTheKeywordsInTheNotes) {
    struct Case {
        const char* Notes;
        double ShotSpeed;
        double RegenRate;
    };
    // Keywords match in any case and the first occurrence wins. After skipped blanks the speed
    // takes at most four characters and the rate three, so 12345 reads 1234 and 1000 reads 100. A
    // speed of 0, a negative one or no number keeps 5600, while a rate of 0 is kept.
    const Case cases[] = {
        {"", 5600, 25},
        {"slow please shotspeed:2000 thanks", 2000, 25},
        {"ShotSpeed:3000", 3000, 25},
        {"regenrate:100", 5600, 100},
        {"REGENRATE:1000", 5600, 100}, // only three characters count
        {"shotspeed:12345", 1234, 25}, // only four
        {"shotspeed: 900", 900, 25},   // leading blanks are skipped
        {"shotspeed:800 shotspeed:1000", 800, 25},
        {"shotspeed:0", 5600, 25}, // no speed at all keeps the default
        {"shotspeed:fast", 5600, 25},
        {"shotspeed:-300", 5600, 25},
        {"regenrate:0", 5600, 0},
    };
    for (const Case& c : cases) {
        const GameSettings settings = GameSettingsFromNotes(c.Notes);
        EXPECT_EQ(settings.ShotSpeed, c.ShotSpeed) << c.Notes;
        EXPECT_EQ(settings.RegenRate, c.RegenRate) << c.Notes;
    }
}

TEST(KeyTrackerTest, AKeyCountsWhileHeldAndOnceAfterATap) {
    KeyTracker& keys = KeyTracker::Application();
    // Application returns one shared tracker, so state left by other code can linger; the first
    // query below takes any pending tap of W before the checks.
    EXPECT_EQ(&keys, &KeyTracker::Application());
    QWidget target;
    // Events go to an ordinary widget yet still reach the tracker, so it sees key events across
    // the application, not on one widget only.
    const auto send = [&](QEvent::Type type, int key, bool repeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&target, &event);
    };
    keys.QueryKey(Qt::Key_W);
    EXPECT_FALSE(keys.QueryKey(Qt::Key_W));

    // Pressed and released between two queries: used once.
    send(QEvent::KeyPress, Qt::Key_W);
    send(QEvent::KeyRelease, Qt::Key_W);
    EXPECT_TRUE(keys.QueryKey(Qt::Key_W));
    EXPECT_FALSE(keys.QueryKey(Qt::Key_W));

    // Held: used at every query; the release pairs of a held key do not end it.
    send(QEvent::KeyPress, Qt::Key_Down);
    EXPECT_TRUE(keys.QueryKey(Qt::Key_Down));
    send(QEvent::KeyRelease, Qt::Key_Down, true);
    send(QEvent::KeyPress, Qt::Key_Down, true);
    EXPECT_TRUE(keys.QueryKey(Qt::Key_Down));
    EXPECT_TRUE(keys.QueryKey(Qt::Key_Down));
    EXPECT_FALSE(keys.QueryKey(Qt::Key_Up));

    // The program losing the focus lets go of every key.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(keys.Held(Qt::Key_Down));
    keys.QueryKey(Qt::Key_Down);
    EXPECT_FALSE(keys.QueryKey(Qt::Key_Down));
}

// The stored project that starts the game, and the dialog's editing around it.
class HiddenGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed locale keeps locale-dependent text the same wherever the tests run.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        State().SubjectList = {{"Garden Owl", Colour::FromStored(0x00FF00), false},
                               {"Maths", Colour::FromStored(0x0000FF), false}};
        ProjectRecord tide;
        tide.ID = 4;
        tide.Title = "Tide";
        tide.Subject = "Garden Owl";
        tide.DueDate = TodayDayNumber() - 1;
        tide.Weighting = 35;
        tide.Class = ProjectClass::Urgent;
        tide.Recurrence = RecurrenceKind::Monthly;
        // The notes carry shotspeed 2000 and regenrate 100, which the game test expects in its
        // settings; the separator and quoted text around them show that the keywords are found
        // inside other text.
        tide.Notes = "shotspeed:2000|regenrate:100 and ''quoted''";
        State().ProjectList = {tide};
        State().NextProjectID = 5;
    }

    AppState& State() { return m_store.State(); }

    // Clock, keys and chance of the game; the clock moves on a sixteenth of a second a call
    // (exact in binary), which plays as the longest frame.
    HiddenGameServices FixedServices() {
        HiddenGameServices services;
        // Each call advances 0.0625 s, above the 0.05 s cap on a frame, so every frame plays at
        // that cap.
        services.Now = [this] {
            m_now += 0.0625;
            return m_now;
        };
        services.ReadKeys = [this] {
            ++m_keyReads;
            GameKeys keys;
            // Reads 2 to 9, eight in all, hold S; the first read and all later ones leave every
            // key up.
            keys.S = m_keyReads > 1 && m_keyReads < 10; // green down for a few frames
            return keys;
        };
        services.Random = [] {
            return 0.5;
        };
        return services;
    }

    test::TempStore m_store;
    ScriptedPromptService m_prompts;
    // m_store is declared before m_context and m_editing, so the state they are built on exists
    // first; reordering these members would hand them an unconstructed store.
    EditingContext m_context{m_store.State(), m_prompts, {}, {}, {}};
    ProjectEditing m_editing{m_context};
    double m_now = 100;
    int m_keyReads = 0;
};

TEST_F(HiddenGameTest, PlaysInsideTheDialogAndLeavesTheProjectAsItWas) {
    const ProjectRecord before = State().ProjectList[0];
    // The project file is written before the game so its bytes can be compared afterwards; the
    // save's result must be false for the test to go on.
    ASSERT_FALSE(SaveProjects(State()));
    const std::string fileBefore = m_store.Read("Projects.txt");

    int frames = 0;
    bool checkedGameMode = false;
    std::int32_t greenStart = 0;
    std::int32_t greenLater = 0;
    // The entry runs when the dialog opens. It plays the game with scripted services and, in the
    // thirtieth frame's AfterFrame, checks the game mode and clicks Done, which ends
    // PlayHiddenGame so that EditProject can return.
    m_editing.SetHiddenGameEntry([&](ProjectDialog& dialog) {
        HiddenGameServices services = FixedServices();
        services.AfterFrame = [&](double) {
            ++frames;
            auto* field = dialog.findChild<PlayField*>(QStringLiteral("GameBox"));
            // A failed ASSERT here leaves only this callback, not the test.
            ASSERT_NE(field, nullptr);
            ASSERT_NE(field->Game(), nullptr);
            if (frames == 1)
                greenStart = field->Game()->Bases[0].Y;
            if (frames == 12)
                greenLater = field->Game()->Bases[0].Y;
            // Frames 1 and 12 record green's position around the held S key; nothing else is
            // checked before frame 30.
            if (frames < 30)
                return;
            // The game covers the fields; only Done is left to end it.
            EXPECT_TRUE(field->isVisible());
            for (const char* name : {"PNameTxt", "SubjectCmb", "DueTxt", "WeightTxt", "ClassCmb",
                                     "NotesTxt", "RecurCmb", "CancelBut", "DateBut"}) {
                auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(name));
                ASSERT_NE(control, nullptr) << name;
                EXPECT_FALSE(control->isVisible()) << name;
            }
            auto* green = dialog.findChild<QLabel*>(QStringLiteral("GreenKeysLbl"));
            ASSERT_NE(green, nullptr);
            EXPECT_TRUE(green->isVisible());
            EXPECT_EQ(green->text().toStdString(),
                      "GREEN  W: Up      S:Down               D: Fire");
            EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("RedKeysLbl"))->isVisible());
            auto* done = dialog.findChild<QPushButton*>(QStringLiteral("DoneBut"));
            EXPECT_TRUE(done->isVisible());
            EXPECT_EQ(field->Game()->Settings.ShotSpeed, 2000);
            EXPECT_EQ(field->Game()->Settings.RegenRate, 100);
            checkedGameMode = true;
            // With VELLUMARK_SCREENSHOTS set to a folder, the dialog in game mode is saved there.
            const QString folder = qEnvironmentVariable("VELLUMARK_SCREENSHOTS");
            if (!folder.isEmpty())
                dialog.grab().save(folder + QStringLiteral("/hidden-game.png"));
            done->click();
        };
        PlayHiddenGame(dialog, std::move(services));
    });

    // Ending the game with Done must leave no dialog busy and leave the stored project and its
    // file exactly as before.
    m_editing.EditProject(0, 1);

    EXPECT_TRUE(checkedGameMode);
    // Exactly 30 frames show that Done stops the loop at once, with no further frame run.
    EXPECT_EQ(frames, 30);
    // The S key held for eight frames moved green down by 8 x 37.5 twips, rounded each time.
    EXPECT_EQ(greenLater - greenStart, 7 * 38);
    EXPECT_FALSE(m_editing.ProjectDialogBusy());
    ASSERT_EQ(State().ProjectList.size(), 1U);
    const ProjectRecord& after = State().ProjectList[0];
    EXPECT_EQ(after.ID, before.ID);
    EXPECT_EQ(after.Title, before.Title);
    EXPECT_EQ(after.Subject, before.Subject);
    EXPECT_EQ(after.DueDate, before.DueDate);
    EXPECT_EQ(after.Weighting, before.Weighting);
    EXPECT_EQ(after.Class, before.Class);
    EXPECT_EQ(after.Recurrence, before.Recurrence);
    EXPECT_EQ(after.Notes, before.Notes);
    EXPECT_EQ(m_store.Read("Projects.txt"), fileBefore);
}

TEST_F(HiddenGameTest, OnlyTheFirstOpeningOfARunStartsTheGame) {
    int games = 0;
    m_editing.SetHiddenGameEntry([&](ProjectDialog& dialog) {
        ++games;
        // Hiding the dialog from the entry lets the first EditProject return.
        dialog.hide();
    });
    m_editing.EditProject(0, 0);
    // The zero-delay timer can fire only once events are processed inside the second EditProject,
    // where it hides that dialog; the entry must not run again, so games stays at 1.
    QTimer::singleShot(0, [this] { m_editing.Dialog()->hide(); });
    m_editing.EditProject(0, 0);
    EXPECT_EQ(games, 1);
}

TEST_F(HiddenGameTest, RealKeysSteerTheGreenBase) {
    ProjectDialog dialog(State());
    dialog.Fill(State().ProjectList[0], State().SubjectList);
    // RealGameServices reads real key events, so the press sent to the play field at frame 1 must
    // have moved green down by frame 6.
    HiddenGameServices services = RealGameServices();
    int frames = 0;
    std::int32_t start = 0;
    PlayField* field = nullptr;
    services.AfterFrame = [&](double) {
        ++frames;
        if (frames == 1) {
            field = dialog.findChild<PlayField*>(QStringLiteral("GameBox"));
            start = field->Game()->Bases[0].Y;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier);
            QApplication::sendEvent(field, &press);
        }
        if (frames == 6) {
            EXPECT_GT(field->Game()->Bases[0].Y, start);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier);
            QApplication::sendEvent(field, &release);
            // S is released before Done so it does not stay held in the shared tracker after this
            // test.
            dialog.DoneButtonClicked();
        }
    };
    PlayHiddenGame(dialog, std::move(services));
    EXPECT_GE(frames, 6);
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_TRUE(dialog.DoneClicked());
    // Done keeps the dialog's fields, so a record can still be read, and the game leaves its notes
    // untouched.
    const auto record = dialog.ReadRecord(State().ProjectList[0]);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Notes, State().ProjectList[0].Notes);
}

TEST_F(HiddenGameTest, EscapeLeavesTheGameWithoutStoringAnything) {
    ProjectDialog dialog(State());
    dialog.Fill(State().ProjectList[0], State().SubjectList);
    HiddenGameServices services = FixedServices();
    services.AfterFrame = [&](double) {
        auto* field = dialog.findChild<PlayField*>(QStringLiteral("GameBox"));
        // Escape on the first frame ends the game and closes the dialog without Done, so
        // ReadRecord then gives nothing.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(field, &escape);
    };
    PlayHiddenGame(dialog, std::move(services));
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_FALSE(dialog.ReadRecord(State().ProjectList[0]).has_value());
}

} // namespace
} // namespace vm
