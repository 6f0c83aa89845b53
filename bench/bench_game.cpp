// The cost of one frame of the hidden game with every one of the 100 shot slots flying, both
// bases played by the computer. Run:
//   build/bench/bench/bench_game
// A frame runs every 5 ms or so; its arithmetic should stay far below that (microseconds),
// so that the drawing and the event loop keep the time.
#include "game/game_rules.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

void FrameWithEverySlotFlying(benchmark::State& state) {
    std::mt19937 generator(7);
    const vm::GameRandom random = [&generator] {
        return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
    };
    vm::GameState game = vm::StartGame(5835, 2475, {}, 0);
    double now = 2;
    for (auto _ : state) {
        for (std::size_t i = 0; i < game.Shots.size(); ++i) {
            vm::GameShot& shot = game.Shots[i];
            if (!shot.Active)
                shot = {2000.0 + static_cast<double>(i), 10.0 * static_cast<double>(i), 5600, true};
        }
        now += 0.005;
        vm::PlayFrame(game, 0.005, now, vm::GameKeys{}, random);
        benchmark::DoNotOptimize(game);
    }
}
BENCHMARK(FrameWithEverySlotFlying);

} // namespace

BENCHMARK_MAIN();
