// Frames per second of the headless runtime with 1,000 behaviours doing trivial updates: all
// of them alive (the best case), and the game's case, where most of them belong to hidden
// soldiers (here 40 alive, 960 on objects that ran and were then hidden). The runtime must never
// be the bottleneck of a level.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

class Counter : public engine::Cloneable<Counter> {
public:
    int ticks = 0;

protected:
    void update() override { ++ticks; }
};

void BM_HeadlessFrame1000Behaviours(benchmark::State& state) {
    engine::RuntimeConfig cfg;
    cfg.headless = true;
    engine::Runtime& rt = engine::Runtime::boot(cfg);
    for (int i = 0; i < 1000; ++i) engine::GameObject::create("B")->addComponent<Counter>();
    rt.frame();
    for (auto _ : state) rt.frame();
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    engine::Runtime::shutdown(false);
}
BENCHMARK(BM_HeadlessFrame1000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame1000BehavioursMostlyHidden(benchmark::State& state) {
    engine::RuntimeConfig cfg;
    cfg.headless = true;
    engine::Runtime& rt = engine::Runtime::boot(cfg);
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        objects.push_back(engine::GameObject::create("B"));
        objects.back()->addComponent<Counter>();
    }
    rt.frame();
    // Every 25th stays: the others stand hidden in their formations.
    for (int i = 0; i < 1000; ++i)
        if (i % 25 != 0) objects[size_t(i)]->setActive(false);
    rt.frame();
    for (auto _ : state) rt.frame();
    state.counters["alive"] = 40;
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    engine::Runtime::shutdown(false);
}
BENCHMARK(BM_HeadlessFrame1000BehavioursMostlyHidden)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
