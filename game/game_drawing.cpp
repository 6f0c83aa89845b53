/*
 * Turns a GameState into colours and line segments in field twips for the painter. Colours scale
 * with shield strength and shot speed. Base bodies and status bars come as fixed-size arrays of
 * lines, mirrored for base 1 about the field's width.
 */
#include "game/game_drawing.h"

#include <algorithm>
#include <cmath>

#include "core/whole_numbers.h"

namespace vm {

namespace {

constexpr GameColour Yellow{255, 255, 0};
constexpr GameColour Blue{0, 0, 255};
constexpr GameColour Green{0, 255, 0};
constexpr GameColour Red{255, 0, 0};

} // namespace

GameColour ShieldColour(double shield) {
    // At full shield (120) the colour is (0,128,255). At shield 30, part is 0.25, giving
    // (0,32,64). The clamp keeps out-of-range shields at the ends.
    const double part = std::clamp(shield / 120, 0.0, 1.0);
    return {0, RoundToInt32(part * 128), RoundToInt32(part * 255)};
}

GameColour ShotColour(double speed, double shotSpeed) {
    // abs lets a bounced, leftward shot shade like a rightward one. A shot at 0.8 of full speed
    // gives 204 for red and green, a dimmer yellow.
    const int v = RoundToInt32(std::clamp(std::abs(speed) / shotSpeed, 0.0, 1.0) * 255);
    return {v, v, 0};
}

std::int32_t ShieldCentreX(const GameState& game, int baseID) {
    // Base 1's centre is mirrored: 90 twips in from the right edge.
    return baseID == 0 ? 90 : game.SW - 90;
}

std::array<GameLine, 5> BaseLines(const GameState& game, int baseID) {
    const GameBase& base = game.Bases[static_cast<std::size_t>(baseID)];
    // Base 0's five lines sit at x = 60, 75, 90, 105 and 120. Base 1's run from SW-120 to SW-60.
    const std::int32_t left = baseID == 0 ? 60 : RoundToInt32(game.SW - 120);
    std::array<GameLine, 5> lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int32_t x = left + static_cast<std::int32_t>(i) * 15;
        lines[i] = {x, base.Y, x, base.Y + GameBaseHeight, baseID == 0 ? Green : Red};
    }
    return lines;
}

std::array<GameLine, 6> HudBars(const GameState& game) {
    std::array<GameLine, 6> bars;
    for (int id = 0; id < 2; ++id) {
        const GameBase& base = game.Bases[static_cast<std::size_t>(id)];
        // Each bar is proportional to its own maximum (100, 120, 100), so a full bar is 450 twips.
        const double lengths[3] = {base.Charge / 100 * HudBarLength,
                                   base.Shield / 120 * HudBarLength,
                                   base.Health / 100 * HudBarLength};
        // The rows sit 180, 120 and 60 twips above the bottom.
        const std::int32_t heights[3] = {game.SH - 180, game.SH - 120, game.SH - 60};
        const GameColour colours[3] = {Yellow, Blue, id == 0 ? Green : Red};
        for (std::size_t bar = 0; bar < 3; ++bar) {
            const std::int32_t start = id == 0 ? 0 : game.SW;
            const std::int32_t end =
                id == 0 ? RoundToInt32(lengths[bar]) : RoundToInt32(game.SW - lengths[bar]);
            // Indexing by id*3+bar puts base 0 in slots 0-2 and base 1 in slots 3-5.
            bars[static_cast<std::size_t>(id) * 3 + bar] = {start, heights[bar], end, heights[bar],
                                                            colours[bar]};
        }
    }
    return bars;
}

std::string ScoreText(std::int32_t losses) {
    const std::string digits = std::to_string(losses);
    // 7 prints as " 7" and -3 as "-3", so both take the same width.
    return losses < 0 ? digits : " " + digits;
}

} // namespace vm
