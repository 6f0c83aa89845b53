/*
 * Checks the game rules one function at a time on a freshly started game, then PlayFrame as a
 * whole and the drawing helpers. Each test builds its state with NewGame or StartGame, sets only
 * the base or shot fields it cares about, calls one rule with explicit times, and compares the
 * result with numbers worked out by hand, most of them rounded half to even. Chance comes from
 * Sequence, so every random choice is fixed and repeatable.
 */
#include "game/game_drawing.h"
#include "game/game_rules.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace vm {
namespace {

constexpr std::int32_t SW = 5835;
constexpr std::int32_t SH = 2475;

// Chance from a fixed list, repeated from its start when it runs out.
GameRandom Sequence(std::vector<double> values) {
    // The position lives behind a shared pointer, so copies of the returned callable, such as one
    // passed into every frame, carry on through the same list instead of each starting again at
    // its first value. The list must not be empty, since the position is taken modulo its size.
    auto index = std::make_shared<std::size_t>(0);
    return [values = std::move(values), index] {
        const double value = values[*index % values.size()];
        ++*index;
        return value;
    };
}

// With the default start of 0 the bases' LastHuman begins at -9, which the movement and shooting
// tests rely on when they check that a computer action leaves it alone.
GameState NewGame(double now = 0) {
    return StartGame(SW, SH, GameSettings{}, now);
}

TEST(GameStartTest, BasesStartCentredAtFullStrengthWithTheComputerDueInOneSecond) {
    const GameState game = NewGame(100);
    for (const GameBase& base : game.Bases) {
        EXPECT_EQ(base.Y, 1118); // round(1117.5), halves to even
        EXPECT_EQ(base.Charge, 100);
        EXPECT_EQ(base.Shield, 120);
        EXPECT_EQ(base.Health, 100);
        // Player control ends exactly one second after the start: 100.99 still belongs to the
        // player and 101.0 already to the computer.
        EXPECT_TRUE(PlayerSteers(base, 100.99));
        EXPECT_FALSE(PlayerSteers(base, 101.0));
    }
    for (const GameShot& shot : game.Shots)
        EXPECT_FALSE(shot.Active);
}

TEST(GameStartTest, ShotSpeedOfZeroOrBelowKeepsTheDefault) {
    for (const double speed : {0.0, -300.0}) {
        const GameState game = StartGame(SW, SH, {speed, 40}, 0);
        // Only ShotSpeed falls back to DefaultShotSpeed; the regeneration rate passes through as
        // given.
        EXPECT_EQ(game.Settings.ShotSpeed, DefaultShotSpeed) << speed;
        EXPECT_EQ(game.Settings.RegenRate, 40) << speed;
    }
    EXPECT_EQ(StartGame(SW, SH, {2000, 25}, 0).Settings.ShotSpeed, 2000);
}

TEST(GameFrameTest, FrameTimeIsCappedAndNeverNegative) {
    struct Case {
        double Now, Last, Expected;
    };
    // Worked cases: 10 - 9.99 = 0.01 passes through, 10 - 9 = 1 is capped at 0.05, and a clock
    // that stands still or runs backwards gives 0.
    for (const Case& c : {Case{10.0, 9.99, 0.01}, Case{10.0, 9.0, 0.05}, Case{10.0, 10.0, 0.0},
                          Case{1.0, 5.0, 0.0}}) {
        EXPECT_NEAR(FrameTime(c.Now, c.Last), c.Expected, 1e-9) << c.Now << " " << c.Last;
    }
}

TEST(BaseMovementTest, StaysInsideTheFieldAndRounds) {
    struct Case {
        std::int32_t Y;
        double Amt;
        std::int32_t Expected;
    };
    // The edge check runs on the unrounded position: 5 - 5 = 0 is refused and the base stays,
    // while 5 - 4.9 = 0.1 is allowed and only then rounds to 0; at the bottom, SH - 241 + 1 is
    // refused but SH - 241 + 0.4 is kept and rounds back.
    const Case cases[] = {
        {1000, 11.3, 1011},        // rounded
        {1000, -37.5, 962},        // 962.5 rounds to even
        {5, -5, 5},                // would touch the top edge
        {5, -4.9, 0},              // stops just inside
        {SH - 241, 1, SH - 241},   // would touch the bottom edge
        {SH - 241, 0.4, SH - 241}, // rounds back to where it was
        {SH - 250, 8, SH - 242},
    };
    for (const Case& c : cases) {
        GameState game = NewGame();
        game.Bases[0].Y = c.Y;
        BaseMovement(game, 0, c.Amt, true, 1);
        EXPECT_EQ(game.Bases[0].Y, c.Expected) << c.Y << " " << c.Amt;
    }
}

TEST(BaseMovementTest, OnlyAPlayersMoveCountsAsKeyUse) {
    GameState game = NewGame();
    // The fourth argument marks a computer move: with true, LastHuman keeps its start value of -9;
    // with false, it takes the time 5.
    BaseMovement(game, 1, 10, true, 5);
    EXPECT_EQ(game.Bases[1].LastHuman, -9);
    BaseMovement(game, 1, 10, false, 5);
    EXPECT_EQ(game.Bases[1].LastHuman, 5);
    // Also a move that the edge stops is a key use.
    game.Bases[1].Y = 1;
    BaseMovement(game, 1, -10, false, 6);
    EXPECT_EQ(game.Bases[1].Y, 1);
    EXPECT_EQ(game.Bases[1].LastHuman, 6);
}

TEST(ShootTest, FiresFromTheBaseFrontTowardsTheOpponent) {
    GameState game = NewGame();
    game.Bases[0].Y = 500;
    game.Bases[1].Y = 900;
    // Each shot leaves 120 below its base's Y, 120 in from that base's side of the field, at the
    // default speed signed towards the other base, and costs 10 charge (100 to 90).
    Shoot(game, 0, false, 3);
    Shoot(game, 1, true, 3);
    EXPECT_TRUE(game.Shots[0].Active);
    EXPECT_EQ(game.Shots[0].X, 120);
    EXPECT_EQ(game.Shots[0].Y, 620);
    EXPECT_EQ(game.Shots[0].Speed, 5600);
    EXPECT_TRUE(game.Shots[1].Active);
    EXPECT_EQ(game.Shots[1].X, SW - 120);
    EXPECT_EQ(game.Shots[1].Y, 1020);
    EXPECT_EQ(game.Shots[1].Speed, -5600);
    EXPECT_EQ(game.Bases[0].Charge, 90);
    EXPECT_EQ(game.Bases[0].LastHuman, 3);
    EXPECT_EQ(game.Bases[1].LastHuman, -9); // the computer's shot
}

TEST(ShootTest, ChargeAndTheFifthOfASecondLimitShots) {
    struct Case {
        double Charge;
        double SecondShotAt;
        int Shots;
    };
    // Together these cases set the limits: a charge of 15 fires and 14.9 does not, a shot takes 10
    // so 15 leaves only 5, and a second shot needs a fifth of a second after the first, with 1.19
    // refused and 1.2 firing.
    const Case cases[] = {
        {15, 5.0, 1},   // 15 charge shoots once, then 5 is too little
        {100, 1.1, 1},  // a tenth of a second later: refused
        {100, 1.19, 1}, // still within the fifth of a second
        {100, 1.2, 2},  // a fifth of a second later: fires
        {14.9, 5.0, 0},
    };
    for (const Case& c : cases) {
        GameState game = NewGame();
        game.Bases[0].Charge = c.Charge;
        Shoot(game, 0, false, 1.0);
        Shoot(game, 0, false, c.SecondShotAt);
        int active = 0;
        for (const GameShot& shot : game.Shots)
            active += shot.Active ? 1 : 0;
        EXPECT_EQ(active, c.Shots) << c.Charge << " " << c.SecondShotAt;
    }
}

TEST(ShootTest, NothingWhenEverySlotFlies) {
    GameState game = NewGame();
    for (GameShot& shot : game.Shots)
        shot.Active = true;
    // A refused shot must change nothing, so neither the charge nor LastShot may move when no slot
    // is free.
    const double lastShot = game.Bases[0].LastShot;
    Shoot(game, 0, false, 1);
    EXPECT_EQ(game.Bases[0].Charge, 100);
    EXPECT_EQ(game.Bases[0].LastShot, lastShot);
}

TEST(DamageTest, ShieldTakesDamageFirstThenHealth) {
    struct Case {
        double Shield, Health, Strength;
        double ShieldAfter, HealthAfter;
    };
    // The shield absorbs the hit first and only what is left over reaches health: a shield of 15
    // against 20 leaves 5 for health, so 100 drops to 95. Every hit records its time in LastHit.
    const Case cases[] = {
        {120, 100, 20, 100, 100},
        {15, 100, 20, 0, 95},
        {20, 100, 20, 0, 100}, // a shield equal to the hit goes, health stays
        {0, 50, 10, 0, 40},
    };
    for (const Case& c : cases) {
        GameState game = NewGame();
        game.Bases[1].Shield = c.Shield;
        game.Bases[1].Health = c.Health;
        Damage(game, 1, c.Strength, 2);
        EXPECT_EQ(game.Bases[1].Shield, c.ShieldAfter) << c.Shield << " " << c.Strength;
        EXPECT_EQ(game.Bases[1].Health, c.HealthAfter) << c.Shield << " " << c.Strength;
        EXPECT_EQ(game.Bases[1].LastHit, 2);
        EXPECT_EQ(game.Bases[1].Losses, 0);
    }
}

TEST(DamageTest, ADestroyedBaseCountsALossAndBothBasesReset) {
    GameState game = NewGame();
    game.Bases[0].Y = 100;
    game.Bases[0].Charge = 40;
    game.Bases[1].Y = 2000;
    game.Bases[1].Shield = 5;
    game.Bases[1].Health = 10;
    // A shield of 5 and health of 10 against a hit of 20 leave 15 over after the shield, more than
    // the health, so base 1 is destroyed; only it gains a loss, yet both bases return to the start
    // position and full values.
    Damage(game, 1, 20, 7);
    EXPECT_EQ(game.Bases[1].Losses, 1);
    EXPECT_EQ(game.Bases[0].Losses, 0);
    for (const GameBase& base : game.Bases) {
        EXPECT_EQ(base.Y, 1118);
        EXPECT_EQ(base.Health, 100);
        EXPECT_EQ(base.Shield, 120);
        EXPECT_EQ(base.Charge, 100);
    }
}

TEST(DamageTest, AHitNearAnEdgeTurnsTheDrift) {
    GameState game = NewGame();
    game.Bases[0].Y = 200;
    game.Bases[0].Wander = 1;
    // At Y 200 the hit flips the drift from 1 to -1. The second hit comes 0.3 s later, inside the
    // 0.4 s window, so it flips nothing; the third lands far from both edges, so the drift stays
    // -1 as well.
    Damage(game, 0, 1, 1.0);
    EXPECT_EQ(game.Bases[0].Wander, -1);
    Damage(game, 0, 1, 1.3); // within 0.4 s of the last hit
    EXPECT_EQ(game.Bases[0].Wander, -1);
    game.Bases[0].Y = 1000;
    Damage(game, 0, 1, 3.0); // away from the edges
    EXPECT_EQ(game.Bases[0].Wander, -1);
}

TEST(ShotMovementTest, AFullSpeedShotTakesTwentyFromTheFarBase) {
    GameState game = NewGame();
    Shoot(game, 0, true, 0);
    double now = 0;
    // The loop stops after 40 frames so a shot that never lands cannot run forever. A full-speed
    // hit takes 20 from base 1's shield (120 to 100) and leaves its health and the firing base
    // untouched.
    for (int frame = 0; frame < 40 && game.Shots[0].Active; ++frame) {
        now += 0.05;
        ShotMovement(game, 0.05, now, Sequence({0.5}));
    }
    EXPECT_FALSE(game.Shots[0].Active);
    EXPECT_NEAR(game.Bases[1].Shield, 100, 1e-9);
    EXPECT_EQ(game.Bases[1].Health, 100);
    EXPECT_EQ(game.Bases[0].Shield, 120);
}

TEST(ShotMovementTest, AShotPassingAboveTheBaseMissesAndBouncesAtTheEnd) {
    GameState game = NewGame();
    game.Bases[1].Y = 2000;
    GameShot& shot = game.Shots[0];
    shot = {SW - 10, 500, 5600, true};
    // 0.9 > 1 - 1: a full-speed shot bounces, at 0.7 + 0.3 x 0.5 of its speed.
    ShotMovement(game, 0.01, 1, Sequence({0.9, 0.5}));
    EXPECT_TRUE(shot.Active);
    EXPECT_NEAR(shot.Speed, -5600 * 0.85, 1e-6);
    EXPECT_EQ(game.Bases[1].Shield, 120);
}

TEST(ShotMovementTest, ASlowShotBouncesWithTheChanceOfItsSpeed) {
    struct Case {
        double Chance;
        bool Bounces;
    };
    // At half speed the shot bounces when the chance is above 0.5.
    for (const Case& c : {Case{0.49, false}, Case{0.51, true}}) {
        GameState game = NewGame();
        game.Bases[0].Y = 2000; // out of the way
        GameShot& shot = game.Shots[0];
        shot = {10, 500, -2800, true};
        ShotMovement(game, 0.01, 1, Sequence({c.Chance, 0.0}));
        EXPECT_EQ(shot.Active, c.Bounces) << c.Chance;
        if (c.Bounces) {
            EXPECT_NEAR(shot.Speed, 2800 * 0.7, 1e-6);
        }
    }
}

TEST(ShotMovementTest, ABouncedShotHitsWithItsSlowerSpeed) {
    GameState game = NewGame();
    game.Bases[1].Y = 400;
    GameShot& shot = game.Shots[0];
    // The hit scales with speed: at 2800 of 5600 the shot takes 10, half the full-speed 20, from
    // base 1's shield of 120.
    shot = {SW - 100, 500, -2800, true}; // half speed, inside base 1's reach
    ShotMovement(game, 0.001, 1, Sequence({0.0}));
    EXPECT_FALSE(shot.Active);
    EXPECT_NEAR(game.Bases[1].Shield, 110, 1e-9);
}

TEST(DoChargeTest, RegeneratesChargeThenShieldThenHealth) {
    GameState game = NewGame();
    GameBase& base = game.Bases[0];
    base.Charge = 50;
    base.Shield = 110;
    base.Health = 90;
    // A rate of 25 a second over 0.1 s gives 2.5 charge before the shield and health take their
    // shares.
    DoCharge(game, 0.1);
    // +2.5 charge; shield: -1.5 charge, +0.4; health: shield 110.4 > 108: -0.3 charge, +0.1.
    EXPECT_NEAR(base.Charge, 50.7, 1e-9);
    EXPECT_NEAR(base.Shield, 110.4, 1e-9);
    EXPECT_NEAR(base.Health, 90.1, 1e-9);
    base.Charge = 99.5;
    base.Shield = 120;
    base.Health = 100;
    // 99.5 + 2.5 would pass 100, so the charge is capped at 100.
    DoCharge(game, 0.1);
    EXPECT_EQ(base.Charge, 100);
}

TEST(ComputerTest, TakesOverABaseTenSecondsAfterItsKeysWereLastUsed) {
    GameState game = NewGame();
    game.Bases[0].Y = 300; // the strong computer moves red towards green
    BaseMovement(game, 1, 0, false, 5.0);
    const auto random = Sequence({0.5});
    AI(game, 0.05, 14.99, random);
    EXPECT_EQ(game.Bases[1].Y, 1118) << "a player used red's keys 9.99 s ago";
    // Exactly ten seconds after the key use at 5.0 the computer takes red and moves it at 750 a
    // second: 0.05 s gives 37.5 towards green. A purposeful move leaves Wander at 0.
    AI(game, 0.05, 15.0, random);
    EXPECT_EQ(game.Bases[1].Y, 1118 - 38); // 37.5 rounds to even
    EXPECT_EQ(game.Bases[1].Wander, 0);
}

TEST(ComputerTest, AStrongBaseInLineFiresAndAWeakOneDrifts) {
    GameState game = NewGame();
    // Both bases start level at 1118 with full strength, so at 2.0, after the computer's start,
    // both fire in the same call.
    AI(game, 0.05, 2.0, Sequence({0.7}));
    EXPECT_TRUE(game.Shots[0].Active);
    EXPECT_TRUE(game.Shots[1].Active);

    GameState weak = NewGame();
    weak.Bases[0].Shield = 0;
    weak.Bases[0].Charge = 100; // 0 + 0.5 is not above 0.7
    weak.Bases[1].Y = 300;
    AI(weak, 0.05, 2.0, Sequence({0.7}));
    EXPECT_EQ(weak.Bases[0].Wander, 1); // 0.7 > 0.5: downwards
    EXPECT_EQ(weak.Bases[0].Y, 1118 + 38);
}

TEST(PlayFrameTest, WithoutKeysTheComputerPlaysBothBasesFromOneSecond) {
    GameState game = NewGame(0);
    // The same callable is passed to every frame; Sequence's shared position makes it alternate
    // 0.3 and 0.8 across the whole run.
    const auto random = Sequence({0.3, 0.8});
    int shotsBeforeOneSecond = 0;
    bool shotAfter = false;
    double now = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        now = frame * 0.05;
        PlayFrame(game, 0.05, now, GameKeys{}, random);
        int active = 0;
        for (const GameShot& shot : game.Shots)
            active += shot.Active ? 1 : 0;
        // 0.99 rather than 1.0 keeps the frame at one second, where the computer is already due,
        // out of the count before it.
        if (now < 0.99)
            shotsBeforeOneSecond += active;
        else
            shotAfter = shotAfter || active > 0;
    }
    EXPECT_EQ(shotsBeforeOneSecond, 0);
    EXPECT_TRUE(shotAfter);
}

