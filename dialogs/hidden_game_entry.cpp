/*
 * Turns the open project dialog into a two-player game and runs it until the dialog goes away or
 * Done is clicked. PlayHiddenGame first calls EnterGameMode to swap the dialog's controls for a
 * PlayField. It then reads the game settings from the dialog's notes box and starts a GameState,
 * which it hands to the field by pointer. A QTimer inside a local QEventLoop plays one frame per
 * tick, fed by the services' clock, keys and random numbers; RealGameServices takes these from the
 * running application, and tests can pass their own. The game state lives on PlayHiddenGame's
 * stack, so the field's pointer to it is cleared before the function returns.
 */
#include "dialogs/hidden_game_entry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "core/text/ascii_text.h"
#include "dialogs/project_dialog.h"
#include "dialogs/project_fields.h"
#include "game/play_field.h"
#include "platform/key_state.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

constexpr std::int32_t FieldWidth = 5835;
constexpr std::int32_t FieldHeight = 2475;
// Let events run and wait this long between frames.
constexpr int FramePauseMs = 5;

// The number in the given count of characters after the first keyword, or nothing.
std::optional<double> NumberAfter(const std::string& lowered, std::string_view original,
                                  std::string_view keyword, std::size_t count) {
    // The keyword is looked for in the lowered copy so any case matches, but the number is cut
    // from the original text at the same offset; find stops at the first match, so a later repeat
    // is ignored.
    const auto at = lowered.find(keyword);
    if (at == std::string::npos)
        return std::nullopt;
    // Example: in "x ShotSpeed:12.5z" the keyword starts at 2, so the four characters after it,
    // "12.5", are read; substr stops at the text's end, so a keyword near the end gives a shorter
    // slice.
    return ValueOfText(original.substr(at + keyword.size(), count));
}

QLabel* AddKeyLabel(QWidget* parent, const QString& text, std::int32_t top, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(TwipsRect(0, top, 3435, 210));
    // A child added to a parent that is already shown stays hidden until shown, so each label is
    // shown here.
    label->show();
    return label;
}

} // namespace

GameSettings GameSettingsFromNotes(std::string_view notes) {
    GameSettings settings;
    const std::string lowered = AsciiLower(notes);
    // AsciiLower keeps every byte in place, so positions found in it hold in the notes.
    if (const auto speed = NumberAfter(lowered, notes, "shotspeed:", 4))
        settings.ShotSpeed = *speed;
    if (const auto rate = NumberAfter(lowered, notes, "regenrate:", 3))
        settings.RegenRate = *rate;
    // Settings missing from the notes keep GameSettings' defaults, and both go through
    // SaneGameSettings last.
    return SaneGameSettings(settings);
}

HiddenGameServices RealGameServices() {
    HiddenGameServices services;
    // The timer is shared by every copy of the Now function, so all copies measure from the same
    // start.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    services.Now = [clock] {
        // Nanoseconds to seconds: 2,500,000,000 ns gives 2.5.
        return static_cast<double>(clock->nsecsElapsed()) / 1e9;
    };
    services.ReadKeys = [] {
        // Six keys are asked for: W, S and D for green, Up, Down and Left for red, as the
        // game-mode labels say.
        KeyTracker& keys = KeyTracker::Application();
        GameKeys used;
        used.Up = keys.QueryKey(Qt::Key_Up);
        used.Down = keys.QueryKey(Qt::Key_Down);
        used.W = keys.QueryKey(Qt::Key_W);
        used.S = keys.QueryKey(Qt::Key_S);
        used.Left = keys.QueryKey(Qt::Key_Left);
        used.D = keys.QueryKey(Qt::Key_D);
        return used;
    };
    const auto seed =
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The generator is shared like the clock, so copies of Random go on with one sequence instead
    // of repeating it.
    auto generator = std::make_shared<std::mt19937>(seed);
    services.Random = [generator] {
        // Each call draws one value in [0, 1).
        return std::uniform_real_distribution<double>(0.0, 1.0)(*generator);
    };
    return services;
}

PlayField* EnterGameMode(ProjectDialog& dialog) {
    // The field is found by its object name, so a second call returns it instead of building
    // another.
    if (auto* field = dialog.findChild<PlayField*>(QStringLiteral("GameBox")))
        return field; // the dialog never leaves game mode
    // Only direct children are hidden; Done is kept because its click ends the game.
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->objectName() != u"DoneBut")
            child->hide();
    }
    // The dialog is the field's parent, so the dialog owns and deletes it.
    auto* field = new PlayField(&dialog);
    field->setGeometry(TwipsRect(0, 0, FieldWidth, FieldHeight));
    field->show();
    AddKeyLabel(&dialog, QStringLiteral("GREEN  W: Up      S:Down               D: Fire"), 2460,
                "GreenKeysLbl");
    AddKeyLabel(&dialog, QStringLiteral("RED       Up: Up     Down:Down        Left: Fire"), 2670,
                "RedKeysLbl");
    field->setFocus();
    return field;
}

void PlayHiddenGame(EditingContext& context, ProjectDialog& dialog) {
    static_cast<void>(context);
    PlayHiddenGame(dialog, RealGameServices());
}

void PlayHiddenGame(ProjectDialog& dialog, HiddenGameServices services) {
    PlayField* field = EnterGameMode(dialog);
    dialog.show();
    field->setFocus();
    QCoreApplication::processEvents();

    const auto* notes = dialog.findChild<QPlainTextEdit*>(QStringLiteral("NotesTxt"));
    const GameSettings settings =
        GameSettingsFromNotes(notes != nullptr ? notes->toPlainText().toStdString() : "");
    services.ReadKeys(); // forget what was pressed before the game
    // last starts at the game's start, so the first frame's time is measured from here.
    double last = services.Now();
    const std::int32_t sw = field->width() * TwipsPerPixel;
    const std::int32_t sh = field->height() * TwipsPerPixel;
    GameState game = StartGame(sw, sh, settings, last);
    // The field now points at this stack object; the pointer must be cleared before returning, as
    // the end of the function does.
    field->SetGame(&game);

    // The QPointer turns null if the dialog is deleted during the loop, so the code can tell
    // before touching it.
    QPointer<ProjectDialog> alive(&dialog);
    QEventLoop loop;
    QTimer frames;
    frames.setInterval(FramePauseMs);
    // The null test comes first, so a deleted dialog is never dereferenced by the other two tests.
    const auto over = [&] {
        return alive.isNull() || alive->isHidden() || alive->DoneClicked();
    };
    // Each tick checks for the end before playing, so no frame runs after the dialog is hidden,
    // deleted or done.
    QObject::connect(&frames, &QTimer::timeout, &loop, [&] {
        if (over()) {
            loop.quit();
            return;
        }
        const double now = services.Now();
        PlayFrame(game, FrameTime(now, last), now, services.ReadKeys(), services.Random);
        field->update();
        // last is moved only after the frame, so FrameTime always gets the previous frame's time.
        last = now;
        if (services.AfterFrame)
            services.AfterFrame(now);
    });
    // Hiding or deleting the dialog ends the loop at once instead of at the next tick; with the
    // loop as context object these connections end with it.
    QObject::connect(&dialog, &ProjectDialog::Hidden, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    frames.start();
    // Checked before exec, so a dialog already hidden or done returns at once.
    if (!over())
        loop.exec();
    frames.stop();
    // Only a living dialog still has a field to clear; a deleted dialog took its field with it.
    if (!alive.isNull())
        field->SetGame(nullptr); // the state dies here; the field stays until the dialog goes
}

} // namespace vm
