// Frames per second of the headless runtime with 1,000 active behaviours doing trivial
// updates. The runtime must never be the bottleneck of a level.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