TEST(PlayFrameTest, KeysMoveAndFireTheirOwnBase) {
    GameState game = NewGame(0);
    GameKeys keys;
    keys.S = true;
    keys.Up = true;
    keys.D = true;
    // One 0.02 s frame moves each keyed base 750 × 0.02 = 15: S takes green down and Up takes red
    // up. D fires green's shot towards red, and both bases record the frame time as their last key
    // use.
    PlayFrame(game, 0.02, 0.5, keys, Sequence({0.5}));
    EXPECT_EQ(game.Bases[0].Y, 1118 + 15);
    EXPECT_EQ(game.Bases[1].Y, 1118 - 15);
    EXPECT_TRUE(game.Shots[0].Active);
    EXPECT_GT(game.Shots[0].Speed, 0);
    EXPECT_FALSE(game.Shots[1].Active);
    EXPECT_EQ(game.Bases[0].LastHuman, 0.5);
    EXPECT_EQ(game.Bases[1].LastHuman, 0.5);
}

TEST(GameDrawingTest, ColoursFadeWithShieldAndShotSpeed) {
    // Shield colours scale with the shield out of 120, and shot colours with the size of the speed
    // out of the maximum, so a negative speed counts like a positive one.
    EXPECT_EQ(ShieldColour(120), (GameColour{0, 128, 255}));
    EXPECT_EQ(ShieldColour(60), (GameColour{0, 64, 128})); // 127.5 rounds to even
    EXPECT_EQ(ShieldColour(0), (GameColour{0, 0, 0}));
    EXPECT_EQ(ShotColour(-5600, 5600), (GameColour{255, 255, 0}));
    EXPECT_EQ(ShotColour(2800, 5600), (GameColour{128, 128, 0}));
}

