// Sound: the start-up synthesis of every shipped recipe (goal: 30 ms for all), and a frame of
// the fight's sound: clashes asked for every frame on top of the ambience and the charge, the
// voices stolen and freed, through the null device and through the WAV-writing mixer.
// Counter allocsPerFrame: heap allocations per steady frame (counting allocator), expected 0.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/AllocationCounter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Runtime.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFlowContent.h"
#include "game/content/SoundContent.h"
#include "game/services/GameSounds.h"

namespace {

std::vector<engine::SoundRecipe> shippedSounds() {
    game::GameContent content;
    game::ContentErrors errors;
    game::LevelFlowContent::loadThemes(game::GameContent::defaultAssetsDir(), content, errors);
    game::SoundContent::loadSounds(game::GameContent::defaultAssetsDir(), content, errors);
    return content.sounds;
}

void BM_SynthesizeEverySound(benchmark::State& state) {
    const auto recipes = shippedSounds();
    for (auto _ : state)
        for (const auto& r : recipes) benchmark::DoNotOptimize(engine::Synthesizer::render(r).samples.data());
    state.counters["sounds"] = double(recipes.size());
}
BENCHMARK(BM_SynthesizeEverySound)->Unit(benchmark::kMillisecond);

void BM_FightSoundFrame(benchmark::State& state) {
    const bool isWritingFile = state.range(0) == 1;
    const auto file = std::filesystem::temp_directory_path() / "tallyfront-audio-bench.wav";
    engine::Runtime& rt = engine::Runtime::boot({});
    engine::AudioConfig config;
    config.output = isWritingFile ? engine::AudioOutput::WavFile : engine::AudioOutput::Null;
    config.wavPath = file;
    engine::Audio::start(config);
    engine::Audio::loadSounds(shippedSounds());
    engine::Audio::playAmbience("meadow_birds");
    engine::Audio::play(game::GameSounds::kCharge);
    for (int i = 0; i < 30; ++i) rt.frame();
    int64_t frames = 0;
    const int64_t allocsBefore = bench::allocationCount();
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) engine::Audio::play(game::GameSounds::kClash);
        engine::Audio::play(game::GameSounds::kSoldierLeave);
        rt.frame();
        ++frames;
    }
    state.counters["allocsPerFrame"] = double(bench::allocationCount() - allocsBefore) / double(frames);
    state.counters["voices"] = engine::Audio::activeVoices();
    engine::Runtime::shutdown(false);
    std::filesystem::remove(file);
}
BENCHMARK(BM_FightSoundFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
