// Cost of one frame step of the tween engine at the game's capacity (1,400 running tweens, of
// which 600 run inside 150 running sequences), next to the tweeny library stepping 1,400 float
// tweens. Our cost per tween must not exceed tweeny's, although ours checks targets, loops, eases
// and callbacks and drives the sequences. A steady frame must allocate nothing; every benchmark
// reports its heap allocations per frame.
#include <cstdint>  // tweeny's headers use fixed-width integers without including it

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenModule.h"

namespace {

namespace tw = engine::tween;

constexpr int kTweens = 1400;
constexpr int kSequences = 150;
constexpr int kTweensPerSequence = 4;
constexpr int kLooseTweens = kTweens - kSequences * kTweensPerSequence;
constexpr float kFrame = 1.f / 60.f;

class Holder : public engine::Cloneable<Holder> {
public:
    Holder() { ticks = false; }
};

struct EngineScene {
    EngineScene() {
        engine::RuntimeConfig cfg;
        cfg.headless = true;
        engine::Runtime::boot(cfg);
        tw::setCapacity(kTweens, kSequences);
    }
    ~EngineScene() { engine::Runtime::shutdown(false); }
    // Starts the runtime's frames so that the animations made before count as running.
    tw::TweenModule& ready() {
        engine::Runtime::get().frame();
        return *tw::TweenModule::existing();
    }
};

// Time per tween, and the heap allocations of 100 further frames (outside the timed loop, so the
// benchmark library's own bookkeeping does not count).
template <class Step>
void finishRun(benchmark::State& state, int tweens, Step&& step) {
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(tweens), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    int64_t before = bench::allocationCount();
    for (int i = 0; i < 100; ++i) step();
    state.counters["allocs_per_frame"] = double(bench::allocationCount() - before) / 100.0;
}

// The game's load: 800 float tweens with owners (looping yoyo, out-quad), and 150 sequences of
// four tweens inserted at 0 under an in-out-sine sequence ease, like the hex flips.
void BM_EngineTweensAndSequences(benchmark::State& state) {
    EngineScene scene;
    std::vector<float> values(kTweens, 0.f);
    std::vector<Holder*> owners;
    for (int i = 0; i < 64; ++i)
        owners.push_back(engine::GameObject::create("Owner")->addComponent<Holder>());
    for (int i = 0; i < kLooseTweens; ++i) {
        float* v = &values[size_t(i)];
        tw::to(
            owners[size_t(i) % owners.size()], [v] { return *v; }, [v](float x) { *v = x; }, 1.f,
            1.5f + float(i % 7) * 0.25f)
            .setLoops(-1, tw::LoopType::Yoyo)
            .setId("bench");
    }
    for (int s = 0; s < kSequences; ++s) {
        tw::Sequence seq = tw::sequence();
        for (int k = 0; k < kTweensPerSequence; ++k) {
            float* v = &values[size_t(kLooseTweens + s * kTweensPerSequence + k)];
            seq.insert(0.f, tw::to(
                                owners[size_t(s) % owners.size()], [v] { return *v; },
                                [v](float x) { *v = x; }, 2.f, 0.5f + 0.1f * float(k)));
        }
        seq.setEase(tw::Ease::InOutSine).setLoops(-1, tw::LoopType::Yoyo);
    }
    tw::TweenModule& m = scene.ready();
    for (int i = 0; i < 120; ++i) m.animate(kFrame, kFrame);
    for (auto _ : state) {
        m.animate(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    finishRun(state, kTweens, [&] { m.animate(kFrame, kFrame); });
}
BENCHMARK(BM_EngineTweensAndSequences)->Unit(benchmark::kMicrosecond);

// The same 1,400 float tweens without the sequences: the like-for-like figure against tweeny.
void BM_EngineFloatTweens(benchmark::State& state) {
    EngineScene scene;
    std::vector<float> values(kTweens, 0.f);
    Holder* owner = engine::GameObject::create("Owner")->addComponent<Holder>();
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[size_t(i)];
        tw::to(
            owner, [v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.5f + float(i % 7) * 0.25f)
            .setLoops(-1, tw::LoopType::Yoyo);
    }
    tw::TweenModule& m = scene.ready();
    for (auto _ : state) {
        m.animate(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    finishRun(state, kTweens, [&] { m.animate(kFrame, kFrame); });
}
BENCHMARK(BM_EngineFloatTweens)->Unit(benchmark::kMicrosecond);

// 1,400 transform moves on root objects (card flights, soldier hops): for reference.
void BM_EngineTransformMoves(benchmark::State& state) {
    EngineScene scene;
    for (int i = 0; i < kTweens; ++i) {
        engine::Transform* t = engine::GameObject::create("Mover")->transform();
        tw::moveY(t, 5.f, 1.f + float(i % 5) * 0.2f).setLoops(-1, tw::LoopType::Yoyo);
    }
    tw::TweenModule& m = scene.ready();
    for (auto _ : state) m.animate(kFrame, kFrame);
    finishRun(state, kTweens, [&] { m.animate(kFrame, kFrame); });
}
BENCHMARK(BM_EngineTransformMoves)->Unit(benchmark::kMicrosecond);

// tweeny's 1,400 float tweens (out-quad), stepped by one 60 Hz frame in milliseconds and
// sent back to the start when done, the cheapest way to keep them running.
void BM_TweenyFloatTweens(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        tweens.push_back(tweeny::from(0.f)
                             .to(1.f)
                             .during(uint32_t(1500 + (i % 7) * 250))
                             .via(tweeny::easing::quadraticOut));
    }
    std::vector<float> values(kTweens, 0.f);
    auto step = [&] {
        for (size_t i = 0; i < tweens.size(); ++i) {
            tweeny::tween<float>& t = tweens[i];
            if (t.progress() >= 1.f) t.seek(0.f, true);
            values[i] = t.step(int32_t(16));
        }
        benchmark::DoNotOptimize(values.data());
    };
    for (auto _ : state) step();
    finishRun(state, kTweens, step);
}
BENCHMARK(BM_TweenyFloatTweens)->Unit(benchmark::kMicrosecond);

// Prints our cost per tween against tweeny's after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark.
        for (const Run& run : runs) {
            auto it = run.counters.find("ns_per_tween");
            if (it == run.counters.end()) continue;
            bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || isMedian)
                perTween[run.run_name.function_name] = it->second.value * 1e9;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto tweeny = perTween.find("BM_TweenyFloatTweens");
        if (tweeny == perTween.end()) return;
        for (const char* ours : {"BM_EngineTweensAndSequences", "BM_EngineFloatTweens"}) {
            auto it = perTween.find(ours);
            if (it == perTween.end()) continue;
            std::printf("%s: %.2f ns per tween, tweeny %.2f ns: ratio %.2f\n", ours, it->second,
                        tweeny->second, it->second / tweeny->second);
        }
    }

private:
    std::map<std::string, double> perTween;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