TEST(GameDrawingTest, BarsGrowFromTheirOwnEdgeAndScoresLeaveRoomForASign) {
    GameState game = NewGame();
    game.Bases[0].Charge = 50;
    game.Bases[1].Shield = 60;
    // Bars reach 450 when full: charge 50 of 100 gives 225, full health gives 450 and shield 60 of
    // 120 gives 225. Green's bars start at x 0 and red's at SW, running leftwards.
    const auto bars = HudBars(game);
    EXPECT_EQ(bars[0], (GameLine{0, SH - 180, 225, SH - 180, {255, 255, 0}}));
    EXPECT_EQ(bars[2], (GameLine{0, SH - 60, 450, SH - 60, {0, 255, 0}}));
    EXPECT_EQ(bars[4], (GameLine{SW, SH - 120, SW - 225, SH - 120, {0, 0, 255}}));
    EXPECT_EQ(bars[5].Colour, (GameColour{255, 0, 0}));
    EXPECT_EQ(BaseLines(game, 1)[0].X1, SW - 120);
    EXPECT_EQ(BaseLines(game, 1)[4].X1, SW - 60);
    EXPECT_EQ(BaseLines(game, 0)[4].X1, 120);
    EXPECT_EQ(ScoreText(3), " 3");
    EXPECT_EQ(ScoreText(12), " 12");
}

} // namespace
} // namespace vm
