// The level flow's costs: reading the themes and level objects at start-up, one reload of
// the whole game scene with the map opening over it, and the card-click hint's scan of a full
// deal.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/GameScenes.h"
#include "game/content/LevelFlowContent.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardClickTutorial.h"
#include "game/duel/GameDealData.h"
#include "game/level/GameSettings.h"

namespace {

std::string readAsset(const char* name) {
    std::ifstream in(game::GameContent::defaultAssetsDir() / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void BM_ParseThemesAndLevelObjects(benchmark::State& state) {
    std::string themes = readAsset("themes.json");
    std::string levels = readAsset("level_objects.json");
    for (auto _ : state) {
        game::ContentErrors errors;
        auto t = game::LevelFlowContent::parseThemes(themes, "themes.json", errors);
        auto l = game::LevelFlowContent::parseLevelObjects(levels, "level_objects.json", t, errors);
        benchmark::DoNotOptimize(l.data());
    }
}
BENCHMARK(BM_ParseThemesAndLevelObjects)->Unit(benchmark::kMicrosecond);

// A reload of the game scene as the win screen's button does it, with the shipped content and
// every scene the game registers: the whole game scene is built, its level set up, and the world
// map opened over it (from level 2 on), until the map has loaded. Counters: frames per reload and
// error lines per reload (0: no error path runs).
void BM_GameSceneReload(benchmark::State& state) {
    engine::RuntimeConfig cfg;
    engine::Runtime& rt = engine::Runtime::boot(cfg);
    engine::Log::setStderrEnabled(false);
    game::ContentErrors errors;
    game::GameContent::set(game::GameContent::load(game::GameContent::defaultAssetsDir(), errors));
    game::AssetLibrary::build(game::GameContent::get());
    game::GameScenes::registerAll();
    engine::LogCapture log;
    int level = 2;
    int64_t frames = 0;
    for (auto _ : state) {
        game::GameSettings::setCurLevel(level++);
        engine::SceneManager::loadScene(game::GameScenes::kGame);
        // The load happens at the end of the frame; the map opens in the frames after it.
        for (int f = 0; f < 60; ++f) {
            rt.frame();
            ++frames;
            if (f > 0 && engine::SceneManager::sceneCount() > 1 && engine::SceneManager::sceneAt(1).isLoaded())
                break;
        }
    }
    state.counters["frames_per_reload"] = double(frames) / double(state.iterations());
    state.counters["errors_per_reload"] =
        double(log.count(engine::LogLevel::Error)) / double(state.iterations());
    state.counters["scenes_loaded"] = engine::SceneManager::sceneCount();
    engine::Runtime::shutdown(false);
    engine::ProcessState::reset();
}
BENCHMARK(BM_GameSceneReload)->Unit(benchmark::kMicrosecond);

// A 6 x 6 deal, every card free and dealt: the worst case of one placement check.
void BM_BestCardScan(benchmark::State& state) {
    engine::RuntimeConfig cfg;
    engine::Runtime::boot(cfg);
    auto* player = engine::GameObject::create("Player")->addComponent<game::BaseCardsPlayer>();
    auto* ai = engine::GameObject::create("AI")->addComponent<game::BaseCardsPlayer>();
    player->init(120, ai);
    ai->init(120, player);
    game::GameDealData deal;
    const char* ops[] = {"+5", "x2", "-10", "/3", "+20%", "s5", "m1", "?+7", "x3"};
    for (int i = 0; i < 36; ++i) {
        auto* card = engine::GameObject::create("Card")->addComponent<game::Card>();
        card->setOperation(ops[i % 9]);
        card->onDealt();
        deal.cards.emplace_back(card);
    }
    for (auto _ : state) benchmark::DoNotOptimize(game::CardClickTutorial::findBestCard(deal, *player).best);
    engine::Runtime::shutdown(false);
    engine::ProcessState::reset();
}
BENCHMARK(BM_BestCardScan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
