#pragma once

#include "game/game_rules.h"

#include <array>
#include <cstdint>
#include <string>

// What the play field draws, in twips of the field, computed without a screen.

namespace vm {

struct GameColour {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    bool operator==(const GameColour&) const = default;
};

struct GameLine {
    std::int32_t X1 = 0;
    std::int32_t Y1 = 0;
    std::int32_t X2 = 0;
    std::int32_t Y2 = 0;
    GameColour Colour;
    bool operator==(const GameLine&) const = default;
};

inline constexpr std::int32_t ShieldRadius = 168;
inline constexpr std::int32_t ShotRadius = 30;
inline constexpr std::int32_t HudBarLength = 450;

// The shield's arc in front of a base fades from cyan-blue to black as the shield weakens.
GameColour ShieldColour(double shield);
// Full-speed shots are yellow, slowed ones darker.
GameColour ShotColour(double speed, double shotSpeed);
// The centre of a base's shield circle.
std::int32_t ShieldCentreX(const GameState& game, int baseID);

// The base's body: vertical lines a pixel apart, green at the left edge, red at the right.
std::array<GameLine, 5> BaseLines(const GameState& game, int baseID);
// Charge, shield and health of both bases along the bottom: base 0's bars grow rightwards
// from the left edge, base 1's leftwards from the right edge.
std::array<GameLine, 6> HudBars(const GameState& game);
// A score as the numbers under the bars print: a blank where a minus sign would go.
std::string ScoreText(std::int32_t losses);

} // namespace vm
