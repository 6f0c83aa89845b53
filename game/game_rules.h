#pragma once

#include <array>
#include <cstdint>
#include <functional>

// The two-player game of the project dialog as plain arithmetic: positions in twips of the
// play field, times in seconds. Every rule takes the time as an argument and draws its chance
// from a caller's source, so a frame can be replayed exactly.

namespace vm {

inline constexpr int GameShotSlots = 100;
inline constexpr std::int32_t GameBaseHeight = 240;
inline constexpr double DefaultShotSpeed = 5600;
inline constexpr double DefaultRegenRate = 25;
// The longest frame played; a slower frame plays slower instead of jumping.
inline constexpr double LongestFrame = 0.05;
// Twips a second that a base moves while its key is held.
inline constexpr double BaseSpeed = 750;
// Seconds without a key for a base before the computer plays it.
inline constexpr double HumanIdleSeconds = 10;

struct GameBase {
    double Charge = 100; // energy for shots and repairs, 0-100
    double Shield = 120; // takes damage first, 0-120
    double Health = 100; // destroyed at 0 or below
    std::int32_t Y = 0;  // top edge; the base is GameBaseHeight high
    double LastShot = 0;
    double LastHuman = 0;    // the last use of this base's keys
    std::int32_t Wander = 0; // the computer's drift: -1, 0 or +1
    double LastHit = 0;
    std::int32_t Losses = 0;
};

struct GameShot {
    double X = 0;
    double Y = 0;
    double Speed = 0; // twips a second, positive to the right
    bool Active = false;
};

struct GameSettings {
    double ShotSpeed = DefaultShotSpeed;
    double RegenRate = DefaultRegenRate;
};

// Base 0 is green at the left edge, base 1 red at the right edge.
struct GameState {
    std::int32_t SW = 0; // the field's inner width and height
    std::int32_t SH = 0;
    GameSettings Settings;
    std::array<GameBase, 2> Bases{};
    std::array<GameShot, GameShotSlots> Shots{};
};

// The keys of one frame: held, or pressed since the previous frame.
struct GameKeys {
    bool Up = false;   // red up
    bool Down = false; // red down
    bool W = false;    // green up
    bool S = false;    // green down
    bool Left = false; // red fires
    bool D = false;    // green fires
};

// A random number in [0, 1).
using GameRandom = std::function<double()>;

// A ShotSpeed of 0 or below would divide by zero or fire into the own base: it keeps the
// default instead.
GameSettings SaneGameSettings(GameSettings settings);

// Both bases centred at full strength; the computer takes over a base one second after now
// unless its keys are used.
GameState StartGame(std::int32_t sw, std::int32_t sh, GameSettings settings, double now);

// The time a frame plays: the time since the last one, at most LongestFrame and never
// negative (a clock that went back plays nothing).
double FrameTime(double now, double last);

void BaseMovement(GameState& game, int baseID, double amt, bool ai, double now);
void Shoot(GameState& game, int baseID, bool ai, double now);
void ShotMovement(GameState& game, double amt, double now, const GameRandom& random);
void Damage(GameState& game, int baseID, double strength, double now);
void Win(GameState& game, int player);
void DoCharge(GameState& game, double amt);
void AI(GameState& game, double amt, double now, const GameRandom& random);

// One frame after the drawing: the computer's moves, regeneration, the shots, then the keys
// in the order Up, Down, W, S, Left, D.
void PlayFrame(GameState& game, double amt, double now, const GameKeys& keys,
               const GameRandom& random);

// Whether a player has used this base's keys within the last HumanIdleSeconds.
bool PlayerSteers(const GameBase& base, double now);

} // namespace vm
