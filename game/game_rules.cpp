/*
 * Game rules as functions that change a GameState in place. PlayFrame plays one frame: the
 * computer steers bases no human used lately, charge regenerates into shield and health, shots
 * move and hit, then keys apply. Damage calls Win once health reaches zero, which counts a loss
 * and resets both bases. Time comes in as now plus a frame length amt, and chance through
 * GameRandom, so the same inputs give the same state.
 */
#include "game/game_rules.h"

#include <algorithm>
#include <cmath>

#include "core/whole_numbers.h"

namespace vm {

namespace {

// Halves to even, as every position of the field is rounded.

std::int32_t CentreY(std::int32_t sh) {
    // For sh 4000: 0.5 * (4000 - 240) = 1880.
    return RoundToInt32(0.5 * (sh - GameBaseHeight));
}

int Opponent(int baseID) {
    return 1 - baseID;
}

} // namespace

GameSettings SaneGameSettings(GameSettings settings) {
    // !(x > 0) also rejects NaN. Infinity is caught by isfinite. RegenRate only has to be finite,
    // so zero or negative is kept.
    if (!(settings.ShotSpeed > 0) || !std::isfinite(settings.ShotSpeed))
        settings.ShotSpeed = DefaultShotSpeed;
    if (!std::isfinite(settings.RegenRate))
        settings.RegenRate = DefaultRegenRate;
    return settings;
}

GameState StartGame(std::int32_t sw, std::int32_t sh, GameSettings settings, double now) {
    GameState game;
    game.SW = sw;
    game.SH = sh;
    game.Settings = SaneGameSettings(settings);
    for (GameBase& base : game.Bases) {
        base.Y = CentreY(sh);
        // LastHuman is now - 9, so PlayerSteers holds only until now + 1.
        base.LastHuman = now - (HumanIdleSeconds - 1);
        // Long enough ago not to hold back a first shot or a first turn of the drift.
        base.LastShot = now - 1;
        base.LastHit = now - 1;
    }
    return game;
}

double FrameTime(double now, double last) {
    // A 0.2 s gap plays as 0.05, and a negative one as 0.
    return std::clamp(now - last, 0.0, LongestFrame);
}

bool PlayerSteers(const GameBase& base, double now) {
    // The comparison is strict: exactly HumanIdleSeconds after the last key, the computer takes
    // over.
    return base.LastHuman + HumanIdleSeconds > now;
}

void BaseMovement(GameState& game, int baseID, double amt, bool ai, double now) {
    GameBase& base = game.Bases[static_cast<std::size_t>(baseID)];
    // A move that would leave the field is dropped whole rather than clamped, so Y never reaches 0
    // or SH - GameBaseHeight. For example, Y 100 plus 37.4 becomes 137.
    if (base.Y + amt > 0 && base.Y + amt + GameBaseHeight < game.SH)
        base.Y = RoundToInt32(base.Y + amt);
    // Only human moves refresh LastHuman; the computer's own moves must not keep it from playing.
    if (!ai)
        base.LastHuman = now;
}

void Shoot(GameState& game, int baseID, bool ai, double now) {
    GameBase& base = game.Bases[static_cast<std::size_t>(baseID)];
    // A shot needs 15 charge but costs 10, and it needs 0.2 s since the last shot.
    if (base.Charge < 15 || base.LastShot + 0.2 > now)
        return;
    const auto slot = std::find_if(game.Shots.begin(), game.Shots.end(),
                                   [](const GameShot& shot) { return !shot.Active; });
    // When all slots are in flight, the shot is dropped and no charge is spent.
    if (slot == game.Shots.end())
        return;
    base.Charge -= 10;
    // The shot starts at the base's middle, 120 twips from its edge. That is just outside the
    // strict < 120 and > SW-120 hit zones, so it spares its own base.
    slot->Y = base.Y + GameBaseHeight / 2;
    if (baseID == 0) {
        slot->X = 120;
        slot->Speed = game.Settings.ShotSpeed;
    } else {
        slot->X = game.SW - 120;
        slot->Speed = -game.Settings.ShotSpeed;
    }
    slot->Active = true;
    base.LastShot = now;
    if (!ai)
        base.LastHuman = now;
}

void ShotMovement(GameState& game, double amt, double now, const GameRandom& random) {
    const double full = game.Settings.ShotSpeed;
    for (GameShot& shot : game.Shots) {
        if (!shot.Active)
            continue;
        shot.X += shot.Speed * amt;
        if ((shot.X < 0 && shot.Speed < 0) || (shot.Speed > 0 && shot.X > game.SW)) {
            // A fast shot bounces back, slowed; a slow one mostly dies at the wall.
            if (random() > 1 - std::abs(shot.Speed) / full)
                shot.Speed = -shot.Speed * (0.7 + 0.3 * random());
            else
                shot.Active = false;
        }
        // A shot that died at the wall can still hit a base standing there.
        const double strength = 20 * std::abs(shot.Speed) / full;
        // A full-speed shot does 20 damage, and a slower one proportionally less.
        const GameBase& green = game.Bases[0];
        if (shot.X < 120 && green.Y <= shot.Y && shot.Y <= green.Y + GameBaseHeight) {
            Damage(game, 0, strength, now);
            shot.Active = false;
        }
        const GameBase& red = game.Bases[1];
        if (shot.X > game.SW - 120 && red.Y <= shot.Y && shot.Y <= red.Y + GameBaseHeight) {
            Damage(game, 1, strength, now);
            shot.Active = false;
        }
    }
}

void Damage(GameState& game, int baseID, double strength, double now) {
    GameBase& base = game.Bases[static_cast<std::size_t>(baseID)];
    // The shield absorbs first, and the rest reaches health. For example, shield 5 and strength 20
    // leave health at 100 - 20 + 5 = 85.
    if (base.Shield > strength) {
        base.Shield -= strength;
    } else {
        base.Health = base.Health - strength + base.Shield;
        base.Shield = 0;
    }
    // Win receives the destroyed base, which gets the loss. It recentres Y before the edge test
    // below.
    if (base.Health <= 0)
        Win(game, baseID);
    // Hit near the top or bottom: the computer drifts the other way.
    if ((base.Y < 360 || base.Y > game.SH - 600) && now > base.LastHit + 0.4)
        base.Wander = -base.Wander;
    // The test above uses the previous LastHit, so hits less than 0.4 s apart flip Wander only
    // once.
    base.LastHit = now;
}

void Win(GameState& game, int player) {
    // Both bases reset to full strength at the centre, while shots in flight keep going.
    game.Bases[static_cast<std::size_t>(player)].Losses += 1;
    for (GameBase& base : game.Bases) {
        base.Health = 100;
        base.Charge = 100;
        base.Shield = 120;
        base.Y = CentreY(game.SH);
    }
}

void DoCharge(GameState& game, double amt) {
    for (GameBase& base : game.Bases) {
        if (base.Charge < 100)
            base.Charge = std::min(100.0, base.Charge + game.Settings.RegenRate * amt);
        // Each second, 15 charge buys 4 shield. The test runs before the addition, so the shield
        // can end slightly above 120.
        if (base.Shield < 120 && base.Charge > 15 * amt) {
            base.Charge -= 15 * amt;
            base.Shield += 4 * amt;
        }
        // Health repairs only while the shield is above 108, at 3 charge per health point.
        if (base.Health < 100 && base.Shield > 108 && base.Charge > 3 * amt) {
            base.Charge -= 3 * amt;
            base.Health += amt;
        }
    }
}

void AI(GameState& game, double amt, double now, const GameRandom& random) {
    for (int a = 0; a < 2; ++a) {
        GameBase& me = game.Bases[static_cast<std::size_t>(a)];
        const GameBase& other = game.Bases[static_cast<std::size_t>(Opponent(a))];
        if (PlayerSteers(me, now))
            continue;
        // Full shield counts 1, and full charge 0.5. Shield 60 plus charge 50 gives 0.5 + 0.25 =
        // 0.75, which counts as strong.
        if (me.Shield / 120 + 0.5 * me.Charge / 100 > 0.7) {
            // Strong: line up with the opponent and fire.
            if (me.Y < other.Y - 15 || other.Y + 15 < me.Y) {
                // Within 15 twips counts as lined up and fires instead of moving.
                const double towards = other.Y > me.Y ? 1.0 : -1.0;
                BaseMovement(game, a, towards * BaseSpeed * amt, true, now);
            } else {
                Shoot(game, a, true, now);
            }
            // Clearing Wander makes the next weak phase pick a fresh random direction.
            me.Wander = 0;
        } else {
            // Weak: drift and fire when passing the opponent's line.
            if (me.Wander == 0)
                me.Wander = random() > 0.5 ? 1 : -1;
            BaseMovement(game, a, me.Wander * BaseSpeed * amt, true, now);
            // Integer division compares 15-twip bands: Y 1880 and 1894 both fall in band 125, so
            // the base fires.
            if (other.Y / 15 == me.Y / 15) {
                Shoot(game, a, true, now);
                // Within 360 twips of either edge, there is a 40% chance per firing pass to
                // reverse.
                if ((me.Y > game.SH - 360 || me.Y < 360) && random() > 0.6)
                    me.Wander = -me.Wander;
            }
        }
    }
}

void PlayFrame(GameState& game, double amt, double now, const GameKeys& keys,
               const GameRandom& random) {
    // The computer acts before the keys, judging PlayerSteers by key use from earlier frames.
    AI(game, amt, now, random);
    DoCharge(game, amt);
    ShotMovement(game, amt, now, random);
    const double step = BaseSpeed * amt;
    // Up and Down held together cancel out only when both moves stay in the field.
    if (keys.Up)
        BaseMovement(game, 1, -step, false, now);
    if (keys.Down)
        BaseMovement(game, 1, step, false, now);
    if (keys.W)
        BaseMovement(game, 0, -step, false, now);
    if (keys.S)
        BaseMovement(game, 0, step, false, now);
    if (keys.Left)
        Shoot(game, 1, false, now);
    if (keys.D)
        Shoot(game, 0, false, now);
}

} // namespace vm
