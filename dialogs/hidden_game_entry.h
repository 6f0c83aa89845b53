#pragma once

#include "game/game_rules.h"

#include <functional>
#include <string_view>

namespace vm {

struct EditingContext;
class PlayField;
class ProjectDialog;

// The game's settings from the project's notes: "shotspeed:" (any case) followed by a number
// in its next 4 characters, "regenrate:" by one in its next 3; the first of each counts, read
// as the dialog reads numbers (no number gives 0, which keeps the default shot speed).
GameSettings GameSettingsFromNotes(std::string_view notes);

// What one game reads from the world; tests give a fixed clock, scripted keys and chance.
struct HiddenGameServices {
    std::function<double()> Now;        // seconds, never going back
    std::function<GameKeys()> ReadKeys; // the keys used since the previous call
    GameRandom Random;
    // Called after every frame has been played, with the time it was played at.
    std::function<void(double now)> AfterFrame;
};

// The services of a real game: a monotonic clock, the application's key tracker and a
// generator seeded from the clock.
HiddenGameServices RealGameServices();

// Hides the dialog's fields and Cancel, shows the play field and the two key labels; Done
// stays and ends the game. Returns the field.
PlayField* EnterGameMode(ProjectDialog& dialog);

// Runs the two-player game inside the open project dialog and returns once the dialog has
// been hidden or Done was clicked; the dialog's fields are then read back as after any edit.
void PlayHiddenGame(EditingContext& context, ProjectDialog& dialog);
void PlayHiddenGame(ProjectDialog& dialog, HiddenGameServices services);

} // namespace vm
