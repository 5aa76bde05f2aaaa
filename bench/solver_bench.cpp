// The solver's costs on the shipped levels: each level searched from scratch for every coin
// outcome it allows (goal: at most 50 ms each), and all of them in one go (goal: 1 s).
#include <benchmark/benchmark.h>

#include "game/content/DuelContent.h"
#include "game/content/GameContent.h"
#include "game/solver/LevelBalance.h"

namespace {

const std::vector<std::shared_ptr<const game::LevelDataAsset>>& shippedLevels() {
    // Loaded once, on the first call, and kept for the rest of the program, so the returned
    // reference stays valid. Both benchmarks call this before their timed loops, which keeps file
    // reading out of the figures.
    static game::GameContent content = [] {
        game::GameContent c;
        game::ContentErrors errors;
        game::DuelContent::loadLevels(game::GameContent::defaultAssetsDir(), c, errors);
        return c;
    }();
    return content.levels;
}

void BM_SolveLevel(benchmark::State& state) {
    const auto& levels = shippedLevels();
    const size_t i = size_t(state.range(0));
    // The registered range is fixed, so an index beyond the loaded levels is reported as skipped
    // before it can reach levels[i].
    if (i >= levels.size()) {
        state.SkipWithError("no such shipped level");
        return;
    }
    const int64_t capacity = game::LevelBalance::gameArmyCapacity();
    size_t states = 0;
    for (auto _ : state) {
        // Levels are numbered from 1 here: index 0 is solved as level 1.
        game::LevelBalance b = game::LevelBalance::solve(*levels[i], "level", int(i) + 1, capacity);
        states = b.states;
        benchmark::DoNotOptimize(b);
    }
    state.counters["states"] = double(states);
}
// Both ends are included, which makes 40 separate runs.
BENCHMARK(BM_SolveLevel)->DenseRange(0, 39)->Unit(benchmark::kMillisecond);

void BM_SolveAllLevels(benchmark::State& state) {
    const auto& levels = shippedLevels();
    const int64_t capacity = game::LevelBalance::gameArmyCapacity();
    size_t states = 0;
    for (auto _ : state) {
        // Cleared on each pass, so the counter shows the states of one pass over the levels, not a
        // sum that grows with the iterations.
        states = 0;
        for (size_t i = 0; i < levels.size(); ++i)
            states += game::LevelBalance::solve(*levels[i], "level", int(i) + 1, capacity).states;
    }
    state.counters["states"] = double(states);
    state.counters["levels"] = double(levels.size());
}
BENCHMARK(BM_SolveAllLevels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
